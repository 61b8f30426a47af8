/*
 * Owns the controllers and the pools of projectiles and shots, and files the busy controllers by
 * attacker. Create prepares one for a command, Fire launches it, arrivals are passed to the
 * controller that holds the projectile, and Update drops the finished ones and moves the rest. An
 * attacker has at most one waiting controller but may have several in flight. Hits can call back
 * into the manager during Update, so m_Lock must be re-entrant and controllers given up in that
 * time are only set aside until the update ends.
 */
#include "skill/ProjectileControllerManager.h"

#include <algorithm>

#include "entity/NetCommandRecord.h"
#include "skill/AllInShotArrow.h"
#include "skill/DrillShotArrow.h"
#include "skill/EffectSynthesizer.h"
#include "skill/MultiShotArrow.h"
#include "skill/TargetTraceFlyingObject.h"

ProjectileControllerManager::ProjectileControllerManager()
    : m_Single(50, kProjectileStep),
      m_Multi(60, kProjectileStep),
      m_Drill(20, kProjectileStep),
      m_AllIn(100, kProjectileStep),
      m_Shots(60, kProjectileStep) {
    m_FreeControllers.reserve(500);
    for (int i = 0; i < kStartControllers; ++i) {
        m_AllControllers.push_back(std::make_unique<ProjectileController>(this));
        // The free list and the attacker lists hold plain pointers. They stay valid when
        // m_AllControllers grows, because the controllers themselves do not move.
        m_FreeControllers.push_back(m_AllControllers.back().get());
    }
    s_pInstance = this;
}

ProjectileControllerManager::~ProjectileControllerManager() {
    // Only its own registration is cleared, so a manager created later stays reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
    // The controllers hand their projectiles back before the pools go.
    for (auto& controller : m_AllControllers) controller->Reset();
}

void ProjectileControllerManager::Trace(const char*) {}

TargetTraceFlyingObject* ProjectileControllerManager::TakeProjectile(int32_t kind) {
    switch (kind) {
        case ProjectileController::kMultiShot:
            return m_Multi.Take();
        case ProjectileController::kDrillShot:
            return m_Drill.Take();
        case ProjectileController::kAllInShot:
            return m_AllIn.Take();
        default:
            return m_Single.Take();
    }
}

void ProjectileControllerManager::GiveProjectile(int32_t kind, TargetTraceFlyingObject* projectile) {
    if (projectile == nullptr) return;
    // Reset here, so the pools hold only projectiles ready for the next attack.
    projectile->Reset();
    switch (kind) {
        case ProjectileController::kMultiShot:
            // The cast relies on the kind being the one the projectile was taken with.
            m_Multi.Give(static_cast<MultiShotArrow*>(projectile));
            break;
        case ProjectileController::kDrillShot:
            m_Drill.Give(static_cast<DrillShotArrow*>(projectile));
            break;
        case ProjectileController::kAllInShot:
            m_AllIn.Give(static_cast<AllInShotArrow*>(projectile));
            break;
        default:
            m_Single.Give(projectile);
            break;
    }
}

int ProjectileControllerManager::FreeProjectileCount(int32_t kind) const {
    switch (kind) {
        case ProjectileController::kMultiShot:
            return m_Multi.FreeCount();
        case ProjectileController::kDrillShot:
            return m_Drill.FreeCount();
        case ProjectileController::kAllInShot:
            return m_AllIn.FreeCount();
        default:
            return m_Single.FreeCount();
    }
}

ProjectileShot* ProjectileControllerManager::TakeShot() {
    return m_Shots.Take();
}

void ProjectileControllerManager::GiveShot(ProjectileShot* shot) {
    m_Shots.Give(shot);
}

// When the free list is empty it is refilled by a whole step, and one more controller is made for
// the caller.
ProjectileController* ProjectileControllerManager::TakeController() {
    if (m_FreeControllers.empty()) {
        for (int i = 0; i < kControllerStep; ++i) {
            m_AllControllers.push_back(std::make_unique<ProjectileController>(this));
            m_FreeControllers.push_back(m_AllControllers.back().get());
        }
        m_AllControllers.push_back(std::make_unique<ProjectileController>(this));
        return m_AllControllers.back().get();
    }
    ProjectileController* controller = m_FreeControllers.back();
    m_FreeControllers.pop_back();
    return controller;
}

