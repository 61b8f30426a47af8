/*
 * Keeps the state of a Direct3D 9 device in memory, checks calls against it and hands clears,
 * draws and presents to a GL renderer when there is one. CreateNull and CreateGL fill the caps,
 * then ResetStates and MakeImplicitSurfaces build the starting state. A draw call checks its
 * ranges, passes through RecordDraw and then describes itself to the renderer in a D3D9DrawSpec;
 * without a renderer the path ends in a record for tests. The device holds a reference to what is
 * bound to it, and Reset goes ahead once no counted default-pool resource is left.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9GLRenderer.h"

namespace {

// The layer sits below the client's log, so it reports misuse on standard error, once per kind.
void Warn(const char* key, const char* text) {
    // Both statics live as long as the process, so a kind is reported once across all devices, not
    // once per device. The key identifies the kind and is not printed.
    static std::mutex lock;
    static std::vector<std::string> seen;
    std::lock_guard guard(lock);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
    seen.emplace_back(key);
    std::fprintf(stderr, "[zerav] d3d9: %s\n", text);
}

// Render states are stored as DWORDs, so float-valued ones keep their bit pattern: 1.0f becomes
// 0x3F800000, not 1. memcpy does this without the aliasing trouble of a pointer cast.
DWORD FloatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

D3DMATRIX DeviceIdentity() {
    D3DMATRIX m;
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// The world, view or projection matrix of the state; null for the transforms not emulated.
template <class State>
auto* TransformSlot(State& state, D3DTRANSFORMSTATETYPE type) {
    // A typed null keeps all the returns of one type, which auto deduction demands; a plain
    // nullptr would clash with the matrix pointers. decltype also carries constness over, so
    // GetTransform gets a pointer to a const matrix.
    decltype(&state.world) none = nullptr;
    switch (type) {
        case D3DTS_WORLD:
            return &state.world;
        case D3DTS_VIEW:
            return &state.view;
        case D3DTS_PROJECTION:
            return &state.projection;
        default:
            return none;
    }
}

// Number of vertices, or of indices for an indexed draw, that the primitives consume. Lists use
// separate vertices while strips and fans share them: 4 triangles take 12 vertices as a list but 6
// as a strip. A type outside the cases gives 0, which the draw calls refuse.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    switch (type) {
        case D3DPT_POINTLIST:
            return primitives;
        case D3DPT_LINELIST:
            return primitives * 2;
        case D3DPT_LINESTRIP:
            return primitives + 1;
        case D3DPT_TRIANGLELIST:
            return primitives * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitives + 2;
    }
    return 0;
}

// Cap on the null device's draw log, so that a long run does not grow it without limit. Later
// draws still succeed but leave no record until the log is emptied.
constexpr size_t kMaxRecordedDraws = 4096;

}  // namespace

// Adds up the vertex parts named by the code's bits. A position with a normal, a diffuse colour
// and one two-float coordinate set gives 12 + 12 + 4 + 8 = 36. RecordDraw takes 0 to mean that no
// FVF describes the vertices.
UINT IDirect3DDevice9::FVFSize(DWORD fvf) {
    UINT size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ:
            size = 12;
            break;
        case D3DFVF_XYZRHW:
        case D3DFVF_XYZW:
            size = 16;
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case D3DFVF_XYZB5:
            // The blended position codes rise in steps of 2 after XYZRHW, so half the distance is
            // the number of floats that follow x, y and z. XYZB2 is 8 and XYZRHW is 4: (8 - 4) / 2
            // = 2 floats, hence 12 + 8 = 20 bytes.
            size = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2);
            break;
        default:
            return 0;
    }
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_PSIZE) size += 4;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    UINT coords = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The bound of 8 keeps the shift below at 30 or less, inside the 32-bit code.
    for (UINT i = 0; i < coords && i < 8; ++i) {
        // Each coordinate set has a two-bit size code, and the codes do not follow the sizes: 0
        // means two floats, 1 three, 2 four and 3 one.
        static const UINT kFloats[4] = {2, 3, 4, 1};
        size += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
    }
    return size;
}

// The garbage list and the default-pool records are shared pointers because resources hold them
// too: one that outlives the device can still reach them when it is freed. States and surfaces are
// not built here but by CreateNull and CreateGL, once the caps are known.
IDirect3DDevice9::IDirect3DDevice9(D3D9DeviceKind kind, const D3DPRESENT_PARAMETERS& params,
                                   DWORD behaviorFlags)
    : m_Kind(kind),
      m_Params(params),
      m_BehaviorFlags(behaviorFlags),
      m_Garbage(std::make_shared<D3D9GLGarbage>()),
      m_DefaultPoolCount(std::make_shared<std::atomic<int>>(0)),
      m_Live(std::make_shared<D3D9LiveDefaultPool>()) {
    // Zero or unknown values get a concrete default, since the viewport, the scissor and the
    // implicit surfaces take their size from these parameters. Reset applies the same defaults.
    if (m_Params.BackBufferWidth == 0) m_Params.BackBufferWidth = 1024;
    if (m_Params.BackBufferHeight == 0) m_Params.BackBufferHeight = 768;
    if (m_Params.BackBufferFormat == D3DFMT_UNKNOWN) m_Params.BackBufferFormat = D3DFMT_X8R8G8B8;
    // The identity ramp, stretched from 8 to 16 bits: 257 is 65535 / 255, so 0 stays 0 and 255
    // becomes exactly 65535.
    for (int i = 0; i < 256; ++i)
        m_Gamma.red[i] = m_Gamma.green[i] = m_Gamma.blue[i] = static_cast<WORD>(i * 257);
}

// Gives back one reference per pointer. The back buffer and the current target are released
// separately because each pointer owns its own reference, even when both name the same surface.
IDirect3DDevice9::~IDirect3DDevice9() {
    for (auto*& t : m_Textures)
        if (t) t->Release();
    if (m_Stream) m_Stream->Release();
    if (m_Indices) m_Indices->Release();
    if (m_Declaration) m_Declaration->Release();
    if (m_Program) m_Program->Release();
    if (m_RenderTarget) m_RenderTarget->Release();
    if (m_DepthStencil) m_DepthStencil->Release();
    if (m_BackBuffer) m_BackBuffer->Release();
    if (m_AutoDepth) m_AutoDepth->Release();
    // Must follow the releases above, which can leave GL names in the garbage list. The renderer
    // still exists here, as members are destroyed after this body.
    if (m_GL) FlushGarbage();
}

// Builds a device without a renderer, whose caller owns its first reference. The caps chosen here
// are more than a report: the texture create calls take their size limits from them, so a test
// that changes the caps also changes what can be created.
HRESULT IDirect3DDevice9::CreateNull(const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags,
                                     IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    auto* d = new IDirect3DDevice9(D3D9DeviceKind::Null, params, behaviorFlags);
    D3DCAPS9& c = d->m_Caps;
    c.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_DYNAMICTEXTURES;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    c.RasterCaps =
        D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ZFOG;
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                    D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxVolumeExtent = 1024;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(2, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(2, 0);
    std::snprintf(d->m_Adapter.Description, sizeof(d->m_Adapter.Description), "Null device");
    std::snprintf(d->m_Adapter.Driver, sizeof(d->m_Adapter.Driver), "null");
    d->ResetStates();
    d->MakeImplicitSurfaces();
    *device = d;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateGL(SDL_Window* window, const D3DPRESENT_PARAMETERS& params,
                                   DWORD behaviorFlags, IDirect3DDevice9** device, std::string* error) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    auto* d = new IDirect3DDevice9(D3D9DeviceKind::GL, params, behaviorFlags);
    d->m_GL = D3D9GLRenderer::Create(window, d->m_Params, error);
    if (!d->m_GL) {
        // The device still has its single first reference, so this deletes it. The destructor
        // copes with the null bindings and the absent renderer, and the caller is left with a null
        // pointer.
        d->Release();
        return D3DERR_NOTAVAILABLE;
    }
    // The memory figure is needed for the call but not kept; GetAvailableTextureMem asks again.
    // The caps must be in place before the device is handed out, because the create calls check
    // sizes against them.
    UINT memory = 0;
    d->m_GL->FillCaps(d->m_Caps, d->m_Adapter, memory);
    d->ResetStates();
    d->MakeImplicitSurfaces();
    *device = d;
    return D3D_OK;
}

// Replaces the back buffer and the automatic depth buffer and binds them as target and depth
// surface. If the application still holds an old back buffer, that object lives on, but the device
// no longer refers to it.
void IDirect3DDevice9::MakeImplicitSurfaces() {
    if (m_BackBuffer) m_BackBuffer->Release();
    if (m_AutoDepth) m_AutoDepth->Release();
    if (m_RenderTarget) m_RenderTarget->Release();
    if (m_DepthStencil) m_DepthStencil->Release();
    // Implicit surfaces do not count against Reset's check for default-pool resources.
    m_BackBuffer = new IDirect3DSurface9(this, 1, 1, m_Params.BackBufferFormat, D3DUSAGE_RENDERTARGET,
                                         D3DPOOL_DEFAULT, false);
    // The surface is made as 1 x 1 and given its real size afterwards, so no full-size image is
    // asked for. Width and height therefore say nothing about how many bytes m_Own holds.
    m_BackBuffer->m_Own.width = m_Params.BackBufferWidth;
    m_BackBuffer->m_Own.height = m_Params.BackBufferHeight;
    m_BackBuffer->m_BackBuffer = true;
    m_RenderTarget = m_BackBuffer;
    // A second reference for the second pointer, so that SetRenderTarget can release the old
    // target without destroying the back buffer.
    m_RenderTarget->AddRef();
    m_AutoDepth = nullptr;
    m_DepthStencil = nullptr;
    // Without an automatic depth buffer both pointers stay null, and Clear refuses depth and
    // stencil flags until a surface is set.
    if (m_Params.EnableAutoDepthStencil) {
        m_AutoDepth = new IDirect3DSurface9(this, 1, 1, m_Params.AutoDepthStencilFormat,
                                            D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
        m_AutoDepth->m_Own.width = m_Params.BackBufferWidth;
        m_AutoDepth->m_Own.height = m_Params.BackBufferHeight;
        // The flag is set on the depth buffer as well, so IsBackBuffer is true for both implicit
        // surfaces.
        m_AutoDepth->m_BackBuffer = true;
        m_DepthStencil = m_AutoDepth;
        m_DepthStencil->AddRef();
    }
}

// Sets the starting values and drops the bound textures, buffers, declaration and program.
// m_Params must already hold the new size, as the viewport and scissor are taken from it.
void IDirect3DDevice9::ResetStates() {
    auto& rs = m_State.renderStates;
    rs.fill(0);
    // The depth test starts switched on only when the device makes its own depth buffer.
    rs[D3DRS_ZENABLE] = m_Params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGSTART] = FloatBits(0.0f);
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = 1;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_ALL;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    for (DWORD s = 0; s < D3D9_MAX_STAGES; ++s) {
        auto& st = m_State.stages[s];
        st.fill(0);
        // Stage 0 starts by multiplying the texture with the current colour, which in the first
        // stage is the diffuse colour. The later stages start disabled, so one texture is applied
        // until the application enables more.
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number: stage 2 reads set 2.
        st[D3DTSS_TEXCOORDINDEX] = s;
        st[D3DTSS_COLORARG0] = st[D3DTSS_ALPHAARG0] = st[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        auto& sm = m_State.samplers[s];
        sm.fill(0);
        sm[D3DSAMP_ADDRESSU] = sm[D3DSAMP_ADDRESSV] = sm[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sm[D3DSAMP_MAGFILTER] = sm[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sm[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sm[D3DSAMP_MAXANISOTROPY] = 1;
    }
    m_State.world = m_State.view = m_State.projection = DeviceIdentity();
    m_State.material = D3DMATERIAL9{};
    m_State.lights.fill(D3DLIGHT9{});
    m_State.lightEnabled.fill(false);
    m_State.viewport = D3DVIEWPORT9{};
    m_State.viewport.Width = m_Params.BackBufferWidth;
    m_State.viewport.Height = m_Params.BackBufferHeight;
    m_Scissor =
        RECT{0, 0, static_cast<LONG>(m_Params.BackBufferWidth), static_cast<LONG>(m_Params.BackBufferHeight)};
    // Each pointer is cleared after its release, so that neither the next ResetStates nor the
    // destructor releases it a second time.
    for (auto*& t : m_Textures) {
        if (t) t->Release();
        t = nullptr;
    }
    if (m_Stream) m_Stream->Release();
    if (m_Indices) m_Indices->Release();
    m_Stream = nullptr;
    m_Indices = nullptr;
    m_FVF = 0;
    SetVertexDeclaration(nullptr);
    SetShaderProgram(nullptr);
}

// Narrows the answer step by step: the kind of resource, whether the format can be held in memory,
// whether it can be a render target and, with a renderer, whether that supports it. Of the usage
// bits only the render-target one is examined.
HRESULT IDirect3DDevice9::CheckDeviceFormat(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) const {
    if (type != D3DRTYPE_TEXTURE && type != D3DRTYPE_SURFACE && type != D3DRTYPE_CUBETEXTURE &&
        type != D3DRTYPE_VOLUMETEXTURE)
        return D3DERR_NOTAVAILABLE;
    if (D3D9FormatBytes(format) == 0) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) &&
        !(format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5))
        return D3DERR_NOTAVAILABLE;
    if (m_GL && !m_GL->SupportsFormat(format)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

// DEVICENOTRESET tells the application that it may call Reset now, while Present answers
// DEVICELOST for the same flag. A successful Reset clears it.
HRESULT IDirect3DDevice9::TestCooperativeLevel() {
    return m_Lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

// Asks the renderer afresh through FillCaps, with throwaway caps and adapter so that m_Caps, which
// a test may have changed, stays as it is. Without a renderer the answer is 256 MiB, or 268435456
// bytes.
UINT IDirect3DDevice9::GetAvailableTextureMem() const {
    if (m_GL) {
        D3DCAPS9 caps;
        D3DADAPTER_IDENTIFIER9 adapter;
        UINT memory = 0;
        m_GL->FillCaps(caps, adapter, memory);
        return memory;
    }
    return 256u * 1024 * 1024;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps) const {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_Caps;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDisplayMode(UINT /*swapChain*/, D3DDISPLAYMODE* mode) const {
    if (!mode) return D3DERR_INVALIDCALL;
    mode->Width = m_Params.BackBufferWidth;
    mode->Height = m_Params.BackBufferHeight;
    mode->RefreshRate = 60;
    // A display mode has no alpha channel, so an A8R8G8B8 back buffer is reported as X8R8G8B8;
    // R5G6B5 is reported as it is.
    mode->Format = m_Params.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
}

