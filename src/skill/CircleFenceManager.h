#pragma once
// Circular fences that keep the player inside an area.
// Minimal for now: holds nothing.
class CircleFenceManager {
public:
    CircleFenceManager();
    virtual ~CircleFenceManager();
    CircleFenceManager(const CircleFenceManager&) = delete;
    CircleFenceManager& operator=(const CircleFenceManager&) = delete;

    static CircleFenceManager* GetInstance() { return s_pInstance; }

private:
    inline static CircleFenceManager* s_pInstance = nullptr;
};
