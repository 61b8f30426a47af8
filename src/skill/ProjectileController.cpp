/*
 * Carries one attack command from preparation to its hits. Start picks a flying effect from the
 * attacker's kind and weapon and borrows projectiles from the manager; Fire swaps the queued
 * command for a private copy and launches them; Update moves them and marks the finished ones.
 * Hits reach the attacker through ApplyHit, which can end the controller while its own methods are
 * still running, so code after a hit must check the state again. Reset returns everything borrowed
 * and makes the controller idle.
 */
#include "skill/ProjectileController.h"

#include <vector>

#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneEntityLookup.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CNetCommandManager.h"
#include "skill/AllInShotArrow.h"
#include "skill/CSkillSlotManager.h"
#include "skill/DrillShotArrow.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/ProjectileControllerManager.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr const char* kCommonArrow = "W_BArrow_common";
constexpr const char* kNoEffect = "NoEffectFile";

float Now() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

// A null result means no flying effect, whether the table is absent, the name is empty, the name
// is the "NoEffectFile" marker or the lookup finds nothing.
const ProgEffectDefinition* FindDefinition(const std::string& name) {
    GameEffectTable* table = GameEffectTable::GetInstance();
    if (table == nullptr || name.empty() || name == kNoEffect) return nullptr;
    return table->FindProgEffect(name.c_str());
}

// The weapon kind of the item in the attacker's weapon slot; -1 without one.
int32_t WeaponKind(NetEntityClass2& attacker) {
    const auto* player = dynamic_cast<const CPlayer*>(&attacker);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    const HalixItem* weapon = slots ? slots->GetItem(HalixItemSlotManager::kEquipInven, 5) : nullptr;
    return weapon ? weapon->GetAttribute(0) : -1;
}

int32_t ArrowType(NetEntityClass2& attacker) {
    const CSkillSlotManager* skills = attacker.GetSkillSlotManager();
    static constexpr uint32_t kArrowSkills[] = {19073, 19074, 19075, 19076};
    for (int i = 0; i < 4; ++i)
        if (skills && skills->IsSkillActive(kArrowSkills[i])) return 37 + i;
    return 42;
}

void StartAttackerEffect(NetEntityClass2& attacker, const std::string& name) {
    if (!name.empty()) CreateNamedEffect(&attacker, 0, name.c_str(), attacker.GetEffectList());
}

bool IsTrapShooter(uint32_t kind, uint32_t type) {
    return kind == 65 && (type == 9 || type == 10 || type == 15);
}

// Monsters and the shooting traps: their own launch effect, and the flying definition of their type.
const ProgEffectDefinition* MonsterDefinition(NetEntityClass2& attacker) {
    GameEffectTable* table = GameEffectTable::GetInstance();
    if (table == nullptr) return nullptr;
    const int32_t type = static_cast<int32_t>(attacker.GetID().m_Type & 0xFFFF);
    GameEffectEntry entry;
    table->GetMonsterEffect(type, 6, &entry);
    if (entry.IsValid()) CreateEntityGameEffect(&attacker, 0, entry, attacker.GetEffectList());
    return FindDefinition(table->GetMonsterEffectName(type, 9));
}

}  // namespace

ProjectileController::ProjectileController(ProjectileControllerManager* manager) : m_pManager(manager) {
    m_StartTime = Now();
}

ProjectileController::~ProjectileController() = default;

// The kind decides which projectile class is used and which pool it comes from. Codes not listed
// fly as single shots.
int32_t ProjectileController::GetShotKind(int32_t code) {
    switch (code) {
        case 310:
        case 522:
        case 534:
        case 555:
        case 558:
        case 560:
            return kMultiShot;
        case 554:
        case 1101:
            return kDrillShot;
        case 561:
            return kAllInShot;
        default:
            return kSingleShot;
    }
}

bool ProjectileController::IsSpreadShot(int32_t code) {
    // Narrower than the multi-shot list: 522 is a multi shot but does not spread, so its arrows
    // start along their plain direction.
    return code == 310 || code == 534 || code == 555 || code == 558 || code == 560;
}