// Applies new presentation parameters and returns the device to its starting state. A refusal
// leaves the device as it was, so a lost one stays lost. Bindings are dropped only after the
// check: a default-pool texture that is still bound blocks the Reset even if the application has
// released its own reference.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
    if (!params) return D3DERR_INVALIDCALL;
    // As Direct3D: every default-pool resource must be gone first.
    if (m_DefaultPoolCount->load() > 0) {
        Warn("reset", "Reset refused while default-pool resources are alive");
        // The warning above appears once per process, but this list is printed at each refusal,
        // with at most 16 lines.
        for (const std::string& line : DescribeDefaultPool(16))
            std::fprintf(stderr, "[zerav] d3d9: %s\n", line.c_str());
        return D3DERR_INVALIDCALL;
    }
    // The defaults below go into the device's copy and not into the caller's structure;
    // PresentParameters shows the result.
    m_Params = *params;
    if (m_Params.BackBufferWidth == 0) m_Params.BackBufferWidth = 1024;
    if (m_Params.BackBufferHeight == 0) m_Params.BackBufferHeight = 768;
    if (m_Params.BackBufferFormat == D3DFMT_UNKNOWN) m_Params.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (m_GL) m_GL->Resize(m_Params.BackBufferWidth, m_Params.BackBufferHeight);
    ResetStates();
    MakeImplicitSurfaces();
    m_Lost = false;
    m_InScene = false;
    return D3D_OK;
}

