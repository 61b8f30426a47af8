#pragma once
// Reacts to changes of the player's surroundings (local mode entry among them).
// Minimal for now: only the active flag.
#include <cstdint>

class CCircumstancesHandler {
public:
    CCircumstancesHandler();
    virtual ~CCircumstancesHandler();
    CCircumstancesHandler(const CCircumstancesHandler&) = delete;
    CCircumstancesHandler& operator=(const CCircumstancesHandler&) = delete;

    static CCircumstancesHandler* GetInstance() { return s_pInstance; }
    bool IsActive() const { return m_Active != 0; }
    void SetActive(bool on) { m_Active = on ? 1 : 0; }

private:
    inline static CCircumstancesHandler* s_pInstance = nullptr;
    uint8_t m_Active = 0;
};
