#pragma once
// An entity's pending animation commands: pointers into the action master, sorted by time, taken out as
// the animation's progress reaches them.
#include <cstdint>
#include <string>
#include <vector>

#include "entity/EntityActionCommands.h"

struct ActionCommand;

class ActionCommandList final : public EntityActionCommands {
public:
    static constexpr int32_t kSoundEvent = 1;

    void Clear() override { m_Commands.clear(); }
    void Add(const ActionCommand* command) { m_Commands.push_back(command); }
    void SortByTime();
    size_t Size() const { return m_Commands.size(); }
    const std::vector<const ActionCommand*>& Commands() const { return m_Commands; }

    int CountKind(int32_t kind) const;
    // Fires, in order, every command of the event's kind whose time has come.
    void Dispatch(int32_t eventKind, float time, NetEntityClass2* entity);

    // The entity's side: the remaining sounds play, then the new animation's commands are looked up.
    void OnAnimationChanged(NetEntityClass2& entity, const std::string& animation) override;
    void OnProgress(NetEntityClass2& entity, float progress) override;

    // The type word an entity's commands are filed under.
    static uint32_t CommandTypeWord(const NetEntityClass2& entity);
    // Feature 186 keeps animation sounds to the entity the local player is linked to when the entity is
    // in special mode 8; entities keep no mode number 8, so only the local player's presence counts.
    static bool CanPlayAnimationSound(const NetEntityClass2* entity);

private:
    std::vector<const ActionCommand*> m_Commands;
};

// Gives every network entity its pending list.
void InstallActionMaster();
