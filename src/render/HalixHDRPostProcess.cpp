/*
 * Redirects a frame's drawing into an off-screen scene texture and later composes it, with bloom,
 * into the render target that was set before. SetEnabled builds the targets, BeginFrame saves the
 * device's surfaces and switches to the scene target, Finish runs the shader passes, and
 * ReleaseSavedSurfaces drops the saved references. The intermediate passes go through DrawPass,
 * which picks target and technique, and DrawQuad, which draws the rectangle. IsActive gates both
 * BeginFrame and Finish.
 */
#include "render/HalixHDRPostProcess.h"

#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"

namespace {

constexpr int kBloomShader = 16;

// Finds a shader parameter's index by its name, or -1 when the name is not in the table.
int BloomParam(const char* name) {
    for (int i = 0; i < HalixShader::kParameterCount; ++i)
        if (std::strcmp(HalixShader::kParameterNames[i], name) == 0) return i;
    return -1;
}

// Clearing the pointer makes a second release harmless and lets the null tests elsewhere tell that
// the object has to be made again.
template <class T>
void BloomRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// The layout has to match the vertex declaration in DrawQuad: position at byte 0, texture
// coordinates at byte 12, 20 bytes per vertex.
struct BloomVertex {
    float x, y, z;
    float u, v;
};

}  // namespace

HalixHDRPostProcess::HalixHDRPostProcess(Halix3DClass* owner) : m_Owner(owner) {}

HalixHDRPostProcess::~HalixHDRPostProcess() {
    ReleaseTargets();
    BloomRelease(m_Declaration);
    BloomRelease(m_QuadBuffer);
}

IDirect3DDevice9* HalixHDRPostProcess::D3D() const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

// Switching off keeps the targets, so switching on again costs nothing. A failed creation sets
// m_Failed, which no method here clears, so later calls leave the chain off.
void HalixHDRPostProcess::SetEnabled(bool on) {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (m_Failed || !device || !device->SupportsShaderModel2() || !device->IsRenderTargetFormatOk()) {
        m_Enabled = false;
        return;
    }
    m_Enabled = on;
    // CreateTargets can stop with some of its surfaces already made; they are given back here.
    if (on && !m_SceneTexture && !CreateTargets()) {
        ReleaseTargets();
        m_Failed = true;
        m_Enabled = false;
    }
}

// ReleaseTargets leaves m_Enabled alone, so the texture test is what keeps the chain idle until
// SetEnabled(true) has rebuilt the targets.
bool HalixHDRPostProcess::IsActive() const {
    return m_Enabled && m_SceneTexture != nullptr;
}

// The render targets live in the default pool, which Direct3D 9 requires to be released before a
// device reset. On failure the caller cleans up through ReleaseTargets.
bool HalixHDRPostProcess::CreateTargets() {
    IDirect3DDevice9* d3d = D3D();
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (!d3d || !device) return false;
    D3DPRESENT_PARAMETERS parameters{};
    device->GetPresentParameters(&parameters);
    const int w = static_cast<int>(parameters.BackBufferWidth), h = static_cast<int>(parameters.BackBufferHeight);
    if (w < 4 || h < 4) return false;
    // Rounded down to a multiple of four so that a quarter is a whole number of texels: a 1366 x
    // 768 back buffer gives 1364 x 768 and quarter textures of 341 x 192.
    m_CroppedWidth = w - w % 4;
    m_CroppedHeight = h - h % 4;
    auto target = [&](int width, int height, IDirect3DTexture9** out) {
        return SUCCEEDED(d3d->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                            D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, out, nullptr)) &&
               *out;
    };
    if (!target(w, h, &m_SceneTexture)) return false;
    if (FAILED(d3d->CreateDepthStencilSurface(static_cast<UINT>(w), static_cast<UINT>(h), D3DFMT_D24S8,
                                              D3DMULTISAMPLE_NONE, 0, 1, &m_DepthStencil, nullptr)) ||
        !m_DepthStencil)
        return false;
    const int qw = m_CroppedWidth / 4, qh = m_CroppedHeight / 4;
    if (!target(qw, qh, &m_ScaledTexture) || !target(qw, qh, &m_BrightTexture) ||
        !target(qw, qh, &m_BloomTextures[0]) || !target(qw, qh, &m_BloomTextures[1]))
        return false;
    // A new render target has undefined contents, so both bloom textures are cleared once.
    // GetRenderTarget adds a reference, which is why the previous target is released after being
    // put back.
    IDirect3DSurface9* before = nullptr;
    d3d->GetRenderTarget(0, &before);
    for (IDirect3DTexture9* bloom : m_BloomTextures) {
        IDirect3DSurface9* level = nullptr;
        if (FAILED(bloom->GetSurfaceLevel(0, &level)) || !level) {
            BloomRelease(before);
            return false;
        }
        d3d->SetRenderTarget(0, level);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        level->Release();
    }
    d3d->SetRenderTarget(0, before);
    BloomRelease(before);
    // BeginFrame binds this surface; it holds a reference of its own and is released apart from
    // the texture.
    return SUCCEEDED(m_SceneTexture->GetSurfaceLevel(0, &m_SceneSurface)) && m_SceneSurface;
}

