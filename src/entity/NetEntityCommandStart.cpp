// Taking the next network command: the attack and skill states it requests, the wait for a cast to
// finish, the phases of a skill command, and the report of a riding player's skill that cannot show.
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/FloatToInt.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CNetCommandManager.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// Takes the front network command of an entity and turns it into a state change. StartNextCommand
// looks at the queue without removing anything, and a false answer for a cast still in progress
// leaves the command there for a later call. Action commands go through a target check before they
// become current, while skill commands become current first and then branch on their phase. The
// shared m_pCurrentCommand admits one command at a time, and ReturnCurrentCommand both removes a
// command from the manager and frees that slot. Skill timing, animations and effects come from
// hooks that may be unset, so a default stands in for each answer.
bool StartHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

bool IsBowSkill(uint16_t skill) {
    return skill == 544 || skill == 4103 || skill == 4106 || skill == 4134 || skill == 4140;
}

bool IsRangedFireSkill(uint16_t skill) {
    switch (skill) {
        case 258:
        case 289:
        case 306:
        case 309:
        case 310:
        case 311:
        case 319:
        case 323:
        case 4123:
        case 32778:
        case 36893:
            return true;
        default:
            return false;
    }
}

// A skill whose attack plays in the attack states.
bool IsAttackStateSkill(uint16_t skill) {
    return ActionInfo::IsListedCode(skill) || ActionInfo::IsSecondListCode(skill);
}

// Without the system object the answer is 0.0, which makes a cast look as if it had just begun.
double SecondsSinceCast(const NetEntityClass2& e) {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetElapsedTime() - e.GetCastStartTime() : 0.0;
}

// True while a known skill with a cast time is still casting (whole seconds).
bool CastStillRunning(NetEntityClass2& e, uint16_t skill) {
    if (StartHas(&e, 293)) return false;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    const int32_t t = h.skillCastTimeMs ? h.skillCastTimeMs(&e, skill, -1) : -1;
    if (t <= 0) return false;
    return static_cast<double>(t / 1000) > SecondsSinceCast(e);
}

void HandSkillEffect(NetEntityClass2* e, const NetCommandRecord& c, uint8_t phase) {
    if (auto& update = GetNetEntityPursuitHooks().updateSkillEffect) update(e, c, phase);
}

// The first match wins, so the order of the tests is the priority: a point that is both in the
// prison and on a dungeon tile reads "In Prison". The phase only changes the wording of the last
// fallback.
const char* PlaceText(const D3DXVECTOR3& p, uint8_t phase) {
    if (CRegionAttrMap* regions = GetRegionAttrMap()) {
        if (regions->IsInPrison(p)) return "In Prison";
        if (regions->IsInFishingZone(p)) return "In FishingZone";
        if (regions->IsInFreeBattleZone(p)) return "In FreeBattleZone";
        if (regions->IsInGuildWarZone(p)) return "In GuildWarZone";
        if (regions->IsInLacon4F(p)) return "In Lacon 4F";
        if (regions->IsInDuckDungeon(p)) return "In Duck Dungeon";
        if (regions->IsInWorldCupZone(p)) return "In WorldCup Zone";
        if (CRegionAttrMap::IsDungeonTile(FloatToCell(p.x / CRegionAttrMap::kTileSize),
                                          FloatToCell(p.z / CRegionAttrMap::kTileSize)))
            return "In Dungeon";
    }
    if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance())
        if (terrain->TestAttribute(1, p.x, p.y, p.z)) return "In Safe Zone";
    if (CRegionAttrMap* regions = GetRegionAttrMap())
        if (regions->HasTileAt(p)) return "In Field?? Where??";
    return phase == 3 ? "In Valid World" : "In Valid World ??";
}

}  // namespace

// The pointer is compared after the removal but not read through, so this holds even if the
// manager has let go of the record. Callers copy what they need, such as the skill number, before
// they come here.
void NetEntityClass2::ReturnCurrentCommand(NetCommandRecord* command) {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance()) manager->RemoveCommand(command);
    if (m_pCurrentCommand == command) m_pCurrentCommand = nullptr;
}

bool NetEntityClass2::StartNextCommand() {
    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    if (!manager) return false;
    NetCommandRecord* c = manager->GetFrontCommand(m_ID);
    if (!c) return false;
    // A player's action kind is rewritten from the weapon in hand: 2 with a ranged weapon, 1
    // otherwise. The listed bow skills stay at 1 even with a ranged weapon, and kind 4 is left as
    // it came.
    if (IsPlayer() && c->m_ActionKind != 4)
        c->m_ActionKind = HasRangedWeapon() && !IsBowSkill(c->GetSkillId()) ? 2 : 1;
    if (c->Kind() == 0) {
        // Only phase 4 waits for the cast. The other phases start at once, since they do not
        // depend on its end.
        if (c->m_SkillPhase == 4 && CastStillRunning(*this, c->m_SkillId)) return false;
        return StartSkillCommand(c);
    }
    if (c->Kind() == 1) {
        const uint16_t skill = c->GetSkillId();
        // Plain attacks (skill 0) and listed codes have no cast to wait for. Other skills stay in
        // the queue until their cast time has passed.
        if (skill != 0 && !ActionInfo::IsListedCode(skill) && CastStillRunning(*this, skill)) return false;
        return StartActionCommand(c);
    }
    return false;
}

