/*
 * Turns the text of a mesh file into flat arrays of positions, texture coordinates and indices.
 * One tokenizer holds the read position and is handed from the outer reader to the body reader, so
 * each read goes on where the last one stopped and the reads must follow the file's order. The
 * outer reader walks the blocks, enters frames and gives the first mesh block to the body reader,
 * whose result ends the search. Counts are checked against limits before an array is sized from
 * them, and a failed read leaves the caller an empty mesh.
 */
#include "world/XTextMesh.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Numbers and names of the text form, separators (commas, semicolons) skipped.
class XMeshTokens {
public:
    // Keeps a view, not a copy: the text must outlive the tokenizer and the words it returns.
    explicit XMeshTokens(std::string_view text) : m_Text(text) {}

    // Skips spaces, separators and comments ("//" and "#" to the end of the line).
    void Skip() {
        while (m_At < m_Text.size()) {
            const char c = m_Text[m_At];
            if (c == '/' && m_At + 1 < m_Text.size() && m_Text[m_At + 1] == '/') {
                SkipLine();
            } else if (c == '#') {
                SkipLine();
            } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
                ++m_At;
            } else {
                return;
            }
        }
    }
    bool AtEnd() {
        Skip();
        return m_At >= m_Text.size();
    }
    char Peek() {
        Skip();
        return m_At < m_Text.size() ? m_Text[m_At] : '\0';
    }
    // A name or a brace; numbers are read with Number.
    std::string_view Word() {
        Skip();
        const size_t start = m_At;
        // A brace is a word of its own even without spaces, so "Mesh{" reads as "Mesh" and then
        // "{".
        if (m_At < m_Text.size() && (m_Text[m_At] == '{' || m_Text[m_At] == '}')) return m_Text.substr(m_At++, 1);
        while (m_At < m_Text.size()) {
            const char c = m_Text[m_At];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';' || c == '{' || c == '}') break;
            ++m_At;
        }
        return m_Text.substr(start, m_At - start);
    }
    bool Number(double* value) {
        Skip();
        const size_t start = m_At;
        while (m_At < m_Text.size() && (std::isdigit(static_cast<unsigned char>(m_Text[m_At])) ||
                                        std::strchr("+-.eE", m_Text[m_At]) != nullptr))
            ++m_At;
        // The cap of 40 characters keeps the copy below short; strtod needs that copy because a
        // view has no terminating zero.
        if (m_At == start || m_At - start > 40) return false;
        const std::string digits(m_Text.substr(start, m_At - start));
        char* end = nullptr;
        *value = std::strtod(digits.c_str(), &end);
        // The whole run must be one number: "1.2.3" is collected in full, strtod stops after
        // "1.2", and the read fails. "1e999" becomes infinity and fails too.
        return end == digits.c_str() + digits.size() && std::isfinite(*value);
    }
    bool Count(size_t limit, size_t* count) {
        double value = 0.0;
        // The range is tested while the value is still a double, because casting one that does not
        // fit size_t is undefined. "4.0" passes as 4, "4.5" fails.
        if (!Number(&value) || value < 0.0 || value > static_cast<double>(limit) || value != std::floor(value))
            return false;
        *count = static_cast<size_t>(value);
        return true;
    }
    // Skips to the brace that closes the block whose "{" was just read.
    bool SkipBlock() {
        // Starts at 1 for the brace already read. In "a { b } c }" the depth goes 2, 1, 0 and the
        // read stops after the last brace.
        int depth = 1;
        while (depth > 0) {
            Skip();
            if (m_At >= m_Text.size()) return false;
            const char c = m_Text[m_At++];
            if (c == '{') ++depth;
            if (c == '}') --depth;
        }
        return true;
    }
    // Reads up to and including the "{" of a block; false at the end.
    bool OpenBlock() {
        while (!AtEnd()) {
            if (Word() == "{") return true;
        }
        return false;
    }

private:
    void SkipLine() {
        while (m_At < m_Text.size() && m_Text[m_At] != '\n') ++m_At;
    }

    std::string_view m_Text;
    size_t m_At = 0;
};

bool XMeshFail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

