/*
 * Connects the entity layer's projectile hooks to the controller manager. Each hook asks for the
 * manager when it is called, so the hooks may be installed before it exists and keep working after
 * it is gone, answering with a refusal or doing nothing.
 */
#include "skill/ProjectileControllerHooks.h"

#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/ProjectileHandOff.h"
#include "skill/ProjectileControllerManager.h"

void InstallProjectileControllerHooks() {
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    // Without the manager no command is served: the entity plays its hits itself.
    hooks.canServe = [](NetEntityClass2&, NetCommandRecord& command) {
        // True only between a successful poll and the launch, while a controller waits with this
        // very command.
        ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
        return manager && manager->IsWaitingFor(&command);
    };
    hooks.poll = [](NetEntityClass2&, NetCommandRecord& command) {
        ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
        // 0 means the shots are prepared. Without a manager the answer is 2, the code for nothing
        // to launch.
        return manager ? manager->Create(&command) : 2;
    };
    hooks.launch = [](NetEntityClass2&, NetCommandRecord& command) {
        ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
        // 7 is also what Fire returns when no controller waits for the command.
        return manager ? manager->Fire(&command) : 7;
    };
    hooks.removeEntityProjectiles = [](const HalixID2& entity) {
        if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
            manager->RemoveEntity(entity);
    };
    hooks.debugOutput = [](const char* text) {
        if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
            manager->Trace(text);
    };
}
