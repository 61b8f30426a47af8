/*
 * Loads the sky dome and cloud meshes, keeps the dome in two Direct3D buffers, and draws it and
 * the lens flare in two separate passes. Loading happens during construction; of the cloud mesh
 * just the vertex count is kept. Both passes borrow the scene's shared camera, changing its
 * projection or its look-at and putting the earlier values back before they return. Without a
 * device or camera they draw nothing.
 */
#include "world/SkyDome.h"

#include <cstring>
#include <string_view>

#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/EngineMemoryFile.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixMultiRender.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "world/XTextMesh.h"

namespace {

constexpr int kDomeShader = 10;

// Gives null when either the system or its device is missing, so callers need a single check.
IDirect3DDevice9* SkyDevice(Halix3DClass* system) {
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

}  // namespace

SkyDome::SkyDome(Halix3DClass* system, const std::string& programFolder, const std::string& worldFolder)
    : m_System(system), m_ProgramFolder(programFolder), m_WorldFolder(worldFolder) {
    m_LensFlare.Init(system, programFolder);
    LoadMeshes();
}

SkyDome::~SkyDome() {
    if (m_DomeVertices) m_DomeVertices->Release();
    if (m_DomeIndices) m_DomeIndices->Release();
}

// The order matters: the stretch and the lowering act on the height after the swap. File position
// (1, 2, 0.5) becomes (1, 0.5, 2), then (100, 50, 200), and y ends at 50 * 1.2 - 60 = 0. A file
// height of 0.5 therefore lies level with the eye, because Draw centres the dome on the camera.
void SkyDome::TransformDomeVertices(XTextMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        float* p = &mesh.positions[i];
        std::swap(p[1], p[2]);
        p[0] *= 100.0f;
        p[1] *= 100.0f;
        p[2] *= 100.0f;
        p[1] = p[1] * 1.2f - 60.0f;
    }
}

bool SkyDome::LoadMesh(const std::string& path, bool dome) {
    EngineMemoryFile file;
    if (!file.Load(path) || file.GetSize() <= 0 || !file.GetData()) return false;
    XTextMesh mesh;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(file.GetData()),
                                static_cast<size_t>(file.GetSize()));
    if (!ReadXTextMesh(text, mesh, &error)) {
        ClientLog("sky: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // The cloud mesh needs no device: its vertices are counted and then dropped with the local
    // mesh.
    if (!dome) {
        m_CloudVertexCount = static_cast<int>(mesh.VertexCount());
        return true;
    }
    TransformDomeVertices(mesh);
    IDirect3DDevice9* d3d = SkyDevice(m_System);
    if (!d3d || mesh.indices.empty()) return false;
    // Three floats make 12 bytes a vertex, the stride Draw passes to the device; 100 vertices take
    // 1200 bytes. Indices are 16-bit, matching D3DFMT_INDEX16 below.
    const UINT vertexBytes = static_cast<UINT>(mesh.positions.size() * sizeof(float));
    const UINT indexBytes = static_cast<UINT>(mesh.indices.size() * sizeof(uint16_t));
    // Managed buffers are restored by Direct3D after a device reset, so they need no rebuilding
    // here.
    if (FAILED(
            d3d->CreateVertexBuffer(vertexBytes, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &m_DomeVertices, nullptr)))
        m_DomeVertices = nullptr;
    if (FAILED(
            d3d->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_DomeIndices, nullptr)))
        m_DomeIndices = nullptr;
    void* data = nullptr;
    bool ok = m_DomeVertices && m_DomeIndices;
    if (ok && SUCCEEDED(m_DomeVertices->Lock(0, 0, &data, 0)) && data) {
        std::memcpy(data, mesh.positions.data(), vertexBytes);
        m_DomeVertices->Unlock();
    } else {
        ok = false;
    }
    data = nullptr;
    if (ok && SUCCEEDED(m_DomeIndices->Lock(0, 0, &data, 0)) && data) {
        std::memcpy(data, mesh.indices.data(), indexBytes);
        m_DomeIndices->Unlock();
    } else {
        ok = false;
    }
    // Both buffers or neither: HasDome looks at the vertex buffer alone, so a half-built pair must
    // not stay behind. The counts below are set only after both copies succeeded.
    if (!ok) {
        if (m_DomeVertices) m_DomeVertices->Release();
        if (m_DomeIndices) m_DomeIndices->Release();
        m_DomeVertices = nullptr;
        m_DomeIndices = nullptr;
        return false;
    }
    m_DomeVertexCount = static_cast<int>(mesh.VertexCount());
    m_DomeTriangles = static_cast<int>(mesh.indices.size() / 3);
    return true;
}

