#include "world/LensFlareClass.h"

#include <cstdint>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixPixelTexture.h"

namespace {

constexpr DWORD kFlareFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr float kFlareDepth = 0.99999f;

struct FlareVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(FlareVertex) == LensFlareClass::kVertexBytes);

uint32_t FlareChannel(float value) {
    const float v = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

}  // namespace

const std::array<LensFlareElement, LensFlareClass::kElementCount>& LensFlareClass::Table() {
    static const std::array<LensFlareElement, kElementCount> table = {{
        {2, 0.1f, 0.8f, 0.7f, 0.5f, 0.0f, 0.2f},
        {2, 0.01f, 0.7f, 1.0f, 0.0f, 0.0f, 0.7f},
        {1, 0.05f, 0.6f, 1.0f, 1.0f, 0.0f, 0.5f},
        {3, 0.13f, 0.5f, 1.0f, 1.0f, 0.0f, 0.5f},
        {1, 0.05f, 0.4f, 1.0f, 0.5f, 0.0f, 1.0f},
        {2, 0.05f, 0.1f, 1.0f, 1.0f, 0.5f, 0.5f},
        {1, 0.05f, -0.2f, 1.0f, 0.0f, 0.0f, 1.0f},
        {2, 0.09f, -0.3f, 1.0f, 1.0f, 0.6f, 0.5f},
        {1, 0.15f, -0.4f, 1.0f, 0.7f, 0.0f, 0.3f},
        {3, 0.15f, -0.7f, 1.0f, 0.5f, 0.0f, 0.2f},
        {2, 0.32f, -1.0f, 1.0f, 0.7f, 0.0f, 0.4f},
        {3, 0.4f, -1.3f, 1.0f, 0.0f, 0.0f, 0.7f},
    }};
    return table;
}

LensFlareClass::LensFlareClass() = default;

LensFlareClass::~LensFlareClass() {
    if (m_VertexBuffer) m_VertexBuffer->Release();
}

long LensFlareClass::Init(Halix3DClass* system, const std::string& folder) {
    m_Folder = folder;
    m_System = system;
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    m_Device = device ? device->GetD3DDevice() : nullptr;
    m_ElementCount = kElementCount;
    LoadTextures();
    BuildElements();
    return CreateVertexBuffer();
}

void LensFlareClass::LoadTextures() {
    static const char* const kNames[3][2] = {{"LensFlare01.emp", "LensFlare01_a.emp"},
                                             {"LensFlare02.emp", "LensFlare02_a.emp"},
                                             {"LensFlare03.emp", "LensFlare03_a.emp"}};
    for (size_t i = 0; i < 3; ++i) {
        m_Textures[i] = std::make_unique<HalixPixelTexture>(m_System, m_System ? m_System->GetMultiRender() : nullptr);
        if (m_System)
            m_Textures[i]->LoadWithAlphaMap(m_Folder + "effect\\" + kNames[i][0], m_Folder + "effect\\" + kNames[i][1], 1);
    }
}

void LensFlareClass::BuildElements() {
    m_Elements = Table();
}

long LensFlareClass::CreateVertexBuffer() {
    if (m_VertexBuffer) m_VertexBuffer->Release();
    m_VertexBuffer = nullptr;
    if (m_ElementCount == 0 || !m_Device) return 0;
    const HRESULT hr = m_Device->CreateVertexBuffer(static_cast<UINT>(m_ElementCount * kElementBytes), 0, kFlareFvf,
                                                    D3DPOOL_MANAGED, &m_VertexBuffer, nullptr);
    if (FAILED(hr)) m_VertexBuffer = nullptr;
    return hr;
}

