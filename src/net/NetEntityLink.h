#pragma once
// What the network command manager and the entity message functions need of the layers above the
// network: the scene's entities and the local player, their targets, the damage font, the chat window,
// the texts, skills, items and windows. The entity side installs one link when it starts and answers
// every operation; until then the absent link answers (AbsentNetEntityLink.h): no entity, nothing happens.
#include <cstdint>
#include <optional>
#include <string>

#include "core/HalixID2.h"
#include "core/StateID.h"

struct NetCommandRecord;

// The local player's movement report, as the movement writers send it.
struct MoverReport {
    HalixID2 key;
    uint32_t state = 0;
    float position[3] = {};
    float moveTarget[3] = {};
    HalixID2 targetPair;  // the first identity pair of the targeting state
    int32_t moveMode = 0;
    float facing = 0.0f;  // the middle component of the rotation
    uint32_t region[2] = {};
};

// A movement of another entity, as the movement readers hand it on.
struct EntityMoveRecord {
    HalixID2 m_Entity;
    HalixID2 m_Target;
    float m_Position[3] = {};
    float m_MoveTarget[3] = {};
    uint32_t m_State = 0;
    int32_t m_MoveMode = 0;
    float m_Heading = 0.0f;
};

class NetEntityLink {
public:
    static constexpr float kGroundProbe = 100.0f;

    virtual ~NetEntityLink() = default;

    // The installed link, or one that finds nothing.
    static NetEntityLink& Get();
    static void Install(NetEntityLink* link);

    // Scene and local player
    virtual bool EntityExists(const HalixID2&) = 0;
    virtual std::optional<HalixID2> FindPlayerById(uint32_t) = 0;
    virtual HalixID2 LocalPlayerKey() = 0;  // the zero id without a local player
    bool HasLocalPlayer() { return !LocalPlayerKey().IsNull(); }
    bool IsLocalPlayer(const HalixID2& key) { return HasLocalPlayer() && key == LocalPlayerKey(); }
    virtual bool IsDead(const HalixID2&) = 0;
    virtual StateID CurrentState(const HalixID2&) = 0;
    // As the local player sees it.
    virtual std::string DisplayName(const HalixID2&) = 0;
    // The entity's two state bytes (an owned NPC's rates): the current ones become the previous ones,
    // the time of the change is kept.
    virtual void SetEntityStates(const HalixID2&, uint8_t /*stateA*/, uint8_t /*stateB*/) = 0;
    virtual double ElapsedTime() = 0;
    virtual bool IsGameFrameCurrent() = 0;
    virtual bool GameDocumentExists() = 0;

    // Targets of the local player
    virtual HalixID2 CurrentTarget() = 0;
    virtual void ClearTargets() = 0;
    virtual HalixID2 PlayerMarkTarget() = 0;
    virtual void SelectTargetChecked(const HalixID2&) = 0;
    virtual void SetPendingTarget(const HalixID2&) = 0;
    virtual void ChangeTarget(const HalixID2& /*entity*/, const HalixID2& /*target*/) = 0;

    // Network commands on entities
    virtual void ApplyLifeMana(const HalixID2&, uint32_t /*kind*/, uint32_t /*sequence*/, int32_t /*hp*/,
                               int32_t /*mp*/) = 0;
    // Sets the entity's current command, executes the action code and clears the field again.
    virtual void ExecuteNetCommand(const HalixID2&, NetCommandRecord*, int32_t /*actionCode*/) = 0;
    // The entity plays no command any more (its queue was applied and released).
    virtual void ClearCurrentCommand(const HalixID2&) = 0;
    // The action part of the command goes to the entity's skill slots.
    virtual void HandleSkillEnd(const HalixID2&, const NetCommandRecord&) = 0;
    virtual bool FindLocalSkill(int32_t /*actionCode*/) = 0;
    virtual void ClearPendingSkill() = 0;
    virtual bool IsEffectTarget(const HalixID2& /*entity*/, const HalixID2& /*target*/) = 0;
    // Attribute 0 of the local player's item with this id; nullopt when it holds none.
    virtual std::optional<int32_t> AidItemAttribute(uint32_t) = 0;
    virtual void SetAidItemCount(uint32_t /*itemId*/, uint8_t /*count*/) = 0;
    virtual void SetKilledAt(double) = 0;
    virtual int32_t HitNoticeState() = 0;
    virtual void SetHitNoticeState(int32_t) = 0;