// One living target is enough, and the search stops at the first. If none is left, the command is
// returned to the manager and the entity loses its targets, so the caller must not touch the
// record after a false answer.
bool NetEntityClass2::CheckActionTargets(NetCommandRecord* c) {
    if (c->m_ActionKind == 4) return true;
    for (int i = 0; i < c->TargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(c->m_Targets[i].m_Target);
        if (!target || target->IsDead()) continue;
        if (IsPlayer() && !IsLocalPlayer()) Services().Targeting().SetTarget(this, target->GetID());
        return true;
    }
    Services().Targeting().ClearTargets(this);
    Services().Targeting().ClearSelectedTarget(this);
    const uint16_t skill = c->GetSkillId();
    // The local player's skill still gets its phase 4 effect update although no state will show
    // it. This has to come before the command is returned, because the update reads the record.
    if (IsLocalPlayer() && skill != 0 && !ActionInfo::IsListedCode(skill)) HandSkillEffect(this, *c, 4);
    ReturnCurrentCommand(c);
    m_pCurrentCommand = nullptr;
    return false;
}

bool NetEntityClass2::StartActionCommand(NetCommandRecord* c) {
    // A first target in state 4 ends the command before any target is looked up. The local player
    // keeps its targets here; other entities have theirs cleared.
    if (c->m_ActionKind != 4 && c->TargetCount() > 0 && c->m_Targets[0].m_State == 4) {
        if (!IsLocalPlayer()) Services().Targeting().ClearTargets(this);
        ReturnCurrentCommand(c);
        m_pCurrentCommand = nullptr;
        return false;
    }
    if (!CheckActionTargets(c)) return false;
    // Another command is still being carried out. This one has not been removed from the manager,
    // so it can be taken again later.
    if (m_pCurrentCommand) return false;
    m_pCurrentCommand = c;
    const uint16_t skill = c->GetSkillId();
    const bool ranged = c->GetActionInfo().IsNotKindOne();
    // A plain attack is the one case that sets m_AttackKind; attack-state skills go to the same
    // two states and leave it alone.
    if (skill == 0) {
        m_AttackKind = ranged ? 2 : 1;
        SetNextState(StateID(ranged ? 0x20004 : 0x20001));
        return true;
    }
    if (IsAttackStateSkill(skill)) {
        SetNextState(StateID(ranged ? 0x20004 : 0x20001));
        return true;
    }
    HandSkillEffect(this, *c, 4);
    Services().Skills().Notice(this, EntityStateNotice::kSkillFireEffectsStart, skill);
    uint32_t state = 0xE0003;
    if (c->m_ActionKind == 4) {
        state = 0xE0003;
    } else if (ranged) {
        // The ranged test comes before the checks on single skills. Ranged 258 is switched to
        // action kind 1 and gets 0xE0003, and ranged 1074 gets 0xE0004; 1074 reaches 0xE0007 only
        // when it is not ranged.
        if (IsRangedFireSkill(skill)) {
            c->m_ActionKind = 1;
            state = 0xE0003;
        } else {
            state = 0xE0004;
        }
    } else if (skill == 1074 || skill == 1076) {
        state = 0xE0007;
    } else if (skill == 2060) {
        state = 0xE0005;
    }
    SetNextState(StateID(state));
    return true;
}

