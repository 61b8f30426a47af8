#pragma once
// Every living entity's skills: the learned skills (owned), the skills in use, the skill effects lying
// on the entity (owned), the running toggle and stance, and the fixed skill-id sets the rest of the
// client asks about. One lock guards the maps, the list and the two current pointers; event hooks,
// deletions and stops run after it is released.
// The request queue is only held (the skill use requests fill it); a pending request that the server
// leaves unanswered for four seconds is ended on the client's own decision (EndSkill).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "item/SkillTables.h"
#include "platform/d3d9/D3DXMath.h"

class CBiotic;
class NetEntityClass2;
class CPlayer;
struct SkillRequestItem;
struct SkillUseRecord;

// The 32-byte effect record of the server messages, held field by field (Read and Write give the bytes).
struct SkillEffectRecord {
    static constexpr size_t kSize = 32;
    uint16_t skillId = 0;
    uint8_t level = 0;
    // timeGetTime milliseconds.
    uint32_t startTime = 0;
    uint8_t carried7[4] = {};
    uint8_t kind = 5;
    uint32_t durationMs = 0;
    uint32_t casterId = 0;
    uint8_t carried20[12] = {};

    // False (and nothing read) when fewer than 32 bytes are given.
    static bool Read(const uint8_t* data, size_t size, SkillEffectRecord* out);
    void Write(uint8_t* out32) const;
};

struct SkillRequest {
    int32_t skillId = 0;
    HalixID2 target;
    float position[3] = {};
    uint8_t forceAttack = 0;
};

struct SkillPosition {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// An entry of CollectEffectIcons: the 16 bytes of a learned skill from its id on.
struct SkillIconEntry {
    uint16_t skillId = 0;
    uint8_t level = 0;
    uint8_t points = 0;
    uint8_t state = 0;
    uint32_t stateTime = 0;
    uint8_t bonusLevel = 0;
    uint32_t expiry = 0;
};

class CSkillEvent {
public:
    virtual ~CSkillEvent() = default;
    virtual void OnSkillSlotEvent(int /*kind*/, LearnedSkill* /*skill*/, int32_t /*value*/) {}
    virtual void OnSkillStateEvent(int /*kind*/, LearnedSkill* /*skill*/, int32_t /*value*/) {}
    // Kind 7: the record is about to be deleted.
    virtual void OnSkillEffectEvent(int /*kind*/, SkillEffectRecord* /*record*/, int32_t /*value1*/,
                                    int32_t /*value2*/) {}
};

class CSkillSlot : public CSkillEvent {
public:
    static constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
    enum SkillEventKind {
        kEventListed = 0,
        kEventIdle = 1,
        kEventCooling = 2,
        kEventCasting = 3,
        kEventUsed = 4
    };
    static constexpr int kEffectRemoved = 7;

    CSkillSlot();
    ~CSkillSlot() override;
    CSkillSlot(const CSkillSlot&) = delete;
    CSkillSlot& operator=(const CSkillSlot&) = delete;

    // Id classes.
    static bool IsNormalSkillId(uint32_t id) { return id >= 1 && id <= 32767; }
    static bool IsNormalEffectId(uint32_t id) {
        return (id >= 1 && id <= 32767) || (id >= 32769 && id <= 32839);
    }
    static bool IsSpecialId(uint32_t id) { return id >= 36865 && id <= 36939; }
    // Kept by the "unguarded" clears unless all is asked (effects and skills alike).
    static bool IsGuardedId(uint32_t id);
    // The tree position of a class code, and the masked variant's.
    static int ClassPosition(uint32_t classCode) {
        return static_cast<int>(((classCode >> 3) & 7) * 4 + (classCode & 3));
    }
    static int MaskedClassPosition(uint32_t classCode) {
        return static_cast<int>(((classCode >> 3) & 7) * 4 + ((classCode & 2) ? 1 : (classCode & 3)));
    }