void ProjectileControllerManager::GiveController(ProjectileController* controller) {
    // During an update the controller may be the one now running, so its Reset waits until the
    // loop is over. The caller must already have taken it off the attacker's list or do so right
    // after.
    if (m_UpdateDepth > 0) {
        m_Retired.push_back(controller);
        return;
    }
    controller->Reset();
    m_FreeControllers.push_back(controller);
}

void ProjectileControllerManager::EraseFromList(const HalixID2& attacker, ProjectileController* controller) {
    auto it = m_Controllers.find(attacker);
    if (it == m_Controllers.end()) return;
    it->second.remove(controller);
    // The entry goes with its last controller, so iterators to it must not be used after this
    // call.
    if (it->second.empty()) m_Controllers.erase(it);
}

ProjectileController* ProjectileControllerManager::FindWaitingController(const NetCommandRecord* command) {
    std::lock_guard lock(m_Lock);
    if (command == nullptr) return nullptr;
    auto it = m_Controllers.find(command->m_Entity);
    if (it == m_Controllers.end()) return nullptr;
    // The state is tested as well as the pointer, so a controller that has already fired never
    // matches.
    for (ProjectileController* controller : it->second)
        if (controller->GetState() == ProjectileController::kWaiting && controller->GetCommand() == command)
            return controller;
    return nullptr;
}

bool ProjectileControllerManager::IsWaitingFor(const NetCommandRecord* command) {
    return FindWaitingController(command) != nullptr;
}

bool ProjectileControllerManager::HasWaitingController(const HalixID2& attacker) {
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    if (it == m_Controllers.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const ProjectileController* c) {
        return c->GetState() == ProjectileController::kWaiting;
    });
}

int ProjectileControllerManager::CountControllers(const HalixID2& attacker) {
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    return it == m_Controllers.end() ? 0 : static_cast<int>(it->second.size());
}

// Returns a copy of the list, so the caller can walk it while controllers come and go.
std::vector<ProjectileController*> ProjectileControllerManager::GetControllers(const HalixID2& attacker) {
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    if (it == m_Controllers.end()) return {};
    return {it->second.begin(), it->second.end()};
}

// 5 means no command and 8 that the attacker already has a waiting controller; the other codes
// come from the controller's Start.
int ProjectileControllerManager::Create(NetCommandRecord* command) {
    if (command == nullptr) return 5;
    if (HasWaitingController(command->m_Entity)) return 8;
    std::lock_guard lock(m_Lock);
    ProjectileController* controller = TakeController();
    if (controller == nullptr) return 2;
    const int result = controller->Start(command);
    if (result != 0) {
        // A refused controller was never listed, so it is reset and freed directly, even during an
        // update.
        controller->Reset();
        m_FreeControllers.push_back(controller);
        return result;
    }
    m_Controllers[command->m_Entity].push_back(controller);
    return 0;
}

int ProjectileControllerManager::Fire(NetCommandRecord* command) {
    ProjectileController* controller = FindWaitingController(command);
    if (controller == nullptr) return 7;
    std::lock_guard lock(m_Lock);
    const int result = controller->Fire(command);
    if (result != 0) {
        // A controller that failed to fire is dropped at once; left waiting, it would make Create
        // answer 8 for this attacker.
        EraseFromList(command->m_Entity, controller);
        GiveController(controller);
    }
    return result;
}

ProjectileController* ProjectileControllerManager::FindControllerOf(
    const HalixID2& attacker, const TargetTraceFlyingObject* projectile) {
    // Several callers already hold the lock at this point, which is one reason it must be
    // re-entrant.
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    if (it == m_Controllers.end()) return nullptr;
    for (ProjectileController* controller : it->second)
        if (controller->HoldsProjectile(projectile)) return controller;
    return nullptr;
}