// Returns 0 when shots are ready. 5 means no command or one that is not an attack result, 6 a
// refused action kind, 1 an attacker that is not in the scene, 3 a dead attacker and 2 nothing to
// launch.
int ProjectileController::Start(NetCommandRecord* command) {
    if (command == nullptr || command->Kind() != NetCommandRecord::kAttackResult) return 5;
    if (!command->GetActionInfo().IsNotKindOne()) return 6;
    // Set before the remaining checks, so a refused start leaves the controller waiting with the
    // command attached. The caller has to Reset it on any code but 0.
    m_State = kWaiting;
    m_pCommand = command;
    m_pReceivedCommand = command;
    m_Attacker = command->m_Entity;
    m_StartTime = Now();
    const int32_t code = command->m_ActionId;
    // Code 0 and the listed codes take the basic path, which may launch without an effect
    // definition; the skill path refuses with 2 in that case.
    if (code == 0 || ActionInfo::IsListedCode(code)) return StartBasicShot(command);
    return StartSkillShot(command);
}

bool ProjectileController::AddShot(int32_t kind, int index, const void* definition, bool spread) {
    if (m_pManager == nullptr) return false;
    TargetTraceFlyingObject* projectile = m_pManager->TakeProjectile(kind);
    ProjectileShot* shot = projectile ? m_pManager->TakeShot() : nullptr;
    // Both objects are needed. If only the projectile was obtained it goes straight back, so a
    // failed call leaves nothing borrowed.
    if (shot == nullptr) {
        if (projectile) m_pManager->GiveProjectile(kind, projectile);
        return false;
    }
    if (definition) projectile->SetEffectDefinition(static_cast<const ProgEffectDefinition*>(definition));
    projectile->Init(m_pCommand->m_Entity, m_pCommand->m_Targets[index].m_Target);
    projectile->SetSpread(spread);
    // Remembered because the projectile must return to the pool of the same kind.
    shot->m_Kind = kind;
    shot->m_bDone = 0;
    // The position of the target in the command, not the position of this shot in m_Shots.
    shot->m_Index = static_cast<int16_t>(index);
    shot->m_pProjectile = projectile;
    m_Shots.push_back(shot);
    return true;
}

int ProjectileController::StartBasicShot(NetCommandRecord* command) {
    NetEntityClass2* attacker = FindSceneNetEntity(command->m_Entity);
    if (attacker == nullptr) return 1;
    if (attacker->IsDead()) return 3;
    GameEffectTable* table = GameEffectTable::GetInstance();
    const uint32_t kind = attacker->GetKind();
    const ProgEffectDefinition* definition = nullptr;
    if (kind == 3) {
        const int32_t weapon = WeaponKind(*attacker);
        // Here the effect name depends on the active arrow skill; kinds 9 and 10 use fixed names
        // and start the attacker's own effect only if the flying one exists.
        if ((weapon == 11 || weapon == 12) && table) {
            definition = FindDefinition(table->GetItemEffectName(weapon, ArrowType(*attacker)));
        } else if (weapon == 9) {
            definition = FindDefinition("300_WM_FarAttack_MA");
            if (definition) StartAttackerEffect(*attacker, "3003_WM_FarAttack_F");
        } else if (weapon == 10) {
            definition = FindDefinition("3004_WM_FarAttack_STF_MA");
            if (definition) StartAttackerEffect(*attacker, "3004_WM_FarAttack_STF_F");
        }
    } else if (kind == 4 || IsTrapShooter(kind, attacker->GetID().m_Type & 0xFFFF)) {
        definition = MonsterDefinition(*attacker);
    }
    const int32_t shotKind = GetShotKind(command->m_ActionId);
    for (int i = 0; i < command->TargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_Targets[i].m_Target);
        // Missing and dead targets are skipped but the others keep their numbers: with the second
        // of three dead, the shots carry indexes 0 and 2.
        if (target == nullptr || target->IsDead()) continue;
        AddShot(shotKind, i, definition, false);
    }
    return m_Shots.empty() ? 2 : 0;
}

