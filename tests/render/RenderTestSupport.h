#pragma once
// A headless 3D system for renderer tests: the null device, loose files, a resource manager.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/DXUT.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "support/GLTestDevice.h"

namespace rendertest {

struct Headless3D {
    static constexpr uint32_t kBudget = 64u << 20;
    explicit Headless3D(int width = 800, int height = 600) {
        system = std::make_unique<Halix3DClass>();
        created = system->Create(nullptr, nullptr, true, width, height, kBudget, kBudget, kBudget, kBudget, 0.7f,
                                 50.0f, 8000.0f, false, false, false, 0);
    }
    ~Headless3D() {
        system.reset();
        delete GemFileSystem::Instance();
        delete HalixResourceManager::GetInstance();
    }
    IDirect3DDevice9* D3D() const { return system->GetDevice()->GetD3DDevice(); }
    std::unique_ptr<Halix3DClass> system;
    bool created = false;
};

// Runs body on a 3D system whose device is the offscreen GL one, in a forked child (see
// testsupport::RunInGLChild); skipped where no GL 3.3 context can be had.
inline void RunWithGL3D(int width, int height, const std::function<void(Headless3D&, std::string&)>& body) {
    testsupport::RunInGLChild([&](std::string& skip) {
        setenv("ZERAV_D3D9", "offscreen", 1);
        Headless3D gl(width, height);
        IDirect3DDevice9* d3d = gl.created ? gl.D3D() : nullptr;
        if (!d3d || d3d->Kind() != D3D9DeviceKind::GL) {
            skip = "no OpenGL 3.3 here (no EGL offscreen context)";
            return;
        }
        body(gl, skip);
    });
}

}  // namespace rendertest