// With a null system the cloud vertices are still counted, but no buffers and no texture are made.
void SkyDome::LoadMeshes() {
    // A missing dome leaves the sky to the cloud layer and the clear colour.
    if (!LoadMesh(m_ProgramFolder + "shaderbin\\skydome.x", true))
        DebugTrace("sky: no sky dome mesh; the dome is not drawn\n");
    LoadMesh(m_ProgramFolder + "shaderbin\\cloud.x", false);
    if (m_System) {
        m_CloudTexture = std::make_unique<HalixPixelTexture>(m_System, m_System->GetMultiRender());
        m_CloudTexture->LoadDds(m_ProgramFolder + "shaderbin\\clouds.dds");
    }
}

void SkyDome::Render(float /*dt*/) {
    IDirect3DDevice9* d3d = SkyDevice(m_System);
    if (!d3d) return;
    // The dome lies on the far plane: it fills only what the depth buffer still holds as cleared.
    DWORD zEnable = 1, zFunc = D3DCMP_LESSEQUAL;
    // If a query fails, the defaults set above are what gets restored at the end.
    d3d->GetRenderState(D3DRS_ZENABLE, &zEnable);
    d3d->GetRenderState(D3DRS_ZFUNC, &zFunc);
    d3d->SetRenderState(D3DRS_ZENABLE, 1);
    d3d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // Fog is not read beforehand: it is on after this call whatever it was before.
    d3d->SetRenderState(D3DRS_FOGENABLE, 0);
    Draw();
    d3d->SetRenderState(D3DRS_FOGENABLE, 1);
    d3d->SetRenderState(D3DRS_ZFUNC, zFunc);
    d3d->SetRenderState(D3DRS_ZENABLE, zEnable);
}

bool SkyDome::Draw() {
    IDirect3DDevice9* d3d = SkyDevice(m_System);
    HalixCamera* camera = m_System ? m_System->GetCamera() : nullptr;
    HalixRenderResources* resources = m_System ? m_System->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    // Everything is checked before the camera is touched, so this early return has nothing to
    // restore.
    if (!d3d || !camera || !shaders || !m_DomeVertices || !m_DomeIndices || m_DomeTriangles <= 0)
        return false;
    const float fov = camera->GetFov(), width = camera->GetViewportWidth(),
                height = camera->GetViewportHeight();
    const float nearPlane = camera->GetNearPlane(), farPlane = camera->GetFarPlane();
    // The old projection was read above because this call replaces it; the new one must be in
    // place before viewProj is built from it.
    camera->SetProjection(0.4f, width, height, 0.5f, 3000.0f);
    shaders->SelectShader(kDomeShader);
    shaders->ApplyVertexDeclaration();
    const unsigned passes = shaders->SelectTechnique({nullptr, 0, ""});
    D3DXMATRIX still = camera->GetView();
    // Row 4 of the view matrix holds the translation. Cleared, the camera's rotation alone remains
    // and the dome never gets nearer, however far the camera travels.
    still._41 = still._42 = still._43 = 0.0f;
    const D3DXMATRIX viewProj = still * camera->GetProjection();
    shaders->SetTransformParameters(viewProj);
    shaders->SetTypeParameters();
    d3d->SetStreamSource(0, m_DomeVertices, 0, 12);
    d3d->SetIndices(m_DomeIndices);
    for (unsigned pass = 0; pass < passes; ++pass) {
        shaders->BeginPass(pass, 0);
        d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_DomeVertexCount), 0,
                                  static_cast<UINT>(m_DomeTriangles));
    }
    shaders->EndShader();
    camera->SetProjection(fov, width, height, nearPlane, farPlane);
    return passes > 0;
}

// Places the camera at the origin with its viewing direction unchanged: eye (10, 5, 0) and target
// (10, 5, 8) become a look from (0, 0, 0) to (0, 0, 8).
void SkyDome::RenderLensFlare() {
    HalixCamera* camera = m_System ? m_System->GetCamera() : nullptr;
    HalixD3DDevice* device = m_System ? m_System->GetDevice() : nullptr;
    if (!camera || !device) return;
    // Copied by value, since the camera is changed next and these are needed to restore it.
    const D3DXVECTOR3 eye = *camera->GetEyePosition(), target = *camera->GetTarget();
    camera->SetLookAt(0.0f, 0.0f, 0.0f, target.x - eye.x, target.y - eye.y, target.z - eye.z);
    HalixMultiRender* batcher = m_System->GetMultiRender();
    if (batcher) batcher->SetRenderMode(35);
    m_LensFlare.Draw(57.0f, 169.0f, 2533.0f, device->GetScreenWidth(), device->GetScreenHeight(), 0);
    // The batcher is left in mode 2, not in the mode it had on entry.
    if (batcher) batcher->SetRenderMode(2);
    camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}