int ProjectileController::StartSkillShot(NetCommandRecord* command) {
    NetEntityClass2* attacker = FindSceneNetEntity(command->m_Entity);
    if (attacker == nullptr) return 1;
    if (attacker->IsDead()) return 3;
    GameEffectTable* table = GameEffectTable::GetInstance();
    const int32_t code = command->m_ActionId;
    const uint32_t kind = attacker->GetKind();
    const ProgEffectDefinition* definition = nullptr;
    if (kind == 3 && table) {
        const int32_t weapon = WeaponKind(*attacker);
        const uint32_t typeWord = attacker->GetID().m_Type;
        // Tested before the weapon kind, so this code works with any weapon.
        if (code == 1101) {
            definition = FindDefinition(table->GetSkillEffectName(1101, 19));
            if (!definition) definition = FindDefinition(kCommonArrow);
        } else if (weapon == 11 || weapon == 12) {
            definition = FindDefinition(table->GetArrowEffectName(typeWord, code, weapon));
            // Weapon kinds 11 and 12 fall back to the common arrow. Kinds 9 and 10 have no
            // fallback, so a missing name ends in code 2.
            if (!definition) definition = FindDefinition(kCommonArrow);
        } else if (weapon == 9 || weapon == 10) {
            definition = FindDefinition(table->GetArrowEffectName(typeWord, code, weapon));
            if (definition) StartAttackerEffect(*attacker, table->GetSkillProgCBEffectName(code));
        }
    } else if (kind == 4) {
        definition = MonsterDefinition(*attacker);
    }
    if (definition == nullptr) return 2;
    const int32_t shotKind = GetShotKind(code);
    // Done once before the loop, so the restart applies to the whole volley and not to each arrow.
    if (shotKind == kAllInShot) AllInShotArrow::RestartSpread();
    const bool spread = IsSpreadShot(code);
    for (int i = 0; i < command->TargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_Targets[i].m_Target);
        if (target == nullptr || target->IsDead()) continue;
        // A target whose shot could not be built is passed over, and the loop tries the next one.
        if (!AddShot(shotKind, i, definition, spread)) continue;
        // The drill arrow visits every target itself: one arrow per command.
        if (shotKind == kDrillShot) return 0;
    }
    return m_Shots.empty() ? 2 : 0;
}

// Works once per Start: 9 when the controller is not waiting, 10 when the command is not the one
// it was prepared for.
int ProjectileController::Fire(NetCommandRecord* command) {
    if (m_State != kWaiting) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Not Ready Projectile");
        return 9;
    }
    if (command != m_pCommand) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Different NetCommand!");
        return 10;
    }
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    NetCommandPool& pool = commands ? commands->Pool() : NetCommandPool::Global();
    // The queued command goes its way once fired; the hits are shown from this copy.
    if (NetCommandRecord* copy = pool.Acquire()) {
        command->CopyAttackTo(*copy);
        m_pCommand = copy;
        // Set only together with the copy, so Reset knows whether m_pCommand has to be released
        // and to which pool. If no copy could be had, the queued command stays in use and is not
        // released.
        m_pCopyPool = &pool;
    }
    m_State = kFired;
    for (ProjectileShot* shot : m_Shots) shot->m_pProjectile->Start();
    return 0;
}

void ProjectileController::Update() {
    // Index loop: an arrival may end this controller, which empties the shots.
    for (size_t i = 0; i < m_Shots.size() && m_State != kIdle; ++i) {
        ProjectileShot* shot = m_Shots[i];
        if (shot->m_bDone) continue;
        TargetTraceFlyingObject* projectile = shot->m_pProjectile;
        projectile->Update();
        // The projectile's update may have changed m_Shots, so the entry is compared before the
        // shot is written to. An arrival is marked done here even if no hit was reported for it.
        if (i < m_Shots.size() && m_Shots[i] == shot && projectile->HasArrived()) shot->m_bDone = 1;
    }
    // An ended controller stays idle; without the state test the emptied list would count as all
    // done and turn it into a finished one.
    if (m_State != kIdle && AllShotsDone()) m_State = kFinished;
}

// Attacker and target are looked up by id at the moment of impact, since either may have left the
// scene during the flight. If one is gone the hit is dropped.
void ProjectileController::ApplyHit(int index) {
    NetEntityClass2* attacker = FindSceneNetEntity(m_Attacker);
    if (attacker == nullptr || m_pCommand == nullptr || index < 0 || index >= m_pCommand->TargetCount())
        return;
    NetEntityClass2* target = FindSceneNetEntity(m_pCommand->m_Targets[index].m_Target);
    if (target) attacker->OnProjectileHit(m_pCommand, index, target);
}

// Finds the shot by its target index, so gaps left by skipped targets do no harm.
void ProjectileController::HitTarget(int index) {
    ProjectileShot* found = nullptr;
    if (index >= 0)
        for (ProjectileShot* shot : m_Shots)
            if (shot->m_Index == index) {
                found = shot;
                break;
            }
    if (found == nullptr) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Invalid Index!");
        return;
    }
    // Marked before the hit, because ApplyHit may reset this controller and give the shot back to
    // its pool.
    found->m_bDone = 1;
    ApplyHit(index);
}

