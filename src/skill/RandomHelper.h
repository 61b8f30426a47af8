#pragma once
#include <functional>

#include "core/Hook.h"

// Random numbers for skills and effects: creating it seeds the generator with the current time.
class RandomHelper {
public:
    RandomHelper();
    ~RandomHelper();
    RandomHelper(const RandomHelper&) = delete;
    RandomHelper& operator=(const RandomHelper&) = delete;

    static RandomHelper* GetInstance() { return s_pInstance; }
    // 0 to 32767, as the C runtime's rand.
    int Next() const;
    // The draw the skills and projectiles use: the seam's source when one is set, else the C runtime's.
    static int Draw();
    // Empty: the C runtime's pseudo-random numbers; a test may put a fixed sequence in.
    static Hook<std::function<int()>>& Source();

private:
    inline static RandomHelper* s_pInstance = nullptr;
};
