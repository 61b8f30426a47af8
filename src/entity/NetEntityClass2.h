#pragma once
// The server-driven entity: movement target and server placement, the command being executed,
// life and mana with their sequence rule, and the four-group state dispatch.
// Minimal for now: the four group handlers only take state-change messages (the state handler
// issues build the states); no set-up effects, sound actions, special effects or projectiles. The
// collision queries see no current target and no skill-state hiding yet (no target controller).
#include <cstdint>
#include <vector>

#include "entity/CBiotic.h"
#include "world/CollisionWalker.h"

struct NetCommandRecord;

class NetEntityClass2 : public CBiotic {
public:
    NetEntityClass2();
    ~NetEntityClass2() override;

    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override;
    bool OnStateMessage(EntityMessage* message) override;
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    void Update() override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    void StopEffects() override {}
    virtual float GetMoveSpeed() { return 0.0f; }
    virtual void UpdateAutoAction() {}

    bool HandleGeneralState(int event, EntityMessage* message, StateID* state);
    bool HandleStruckState(int event, EntityMessage* message, StateID* state);
    bool HandleNetCommandState(int event, EntityMessage* message, StateID* state);
    bool HandleRidingState(int event, EntityMessage* message, StateID* state);
    static int GetStateHandlerGroup(StateID state);

    bool AcceptLifeManaSequence(uint32_t sequence);
    void ApplyLifeMana(uint32_t kind, uint32_t sequence, int32_t hp, int32_t mp);
    bool IsDead() const;
    int32_t GetSceneHitPoints() const override { return GetHP(); }
    bool IsSceneDead() const override { return IsDead(); }
    bool IsInBlockingState() const;
    bool HasAnimation(int32_t id) const;

    const D3DXVECTOR3& GetMoveTarget() const { return m_MoveTarget; }
    void SetMoveTarget(const D3DXVECTOR3& position, uint8_t flag, int32_t mode) {
        m_MoveTarget = position;
        m_bMoveTargetFlag = flag;
        m_nMoveMode = mode;
    }
    CollisionWalker* GetSceneWalker() override { return &m_Walker; }
    void SetSceneSolverResult(int result) override { m_nSolverResult = result; }
    int GetSolverResult() const { return m_nSolverResult; }
    void SetSceneMoveTarget(const D3DXVECTOR3& position, uint8_t flag, int mode) override {
        SetMoveTarget(position, flag, mode);
    }
    const D3DXVECTOR3* GetSceneSecondPosition() const override { return &m_ServerPosition; }
    const D3DXVECTOR3& GetServerPosition() const { return m_ServerPosition; }
    StateID GetResumeState() const { return m_ResumeState; }
    int32_t GetMoveMode() const { return m_nMoveMode; }
    float GetAnimationRate() const { return m_fAnimationRate; }
    // Camera position for the draw-distance test (no camera subsystem reaches here yet).
    static void SetViewerPosition(const D3DXVECTOR3& p) { s_Viewer = p; }
    // Network messages
    void SetMoveMode(int32_t mode) { m_nMoveMode = mode; }

protected:
    D3DXVECTOR3 m_MoveTarget{0, 0, 0};
    D3DXVECTOR3 m_PushDestination{0, 0, 0};
    uint8_t m_bRunEffectShown = 0;
    uint8_t m_bRidingRunEffectOn = 0;
    int32_t m_nWeightLevel = 0;
    double m_dCastStartTime = 0.0;
    double m_dChargeStartTime = 0.0;
    int32_t m_nHitIndex = 0;
    HalixID2 m_PushSource;
    int16_t m_nPushSkill = 0;
    uint8_t m_bCatchUpActive = 0;
    float m_fCatchUpFactor = 1.0f;
    int32_t m_nStruckAnimation = 0;
    NetCommandRecord* m_pCurrentCommand = nullptr;
    D3DXVECTOR3 m_ServerPosition{0, 0, 0};
    D3DXVECTOR3 m_ServerRotation{0, 0, 0};
    StateID m_ResumeState;
    float m_fCombatStanceTime = 0.0f;
    uint8_t m_AttackKind = 1;
    float m_fSpeedScale = 1.0f;
    uint8_t m_bMoveTargetFlag = 0;
    int32_t m_nMoveMode = 0;
    CollisionWalker m_Walker;
    int m_nSolverResult = 0;
    inline static D3DXVECTOR3 s_Viewer{0, 0, 0};
};
