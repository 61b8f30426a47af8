/*
 * Owns a 3D system for the length of a test and takes the file system and resource manager
 * singletons down with it.
 */
#pragma once
// A headless 3D system for renderer tests: the null device, loose files, a resource manager.
#include <memory>

#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/DXUT.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"

namespace rendertest {

struct Headless3D {
    static constexpr uint32_t kBudget = 64u << 20;
    explicit Headless3D(int width = 800, int height = 600) {
        system = std::make_unique<Halix3DClass>();
        created = system->Create(nullptr, nullptr, true, width, height, kBudget, kBudget, kBudget, kBudget,
                                 0.7f, 50.0f, 8000.0f, false, false, false, 0);
    }
    ~Headless3D() {
        // Reset by hand because members are destroyed after this body, when both singletons would
        // already be gone.
        system.reset();
        delete GemFileSystem::Instance();
        delete HalixResourceManager::GetInstance();
    }
    IDirect3DDevice9* D3D() const { return system->GetDevice()->GetD3DDevice(); }
    std::unique_ptr<Halix3DClass> system;
    // A failed Create is only recorded here, so test this before using the device.
    bool created = false;
};

}  // namespace rendertest