// Holds the list's lock throughout, so that no resource can enter or leave the list while it is
// being read. Resources beyond the limit are left out without a mark.
std::vector<std::string> IDirect3DDevice9::DescribeDefaultPool(size_t most) const {
    std::vector<std::string> lines;
    std::lock_guard lock(m_Live->lock);
    for (const IDirect3DResource9* r : m_Live->resources) {
        if (lines.size() >= most) break;
        UINT width = 0;
        UINT height = 0;
        const char* kind = "resource";
        // The type decides which cast is valid. A buffer prints its byte size as the width, so a
        // 4096-byte vertex buffer shows as 4096x0; cube textures and kinds without a case show as
        // 0x0.
        switch (r->GetType()) {
            case D3DRTYPE_TEXTURE: {
                D3DSURFACE_DESC desc{};
                static_cast<const IDirect3DTexture9*>(r)->GetLevelDesc(0, &desc);
                width = desc.Width;
                height = desc.Height;
                kind = "texture";
                break;
            }
            case D3DRTYPE_SURFACE: {
                D3DSURFACE_DESC desc{};
                static_cast<const IDirect3DSurface9*>(r)->GetDesc(&desc);
                width = desc.Width;
                height = desc.Height;
                kind = "surface";
                break;
            }
            case D3DRTYPE_VERTEXBUFFER:
                width = static_cast<const D3D9Buffer*>(r)->Size();
                kind = "vertex buffer";
                break;
            case D3DRTYPE_INDEXBUFFER:
                width = static_cast<const D3D9Buffer*>(r)->Size();
                kind = "index buffer";
                break;
            case D3DRTYPE_CUBETEXTURE:
                kind = "cube texture";
                break;
            default:
                break;
        }
        // A bound resource is kept alive by the device's own reference, so the mark tells the
        // reader to unbind it rather than to look for a forgotten release. The target's texture
        // counts too, because a bound surface keeps its texture referenced.
        bool bound = r == m_Stream || r == m_Indices || r == m_RenderTarget || r == m_DepthStencil ||
                     (m_RenderTarget && r == m_RenderTarget->GetTexture());
        for (const IDirect3DBaseTexture9* t : m_Textures) bound = bound || r == t;
        char line[128];
        std::snprintf(line, sizeof line, "  alive: %s %ux%u usage 0x%lx%s", kind, width, height,
                      static_cast<unsigned long>(r->GetUsage()), bound ? " (bound to the device)" : "");
        lines.emplace_back(line);
    }
    return lines;
}