    virtual int ClearOrdinarySkills(int32_t arg);
    virtual int ClearOrdinaryEffects(int32_t arg);
    virtual int32_t ActivateSkill(uint16_t skillId, int32_t targetValue);
    virtual int32_t StopSkill(uint16_t skillId, int32_t arg);
    virtual int InsertSkillEffect(const SkillEffectRecord& record);
    virtual int32_t GetManaPoints() = 0;
    virtual int32_t GetHealthPoints() = 0;
    virtual int32_t GetMaxHealthPoints() = 0;
    virtual void Update();
    virtual int GetSkillEffects(SkillEffectRecord* out, int max);
    virtual int ResetLearnedSkills(bool erase);
    virtual int RemoveTreeSkills(uint32_t classCode, std::vector<uint16_t>* removedIds);
    virtual int ClearAll(int32_t arg);
    virtual int ClearEffectsAndSkills(int32_t arg, bool all);
    virtual int ClearEffectsAndCurrent(int32_t arg, bool all);

    int RemoveTreeSkillsMasked(uint32_t classCode, std::vector<uint16_t>* removedIds);
    void DeleteLearnedSkills();
    bool RemoveSkillEffect(uint16_t skillId, int32_t a, int32_t b);
    int RemoveSpecialEffects(int32_t arg);
    int RemoveGuildSkills();
    // Every learned guild skill becomes usable; returns how many.
    int MarkGuildSkillsEnabled();

    // Takes ownership. A skill whose id is already learned replaces the old one, which is unlisted
    // and deleted.
    int AddLearnedSkill(LearnedSkill* skill);
    int AddLearnedSkillFromEntry(const LearnedSkillRecord& record);
    int AddToActiveList(LearnedSkill* skill);
    int RemoveFromActiveList(LearnedSkill* skill);
    // Unlists and unmaps; the caller owns (and deletes) the returned skill.
    LearnedSkill* RemoveLearnedSkill(uint16_t skillId);
    void ForgetSkill(uint16_t skillId);
    int32_t CanActivate(LearnedSkill* skill);

    // The base operations under the names the item code uses.
    int StopNormalSkills(int32_t arg) { return ClearOrdinarySkills(arg); }
    int RemoveNormalEffects(int32_t arg) { return ClearOrdinaryEffects(arg); }
    int32_t StartSkill(uint16_t skillId, int32_t arg) { return ActivateSkill(skillId, arg); }
    int InsertEffectRecord(const SkillEffectRecord& record) { return InsertSkillEffect(record); }
    int32_t GetAvailableCost() { return GetManaPoints(); }
    int32_t GetCurrentAmount() { return GetHealthPoints(); }
    int32_t GetMaximumAmount() { return GetMaxHealthPoints(); }
    int ResetNormalSkills(bool erase) { return ResetLearnedSkills(erase); }
    int DeleteSkillsOfClassSet(uint32_t code, std::vector<uint16_t>* ids) {
        return RemoveTreeSkills(code, ids);
    }
    int DeleteSkillsOfClassSetMasked(uint32_t code, std::vector<uint16_t>* ids) {
        return RemoveTreeSkillsMasked(code, ids);
    }
    int RemoveAllEffects(int32_t arg) { return ClearAll(arg); }
    int RemoveUnguardedEffectsAndStop(int32_t arg, bool all) { return ClearEffectsAndSkills(arg, all); }
    int RemoveUnguardedEffects(int32_t arg, bool all) { return ClearEffectsAndCurrent(arg, all); }
    // The owner died: what does not survive death (transformations, hidden states) ends.
    int EndEffectsOnDeath() { return RemoveUnguardedEffects(0, false); }
    bool RemoveEffectRecord(uint16_t id, int32_t a, int32_t b) { return RemoveSkillEffect(id, a, b); }
    void DropSkill(uint16_t skillId) { RemoveLearnedSkill(skillId); }
    int DeleteSpecialSkills() { return RemoveGuildSkills(); }
    int ListActiveSkill(LearnedSkill* skill) { return AddToActiveList(skill); }
    int InsertSkill(LearnedSkill* skill) { return AddLearnedSkill(skill); }
    int CreateSkill(const LearnedSkillRecord& record) { return AddLearnedSkillFromEntry(record); }
    void SetCooldownValues(uint16_t skillId, const SkillPosition& values) {
        SetGroundTargetPosition(skillId, values);
    }

