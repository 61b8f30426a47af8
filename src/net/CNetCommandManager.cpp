/*
 * Queues the combat and skill commands received for each entity until the entity code presents or
 * applies them. An attack result message is decoded into a pooled record and added to its
 * attacker's queue; from there GetFrontCommand offers it, ShowAttackResult writes its texts, and
 * the apply methods carry out its effects and return the record to the pool. A queue owns its
 * records, so a pointer obtained from it is stale once the record has been applied or removed.
 * Everything that touches the world or the interface goes through NetEntityLink.
 */
#include "net/CNetCommandManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/FormatText.h"
#include "net/CEntityMessageRouter.h"
#include "net/NetEntityLink.h"

namespace {

constexpr int32_t kHitChatKind = 9;
constexpr float kHitInfoSeconds = 0.12f;
constexpr int32_t kHitTargetWindowId = 20;
constexpr int32_t kHitKillRecordWindowId = 12;
constexpr uint32_t kHitDeathState = 0x80001;
constexpr uint32_t kHitMissedResult = 0x202;
constexpr uint32_t kHitItemUsedBit = 0x100;

struct HitStrikeRow {
    uint32_t code;
    int32_t kind;
    int32_t textA;
    int32_t textB;
};
// Result codes shown as a strike mark instead of damage numbers. textA is the chat text when the
// local player is the attacker, textB when the local player is the target.
constexpr HitStrikeRow kHitStrikeRows[] = {
    {0x103, 1, 1603, 1604}, {0x104, 3, 1612, 1605}, {0x107, 5, 912, 913}, {0x105, 6, 909, 909}};

// These action codes produce neither damage numbers nor a damage line. A strike row or the 0x10A
// notice is still shown for them.
bool IsSilentHitDamageCode(int32_t code) {
    return code == 177 || code == 308 || code == 1031 || code == 2093;
}

std::string HitNumberText(int32_t value) {
    return std::to_string(value);
}

}  // namespace

CNetCommandManager::CNetCommandManager(NetCommandPool& pool) : m_Pool(pool) {
    s_pInstance = this;
}

CNetCommandManager::~CNetCommandManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
    // Records still queued are deleted here rather than handed back to the pool.
    for (auto& [key, record] : m_Players) delete record;
    for (auto& [key, record] : m_Others) delete record;
}

// The upper 16 bits of the type select the map. Each lookup must use the same id the record was
// queued under, so m_Entity must not change while the record is queued.
CNetCommandManager::Queue& CNetCommandManager::QueueOf(const HalixID2& entity) {
    return (entity.m_Type >> 16) == kPlayerKind ? m_Players : m_Others;
}

const CNetCommandManager::Queue& CNetCommandManager::QueueOf(const HalixID2& entity) const {
    return (entity.m_Type >> 16) == kPlayerKind ? m_Players : m_Others;
}

// Matches by pointer among the records of one entity, since several can share the key. A miss
// returns the end of that entity's own map, so callers must compare with
// QueueOf(command->m_Entity).end(). The command is dereferenced first and therefore has to be a
// live record.
CNetCommandManager::Queue::iterator CNetCommandManager::Find(NetCommandRecord* command) {
    Queue& queue = QueueOf(command->m_Entity);
    auto [first, last] = queue.equal_range(command->m_Entity);
    for (auto it = first; it != last; ++it)
        if (it->second == command) return it;
    return queue.end();
}

void CNetCommandManager::Release(Queue::iterator it) {
    NetCommandRecord* record = it->second;
    // Erase before releasing: the map is chosen from the record's own m_Entity, which can't be
    // relied on once the pool has the record back.
    QueueOf(record->m_Entity).erase(it);
    m_Pool.Release(record);
}

void CNetCommandManager::AddCommand(NetCommandRecord* command) {
    if (!command) return;
    command->m_bShown = 0;
    // Equal keys keep their insertion order.
    QueueOf(command->m_Entity).emplace(command->m_Entity, command);
}

int CNetCommandManager::CountCommands(const HalixID2& entity) const {
    return static_cast<int>(QueueOf(entity).count(entity));
}

