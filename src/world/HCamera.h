#pragma once
// The third-person game camera: follows one entity on an orbit around a look-at point above it, zooms,
// smooths the followed point, keeps in front of obstacles and clear of the ground, shakes, and hands eye
// and look-at point to the engine camera once per frame. It is itself a scene-graph entity.
// Keys, the interface switch, the overlay text and the player's placement in test mode reach the
// layers above through the hooks the shell installs.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SceneGraphClass.h"

class HalixCamera;
class TerrainSystemClass;
class CEntityScriptTable;

struct HCameraHit {
    D3DXVECTOR3 point{0.0f, 0.0f, 0.0f};
    uint32_t collisionKind = 0;  // 0 none, 1 box, 2 model
    uint32_t type = 0;           // the hit object's type word
};

// What the camera asks of the world. Unset entries fall back to the physics queries and the terrain.
struct HCameraWorld {
    // Ground under `at` (ray length `ray`); false when there is no ground there.
    Hook<std::function<bool(const D3DXVECTOR3& at, int ray, float* height)>> groundHeight{
        "HCameraWorld.groundHeight", HookSeam{}};
    Hook<std::function<bool(float x, float z, float* height)>> terrainHeight{"HCameraWorld.terrainHeight",
                                                                             HookSeam{}};
    // Set while the world stands in its special area (camera collision applies however far from ground).
    Hook<std::function<bool()>> specialArea{"HCameraWorld.specialArea"};
    // Seconds of the system clock.
    Hook<std::function<double()>> now{"HCameraWorld.now", HookSeam{}};
    // Virtual-key state of the keys test mode and the free camera poll.
    Hook<std::function<bool(unsigned key)>> keyHeld{"HCameraWorld.keyHeld"};
    // Test mode: Tab lets the window manager take the mouse or not.
    Hook<std::function<void()>> toggleUiActive{"HCameraWorld.toggleUiActive"};
    // One line of the test-mode overlay at (200, y).
    Hook<std::function<void(int y, const std::string& text)>> drawDebugLine{"HCameraWorld.drawDebugLine"};
    // Test mode put the followed entity there: it takes it as its move target and reports a far jump.
    Hook<std::function<void(SceneGraphEntity* followed, const D3DXVECTOR3& position)>> testModeMoved{
        "HCameraWorld.testModeMoved"};
};

// Binds render target `index` (0 to 2) to `texture` at 256 x 256; false when there is no such target.
class HalixTexture;
bool SetSnapShotTexture(int index, HalixTexture* texture);

class HCamera : public SceneGraphEntity {
public:
    enum Flag { kEyeInterpolation, kEyeInterpolationPending, kTargetSmoothing, kCatchUp, kFlagCount };

    HCamera(HalixID2 identity, HalixCamera* camera);
    ~HCamera() override;
    HCamera(const HCamera&) = delete;
    HCamera& operator=(const HCamera&) = delete;

    static HCamera* GetInstance() { return s_pInstance; }
    static HCameraWorld& World();

    const HalixID2& GetIdentity() const { return m_Identity; }
    HalixCamera* GetCamera() const { return m_pCamera; }
    void SetScriptTable(const CEntityScriptTable* scripts) { m_pScripts = scripts; }
    const CEntityScriptTable* GetScriptTable() const { return m_pScripts; }

    void Attach(TerrainSystemClass* terrain, SceneGraphEntity* entity);
    void Update(float timeStep);
    void Zoom(int notches);
    void TurnBehindPlayer();
    // The fixed test view: distance 200 and angle 90 while it is on.
    void SetTestMode(bool on);
    bool IsFixedView() const { return m_bTestMode != 0; }
    // 1 selects the new camera behaviour (where feature 141 allows it), 0 the original one.
    void SetNewCamera(uint8_t on) { m_bNewCamera = on; }
    uint8_t GetNewCamera() const { return m_bNewCamera; }
    void ResetZoom();
    void SetZoomLimits(const SceneGraphEntity* entity);
    void StartShake();
    D3DXVECTOR3 GetOrbitDirection() const;
    float GetTargetHeight();
    bool IsFarFromGround();
    void CorrectCollision(float pull);

