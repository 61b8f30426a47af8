#pragma once
// The action master: timed commands per entity type, animation and command set, loaded once from
// ZeravActionMaster.act and then only read. Entities copy the commands of their current animation into
// their pending lists (ActionCommandList) and fire them as the animation plays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NetEntityClass2;
class ActionExcuterFactory;
class ActionCommandList;

struct ActionCommand {
    static constexpr int kTextParams = 3;
    static constexpr int kNumericParams = 4;

    virtual ~ActionCommand() = default;

    // 0 hit tempo, 1 sound, 2 frame sliding.
    int32_t m_nKind = 0;
    // Percent of the animation's length.
    float m_fTime = 0.0f;
    std::string m_Text[kTextParams];
    uint32_t m_Numeric[kNumericParams] = {};

    // A numeric parameter read as a float (a sound's volume factor is the third).
    float NumericFloat(int index) const;
};

struct ActionSetNode {
    std::string m_SetName;
    uint32_t m_TypeWord = 0;
    std::string m_AnimationName;
    std::vector<ActionCommand> m_Commands;
};

struct ActionAnimationNode {
    std::string m_Name;
    std::vector<std::unique_ptr<ActionSetNode>> m_Sets;
};

struct ActionTypeNode {
    uint32_t m_TypeWord = 0;
    std::map<std::string, std::unique_ptr<ActionAnimationNode>> m_Animations;
};

// What the excuters reach in the game; every slot does nothing here.
class ActionMasterExcuter_ExternModule {
public:
    virtual ~ActionMasterExcuter_ExternModule() = default;
    virtual void OnHitTempo(const ActionCommand&, NetEntityClass2*) {}
    virtual void OnAniSoundCreate(const ActionCommand&, NetEntityClass2*) {}
    virtual void OnAniFrameSliding(const ActionCommand&, NetEntityClass2*) {}
};

// The client's module: sounds only; hits and slides stay empty.
class Zerav_ActionMasterExcuter_ExternModule : public ActionMasterExcuter_ExternModule {
public:
    void OnAniSoundCreate(const ActionCommand& command, NetEntityClass2* entity) override;
};

class ActionMasterExcuter {
public:
    static constexpr size_t kRecordSize = 352;
    // A count above this is taken as damage; the file is read up to its end anyway.
    static constexpr uint32_t kMaxRecords = 1u << 20;
    static constexpr const char* kEntitySet = "ass";

    // Created on first use with its factory.
    static ActionMasterExcuter* GetInstance();
    static bool Exists() { return s_pInstance != nullptr; }
    // Frees the one instance (tests and tear-down).
    static void Destroy();

    ~ActionMasterExcuter();
    ActionMasterExcuter(const ActionMasterExcuter&) = delete;
    ActionMasterExcuter& operator=(const ActionMasterExcuter&) = delete;

    // Reads the file into the tree; a missing file leaves the tree as it is. Reading stops at the first
    // record the file does not hold in full.
    void Load(const char* path);
    // The same over bytes in memory.
    void LoadBytes(const void* data, size_t size);

    void SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module);
    ActionMasterExcuter_ExternModule* GetExternModule() const { return m_pExternModule.get(); }
    ActionExcuterFactory* GetFactory() const { return m_pFactory.get(); }
    const std::string& GetPath() const { return m_Path; }

    void AddCommand(uint32_t typeWord, const std::string& animation, const std::string& setName,
                    const ActionCommand& command);
    ActionTypeNode* AddType(uint32_t typeWord);
    ActionAnimationNode* AddAnimation(ActionTypeNode& type, const std::string& animation);
    ActionSetNode* AddSet(ActionAnimationNode& animation, uint32_t typeWord, const std::string& setName);
    void AddCommandToSet(ActionSetNode& set, const ActionCommand& command);

    const ActionTypeNode* FindType(uint32_t typeWord) const;
    const ActionAnimationNode* FindAnimation(uint32_t typeWord, const std::string& animation) const;
    const ActionSetNode* FindSet(uint32_t typeWord, const std::string& animation,
                                 const std::string& setName) const;
    // Empties the list and fills it with the set's commands, sorted by time.
    void FindCommands(uint32_t typeWord, const std::string& animation, const std::string& setName,
                      ActionCommandList& list) const;

    size_t GetTypeCount() const { return m_Types.size(); }

private:
    ActionMasterExcuter();

    inline static ActionMasterExcuter* s_pInstance = nullptr;
    std::unique_ptr<ActionMasterExcuter_ExternModule> m_pExternModule;
    std::unique_ptr<ActionExcuterFactory> m_pFactory;
    std::map<uint32_t, std::unique_ptr<ActionTypeNode>> m_Types;
    std::string m_Path;
};
