#pragma once
// Circular fences that keep the player inside an area.
// Minimal for now: holds nothing.
class CircleFence;

class CircleFenceManager {
public:
    CircleFenceManager();
    virtual ~CircleFenceManager();
    CircleFenceManager(const CircleFenceManager&) = delete;
    CircleFenceManager& operator=(const CircleFenceManager&) = delete;

    static CircleFenceManager* GetInstance() { return s_pInstance; }
    CircleFence* FindFenceContaining(float, float, float) const { return nullptr; }

private:
    inline static CircleFenceManager* s_pInstance = nullptr;
};
