#pragma once
// Crafting, decomposition and conversion rules.
// Minimal for now: Load keeps the folder and reads nothing.
#include <string>

class CCraftSystem {
public:
    CCraftSystem();
    virtual ~CCraftSystem();
    CCraftSystem(const CCraftSystem&) = delete;
    CCraftSystem& operator=(const CCraftSystem&) = delete;

    static CCraftSystem* GetInstance() { return s_pInstance; }
    void Load(const char* programFolder);

private:
    inline static CCraftSystem* s_pInstance = nullptr;
    std::string m_Folder;
};