void HalixHDRPostProcess::ReleaseTargets() {
    BloomRelease(m_SavedDepthStencil);
    BloomRelease(m_SavedRenderTarget);
    BloomRelease(m_DepthStencil);
    BloomRelease(m_SceneSurface);
    BloomRelease(m_SceneTexture);
    BloomRelease(m_ScaledTexture);
    BloomRelease(m_BrightTexture);
    BloomRelease(m_BloomTextures[0]);
    BloomRelease(m_BloomTextures[1]);
}

// Returns false before touching the device when the chain cannot run, so the caller can draw the
// frame as usual.
bool HalixHDRPostProcess::BeginFrame(int red, int green, int blue) {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = D3D();
    if (!device || !d3d || device->IsLost() || !IsActive()) return false;
    // References left from a frame that was never given back are dropped first; the getters below
    // would otherwise overwrite the pointers and leak them.
    BloomRelease(m_SavedRenderTarget);
    BloomRelease(m_SavedDepthStencil);
    d3d->GetRenderTarget(0, &m_SavedRenderTarget);
    d3d->GetDepthStencilSurface(&m_SavedDepthStencil);
    d3d->SetRenderTarget(0, m_SceneSurface);
    d3d->SetDepthStencilSurface(m_DepthStencil);
    // Each component keeps its low eight bits, so 300 becomes 44 rather than being clamped to 255.
    const D3DCOLOR colour = 0xFF000000u | static_cast<D3DCOLOR>(red & 0xFF) << 16 |
                            static_cast<D3DCOLOR>(green & 0xFF) << 8 | static_cast<D3DCOLOR>(blue & 0xFF);
    d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0);
    return true;
}

// Starts from the full range 0 to 1. A source rectangle narrows it: 1 to 340 of 341 texels gives
// 1/341 to 340/341. A destination rectangle widens it, because the quad still covers the whole
// target: the same rectangle there moves left to -1/341 and right to 342/341. Equal rectangles on
// equal sizes cancel out, apart from rounding.
HalixHDRPostProcess::Coords HalixHDRPostProcess::TextureCoords(int sourceWidth, int sourceHeight, const Rect* source,
                                                               int destinationWidth, int destinationHeight,
                                                               const Rect* destination) {
    Coords c{0.0f, 0.0f, 1.0f, 1.0f};
    if (source && sourceWidth > 0 && sourceHeight > 0) {
        const float w = static_cast<float>(sourceWidth), h = static_cast<float>(sourceHeight);
        c.left += static_cast<float>(source->left) / w;
        c.top += static_cast<float>(source->top) / h;
        c.right -= static_cast<float>(sourceWidth - source->right) / w;
        c.bottom -= static_cast<float>(sourceHeight - source->bottom) / h;
    }
    if (destination && destinationWidth > 0 && destinationHeight > 0) {
        const float w = static_cast<float>(destinationWidth), h = static_cast<float>(destinationHeight);
        c.left -= static_cast<float>(destination->left) / w;
        c.top -= static_cast<float>(destination->top) / h;
        c.right += static_cast<float>(destinationWidth - destination->right) / w;
        c.bottom += static_cast<float>(destinationHeight - destination->bottom) / h;
    }
    return c;
}

