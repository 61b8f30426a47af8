#pragma once
// Gives a shadow renderer a round shadow picture through its own loader: a black colour picture and an
// alpha picture holding `alpha` inside a disc, written under the program's bitmaps folder and removed
// once read.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/EmpWriter.h"
#include "render/Halix3DClass.h"
#include "render/HalixShadowClass.h"

namespace testsupport {

inline bool LoadDiscShadow(HalixShadowClass& shadows, Halix3DClass& system, int size, float radius,
                           uint8_t alpha) {
    const std::string folder = "shadowdisc" + std::to_string(::getpid());
    const std::filesystem::path base = std::filesystem::path(system.GetModulePath()) / "bitmaps" / folder;
    std::filesystem::create_directories(base);
    const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
    std::vector<fixtures::EmpPixel> black(static_cast<size_t>(size) * static_cast<size_t>(size), {0, 0, 0});
    std::vector<fixtures::EmpPixel> disc;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside =
                std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) < radius;
            disc.push_back({0, 0, static_cast<uint8_t>(inside ? alpha : 0)});
        }
    std::ofstream(base / "disc.emp", std::ios::binary) << fixtures::Emp(size, size, black);
    std::ofstream(base / "discalpha.emp", std::ios::binary) << fixtures::Emp(size, size, disc);
    const bool loaded = shadows.CreateShadowTexture("disc.emp", "discalpha.emp", folder);
    std::filesystem::remove_all(base);
    return loaded;
}

}  // namespace testsupport
