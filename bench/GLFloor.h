#pragma once
// Pieces the raw-GL floors of the draw benchmarks share: their program, a solid-colour texture and the
// offscreen target they draw into.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Ours on the offscreen device, with the driver's work for the same draws on this thread as the floor's:
// Mesa's threaded dispatch (on in the client) would leave only their recording here and make the floor a
// different measure. Set before the device is made.
inline void UseOffscreenDeviceForFloor() {
    setenv("ZERAV_D3D9", "offscreen", 1);
    setenv("mesa_glthread", "false", 1);
}

inline GLuint CompileFloorProgram(const char* vertexSource, const char* fragmentSource) {
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    return program;
}

// A 64 x 64 texture of one colour (0xAARRGGBB), linearly filtered, left bound.
inline void UploadSolidTexture(GLuint texture, uint32_t argb) {
    std::vector<uint32_t> pixels(64 * 64, argb);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// A framebuffer with a colour (and, when asked, a depth) renderbuffer, bound, with the viewport on it.
struct FloorTarget {
    GLuint fbo = 0, colour = 0, depth = 0;

    FloorTarget(int width, int height, bool withDepth) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glViewport(0, 0, width, height);
    }
    ~FloorTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    FloorTarget(const FloorTarget&) = delete;
    FloorTarget& operator=(const FloorTarget&) = delete;
};