// The four steps per axis are -1.5, -0.5, 0.5 and 1.5 texels, divided by the size to become
// texture coordinates. A size of zero or less counts as 1 to avoid dividing by zero.
std::array<float, 32> HalixHDRPostProcess::DownScaleOffsets(int width, int height) {
    std::array<float, 32> offsets{};
    const float w = static_cast<float>(width > 0 ? width : 1), h = static_cast<float>(height > 0 ? height : 1);
    int i = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x, ++i) {
            offsets[static_cast<size_t>(i * 2)] = (static_cast<float>(x) - 1.5f) / w;
            offsets[static_cast<size_t>(i * 2 + 1)] = (static_cast<float>(y) - 1.5f) / h;
        }
    return offsets;
}

// Slot 0 is the centre, slots 1 to 7 the positive side and 8 to 14 its mirror; slot 15 keeps
// weight zero. The centre weighs about 0.266 and a tap three texels away about 0.161. The fifteen
// weights add up to about 1.98, so a blur also brightens, nearly doubling a flat area.
void HalixHDRPostProcess::BloomTaps(int size, std::array<float, 16>* offsets, std::array<float, 64>* weights) {
    const float deviation = 3.0f, multiplier = 2.0f, pi = 3.14159265358979f;
    auto g = [&](float x) {
        return multiplier * std::exp(-x * x / (2.0f * deviation * deviation)) / std::sqrt(2.0f * pi * deviation * deviation);
    };
    const float s = static_cast<float>(size > 0 ? size : 1);
    offsets->fill(0.0f);
    weights->fill(0.0f);
    auto set = [&](int i, float offset, float weight) {
        (*offsets)[static_cast<size_t>(i)] = offset;
        for (int k = 0; k < 3; ++k) (*weights)[static_cast<size_t>(i * 4 + k)] = weight;
        (*weights)[static_cast<size_t>(i * 4 + 3)] = 1.0f;
    };
    set(0, 0.0f, g(0.0f));
    // With a size of 341, i = 1 fills slot 1 with 1/341 and slot 8 with -1/341, both at the same
    // weight.
    for (int i = 1; i < 8; ++i) {
        set(i, static_cast<float>(i) / s, g(static_cast<float>(i)));
        set(i + 7, -static_cast<float>(i) / s, g(static_cast<float>(i)));
    }
}

