#pragma once
// The excuters of the action master's command kinds and the factory that owns them. Their names and
// parameter names describe the commands; nothing in the client reads them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ActionCommand;
class NetEntityClass2;

class AbstractActionExcuter {
public:
    AbstractActionExcuter(int32_t kind, const char* name, std::string description = {});
    virtual ~AbstractActionExcuter() = default;
    // Hands the command to the master's extern module; nothing without one.
    virtual void Execute(const ActionCommand& command, NetEntityClass2* entity) = 0;

    int32_t GetKind() const { return m_nKind; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParamName(int slot) const { return m_ParamNames[slot]; }
    const std::string& GetDescription() const { return m_Description; }
    const std::vector<int32_t>& GetSlots() const { return m_Slots; }

protected:
    void UseSlot(int32_t slot, const char* name);

private:
    int32_t m_nKind;
    std::string m_Name;
    std::string m_ParamNames[7];
    std::string m_Description;
    std::vector<int32_t> m_Slots;
};

class OnHitTempo final : public AbstractActionExcuter {
public:
    OnHitTempo();
    void Execute(const ActionCommand& command, NetEntityClass2* entity) override;
};

class OnAniSoundCreate final : public AbstractActionExcuter {
public:
    OnAniSoundCreate();
    void Execute(const ActionCommand& command, NetEntityClass2* entity) override;
};

class OnAniFrameSliding final : public AbstractActionExcuter {
public:
    OnAniFrameSliding();
    void Execute(const ActionCommand& command, NetEntityClass2* entity) override;
};

class ActionExcuterFactory {
public:
    virtual ~ActionExcuterFactory() = default;
    void RegisterExcuters();
    // Null when the kind has none.
    AbstractActionExcuter* Find(int32_t kind) const;

private:
    std::map<int32_t, std::unique_ptr<AbstractActionExcuter>> m_Excuters;
};
