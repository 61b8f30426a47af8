#pragma once
// The server-driven entity: movement target and server placement, the command being executed,
// life and mana with their sequence rule, and the four-group state dispatch.
// The state handlers reach the layers above through NetEntityStateHooks; projectiles are handed to
// the projectile controller through ProjectileHandOffHooks.
// Sound actions are the skill library's ActionCommandList (driven by the actor's animation); targets
// are kept by the entity's CBioticTarget. No set-up or special effects start here.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "entity/CBiotic.h"
#include "entity/EntityActionCommands.h"
#include "entity/EntityMouseOverLight.h"
#include "world/CollisionWalker.h"

struct EntityCreateInfo;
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
    virtual float GetMoveSpeed();
    virtual void UpdateAutoAction();
    // The actor started an animation: the pending animation commands follow it.
    void OnActionAnimationChanged(const std::string& animation);

    bool HandleGeneralState(int event, EntityMessage* message, StateID* state);
    bool HandleStruckState(int event, EntityMessage* message, StateID* state);
    static constexpr uint32_t kDyingState = 0x80001;
    static constexpr float kDeadLingerSeconds = 15.0f;
    bool HandleNetCommandState(int event, EntityMessage* message, StateID* state);
    bool HandleRidingState(int event, EntityMessage* message, StateID* state);
    static int GetStateHandlerGroup(StateID state);

    // Level, points and attributes from the server's creation record.
    void FillStatsFromCreateRecord(const EntityCreateInfo* record);
    // The level with the bonus of the level-raising effect (skill 1099) while it lasts.
    int32_t GetEffectiveLevel() const;
    // Class change: re-files the entity under the new type word, announces it for the local player and
    // plays the class-change effect. ReRegisterType only re-files (false when refused or unchanged).
    void ChangeType(uint32_t typeWord);
    bool ReRegisterType(uint32_t typeWord);
    bool AcceptLifeManaSequence(uint32_t sequence);
    void ApplyLifeMana(uint32_t kind, uint32_t sequence, int32_t hp, int32_t mp);
    bool IsDead() const;
    int32_t GetSceneHitPoints() const override { return GetHP(); }
    bool IsSceneDead() const override { return IsDead(); }
    bool IsInBlockingState() const;
    bool HasAnimation(int32_t id) const;

    const D3DXVECTOR3& GetMoveTarget() const { return m_MoveTarget; }
    void SetMoveTarget(const D3DXVECTOR3& position, uint8_t flag, int32_t mode) {
        SetMoveTarget(position.x, position.y, position.z, flag, mode);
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
    // Movement
    void SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t mode);
    // Stopping: the own position as target, flag 0, mode 1.
    void StopMoving();
    float ComputeMoveSpeed(bool byState);
    float GetCatchUpFactor();
    bool IsFarFromServerPosition() const;
    bool UpdateRoute(float factor);
    bool MoveStep(float factor);
    bool StepToward(float speed, double frameTime);
    bool CheckStuckStep(float x, float y, float z);
    void ApproachEntity(EntityObjectClass* other, float range);
    void TurnTowardTarget();
    void UpdateHeading(bool send);
    void SnapToServerPosition();
    bool IsLocalPlayer() const;
    int32_t GetWeightLevel() const { return m_nWeightLevel; }
    void SetWeightLevel(int32_t level) { m_nWeightLevel = level; }
    float GetSpeedScale() const { return m_fSpeedScale; }
    void SetSpeedScale(float scale) { m_fSpeedScale = scale; }
    float GetStoredCatchUpFactor() const { return m_fCatchUpFactor; }
    bool IsCatchUpActive() const { return m_bCatchUpActive != 0; }
    uint8_t GetMoveTargetFlag() const { return m_bMoveTargetFlag; }
    const D3DXVECTOR3& GetServerRotation() const { return m_ServerRotation; }
    // What the server (or the local player's own reports) last placed the entity at.
    void SetServerPlacement(const D3DXVECTOR3& position, float heading) {
        m_ServerPosition = position;
        m_ServerRotation = D3DXVECTOR3(0.0f, heading, 0.0f);
    }
    const D3DXVECTOR3& GetMoveDirection() const { return m_MoveDirection; }
    // Target pursuit and automatic actions (range and reach serve every entity).
    float GetAttackRange();
    float GetAttackReach(NetEntityClass2* target);
    bool IsInAttackRange(NetEntityClass2* target, float margin);
    // Closer to the other than both collision radii plus the extra distance.
    bool IsWithinReach(const NetEntityClass2& other, float extra) const;
    bool HasRangedWeapon();
    // Walks into the reach of the first queued skill.
    void ApproachForSkill(NetEntityClass2* target);
    void UpdateTargetPursuit();
    uint8_t CheckAttackPermission();
    bool SendAttackRequest();
    bool InteractWithTarget();
    bool PickUpTarget();
    bool RunQueuedSkill();
    // Seconds since the cast began; -1 when not casting.
    double GetCastElapsed();
    int32_t GetTargetState() const;
    void SetTargetState(int32_t state);
    uint8_t GetAttackKind() const { return m_AttackKind; }
    // Look modes: 0 none, 1 the look effect A (13, 99), 2 the look effect B (13, 100).
    void SetPartsMode(uint16_t mode);
    void ApplyPartsMode();
    void RestoreParts() { HideLookEffects(); }
    void HideLookEffects();
    uint16_t GetPartsMode() const { return m_nPartsMode; }
    void ShowLookEffectA();
    void HideLookEffectA();
    void ShowLookEffectB();
    void HideLookEffectB();
    bool IsLookEffectAShown() const { return m_bLookEffectAShown != 0; }
    bool IsLookEffectBShown() const { return m_bLookEffectBShown != 0; }
    // Effect marks: the guild-relation mark, an equipment effect, any ETC effect.
    void ShowGuildRelationMark();
    void HideGuildRelationMark();
    void ShowEquipEffect(int32_t type, int32_t id);
    void HideEquipEffect(int32_t type, int32_t id);
    int32_t GetEquipEffectType() const { return m_nEquipEffectType; }
    void ShowEtcEffect(int32_t type, int32_t id);
    // The two entities a player's request names besides itself (the one asked and a third).
    void SetInteractionKeys(const HalixID2& asked, const HalixID2& third) {
        m_InteractionAsked = asked;
        m_InteractionThird = third;
    }
    const HalixID2& GetInteractionAsked() const { return m_InteractionAsked; }
    const HalixID2& GetInteractionThird() const { return m_InteractionThird; }
    // Command start and skill phases
    bool StartActionCommand(NetCommandRecord* command);
    bool CheckActionTargets(NetCommandRecord* command);
    bool StartSkillCommand(NetCommandRecord* command);
    void SendRidingReport(const char* subject, uint8_t phase);

    // Projectile hand-off and hits
    NetCommandRecord* GetCurrentCommand() const { return m_pCurrentCommand; }
    void SetCurrentCommand(NetCommandRecord* command) { m_pCurrentCommand = command; }
    // Plays the current command's action code at once (a command applied without its animation).
    void ExecuteNetCommand(int32_t actionCode);
    int32_t GetHitIndex() const { return m_nHitIndex; }
    void SetHitIndex(int32_t index) { m_nHitIndex = index; }
    float GetRecoilCount() const { return m_fRecoilCount; }
    void SetRecoilCount(float count) { m_fRecoilCount = count; }
    bool LaunchProjectileWhenDue();
    void LaunchCommandProjectile();
    void PollCommandProjectile();
    bool OnProjectileHit(NetCommandRecord* command, int index, NetEntityClass2* target);
    void ApplyHitsOneByOne();
    int ApplyHitAt(int index, NetEntityClass2* target);
    void UpdateHits();
    void ApplyAllHits();
    void ApplyRemainingHits();
    bool ApplyHitsAtOnce();
    void FinishSkillEffect();
    // What a result does to its target.
    int ApplyTargetResult(int index, NetEntityClass2* target);
    bool ApplyProjectileResult(NetCommandRecord* command, int index, NetEntityClass2* target);
    void ApplySkillResult(uint16_t skillId);
    void ApplySkillRestriction(NetCommandRecord* command, int index, NetEntityClass2* target);
    void ApplyPushes(NetEntityClass2* target);

    // Hit results on targets, knock-back and push-apart, struck and death states
    void ShowTargetDeath(NetEntityClass2* target);
    void ShowStruck(int index, NetEntityClass2* target);
    void ShowStruckFor(NetCommandRecord* command, int index, NetEntityClass2* target);
    void ShowSkillHit(int index, NetEntityClass2* target);
    void ShowSkillHitFor(NetCommandRecord* command, int index, NetEntityClass2* target);
    void AddSkillEffectsFromAction();
    void AddSkillEffectsFromSkill();
    void ApplySkillRestrictions();
    void ApplyFenceSkill();
    void ApplyKillingSkill();
    void EnterDeath();
    bool HandleResultsState(int event, EntityMessage* message, uint32_t state);
    int32_t GetStruckAnimation() const { return m_nStruckAnimation; }
    // The animation the next struck state plays (0: the entity's own choice).
    void SetStruckAnimation(int32_t id) { m_nStruckAnimation = id; }
    bool IsOwnPushPending() const { return m_bOwnPushPending != 0; }
    bool IsTargetPushPending() const { return m_bTargetPushPending != 0; }
    const D3DXVECTOR3& GetOwnPushPoint() const { return m_OwnPushPoint; }
    const D3DXVECTOR3& GetTargetPushPoint() const { return m_TargetPushPoint; }

    // The camera eye for the draw-distance test, set by the frames before they draw.
    static void SetViewerPosition(const D3DXVECTOR3& p);
    static const D3DXVECTOR3& GetViewerPosition() { return s_Viewer; }
    // Network messages
    void SetMoveMode(int32_t mode) { m_nMoveMode = mode; }

    // State handlers: general and network-command states
    bool IsPlayer() const { return GetKind() == 3; }
    void SelectRestState();
    void ResumeMovementState();
    void EnterCombatStance();
    // Whether a hit may play the struck reaction now.
    bool CanShowStruck() const;
    bool IsIdleActionDue();
    void FaceEntity(const EntityObjectClass* other);
    bool FaceCommandTarget();
    void GetPushDestination(D3DXVECTOR3* out) const { *out = m_PushDestination; }
    void SetPushDestination(float x, float y, float z) { m_PushDestination = D3DXVECTOR3(x, y, z); }
    const HalixID2& GetPushSource() const { return m_PushSource; }
    void SetPush(const HalixID2& source, int16_t skill) {
        m_PushSource = source;
        m_nPushSkill = skill;
    }
    void SetServerPlacement(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation) {
        m_ServerPosition = position;
        m_ServerRotation = rotation;
    }
    void SetResumeState(StateID state) { m_ResumeState = state; }
    double GetCastStartTime() const { return m_dCastStartTime; }
    double GetIdleActionDelay() const { return m_dIdleActionDelay; }
    const D3DXVECTOR3& GetReturnPosition() const { return m_ReturnPosition; }
    void SetReturnPosition(const D3DXVECTOR3& p) { m_ReturnPosition = p; }
    // True when some component differs by 0.0001 or more (or is NaN).
    static bool PositionsDiffer(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
    void LoadSoundActions();
    void UpdateSoundActions();
    void ClearSoundActions();

    // Command start, pursuit and hit results
    bool StartNextCommand();
    void EndSkillCommand();
    bool RunPendingAction();
    bool OnActionFinished();
    void ComputePushes(uint8_t ownPush, NetEntityClass2* target);
    bool UpdateKnockbackSlide(float speed, double elapsed);
    void CountMonsterKills(NetCommandRecord* command);
    void RecordPvPAttack(NetCommandRecord* command, NetEntityClass2* target);
    void RecordPvPSkillAttack(NetCommandRecord* command, NetEntityClass2* target);
    void StartRunEffects(int flag);
    // The riding-run dust: started once at the riding run's Enter, stopped at its Exit.
    void SetRidingRunEffect(bool stop);
    bool IsRidingRunEffectOn() const { return m_bRidingRunEffectOn != 0; }
    // The mount's appearance sound of a player entering the mounting state; null for none.
    const char* MountAppearanceSound() const;
    void StopRunEffects(int flag);
    void StartSocialMotionEffect();
    void StopSocialMotionEffect();
    // The class mark over a player, also the glow of a reinforced skill: both play one effect.
    void StartClassMarkEffect();
    void PlayEnchantEffect() { StartClassMarkEffect(); }
    void UpdateFishingTool();
    // The gathering branch of the interaction with the current target (a kind-76 object); true.
    bool StartGathering(NetEntityClass2* object);
    // Effect marks: the gathering tool of a type (1 to 5) and all of them.
    void ShowGatheringToolEffect(int32_t toolType);
    void HideGatheringToolEffects();
    void StartTimedUse();
    void SendTimedUseReport();
    void EndTimedUse();

    // Crafting: the production craft type (0 none, 1 to 10), its experience and level, and the
    // processing craft type.
    int32_t GetCraftType() const { return m_nCraftType; }
    void SetCraftType(int32_t type) { m_nCraftType = type; }
    int32_t GetCraftExp() const { return m_nCraftExp; }
    void SetCraftExp(int32_t experience) { m_nCraftExp = experience; }
    int32_t GetCraftLevel() const { return m_nCraftLevel; }
    int32_t GetProcessingType() const { return m_nProcessingType; }
    void SetProcessingType(int32_t type) { m_nProcessingType = type; }
    // Stores the level; with raised set the player plays the level-up action (108).
    void SetCraftLevel(int32_t level, bool raised);
    // Collecting: the points (the character data calls them the production state), and the grade
    // the character window works out of them. With raised set the player plays action 109.
    int32_t GetCollectLevel() const { return m_nCollectLevel; }
    void SetCollectLevel(int32_t level, bool raised);
    void SetProductionState(int32_t state, bool finished) { SetCollectLevel(state, finished); }
    int32_t GetCollectGrade() const { return m_nCollectGrade; }
    void SetCollectGrade(int32_t grade) { m_nCollectGrade = grade; }
    // The production effect of a kind (1-4 gathering, 5 crafting): the gathering tool's effect, and
    // their end.
    void StartProductionEffect(int32_t kind);
    void StopProductionEffects();

    // Appearance from the server
    void SetStyleNumber(uint8_t v) { m_StyleNumber = v; }
    void SetStyleNumber2(uint8_t v) { m_StyleNumber2 = v; }
    void SetDisplayState(uint8_t v) { m_DisplayState = v; }
    void SetStyleBytes(uint8_t key, uint8_t row) {
        m_StyleKey = key;
        m_StyleRow = row;
    }
    void SetCharOptions(uint32_t v) { m_CharOptions = v; }
    // A player's flags are its PvP and visibility flags, which the name, attack and visibility rules read.
    void SetDisplayFlags(uint8_t v);
    // The local player's notice of a hit taken (3 becomes 4 on damage) and the time it was killed.
    int32_t GetHitNoticeState() const { return m_nHitNoticeState; }
    void SetHitNoticeState(int32_t state) { m_nHitNoticeState = state; }
    double GetKilledAt() const { return m_dKilledAt; }
    void SetKilledAt(double seconds) { m_dKilledAt = seconds; }
    // The local player's movement correction: set by the server's correction, cleared by its moves.
    uint8_t GetCorrectionFlag() const { return m_bCorrectionFlag; }
    void SetCorrectionFlag(uint8_t flag) { m_bCorrectionFlag = flag; }
    float GetCorrectionValue() const { return m_fCorrectionValue; }
    void SetCorrectionValue(float value) { m_fCorrectionValue = value; }
    // Stored when positive and different from the stored rank.
    void SetGuildRank(uint8_t rank) {
        if (rank > 0 && rank != m_GuildRank) m_GuildRank = rank;
    }
    // Leaving a guild takes the rank display away.
    void ClearGuildRank() { m_GuildRank = 0; }
    void SetGuildId(uint32_t id) { m_GuildId = id; }
    void SetGuildName(const std::string& name) { m_GuildName = name; }
    // 1-5 (5: the master's grade); 0 without a guild.
    void SetGuildGrade(int32_t grade) { m_GuildGrade = grade; }
    void SetExtraText(const std::string& text) { m_ExtraText = text; }
    void SetShopTitle(const std::string& text) { m_ShopTitle = text; }
    // 0 while no automatic action runs.
    void SetAutoActionState(int32_t state) { m_AutoActionState = state; }
    int32_t GetAutoActionState() const { return m_AutoActionState; }
    // The server's setting byte of a player (record and 0x170B) is its carried-weight level.
    void SetPartySetting(uint8_t v) {
        m_PartySetting = v;
        SetWeightLevel(v);
    }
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
    int32_t GetGuildGrade() const { return m_GuildGrade; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    const std::string& GetShopTitle() const { return m_ShopTitle; }
    uint8_t GetPartySetting() const { return m_PartySetting; }
    uint32_t GetStatueValue() const { return m_StatueValue; }
    uint32_t GetStatueKind() const { return m_StatueKind; }
    uint8_t GetStatueFlag() const { return m_StatueFlag; }
    uint16_t GetMonsterValue16() const { return m_MonsterValue16; }
    uint32_t GetMonsterValue32() const { return m_MonsterValue32; }
    const uint32_t* GetNpcValues() const { return m_NpcValues; }
    uint32_t GetTrapValue() const { return m_TrapValue; }
    uint8_t GetStateVariant() const { return m_StateVariant; }
    bool IsGuildRelationMarkShown() const { return m_bGuildRelationMark != 0; }
    // 0 while no timed action (a cast, a crafting step) runs; the gauges show their remaining time
    // only while it is set.
    int32_t GetTimedActionState() const { return m_TimedActionState; }
    void SetTimedActionState(int32_t state) { m_TimedActionState = state; }

    // Server movement
    void SetNetworkState(StateID state) { m_NetworkState = state; }
    StateID GetNetworkState() const { return m_NetworkState; }
    void SetRunFlag(uint8_t run) { m_bRunFlag = run; }
    uint8_t GetRunFlag() const { return m_bRunFlag; }
    // The target a server move names is the target controller's first target.
    void SetServerTarget(const HalixID2& target);
    HalixID2 GetServerTarget() const;
    void SetServerPosition(const D3DXVECTOR3& position) { m_ServerPosition = position; }
    void SetFacingTarget(const D3DXVECTOR3& facing) { m_FacingTarget = facing; }
    const D3DXVECTOR3& GetFacingTarget() const { return m_FacingTarget; }

    // World picking: the mouse-over light the picks turn on.
    EntityMouseOverLight& GetMouseOverLight() { return m_MouseOverLight; }
    const EntityMouseOverLight& GetMouseOverLight() const { return m_MouseOverLight; }
    EntityMouseOverLight m_MouseOverLight;
    // Attack and name rules (this entity is the one that asks, the local player at every call).
    bool IsAttackable(const NetEntityClass2* target) const;
    std::string GetNameShownTo(const NetEntityClass2* target) const;
    bool HasPvPFlagBit0() const;
    bool HasPvPFlagBit1() const;
    bool IsObserver() const;
    // True and stored when the motion is a social motion and the state allows one.
    bool RequestSocialMotion(int32_t motionId);
    int32_t GetPendingSocialMotion() const;
    // The item pet that follows this player, by key (null key: none).
    bool HasItemPet() const { return !m_ItemPetKey.IsNull(); }
    const HalixID2& GetItemPetKey() const { return m_ItemPetKey; }
    void SetItemPetKey(const HalixID2& key) { m_ItemPetKey = key; }
    // The pet's follow step for this frame (players only).
    void UpdateItemPet();

    // Sends a report message whose writer reads this entity (0x1207 and the other position reports).
    void SendEntityReport(uint16_t id);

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
    int32_t m_nHitNoticeState = 0;
    double m_dKilledAt = 0.0;
    uint8_t m_bCorrectionFlag = 0;
    float m_fCorrectionValue = 0.0f;
    D3DXVECTOR3 m_ServerPosition{0, 0, 0};
    D3DXVECTOR3 m_ServerRotation{0, 0, 0};
    StateID m_ResumeState;
    float m_fCombatStanceTime = 0.0f;
    HalixID2 m_InteractionAsked;
    HalixID2 m_InteractionThird;
    uint8_t m_AttackKind = 1;
    uint16_t m_nPartsMode = 0;
    uint8_t m_bLookEffectAShown = 0;
    uint8_t m_bLookEffectBShown = 0;
    int32_t m_nEquipEffectType = 0;
    float m_fSpeedScale = 1.0f;
    uint8_t m_bMoveTargetFlag = 0;
    int32_t m_nMoveMode = 0;
    int32_t m_TimedActionState = 0;
    CollisionWalker m_Walker;
    int m_nSolverResult = 0;
    // Hit results on targets, knock-back and push-apart, struck and death states
    uint8_t m_bOwnPushPending = 0;
    uint8_t m_bTargetPushPending = 0;
    D3DXVECTOR3 m_TargetPushPoint{0, 0, 0};
    D3DXVECTOR3 m_OwnPushPoint{0, 0, 0};
    inline static D3DXVECTOR3 s_Viewer{0, 0, 0};

    // State handlers: general and network-command states
    double m_dIdleActionTime = 0.0;
    double m_dIdleActionDelay = 0.0;
    D3DXVECTOR3 m_ReturnPosition{0, 0, 0};

private:
    // The effects an entity of its kind shows from its set-up on (monster, ground item, class, trap).
    void PlaySetupEffects();
    HalixID2 m_ItemPetKey;
    int32_t m_nCraftType = 0;
    int32_t m_nCraftExp = 0;
    int32_t m_nCraftLevel = 0;
    int32_t m_nCollectLevel = 0;
    int32_t m_nCollectGrade = 0;
    int32_t m_nProcessingType = 0;
    // The animation commands of the playing animation, made on the first change.
    std::unique_ptr<EntityActionCommands> m_pActionCommands;
    // Filled by an animation start since the last progress step: a state's reload then has nothing to add.
    uint8_t m_bActionCommandsFresh = 0;
    void AdvanceActionCommands();

    // Target pursuit and command start
    void ClearPursuitTargets();
    void ReportPositionIfMoved(uint16_t id);
    void ReturnCurrentCommand(NetCommandRecord* command);

    // State handlers: general and network-command states
    void StartState(uint32_t state);
    void FinishState();
    bool ApplyMessageRule(EntityMessage* message, uint32_t next);
    bool ApplyMoveMessageRule(EntityMessage* message);
    bool ApplyCommandMessageRule(EntityMessage* message);
    void ApplyHeading();
    bool LocalPositionChanged() const;
    void ReportMove(int32_t mode);
    void ReportStop(bool useMoveTargetFlag);
    void ApplyRunEffect(int flag);
    void RefreshHands(bool refresh);
    int RestrictionCheck(uint32_t pullState);
    void StopHere();
    void ReleaseCommand();
    void CheckMounted();
    void ResetHidingAllowance();
    void ContinueAttack();
    void SendPushEndReport(uint32_t pusherSerial, uint32_t pushedSerial, int16_t skill,
                           const D3DXVECTOR3& at);
    void CompleteQueuedCommands();
    NetEntityClass2* FindCommandTarget() const;
    NetEntityClass2* FindSkillTarget() const;
    void EnterCommandHitState(uint32_t state);
    void FaceCommandTargetOrClear();
    bool HandleRunState(int event, EntityMessage* message);
    bool HandleWalkState(int event, EntityMessage* message, uint32_t state);
    bool HandleChaseState(int event, EntityMessage* message);
    bool HandleStandState(int event, EntityMessage* message);
    bool HandleSeatedState(int event, EntityMessage* message, uint32_t state);
    bool HandleUseState(int event, EntityMessage* message, uint32_t state);
    bool HandleFishingState(int event, EntityMessage* message, uint32_t state);
    bool HandleGatheringState(int event, EntityMessage* message, uint32_t state);
    void RunMoveReports(float lagThreshold, bool useKeyboardFlag);
    bool HandleCastState(int event, EntityMessage* message);
    bool HandleFireState(int event, EntityMessage* message);
    bool HandleMeleeSkillState(int event, EntityMessage* message);
    bool HandleProjectileSkillState(int event, EntityMessage* message);
    bool HandleChargeState(int event, EntityMessage* message);
    bool HandlePullState(int event, EntityMessage* message);
    bool HandleMultiTargetState(int event, EntityMessage* message);
    bool HandleKnockedBackState(int event, EntityMessage* message);
    bool HandlePulledState(int event, EntityMessage* message, uint32_t state);
    bool HandleRestrictionState(int event, EntityMessage* message, uint32_t state);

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
    int32_t m_GuildGrade = 0;
    std::string m_ExtraText;
    std::string m_ShopTitle;
    int32_t m_AutoActionState = 0;
    uint8_t m_PartySetting = 0;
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
    D3DXVECTOR3 m_FacingTarget{0, 0, 0};
};