// Draws a rectangle over the top left width x height of the current target, using the shader pass
// already begun. Quads are remembered by their coordinates in m_QuadCoords, and a quad's place
// there is also its place in the vertex buffer.
void HalixHDRPostProcess::DrawQuad(const Coords& c, int width, int height) {
    IDirect3DDevice9* d3d = D3D();
    if (!d3d || width <= 0 || height <= 0) return;
    D3DVIEWPORT9 viewport{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    d3d->SetViewport(&viewport);
    // The effect takes clip-space corners. The passes' coordinates repeat every frame: each quad is
    // written once into a buffer of its own and drawn from there.
    size_t slot = 0;
    // The comparison is bytewise, which works because Coords is four floats without padding.
    // Values that differ in the last bit merely take another slot.
    while (slot < m_QuadCoords.size() &&
           std::memcmp(&m_QuadCoords[slot], &c, sizeof(Coords)) != 0)
        ++slot;
    if (slot == m_QuadCoords.size()) {
        // When the table is full, the next unknown quad empties it and starts again at slot 0, so
        // the table never outgrows the vertex buffer.
        if (m_QuadCoords.size() >= kQuadSlots) {
            m_QuadCoords.clear();
            slot = 0;
        }
        m_QuadCoords.push_back(c);
        // A new entry makes the buffer stale; the block below then rewrites the whole table, not
        // just the new quad.
        m_QuadsWritten = false;
    }
    // A managed buffer survives a device reset, so ReleaseTargets need not drop it. If creation
    // fails, it is tried again at the next quad.
    if (!m_QuadBuffer &&
        FAILED(d3d->CreateVertexBuffer(static_cast<UINT>(kQuadSlots * 4 * sizeof(BloomVertex)), D3DUSAGE_WRITEONLY, 0,
                                       D3DPOOL_MANAGED, &m_QuadBuffer, nullptr)))
        m_QuadBuffer = nullptr;
    if (m_QuadBuffer && !m_QuadsWritten) {
        void* data = nullptr;
        // If the lock fails, m_QuadsWritten stays false, this quad is drawn from memory below, and
        // the next call tries to fill the buffer again.
        if (SUCCEEDED(m_QuadBuffer->Lock(0, 0, &data, 0)) && data) {
            auto* out = static_cast<BloomVertex*>(data);
            for (const Coords& q : m_QuadCoords) {
                *out++ = {-1.0f, 1.0f, 0.5f, q.left, q.top};
                *out++ = {1.0f, 1.0f, 0.5f, q.right, q.top};
                *out++ = {-1.0f, -1.0f, 0.5f, q.left, q.bottom};
                *out++ = {1.0f, -1.0f, 0.5f, q.right, q.bottom};
            }
            m_QuadBuffer->Unlock();
            m_QuadsWritten = true;
        }
    }
    d3d->SetRenderState(D3DRS_FOGENABLE, 0);
    d3d->SetRenderState(D3DRS_ZENABLE, 0);
    if (!m_Declaration) {
        static const D3DVERTEXELEMENT9 kQuad[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                  D3DDECL_END()};
        if (FAILED(d3d->CreateVertexDeclaration(kQuad, &m_Declaration))) m_Declaration = nullptr;
    }
    // The effect draws through a declaration; an FVF would bypass it.
    d3d->SetVertexDeclaration(m_Declaration);
    if (m_QuadBuffer && m_QuadsWritten) {
        d3d->SetStreamSource(0, m_QuadBuffer, 0, sizeof(BloomVertex));
        // Four vertices per slot, so slot 2 starts at vertex 8; the strip order of top left, top
        // right, bottom left, bottom right makes two triangles.
        d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(slot * 4), 2);
    } else {
        const BloomVertex quad[4] = {{-1.0f, 1.0f, 0.5f, c.left, c.top},
                                     {1.0f, 1.0f, 0.5f, c.right, c.top},
                                     {-1.0f, -1.0f, 0.5f, c.left, c.bottom},
                                     {1.0f, -1.0f, 0.5f, c.right, c.bottom}};
        d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(BloomVertex));
    }
    // Depth testing and fog are switched on outright, not restored, so both are on after a quad
    // whatever they were before.
    d3d->SetRenderState(D3DRS_ZENABLE, 1);
    d3d->SetRenderState(D3DRS_FOGENABLE, 1);
}