// Returns the first record worth presenting and leaves it queued. Records ahead of it that fail
// all three tests are released on the way without being applied, so this call can shorten the
// queue. For example, an attack result with no presentable hit and action id 0 is dropped.
NetCommandRecord* CNetCommandManager::GetFrontCommand(const HalixID2& entity) {
    Queue& queue = QueueOf(entity);
    for (auto it = queue.lower_bound(entity); it != queue.end() && it->first == entity;) {
        NetCommandRecord* record = it->second;
        if (record->Kind() == NetCommandRecord::kAction) return record;
        if (record->Kind() == NetCommandRecord::kAttackResult && record->HasPresentableHit()) return record;
        if (record->m_ActionId != 0 && !ActionInfo::IsListedCode(record->m_ActionId)) return record;
        // The successor is taken first because erasing invalidates the current iterator.
        auto next = std::next(it);
        queue.erase(it);
        m_Pool.Release(record);
        it = next;
    }
    return nullptr;
}

// A command that is not in its queue is left alone and not released, which avoids returning a
// record twice. The two integers are ignored.
void CNetCommandManager::RemoveCommand(NetCommandRecord* command, int, int) {
    if (!command) return;
    auto it = Find(command);
    if (it != QueueOf(command->m_Entity).end()) Release(it);
}

void CNetCommandManager::RemoveAllCommands(const HalixID2& entity) {
    Queue& queue = QueueOf(entity);
    auto [first, last] = queue.equal_range(entity);
    for (auto it = first; it != last; ++it) m_Pool.Release(it->second);
    queue.erase(first, last);
}

// The record leaves its queue before it is applied, so the entity code may touch the queue meanwhile.
void CNetCommandManager::Apply(NetCommandRecord* command, bool all, NetEntityLink& link) {
    const HalixID2 entity = command->m_Entity;
    if (command->Kind() == NetCommandRecord::kAttackResult) {
        CEntityMessageRouter* router = CEntityMessageRouter::GetInstance();
        // Targets that no longer exist are skipped one by one, so the rest still get their new
        // life and mana.
        for (int i = 0; i < command->TargetCount(); ++i) {
            const HitResult& hit = command->m_Targets[i];
            if (!link.EntityExists(hit.m_Target)) continue;
            link.ApplyLifeMana(hit.m_Target, 0, hit.m_Sequence, hit.m_HitPointsLeft, hit.m_ManaLeft);
            // A target left with 0 hit points gets the death state message, one left with 1 does
            // not. The zero delay makes the router deliver it inside this call, after the life
            // value has been set.
            if (hit.m_HitPointsLeft < 1 && router)
                router->SendDelayedEntityMessage(0.0f, CEntityMessageRouter::kStateMessage, hit.m_Target,
                                                 entity, StateID(kHitDeathState));
        }
        if (command->m_ActionId != 0 && link.EntityExists(entity))
            link.ExecuteNetCommand(entity, command, command->m_ActionId);
    } else if (command->Kind() == NetCommandRecord::kAction) {
        if (command->m_Action.m_ActionType == NetCommandAction::kAttackAction) {
            // A skill end is handled only when the whole queue is being applied; ApplyCommand
            // passes false, so there it is consumed without effect.
            if (command->m_ActionId != 0) link.ExecuteNetCommand(entity, command, command->m_ActionId);
        } else if (all && command->m_Action.m_ActionType == NetCommandAction::kSkillEnd) {
            link.HandleSkillEnd(entity, *command);
        }
    }
}

void CNetCommandManager::ApplyCommand(NetCommandRecord* command) {
    if (!command) return;
    auto it = Find(command);
    if (it == QueueOf(command->m_Entity).end()) return;
    // Once the record is out of the queue, a RemoveCommand on it from the entity code finds
    // nothing, so the release below stays the only one. The caller's pointer is stale after this
    // method.
    QueueOf(command->m_Entity).erase(it);
    Apply(command, false, NetEntityLink::Get());
    m_Pool.Release(command);
}

void CNetCommandManager::ApplyAllCommands(const HalixID2& entity) {
    Queue& queue = QueueOf(entity);
    NetEntityLink& link = NetEntityLink::Get();
    // The search starts over each round because applying a command may change the queue and
    // invalidate a kept iterator. Commands added for this entity meanwhile are applied in the same
    // call.
    for (auto it = queue.find(entity); it != queue.end(); it = queue.find(entity)) {
        NetCommandRecord* command = it->second;
        queue.erase(it);
        Apply(command, true, link);
        m_Pool.Release(command);
    }
    // The entity's current command (if any) went back to the pool with the rest; a stale pointer would
    // later release whichever command reuses that record.
    link.ClearCurrentCommand(entity);
}

