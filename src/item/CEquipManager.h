#pragma once
// The local player's equipment.
// Minimal for now: holds nothing.
class CEquipManager {
public:
    CEquipManager();
    virtual ~CEquipManager();
    CEquipManager(const CEquipManager&) = delete;
    CEquipManager& operator=(const CEquipManager&) = delete;

    static CEquipManager* GetInstance() { return s_pInstance; }

private:
    inline static CEquipManager* s_pInstance = nullptr;
};
