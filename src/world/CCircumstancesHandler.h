#pragma once
// Reacts to changes of the player's surroundings (local mode entry among them).
// Keeps the two flags the client reads: the active flag and the teleport-pending flag.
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
    // Set while a teleport request waits for its answer.
    bool IsTeleportPending() const { return m_TeleportPending != 0; }
    void SetTeleportPending(bool on) { m_TeleportPending = on ? 1 : 0; }

private:
    inline static CCircumstancesHandler* s_pInstance = nullptr;
    uint8_t m_Active = 0;
    uint8_t m_TeleportPending = 0;
};