bool NetEntityClass2::StartSkillCommand(NetCommandRecord* c) {
    if (m_pCurrentCommand) return false;
    // The command becomes current before the phases run, because ApplySkillResult works on
    // m_pCurrentCommand and not on an argument.
    m_pCurrentCommand = c;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    SkillServices& skills = Services().Skills();
    const uint16_t skill = c->m_SkillId;
    // An item's skill only updates the effect for its phase. It changes no state, so the command
    // is finished at once and the slot is free again.
    if (c->m_ItemSkillFlag) {
        HandSkillEffect(this, *c, c->m_SkillPhase);
        ReturnCurrentCommand(c);
        return false;
    }
    const bool riding = IsPlayer() && Services().ItemWindows().IsUseItemCasting(this);
    switch (c->m_SkillPhase) {
        case 1:
            if (h.handleSkillEnd) h.handleSkillEnd(this, *c);
            ReturnCurrentCommand(c);
            return false;
        case 2:
            HandSkillEffect(this, *c, 2);
            skills.Notice(this, EntityStateNotice::kSkillCastEffectsStop, skill);
            SetNextState(StateID(0x60006));
            ReturnCurrentCommand(c);
            return true;
        case 3: {
            if (riding) {
                SendRidingReport("Riding State Skill Casting!", 3);
                return false;
            }
            // Another player's first cast of a skill comes before any record of it: the command's level
            // names the level record then.
            const int32_t castMs = h.skillCastTimeMs ? h.skillCastTimeMs(this, skill, c->m_SkillLevel) : -1;
            // The command stays current only if there is both a cast time and a cast animation.
            // With either missing it is returned below, though startCast has already run when just
            // the animation was absent.
            if (castMs > 0) {
                if (h.startCast) h.startCast(this, *c);
                const int32_t animation = h.skillAnimation ? h.skillAnimation(this, skill, false) : -1;
                if (animation >= 0) {
                    skills.Notice(this, EntityStateNotice::kSkillCastEffectsStart, skill);
                    SetNextState(StateID(0xE0001));
                    return true;
                }
            }
            ReturnCurrentCommand(c);
            return false;
        }
        case 4: {
            if (riding) {
                SendRidingReport("Riding State Skill Active!", 4);
                return false;
            }
            HandSkillEffect(this, *c, 4);
            skills.Notice(this, EntityStateNotice::kSkillFireEffectsStart, skill);
            const int32_t animation = h.skillAnimation ? h.skillAnimation(this, skill, true) : -1;
            // A player without a fire animation has no state that would apply the result later, so
            // it is applied here. ApplySkillResult must run before ReturnCurrentCommand, which
            // clears the pointer it reads.
            if (IsPlayer() && animation < 0) {
                if (h.skillLevelValue && h.skillLevelValue(this, skill, 9) != 0) ApplySkillResult(skill);
                auto& ask = GetNetEntityStateHooks().sendEffectStateMessage;
                const int restriction = ask ? ask(this) : 0;
                // Restriction 4 has its own state, 0 leads to 0x60006, and other values leave the
                // present state untouched. Skill 4132 also keeps the present state when there is
                // no restriction.
                if (restriction == 4)
                    SetNextState(StateID(riding ? 0x6001D : 0x6001C));
                else if (restriction == 0 && skill != 4132)
                    SetNextState(StateID(0x60006));
                if (IsLocalPlayer()) Services().Targeting().ClearSelectedTarget(this);
                ReturnCurrentCommand(c);
                return true;
            }
            uint32_t state = 0xE0002;
            if (skill == 174 || skill == 192)
                state = 0xE0005;
            else if (skill == 1072 && IsPlayer())
                state = 0xE0006;
            SetNextState(StateID(state));
            return true;
        }
        default:
            return true;
    }
}

void NetEntityClass2::SendRidingReport(const char* subject, uint8_t phase) {
    const char* place = PlaceText(m_Position, phase);
    D3DXVECTOR3 me(0, 0, 0);
    // The local player's position goes next to that of the reported entity. Without a scene graph
    // or a local player it stays at 0, 0, 0.
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        if (auto* local = dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer())) me = local->GetPosition();
    char body[1024];
    std::string item;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    // The text starts with the name of the item in use, or with the entity's number when no name
    // is found. snprintf cuts the text to the 1024 byte buffer.
    if (h.useItemName && h.useItemName(this, &item))
        std::snprintf(body, sizeof body, "%s %s Me(x:%f, y:%f, z:%f), Bug(x:%f, y:%f, z:%f)", item.c_str(),
                      place, me.x, me.y, me.z, m_Position.x, m_Position.y, m_Position.z);
    else
        std::snprintf(body, sizeof body, "%d %s Me(x:%f, y:%f, z:%f), Bug(x:%f, y:%f, z:%f)",
                      static_cast<int>(m_ID.m_ID), place, me.x, me.y, me.z, m_Position.x, m_Position.y,
                      m_Position.z);
    SendBugReport(0, subject, body);
}

// An effect of set 'D' keeps the present state, and so does one of set 'B', though there the local
// player may still run its first queued skill. Only an entity free of both loses its targets and
// changes state.
void NetEntityClass2::EndSkillCommand() {
    auto holds = [this](char set) { return EntityHasEffectFromSet(this, set); };
    if (holds('D')) return;
    if (holds('B')) {
        uint16_t skill = 0;
        HalixID2 target;
        if (IsLocalPlayer() && Services().Skills().FirstQueuedSkill(*this, &skill, &target)) RunQueuedSkill();
        return;
    }
    Services().Targeting().ClearTargets(this);
    const bool riding = IsPlayer() && Services().ItemWindows().IsUseItemCasting(this);
    SetNextState(StateID(riding ? 0x60014 : 0x50003));
}
