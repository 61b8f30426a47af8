#pragma once
// The network side's view of the scene: entities by key through the scene graph, the local player,
// life, movement targets, positions and headings of `NetEntityClass2` entities. The movement writers'
// payload is the moving entity as a `NetEntityClass2*`.
// Chat lines go to the chat service and texts come from the text table.
// Windows, skills, items and chat notices reach the layers above through the hooks below, which the
// shell installs. Teleporting the local player only places it.
#include <functional>
#include <optional>
#include <string>

#include "core/Hook.h"
#include "net/NetEntityLink.h"

class SceneGraphClass;
class SceneGraphEntity;
class NetEntityClass2;

class SceneNetEntityLink : public NetEntityLink {
public:
    SceneNetEntityLink() = default;
    ~SceneNetEntityLink() override;

    // Installs this link for the network side and makes the entity message router deliver to the
    // scene's state machines.
    void Install();

    // Set by the shell: whether the game frame is the current frame / the game document exists.
    Hook<std::function<bool()>> m_GameFrameCurrent{"SceneNetEntityLink.m_GameFrameCurrent"};
    Hook<std::function<bool()>> m_GameDocumentExists{"SceneNetEntityLink.m_GameDocumentExists"};
    // Set by the shell: the floating numbers over entities (text, bonus text, kind, delay, bonus code).
    Hook<
        std::function<void(const HalixID2&, const std::string&, const std::string&, int32_t, float, int32_t)>>
        m_StrikeInfo{"SceneNetEntityLink.m_StrikeInfo"};
    // Set by the shell: the NPC menu's box offering lost experience back (lost experience, percentage).
    Hook<std::function<void(int64_t, float)>> m_LostExperienceOffer{
        "SceneNetEntityLink.m_LostExperienceOffer"};
    // Set by the shell: the basic actions' standing flag follows the local player's sit and stand.
    Hook<std::function<void(uint8_t)>> m_StandingFlag{"SceneNetEntityLink.m_StandingFlag"};
    // Set by the shell: a window opened by id with its parameter; the report manager shown when the local
    // player is placed in the prison.
    Hook<std::function<void(int32_t, int32_t)>> m_OpenWindow{"SceneNetEntityLink.m_OpenWindow"};
    Hook<std::function<void()>> m_ReshowAutoCheckPage{"SceneNetEntityLink.m_ReshowAutoCheckPage"};
    void OpenWindow(int32_t id, int32_t parameter) override {
        if (m_OpenWindow) m_OpenWindow(id, parameter);
    }
    void ReshowAutoCheckPage() override {
        if (m_ReshowAutoCheckPage) m_ReshowAutoCheckPage();
    }
    // Set by the shell: whether a window exists by id, and a kill told to the minimap's battle overlay.
    Hook<std::function<bool(int32_t)>> m_WindowExists{"SceneNetEntityLink.m_WindowExists"};
    Hook<std::function<void(const HalixID2&, const HalixID2&)>> m_AddKillRecord{
        "SceneNetEntityLink.m_AddKillRecord"};
    bool WindowExists(int32_t id) override { return m_WindowExists && m_WindowExists(id); }
    void AddKillRecord(const HalixID2& attacker, const HalixID2& target) override {
        if (m_AddKillRecord) m_AddKillRecord(attacker, target);
    }
    // Set by the shell: money moved into the consignment storage; the open market asks for its list.
    Hook<std::function<void()>> m_ConsignMoneyChanged{"SceneNetEntityLink.m_ConsignMoneyChanged"};
    void ConsignMoneyChanged() override {
        if (m_ConsignMoneyChanged) m_ConsignMoneyChanged();
    }
    bool FeatureEnabled(int32_t feature) override;

