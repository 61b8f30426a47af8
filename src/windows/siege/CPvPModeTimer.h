#pragma once
// Minimal for now: the PvP mode of an entity (1 normal, 2 timed, 3 fixed) as the names over entities ask
// it. Every entity is in mode 1 unless a mode was set here; the guild war, siege and PvP subsystem
// replaces this with the mode timer its messages drive. The map is bounded; the first use is logged.
#include <cstddef>
#include <cstdint>
#include <map>

class NetEntityClass2;

class CPvPModeTimer {
public:
    static constexpr size_t kMaxEntries = 1024;

    static int32_t GetMode(const NetEntityClass2* entity);
    // Mode 1 forgets the entity.
    static void SetMode(uint32_t serial, int32_t mode);
    static void Clear();

private:
    static std::map<uint32_t, int32_t>& Modes();
};