int LensFlareClass::Draw(float x, float y, float z, int width, int height, int /*flag*/) {
    HalixCamera* camera = m_System ? m_System->GetCamera() : nullptr;
    if (!m_Device || !camera || width <= 0 || height <= 0) return 0;
    const D3DXMATRIX viewProj = camera->GetView() * camera->GetProjection();
    const D3DXVECTOR3 sun(x, y, z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &sun, &viewProj);
    if (!(clip.w > 0.0f)) return 0;
    const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float sy = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
    if (sx < 0.0f || sy < 0.0f || sx > static_cast<float>(width) || sy > static_cast<float>(height)) return 0;
    const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * 0.5f;

    DWORD zEnable = 0, zWrite = 0, blend = 0, source = 0, destination = 0, fog = 0, lighting = 0;
    DWORD colourOp = 0, colour1 = 0, colour2 = 0, alphaOp = 0, alpha1 = 0, alpha2 = 0;
    m_Device->GetRenderState(D3DRS_ZENABLE, &zEnable);
    m_Device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    m_Device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    m_Device->GetTextureStageState(0, D3DTSS_COLORARG1, &colour1);
    m_Device->GetTextureStageState(0, D3DTSS_COLORARG2, &colour2);
    m_Device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    m_Device->GetTextureStageState(0, D3DTSS_ALPHAARG1, &alpha1);
    m_Device->GetTextureStageState(0, D3DTSS_ALPHAARG2, &alpha2);
    m_Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    m_Device->GetRenderState(D3DRS_SRCBLEND, &source);
    m_Device->GetRenderState(D3DRS_DESTBLEND, &destination);
    m_Device->GetRenderState(D3DRS_FOGENABLE, &fog);
    m_Device->GetRenderState(D3DRS_LIGHTING, &lighting);
    // The glare stays in the sky: the quads lie at the far end of the depth range, behind the scene.
    m_Device->SetRenderState(D3DRS_ZENABLE, 1);
    m_Device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_Device->SetRenderState(D3DRS_FOGENABLE, 0);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    m_Device->SetVertexShader(nullptr);
    m_Device->SetPixelShader(nullptr);
    m_Device->SetFVF(kFlareFvf);
    int drawn = 0;
    for (int i = 0; i < m_ElementCount; ++i) {
        const LensFlareElement& e = m_Elements[static_cast<size_t>(i)];
        HalixPixelTexture* picture = m_Textures[static_cast<size_t>(e.texture - 1)].get();
        const float px = cx + (sx - cx) * e.position, py = cy + (sy - cy) * e.position;
        const float half = e.size * static_cast<float>(width) * 0.5f;
        const D3DCOLOR colour = FlareChannel(e.alpha) << 24 | FlareChannel(e.red) << 16 |
                                FlareChannel(e.green) << 8 | FlareChannel(e.blue);
        const FlareVertex quad[6] = {
            {px - half, py - half, kFlareDepth, 1.0f, colour, 0.0f, 0.0f}, {px + half, py - half, kFlareDepth, 1.0f, colour, 1.0f, 0.0f},
            {px - half, py + half, kFlareDepth, 1.0f, colour, 0.0f, 1.0f}, {px - half, py + half, kFlareDepth, 1.0f, colour, 0.0f, 1.0f},
            {px + half, py - half, kFlareDepth, 1.0f, colour, 1.0f, 0.0f}, {px + half, py + half, kFlareDepth, 1.0f, colour, 1.0f, 1.0f},
        };
        m_Device->SetTexture(0, picture ? picture->GetTexture() : nullptr);
        if (SUCCEEDED(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(FlareVertex)))) ++drawn;
    }
    m_Device->SetTexture(0, nullptr);
    m_Device->SetRenderState(D3DRS_ZENABLE, zEnable);
    m_Device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, colour1);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, colour2);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, alpha1);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, alpha2);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    m_Device->SetRenderState(D3DRS_SRCBLEND, source);
    m_Device->SetRenderState(D3DRS_DESTBLEND, destination);
    m_Device->SetRenderState(D3DRS_FOGENABLE, fog);
    m_Device->SetRenderState(D3DRS_LIGHTING, lighting);
    return drawn;
}