    void UpdateNewCamera(float timeStep);
    void UpdateCameraMode1(float timeStep);
    void UpdateCameraMode2(float timeStep);
    void UpdateCameraMode3(float timeStep);
    void UpdateCameraMode4(float timeStep);
    void UpdateTestMode(float timeStep);
    void DrawDebugInfo();

    float m_fBaseDistance = 1500.0f;
    float m_fPolarAngle = 1.49f;
    float m_fAzimuth = 1.5707963f;
    float m_fLookAtHeight = 150.0f;
    float m_fZoomFactor = 1.0f;
    float m_fPreviousZoomLevel = -5.0f;
    float m_fRequestedZoomLevel = -5.0f;
    float m_fEffectiveZoomLevel = -10.0f;
    int32_t m_nMinZoomLevel = -14;
    int32_t m_nMaxZoomLevel = 3;
    uint8_t m_bTestMode = 0;
    uint8_t m_bNewCamera = 0;
    float m_fFreeForward = 0.0f;
    float m_fFreeSide = 0.0f;
    uint8_t m_bMouseLook = 0;
    uint32_t m_nCameraMode = 1;
    uint8_t m_Flags[kFlagCount] = {};
    float m_fTestSpeed = 5.0f;
    float m_fTestSpeedStep = 0.1f;
    float m_fTestLookHeight = 150.0f;
    float m_fTestEyeHeight = 0.0f;
    float m_fTestEyeDistance = 0.0f;
    uint8_t m_bTabHeld = 0;
    double m_fShakeStart = 0.0;
    uint8_t m_bShakeActive = 0;
    float m_fShakeOffset = 2.0f;
    D3DXVECTOR3 m_SmoothedTarget{0.0f, 0.0f, 0.0f};
    inline static float s_fFreeCameraSpeed = 5.0f;

    SceneGraphEntity* GetFollowed() const;
    TerrainSystemClass* GetTerrain() const { return m_pTerrain; }

    // The camera as a scene entity.
    const HalixID2& GetSceneKey() const override { return m_Identity; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Position = p; }
    const D3DXVECTOR3& GetSceneRotation() const override { return m_Rotation; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rotation = r;
        return &m_Rotation;
    }
    uint32_t GetSceneKindClass() const override { return 0; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }
    uint32_t GetSceneState() const override { return m_nState; }

private:
    struct ZoomConstants {
        float coefficient;
        float pullFactor;
        float pullThreshold;
    };
    enum class Smoothing { kMode1, kMode2, kMode3 };

    float ComputeZoom(const ZoomConstants& constants);
    void SmoothTarget(Smoothing rule, const SceneGraphEntity& followed, float timeStep);
    D3DXVECTOR3 DesiredEye(const D3DXVECTOR3& lookAt) const;
    void VerticalTest(D3DXVECTOR3* eye);
    void InterpolateEye(D3DXVECTOR3* eye, bool takeDesiredAtEnd, float timeStep);
    void FinishView(const D3DXVECTOR3& eye, D3DXVECTOR3 lookAt, float pull);
    void SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt);
    void MoveInScene(const D3DXVECTOR3& eye);
    void UpdateFollowMode(Smoothing rule, const ZoomConstants& constants, float timeStep);
    bool Ground(const D3DXVECTOR3& at, int ray, float* height) const;
    bool Trace(const D3DXVECTOR3& from, const D3DXVECTOR3& to, HCameraHit* hit) const;
    bool KeyHeld(unsigned key) const;
    double Now() const;
    bool RateTicked();

    inline static HCamera* s_pInstance = nullptr;
    HalixID2 m_Identity;
    HalixCamera* m_pCamera;
    HalixID2 m_Followed;
    TerrainSystemClass* m_pTerrain = nullptr;
    const CEntityScriptTable* m_pScripts = nullptr;
    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Rotation{0.0f, 0.0f, 0.0f};
    uint32_t m_nState = 0;
    // 30 ticks a second, counted from the shake start.
    int64_t m_nLastTick = -1;
    D3DXVECTOR3 m_LookAt{0.0f, 0.0f, 0.0f};
};
