#pragma once
// One character standing in the gate scene: its entity (built and dressed from a look key and the
// equipment), a small state machine (stand, idle now and then, run to the front spot and back),
// placing and drawing it, and its name above the head.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "frontend/GateMessages.h"
#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;
class GateSceneAccess;
class HalixActorInst;

class PlayerDisplayClass {
public:
    enum State : int32_t {
        kStandHome = 0,
        kStandFront = 1,
        kRunToFront = 2,
        kRunHome = 3,
        kIdleHome = 4,
        kIdleFront = 5,
    };
    static constexpr int32_t kAniStand = 131;
    static constexpr int32_t kAniIdle = 132;
    static constexpr int32_t kAniRun = 133;
    static constexpr float kRunSpeed = 400.0f;
    static constexpr float kIdleCheckSeconds = 60.0f;
    static constexpr float kIdleDoneProgress = 95.5f;
    static constexpr int kLoadPolls = 1000;
    static constexpr uint32_t kLoadPollMs = 100;
    static constexpr int32_t kActorNullReport = 123;

    PlayerDisplayClass(const D3DXVECTOR3& home, GateSceneAccess* scene);
    ~PlayerDisplayClass();
    PlayerDisplayClass(const PlayerDisplayClass&) = delete;
    PlayerDisplayClass& operator=(const PlayerDisplayClass&) = delete;

    void ReleaseEntity();
    // equipment: kEquipmentSlots entries, or null for none.
    void UpdatePlayer(const HalixID2& look, const GateCharacterSlot::Equipment* equipment);
    void SetState(int32_t state);
    void Step(float elapsed);
    void Show();
    void ShowAt(float dx, float dy, float dz, float pitch, float yaw, float roll);
    void DrawLabel(const char* name, bool withTimer, int32_t seconds);

    // The remaining-time line of DrawLabel; empty for a negative count.
    static std::string FormatRemainingTime(int32_t seconds);
    // The wait between load polls; empty: the thread sleeps. A test may wait its own way.
    static Hook<std::function<void(uint32_t ms)>>& LoadWait();
    // The bone lookup of the label.
    static void SetBonePositionFunction(
        std::function<bool(HalixActorInst*, const std::string&, D3DXVECTOR3*)> f);

    EntityObjectClass* GetEntity() const { return m_pEntity; }
    int32_t GetState() const { return m_nState; }
    int32_t GetAnimationId() const { return m_nAnimationId; }
    float GetTimer() const { return m_fTimer; }

    D3DXVECTOR3 m_HomePosition;
    D3DXVECTOR3 m_CurrentPosition;
    D3DXVECTOR3 m_Direction{0, 0, 0};

private:
    static void WaitForLoad();
    HalixActorInst* LoadedInstance() const;
    void Play(int32_t animation, bool loop);
    D3DXVECTOR3 Ground(const D3DXVECTOR3& point) const;
    D3DXVECTOR3 FrontSpot() const;
    void RunTowards(const D3DXVECTOR3& target, float elapsed, int32_t arrivalState);
    void Place(float pitch, float extraYaw, float roll);

    EntityObjectClass* m_pEntity = nullptr;
    int32_t m_nState = kStandHome;
    int32_t m_nAnimationId = -1;
    float m_fTimer = 0.0f;
    GateSceneAccess* m_pScene;
};