    // Lookups: the pointers stay valid until the record is removed.
    LearnedSkill* FindSkill(uint32_t skillId) const;
    LearnedSkill* FindLearnedSkillLocked(uint32_t skillId) const { return FindSkill(skillId); }
    SkillEffectRecord* FindSkillEffect(uint32_t skillId) const;
    bool ContainsSkillEffect(uint32_t skillId) const { return FindSkillEffect(skillId) != nullptr; }
    bool HasSkillEffect(uint32_t skillId) const { return ContainsSkillEffect(skillId); }
    // Main thread only: walks the active list without the lock.
    LearnedSkill* FindActiveSkill(uint32_t skillId) const;
    LearnedSkill* FindActiveSkillLocked(uint32_t skillId) const;
    bool IsSkillActive(uint32_t skillId) const { return FindActiveSkillLocked(skillId) != nullptr; }
    SkillPosition GetGroundTargetPosition(uint16_t skillId) const;
    void SetGroundTargetPosition(uint16_t skillId, const SkillPosition& position);
    int CountEffectsOfGroup(uint16_t group) const;
    int CountGuildSkillEffects(uint32_t exceptId) const;
    size_t GetLearnedSkillCount() const;
    size_t GetActiveSkillCount() const;
    size_t GetSkillEffectCount() const;
    LearnedSkill* GetCurrentToggle() const;
    LearnedSkill* GetCurrentStance() const;
    std::vector<uint16_t> GetActiveSkillIds() const;
    std::vector<uint16_t> GetSkillEffectIds() const;

protected:
    // Erases under the lock what `take` selects; the caller raises the events and deletes.
    std::vector<SkillEffectRecord*> TakeEffects(const std::function<bool(const SkillEffectRecord&)>& take);
    void FinishRemovedEffects(std::vector<SkillEffectRecord*>& removed, int32_t a, int32_t b);
    std::vector<uint16_t> ActiveIdsWhere(const std::function<bool(const LearnedSkill&)>& pick) const;
    void StopSkills(const std::vector<uint16_t>& ids, int32_t arg);
    std::vector<uint16_t> GetLearnedSkillIds() const;
    // Under the lock: drop every list and current pointer that refers to the skill.
    void UnlistLocked(LearnedSkill* skill);
    // Called for every learned skill that is about to be deleted.
    virtual void OnLearnedSkillDeleting(LearnedSkill* /*skill*/) {}

    std::map<uint32_t, LearnedSkill*> m_LearnedSkills;
    std::list<LearnedSkill*> m_ActiveSkills;
    std::map<uint32_t, SkillEffectRecord*> m_SkillEffects;
    LearnedSkill* m_pCurrentToggle = nullptr;
    LearnedSkill* m_pCurrentStance = nullptr;
    std::map<uint16_t, SkillPosition> m_GroundTargets;
    mutable std::recursive_mutex m_Lock;
};

class CSkillSlotManager : public CSkillSlot {
public:
    // Restriction kinds of ClassifySkillEffect.
    enum Restriction { kNoRestriction = 0, kNoAttack = 1, kNoMove = 2, kNoAction1056 = 3, kNoAttack1072 = 4 };

    explicit CSkillSlotManager(CBiotic* owner = nullptr);
    ~CSkillSlotManager() override;

    CBiotic* GetOwner() const { return m_pOwner; }
    void SetOwner(CBiotic* owner) { m_pOwner = owner; }

    // The server activates skills.
    int32_t ActivateSkill(uint16_t, int32_t) override { return 0; }
    int32_t GetManaPoints() override { return 32767; }
    int32_t GetHealthPoints() override { return 32767; }
    int32_t GetMaxHealthPoints() override { return 32767; }
    void Update() override;
    // Effects 1070 and 1089 raise and drop the owner's circle fence (SkillSlotFenceEvents.cpp).
    int InsertSkillEffect(const SkillEffectRecord& record) override;
    void OnSkillEffectEvent(int kind, SkillEffectRecord* record, int32_t value1, int32_t value2) override;
    // Removes every effect of a kind other than 128 and 144 whose duration has passed at nowMs.
    int ExpireSkillEffects(uint32_t nowMs);

