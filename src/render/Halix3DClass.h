#pragma once
// The engine's one 3D system object: device, camera, render resources and renderers, the program
// folder every data path is built from, and the per-frame begin / draw / present bracket.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "platform/win32/WinDefs.h"

class HalixD3DDevice;
class HalixCamera;
class HalixRenderResources;
class HalixMultiRender;
class HalixSpriteQueue;
class HalixShaderMeshQueue;
class HalixBillboardRenderer;
class HalixParticleRender;
class HalixTextureSequenceManager;
class HalixShadowCache;
class HalixLightManager;
class HalixShadowClass;
class TerrainSystemClass;
class HalixCloudModel;

class Halix3DClass;

// What Create and the frame need of subsystems built on top of the renderer (the model layer, the
// sound system, the terrain). They install these when they start; an unset one logs its name once and is
// skipped.
struct Halix3DHooks {
    Hook<std::function<void(Halix3DClass&)>> createModelLayer{
        "Halix3DHooks.createModelLayer"};  // material table, mesh queue, loader event
    Hook<std::function<void(Halix3DClass&, HWND)>> createSoundSystem{"Halix3DHooks.createSoundSystem"};
    Hook<std::function<void()>> drawOpaqueMeshes{"Halix3DHooks.drawOpaqueMeshes"};
    Hook<std::function<void()>> drawAlphaMeshes{"Halix3DHooks.drawAlphaMeshes"};
    Hook<std::function<void(TerrainSystemClass*, float)>> drawWater{"Halix3DHooks.drawWater"};
    // The cloud dome's model (model file name, folder): the model layer's actor core and instance.
    Hook<std::function<std::unique_ptr<HalixCloudModel>(Halix3DClass&, const char*, const std::string&)>>
        createCloudModel{"Halix3DHooks.createCloudModel"};
};

class Halix3DClass {
public:
    static Halix3DHooks& Hooks();

    Halix3DClass();
    ~Halix3DClass();
    Halix3DClass(const Halix3DClass&) = delete;
    Halix3DClass& operator=(const Halix3DClass&) = delete;

    // A null window makes the null device (headless runs and tests).
    bool Create(HINSTANCE instance, HWND window, bool windowed, int width, int height, uint32_t commonBudget,
                uint32_t textureBudget, uint32_t vertexBudget, uint32_t soundBudget, float fov,
                float nearPlane, float farPlane, bool usePacks, bool mapPacks, bool createMappings,
                uint8_t createFlag);

    // The program folder without a trailing separator; data paths are this plus "\relative\path".
    char* GetModulePath();
    void SetModulePath(HINSTANCE instance);
    char* GetBitmapsPath();

    HRESULT BeginScene(int red, int green, int blue, float lightRed, float lightGreen, float lightBlue);
    void RenderSceneObjects(bool skipExtras, float timeStep, TerrainSystemClass* terrain);
    void Present();

    bool CreateDevice(HWND window, bool windowed, int width, int height);
    bool CreateCamera(float fov, int width, int height, float nearPlane, float farPlane);

    HalixD3DDevice* GetDevice() const { return m_Device; }
    HalixCamera* GetCamera() const { return m_Camera; }
    HalixRenderResources* GetRenderResources() const { return m_RenderResources; }
    HalixMultiRender* GetMultiRender() const { return m_MultiRender; }
    HalixSpriteQueue* GetSpriteQueue() const { return m_SpriteQueue; }
    HalixShaderMeshQueue* GetMeshQueue() const { return m_MeshQueue; }
    // Owned: deleted with the 3D system.
    void SetMeshQueue(HalixShaderMeshQueue* queue) { m_MeshQueue = queue; }
    HalixBillboardRenderer* GetBillboards() const { return m_Billboards; }
    HalixParticleRender* GetParticles() const { return m_Particles; }
    HalixTextureSequenceManager* GetTextureSequences() const { return m_TextureSequences; }
    HalixShadowCache* GetShadowCache() const { return m_ShadowCache; }

    HalixLightManager* GetLightManager() const { return m_LightManager; }
    void SetLightManager(HalixLightManager* manager) { m_LightManager = manager; }
    HalixShadowClass* GetClientShadow() const { return m_ClientShadow; }
    void SetClientShadow(HalixShadowClass* shadow) { m_ClientShadow = shadow; }

    int GetDetailLevel() const { return m_DetailLevel; }
    void SetDetailLevel(int level) { m_DetailLevel = level; }
    float GetLightRed() const { return m_LightRed; }
    float GetLightGreen() const { return m_LightGreen; }
    float GetLightBlue() const { return m_LightBlue; }
    uint8_t GetCreateFlag() const { return m_CreateFlag; }

    // The process-wide object, set by Create once the device exists.
    static Halix3DClass* Get();
    static void SetInstance(Halix3DClass* instance);

private:
    int m_DetailLevel = 2;
    HalixTextureSequenceManager* m_TextureSequences = nullptr;
    HalixShadowCache* m_ShadowCache = nullptr;
    float m_LightRed = 0.0f;
    float m_LightGreen = 0.0f;
    float m_LightBlue = 0.0f;
    HalixShadowClass* m_ClientShadow = nullptr;
    HalixLightManager* m_LightManager = nullptr;
    HalixRenderResources* m_RenderResources = nullptr;
    HalixMultiRender* m_MultiRender = nullptr;
    HalixSpriteQueue* m_SpriteQueue = nullptr;
    HalixShaderMeshQueue* m_MeshQueue = nullptr;
    HalixBillboardRenderer* m_Billboards = nullptr;
    HalixParticleRender* m_Particles = nullptr;
    char m_ModulePath[1024] = {};
    char m_BitmapsPath[1024] = {};
    HalixD3DDevice* m_Device = nullptr;
    uint8_t m_CreateFlag = 0;
    HalixCamera* m_Camera = nullptr;
};
