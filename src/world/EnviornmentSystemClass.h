#pragma once
// Time of day, weather and the world's lighting environment.
// Minimal for now: the clock stands at midnight.
#include <cstdint>

class EnviornmentSystemClass {
public:
    EnviornmentSystemClass();
    virtual ~EnviornmentSystemClass();
    EnviornmentSystemClass(const EnviornmentSystemClass&) = delete;
    EnviornmentSystemClass& operator=(const EnviornmentSystemClass&) = delete;

    static EnviornmentSystemClass* GetInstance() { return s_pInstance; }
    float GetTimeOfDay() const;

private:
    inline static EnviornmentSystemClass* s_pInstance = nullptr;
    int32_t m_Hour = 0;
    int32_t m_Minute = 0;
};
