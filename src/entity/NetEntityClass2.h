#pragma once
// The server-driven entity: movement target and server placement, the command being executed,
// life and mana with their sequence rule, and the four-group state dispatch.
// Minimal for now: the four group handlers only take state-change messages (the state handler
// issues build the states); no set-up effects, sound actions, special effects or projectiles. The
// collision queries see no current target and no skill-state hiding yet (no target controller).
#include <algorithm>
#include <cstdint>
#include <string>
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

    // Appearance from the server
    void SetStyleNumber(uint8_t v) { m_StyleNumber = v; }
    void SetStyleNumber2(uint8_t v) { m_StyleNumber2 = v; }
    void SetDisplayState(uint8_t v) { m_DisplayState = v; }
    void SetStyleBytes(uint8_t key, uint8_t row) {
        m_StyleKey = key;
        m_StyleRow = row;
    }
    void SetCharOptions(uint32_t v) { m_CharOptions = v; }
    void SetDisplayFlags(uint8_t v) { m_DisplayFlags = v; }
    // Stored when positive and different from the stored rank.
    void SetGuildRank(uint8_t rank) {
        if (rank > 0 && rank != m_GuildRank) m_GuildRank = rank;
    }
    void SetGuildId(uint32_t id) { m_GuildId = id; }
    void SetGuildName(const std::string& name) { m_GuildName = name; }
    void SetExtraText(const std::string& text) { m_ExtraText = text; }
    void SetShopTitle(const std::string& text) { m_ShopTitle = text; }
    void SetPartySetting(uint8_t v) { m_PartySetting = v; }
    void SetProtectionStartTime(float t) { m_fProtectionStartTime = t; }
    void SetStatueValue(uint32_t v) { m_StatueValue = v; }
    void SetSceneStatueValue(uint32_t v) override { SetStatueValue(v); }
    void SetStatueKindAndFlag(uint32_t kind, uint8_t flag) {
        m_StatueKind = kind;
        m_StatueFlag = flag;
    }
    void SetMonsterValues(uint16_t a, uint32_t b) {
        m_MonsterValue16 = a;
        m_MonsterValue32 = b;
    }
    void SetNpcValues(const uint32_t (&v)[3]) { std::copy(v, v + 3, m_NpcValues); }
    void SetTrapValue(uint32_t v) { m_TrapValue = v; }
    void SetStateVariant(uint8_t v) { m_StateVariant = v; }
    uint8_t GetStyleNumber() const { return m_StyleNumber; }
    uint8_t GetStyleNumber2() const { return m_StyleNumber2; }
    uint8_t GetDisplayState() const { return m_DisplayState; }
    uint8_t GetStyleKey() const { return m_StyleKey; }
    uint8_t GetStyleRow() const { return m_StyleRow; }
    uint32_t GetCharOptions() const { return m_CharOptions; }
    uint8_t GetDisplayFlags() const { return m_DisplayFlags; }
    uint8_t GetGuildRank() const { return m_GuildRank; }
    uint32_t GetGuildId() const { return m_GuildId; }
    const std::string& GetGuildName() const { return m_GuildName; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    const std::string& GetShopTitle() const { return m_ShopTitle; }
    uint8_t GetPartySetting() const { return m_PartySetting; }
    float GetProtectionStartTime() const { return m_fProtectionStartTime; }
    uint32_t GetStatueValue() const { return m_StatueValue; }
    uint32_t GetStatueKind() const { return m_StatueKind; }
    uint8_t GetStatueFlag() const { return m_StatueFlag; }
    uint16_t GetMonsterValue16() const { return m_MonsterValue16; }
    uint32_t GetMonsterValue32() const { return m_MonsterValue32; }
    const uint32_t* GetNpcValues() const { return m_NpcValues; }
    uint32_t GetTrapValue() const { return m_TrapValue; }
    uint8_t GetStateVariant() const { return m_StateVariant; }
    bool IsGuildRelationMarkShown() const { return m_bGuildRelationMark != 0; }
    void SetGuildRelationMarkShown() { m_bGuildRelationMark = 1; }

    // Server movement
    void SetNetworkState(StateID state) { m_NetworkState = state; }
    StateID GetNetworkState() const { return m_NetworkState; }
    void SetRunFlag(uint8_t run) { m_bRunFlag = run; }
    uint8_t GetRunFlag() const { return m_bRunFlag; }
    void SetServerTarget(const HalixID2& target) { m_ServerTarget = target; }
    const HalixID2& GetServerTarget() const { return m_ServerTarget; }
    void SetServerPosition(const D3DXVECTOR3& position) { m_ServerPosition = position; }
    void SetFacingTarget(const D3DXVECTOR3& facing) { m_FacingTarget = facing; }
    const D3DXVECTOR3& GetFacingTarget() const { return m_FacingTarget; }
    bool IsFarFromServerPosition() const;
    void SnapToServerPosition();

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
    // Appearance from the server
    uint8_t m_StyleNumber = 0;
    uint8_t m_StyleNumber2 = 0;
    uint8_t m_DisplayState = 0;
    uint8_t m_StyleKey = 0;
    uint8_t m_StyleRow = 0;
    uint32_t m_CharOptions = 0;
    uint8_t m_DisplayFlags = 0;
    uint8_t m_GuildRank = 0;
    uint32_t m_GuildId = 0;
    std::string m_GuildName;
    std::string m_ExtraText;
    std::string m_ShopTitle;
    uint8_t m_PartySetting = 0;
    float m_fProtectionStartTime = 0.0f;
    uint32_t m_StatueValue = 0;
    uint32_t m_StatueKind = 0;
    uint8_t m_StatueFlag = 0;
    uint16_t m_MonsterValue16 = 0;
    uint32_t m_MonsterValue32 = 0;
    uint32_t m_NpcValues[3] = {};
    uint32_t m_TrapValue = 0;
    uint8_t m_StateVariant = 0;
    uint8_t m_bGuildRelationMark = 0;
    // Server movement
    StateID m_NetworkState;
    uint8_t m_bRunFlag = 0;
    HalixID2 m_ServerTarget;
    D3DXVECTOR3 m_FacingTarget{0, 0, 0};
};