// Draws source over the whole of destination with the named technique of the current shader. The
// caller must have selected that shader and checked m_Owner, as Finish does. False means that
// nothing was drawn.
bool HalixHDRPostProcess::DrawPass(const char* technique, IDirect3DTexture9* source, const Rect* sourceRect,
                                   IDirect3DTexture9* destination, const Rect* destinationRect) {
    IDirect3DDevice9* d3d = D3D();
    HalixRenderResources* resources = m_Owner->GetRenderResources();
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    HalixShader* shader = shaders ? shaders->GetCurrent() : nullptr;
    if (!d3d || !shader || !source || !destination) return false;
    D3DSURFACE_DESC from{}, to{};
    if (FAILED(source->GetLevelDesc(0, &from)) || FAILED(destination->GetLevelDesc(0, &to))) return false;
    IDirect3DSurface9* target = nullptr;
    if (FAILED(destination->GetSurfaceLevel(0, &target)) || !target) return false;
    // The target must be set before DrawQuad sets its viewport, because SetRenderTarget resets the
    // viewport to the full target. The device keeps its own reference, so the local one can go at
    // once.
    d3d->SetRenderTarget(0, target);
    target->Release();
    const Coords coords = TextureCoords(static_cast<int>(from.Width), static_cast<int>(from.Height), sourceRect,
                                        static_cast<int>(to.Width), static_cast<int>(to.Height), destinationRect);
    shader->SetTextureByName("Tex0", source);
    const unsigned passes = shaders->SelectTechnique({nullptr, 0, technique});
    for (unsigned p = 0; p < passes; ++p) {
        shaders->BeginPass(p, 0);
        DrawQuad(coords, static_cast<int>(to.Width), static_cast<int>(to.Height));
    }
    return true;
}