HRESULT IDirect3DDevice9::EvictManagedResources() {
    ++m_Null.evictions;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* source, const RECT* /*dest*/, HWND /*destWindow*/,
                                  const void* /*dirtyRegion*/) {
    // A lost device answers before anything is counted or recorded.
    if (m_Lost) return D3DERR_DEVICELOST;
    ++m_Null.presents;
    if (source) m_Null.presentedRects.push_back(*source);
    if (m_GL) {
        // The dialog-box mode presents four bands around a hole; GL swaps whole frames, on the first.
        bool firstBand = !source || (source->left == 0 && source->top == 0);
        // A band that starts at (0, 0), or a call without a rectangle, swaps the frame. One that
        // starts at (0, 200) is recorded but not swapped, so four bands make one swap instead of
        // four.
        if (firstBand) {
            m_GL->Present();
            // This is the frame boundary, where GL names left behind by freed resources are
            // deleted on the render thread.
            FlushGarbage();
        }
    }
    return D3D_OK;
}

// There is one back buffer, so an index other than 0 is refused. The caller receives its own
// reference and must release it.
HRESULT IDirect3DDevice9::GetBackBuffer(UINT /*swapChain*/, UINT index, D3DBACKBUFFER_TYPE /*type*/,
                                        IDirect3DSurface9** surface) {
    if (!surface || index != 0) return D3DERR_INVALIDCALL;
    m_BackBuffer->AddRef();
    *surface = m_BackBuffer;
    return D3D_OK;
}

void IDirect3DDevice9::SetGammaRamp(UINT /*swapChain*/, DWORD /*flags*/, const D3DGAMMARAMP* ramp) {
    if (!ramp) return;
    m_Gamma = *ramp;
    if (m_GL) m_GL->SetGamma(m_Gamma);
}

void IDirect3DDevice9::GetGammaRamp(UINT /*swapChain*/, D3DGAMMARAMP* ramp) const {
    if (ramp) *ramp = m_Gamma;
}

HRESULT IDirect3DDevice9::SetDialogBoxMode(BOOL enable) {
    // Turning the mode on needs a lockable back buffer in the presentation flags; turning it off
    // succeeds either way.
    if (enable && !(m_Params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER)) return D3DERR_INVALIDCALL;
    m_DialogBoxMode = enable != 0;
    return D3D_OK;
}

