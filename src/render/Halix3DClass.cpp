#include "render/Halix3DClass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixLog.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "render/HalixBillboardRenderer.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixMultiRender.h"
#include "render/HalixShaderMeshQueue.h"
#include "render/HalixParticleRender.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShadowCache.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/HalixTextureSequenceManager.h"

namespace {
Halix3DClass* g_Halix3D = nullptr;
}

Halix3DClass* Halix3DClass::Get() {
    return g_Halix3D;
}
void Halix3DClass::SetInstance(Halix3DClass* instance) {
    g_Halix3D = instance;
}

Halix3DHooks& Halix3DClass::Hooks() {
    static Halix3DHooks hooks;
    return hooks;
}

Halix3DClass::Halix3DClass() {
    m_MultiRender = new HalixMultiRender(this);
    m_ShadowCache = new HalixShadowCache(this);
}

// The game keeps the object to the end of the process; tests destroy theirs.
Halix3DClass::~Halix3DClass() {
    delete m_MeshQueue;
    delete m_Particles;
    delete m_SpriteQueue;
    delete m_TextureSequences;
    delete m_Billboards;
    delete m_RenderResources;
    delete m_Camera;
    delete m_Device;
    delete m_ShadowCache;
    delete m_MultiRender;
    if (g_Halix3D == this) g_Halix3D = nullptr;
}

bool Halix3DClass::Create(HINSTANCE instance, HWND window, bool windowed, int width, int height,
                          uint32_t commonBudget, uint32_t textureBudget, uint32_t vertexBudget,
                          uint32_t soundBudget, float fov, float nearPlane, float farPlane, bool usePacks,
                          bool mapPacks, bool createMappings, uint8_t createFlag) {
    m_CreateFlag = createFlag;
    CreateDevice(window, windowed, width, height);
    SetInstance(this);
    SetModulePath(instance);
    MemoryFileBufferPool::Instance();

    GemFileSystemConfig config;
    config.usePacks = usePacks;
    config.mapPacks = mapPacks;
    config.createMapping = createMappings;
    config.baseFolder = std::string(m_ModulePath) + "\\";
    auto* files = new GemFileSystem(config);
    if (files->ConfigResult() != 0) {
        char text[1024];
        std::snprintf(text, sizeof(text), "Failed to load Gem.cfg - %d\n", GemFileSystem::GetLastError());
        win32::MessageBox(window, text, "Zerav Error", MB_OK);
        HalixException(9, text, "load!", "Render/Halix3D", 180);
        return false;
    }

    // One picture never takes more than the whole texture budget; the shader textures load next.
    D3DXSetTextureByteLimit(textureBudget);
    m_RenderResources = new HalixRenderResources(this);
    m_RenderResources->Init();
    CreateCamera(fov, width, height, nearPlane, farPlane);
    m_MultiRender->Init();

    if (!HalixLog::GetInstance()) new HalixLog();
    HalixTexture::RegisterWithFactory();
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager) manager = new HalixResourceManager();
    Halix3DHooks& hooks = Hooks();
    if (hooks.createModelLayer) hooks.createModelLayer(*this);
    // A budget below its minimum has shown its box; start-up cannot go on.
    if (!manager->SetBudgets(commonBudget, textureBudget, vertexBudget, soundBudget)) return false;

    m_Particles = new HalixParticleRender(this);
    m_SpriteQueue = new HalixSpriteQueue(this);
    m_TextureSequences = new HalixTextureSequenceManager(this);
    m_Billboards = new HalixBillboardRenderer(this);
    if (hooks.createSoundSystem) hooks.createSoundSystem(*this, window);
    m_RenderResources->SetCloudDome(new HalixCloudDome(this));
    return true;
}

bool Halix3DClass::CreateDevice(HWND window, bool windowed, int width, int height) {
    m_Device = new HalixD3DDevice(this, window, windowed, width, height);
    return true;
}

bool Halix3DClass::CreateCamera(float fov, int width, int height, float nearPlane, float farPlane) {
    m_Camera = new HalixCamera(this);
    m_Camera->SetOutput(m_Device);
    m_Camera->SetProjection(fov, static_cast<float>(width), static_cast<float>(height), nearPlane, farPlane);
    m_Camera->SetLookAt(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

char* Halix3DClass::GetModulePath() {
    if (!m_ModulePath[0]) SetModulePath(nullptr);
    return m_ModulePath;
}

void Halix3DClass::SetModulePath(HINSTANCE /*instance*/) {
    if (m_ModulePath[0]) return;
    std::string folder = win32::GetModuleFolder();
    if (folder.empty() || folder.size() >= sizeof(m_ModulePath)) folder.assign(1, '.');
    std::memcpy(m_ModulePath, folder.c_str(), folder.size() + 1);
}

char* Halix3DClass::GetBitmapsPath() {
    std::string path = std::string(GetModulePath()) + "\\bitmaps";
    path.resize(std::min(path.size(), sizeof(m_BitmapsPath) - 1));
    std::memcpy(m_BitmapsPath, path.c_str(), path.size() + 1);
    return m_BitmapsPath;
}

HRESULT Halix3DClass::BeginScene(int red, int green, int blue, float lightRed, float lightGreen,
                                 float lightBlue) {
    m_LightRed = lightRed;
    m_LightGreen = lightGreen;
    m_LightBlue = lightBlue;
    if (!m_Device) return D3DERR_INVALIDCALL;
    HRESULT hr = m_Device->BeginFrame(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                      static_cast<uint8_t>(blue));
    if (m_RenderResources && m_RenderResources->HasHDRChain())
        m_RenderResources->GetBloom()->BeginFrame(red, green, blue);
    return hr;
}

void Halix3DClass::RenderSceneObjects(bool skipExtras, float timeStep, TerrainSystemClass* terrain) {
    Halix3DHooks& hooks = Hooks();
    if (hooks.drawOpaqueMeshes) hooks.drawOpaqueMeshes();
    if (!skipExtras) {
        if (terrain && hooks.drawWater) hooks.drawWater(terrain, timeStep);
        if (m_Billboards) m_Billboards->Render();
        if (hooks.drawAlphaMeshes) hooks.drawAlphaMeshes();
        if (m_Particles) m_Particles->Flush();
    }
    if (HalixResourceManager* manager = HalixResourceManager::GetInstance()) manager->FlushMemoMaps();
}

void Halix3DClass::Present() {
    if (m_RenderResources && m_RenderResources->HasHDRChain()) m_RenderResources->GetBloom()->Finish();
    if (m_Device) m_Device->Present();
}
