#pragma once
// Flying projectiles.
// Minimal for now: holds nothing.
class ProjectileControllerManager {
public:
    ProjectileControllerManager();
    virtual ~ProjectileControllerManager();
    ProjectileControllerManager(const ProjectileControllerManager&) = delete;
    ProjectileControllerManager& operator=(const ProjectileControllerManager&) = delete;

    static ProjectileControllerManager* GetInstance() { return s_pInstance; }

private:
    inline static ProjectileControllerManager* s_pInstance = nullptr;
};
