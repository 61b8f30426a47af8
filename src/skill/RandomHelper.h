#pragma once
#include <functional>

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
    // The draw the skills and projectiles use: the installed source when one is set, else the C
    // runtime's. Tests install a fixed source; an empty function restores the runtime's.
    static int Draw();
    static void SetSource(std::function<int()> source);

private:
    inline static RandomHelper* s_pInstance = nullptr;
};