void ProjectileControllerManager::RemoveController(const HalixID2& attacker,
                                                   ProjectileController* controller) {
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    if (controller == nullptr || it == m_Controllers.end()) return;
    // A controller that is no longer listed was already given back. Freeing it twice would let two
    // attacks share it.
    if (std::find(it->second.begin(), it->second.end(), controller) == it->second.end()) return;
    EraseFromList(attacker, controller);
    GiveController(controller);
}

// Affects only a command that has not been fired; projectiles in flight go on.
void ProjectileControllerManager::CancelCommand(const NetCommandRecord* command) {
    ProjectileController* controller = FindWaitingController(command);
    if (controller) RemoveController(command->m_Entity, controller);
}

void ProjectileControllerManager::RemoveEntity(const HalixID2& attacker) {
    std::lock_guard lock(m_Lock);
    auto it = m_Controllers.find(attacker);
    if (it == m_Controllers.end()) return;
    ControllerList controllers;
    // The list is detached and its entry erased before any controller is reset, so lookups made
    // meanwhile find nothing of this attacker. Waiting and flying projectiles go alike.
    controllers.swap(it->second);
    m_Controllers.erase(it);
    for (ProjectileController* controller : controllers) GiveController(controller);
}

void ProjectileControllerManager::OnProjectileArrived(const HalixID2& attacker,
                                                      TargetTraceFlyingObject* projectile) {
    std::lock_guard lock(m_Lock);
    ProjectileController* controller = FindControllerOf(attacker, projectile);
    if (controller == nullptr) return;
    const int index = controller->IndexOfProjectile(projectile);
    // -1 means that no shot holds the projectile, and then no hit is applied.
    if (index != -1) controller->HitTarget(index);
}

bool ProjectileControllerManager::DrillNextTarget(const HalixID2& attacker, DrillShotArrow* arrow) {
    std::lock_guard lock(m_Lock);
    ProjectileController* controller = FindControllerOf(attacker, arrow);
    return controller ? controller->DrillNext(arrow) : false;
}

void ProjectileControllerManager::DrillHitRemaining(const HalixID2& attacker, DrillShotArrow* arrow,
                                                    int first) {
    std::lock_guard lock(m_Lock);
    if (ProjectileController* controller = FindControllerOf(attacker, arrow)) controller->DrillHitFrom(first);
}

// Works in two steps: controllers whose shots were all done by the last update are freed first,
// then the rest are moved. One that finishes in the second step therefore stays listed until the
// next call.
void ProjectileControllerManager::Update() {
    {
        std::lock_guard lock(m_Lock);
        for (auto it = m_Controllers.begin(); it != m_Controllers.end();) {
            ControllerList& list = it->second;
            for (auto c = list.begin(); c != list.end();) {
                if ((*c)->AllShotsDone()) {
                    GiveController(*c);
                    // Erasing returns the next position, so the walk goes on without skipping an
                    // entry.
                    c = list.erase(c);
                } else {
                    ++c;
                }
            }
            it = list.empty() ? m_Controllers.erase(it) : std::next(it);
        }
    }
    std::lock_guard lock(m_Lock);
    // A snapshot, because a hit may add or remove controllers and so change the map and its lists
    // during the loop.
    std::vector<ProjectileController*> running;
    for (auto& [attacker, list] : m_Controllers) running.insert(running.end(), list.begin(), list.end());
    ++m_UpdateDepth;
    for (ProjectileController* controller : running)
        if (std::find(m_Retired.begin(), m_Retired.end(), controller) == m_Retired.end())
            controller->Update();
    --m_UpdateDepth;
    // Only the outermost update empties the retired list. The depth is lowered first, as
    // GiveController would otherwise just set the controllers aside again.
    if (m_UpdateDepth == 0) {
        std::vector<ProjectileController*> retired;
        retired.swap(m_Retired);
        for (ProjectileController* controller : retired) GiveController(controller);
    }
}

// Queued for the scene graph, which draws the queue once per pass after the entities.
void ProjectileControllerManager::Render() {
    std::lock_guard lock(m_Lock);
    for (auto& [attacker, list] : m_Controllers)
        for (ProjectileController* controller : list)
            for (const ProjectileShot* shot : controller->GetShots())
                if (!shot->m_bDone && shot->m_pProjectile) EffectSynthesizer::AddArrow(shot->m_pProjectile);
}