// Needs a BeginFrame that succeeded, recognised by the saved render target. The saved surfaces
// stay referenced afterwards, until ReleaseSavedSurfaces or the next BeginFrame.
void HalixHDRPostProcess::Finish() {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = D3D();
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!device || !d3d || !shaders || device->IsLost() || !IsActive() || !m_SavedRenderTarget) return;
    // The passes draw without a depth surface; both ways out from here put the saved one back.
    d3d->SetDepthStencilSurface(nullptr);
    shaders->SelectShader(kBloomShader);
    HalixShader* shader = shaders->GetCurrent();
    if (!shader) {
        // Without the shader nothing can be composed, but later drawing must still reach the saved
        // target.
        d3d->SetRenderTarget(0, m_SavedRenderTarget);
        d3d->SetDepthStencilSurface(m_SavedDepthStencil);
        return;
    }
    // Looked up on the first run that gets this far and then shared by all instances.
    static const int kOffsets = BloomParam("g_avSampleOffsets"), kWeights = BloomParam("g_avSampleWeights");
    static const int kBloomScaleParam = BloomParam("g_fBloomScale"), kOriginScaleParam = BloomParam("g_fOriginScale");
    // Spreads x, y pairs over four-float vectors with z and w zero: pair 1, at pairs[2] and
    // pairs[3], goes to vectors[4] and vectors[5]. Sixteen vectors make the 64 floats.
    auto uploadOffsets = [&](const float* pairs, int count) {
        float vectors[64] = {};
        for (int i = 0; i < count && i < 16; ++i) {
            vectors[i * 4] = pairs[i * 2];
            vectors[i * 4 + 1] = pairs[i * 2 + 1];
        }
        shader->SetFloatArray(kOffsets, vectors, 64);
    };
    // Point sampling makes the offsets hit single texels, and clamping makes taps past an edge
    // repeat the border instead of wrapping to the opposite side.
    for (DWORD s = 0; s < 2; ++s) {
        d3d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        d3d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        d3d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        d3d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    D3DSURFACE_DESC scene{};
    m_SceneTexture->GetLevelDesc(0, &scene);
    const int w = static_cast<int>(scene.Width), h = static_cast<int>(scene.Height);
    // The cropped area, centred, so that a quarter covers it texel for texel.
    const Rect cropped{(w - m_CroppedWidth) / 2, (h - m_CroppedHeight) / 2, (w - m_CroppedWidth) / 2 + m_CroppedWidth,
                       (h - m_CroppedHeight) / 2 + m_CroppedHeight};
    // The offsets are scaled by the full scene size, not the cropped one, since texture
    // coordinates refer to the whole texture.
    const std::array<float, 32> down = DownScaleOffsets(w, h);
    uploadOffsets(down.data(), 16);
    DrawPass("DownScale4x4", m_SceneTexture, &cropped, m_ScaledTexture, nullptr);

    D3DSURFACE_DESC quarter{};
    m_ScaledTexture->GetLevelDesc(0, &quarter);
    const int qw = static_cast<int>(quarter.Width), qh = static_cast<int>(quarter.Height);
    // Leaves out the outermost texel on each side of the quarter-size picture.
    const Rect inner{1, 1, qw - 1, qh - 1};
    DrawPass("BrightPassFilter", m_ScaledTexture, &inner, m_BrightTexture, nullptr);

    std::array<float, 16> taps{};
    std::array<float, 64> weights{};
    float pairs[32];
    // One blur along a single axis. The taps go into x or y and the other coordinate stays zero;
    // the step is one texel of the source along that axis.
    auto bloom = [&](IDirect3DTexture9* from, IDirect3DTexture9* to, bool horizontal, const Rect* destination) {
        D3DSURFACE_DESC desc{};
        if (FAILED(from->GetLevelDesc(0, &desc))) return false;
        BloomTaps(static_cast<int>(horizontal ? desc.Width : desc.Height), &taps, &weights);
        for (int i = 0; i < 16; ++i) {
            pairs[i * 2] = horizontal ? taps[static_cast<size_t>(i)] : 0.0f;
            pairs[i * 2 + 1] = horizontal ? 0.0f : taps[static_cast<size_t>(i)];
        }
        uploadOffsets(pairs, 16);
        shader->SetFloatArray(kWeights, weights.data(), 64);
        const Rect source{1, 1, static_cast<int>(desc.Width) - 1, static_cast<int>(desc.Height) - 1};
        return DrawPass("Bloom", from, &source, to, destination);
    };
    // The textures alternate because one cannot be read while it is the render target. The blurs
    // run across into 0, down into 1 and down again into 0, which the final pass reads. A failed
    // blur skips the rest, yet the scene is still composed.
    if (bloom(m_BrightTexture, m_BloomTextures[0], true, &inner))
        if (bloom(m_BloomTextures[0], m_BloomTextures[1], false, nullptr))
            bloom(m_BloomTextures[1], m_BloomTextures[0], false, nullptr);

    shader->SetFloat(kBloomScaleParam, m_BloomScale);
    shader->SetFloat(kOriginScaleParam, m_OriginScale);
    // The blurs left a bloom texture as the target, so the saved one is set again for the final
    // pass.
    d3d->SetRenderTarget(0, m_SavedRenderTarget);
    // Linear filtering on sampler 1 suits the quarter-size bloom texture, which is enlarged here;
    // sampler 0 stays on point.
    d3d->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    shader->SetTextureByName("Tex0", m_SceneTexture);
    shader->SetTextureByName("Tex1", m_BloomTextures[0]);
    D3DSURFACE_DESC back{};
    m_SavedRenderTarget->GetDesc(&back);
    const unsigned passes = shaders->SelectTechnique({nullptr, 0, "FinalScenePass"});
    for (unsigned p = 0; p < passes; ++p) {
        shaders->BeginPass(p, 0);
        // Full-range coordinates stretch the scene over the saved target, whatever that target's
        // size is now.
        DrawQuad({0.0f, 0.0f, 1.0f, 1.0f}, static_cast<int>(back.Width), static_cast<int>(back.Height));
    }
    shaders->EndShader();
    d3d->SetDepthStencilSurface(m_SavedDepthStencil);
    // Fixed values, not the states found on entry: both samplers end up linear and wrapping.
    for (DWORD s = 0; s < 2; ++s) {
        d3d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d3d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
}

// Separate from ReleaseTargets, so that the chain's own textures live on from frame to frame.
void HalixHDRPostProcess::ReleaseSavedSurfaces() {
    BloomRelease(m_SavedDepthStencil);
    BloomRelease(m_SavedRenderTarget);
}