    // Presentation
    virtual void AddStrikeInfo(const HalixID2&, const std::string&, int32_t /*kind*/, float, int32_t) = 0;
    virtual void AddDamageInfo(const HalixID2&, const std::string& /*base*/, const std::string& /*extra*/,
                               int32_t /*style*/, float, int32_t /*actionCode*/) = 0;
    virtual void AddSystemMessage(const std::string&, int32_t /*kind*/) = 0;
    virtual std::string Text(int32_t) = 0;
    virtual std::optional<std::string> SkillName(int32_t) = 0;
    virtual bool WindowExists(int32_t) = 0;
    virtual void OpenWindow(int32_t, int32_t) = 0;
    virtual void CloseWindow(int32_t) = 0;
    virtual void AddKillRecord(const HalixID2& /*attacker*/, const HalixID2& /*target*/) = 0;

    // Movement and placement
    virtual void SetLocalPosition(const float*) = 0;
    virtual void SetCorrectionFlag(uint8_t) = 0;
    virtual void SetCorrectionValue(float) = 0;
    virtual float LastHeading() = 0;
    virtual void SetHeadingRecord(const HalixID2&, float) = 0;
    virtual float GroundHeight(const HalixID2& /*entity*/, const float* position) = 0;
    virtual void MoveEntity(const EntityMoveRecord&) = 0;
    virtual void TeleportLocalPlayer(const float*) = 0;
    virtual void ReshowAutoCheckPage() = 0;
    virtual void ConsignMoneyChanged() = 0;
    virtual bool FeatureEnabled(int32_t) = 0;
    virtual void SetMoveTarget(const HalixID2&, const float*, uint8_t /*flag*/, int32_t /*mode*/) = 0;
    virtual void SetEntityPosition(const HalixID2&, const float*) = 0;
    // The payload of the movement writers is an entity; false when it is none the link knows.
    virtual bool DescribeMover(const void*, MoverReport&) = 0;
    virtual void StoreMoveMode(const void*, int32_t) = 0;
    virtual float GroundHeightAt(const MoverReport&, const float* position) = 0;

    // Removal, items and state
    virtual void RemoveGroundItem(const HalixID2&) = 0;
    virtual void DeleteNetEntity(const HalixID2&) = 0;
    virtual void ClearItemRequestPending() = 0;
    virtual void SetStandingFlag(uint8_t) = 0;
    // The ETC entry (id, subtype) of the game-effect table; nothing when the table has none.
    virtual void PlayEtcEffect(const HalixID2&, int32_t /*id*/, int32_t /*subtype*/) = 0;
    // The opening effect of a box (kind 49).
    virtual void PlayBoxOpeningEffect(const HalixID2&) = 0;

    // Life, stats and display of entities
    virtual void SetMaxHP(const HalixID2&, int32_t) = 0;
    virtual void SetMaxMP(const HalixID2&, int32_t) = 0;
    virtual void ApplyStatBlock(const uint8_t* /*block, 50 bytes*/) = 0;
    virtual void SetExperience(float) = 0;
    virtual void SetMoney(uint32_t /*low*/, uint32_t /*high*/) = 0;
    virtual void SetCount(int32_t) = 0;
    virtual void SetStatPoints(uint16_t) = 0;
    virtual void SetSkillPoints(uint16_t) = 0;
    virtual int32_t HitPoints(const HalixID2&) = 0;
    virtual int32_t Mana(const HalixID2&) = 0;
    virtual uint64_t LocalMoney() = 0;
    virtual uint16_t LocalStatPoints() = 0;
    // A level up: level and points in the entity's stat record, its experience back to 0.
    virtual void SetLevelRecord(const HalixID2&, uint8_t /*level*/, uint16_t /*statPoints*/,
                                uint16_t /*skillPoints*/) = 0;
    virtual void SetReturnPoint(uint32_t) = 0;
    virtual void SetLostExperience(int64_t) = 0;
    // The offer to buy back lost experience at the NPC whose menu is open.
    virtual void OfferLostExperience(int64_t /*lost*/, float /*percent*/) = 0;
    // The player flags of a player entity (bit 0: PvP on); 0 for anything else.
    virtual uint32_t PlayerFlags(const HalixID2&) = 0;
    virtual void RefreshNpcQuestStates() = 0;
    virtual void ChangeLocalClass(uint32_t /*typeWord*/) = 0;
    virtual void ChangeEntityKey(const HalixID2& /*old*/, uint32_t /*newType*/) = 0;
    virtual void ReplacePartyMemberKey(const HalixID2&, const HalixID2&) = 0;
    virtual void PrintServerNotice(uint8_t) = 0;
    virtual std::optional<uint8_t> DisplayFlags(uint32_t /*playerId*/) = 0;
    virtual void SetDisplayFlags(uint32_t /*playerId*/, uint8_t) = 0;
    virtual bool SetPkState(uint32_t /*playerId*/, uint32_t, uint8_t, uint32_t) = 0;
    virtual void UpdateItemPet(uint32_t /*playerId*/, uint32_t, uint32_t) = 0;
};
