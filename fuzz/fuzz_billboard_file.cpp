// Billboard files: the reader, and the billboard made from the file as the renderer loads it (its
// picture decoded from the bytes the file carries).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzTarget.h"
#include "fixtures/BillboardFileWriter.h"
#include "fixtures/TextureWriter.h"
#include "render/HalixBillboardRenderer.h"
#include "render/RenderTestSupport.h"

namespace {

// Two seeds: one keeps the builder's default fields, the other carries a 2x2 TGA, so the picture
// decoding path is reached from the start.
std::vector<std::string> BillboardSeeds() {
    fixtures::BillboardFields plain;
    fixtures::BillboardFields pictured;
    pictured.textureName = "tree.tga";
    pictured.textureData = fixtures::Tga32(2, 2, std::vector<uint32_t>(4, 0xFF336699u));
    return {fixtures::BillboardFile(plain), fixtures::BillboardFile(pictured)};
}

// Built on first use and never deleted, so every input in the process shares one 3D system.
rendertest::Headless3D& BillboardSystem() {
    static rendertest::Headless3D* system = new rendertest::Headless3D(64, 64);
    return *system;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_billboard_file, BillboardSeeds) {
    HalixBillboardFile file;
    // Limits are checked only for input the reader accepts; rejected input still goes on to the
    // renderer below.
    if (ReadBillboardFile(data, size, &file)) {
        if (file.textureName.size() > HalixBillboardFile::kMaxNameLength ||
            file.textureData.size() > HalixBillboardFile::kMaxPictureBytes || !std::isfinite(file.uLeft))
            __builtin_trap();
    }
    rendertest::Headless3D& system = BillboardSystem();
    // The process id keeps parallel runs from overwriting or deleting each other's input file.
    const std::string folder = "fuzz" + std::to_string(::getpid());
    const std::filesystem::path base = std::filesystem::path(system.system->GetModulePath()) / "billboard" / folder;
    std::filesystem::create_directories(base);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the renderer opens the file.
    std::ofstream(base / "input.bbd", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
    {
        // The inner scope destroys the renderer before its folder is removed.
        HalixBillboardRenderer renderer(system.system.get());
        HalixActorBillboard* billboard = renderer.GetOrCreate(folder + "\\input.bbd", 1);
        renderer.AddInstance(billboard, 0.0f, 0.0f, 100.0f);
        renderer.RenderPass();
    }
    std::filesystem::remove_all(base);
    return 0;
}
