#pragma once
// An entity's pending animation commands: refilled when its actor starts an animation and when a state
// reloads them (a loop coming round), advanced with the animation's progress every frame. The skill
// library makes them (the entity library cannot see the action master).
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"

class NetEntityClass2;

class EntityActionCommands {
public:
    virtual ~EntityActionCommands() = default;
    virtual void OnAnimationChanged(NetEntityClass2& entity, const std::string& animation) = 0;
    // Progress in percent of the animation's length.
    virtual void OnProgress(NetEntityClass2& entity, float progress) = 0;
    virtual void Clear() = 0;
};

struct EntityActionHooks {
    Hook<std::function<std::unique_ptr<EntityActionCommands>()>> create{"EntityActionHooks.create"};
};
EntityActionHooks& GetEntityActionHooks();
