#pragma once
// The item catalogue: items built from server records, icons, tooltip texts and item error codes.
// Minimal for now: it only exists as the singleton the gate frame creates once; the items issue
// builds its catalogue and operations.
class HalixItemManager {
public:
    HalixItemManager() {
        if (!s_pInstance) s_pInstance = this;
    }
    virtual ~HalixItemManager() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    HalixItemManager(const HalixItemManager&) = delete;
    HalixItemManager& operator=(const HalixItemManager&) = delete;

    static HalixItemManager* GetInstance() { return s_pInstance; }

private:
    inline static HalixItemManager* s_pInstance = nullptr;
};
