#pragma once
// The GL device for pixel tests: offscreen through EGL first (no window system needed, and SDL's
// video start-up leaks in libdbus), else on a hidden SDL window. Header-only so that only the test
// binaries that draw link the GL layer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "support/TempDir.h"

namespace testsupport {

class GLTestDevice {
public:
    GLTestDevice(UINT width, UINT height, bool depthStencil = false) {
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        if (depthStencil) {
            pp.EnableAutoDepthStencil = 1;
            pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        }
        if (IDirect3DDevice9::CreateGL(nullptr, pp, 0, &m_Device, &m_Why) == D3D_OK) return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        m_Video = true;
        m_Window = SDL_CreateWindow("gl test", 0, 0, static_cast<int>(width), static_cast<int>(height),
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_Window) IDirect3DDevice9::CreateGL(m_Window, pp, 0, &m_Device, &m_Why);
    }
    ~GLTestDevice() {
        if (m_Device) m_Device->Release();
        if (m_Window) SDL_DestroyWindow(m_Window);
        if (m_Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GLTestDevice(const GLTestDevice&) = delete;
    GLTestDevice& operator=(const GLTestDevice&) = delete;

    // Null when no GL 3.3 context could be had; Why() then says what failed.
    IDirect3DDevice9* Device() const { return m_Device; }
    const std::string& Why() const { return m_Why; }

private:
    bool m_Video = false;
    SDL_Window* m_Window = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    std::string m_Why;
};

// draw gets the device and may set skip to the reason it cannot run its checks here.
using GLDraw = std::function<void(IDirect3DDevice9* device, std::string& skip)>;

// Runs draw in a forked child that ends with _Exit: Mesa keeps a few allocations past context
// teardown that LeakSanitizer would report at exit. The "fast" style keeps the parent free of the
// re-executed child's leaks. The calling test is skipped, with the reason, where no GL can be had.
// Runs body in a forked child as RunWithGLDevice does; body sets skip to the reason it cannot run.
inline void RunInGLChild(const std::function<void(std::string& skip)>& body) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const std::string skipFile = dir.Join("skip");
    auto child = [&] {
        std::string skip;
        body(skip);
        if (!skip.empty()) std::ofstream(skipFile) << skip;
        std::fflush(nullptr);
        std::_Exit(skip.empty() && ::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    const std::string why = ReadWholeFile(skipFile);
    if (!why.empty()) GTEST_SKIP() << why;
}

// The pixel at (x, y) of a read-back image (ARGB, top row first) is within tolerance of expected.
inline ::testing::AssertionResult PixelNear(const std::vector<uint32_t>& argb, UINT width, int x, int y,
                                            uint32_t expected, int tolerance) {
    const uint32_t got = argb[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((got >> shift) & 0xFF),
                  b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof(text), "pixel (%d, %d) is %06X, expected %06X", x, y, got & 0xFFFFFF,
                          expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

inline void RunWithGLDevice(UINT width, UINT height, bool depthStencil, const GLDraw& draw) {
    RunInGLChild([&](std::string& skip) {
        GLTestDevice gl(width, height, depthStencil);
        if (gl.Device())
            draw(gl.Device(), skip);
        else
            skip = "no OpenGL 3.3 here (no display and no EGL): " + gl.Why();
    });
}

}  // namespace testsupport