// With three targets, an arrow at drill index 0 hits target 0 and is aimed at target 1; at index 2
// it hits the last target and its shot is done. A refused call returns false and changes nothing.
bool ProjectileController::DrillNext(DrillShotArrow* arrow) {
    if (m_Shots.size() != 1) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Drill Shot Error!");
        return false;
    }
    ProjectileShot* shot = m_Shots.front();
    if (shot->m_Kind != kDrillShot) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Not Drill Shot");
        return false;
    }
    const int n = arrow ? arrow->GetDrillIndex() : -1;
    if (m_pCommand == nullptr || n < 0 || n >= m_pCommand->TargetCount()) return false;
    if (FindSceneNetEntity(m_Attacker) == nullptr) return false;
    if (FindSceneNetEntity(m_pCommand->m_Targets[n].m_Target) == nullptr) return true;
    ApplyHit(n);
    // The hit may have ended this controller.
    if (m_State == kIdle || m_pCommand == nullptr) return true;
    if (n + 1 < m_pCommand->TargetCount())
        arrow->SetTarget(m_pCommand->m_Targets[n + 1].m_Target);
    else
        shot->m_bDone = 1;
    return true;
}

// Applies all hits from the given index at once: 1 of 3 targets hits 1 and 2, and a negative index
// starts at 0. The single shot is marked done even if the attacker is gone.
void ProjectileController::DrillHitFrom(int first) {
    if (m_Shots.size() != 1 || m_Shots.front()->m_Kind != kDrillShot) {
        if (m_pManager) m_pManager->Trace("ProjectileSystem : Drill Shot Error!");
        return;
    }
    m_Shots.front()->m_bDone = 1;
    if (FindSceneNetEntity(m_Attacker) == nullptr || m_pCommand == nullptr) return;
    const NetCommandRecord* command = m_pCommand;
    // The pointer is compared first in each round, as a hit may have reset the controller and
    // released the command whose target count is read next.
    for (int i = first < 0 ? 0 : first; m_pCommand == command && i < command->TargetCount(); ++i) ApplyHit(i);
}

// True for an empty list, so a controller without shots counts as finished.
bool ProjectileController::AllShotsDone() const {
    for (const ProjectileShot* shot : m_Shots)
        if (!shot->m_bDone) return false;
    return true;
}

ProjectileShot* ProjectileController::FindShot(const TargetTraceFlyingObject* projectile) const {
    for (ProjectileShot* shot : m_Shots)
        if (shot->m_pProjectile == projectile) return shot;
    return nullptr;
}

int ProjectileController::IndexOfProjectile(const TargetTraceFlyingObject* projectile) const {
    const ProjectileShot* shot = FindShot(projectile);
    return shot ? shot->m_Index : -1;
}

bool ProjectileController::HoldsProjectile(const TargetTraceFlyingObject* projectile) const {
    return FindShot(projectile) != nullptr;
}

void ProjectileController::Reset() {
    // Only the fired copy is ours; the queued command stays with the entity that plays it.
    if (m_pCopyPool && m_pCommand) {
        // Cleared before the release, since the pool may hand the record out again afterwards.
        m_pCommand->ResetForPool();
        m_pCopyPool->Release(m_pCommand);
    }
    m_pCopyPool = nullptr;
    m_pCommand = nullptr;
    m_pReceivedCommand = nullptr;
    m_Attacker.Reset();
    m_State = kIdle;
    std::vector<UFO_Entity*> leaving;
    for (const ProjectileShot* shot : m_Shots)
        if (shot->m_pProjectile) leaving.push_back(shot->m_pProjectile);
    // The arrows are taken from the effect synthesizer before their projectiles return to the
    // pools, where the next attack can pick them up.
    EffectSynthesizer::ReleaseEntityArrows(leaving);
    for (ProjectileShot* shot : m_Shots) {
        if (m_pManager) {
            // Uses the shot's kind and projectile, so it has to come before the fields are
            // cleared. Clearing them gives the next user of the shot the same values as a new one.
            m_pManager->GiveProjectile(shot->m_Kind, shot->m_pProjectile);
            shot->m_Kind = 0;
            shot->m_bDone = 0;
            shot->m_Index = -1;
            shot->m_pProjectile = nullptr;
            m_pManager->GiveShot(shot);
        }
    }
    // Swapping with an empty vector also frees the storage, which clear would keep.
    std::vector<ProjectileShot*>().swap(m_Shots);
}
