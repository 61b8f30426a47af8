#include "support/SampleSky.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "fixtures/EmpWriter.h"
#include "fixtures/TextureWriter.h"
#include "fixtures/XMeshWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {
namespace {

bool WriteSkyFile(const std::string& path, const std::string& bytes) {
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A size x size picture of one colour, and an alpha picture: a soft disc (grey levels are the alpha)
// whose middle is `peak`, with its outermost texels clear when `clearEdge`.
std::string SolidEmp(int size, uint8_t red, uint8_t green, uint8_t blue) {
    return fixtures::Emp(
        size, size, std::vector<fixtures::EmpPixel>(static_cast<size_t>(size * size), {blue, green, red}));
}

std::string DiscAlphaEmp(int size, float hardness, float peak = 1.0f, bool clearEdge = false) {
    std::vector<fixtures::EmpPixel> pixels;
    const float centre = static_cast<float>(size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / (centre + 0.5f);
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            const float a = d >= 1.0f || (clearEdge && edge) ? 0.0f : std::pow(1.0f - d, hardness);
            const auto v = static_cast<uint8_t>(std::lround(a * peak * 255.0f));
            pixels.push_back({v, v, v});
        }
    return fixtures::Emp(size, size, pixels);
}

}  // namespace

void WriteSampleSky(const std::string& folder) {
    win32::CreateDirectories(folder + "/shaderbin");
    // 25 file units: 2500 around the eye after the dome's scaling, inside its far plane of 3000.
    WriteSkyFile(folder + "/shaderbin/skydome.x", WriteXTextMesh(DomeSpec(25.0f, 8, 24)));
    XMeshSpec cloud;
    cloud.positions = {{-10, 5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, 5, 10}};
    cloud.faces = {{0, 1, 2, 3}};
    cloud.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    WriteSkyFile(folder + "/shaderbin/cloud.x", WriteXTextMesh(cloud));
    WriteSkyFile(folder + "/shaderbin/clouds.dds",
                 fixtures::DdsArgb(4, 4, std::vector<uint32_t>(16, 0xC0FFFFFFu)));

    win32::CreateDirectories(folder + "/effect");
    const uint8_t tints[3][3] = {{255, 240, 200}, {255, 200, 120}, {200, 220, 255}};
    for (int i = 0; i < 3; ++i) {
        const std::string base = folder + "/effect/LensFlare0" + std::to_string(i + 1);
        WriteSkyFile(base + ".emp", SolidEmp(32, tints[i][0], tints[i][1], tints[i][2]));
        WriteSkyFile(base + "_a.emp", DiscAlphaEmp(32, i == 1 ? 0.5f : 2.0f));
    }

    win32::CreateDirectories(folder + "/bitmaps/effect");
    WriteSkyFile(folder + "/bitmaps/effect/shadow.emp", SolidEmp(32, 0, 0, 0));
    // A light shadow: the ground under it keeps two thirds of its light (and its hue). The shadow effect
    // clamps its lookup into the picture, so an edge texel that is not clear would darken the caster's
    // whole ground patch, a square far wider than the shadow.
    WriteSkyFile(folder + "/bitmaps/effect/shadowalpha.emp", DiscAlphaEmp(32, 0.6f, 0.35f, true));
}

}  // namespace testsupport
