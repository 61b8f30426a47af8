#pragma once
// The GL 3.3 side of the device: context, the one fixed-function program, uploads and draws.
// Every call runs on the thread that created the device.
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/win32/Display.h"

struct D3D9DrawSpec {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    UINT vertexCount = 0;
    UINT indexCount = 0;
    // Vertices: a buffer at byteOffset, or user memory.
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    const uint8_t* userVertices = nullptr;
    size_t vertexBytes = 0;
    UINT stride = 0;
    size_t byteOffset = 0;
    // Indices: none, a buffer from startIndex, or user memory.
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    const void* userIndices = nullptr;
    bool index32 = false;
    UINT startIndex = 0;
    INT baseVertex = 0;
    UINT firstVertex = 0;
};

class D3D9GLRenderer {
public:
    static std::unique_ptr<D3D9GLRenderer> Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& params,
                                                  std::string* error);
    ~D3D9GLRenderer();

    void FillCaps(D3DCAPS9& caps, D3DADAPTER_IDENTIFIER9& adapter, UINT& textureMemory) const;
    bool SupportsFormat(D3DFORMAT format) const;
    void Resize(UINT width, UINT height);
    void Clear(IDirect3DDevice9& device, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    void Draw(IDirect3DDevice9& device, const D3D9DrawSpec& spec);
    void Present();
    // The window system's ramp when it has one, else a last pass through the ramp at present.
    void SetGamma(const D3DGAMMARAMP& ramp);
    bool GammaInShader() const;
    bool ReadPixels(IDirect3DDevice9& device, std::vector<uint32_t>& argb, UINT& width, UINT& height);
    void FlushGarbage(D3D9GLGarbage& garbage);
    // Compiles and links a shader program; false with the compiler's log.
    bool CompileProgram(D3D9ShaderProgram& program, std::string* error);
    D3D9GLCallCounts CallCounts() const;

private:
    D3D9GLRenderer() = default;
    bool Init(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, std::string* error);
    void BindTarget(IDirect3DDevice9& device);
    bool PresentThroughRamp(const win32::FrameFit& fit, int windowHeight);
    bool BindTexture(int unit, IDirect3DBaseTexture9* texture,
                     const std::array<DWORD, D3D9_SAMPLERSTATE_COUNT>& s);
    void MakeTargetTexture(IDirect3DTexture9& texture);
    void UploadBuffer(D3D9Buffer& buffer, uint32_t target);
    void ApplyFixedState(IDirect3DDevice9& device, DWORD fvf, bool renderTarget);
    void ApplyRasterState(IDirect3DDevice9& device, bool preTransformed, bool renderTarget);
    void ApplyProgram(IDirect3DDevice9& device, D3D9ShaderProgram& program, bool renderTarget);
    // shift: vertices before the draw's first one in the bound vertex buffer.
    void DrawElementsOrArrays(const D3D9DrawSpec& spec, int32_t shift);
    void BindDeclaration(const IDirect3DVertexDeclaration9& declaration, int stride, uint32_t buffer,
                         size_t base);
    void ReportCalls();

    struct Impl;
    std::unique_ptr<Impl> m;
};