    // Set by the shell: a window closed by id; the local player's item request no longer pending; the
    // chat window's line of a server notice code.
    Hook<std::function<void(int32_t)>> m_CloseWindow{"SceneNetEntityLink.m_CloseWindow"};
    Hook<std::function<void()>> m_ClearItemRequestPending{"SceneNetEntityLink.m_ClearItemRequestPending"};
    Hook<std::function<void(uint8_t)>> m_PrintServerNotice{"SceneNetEntityLink.m_PrintServerNotice"};
    // Set by the shell: the local player's learned skill of that id; its pending skill request given
    // up; whether the entity holds an effect whose caster is the target; a skill's name from the table.
    Hook<std::function<bool(int32_t)>> m_FindLocalSkill{"SceneNetEntityLink.m_FindLocalSkill"};
    Hook<std::function<void()>> m_ClearPendingSkill{"SceneNetEntityLink.m_ClearPendingSkill"};
    Hook<std::function<bool(NetEntityClass2* entity, const HalixID2& target)>> m_IsEffectTarget{
        "SceneNetEntityLink.m_IsEffectTarget"};
    Hook<std::function<std::optional<std::string>(int32_t)>> m_SkillName{"SceneNetEntityLink.m_SkillName"};
    void CloseWindow(int32_t id) override {
        if (m_CloseWindow) m_CloseWindow(id);
    }
    void ClearItemRequestPending() override {
        if (m_ClearItemRequestPending) m_ClearItemRequestPending();
    }
    void PrintServerNotice(uint8_t code) override {
        if (m_PrintServerNotice) m_PrintServerNotice(code);
    }
    bool FindLocalSkill(int32_t code) override { return m_FindLocalSkill && m_FindLocalSkill(code); }
    void ClearPendingSkill() override {
        if (m_ClearPendingSkill) m_ClearPendingSkill();
    }
    bool IsEffectTarget(const HalixID2& entity, const HalixID2& target) override;
    std::optional<std::string> SkillName(int32_t code) override {
        return m_SkillName ? m_SkillName(code) : std::nullopt;
    }

    // Set by the shell: the party's member key follows another player's class change.
    Hook<std::function<void(const HalixID2& oldKey, const HalixID2& newKey)>> m_ReplacePartyMemberKey{
        "SceneNetEntityLink.m_ReplacePartyMemberKey"};
    void ReplacePartyMemberKey(const HalixID2& oldKey, const HalixID2& newKey) override {
        if (m_ReplacePartyMemberKey) m_ReplacePartyMemberKey(oldKey, newKey);
    }
    void ChangeLocalClass(uint32_t typeWord) override;
    void ChangeEntityKey(const HalixID2& old, uint32_t newType) override;

    // Set by the shell: the local player's ammunition, by item id (its kind; the new count).
    Hook<std::function<std::optional<int32_t>(uint32_t itemId)>> m_AidItemKind{
        "SceneNetEntityLink.m_AidItemKind"};
    Hook<std::function<void(uint32_t itemId, uint8_t count)>> m_SetAidItemCount{
        "SceneNetEntityLink.m_SetAidItemCount"};
    std::optional<int32_t> AidItemAttribute(uint32_t itemId) override {
        return m_AidItemKind ? m_AidItemKind(itemId) : std::nullopt;
    }
    void SetAidItemCount(uint32_t itemId, uint8_t count) override {
        if (m_SetAidItemCount) m_SetAidItemCount(itemId, count);
    }

    bool EntityExists(const HalixID2& key) override;
    void PlayEtcEffect(const HalixID2& key, int32_t id, int32_t subtype) override;
    void PlayBoxOpeningEffect(const HalixID2& key) override;
    std::optional<HalixID2> FindPlayerById(uint32_t id) override;
    void UpdateItemPet(uint32_t playerId, uint32_t itemType, uint32_t look) override;
    HalixID2 LocalPlayerKey() override;
    bool IsDead(const HalixID2& key) override;
    StateID CurrentState(const HalixID2& key) override;
    std::string DisplayName(const HalixID2& key) override;
    void SetEntityStates(const HalixID2& key, uint8_t stateA, uint8_t stateB) override;
    double ElapsedTime() override;
    bool IsGameFrameCurrent() override { return m_GameFrameCurrent && m_GameFrameCurrent(); }
    bool GameDocumentExists() override { return m_GameDocumentExists && m_GameDocumentExists(); }

    HalixID2 CurrentTarget() override;
    void ClearTargets() override;
    HalixID2 PlayerMarkTarget() override;
    void SelectTargetChecked(const HalixID2& key) override;
    void SetPendingTarget(const HalixID2& key) override;
    void ChangeTarget(const HalixID2& entity, const HalixID2& target) override;

