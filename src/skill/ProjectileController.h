/*
 * Keeps an attack's command, attacker id and shots together under one state that moves from idle
 * through waiting and fired to finished. A manager lends the controller out and supplies its
 * projectiles and shots, and Reset must run before it is used for another attack. Copying is
 * disabled, since two controllers would otherwise return the same borrowed objects.
 */
#pragma once
// The projectiles of one attack command: one per living target, held at the launch point until the
// attack's hit moment fires them; each arrival applies the hit of its own target.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"

struct NetCommandRecord;
class NetCommandPool;
class TargetTraceFlyingObject;
class DrillShotArrow;
class ProjectileControllerManager;

// Ties one borrowed projectile to one target of the command; -1 marks a shot that belongs to none.
struct ProjectileShot {
    int32_t m_Kind = 0;
    uint8_t m_bDone = 0;
    int16_t m_Index = -1;
    TargetTraceFlyingObject* m_pProjectile = nullptr;
};

class ProjectileController {
public:
    enum ShotKind { kSingleShot = 0, kMultiShot = 1, kDrillShot = 2, kAllInShot = 3 };
    // Start needs no particular state, but Fire accepts only kWaiting.
    enum State { kIdle = 0, kWaiting = 1, kFired = 2, kFinished = 3 };

    explicit ProjectileController(ProjectileControllerManager* manager = nullptr);
    ~ProjectileController();
    ProjectileController(const ProjectileController&) = delete;
    ProjectileController& operator=(const ProjectileController&) = delete;

    static int32_t GetShotKind(int32_t actionCode);
    static bool IsSpreadShot(int32_t actionCode);

    int Start(NetCommandRecord* command);
    int Fire(NetCommandRecord* command);
    void Update();
    void HitTarget(int index);
    bool DrillNext(DrillShotArrow* arrow);
    void DrillHitFrom(int first);
    bool AllShotsDone() const;
    void Reset();

    int IndexOfProjectile(const TargetTraceFlyingObject* projectile) const;
    bool HoldsProjectile(const TargetTraceFlyingObject* projectile) const;

    void SetManager(ProjectileControllerManager* manager) { m_pManager = manager; }
    int32_t GetState() const { return m_State; }
    // The queued command until Fire, then normally the private copy.
    const NetCommandRecord* GetCommand() const { return m_pCommand; }
    // Still the queued command after Fire; kept as a pointer only, so it may outlive the record it
    // names.
    const NetCommandRecord* GetReceivedCommand() const { return m_pReceivedCommand; }
    const std::vector<ProjectileShot*>& GetShots() const { return m_Shots; }
    HalixID2 GetAttacker() const { return m_Attacker; }
    float GetStartTime() const { return m_StartTime; }

private:
    int StartBasicShot(NetCommandRecord* command);
    int StartSkillShot(NetCommandRecord* command);
    bool AddShot(int32_t kind, int index, const void* definition, bool spread);
    void ApplyHit(int index);
    ProjectileShot* FindShot(const TargetTraceFlyingObject* projectile) const;

    ProjectileControllerManager* m_pManager = nullptr;
    // Borrowed from the manager and not owned; Reset gives them back.
    std::vector<ProjectileShot*> m_Shots;
    NetCommandRecord* m_pCommand = nullptr;
    NetCommandRecord* m_pReceivedCommand = nullptr;
    // The pool the fired copy came from; null while the command is the queued one.
    NetCommandPool* m_pCopyPool = nullptr;
    HalixID2 m_Attacker;
    int32_t m_State = kIdle;
    float m_StartTime = 0.0f;
};
