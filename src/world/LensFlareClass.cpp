/*
 * Prepares the lens flare's textures, element table and vertex buffer, though the draw call puts
 * nothing on screen. Init stores the system and device first, because the texture and buffer steps
 * read them from the members. The destructor gives the buffer back.
 */
#include "world/LensFlareClass.h"

#include <cstdint>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixPixelTexture.h"

namespace {

// XYZRHW positions are already in screen space, so Direct3D skips the transform. The fields of
// FlareVertex must keep the order these flags imply.
constexpr DWORD kFlareFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct FlareVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// Four floats, a 4-byte colour and two floats: 16 + 4 + 8 = 28 bytes.
static_assert(sizeof(FlareVertex) == LensFlareClass::kVertexBytes);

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

// The element count must be set before CreateVertexBuffer, which sizes the buffer from it. Only
// the buffer's result is returned; a texture that fails to load does not show in it.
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

// The folder is joined without a separator, so it must end in one. Without a system the texture
// objects are still made, but stay unloaded.
void LensFlareClass::LoadTextures() {
    static const char* const kNames[3][2] = {{"LensFlare01.emp", "LensFlare01_a.emp"},
                                             {"LensFlare02.emp", "LensFlare02_a.emp"},
                                             {"LensFlare03.emp", "LensFlare03_a.emp"}};
    for (size_t i = 0; i < 3; ++i) {
        m_Textures[i] =
            std::make_unique<HalixPixelTexture>(m_System, m_System ? m_System->GetMultiRender() : nullptr);
        if (m_System)
            m_Textures[i]->LoadWithAlphaMap(m_Folder + "effect\\" + kNames[i][0],
                                            m_Folder + "effect\\" + kNames[i][1], 1);
    }
}

void LensFlareClass::BuildElements() {
    m_Elements = Table();
}

// Releasing the old buffer first lets Init run again without leaking it. No elements or no device
// returns 0, the same value as S_OK, with the pointer left null.
long LensFlareClass::CreateVertexBuffer() {
    if (m_VertexBuffer) m_VertexBuffer->Release();
    m_VertexBuffer = nullptr;
    if (m_ElementCount == 0 || !m_Device) return 0;
    // A managed-pool buffer survives a device reset, so it needs no rebuilding afterwards.
    const HRESULT hr = m_Device->CreateVertexBuffer(static_cast<UINT>(m_ElementCount * kElementBytes), 0,
                                                    kFlareFvf, D3DPOOL_MANAGED, &m_VertexBuffer, nullptr);
    if (FAILED(hr)) m_VertexBuffer = nullptr;
    return hr;
}

int LensFlareClass::Draw(float /*x*/, float /*y*/, float /*z*/, int /*width*/, int /*height*/, int /*flag*/) {
    // The sky asks for the flare every frame, but no flare is drawn: the elements and the buffer stay
    // as they were set up.
    return 0;
}
