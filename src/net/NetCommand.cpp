/*
 * Answers questions about a filled command record, recycles records through a pool, and holds the
 * slot for the installed entity link. HasPresentableHit asks that link whether targets still
 * exist, so its answer can change with the scene. Records leave the pool through Acquire and come
 * back through Release, which empties them.
 */
#include "net/NetCommand.h"

#include "net/AbsentNetEntityLink.h"
#include "net/NetEntityLink.h"

namespace {

constexpr uint32_t kPresentFirstSilentResult = 0x201;
constexpr uint32_t kPresentLastSilentResult = 0x206;
constexpr uint32_t kPresentMissedResult = 0x202;

}  // namespace

bool ActionInfo::IsListedCode(int32_t code) {
    switch (code) {
        case 0x0401:
        case 0x4001:
        case 0x4A81:
        case 0x4A82:
        case 0x4A83:
        case 0x4A84:
        case 0x8001:
        case 0x8005:
        case 0x8006:
        case 0x8008:
        case 0x800B:
            return true;
        default:
            return false;
    }
}

bool ActionInfo::IsSecondListCode(int32_t code) {
    return code == 0x803F || code == 0x8044 || code == 0xA005;
}

bool NetCommandRecord::HasPresentableHit() const {
    // Both cases are decided before the target count is read, so they hold even for a record
    // without targets.
    if (m_Targets[0].m_State == HitResult::kAlwaysShown || m_ActionKind == 4) return true;
    const int count = TargetCount();
    if (count == 0) return false;
    NetEntityLink& link = NetEntityLink::Get();
    bool anyFound = false;
    // One existing target is enough; the loop stops at the first one found.
    for (int i = 0; i < count && !anyFound; ++i) anyFound = link.EntityExists(m_Targets[i].m_Target);
    if (!anyFound) return false;
    // For a plain attack of kind 1, a missed first target settles the answer, whatever the other
    // targets hold.
    if (m_ActionKind == 1 && m_ActionId == 0 && m_Targets[0].m_ResultCode == kPresentMissedResult)
        return false;
    for (int i = 0; i < count; ++i) {
        // Codes 0x201 to 0x206 show nothing. With targets 0x203 and 0x207, the second lies outside
        // the range and makes the result true.
        uint32_t code = m_Targets[i].m_ResultCode;
        if (code < kPresentFirstSilentResult || code > kPresentLastSilentResult) return true;
    }
    return false;
}

// Judges by hit points left, not by m_State; a record with no targets gives true.
bool NetCommandRecord::AreAllTargetsKilled() const {
    for (int i = 0; i < TargetCount(); ++i)
        if (m_Targets[i].m_HitPointsLeft > 0) return false;
    return true;
}

// Copies the attack part only: the destination keeps its action body, skill fields and target
// entries past the count. A stored count of 12 arrives as 10.
void NetCommandRecord::CopyAttackTo(NetCommandRecord& d) const {
    d.m_FirstWord = m_FirstWord;
    d.m_Entity = m_Entity;
    d.m_bShown = m_bShown;
    d.m_ActionKind = m_ActionKind;
    d.m_ActionId = m_ActionId;
    d.m_ActionValue = m_ActionValue;
    d.m_AidItemId = m_AidItemId;
    d.m_AidItemCount = m_AidItemCount;
    d.m_TargetCount = static_cast<uint8_t>(TargetCount());
    for (int i = 0; i < TargetCount(); ++i) d.m_Targets[i] = m_Targets[i];
    d.m_Spare = m_Spare;
    d.m_Action = m_Action;
}

void NetCommandRecord::ResetForPool() {
    m_FirstWord = kEmpty;
    m_Entity.Reset();
    m_ActionKind = 0;
    m_ActionId = 0;
    m_ActionValue = 0;
    m_AidItemId = 0;
    m_AidItemCount = 0;
    m_TargetCount = 0;
    m_Spare = 0;
    m_bShown = 0;
    // Stale target states would make a reused record presentable.
    for (HitResult& t : m_Targets) t = HitResult();
    m_ItemSkillFlag = 0;
    m_SkillId = 0;
    m_SkillPhase = 0;
    m_SkillLevel = 0;
    m_SkillState = kEmptySkillState;
    m_bCancel = 0;
    m_GroundPoint = D3DXVECTOR3(0, 0, 0);
    m_SkillTargetCount = 0;
    for (HalixID2& t : m_SkillTargets) t.Reset();
    m_Action = NetCommandAction();
}

NetCommandPool::NetCommandPool(int initialCount) {
    m_Free.reserve(kReserved);
    for (int i = 0; i < initialCount; ++i) {
        auto* r = new NetCommandRecord();
        r->ResetForPool();
        m_Free.push_back(r);
    }
}

// Frees only records in the free list; those still acquired belong to their holders.
NetCommandPool::~NetCommandPool() {
    for (NetCommandRecord* r : m_Free) delete r;
}

NetCommandPool& NetCommandPool::Global() {
    static NetCommandPool s_Pool;
    return s_Pool;
}

// An empty pool grows by 30 records, hands out one and keeps 29. The record released last is
// reused first.
NetCommandRecord* NetCommandPool::Acquire() {
    if (m_Free.empty()) {
        for (int i = 0; i < kGrowCount; ++i) {
            auto* r = new NetCommandRecord();
            r->ResetForPool();
            m_Free.push_back(r);
        }
    }
    NetCommandRecord* r = m_Free.back();
    m_Free.pop_back();
    return r;
}

// Release a record once only: a second call would list it twice and let two callers share it.
void NetCommandPool::Release(NetCommandRecord* record) {
    if (!record) return;
    record->ResetForPool();
    m_Free.push_back(record);
}

namespace {

NetEntityLink*& InstalledNetEntityLinkSlot() {
    static NetEntityLink* s_Link = nullptr;
    return s_Link;
}

}  // namespace

NetEntityLink& NetEntityLink::Get() {
    static AbsentNetEntityLink s_Null;
    NetEntityLink* link = InstalledNetEntityLinkSlot();
    return link ? *link : s_Null;
}

// Stores the pointer without taking ownership, so the link must outlive its use; null brings the
// absent link back.
void NetEntityLink::Install(NetEntityLink* link) {
    InstalledNetEntityLinkSlot() = link;
}