    int GetFirstQueuedSkill() const { return m_RequestQueue.empty() ? -1 : m_RequestQueue.front().skillId; }
    SkillRequest* GetQueuedRequest() { return m_RequestQueue.empty() ? nullptr : &m_RequestQueue.front(); }
    LearnedSkill* GetPendingRequest() const { return m_pPendingRequest; }
    void SetPendingRequest(LearnedSkill* skill) { m_pPendingRequest = skill; }
    void SetLastRequestTime(float seconds) {
        m_fLastRequestTime = seconds;
        m_bRequestLock = 1;
    }
    bool IsRequestLocked() const { return m_bRequestLock != 0; }

    bool IsAreaMember(const HalixID2& id) const;
    void AddAreaMember(const HalixID2& id);
    void RemoveAreaMember(const HalixID2& id);
    std::list<HalixID2> GetAreaMembers() const { return m_AreaMembers; }

    // Learning checks over the class's tree positions.
    static std::vector<int> ClassTreePositions(uint32_t classCode);
    bool CheckTreePrerequisite(int position, uint16_t skillId) const;
    bool CheckSkillPrerequisite(uint32_t classCode, uint16_t skillId, int level, int characterLevel) const;
    bool CheckDependents(int position, uint16_t skillId) const;
    bool CanLowerSkill(uint32_t classCode, int skillId, int level) const;

    // Fixed effect sets and what they mean for the entity.
    static bool IsInSetA(uint32_t id);
    static bool IsInSetB(uint32_t id);
    static bool IsInSetC(uint32_t id);
    static bool IsInSetD(uint32_t id);
    static bool IsInSetE(uint32_t id);
    static bool IsInSetF(uint32_t id);
    static bool IsInSetG(uint32_t id);
    static bool IsInExclusiveGroup(uint32_t id);
    static bool IsResurrectionSkill(uint32_t id);
    static bool IsPendingTargetSkill(uint32_t id);
    static bool IsOffensiveKind16Or144(uint32_t id);
    static bool IsServerAddableEffect(uint32_t id);

    bool HasEffectFromSetA() const;
    bool HasEffectFromSetA2() const;
    int GetSetAEffect() const;
    // The hiding effect to end: 1028 first, then 1102, 566, 16405, 36882, 36886, 40974; -1 when none.
    int GetHidingEffect() const;
    // False for attack skills, for id 0 and for an id the skill table does not know.
    static bool IsSupportSkill(uint32_t skillId);
    bool HasEffectFromSetB() const;
    bool HasEffectFromSetC() const;
    bool HasEffectFromSetD() const;
    bool HasEffectFromSetE() const;
    // The aura pass: sources spread an aura of their radius, receivers inside one get the in-aura flag.
    bool HasAuraSourceEffect() const { return HasEffectFromSetE(); }
    float GetAuraRadius() const;
    bool IsInAura() const { return m_bInAura != 0; }
    void SetInAura(bool inAura) { m_bInAura = inAura ? 1 : 0; }
    bool HasEffectFromSetF() const;
    bool HasEffectFromSetG() const;
    int GetEffectFromSetG() const;
    bool HasRestrictingEffect() const;
    bool HasSkillEffect1056() const { return HasSkillEffect(1056); }
    bool HasExclusiveGroupEffect() const;
    bool HasImmunityEffect() const;
    bool IsQueuedSkillImmunity() const;
    bool HasFenceEffect() const;
    bool IsRestrictedBy(uint32_t casterId) const;
    bool IsSetBOrCWithEffects(uint32_t id) const;
    bool IsEffectSuppressed(uint32_t id) const;
    bool IsInSpecialMode() const { return HasSkillEffect(16425) || HasSkillEffect(16406); }
    bool HasInputLockEffect() const { return HasSkillEffect(32830); }
    bool HasInputLockEffect2() const { return HasSkillEffect(32838); }
    // Whether the owner stays out of the local player's view; the local player itself never does.
    bool ShouldHideEntity(const CBiotic* localPlayer) const;
    int ClassifySkillEffect() const;
    int SendEffectStateMessage();
    static int ClassifyEffectIcon(uint32_t id);
    int CollectEffectIcons(SkillIconEntry* out, int max, uint8_t mask) const;
    float CalcSkillStatBonus() const;
    float GetActionSpeedFactor() const;
    float GetStanceEffectValue() const;
    float GetGuildBuffRate() const;
    // The share by which potion cool-downs shorten: the guild buff's rate.
    float GetCoolTimeReduction() const { return GetGuildBuffRate(); }
    static int GetGuildLevelTier(int guildLevel);

