/*
 * Answers each entity query with a neutral value and turns each command into a no-op, so network
 * code can run with no world behind it. It keeps no state: calls may come in any order, and
 * nothing passed to a setter can be read back. The two ground height queries are the exception to
 * fixed answers, since they return the height they were given.
 */
#pragma once
// The link that answers while no entity side is installed: no entity exists, nothing happens. Test
// fakes start from it and answer what their test needs.
#include <cstdint>
#include <optional>
#include <string>

#include "core/HalixID2.h"
#include "core/StateID.h"
#include "net/NetEntityLink.h"

// A fake that needs memory must override both sides of a pair: after SetHitNoticeState(3),
// HitNoticeState still gives 0 here.
class AbsentNetEntityLink : public NetEntityLink {
public:
    bool EntityExists(const HalixID2&) override { return false; }
    // An empty optional, not a default key, so the caller can tell that no player was found.
    std::optional<HalixID2> FindPlayerById(uint32_t) override { return std::nullopt; }
    // CurrentTarget and PlayerMarkTarget also return a default-built key, so comparing them with
    // this one does not show that a target exists.
    HalixID2 LocalPlayerKey() override { return HalixID2(); }
    // An entity that does not exist is not reported dead. Code that must tell living from absent
    // has to ask EntityExists as well.
    bool IsDead(const HalixID2&) override { return false; }
    StateID CurrentState(const HalixID2&) override { return StateID(0); }
    std::string DisplayName(const HalixID2&) override { return {}; }
    void SetEntityStates(const HalixID2&, uint8_t /*stateA*/, uint8_t /*stateB*/) override {}
    // Time stands still: the difference between two readings is 0, so a wait measured with this
    // clock does not run out. A test of timeouts has to override it.
    double ElapsedTime() override { return 0.0; }
    bool IsGameFrameCurrent() override { return false; }
    bool GameDocumentExists() override { return false; }
    HalixID2 CurrentTarget() override { return HalixID2(); }
    void ClearTargets() override {}
    HalixID2 PlayerMarkTarget() override { return HalixID2(); }
    void SelectTargetChecked(const HalixID2&) override {}
    void SetPendingTarget(const HalixID2&) override {}
    void ChangeTarget(const HalixID2& /*entity*/, const HalixID2& /*target*/) override {}
    void ApplyLifeMana(const HalixID2&, uint32_t /*kind*/, uint32_t /*sequence*/, int32_t /*hp*/,
                       int32_t /*mp*/) override {}
    // The record is neither changed nor freed; whoever passed it still has it to deal with.
    void ExecuteNetCommand(const HalixID2&, NetCommandRecord*, int32_t /*actionCode*/) override {}
    void ClearCurrentCommand(const HalixID2&) override {}
    void HandleSkillEnd(const HalixID2&, const NetCommandRecord&) override {}
    bool FindLocalSkill(int32_t /*actionCode*/) override { return false; }
    void ClearPendingSkill() override {}
    bool IsEffectTarget(const HalixID2& /*entity*/, const HalixID2& /*target*/) override { return false; }
    // Empty means that there is no such attribute, which differs from an attribute whose value is
    // 0.
    std::optional<int32_t> AidItemAttribute(uint32_t) override { return std::nullopt; }
    void SetAidItemCount(uint32_t /*itemId*/, uint8_t /*count*/) override {}
    void SetKilledAt(double) override {}
    int32_t HitNoticeState() override { return 0; }
    void SetHitNoticeState(int32_t) override {}
    void AddStrikeInfo(const HalixID2&, const std::string&, int32_t /*kind*/, float, int32_t) override {}
    void AddDamageInfo(const HalixID2&, const std::string& /*base*/, const std::string& /*extra*/,
                       int32_t /*style*/, float, int32_t /*actionCode*/) override {}
    void AddSystemMessage(const std::string&, int32_t /*kind*/) override {}
    // The text is an empty string that can be joined to others, while SkillName below returns no
    // value at all; callers must check that one before use.
    std::string Text(int32_t) override { return {}; }
    std::optional<std::string> SkillName(int32_t) override { return std::nullopt; }
    bool WindowExists(int32_t) override { return false; }
    void OpenWindow(int32_t, int32_t) override {}
    void CloseWindow(int32_t) override {}
    void AddKillRecord(const HalixID2& /*attacker*/, const HalixID2& /*target*/) override {}
    void SetLocalPosition(const float*) override {}
    void SetCorrectionFlag(uint8_t) override {}
    void SetCorrectionValue(float) override {}
    float LastHeading() override { return 0.0f; }
    void SetHeadingRecord(const HalixID2&, float) override {}
    // Returns the caller's own height, so placing an entity on the ground leaves it where it is:
    // {10, 25, 7} gives 25. The pointer is read, so it must not be null and must reach at least
    // two floats.
    float GroundHeight(const HalixID2& /*entity*/, const float* position) override { return position[1]; }
    void MoveEntity(const EntityMoveRecord&) override {}
    void TeleportLocalPlayer(const float*) override {}
    void ReshowAutoCheckPage() override {}
    void ConsignMoneyChanged() override {}
    // Code behind a feature switch takes its switched-off path unless a fake says otherwise.
    bool FeatureEnabled(int32_t) override { return false; }
    void SetMoveTarget(const HalixID2&, const float*, uint8_t /*flag*/, int32_t /*mode*/) override {}
    void SetEntityPosition(const HalixID2&, const float*) override {}
    // On false the report is left untouched, so the caller must not take values from it that it
    // did not set itself.
    bool DescribeMover(const void*, MoverReport&) override { return false; }
    void StoreMoveMode(const void*, int32_t) override {}
    // Works from the position alone; the report is ignored, so it need not have been filled by
    // DescribeMover.
    float GroundHeightAt(const MoverReport&, const float* position) override { return position[1]; }
    void RemoveGroundItem(const HalixID2&) override {}
    void DeleteNetEntity(const HalixID2&) override {}
    void ClearItemRequestPending() override {}
    void SetStandingFlag(uint8_t) override {}
    void PlayEtcEffect(const HalixID2&, int32_t /*id*/, int32_t /*subtype*/) override {}
    void PlayBoxOpeningEffect(const HalixID2&) override {}
    void SetMaxHP(const HalixID2&, int32_t) override {}
    void SetMaxMP(const HalixID2&, int32_t) override {}
    void ApplyStatBlock(const uint8_t* /*block, 50 bytes*/) override {}
    void SetExperience(float) override {}
    void SetMoney(uint32_t /*low*/, uint32_t /*high*/) override {}
    void SetCount(int32_t) override {}
    void SetStatPoints(uint16_t) override {}
    void SetSkillPoints(uint16_t) override {}
    // Zero here goes together with false from IsDead, so a test by hit points and a test by IsDead
    // give different answers for the same key.
    int32_t HitPoints(const HalixID2&) override { return 0; }
    int32_t Mana(const HalixID2&) override { return 0; }
    uint64_t LocalMoney() override { return 0; }
    uint16_t LocalStatPoints() override { return 0; }
    void SetLevelRecord(const HalixID2&, uint8_t /*level*/, uint16_t /*statPoints*/,
                        uint16_t /*skillPoints*/) override {}
    void SetReturnPoint(uint32_t) override {}
    void SetLostExperience(int64_t) override {}
    void OfferLostExperience(int64_t /*lost*/, float /*percent*/) override {}
    uint32_t PlayerFlags(const HalixID2&) override { return 0; }
    void RefreshNpcQuestStates() override {}
    void ChangeLocalClass(uint32_t /*typeWord*/) override {}
    void ChangeEntityKey(const HalixID2& /*old*/, uint32_t /*newType*/) override {}
    void ReplacePartyMemberKey(const HalixID2&, const HalixID2&) override {}
    void PrintServerNotice(uint8_t) override {}
    std::optional<uint8_t> DisplayFlags(uint32_t /*playerId*/) override { return std::nullopt; }
    void SetDisplayFlags(uint32_t /*playerId*/, uint8_t) override {}
    // False tells the caller that no state was set.
    bool SetPkState(uint32_t /*playerId*/, uint32_t, uint8_t, uint32_t) override { return false; }
    void UpdateItemPet(uint32_t /*playerId*/, uint32_t, uint32_t) override {}
};
