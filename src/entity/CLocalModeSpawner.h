#pragma once
// Local mode's test population: with no server, a few monsters stand around the local player so that
// targeting, pursuit and the hover cursor have something to work on. One spawns per second until the
// set is complete; the spawner takes its own entities out of the scene when it goes.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"

class CLocalModeSpawner {
public:
    static constexpr uint32_t kMonsterType = 0x40001;
    static constexpr uint32_t kFirstSerial = 20000;
    static constexpr int kCount = 5;
    static constexpr float kRadius = 600.0f;
    static constexpr float kInterval = 1.0f;

    CLocalModeSpawner() = default;
    ~CLocalModeSpawner();
    CLocalModeSpawner(const CLocalModeSpawner&) = delete;
    CLocalModeSpawner& operator=(const CLocalModeSpawner&) = delete;

    void Update(float elapsedSeconds);
    // The entities this spawner put into the scene (by id: the scene may drop them first).
    const std::vector<HalixID2>& GetSpawned() const { return m_Spawned; }

private:
    bool SpawnNext();

    std::vector<HalixID2> m_Spawned;
    float m_SinceLast = kInterval;
    bool m_bGaveUp = false;
};