// Makes a texture whose first reference belongs to the caller. The out pointer is cleared before
// the other checks, so a later failure leaves it null. The cube and volume versions follow the
// same order.
HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, void* /*shared*/) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        D3D9FormatBytes(format) == 0)
        return D3DERR_INVALIDCALL;
    // A render target must live in the default pool. It also gets one level whatever was asked
    // for: 0 and 5 both become 1.
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // The failure switch comes after the argument checks, so a bad call still answers INVALIDCALL
    // and only a valid one reports a lack of memory.
    if (m_Null.failCreateTextures) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DTexture9(this, width, height, (usage & D3DUSAGE_RENDERTARGET) ? 1 : levels, usage,
                                     format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DCubeTexture9** texture, void* /*shared*/) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Faces are square, so the single edge is checked against the width limit alone.
    if (edge == 0 || edge > m_Caps.MaxTextureWidth || D3D9FormatBytes(format) == 0) return D3DERR_INVALIDCALL;
    if (m_Null.failCreateTextures) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DCubeTexture9(this, edge, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                              D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DVolumeTexture9** texture, void* /*shared*/) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // One limit covers all three sides. With the null device's starting caps, 1024 passes and 1025
    // is refused.
    const DWORD extent = m_Caps.MaxVolumeExtent;
    if (width == 0 || height == 0 || depth == 0 || width > extent || height > extent || depth > extent ||
        D3D9FormatBytes(format) == 0)
        return D3DERR_INVALIDCALL;
    if (m_Null.failCreateTextures) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DVolumeTexture9(this, width, height, depth, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, void* /*shared*/) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The length is in bytes, not vertices, and 256 << 20 is 268435456, so exactly 256 MiB is
    // still accepted.
    if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
    if (m_Null.failCreateBuffers) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DVertexBuffer9(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, void* /*shared*/) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // DrawIndexedPrimitive counts two bytes per index for each format but INDEX32, so letting
    // another format in here would make its size check wrong.
    if (length == 0 || length > (256u << 20) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (m_Null.failCreateBuffers) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DIndexBuffer9(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE /*multiSample*/, DWORD /*quality*/,
                                                    BOOL /*discard*/, IDirect3DSurface9** surface,
                                                    void* /*shared*/) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The bound here is a fixed 8192 and does not depend on the caps, unlike the texture limits.
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_D16 && format != D3DFMT_D24S8 && format != D3DFMT_D24X8 && format != D3DFMT_D32)
        return D3DERR_INVALIDCALL;
    // The depth surface keeps its size only; the pixels live in GL (or nowhere).
    *surface = new IDirect3DSurface9(this, 1, 1, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT);
    (*surface)->m_Own.width = width;
    (*surface)->m_Own.height = height;
    return D3D_OK;
}

// Makes surface the target of later draws and clears. Null is refused, so target 0 can be replaced
// but not unbound.
HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    // A texture level must belong to a render-target texture. A surface without a texture passes
    // this test.
    if (surface->m_Texture && !surface->m_Texture->IsRenderTarget() && !surface->m_BackBuffer)
        return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is dropped. If the same surface is bound again
    // and the device holds its last reference, the other order would delete it. The other binding
    // calls keep this order for the same reason.
    surface->AddRef();
    if (m_RenderTarget) m_RenderTarget->Release();
    m_RenderTarget = surface;
    // As Direct3D: setting a target resets the viewport to its size.
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    // This also discards the old origin and depth range, so an application that wants its own
    // viewport must set it after the target.
    m_State.viewport = D3DVIEWPORT9{};
    m_State.viewport.Width = desc.Width;
    m_State.viewport.Height = desc.Height;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = m_RenderTarget;
    if (m_RenderTarget) m_RenderTarget->AddRef();
    return m_RenderTarget ? D3D_OK : D3DERR_NOTFOUND;
}

// Null is allowed and detaches the depth surface; Clear then refuses depth and stencil flags.
HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    if (surface) surface->AddRef();
    if (m_DepthStencil) m_DepthStencil->Release();
    m_DepthStencil = surface;
    return D3D_OK;
}

// With nothing bound the answer is NOTFOUND and a null pointer, which lets a caller tell a missing
// surface from a bad argument. A surface returned carries a reference for the caller to release.
HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = m_DepthStencil;
    if (m_DepthStencil) m_DepthStencil->AddRef();
    return m_DepthStencil ? D3D_OK : D3DERR_NOTFOUND;
}

