/*
 * Connects the renderer to the Direct3D 9 device that DXUT creates and holds. The constructor
 * registers the callbacks and requests the device; OnDeviceCreated then reads its capabilities,
 * sets the default lighting and sends the stored state. Setters for gamma, fog, material and the
 * first light keep their values here, so RestoreDeviceState can send them to a new device. A frame
 * runs from BeginFrame to Present, which draws a running screen fade before it closes the scene.
 * The device pointer is fetched from DXUT at each use and can be null, which most methods check.
 */
#include "render/HalixD3DDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CBugReport.h"
#include "core/DebugTrace.h"
#include "core/FloatToInt.h"
#include "core/PerformanceTime.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/MessageBox.h"
#include "render/Halix3DClass.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"

// Scratch memory shared by all instances; the constructor sizes it once and nothing here shrinks
// it.
std::vector<uint8_t> HalixD3DDevice::s_Scratch44, HalixD3DDevice::s_Scratch36, HalixD3DDevice::s_ScratchSkin,
    HalixD3DDevice::s_ScratchIndices, HalixD3DDevice::s_ScratchLarge;
std::vector<uint8_t> HalixD3DDevice::s_ScratchBlocks[3];

namespace {

// The DXUT callbacks are plain functions, so they reach the instance through this pointer. It
// names the instance constructed last.
HalixD3DDevice* g_Device = nullptr;

// SetRenderState takes a DWORD, and float states such as the fog distances expect the raw bits:
// 1.0f travels as 0x3F800000, not as 1.
DWORD FloatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

D3DVECTOR Normalised(float x, float y, float z) {
    float len = std::sqrt(x * x + y * y + z * z);
    D3DVECTOR v;
    if (len > 0.0f) {
        v.x = x / len;
        v.y = y / len;
        v.z = z / len;
    }
    return v;
}

D3DCOLORVALUE Colour(float r, float g, float b, float a) {
    D3DCOLORVALUE c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    return c;
}

// NaN ends as 0, because the comparison inside std::max fails and its first argument is kept.
float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Judges the back buffer format alone: it must allow alpha blending after the pixel shader. The
// question is put to a temporary null device, which has to be released again before returning.
bool IsDeviceAcceptable(D3DCAPS9* /*caps*/, D3DFORMAT /*adapterFormat*/, D3DFORMAT backBufferFormat,
                        bool /*windowed*/, void* /*user*/) {
    IDirect3DDevice9* probe = nullptr;
    D3DPRESENT_PARAMETERS pp;
    IDirect3DDevice9::CreateNull(pp, 0, &probe);
    bool ok = SUCCEEDED(probe->CheckDeviceFormat(D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE,
                                                 backBufferFormat));
    probe->Release();
    return ok;
}

// Chooses where vertices are processed. Hardware processing needs both hardware transform and
// lighting and vertex shader 1.1; the pure device flag is added only on top of it, since it is not
// valid with software processing.
bool ModifyDeviceSettings(DXUTDeviceSettings* settings, const D3DCAPS9* caps, void* /*user*/) {
    if ((caps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
        caps->VertexShaderVersion >= D3DVS_VERSION(1, 1)) {
        settings->BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (caps->DevCaps & D3DDEVCAPS_PUREDEVICE) settings->BehaviorFlags |= D3DCREATE_PUREDEVICE;
    } else {
        settings->BehaviorFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }
    // Added after the branches, because both assign the flags and would overwrite it.
    settings->BehaviorFlags |= D3DCREATE_MULTITHREADED;
    if (settings->pp.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE)
        settings->pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    return true;
}

HRESULT OnCreated(IDirect3DDevice9* device, const D3DSURFACE_DESC* /*backBuffer*/, void* /*user*/) {
    if (g_Device) g_Device->OnDeviceCreated(device);
    return D3D_OK;
}

// Does not return, so no caller has to deal with a missing device after a refusal. The code is
// shown in hexadecimal, the usual form of an HRESULT, and the text fits the buffer with at most
// eight digits.
[[noreturn]] void OnRefused(HRESULT result) {
    char text[64];
    std::snprintf(text, sizeof(text), "create device failed -- %x", static_cast<unsigned>(result));
    win32::MessageBox(nullptr, text, "error", MB_OK);
    std::exit(EXIT_FAILURE);
}

}  // namespace

HalixD3DDevice* HalixD3DDevice::Get() {
    return g_Device;
}

HalixD3DDevice::HalixD3DDevice(Halix3DClass* owner, HWND window, bool windowed, int width, int height)
    : m_Owner(owner) {
    for (int i = 0; i < 256; ++i) m_LastRamp.red[i] = m_LastRamp.green[i] = m_LastRamp.blue[i] = 0;
    // Must be set before DXUTCreateDevice, because OnCreated drops the notification while this
    // pointer is null and the capabilities would never be read.
    g_Device = this;
    // The first buffer stands for the whole set: once it has a size, a later instance reuses all
    // of them. The skin buffer is therefore sized only if m_AllocSkinScratch holds at the first
    // construction.
    if (s_Scratch44.empty()) {
        s_Scratch44.resize(20000 * 44);
        s_Scratch36.resize(720000);
        if (m_AllocSkinScratch) s_ScratchSkin.resize(10000 * 68);
        s_ScratchIndices.resize(80000);
        for (auto& block : s_ScratchBlocks) block.resize(100000);
        s_ScratchLarge.resize(520000);
    }
    DXUTSetCallbackDeviceCreated(OnCreated);
    DXUTSetCallbackDeviceRefused(OnRefused);
    if (FAILED(DXUTInit())) {
        SendBugReport(0, "failed to create d3d", "CREATION");
        std::exit(EXIT_FAILURE);
    }
    if (FAILED(DXUTSetWindow(window, window, window))) {
        SendBugReport(0, "failed to set window", "d3d creation");
        std::exit(EXIT_FAILURE);
    }
    m_Window = window;
    DXUTCreateDevice(D3DADAPTER_DEFAULT, windowed, width, height, IsDeviceAcceptable, ModifyDeviceSettings);
}

HalixD3DDevice::~HalixD3DDevice() {
    // An instance that has been replaced by a newer one leaves DXUT running for its successor.
    if (g_Device == this) {
        DXUTShutdown();
        g_Device = nullptr;
    }
}

double HalixD3DDevice::Now() const {
    return GetPerformanceTime();
}

// Searches the adapter's description, with case respected. "NVIDIA GeForce FX 5200" sets the first
// two flags; "5200" or "Quadro" without "NVIDIA" sets none. A null description counts as empty and
// clears all three.
void HalixD3DDevice::ClassifyAdapter(const char* description) {
    std::string text = description ? description : "";
    m_IsNvidia = text.find("NVIDIA") != std::string::npos;
    m_IsGeForceFX5200 = m_IsNvidia && text.find("5200") != std::string::npos;
    m_IsQuadro = m_IsNvidia && text.find("Quadro") != std::string::npos;
}

// Runs for each device DXUT reports as created. The order matters: the capability flags come first
// because the fog setup reads m_WFogSupported, and ResetLighting comes before RestoreDeviceState,
// which sends the material and light it has just filled in.
void HalixD3DDevice::OnDeviceCreated(IDirect3DDevice9* device) {
    D3DCAPS9 caps;
    device->GetDeviceCaps(&caps);
    m_Vs11 = caps.VertexShaderVersion >= D3DVS_VERSION(1, 1);
    m_Vs20 = caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
    m_Ps11 = caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
    m_Ps20 = caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
    m_MaxTextureBlendStages = static_cast<int>(caps.MaxTextureBlendStages);
    // All bits set means that the driver reports no limit; it is replaced by 1000, since the plain
    // cast would give -1.
    m_MaxVertexShaderConstants =
        caps.MaxVertexShaderConst == 0xFFFFFFFFu ? 1000 : static_cast<int>(caps.MaxVertexShaderConst);
    ClassifyAdapter(device->GetAdapterIdentifier().Description);
    // With software vertex processing all shader flags go off, whatever the capabilities say, and
    // GetShaderVersions reports 0 for both.
    if (device->GetBehaviorFlags() & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
        m_Vs11 = m_Vs20 = m_Ps11 = m_Ps20 = false;
    // Pixel shader 2.0 is used only together with vertex shader 2.0. A card with vertex 1.1 and
    // pixel 2.0 is reported as 11 and 11.
    if (!m_Vs20) m_Ps20 = false;
    const D3DPRESENT_PARAMETERS& pp = device->PresentParameters();
    DWORD flags = device->GetBehaviorFlags();
    DebugTrace("device: back buffer %u depth %u, %s%s, %s\n", static_cast<unsigned>(pp.BackBufferFormat),
               static_cast<unsigned>(pp.AutoDepthStencilFormat),
               device->Kind() == D3D9DeviceKind::Null ? "REF" : "HAL",
               (flags & D3DCREATE_PUREDEVICE)                  ? " (pure hw vp)"
               : (flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? " (hw vp)"
                                                               : " (sw vp)",
               device->GetAdapterIdentifier().Description);
    m_RenderToTextureAllowed = true;
    // The aspect follows the back buffer actually created, which may differ from the size asked
    // for; field of view and planes are kept.
    if (m_Owner && m_Owner->GetCamera()) {
        HalixCamera* camera = m_Owner->GetCamera();
        camera->SetProjection(camera->GetFov(), static_cast<float>(pp.BackBufferWidth),
                              static_cast<float>(pp.BackBufferHeight), camera->GetNearPlane(),
                              camera->GetFarPlane());
    }
    m_WFogSupported = (caps.RasterCaps & D3DPRASTERCAPS_WFOG) != 0;
    ResetLighting();
    RestoreDeviceState();
    m_Dxt1Supported = SUCCEEDED(device->CheckDeviceFormat(0, D3DRTYPE_TEXTURE, D3DFMT_DXT1));
    if (m_Dxt1Supported) DebugTrace("dxt1 compress supported\n");
    m_Dxt2Supported = SUCCEEDED(device->CheckDeviceFormat(0, D3DRTYPE_TEXTURE, D3DFMT_DXT2));
    if (m_Dxt2Supported) DebugTrace("dxt2 compress supported\n");
    m_RenderTargetFormatOk =
        SUCCEEDED(device->CheckDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8));
}

IDirect3DDevice9* HalixD3DDevice::GetD3DDevice() const {
    return DXUTGetD3DDevice();
}
const D3DCAPS9* HalixD3DDevice::GetDeviceCaps() const {
    return DXUTGetDeviceCaps();
}

void HalixD3DDevice::GetPresentParameters(D3DPRESENT_PARAMETERS* out) const {
    if (out) *out = DXUTGetDeviceSettings().pp;
}

D3DFORMAT HalixD3DDevice::GetBackBufferFormat() const {
    return DXUTGetDeviceSettings().pp.BackBufferFormat;
}
int HalixD3DDevice::GetScreenWidth() const {
    return static_cast<int>(DXUTGetDeviceSettings().pp.BackBufferWidth);
}
int HalixD3DDevice::GetScreenHeight() const {
    return static_cast<int>(DXUTGetDeviceSettings().pp.BackBufferHeight);
}

// Looks at the adapter's display format, not the back buffer's. Only the two 8-bit-per-channel
// formats listed count as 32; anything else, such as R5G6B5, is reported as 16.
int HalixD3DDevice::GetColorDepth() const {
    D3DFORMAT f = DXUTGetDeviceSettings().AdapterFormat;
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 ? 32 : 16;
}

// Versions are coded as 20, 11 or 0 for none; either pointer may be null.
void HalixD3DDevice::GetShaderVersions(int* vs, int* ps) const {
    if (vs) *vs = m_Vs20 ? 20 : (m_Vs11 ? 11 : 0);
    if (ps) *ps = m_Ps20 ? 20 : (m_Ps11 ? 11 : 0);
}

bool HalixD3DDevice::HasEnoughTextureMemory() const {
    IDirect3DDevice9* d = GetD3DDevice();
    UINT memory = d ? d->GetAvailableTextureMem() : 0;
    // The cap keeps the value inside int for %d; above 2 GB it would print as negative. Without a
    // device the memory counts as 0 and the answer is false.
    DebugTrace("available texture memory %d\n", static_cast<int>(std::min<UINT>(memory, 0x7FFFFFFF)));
    return memory > 25000000u;
}

// Night begins only some way below the horizon: at a sun height of -0.05 IsSunBelowHorizon is
// already true but this is still false. With day and night lighting off, both stay false.
bool HalixD3DDevice::IsNight() const {
    HalixLightManager* lights = m_Owner ? m_Owner->GetLightManager() : nullptr;
    return m_DayNightLighting && lights && lights->GetSunDirection().y < -0.1f;
}

bool HalixD3DDevice::IsSunBelowHorizon() const {
    HalixLightManager* lights = m_Owner ? m_Owner->GetLightManager() : nullptr;
    return m_DayNightLighting && lights && lights->GetSunDirection().y < 0.0f;
}

void HalixD3DDevice::EnableZBuffer(bool on) {
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetRenderState(D3DRS_ZENABLE, on ? 1 : 0);
}

void HalixD3DDevice::ApplyMaterial() {
    // Works on a copy, so m_Material keeps its unclamped values. The device gets colours within 0
    // to 1 and no emission; alpha passes unchanged.
    D3DMATERIAL9 m = m_Material;
    for (D3DCOLORVALUE* c : {&m.Diffuse, &m.Ambient, &m.Specular}) {
        c->r = Clamp01(c->r);
        c->g = Clamp01(c->g);
        c->b = Clamp01(c->b);
    }
    m.Emissive.r = m.Emissive.g = m.Emissive.b = 0.0f;
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetMaterial(&m);
}

// The light is stored even without a device, and RestoreDeviceState sends it later; only the
// return value tells that nothing was set. Range and specular keep the values from ResetLighting.
HRESULT HalixD3DDevice::SetDirectionalLight(float dx, float dy, float dz, float red, float green,
                                            float blue) {
    m_Light0.Type = D3DLIGHT_DIRECTIONAL;
    m_Light0.Diffuse = Colour(red, green, blue, 1.0f);
    m_Light0.Direction = Normalised(dx, dy, dz);
    IDirect3DDevice9* d = GetD3DDevice();
    return d ? d->SetLight(0, &m_Light0) : D3DERR_INVALIDCALL;
}

void HalixD3DDevice::SetAmbientColor(float red, float green, float blue) {
    // The colour is kept without the brightness factor, so SetAmbientLevel can apply a new level
    // to the original values instead of multiplying an already scaled result.
    m_AmbientRed = red;
    m_AmbientGreen = green;
    m_AmbientBlue = blue;
    // The mask cuts to one byte and does not clamp, so colour times brightness has to stay within
    // 0 to 255.
    auto channel = [this](float v) { return static_cast<DWORD>(FloatToInt(v * m_Brightness)) & 0xFF; };
    DWORD ambient = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetRenderState(D3DRS_AMBIENT, ambient);
}

void HalixD3DDevice::SetAmbientLevel(float level) {
    m_Brightness = level;
    SetAmbientColor(m_AmbientRed, m_AmbientGreen, m_AmbientBlue);
}

int HalixD3DDevice::SetFog(int enabled, int mode, float red, float green, float blue, float startFraction,
                           float endFraction, float density) {
    // Everything is stored before the device check, so a call made without a device still takes
    // effect at the next RestoreDeviceState. Start and end are fractions of the range between the
    // near and far planes, and colours run from 0 to 255.
    m_FogEnabled = enabled;
    m_FogMode = mode;
    m_FogRed = red;
    m_FogGreen = green;
    m_FogBlue = blue;
    m_FogStart = startFraction;
    m_FogEnd = endFraction;
    m_FogDensity = density;
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return enabled;
    d->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(enabled));
    DWORD colour = (static_cast<DWORD>(FloatToInt(red)) & 0xFF) << 16 |
                   (static_cast<DWORD>(FloatToInt(green)) & 0xFF) << 8 |
                   (static_cast<DWORD>(FloatToInt(blue)) & 0xFF);
    d->SetRenderState(D3DRS_FOGCOLOR, colour);
    if (mode == D3DFOG_LINEAR) {
        // Linear fog is computed per vertex, so table fog is switched off; the other modes use
        // table fog with a density and ignore start and end.
        d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
        float n = camera ? camera->GetNearPlane() : 0.0f;
        float f = camera ? camera->GetFarPlane() : 1.0f;
        // With near 10, far 1010 and a start fraction of 0.5 the fog starts at 510. Since the
        // distances are worked out here, a later change of the camera's planes needs another
        // SetFog call.
        d->SetRenderState(D3DRS_FOGSTART, FloatBits(n + (f - n) * startFraction));
        // Without w-based fog the end fraction is ignored and the fog ends at the far plane.
        d->SetRenderState(D3DRS_FOGEND, FloatBits(m_WFogSupported ? n + (f - n) * endFraction : f));
        if (GetDeviceCaps()->RasterCaps & D3DPRASTERCAPS_FOGRANGE) d->SetRenderState(D3DRS_RANGEFOGENABLE, 1);
    } else {
        d->SetRenderState(D3DRS_FOGTABLEMODE, static_cast<DWORD>(mode));
        d->SetRenderState(D3DRS_FOGDENSITY, FloatBits(density));
    }
    return enabled;
}

void HalixD3DDevice::SetGamma(float gamma) {
    const D3DCAPS9* caps = GetDeviceCaps();
    // Returns before storing, so m_Gamma and m_LastRamp keep their earlier values on a device
    // without this capability.
    if (!caps || !(caps->Caps2 & D3DCAPS2_FULLSCREENGAMMA)) return;
    m_Gamma = gamma;
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        // The value is a plain factor, not an exponent: with 1.5, entry 100 becomes 150 and entry
        // 200 is held at 255.
        float v = std::min(255.0f, std::max(0.0f, static_cast<float>(i) * gamma));
        // Multiplying by 257 spreads a byte over the full 16 bits: 0 stays 0, 128 gives 32896 and
        // 255 gives 65535.
        WORD value = static_cast<WORD>(static_cast<int>(v) * 257);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    m_LastRamp = ramp;
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}

// Sets the starting values for the fixed-function material and light and for their shader
// counterparts. Values set earlier are lost, so anything different has to be set again after a
// device has been created.
void HalixD3DDevice::ResetLighting() {
    IDirect3DDevice9* d = GetD3DDevice();
    m_ShaderAmbientColour[0] = m_ShaderAmbientColour[1] = m_ShaderAmbientColour[2] = 255.0f;
    SetAmbientColor(255.0f, 255.0f, 255.0f);
    m_Material = D3DMATERIAL9{};
    m_Material.Diffuse = Colour(0.7f, 0.7f, 0.7f, 1.0f);
    m_Material.Ambient = Colour(0.7f, 0.7f, 0.7f, 0.7f);
    m_Material.Specular = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    m_Material.Emissive = Colour(0.1f, 0.1f, 0.1f, 0.1f);
    m_Material.Power = 16.0f;
    if (d) d->SetMaterial(&m_Material);
    // From here on the two materials are separate: the SetShaderMaterial methods change only this
    // copy, and ApplyMaterial reads only m_Material.
    m_ShaderMaterial = m_Material;
    m_Light0 = D3DLIGHT9{};
    m_Light0.Type = D3DLIGHT_DIRECTIONAL;
    m_Light0.Diffuse = m_Light0.Specular = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    // Normalised to about (0, -0.707, 0.707): light falling at 45 degrees towards +z.
    m_Light0.Direction = Normalised(0.0f, -3.0f, 3.0f);
    m_Light0.Range = 1000.0f;
    if (d) {
        d->SetLight(0, &m_Light0);
        d->LightEnable(0, 1);
    }
    m_SunShaderLight = m_Light0;
    if (d) d->SetRenderState(D3DRS_LIGHTING, 1);
    const D3DCAPS9* caps = GetDeviceCaps();
    DWORD lights = caps ? caps->MaxActiveLights : 0;
    // All bits set means no limit and becomes 8. A reported 0 also becomes 8, but only after the
    // trace, so the log shows the driver's own number.
    m_MaxLights = lights == 0xFFFFFFFFu ? 8 : static_cast<int>(lights);
    DebugTrace("max hardware light %d\n", m_MaxLights);
    if (m_MaxLights == 0) m_MaxLights = 8;
}

// Sends the stored state to the current device again. The defaults go first, because they only
// switch fog on; SetFog then fills in its colour and range.
void HalixD3DDevice::RestoreDeviceState() {
    SetGamma(m_Gamma);
    SetDefaultRenderStates();
    // Mode 3 is D3DFOG_LINEAR. The fog comes back enabled and linear whatever mode was last
    // stored, and SetFog stores these two values in turn. Without a camera there are no planes to
    // place it between, so it is skipped.
    if (m_Owner && m_Owner->GetCamera())
        SetFog(1, 3, m_FogRed, m_FogGreen, m_FogBlue, m_FogStart, m_FogEnd, m_FogDensity);
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return;
    d->SetMaterial(&m_Material);
    d->SetLight(0, &m_Light0);
    d->LightEnable(0, 1);
    d->SetRenderState(D3DRS_LIGHTING, 1);
}

void HalixD3DDevice::SetDefaultRenderStates() {
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return;
    d->SetRenderState(D3DRS_FOGENABLE, 1);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Multisampling is requested only on devices with hardware vertex processing.
    if (!(d->GetBehaviorFlags() & D3DCREATE_SOFTWARE_VERTEXPROCESSING))
        d->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
    d->SetRenderState(D3DRS_DITHERENABLE, 1);
    for (DWORD stage : {0u, 1u}) {
        d->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
}

// Only stores the light; nothing goes to the device. It is independent of m_Light0, so
// fixed-function drawing does not change. The shader colour setters below work the same way.
void HalixD3DDevice::SetSunShaderLight(float dx, float dy, float dz, float red, float green, float blue) {
    m_SunShaderLight.Type = D3DLIGHT_DIRECTIONAL;
    m_SunShaderLight.Diffuse = Colour(red, green, blue, 1.0f);
    m_SunShaderLight.Direction = Normalised(dx, dy, dz);
}

void HalixD3DDevice::SetShaderAmbientColor(float r, float g, float b) {
    m_ShaderAmbientColour[0] = r;
    m_ShaderAmbientColour[1] = g;
    m_ShaderAmbientColour[2] = b;
}

void HalixD3DDevice::SetShaderMaterialDiffuse(float r, float g, float b) {
    m_ShaderMaterial.Diffuse = Colour(r, g, b, 1.0f);
}
void HalixD3DDevice::SetShaderMaterialAmbient(float r, float g, float b) {
    m_ShaderMaterial.Ambient = Colour(r, g, b, 1.0f);
}
void HalixD3DDevice::SetShaderMaterialSpecular(float r, float g, float b, int power) {
    m_ShaderMaterial.Specular = Colour(r, g, b, 1.0f);
    m_ShaderMaterial.Power = static_cast<float>(power);
}
void HalixD3DDevice::SetHemisphereSkyColor(float r, float g, float b) {
    m_HemiSkyColour[0] = r;
    m_HemiSkyColour[1] = g;
    m_HemiSkyColour[2] = b;
}
void HalixD3DDevice::SetHemisphereGroundColor(float r, float g, float b) {
    m_HemiGroundColour[0] = r;
    m_HemiGroundColour[1] = g;
    m_HemiGroundColour[2] = b;
}

void HalixD3DDevice::SetViewTransform(const D3DXMATRIX& view) {
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetTransform(D3DTS_VIEW, &view);
}

void HalixD3DDevice::SetProjectionTransform(const D3DXMATRIX& projection) {
    if (IDirect3DDevice9* d = GetD3DDevice()) d->SetTransform(D3DTS_PROJECTION, &projection);
}

bool HalixD3DDevice::GetViewport(D3DVIEWPORT9* viewport) {
    IDirect3DDevice9* d = GetD3DDevice();
    return d && SUCCEEDED(d->GetViewport(viewport));
}

HRESULT HalixD3DDevice::BeginFrame(uint8_t red, uint8_t green, uint8_t blue) {
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return D3DERR_INVALIDCALL;
    D3DCOLOR colour = 0xFF000000u | static_cast<DWORD>(red) << 16 | static_cast<DWORD>(green) << 8 | blue;
    const D3DPRESENT_PARAMETERS& pp = d->PresentParameters();
    DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
    // Direct3D fails the whole clear when stencil is requested from a depth surface without
    // stencil bits, so the flag is added only for D24S8.
    if (pp.EnableAutoDepthStencil && pp.AutoDepthStencilFormat == D3DFMT_D24S8) flags |= D3DCLEAR_STENCIL;
    d->Clear(0, nullptr, flags, colour, 1.0f, 0);
    return d->BeginScene();
}

// Begins at phase 0, the darkening, which lasts 0.7 seconds. Switching off only clears the flag,
// and the overlay is gone from the next Present.
void HalixD3DDevice::StartScreenFade(bool on) {
    m_FadeActive = on;
    if (on) {
        m_FadeStart = static_cast<float>(Now());
        m_FadePhase = 0;
        m_FadeDuration = 0.7f;
    }
}

void HalixD3DDevice::StartScreenFadeFromDark() {
    StartScreenFade(true);
    m_FadePhase = 2;
    // Moves the start back by two durations, 1.4 seconds if the fade was just reset. The first
    // overlay thus finds phase 2 already over, draws one fully dark frame and goes on to
    // brightening.
    m_FadeStart -= 2.0f * m_FadeDuration;
}

// Draws one frame of the fade and advances its phase. The phases run 0, 2, 1, 3, 4: 0 darkens, 2
// is fully dark at its end, 1 brightens in 0.4 seconds, 3 draws a last clear frame, and 4 means
// finished.
void HalixD3DDevice::DrawFadeOverlay() {
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    // Without a quad the fade is ended at once, rather than staying active and never finishing.
    if (!resources || !resources->GetFadeQuad()) {
        m_FadeActive = false;
        return;
    }
    float now = static_cast<float>(Now());
    float t = std::max(now - m_FadeStart, 0.0f);
    // Alpha grows with time: 0.35 seconds into a 0.7 second phase gives 127. A value above 255
    // marks the end of the phase.
    int a = static_cast<int>(t / m_FadeDuration * 255.0f);
    bool done = a > 255;
    if (done) a = 255;
    // The brightening phases use the inverted value. This comes before the phase changes below, so
    // the frame is drawn with the alpha of the phase it belongs to.
    if (m_FadePhase == 1 || m_FadePhase == 3) a = 255 - a;
    if (done) {
        switch (m_FadePhase) {
            case 0:
                // The start time stays as it is, so phase 2 counts as finished on the next frame
                // and the dark hold lasts a single frame.
                m_FadePhase = 2;
                break;
            case 2:
                // Only this step restarts the clock, because brightening has its own duration.
                m_FadeStart = now;
                m_FadePhase = 1;
                m_FadeDuration = 0.4f;
                break;
            case 1:
                m_FadePhase = 3;
                break;
            case 3:
                m_FadePhase = 4;
                m_FadeActive = false;
                break;
            default:
                break;
        }
    }
    // Alpha sits in the top byte over a fixed, nearly black colour.
    m_FadeColour = static_cast<DWORD>(a) << 24 | 0x0B0B0B;
    if (!resources->FillFadeQuad(m_FadeColour)) return;
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return;
    D3DMATRIX identity;
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    d->SetRenderState(D3DRS_FOGENABLE, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    // Takes colour and alpha from the vertices alone, so a texture left bound at stage 0 cannot
    // show through.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // The vertices are already in screen space: four position floats and one colour make the
    // stride of 20 bytes.
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d->SetStreamSource(0, resources->GetFadeQuad(), 0, 20);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // The view was replaced by the identity above, so the camera's matrix is put back for later
    // drawing. The world matrix stays at identity, and the render states return to the values of
    // SetDefaultRenderStates.
    if (m_Owner->GetCamera()) d->SetTransform(D3DTS_VIEW, &m_Owner->GetCamera()->GetView());
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_FOGENABLE, 1);
}

void HalixD3DDevice::Present() {
    IDirect3DDevice9* d = GetD3DDevice();
    if (!d) return;
    // The overlay has to be drawn before EndScene, because Direct3D accepts draw calls only inside
    // a scene.
    if (m_FadeActive) DrawFadeOverlay();
    d->EndScene();
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    if (resources && resources->HasHDRChain()) resources->GetBloom()->ReleaseSavedSurfaces();
    auto present = [&](const RECT* rect) {
        // A lost device is only noted in m_Lost here; no reset is attempted. For a partial
        // present, source and target rectangles are the same, so the picture is not scaled.
        if (d->Present(rect, rect, rect ? m_Window : nullptr, nullptr) == D3DERR_DEVICELOST) m_Lost = true;
    };
    if (!m_PresentAroundHole) {
        present(nullptr);
        return;
    }
    LONG w = GetScreenWidth(), h = GetScreenHeight();
    // Four bands cover everything but the hole: full-width strips above and below, then the pieces
    // left and right of it. With 800 x 600 and a hole from (200, 150) to (600, 450), the left band
    // is (0, 150) to (200, 450).
    const RECT bands[4] = {{0, 0, w, m_HoleTop},
                           {0, m_HoleBottom, w, h},
                           {0, m_HoleTop, m_HoleLeft, m_HoleBottom},
                           {m_HoleRight, m_HoleTop, w, m_HoleBottom}};
    for (const RECT& band : bands) present(&band);
}

HRESULT HalixD3DDevice::ChangeDeviceSettings(bool windowed, int width, int height, int depth,
                                             bool fullScreenSetting) {
    DXUTSetWindowFullScreenFlag(fullScreenSetting);
    int currentDepth = GetColorDepth();
    DXUTDeviceSettings settings = DXUTGetDeviceSettings();
    settings.pp.BackBufferWidth = static_cast<UINT>(width);
    settings.pp.BackBufferHeight = static_cast<UINT>(height);
    // Formats change only when the depth really differs, which keeps the current depth buffer
    // format on a mere resize. A depth other than 16 or 32 leaves them alone.
    if (depth != currentDepth) {
        if (depth == 16) {
            settings.AdapterFormat = settings.pp.BackBufferFormat = D3DFMT_R5G6B5;
            settings.pp.AutoDepthStencilFormat = D3DFMT_D16;
        } else if (depth == 32) {
            settings.AdapterFormat = settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
            settings.pp.AutoDepthStencilFormat = D3DFMT_D24X8;
        }
    }
    HRESULT hr;
    // Switching between window and full screen asks DXUT for a fresh choice of settings, so the
    // copy edited above is used only when the mode stays the same.
    if (windowed != DXUTIsWindowed())
        hr = DXUTCreateDevice(D3DADAPTER_DEFAULT, windowed, width, height, IsDeviceAcceptable,
                              ModifyDeviceSettings);
    else
        hr = DXUTCreateDeviceFromSettings(&settings, false);
    // The camera follows only after success; after a failure it keeps the old aspect.
    if (SUCCEEDED(hr) && m_Owner && m_Owner->GetCamera()) {
        HalixCamera* camera = m_Owner->GetCamera();
        camera->SetProjection(camera->GetFov(), static_cast<float>(width), static_cast<float>(height),
                              camera->GetNearPlane(), camera->GetFarPlane());
    }
    return hr;
}

HRESULT HalixD3DDevice::SetDialogBoxMode(bool on, const RECT& rectangle) {
    DXUTDeviceSettings settings = DXUTGetDeviceSettings();
    if (on) {
        // Kept for the call that switches the mode off, so that call must follow one that switched
        // it on.
        m_SavedPresentParameters = settings.pp;
        // Direct3D's dialog box mode needs a lockable back buffer, the discard swap effect, no
        // multisampling and one of a few formats, of which X8R8G8B8 is used here.
        settings.pp.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        // Only the rectangle is recorded; Present leaves it out only while m_PresentAroundHole is
        // set, and this method does not touch that flag.
        m_HoleLeft = rectangle.left;
        m_HoleTop = rectangle.top;
        m_HoleRight = rectangle.right;
        m_HoleBottom = rectangle.bottom;
        settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        settings.pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    } else {
        settings.pp = m_SavedPresentParameters;
    }
    HRESULT hr = DXUTCreateDeviceFromSettings(&settings, true);
    // On failure the camera's projection is left alone and the device's dialog mode is not
    // changed.
    if (FAILED(hr)) return hr;
    if (m_Owner && m_Owner->GetCamera()) {
        HalixCamera* camera = m_Owner->GetCamera();
        camera->SetProjection(camera->GetFov(), static_cast<float>(settings.pp.BackBufferWidth),
                              static_cast<float>(settings.pp.BackBufferHeight), camera->GetNearPlane(),
                              camera->GetFarPlane());
    }
    return GetD3DDevice()->SetDialogBoxMode(on ? 1 : 0);
}
