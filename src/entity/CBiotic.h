#pragma once
// The living entity: hit and mana points, the stat record, the swing and struck timing and the
// animation each state plays.
// The skill and effect state is the skill library's slot manager, made through SkillSlotHooks.
// Every living entity owns its targeting record (CBioticTarget).
#include <cstdint>
#include <memory>

#include "entity/CAniSFManager.h"
#include "entity/CBioticTarget.h"
#include "entity/EntityObjectClass.h"

struct EntityStatRecord {
    uint8_t m_Level = 30;
    int16_t m_A[8] = {1000, 1000, 1000, 1000, 1000, 1000, 0, 0};
    int16_t m_V[7] = {};
    int32_t m_MaxHP = 0;
    int32_t m_W1 = 0;
    int32_t m_MaxMP = 0;
    int32_t m_W2 = 0;
    int16_t m_S1 = 0;
    int16_t m_MoveSpeed = 0;
    int16_t m_S2 = 0;
    int32_t m_W3 = 1;
    int32_t m_X1 = 0, m_X2 = 0;
    uint8_t m_F[4] = {};
    // The local player's own: experience, points left to spend and money.
    float m_ExperiencePercent = 0.0f;
    uint16_t m_StatPoints = 0;
    int16_t m_SkillPoints = 0;
    uint64_t m_Money = 0;
    // The class number the last class change gave.
    int16_t m_ClassNumber = 0;
    // Monsters killed towards the next bonus step (0-99), sent with the experience.
    int32_t m_MonsterKills = 0;
};

class CSkillSlotManager;

// The skill library lies above the entities: it installs how a living entity's skill slot manager
// is made, destroyed and updated. Entities made before the install have none.
struct SkillSlotHooks {
    CSkillSlotManager* (*create)(CBiotic* owner) = nullptr;
    void (*destroy)(CSkillSlotManager* manager) = nullptr;
    void (*update)(CSkillSlotManager* manager) = nullptr;
    // The level the manager's level-raising effect adds (0 without one).
    int32_t (*levelBonus)(const CSkillSlotManager* manager) = nullptr;
    // The aura pass: roles (SceneGraphEntity::kAuraReceiver/kAuraSource), radius and in-aura flag.
    uint32_t (*auraRoles)(const CSkillSlotManager* manager) = nullptr;
    float (*auraRadius)(const CSkillSlotManager* manager) = nullptr;
    void (*setInAura)(CSkillSlotManager* manager, bool inAura) = nullptr;
};

class CBiotic : public EntityObjectClass {
public:
    CBiotic();
    ~CBiotic() override;

    static void SetSkillSlotHooks(const SkillSlotHooks& hooks);
    CSkillSlotManager* GetSkillSlotManager() const { return m_pSkillSlots; }
    // The special state byte: 11 to 13 keep the entity from being a skill target.
    int32_t GetSpecialState() const { return m_SpecialState; }
    // The per-frame skill work (effect expiry, request time-outs).
    void UpdateSkillSlots();
    // What the skill state adds to the level; 0 without a skill state.
    int32_t GetSkillLevelBonus() const;
    uint32_t GetSceneAuraRoles() const override;
    float GetSceneAuraRadius() const override;
    void SetSceneInAura() override;

    void ChangeAnimation(uint32_t state, uint32_t argument) override;

    int32_t GetHP() const { return m_nHP; }
    int32_t GetSceneHitPoints() const override { return m_nHP; }
    int32_t GetMaxHP() const { return m_nMaxHP; }
    int32_t GetMP() const { return m_nMP; }
    int32_t GetMaxMP() const { return m_nMaxMP; }
    void SetHP(int32_t v) { m_nHP = v > 0 ? v : 0; }
    void SetMP(int32_t v) { m_nMP = v > 0 ? v : 0; }
    void SetMaxHP(int32_t v) { m_nMaxHP = v; }
    void SetMaxMP(int32_t v) { m_nMaxMP = v; }
    EntityStatRecord* GetStats() const { return m_pStats.get(); }
    CAniSFManager* GetAniSF() const { return m_pAniSF.get(); }
    // Applies the 50-byte stat block of the server's stat messages (bounds-checked).
    void ApplyStatBlock(const uint8_t* block, size_t size);
    // The base running speed the stat record keeps (the console's forward speed, set by the class with
    // feature 72), cut to 16 bits.
    int16_t BaseRunSpeed() const;
    // The animation id and looping flag a living entity plays in a state.
    static int32_t AnimationForState(uint32_t state, bool* loop);

    // The busy window (system-clock seconds): busy while the busy time is below the busy end time.
    float GetBusyTime() const { return m_fBusyTime; }
    float GetBusyEndTime() const { return m_fBusyEndTime; }
    void SetBusyTimes(float busy, float end) {
        m_fBusyTime = busy;
        m_fBusyEndTime = end;
    }
    bool IsBusy() const { return m_fBusyTime < m_fBusyEndTime; }

    // Targeting: the record and what the scene graph and the collision queries read of it.
    CBioticTarget& GetBioticTarget() const { return *m_pTarget; }
    bool HasSceneTargetObject() const override { return m_pTarget->HasTarget(); }
    HalixID2 GetSceneTargetKey() const override { return m_pTarget->GetTarget(); }
    HalixID2 GetScenePendingTargetKey() const override { return m_pTarget->GetPendingTarget(); }
    void ClearSceneTargets() override { m_pTarget->ClearTargets(); }
    void ClearScenePendingTarget() override { m_pTarget->ClearPendingTarget(); }
    HalixID2 GetSceneTarget() const override { return m_pTarget->GetTarget(); }
    HalixID2 GetSceneAttackableTarget() const override { return m_pTarget->GetAttackableTarget(); }

protected:
    float m_fBusyTime = 0.0f;
    float m_fBusyEndTime = 0.0f;
    int32_t m_nMaxHP = 100;
    int32_t m_nHP = 100;
    int32_t m_nMaxMP = 100;
    int32_t m_nMP = 100;
    std::unique_ptr<EntityStatRecord> m_pStats;
    CBiotic* m_pOwnerBack;
    std::unique_ptr<CAniSFManager> m_pAniSF;
    CSkillSlotManager* m_pSkillSlots = nullptr;
    uint8_t m_SpecialState = 0;
    void (*m_pDestroySkillSlots)(CSkillSlotManager*) = nullptr;
    std::unique_ptr<CBioticTarget> m_pTarget;
};

bool IsMonsterOrTrapKind(const HalixID2* id);
bool IsPetKind(const HalixID2* id);
D3DXVECTOR3* CrossVectors(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
float DotVectors(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
void RotateMatrixY(float* matrix16, float angle);
D3DXVECTOR3* TransformPoint(D3DXVECTOR3* out, const float* matrix16, const D3DXVECTOR3* point);