// Removes the first queued skill command whose action id equals the 16-bit code at offset 8 of the
// body. A failed read changes nothing, and later records with the same code stay queued.
void CNetCommandManager::CancelSkillCommand(const HalixID2& entity, const uint8_t* body, int length) {
    ByteReader r(body, body && length > 0 ? static_cast<size_t>(length) : 0);
    r.Seek(8);
    const int32_t code = r.U16();
    if (!r.Ok()) return;
    Queue& queue = QueueOf(entity);
    for (auto it = queue.lower_bound(entity); it != queue.end() && it->first == entity; ++it) {
        NetCommandRecord* record = it->second;
        if (record->Kind() != NetCommandRecord::kAction || record->m_ActionId != code ||
            record->m_Action.m_ActionType != NetCommandAction::kSkillCommand)
            continue;
        NetEntityLink& link = NetEntityLink::Get();
        // For the local player the pending skill is cleared too, provided the code is one of the
        // player's skills.
        if (link.IsLocalPlayer(entity) && link.FindLocalSkill(code)) link.ClearPendingSkill();
        Release(it);
        return;
    }
}

// Looks ahead in the queue without changing it: true when a result not yet applied leaves one of
// the entity's effect targets with no hit points.
bool CNetCommandManager::HasPendingKillOnEffectTarget(const HalixID2& entity) const {
    const Queue& queue = QueueOf(entity);
    NetEntityLink& link = NetEntityLink::Get();
    for (auto it = queue.lower_bound(entity); it != queue.end() && it->first == entity; ++it) {
        const NetCommandRecord* record = it->second;
        for (int i = 0; i < record->TargetCount(); ++i) {
            const HitResult& hit = record->m_Targets[i];
            if (hit.m_HitPointsLeft <= 0 && link.IsEffectTarget(entity, hit.m_Target)) return true;
        }
    }
    return false;
}

// A target already chosen is never replaced.
void CNetCommandManager::AutoTarget(const HalixID2& attacker, NetEntityLink& link) {
    if (!link.CurrentTarget().IsNull()) return;
    link.SetPendingTarget(attacker);
    link.OpenWindow(kHitTargetWindowId, 0);
}

