#pragma once
// One network command (an attack result or an action) with its per-target results, and the pool the
// records come from. The record is plain data: the read functions fill it, the command manager queues
// it, the entity code plays it.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

// One target of an attack result (48 bytes on the wire).
struct HitResult {
    static constexpr uint32_t kHit = 2;
    static constexpr uint32_t kKilled = 3;
    static constexpr uint32_t kAlwaysShown = 4;
    static constexpr uint32_t kSuppressed = 5;

    uint32_t m_State = 0;  // 2 hit, 3 killed, 4 always shown, 5 not shown
    HalixID2 m_Target;
    uint32_t m_ResultCode = 0;
    int32_t m_TotalDamage = 0;
    uint16_t m_Value = 0;
    uint32_t m_Sequence = 0;
    int32_t m_HitPointsLeft = 0;
    int32_t m_ManaLeft = 0;
    int32_t m_BaseDamage = 0;
    int32_t m_ExtraDamage = 0;
    uint8_t m_Flag = 0;

    bool IsKilled() const { return m_HitPointsLeft <= 0; }
};
static_assert(sizeof(HitResult) == 48);

struct ActionInfo {
    uint8_t m_Kind = 0;
    uint16_t m_Code = 0;

    bool IsNotKindOne() const { return m_Kind != 1; }
    bool IsListedCode() const { return IsListedCode(m_Code); }
    bool IsSecondListCode() const { return IsSecondListCode(m_Code); }
    // Action codes whose leftover commands carry nothing to play.
    static bool IsListedCode(int32_t code);
    // The skills that play in the attack states besides the listed ones.
    static bool IsSecondListCode(int32_t code);
};

struct NetCommandAction {
    static constexpr uint8_t kAttackAction = 4;
    static constexpr uint8_t kSkillCommand = 3;
    static constexpr uint8_t kSkillEnd = 1;

    HalixID2 m_Actor;
    uint16_t m_ActionCode = 0;
    uint8_t m_ActionType = 0;
    uint8_t m_Reserved[12] = {};
    uint8_t m_ActionValue = 0;
    uint8_t m_TargetCount = 0;
    HalixID2 m_FirstTarget;
};

// Field order: the three words the swing timing reads come first (kind, action code, attack kind).
struct NetCommandRecord {
    static constexpr int kMaxTargets = 10;
    static constexpr int32_t kAction = 0;
    static constexpr int32_t kAttackResult = 1;
    static constexpr int32_t kEmpty = 2;
    static constexpr int kActionBodySize = 2094;
    static constexpr uint8_t kEmptySkillState = 5;

    int32_t m_FirstWord = kAction;  // kind
    int32_t m_ActionId = 0;         // action code (skill id; 0 for a plain attack)
    uint8_t m_ActionKind = 0;       // attack kind
    // Network commands
    HalixID2 m_Entity;
    uint32_t m_ActionValue = 0;
    uint32_t m_AidItemId = 0;
    uint8_t m_AidItemCount = 0;
    uint8_t m_TargetCount = 0;
    HitResult m_Targets[kMaxTargets] = {};
    uint8_t m_Spare = 0;
    NetCommandAction m_Action;
    uint8_t m_ActionBody[kActionBodySize] = {};
    uint8_t m_bShown = 0;
    // The skill part of an action command, as the entity code reads it (the action messages fill it).
    uint8_t m_ItemSkillFlag = 0;
    uint16_t m_SkillId = 0;
    uint8_t m_SkillPhase = 0;
    uint8_t m_SkillLevel = 0;
    // The skill-use record's state byte: 5 in an empty record, until a skill message fills it.
    uint8_t m_SkillState = kEmptySkillState;
    uint8_t m_bCancel = 0;  // set when the client gives the skill up
    D3DXVECTOR3 m_GroundPoint{0, 0, 0};
    // The skill target first, then its extra targets; the count covers both.
    uint8_t m_SkillTargetCount = 0;
    HalixID2 m_SkillTargets[kMaxTargets + 1];

    int32_t Kind() const { return m_FirstWord; }
    // The valid target entries (never more than the record holds).
    int TargetCount() const { return m_TargetCount < kMaxTargets ? m_TargetCount : kMaxTargets; }
    int GetUsableTargetCount() const { return TargetCount(); }
    // The action id is the skill id (0 plain attack) and the attack kind the action code (4: no hit to show).
    uint16_t GetSkillId() const { return static_cast<uint16_t>(m_ActionId); }
    uint8_t GetActionCode() const { return m_ActionKind; }
    // The action part: its kind byte (1 a near action) and its code.
    ActionInfo GetActionInfo() const { return ActionInfo{m_ActionKind, static_cast<uint16_t>(m_ActionId)}; }
    // The extra-target entries follow the primary target: one fewer than the count, none for a count of 0.
    int GetUsableExtraTargetCount() const {
        const int n = m_SkillTargetCount == 0 ? 0 : m_SkillTargetCount - 1;
        return n < kMaxTargets ? n : kMaxTargets;
    }
    bool HasPresentableHit() const;
    bool AreAllTargetsKilled() const;
    void CopyAttackTo(NetCommandRecord& destination) const;
    // Back to the empty state a pooled record has.
    void ResetForPool();
};
using NetCommand = NetCommandRecord;

class NetCommandPool {
public:
    static constexpr int kStartCount = 200;
    static constexpr int kGrowCount = 30;
    static constexpr size_t kReserved = 5244;

    explicit NetCommandPool(int initialCount = kStartCount);
    ~NetCommandPool();
    NetCommandPool(const NetCommandPool&) = delete;
    NetCommandPool& operator=(const NetCommandPool&) = delete;

    // The one pool of the running client (created on first use).
    static NetCommandPool& Global();
    NetCommandRecord* Acquire();
    void Release(NetCommandRecord* record);
    int FreeCount() const { return static_cast<int>(m_Free.size()); }

private:
    std::vector<NetCommandRecord*> m_Free;
};
