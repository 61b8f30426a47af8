#pragma once
// The 3D system on the offscreen GL device (EGL, llvmpipe where there is no GPU), for image tests.
#include <cstdlib>
#include <functional>
#include <string>

#include "render/RenderTestSupport.h"
#include "support/GLTestDevice.h"

namespace rendertest {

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