    // ---- Result codes: one chat line on channel 10 (and a voice for some codes). ----
    static int ReportSkillError(int32_t code);

    // ---- Use checks: each reports its refusal once and answers false; true to go on. ----
    // Offensive kinds 8, 48, 80 and the listed kind 16/144 ids; every other skill is beneficial.
    static bool IsBeneficialSkill(const SkillInfo* skill);
    static bool IsBeneficialSkillId(uint32_t skillId);
    bool CheckUseState(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckTarget(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckPlayerTarget(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckMonsterTarget(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckRange(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckMana(LearnedSkill* skill);
    bool CheckOwnPosition(LearnedSkill* skill);
    bool CheckTargetPosition(LearnedSkill* skill, NetEntityClass2* target);
    bool CheckPartyUse(LearnedSkill* skill);
    bool CheckFenceTarget(uint8_t kind);
    bool CheckSpecialModeSkill(uint32_t skillId);
    bool CheckWeaponRequirement(uint32_t skillId);
    bool CheckAmmunition(LearnedSkill* skill);
    bool CheckGuildEffectLimit(uint32_t skillId);
    bool CheckGuildWarZone(uint32_t skillId);
    bool CheckGuildSkillCost(uint32_t skillId);

    // ---- Use requests (the local player's manager only). ----
    // Non-zero when the use was queued or sent.
    int UseSkill(uint32_t skillId);
    int UseSkillChecked(uint32_t skillId);
    bool ProcessRequestQueue();
    bool SendQueuedRequest(const SkillRequest& request);
    bool SendToggleRequest(const SkillRequest& request);
    bool SendTargetRequest(const SkillRequest& request);
    bool SendCastRequest(const SkillRequest& request);
    bool SendGroundRequest();
    bool SendItemSkillRequest(uint32_t skillId, const SkillRequest& request);
    bool IsQueuedAreaSkill() const;
    bool IsQueuedGroundSkill() const;
    int32_t GetQueuedAreaSize() const;
    float GetQueuedAreaRadius() const;
    void SetQueuedPosition(const D3DXVECTOR3& position);
    void CancelQueuedSkills();
    // The player gave up a cast (a ground click, Escape): the other name of RequestCastCancel, which asks
    // the server to break off a long cast.
    void CheckCooldownMismatch();
    void HandleUseResult(int32_t result, uint16_t skillId);
    // The same under the names the game frame's ground aiming uses.
    int GetPendingSkillId() const { return GetFirstQueuedSkill(); }
    bool IsGroundTargetPending() const { return IsQueuedAreaSkill(); }
    bool IsGroundTargetTypeA() const { return IsQueuedGroundSkill(); }
    int32_t GetGroundTargetRange() const { return GetQueuedAreaSize(); }
    void SetGroundTargetPoint(const D3DXVECTOR3& point) { SetQueuedPosition(point); }
    float GetGroundTargetRadius() const { return GetQueuedAreaRadius(); }
    bool CastAtGroundTarget() { return SendGroundRequest(); }

    // ---- What the server says about skills and effects. ----
    // 1 when the effect went into the map; 0 for an unknown skill or a refused insertion.
    int AddSkillEffect(const SkillEffectRecord& record);
    // False when the id is out of range or no such effect lies on the entity.
    bool EndSkillEffect(uint16_t skillId);
    // Guild skills' own consequences for the local player, then AddSkillEffect or EndSkillEffect.
    int AddGuildSkillEffect(SkillEffectRecord record);
    bool EndGuildSkillEffect(uint16_t skillId);
    // Guild skills and their effects go (the guild is left or gone).
    void ClearGuildEffects();
    // The dissolution reply's name for it.
    void ReloadGuildSkills() { ClearGuildEffects(); }
    // The local player knows the skill at level 0 with one point.
    void GrantSkill(uint16_t skillId);
    // The player acts while casting: 0x1608 asks the server to break off a cast with more than a
    // second left. True when it went out.
    bool RequestCastCancel();
    // Hands an effect's start (phase 6), end (7) or value (8) to the presentation: the target is the
    // owner, or with casterAsTarget a caster above the player id range; a held stance's end has none.
    void PresentEffect(const SkillEffectRecord& effect, uint8_t phase, bool casterAsTarget);
    void ApplySkillUse(const SkillUseRecord& use, bool present);
    // A learned record for a skill the server says is cast (phase 3) or used (phase 4); false for
    // any other phase, which creates nothing.
    bool CreateSkillFromUse(const SkillUseRecord& use, uint8_t level);
    // A skill an entity in view has switched on: applied without presentation.
    void ApplyActiveSkillEntry(uint16_t skillId, uint8_t level);
    void BeginSkillCast(const SkillUseRecord& use);
    void BeginSkillCooldown(const SkillUseRecord& use);
    void HandleSkillEnd(const SkillUseRecord& use);
    // body46: an effect value message; the owner's hit points never drop below 1 through it.
    void ApplySkillValue(const uint8_t* body46, size_t size);
    void EndSkill(uint16_t skillId);
    void EndAllActiveSkills();
    void LoadLearnedSkill(const LearnedSkillRecord& entry);
    void RestartExclusiveGroupCooldowns(uint16_t skillId, uint8_t state);
    // Effects a refresh message may put on again (the known part of the set).
    static bool IsRefreshableSkill(uint32_t id);
    // The reader's name for a switched skill taking effect.
    void UpdateSkillEffect(const SkillUseRecord& use, bool present) { ApplySkillUse(use, present); }
    uint16_t GetCastingSkill() const { return m_nCastingSkill; }
    // Set by SetLocalPlayer or found from the owner being the scene's local player.
    bool IsLocalPlayerManager() const;

    // ---- Learning, lowering and resetting (the local player's manager). ----
    // Sends the learn request 0x1601 when points, prerequisites and no pending request allow it; true
    // when it went out.
    bool LearnSkill(uint16_t skillId);
    bool IsLearnRequestPending() const { return m_bLearnRequestPending != 0; }
    bool CanLowerSkillWithMessage(uint16_t skillId);
    // mode < 0 only asks whether the skill sits at level 0 with a bonus level.
    bool LowerSkillLevel(uint16_t skillId, int mode);
    void HandleLearnResult(int32_t result, uint16_t skillId, uint8_t level, uint8_t enabled, int16_t points);
    void GuildSkillLearned(uint16_t skillId, uint8_t enabled, int16_t points);
    // Guild skills, learned by the guild master with money, guild points and items.
    bool LearnGuildSkill(uint16_t skillId);
    bool CanLearnGuildSkill(uint16_t skillId);
    bool CheckGuildLearnLevel(uint16_t skillId);
    bool CheckGuildPoints(uint16_t skillId);
    bool CheckGuildLearnCost(uint16_t skillId);
    // The guild master's map skill 36935 with the two values the world-map windows give.
    void UseGuildMapSkill(int32_t first, int32_t second);
    // The guild skills became usable: their quick-slot icons are drawn again and each is marked enabled.
    void EnableGuildSkills();
    // Each learned guild skill is handed to the refresh (the quick slots' icons of it).
    void RefreshGuildSkillIcons(const std::function<void(LearnedSkill& skill)>& refresh);
    void ClearAllSkills(bool erase);
    void ResetClassSkills();
    void ResetSkills(int kind);
    // The ability erase's answer: the same reset under the erase window's name.
    void ApplyAbilityErase(int mode) { ResetSkills(mode); }
    // The player's class code: the owner's type word.
    uint32_t GetClassCode() const { return OwnerTypeWord(); }
    // The visible consequences of effects go with them (the resets call it).
    void ResetEntityAppearance();

    // ---- Tooltips into the information box (window 84). ----
    struct TooltipLine {
        std::string text;
        int32_t colour = 13;
    };
    static constexpr int32_t kTooltipPlain = 13;
    static constexpr int32_t kTooltipUnmet = 14;
    // The lines alone, for the builders below (and the tests).
    std::vector<TooltipLine> ComposeSkillTooltip(uint32_t skillId, const LearnedSkill* shown) const;
    std::vector<TooltipLine> ComposeEffectIconTooltip(uint32_t skillId, int level) const;
    // Guild skills (36865-36939) only; others give nothing.
    std::vector<TooltipLine> ComposeGuildSkillTooltip(uint32_t skillId) const;
    static std::vector<TooltipLine> ComposeSkillEffectTooltip(const SkillEffectRecord& effect,
                                                              uint32_t nowMs);
    void BuildSkillTooltip(uint32_t skillId, const LearnedSkill* shown) const;
    void BuildEffectIconTooltip(uint32_t skillId, int level) const;
    void BuildGuildSkillTooltip(uint32_t skillId) const;
    static constexpr int32_t kTooltipUnusable = 20;
    // Seconds left of an effect at nowMs: 0 once run out, the whole duration before its start.
    static uint32_t RemainingEffectSeconds(const SkillEffectRecord& effect, uint32_t nowMs);
    static void FormatThousands(uint32_t value, std::string& out);

    // Whether a player's item manager is casting an item use; installed by the item windows' owner.
    static void SetUseItemCastingQuery(std::function<bool(const CBiotic*)> query);

protected:
    void OnLearnedSkillDeleting(LearnedSkill* skill) override;

private:
    static std::function<bool(const CBiotic*)>& UseItemCastingQuery();
    bool IsImmunityEffect(uint32_t id) const;
    bool OwnerIsPlayer() const;
    uint32_t OwnerTypeWord() const;
    uint16_t CurrentStanceId() const;
    // Value n of the level record of the effect's level; 0 when absent or the level is 7 or more.
    uint32_t EffectValue(const SkillEffectRecord& record, int n) const;
    uint32_t StanceValue(int n) const;
    template <typename Pred>
    bool AnyEffect(Pred pred) const {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (const auto& [id, rec] : m_SkillEffects)
            if (pred(id)) return true;
        return false;
    }

    // The use (or, for skills that consume items, the item use) of a targeted or cast request; pending
    // only when it went out.
    bool SendUseRequest(LearnedSkill* skill, const SkillRequest& request, uint32_t targetId,
                        const D3DXVECTOR3& position);
    // The request has gone out: pending, cool-down start and request lock stamped now.
    void MarkRequestSent(LearnedSkill* skill);
    // A targeted request leaves the marked-target mode and selects its target.
    void LeaveMarkedTarget(CPlayer* player, const HalixID2& target);
    // The first carried item of a kind in the local player's inventories; false when none.
    bool FindCarriedItem(uint32_t itemKind, SkillRequestItem* out) const;
    // What every reset does first: effects, quick-slot icons, the skills in use and the queue go.
    void ClearSkillsInUse();
    // The owner is a player whose guild id is its own id.
    bool IsOwnerGuildMaster() const;

    std::list<SkillRequest> m_RequestQueue;
    LearnedSkill* m_pPendingRequest = nullptr;
    HalixID2 m_LastRequestTarget;
    float m_fLastRequestTime = 0.0f;
    uint8_t m_bRequestLock = 0;
    // The force-attack key as the last use found it.
    uint8_t m_bForceAttack = 0;
    int m_nLastItemSendResult = 1;
    uint16_t m_nCastingSkill = 0;
    std::list<HalixID2> m_AreaMembers;
    uint8_t m_bLearnRequestPending = 0;
    // Cleared every frame, set again by the entity manager's aura pass.
    uint8_t m_bInAura = 0;
    CBiotic* m_pOwner = nullptr;
};

// The active-effect tooltip of the skill state window, into window 84.
void BuildSkillEffectTooltip(const SkillEffectRecord& effect);
