#pragma once
// The text form of the DirectX mesh file ("xof 0303txt 0032"): the first Mesh block's positions and
// faces (polygons become fans of triangles), with its texture coordinates when it has them. Templates,
// materials and other blocks are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct XTextMesh {
    static constexpr size_t kMaxVertices = 65535;
    static constexpr size_t kMaxIndices = 3 * 131072;

    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> uvs;        // u, v per vertex; empty when the file has none
    std::vector<uint16_t> indices;

    size_t VertexCount() const { return positions.size() / 3; }
};

// False (with the reason) for a file that is not a text mesh, has no Mesh block, or whose counts,
// indexes or numbers are out of bounds.
bool ReadXTextMesh(std::string_view text, XTextMesh& mesh, std::string* error = nullptr);
