#pragma once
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

private:
    inline static RandomHelper* s_pInstance = nullptr;
};
