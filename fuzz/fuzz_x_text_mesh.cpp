// The text form of the mesh files (sky dome and cloud meshes).
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "fixtures/XMeshWriter.h"
#include "world/XTextMesh.h"

namespace {

// Seeds the corpus with two meshes the writer itself produces: a single quad with uvs and a small
// dome.
std::vector<std::string> XMeshSeeds() {
    testsupport::XMeshSpec quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.faces = {{0, 1, 2, 3}};
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return {testsupport::WriteXTextMesh(quad), testsupport::WriteXTextMesh(testsupport::DomeSpec(10.0f, 4, 8))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_x_text_mesh, XMeshSeeds) {
    XTextMesh mesh;
    // Rejected input is a normal outcome; the traps test only what the reader accepted.
    if (ReadXTextMesh(std::string_view(reinterpret_cast<const char*>(data), size), mesh)) {
        for (uint16_t index : mesh.indices)
            if (index >= mesh.VertexCount()) __builtin_trap();
        // Uvs are optional, but when present they come in pairs: 4 vertices need exactly 8 floats.
        if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.VertexCount() * 2) __builtin_trap();
    }
    return 0;
}
