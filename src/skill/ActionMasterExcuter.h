#pragma once
// The action master: the table of actions each skill and emote runs, with the client's extern module.
// Minimal for now: Load keeps the path and reads nothing.
#include <memory>
#include <string>

// What the action master asks of the client.
class Zerav_ActionMasterExcuter_ExternModule {
public:
    virtual ~Zerav_ActionMasterExcuter_ExternModule() = default;
};

class ActionMasterExcuter {
public:
    // Created on first use.
    static ActionMasterExcuter* GetInstance();
    static bool Exists() { return s_pInstance != nullptr; }
    // Frees the one instance (tests and tear-down).
    static void Destroy();

    ~ActionMasterExcuter();
    ActionMasterExcuter(const ActionMasterExcuter&) = delete;
    ActionMasterExcuter& operator=(const ActionMasterExcuter&) = delete;

    bool Load(const char* path);
    void SetExternModule(std::unique_ptr<Zerav_ActionMasterExcuter_ExternModule> module);
    Zerav_ActionMasterExcuter_ExternModule* GetExternModule() const { return m_pExternModule.get(); }
    const std::string& GetPath() const { return m_Path; }

private:
    ActionMasterExcuter() = default;

    inline static ActionMasterExcuter* s_pInstance = nullptr;
    std::unique_ptr<Zerav_ActionMasterExcuter_ExternModule> m_pExternModule;
    std::string m_Path;
};
