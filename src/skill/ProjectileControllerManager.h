#pragma once
// The projectiles of every attacker: one controller per attack command, kept per attacker in creation
// order, with the controllers, shot records and the four kinds of projectile drawn from pools. The
// entity layer creates and fires controllers and removes an entity's; the scene's frame updates and
// draws them; the projectiles report their arrivals here.
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <vector>

#include "core/HalixID2.h"
#include "skill/ProjectileController.h"
#include "skill/ProjectilePool.h"

struct NetCommandRecord;
class TargetTraceFlyingObject;
class MultiShotArrow;
class DrillShotArrow;
class AllInShotArrow;

class ProjectileControllerManager {
public:
    static constexpr int kStartControllers = 100;
    static constexpr int kControllerStep = 20;
    static constexpr int kProjectileStep = 30;

    ProjectileControllerManager();
    virtual ~ProjectileControllerManager();
    ProjectileControllerManager(const ProjectileControllerManager&) = delete;
    ProjectileControllerManager& operator=(const ProjectileControllerManager&) = delete;

    static ProjectileControllerManager* GetInstance() { return s_pInstance; }

    int Create(NetCommandRecord* command);
    int Fire(NetCommandRecord* command);
    bool IsWaitingFor(const NetCommandRecord* command);
    bool HasWaitingController(const HalixID2& attacker);
    ProjectileController* FindControllerOf(const HalixID2& attacker,
                                           const TargetTraceFlyingObject* projectile);
    void RemoveController(const HalixID2& attacker, ProjectileController* controller);
    void CancelCommand(const NetCommandRecord* command);
    void RemoveEntity(const HalixID2& attacker);
    void OnProjectileArrived(const HalixID2& attacker, TargetTraceFlyingObject* projectile);
    bool DrillNextTarget(const HalixID2& attacker, DrillShotArrow* arrow);
    void DrillHitRemaining(const HalixID2& attacker, DrillShotArrow* arrow, int first);
    void Update();
    void Render();
    // The failure texts of the controllers; nothing is recorded.
    void Trace(const char* text);

    // Pools, by shot kind for the projectiles.
    TargetTraceFlyingObject* TakeProjectile(int32_t kind);
    void GiveProjectile(int32_t kind, TargetTraceFlyingObject* projectile);
    ProjectileShot* TakeShot();
    void GiveShot(ProjectileShot* shot);

    int CountControllers(const HalixID2& attacker);
    // The attacker's controllers in creation order.
    std::vector<ProjectileController*> GetControllers(const HalixID2& attacker);
    int FreeControllerCount() const { return static_cast<int>(m_FreeControllers.size()); }
    int FreeProjectileCount(int32_t kind) const;
    int FreeShotCount() const { return m_Shots.FreeCount(); }

private:
    using ControllerList = std::list<ProjectileController*>;

    ProjectileController* TakeController();
    // Back to the free list; while the controllers are being updated the return waits for the end of
    // the pass, since a hit may remove the very controller that is running.
    void GiveController(ProjectileController* controller);
    ProjectileController* FindWaitingController(const NetCommandRecord* command);
    void EraseFromList(const HalixID2& attacker, ProjectileController* controller);

    inline static ProjectileControllerManager* s_pInstance = nullptr;

    std::recursive_mutex m_Lock;
    std::map<HalixID2, ControllerList> m_Controllers;
    std::vector<ProjectileController*> m_FreeControllers;
    std::vector<std::unique_ptr<ProjectileController>> m_AllControllers;
    std::vector<ProjectileController*> m_Retired;
    int m_UpdateDepth = 0;
    ProjectilePool<TargetTraceFlyingObject> m_Single;
    ProjectilePool<MultiShotArrow> m_Multi;
    ProjectilePool<DrillShotArrow> m_Drill;
    ProjectilePool<AllInShotArrow> m_AllIn;
    ProjectilePool<ProjectileShot> m_Shots;
};