// Shows one target's result, so the caller steps through the indexes and must finish with the last
// one, which marks the record as shown. After that every call returns at once. A suppressed first
// target silences the whole attack result, not just its own entry.
void CNetCommandManager::ShowAttackResult(NetCommandRecord* command, int index) {
    if (!command || command->m_bShown) return;
    if (command->Kind() == NetCommandRecord::kAttackResult &&
        command->m_Targets[0].m_State == HitResult::kSuppressed)
        return;
    const int count = command->TargetCount();
    if (index < 0 || index >= count) return;

    NetEntityLink& link = NetEntityLink::Get();
    const HitResult& hit = command->m_Targets[index];
    const HalixID2 attacker = command->m_Entity;
    const bool attackerLocal = link.IsLocalPlayer(attacker);
    const bool targetLocal = link.IsLocalPlayer(hit.m_Target);
    const bool toAttacker = attackerLocal && link.EntityExists(hit.m_Target);
    // At most one of the two flags is set. When the local player is both attacker and target, the
    // attacker's wording wins; when neither side is local, only the marks and numbers appear,
    // without chat lines.
    const bool toTarget = !toAttacker && targetLocal && link.EntityExists(attacker);
    auto text = [&link](int32_t id) { return link.Text(id); };
    auto say = [&link](const std::string& line) { link.AddSystemMessage(line, kHitChatKind); };

    const HitStrikeRow* strike = nullptr;
    for (const HitStrikeRow& row : kHitStrikeRows)
        if (row.code == hit.m_ResultCode) strike = &row;

    if (strike) {
        link.AddStrikeInfo(hit.m_Target, std::string(), strike->kind, kHitInfoSeconds, 0);
        if (toAttacker) {
            say(FormatText("%s %s", link.DisplayName(hit.m_Target).c_str(), text(strike->textA).c_str()));
        } else if (toTarget) {
            say(FormatText("%s %s", link.DisplayName(attacker).c_str(), text(strike->textB).c_str()));
            AutoTarget(attacker, link);
        }
    } else if (!IsSilentHitDamageCode(command->m_ActionId)) {
        const int32_t code = command->m_ActionId;
        // The extra number is left empty for action code 0, where QueueFromMessage has already
        // forced the extra damage to 0.
        link.AddDamageInfo(hit.m_Target, HitNumberText(hit.m_BaseDamage),
                           code != 0 ? HitNumberText(hit.m_ExtraDamage) : std::string(),
                           hit.m_ResultCode == 0x102 ? 4 : 0, kHitInfoSeconds, code);
        const bool plain = code == 0 || code == 0x4001;
        const std::optional<std::string> skill = plain ? std::optional<std::string>() : link.SkillName(code);
        // A skill code without a known name writes no chat line, but the numbers above, the notice
        // state and the automatic targeting still apply.
        const bool writeLine = plain || skill.has_value();
        const char* skillName = skill ? skill->c_str() : "";
        if (toAttacker) {
            const std::string target = link.DisplayName(hit.m_Target);
            if (!writeLine) {
            } else if (plain) {
                say(FormatText("%s%s %d%s", target.c_str(), text(1201).c_str(), hit.m_TotalDamage,
                               text(1202).c_str()));
            } else if (ActionInfo::IsListedCode(code)) {
                // Listed codes show the two parts separately, others only the sum: base 120 and
                // extra 30 read as 120 + 30 here and as 150 in the branch below.
                say(FormatText("%s%s %d + %s %d %s", target.c_str(), text(1201).c_str(), hit.m_BaseDamage,
                               skillName, hit.m_ExtraDamage, text(1202).c_str()));
            } else {
                say(FormatText("%s%s %s%s %d%s", skillName, text(1204).c_str(), target.c_str(),
                               text(1201).c_str(), hit.m_TotalDamage, text(1202).c_str()));
            }
        } else if (toTarget) {
            if (link.HitNoticeState() == 3 && hit.m_TotalDamage > 0) link.SetHitNoticeState(4);
            const std::string name = link.DisplayName(attacker);
            if (!writeLine) {
            } else if (plain) {
                say(FormatText("%s%s %d%s", name.c_str(), text(1207).c_str(), hit.m_TotalDamage,
                               text(1203).c_str()));
            } else if (ActionInfo::IsListedCode(code)) {
                say(FormatText("%s%s %d + %s %d %s", name.c_str(), text(1207).c_str(), hit.m_BaseDamage,
                               skillName, hit.m_ExtraDamage, text(1203).c_str()));
            } else {
                say(FormatText("%s%s %s%s %d%s", name.c_str(), text(1205).c_str(), skillName,
                               text(1206).c_str(), hit.m_TotalDamage, text(1203).c_str()));
            }
            AutoTarget(attacker, link);
        }
    }

    // This code has no strike row, so its notice comes in addition to the damage output above.
    if (hit.m_ResultCode == 0x10A) {
        if (toAttacker) {
            say(FormatText("%s%s", link.DisplayName(hit.m_Target).c_str(), text(4313).c_str()));
        } else if (toTarget) {
            say(text(4312));
            AutoTarget(attacker, link);
        }
    }

    if (index == count - 1) command->m_bShown = 1;
}