bool ReadXMeshBody(XMeshTokens& t, XTextMesh& mesh, std::string* error) {
    size_t vertices = 0;
    // Zero is refused here, so "vertices - 1" below cannot wrap around. The limit also keeps each
    // index within uint16_t.
    if (!t.Count(XTextMesh::kMaxVertices, &vertices) || vertices == 0)
        return XMeshFail(error, "vertex count out of range");
    mesh.positions.resize(vertices * 3);
    for (float& p : mesh.positions) {
        double v = 0.0;
        if (!t.Number(&v) || std::fabs(v) > 1.0e9) return XMeshFail(error, "bad vertex");
        p = static_cast<float>(v);
    }
    size_t faces = 0;
    if (!t.Count(XTextMesh::kMaxIndices / 3, &faces)) return XMeshFail(error, "face count out of range");
    for (size_t f = 0; f < faces; ++f) {
        size_t corners = 0;
        if (!t.Count(64, &corners) || corners < 3) return XMeshFail(error, "bad face");
        size_t first = 0, previous = 0;
        for (size_t c = 0; c < corners; ++c) {
            size_t index = 0;
            if (!t.Count(vertices - 1, &index)) return XMeshFail(error, "face index out of range");
            // From the third corner on, each corner closes a triangle with the first and the
            // previous one: corners 4 5 6 7 give 4 5 6 and 4 6 7.
            if (c >= 2) {
                // The face count alone does not bound the indices, since one face of 64 corners
                // adds 62 triangles.
                if (mesh.indices.size() + 3 > XTextMesh::kMaxIndices) return XMeshFail(error, "too many faces");
                mesh.indices.push_back(static_cast<uint16_t>(first));
                mesh.indices.push_back(static_cast<uint16_t>(previous));
                mesh.indices.push_back(static_cast<uint16_t>(index));
            }
            if (c == 0) first = index;
            previous = index;
        }
    }
    // Sub-blocks: texture coordinates are kept, the rest skipped.
    while (!t.AtEnd()) {
        const std::string_view word = t.Word();
        if (word == "}") return true;
        // A bare brace has no name before it, so its block is skipped without looking for another
        // "{".
        if (word == "{") {
            if (!t.SkipBlock()) return XMeshFail(error, "unclosed block");
            continue;
        }
        if (!t.OpenBlock()) return XMeshFail(error, "unclosed block");
        if (word != "MeshTextureCoords") {
            if (!t.SkipBlock()) return XMeshFail(error, "unclosed block");
            continue;
        }
        size_t count = 0;
        if (!t.Count(XTextMesh::kMaxVertices, &count) || count != vertices)
            return XMeshFail(error, "texture coordinate count differs from the vertex count");
        mesh.uvs.resize(count * 2);
        for (float& uv : mesh.uvs) {
            double v = 0.0;
            if (!t.Number(&v) || std::fabs(v) > 1.0e6) return XMeshFail(error, "bad texture coordinate");
            uv = static_cast<float>(v);
        }
        // Passes whatever follows the coordinates and the closing brace, which would otherwise be
        // taken for the end of the mesh.
        if (!t.SkipBlock()) return XMeshFail(error, "unclosed block");
    }
    return XMeshFail(error, "unclosed mesh");
}

}  // namespace

bool ReadXTextMesh(std::string_view text, XTextMesh& mesh, std::string* error) {
    mesh = XTextMesh{};
    if (text.size() < 16 || text.substr(0, 4) != "xof " || text.substr(8, 3) != "txt")
        return XMeshFail(error, "not a text mesh file");
    XMeshTokens t(text.substr(16));
    while (!t.AtEnd()) {
        const std::string_view word = t.Word();
        if (word == "{") {
            if (!t.SkipBlock()) break;
            continue;
        }
        // The end of a frame that was entered below; its "{" was read but its contents were not
        // skipped.
        if (word == "}") continue;
        if (word == "template") {
            if (!t.OpenBlock() || !t.SkipBlock()) break;
            continue;
        }
        if (!t.OpenBlock()) break;
        if (word != "Mesh") {
            // Frames hold meshes; other blocks do not.
            if (word == "Frame") continue;
            if (!t.SkipBlock()) break;
            continue;
        }
        if (!ReadXMeshBody(t, mesh, error)) {
            // Drops the positions and indices read before the fault.
            mesh = XTextMesh{};
            return false;
        }
        return true;
    }
    return XMeshFail(error, "no mesh block");
}