    void ExecuteNetCommand(const HalixID2& key, NetCommandRecord* command, int32_t actionCode) override;
    void ClearCurrentCommand(const HalixID2& key) override;
    void HandleSkillEnd(const HalixID2& key, const NetCommandRecord& command) override;
    void SetKilledAt(double seconds) override;
    int32_t HitNoticeState() override;
    void SetHitNoticeState(int32_t state) override;
    void SetCorrectionFlag(uint8_t flag) override;
    void SetCorrectionValue(float value) override;
    void RemoveGroundItem(const HalixID2& key) override;
    std::optional<uint8_t> DisplayFlags(uint32_t playerId) override;
    void SetDisplayFlags(uint32_t playerId, uint8_t flags) override;
    bool SetPkState(uint32_t playerId, uint32_t points, uint8_t state, uint32_t seconds) override;

    void ApplyLifeMana(const HalixID2& key, uint32_t kind, uint32_t sequence, int32_t hp,
                       int32_t mp) override;
    void SetMaxHP(const HalixID2& key, int32_t value) override;
    void SetMaxMP(const HalixID2& key, int32_t value) override;
    void ApplyStatBlock(const uint8_t* block) override;
    void SetExperience(float percent) override;
    void SetMoney(uint32_t low, uint32_t high) override;
    void SetCount(int32_t count) override;
    void SetStatPoints(uint16_t points) override;
    void SetSkillPoints(uint16_t points) override;

    void SetLocalPosition(const float* position) override;
    float LastHeading() override { return m_fLastHeading; }
    void SetHeadingRecord(const HalixID2& key, float heading) override;
    float GroundHeight(const HalixID2& key, const float* position) override;
    void MoveEntity(const EntityMoveRecord& record) override;
    void TeleportLocalPlayer(const float* position) override;
    void SetMoveTarget(const HalixID2& key, const float* position, uint8_t flag, int32_t mode) override;
    void SetEntityPosition(const HalixID2& key, const float* position) override;
    bool DescribeMover(const void* payload, MoverReport& report) override;
    void StoreMoveMode(const void* payload, int32_t mode) override;
    float GroundHeightAt(const MoverReport& report, const float* position) override;
    void DeleteNetEntity(const HalixID2& key) override;
    int32_t HitPoints(const HalixID2& key) override;
    int32_t Mana(const HalixID2& key) override;
    uint64_t LocalMoney() override;
    uint16_t LocalStatPoints() override;
    void SetLevelRecord(const HalixID2& key, uint8_t level, uint16_t statPoints,
                        uint16_t skillPoints) override;
    void SetReturnPoint(uint32_t point) override;
    void SetLostExperience(int64_t value) override;
    void SetStandingFlag(uint8_t flag) override {
        if (m_StandingFlag) m_StandingFlag(flag);
    }
    void OfferLostExperience(int64_t lost, float percent) override {
        if (m_LostExperienceOffer) m_LostExperienceOffer(lost, percent);
    }
    uint32_t PlayerFlags(const HalixID2& key) override;
    void RefreshNpcQuestStates() override;
    void AddStrikeInfo(const HalixID2& key, const std::string& text, int32_t kind, float delay,
                       int32_t bonusCode) override;
    void AddDamageInfo(const HalixID2& key, const std::string& base, const std::string& extra, int32_t style,
                       float delay, int32_t bonusCode) override;
    void AddSystemMessage(const std::string& text, int32_t kind) override;
    std::string Text(int32_t id) override;

    // The local player's return point and the experience it may buy back.
    uint32_t GetReturnPoint() const { return m_ReturnPoint; }
    int64_t GetLostExperience() const { return m_LostExperience; }

private:
    static SceneGraphClass* Graph();
    static SceneGraphEntity* Find(const HalixID2& key);
    static NetEntityClass2* FindNet(const HalixID2& key);
    static NetEntityClass2* LocalNet();

    bool m_bInstalled = false;
    float m_fLastHeading = 0.0f;
    uint32_t m_ReturnPoint = 0;
    int64_t m_LostExperience = 0;
};