// Decodes one attack result into a record, performs the effects that can't wait for presentation,
// and queues it. The attacker is stored even when there is no local player; everything else is
// skipped then.
void AttackResultInfo::QueueFromMessage(const uint8_t* body, int length) {
    // A short body reads as zeros beyond its end.
    uint8_t whole[kBodySize] = {};
    if (body && length > 0) std::copy(body, body + std::min(length, kBodySize), whole);
    ByteReader r(whole, sizeof(whole));
    m_Attacker.m_Type = r.U32();
    m_Attacker.m_ID = r.U32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return;

    const uint8_t attackKind = r.U8();
    const uint16_t actionCode = r.U16();
    const uint8_t actionValue = r.U8();
    const uint32_t aidItemId = r.U32();
    const uint8_t aidItemCount = r.U8();
    uint8_t count = r.U8();
    if (count > NetCommandRecord::kMaxTargets) {
        ClientLogOnce("net.attack-result.count", "attack result with %u targets; the first %d are used",
                      count, NetCommandRecord::kMaxTargets);
        count = NetCommandRecord::kMaxTargets;
    }
    HitResult hits[NetCommandRecord::kMaxTargets];
    for (int i = 0; i < count; ++i) {
        // Each entry gets its own reader at a fixed stride, so reading fewer fields than an entry
        // holds can't shift the next one.
        ByteReader e(whole + kEntriesOffset + i * kEntrySize, kEntrySize);
        HitResult& h = hits[i];
        h.m_Sequence = e.U32();
        h.m_Target.m_Type = e.U32();
        h.m_Target.m_ID = e.U32();
        h.m_ResultCode = e.U32();
        h.m_BaseDamage = e.I32();
        const int32_t extra = e.I32();
        h.m_HitPointsLeft = e.I32();
        h.m_ManaLeft = e.I32();
        h.m_Value = e.U16();
        h.m_Flag = e.U8() != 0 ? 1 : 0;
        // Without an action there is no extra part, and a negative one counts as 0: base 100 with
        // extra -5 gives a total of 100.
        h.m_ExtraDamage = actionCode == 0 ? 0 : std::max(extra, 0);
        // The extra part is never negative: only the top can be passed.
        h.m_TotalDamage =
            static_cast<int32_t>(std::min<int64_t>(int64_t{h.m_BaseDamage} + h.m_ExtraDamage, INT32_MAX));
    }

    const bool attackerLocal = link.IsLocalPlayer(m_Attacker);
    // When the local player's only target was missed and the player's state family is not 2, the
    // selection returns to the marked target, if that entity still exists.
    if (attackerLocal && count == 1 && link.CurrentState(m_Attacker).Family() != 2 &&
        hits[0].m_ResultCode == kHitMissedResult) {
        const HalixID2 mark = link.PlayerMarkTarget();
        if (!mark.IsNull() && link.EntityExists(mark)) {
            link.ClearTargets();
            link.SelectTargetChecked(mark);
        }
    }

    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    // Without a manager the record comes from the global pool. It is still filled in, because the
    // steps below have effects of their own, and is released at the end.
    NetCommandPool& pool = manager ? manager->Pool() : NetCommandPool::Global();
    NetCommandRecord* record = pool.Acquire();
    record->m_FirstWord = NetCommandRecord::kAttackResult;
    record->m_Entity = m_Attacker;
    record->m_TargetCount = count;
    for (int i = 0; i < count; ++i) record->m_Targets[i] = hits[i];
    record->m_ActionKind = attackKind;
    record->m_ActionId = actionCode;
    record->m_ActionValue = actionValue;
    record->m_AidItemId = aidItemId;
    record->m_AidItemCount = aidItemCount;

    if (attackKind == 2 && attackerLocal) {
        for (int i = 0; i < count; ++i) {
            // The test is on one bit, not the whole code: 0x102 and 0x10A carry it, 0x202 does
            // not. The count is set to the value from the message rather than reduced, so several
            // matching hits do no harm.
            if (!(hits[i].m_ResultCode & kHitItemUsedBit)) continue;
            const std::optional<int32_t> kind = link.AidItemAttribute(aidItemId);
            if (kind && (*kind == 29 || *kind == 30 || *kind == 34 || *kind == 167))
                link.SetAidItemCount(aidItemId, aidItemCount);
        }
    }

    if (actionCode != 0) {
        NetCommandAction& a = record->m_Action;
        a.m_Actor = m_Attacker;
        a.m_ActionCode = actionCode;
        a.m_ActionType = NetCommandAction::kAttackAction;
        a.m_ActionValue = actionValue;
        a.m_TargetCount = count;
        // With a count of 0 this copies the target of a default-constructed entry.
        a.m_FirstTarget = hits[0].m_Target;
    }

    for (int i = 0; i < count; ++i) {
        HitResult& h = record->m_Targets[i];
        if (!h.IsKilled()) {
            h.m_State = HitResult::kHit;
            continue;
        }
        h.m_State = HitResult::kKilled;
        // The time of death and the kill record are noted on arrival, before the hit is presented
        // or applied.
        if (link.IsLocalPlayer(h.m_Target)) link.SetKilledAt(link.ElapsedTime());
        if (link.WindowExists(kHitKillRecordWindowId)) link.AddKillRecord(m_Attacker, h.m_Target);
    }
    // This comes after the loop on purpose: the first target's state goes back to a plain hit,
    // while a kill already recorded for it stays.
    if (attackKind == 4) record->m_Targets[0].m_State = HitResult::kHit;

    // The manager's queue takes over the record; otherwise it must go back to the pool it came
    // from.
    if (manager)
        manager->AddCommand(record);
    else
        pool.Release(record);
}