// Scenes do not nest: a second BeginScene without an EndScene fails and is not counted. Reset also
// closes an open scene.
HRESULT IDirect3DDevice9::BeginScene() {
    if (m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = true;
    ++m_Null.scenes;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
    if (!m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD /*count*/, const void* /*rects*/, DWORD flags, D3DCOLOR color, float z,
                                DWORD stencil) {
    // Depth or stencil flags without a depth surface fail the whole call, colour included, and it
    // is not counted.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_DepthStencil) return D3DERR_INVALIDCALL;
    ++m_Null.clears;
    m_Null.lastClearColor = color;
    m_Null.lastClearFlags = flags;
    if (m_GL) m_GL->Clear(*this, flags, color, z, stencil);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    // A transform without a slot is dropped, yet the call reports success.
    if (D3DMATRIX* slot = TransformSlot(m_State, state)) *slot = *matrix;
    return D3D_OK;  // texture transforms are not emulated
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
    if (!matrix) return D3DERR_INVALIDCALL;
    // Transforms without a slot read back as the identity, whatever was set before.
    const D3DMATRIX* slot = TransformSlot(m_State, state);
    *matrix = slot ? *slot : DeviceIdentity();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    m_State.viewport = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_State.viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
    if (!material) return D3DERR_INVALIDCALL;
    m_State.material = *material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material) const {
    if (!material) return D3DERR_INVALIDCALL;
    *material = m_State.material;
    return D3D_OK;
}

// Stores the light without switching it on; LightEnable does that separately, and the two calls
// may come in either order.
HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (!light || index >= D3D9_MAX_LIGHTS) return D3DERR_INVALIDCALL;
    m_State.lights[index] = *light;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light) const {
    if (!light || index >= D3D9_MAX_LIGHTS) return D3DERR_INVALIDCALL;
    *light = m_State.lights[index];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable) {
    if (index >= D3D9_MAX_LIGHTS) return D3DERR_INVALIDCALL;
    m_State.lightEnabled[index] = enable != 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD index, BOOL* enable) const {
    if (!enable || index >= D3D9_MAX_LIGHTS) return D3DERR_INVALIDCALL;
    *enable = m_State.lightEnabled[index] ? 1 : 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state number is the array index, so this test keeps a number that is too large from
    // writing past the array. The value is stored as given, and float states must arrive as bit
    // patterns like those FloatBits makes.
    if (state >= D3D9_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    m_State.renderStates[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetClipPlane(DWORD index, const float* plane) {
    if (!plane || index >= D3D9_MAX_CLIP_PLANES) return D3DERR_INVALIDCALL;
    // Copies exactly four floats, so plane must point to at least that many.
    std::copy(plane, plane + 4, m_State.clipPlanes[index].begin());
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetClipPlane(DWORD index, float* plane) const {
    if (!plane || index >= D3D9_MAX_CLIP_PLANES) return D3DERR_INVALIDCALL;
    std::copy(m_State.clipPlanes[index].begin(), m_State.clipPlanes[index].end(), plane);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const {
    if (!value || state >= D3D9_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    *value = m_State.renderStates[state];
    return D3D_OK;
}

// The device holds a reference while the texture is bound, so the application may release its own
// straight after this call. Null empties the stage.
HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= D3D9_MAX_STAGES) return D3DERR_INVALIDCALL;
    if (texture) texture->AddRef();
    if (m_Textures[stage]) m_Textures[stage]->Release();
    m_Textures[stage] = texture;
    return D3D_OK;
}

// An empty stage is no error: the answer is D3D_OK with a null pointer, unlike GetRenderTarget. A
// texture returned carries a reference for the caller to release.
HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture || stage >= D3D9_MAX_STAGES) return D3DERR_INVALIDCALL;
    *texture = m_Textures[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= D3D9_MAX_STAGES || type >= D3D9_STAGESTATE_COUNT) return D3DERR_INVALIDCALL;
    m_State.stages[stage][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD* value) const {
    if (!value || stage >= D3D9_MAX_STAGES || type >= D3D9_STAGESTATE_COUNT) return D3DERR_INVALIDCALL;
    *value = m_State.stages[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    // There is one sampler per texture stage, so the stage limit bounds the sampler number too.
    if (sampler >= D3D9_MAX_STAGES || type >= D3D9_SAMPLERSTATE_COUNT) return D3DERR_INVALIDCALL;
    m_State.samplers[sampler][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const {
    if (!value || sampler >= D3D9_MAX_STAGES || type >= D3D9_SAMPLERSTATE_COUNT) return D3DERR_INVALIDCALL;
    *value = m_State.samplers[sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetScissorRect(const RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    m_Scissor = *rect;
    return D3D_OK;
}

// The FVF code and the declaration are two ways to describe a vertex, and at most one is in force:
// a non-zero code drops the declaration, and a declaration zeroes the code.
HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) {
    m_FVF = fvf;
    // As Direct3D: an FVF replaces the declaration; FVF 0 leaves it to SetVertexDeclaration.
    if (fvf != 0) SetVertexDeclaration(nullptr);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** out) {
    if (!elements || !out) return D3DERR_INVALIDCALL;
    *out = new IDirect3DVertexDeclaration9(elements);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    // Only a real declaration clears the code. SetFVF stores its code and then calls this with
    // null, so clearing it for null as well would wipe what had just been set.
    if (declaration) {
        declaration->AddRef();
        m_FVF = 0;
    }
    if (m_Declaration) m_Declaration->Release();
    m_Declaration = declaration;
    return D3D_OK;
}

// On success the caller owns the program's first reference. On failure the program is released and
// the out pointer stays null. The null device compiles nothing and refuses a program only when one
// of its sources contains the text in failProgramContaining.
HRESULT IDirect3DDevice9::CreateShaderProgram(const std::string& label, const std::string& vertexSource,
                                              const std::string& fragmentSource,
                                              std::shared_ptr<D3D9UniformStore> store,
                                              D3D9ShaderProgram** out, std::string* error) {
    if (!out || !store) return D3DERR_INVALIDCALL;
    *out = nullptr;
    auto* program = new D3D9ShaderProgram(label, vertexSource, fragmentSource, std::move(store));
    // The program gets the device's garbage list before it is compiled, so that it has the list by
    // the time it can own a GL name.
    program->m_Garbage = m_Garbage;
    if (m_GL) {
        if (!m_GL->CompileProgram(*program, error)) {
            program->Release();
            return D3DERR_INVALIDCALL;
        }
    } else if (!m_Null.failProgramContaining.empty() &&
               (vertexSource.find(m_Null.failProgramContaining) != std::string::npos ||
                fragmentSource.find(m_Null.failProgramContaining) != std::string::npos)) {
        if (error) *error = "refused by the test device";
        program->Release();
        return D3DERR_INVALIDCALL;
    }
    ++m_Null.programsCreated;
    *out = program;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetShaderProgram(D3D9ShaderProgram* program) {
    if (program) program->AddRef();
    if (m_Program) m_Program->Release();
    m_Program = program;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* fvf) const {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = m_FVF;
    return D3D_OK;
}

// Only stream 0 is supported. The byte offset and stride are stored as given, and the draw calls
// check them against the buffer. A null buffer unbinds the stream, and draws that need it are then
// refused.
HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                          UINT stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (buffer) buffer->AddRef();
    if (m_Stream) m_Stream->Release();
    m_Stream = buffer;
    m_StreamOffset = offset;
    m_StreamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer) {
    if (buffer) buffer->AddRef();
    if (m_Indices) m_Indices->Release();
    m_Indices = buffer;
    return D3D_OK;
}

// Takes a snapshot for tests on the null device. Draw calls run it after their own checks, so
// refused draws leave no record. States are copied because the application may change them before
// a test looks; textures are kept as bare pointers.
void IDirect3DDevice9::RecordDraw(D3DPRIMITIVETYPE type, bool indexed, bool userPointer, UINT startVertex,
                                  UINT startIndex, UINT primitiveCount, UINT stride) {
    // This warns on the GL device and does not end the draw here: the caller still goes on to the
    // renderer.
    if (m_GL && FVFSize(m_FVF) == 0 && !(m_Program && m_Declaration))
        Warn("declaration-draw", "a draw without an FVF needs a shader program and a declaration; skipped");
    if (m_Kind != D3D9DeviceKind::Null || m_Null.draws.size() >= kMaxRecordedDraws) return;
    D3D9DrawRecord r;
    r.type = type;
    r.indexed = indexed;
    r.userPointer = userPointer;
    r.startVertex = startVertex;
    r.startIndex = startIndex;
    r.primitiveCount = primitiveCount;
    r.fvf = m_FVF;
    r.stride = stride;
    r.renderStates = m_State.renderStates;
    r.stage0 = m_State.stages[0];
    r.stage1 = m_State.stages[1];
    r.texture0 = m_Textures[0];
    r.world = m_State.world;
    r.view = m_State.view;
    r.projection = m_State.projection;
    // False for the device's own back buffer, true for another target such as a texture level.
    r.toRenderTarget = m_RenderTarget && !m_RenderTarget->m_BackBuffer;
    if (m_Program) {
        r.program = m_Program->Label();
        const D3D9UniformStore& store = m_Program->Store();
        for (int i = 0; i < store.Size(); ++i) {
            const D3D9Uniform& u = store.At(i);
            // Float and int uniforms have their values copied, so later changes in the store do
            // not alter the record. The other kinds are recorded as samplers with their texture
            // pointer.
            if (u.kind == D3D9UniformKind::Float || u.kind == D3D9UniformKind::Int)
                r.uniforms.emplace_back(u.name, u.values);
            else
                r.samplers.emplace_back(u.name, u.texture);
        }
    }
    if (m_Declaration) r.declarationSize = m_Declaration->VertexSize();
    m_Null.draws.push_back(std::move(r));
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    UINT vertices = VertexCount(type, primitiveCount);
    if (!m_Stream || m_StreamStride == 0 || vertices == 0) return D3DERR_INVALIDCALL;
    // End of the last vertex in bytes, with the vertex sum widened to size_t before it is
    // multiplied. For offset 0, stride 36, startVertex 10 and 2 listed triangles it is (10 + 6) *
    // 36 = 576, and the buffer must hold at least that much.
    size_t needed = m_StreamOffset + (static_cast<size_t>(startVertex) + vertices) * m_StreamStride;
    if (needed > m_Stream->Size()) return D3DERR_INVALIDCALL;
    RecordDraw(type, false, false, startVertex, 0, primitiveCount, m_StreamStride);
    if (m_GL) {
        D3D9DrawSpec spec;
        spec.type = type;
        spec.primitiveCount = primitiveCount;
        spec.vertexCount = vertices;
        spec.vertexBuffer = m_Stream;
        spec.stride = m_StreamStride;
        spec.byteOffset = m_StreamOffset;
        spec.firstVertex = startVertex;
        m_GL->Draw(*this, spec);
    }
    return D3D_OK;
}

// The caller's numVertices is passed on to the renderer but not used for the range check, which
// looks at the indices themselves. A negative base vertex is refused.
HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT /*minIndex*/,
                                               UINT numVertices, UINT startIndex, UINT primitiveCount) {
    UINT indices = VertexCount(type, primitiveCount);
    if (!m_Stream || !m_Indices || m_StreamStride == 0 || indices == 0 || baseVertex < 0)
        return D3DERR_INVALIDCALL;
    UINT indexSize = m_Indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
    // Must come before MaxIndex, which reads the indices. Start 6 with 2 listed triangles of
    // 16-bit indices needs (6 + 6) * 2 = 24 bytes.
    if ((static_cast<size_t>(startIndex) + indices) * indexSize > m_Indices->Size())
        return D3DERR_INVALIDCALL;
    // Indices that point past the vertex buffer would read outside it on the GL side.
    size_t vertexCapacity =
        (m_Stream->Size() - std::min<size_t>(m_Stream->Size(), m_StreamOffset)) / m_StreamStride;
    // The capacity counts whole vertices after the offset: 1000 bytes, offset 100 and stride 32
    // leave 900 / 32 = 28, so base plus largest index may reach 27. The min above turns an offset
    // past the end into a capacity of 0 instead of a wrapped number, and the draw is then refused.
    if (static_cast<size_t>(baseVertex) + m_Indices->MaxIndex(startIndex, indices, indexSize) >=
        vertexCapacity) {
        Warn("index-range", "indexed draw refers past its vertex buffer");
        return D3DERR_INVALIDCALL;
    }
    RecordDraw(type, true, false, static_cast<UINT>(baseVertex), startIndex, primitiveCount, m_StreamStride);
    if (m_GL) {
        D3D9DrawSpec spec;
        spec.type = type;
        spec.primitiveCount = primitiveCount;
        spec.vertexCount = numVertices;
        spec.vertexBuffer = m_Stream;
        spec.stride = m_StreamStride;
        spec.byteOffset = m_StreamOffset;
        spec.indexBuffer = m_Indices;
        spec.index32 = indexSize == 4;
        spec.indexCount = indices;
        spec.startIndex = startIndex;
        spec.baseVertex = baseVertex;
        m_GL->Draw(*this, spec);
    }
    return D3D_OK;
}

// Draws from the caller's memory instead of a bound buffer. A refused call leaves the bindings
// alone, but an accepted one clears them, so the application must bind its buffers again before
// the next buffer draw.
HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                          UINT stride) {
    UINT count = VertexCount(type, primitiveCount);
    if (!vertices || stride == 0 || count == 0) return D3DERR_INVALIDCALL;
    // As Direct3D: the stream and index bindings are cleared by an UP draw.
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    RecordDraw(type, false, true, 0, 0, primitiveCount, stride);
    if (m_GL) {
        D3D9DrawSpec spec;
        spec.type = type;
        spec.primitiveCount = primitiveCount;
        spec.vertexCount = count;
        spec.userVertices = static_cast<const uint8_t*>(vertices);
        // The array must hold each vertex the primitives use: a fan of 4 triangles has 6, which at
        // stride 24 makes 144 bytes.
        spec.vertexBytes = static_cast<size_t>(count) * stride;
        spec.stride = stride;
        m_GL->Draw(*this, spec);
    }
    return D3D_OK;
}

// Takes both indices and vertices from the caller's memory. Indices count from the start of
// vertices, not from minIndex.
HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                                 UINT primitiveCount, const void* indices,
                                                 D3DFORMAT indexFormat, const void* vertices, UINT stride) {
    UINT count = VertexCount(type, primitiveCount);
    if (!vertices || !indices || stride == 0 || count == 0 || numVertices == 0) return D3DERR_INVALIDCALL;
    // A format other than INDEX32 is read as 16-bit.
    bool wide = indexFormat == D3DFMT_INDEX32;
    for (UINT i = 0; i < count; ++i) {
        uint32_t v =
            wide ? static_cast<const uint32_t*>(indices)[i] : static_cast<const uint16_t*>(indices)[i];
        // Runs before any binding is cleared. With minIndex 4 and numVertices 8 the largest index
        // allowed is 11. The upper end is the one tested, since the bytes handed over begin at
        // vertex 0.
        if (v >= minIndex + numVertices) {
            Warn("index-range-up", "indexed draw refers past its vertices");
            return D3DERR_INVALIDCALL;
        }
    }
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    RecordDraw(type, true, true, 0, 0, primitiveCount, stride);
    if (m_GL) {
        D3D9DrawSpec spec;
        spec.type = type;
        spec.primitiveCount = primitiveCount;
        spec.vertexCount = count;
        spec.userVertices = static_cast<const uint8_t*>(vertices);
        // The vertices below minIndex are included because the span starts at vertex 0: 4 + 8
        // vertices of 20 bytes give 240 bytes, enough for index 11.
        spec.vertexBytes = static_cast<size_t>(minIndex + numVertices) * stride;
        spec.stride = stride;
        spec.userIndices = indices;
        spec.indexCount = count;
        spec.index32 = wide;
        m_GL->Draw(*this, spec);
    }
    return D3D_OK;
}

// Pixels exist only with a renderer. Without one this returns false and leaves argb, width and
// height untouched.
bool IDirect3DDevice9::ReadRenderTarget(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    if (!m_GL) return false;
    return m_GL->ReadPixels(*this, argb, width, height);
}

// Present runs this after each swap and the destructor runs it a last time; without a renderer it
// does nothing.
void IDirect3DDevice9::FlushGarbage() {
    if (m_GL) m_GL->FlushGarbage(*m_Garbage);
}

D3D9GLCallCounts IDirect3DDevice9::GLCallCounts() const {
    return m_GL ? m_GL->CallCounts() : D3D9GLCallCounts{};
}
