#pragma once
// The player character (kind 3): the local player and every other player the server shows. Adds
// equipment changes that wait for the model, vehicles, PvP and visibility flags, guild identity,
// the battle-zone protection clock, the death wait and the upper-body twist while moving.
// Swing trails, fishing, party, item pet, footprints and the player's light live in subsystems above
// the entities; they are reached through PlayerHooks and the service hub.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "entity/NetEntityClass2.h"
#include "entity/PlayerSwingTrails.h"

class CPlayer;
class CClientPvPSystem;
class HalixActorInst;
struct GR_NewEntityItem;
class HalixItemSlotManager;

struct EquipChange {
    HalixID2 m_Item;
    // 0 equip, 1 remove, 2 replace.
    int32_t m_Mode = 0;
    int32_t m_Slot = 0;
};

// One footprint: a terrain decal laid at a step, faded out two seconds later. Kinds 1 and 2 are the left
// and right steps on foot, 3 to 6 the steps of a ridden mount.
struct FootprintDecal {
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    int32_t m_Kind = 0;
    double m_Time = 0.0;
    uint8_t m_Alpha = 200;
    uint8_t m_Active = 0;  // the decal is shown
    // Decal texture index; none until the player's render gives it one.
    int32_t m_Texture = -1;
};

// The vehicle use-item of a player's item slots.
struct PlayerUseItem {
    uint32_t m_IdentityWord = 0;
    int32_t m_UseState = 0;
    std::string m_ScriptName;
};

// Services of the libraries above the entities (items, equipment, chat, windows, PvP, guilds,
// fishing, item pets, game options). The item library installs the item entries, the shell the
// rest. Effects, swing trails and the drawing of the owned subsystems are the skill services', the
// movement controller the targeting services' and the use item the item window services'.
struct PlayerHooks {
    // Item slots: taken from the item library's pool for the player, given back at destruction.
    Hook<std::function<HalixItemSlotManager*(CPlayer*)>> allocItemSlots{"PlayerHooks.allocItemSlots"};
    Hook<std::function<void(HalixItemSlotManager*)>> freeItemSlots{"PlayerHooks.freeItemSlots"};
    // The local player's own inventory (the map login fills it): its equipment is the local player's.
    Hook<std::function<HalixItemSlotManager*()>> localItemSlots{"PlayerHooks.localItemSlots"};
    // Equipment of other players: create and equip an item, remove a slot's item.
    Hook<std::function<void(CPlayer*, const HalixID2& item)>> createAndEquip{"PlayerHooks.createAndEquip"};
    Hook<std::function<void(CPlayer*, int32_t slot)>> removeEquip{"PlayerHooks.removeEquip"};
    // An item the server says the player wears: created into the player's item slots (the meshes
    // follow when the model is dressed).
    Hook<std::function<void(CPlayer*, const GR_NewEntityItem& item)>> addEntityItem{
        "PlayerHooks.addEntityItem"};
    // Dresses a freshly built model of the player: styles, then the worn items, slot by slot.
    Hook<std::function<void(CPlayer*, HalixActorInst*)>> dressInstance{"PlayerHooks.dressInstance"};
    // Weapon type and attack animations from the equipped weapon.
    Hook<std::function<void(CPlayer*)>> selectWeaponAnimations{"PlayerHooks.selectWeaponAnimations"};
    // Style changes on a model instance (previous, current).
    Hook<std::function<void(CPlayer*, HalixActorInst*, int32_t from, int32_t to)>> changeSecondStyle{
        "PlayerHooks.changeSecondStyle"};
    Hook<std::function<void(CPlayer*, HalixActorInst*, int32_t a, int32_t b, int32_t c, int32_t d)>>
        changeStyleColour{"PlayerHooks.changeStyleColour"};
    // Vehicles (the pending use-item is the item window services'): the vehicle model of an id (null
    // when missing) and its release, putting the vehicle on the actor, hand items.
    Hook<std::function<HalixActorInst*(int32_t modelId)>> createVehicleModel{
        "PlayerHooks.createVehicleModel"};
    Hook<std::function<void(HalixActorInst*)>> destroyVehicleModel{"PlayerHooks.destroyVehicleModel"};
    Hook<std::function<void(CPlayer*, HalixActorInst* vehicle)>> equipVehicle{"PlayerHooks.equipVehicle"};
    Hook<std::function<void(CPlayer*, HalixActorInst* model)>> refreshHandItems{
        "PlayerHooks.refreshHandItems"};
    Hook<std::function<void(CPlayer*)>> restoreHandItems{"PlayerHooks.restoreHandItems"};
    // The fishing manager while its line is out: the rod's line offset and the float's position;
    // false when the player has no line out.
    Hook<std::function<bool(CPlayer*, D3DXVECTOR3* lineOffset, D3DXVECTOR3* floatPosition)>> fishingLine{
        "PlayerHooks.fishingLine"};
    // A player shown riding: the item becomes its pending use-item in the given use state; false
    // when no such item could be made.
    Hook<std::function<bool(CPlayer*, uint32_t itemType, int32_t useState)>> setVehicleUseItem{
        "PlayerHooks.setVehicleUseItem"};
    // Chat line of a text id and kind; windows by id.
    Hook<std::function<void(int32_t textId, int32_t kind)>> chatText{"PlayerHooks.chatText"};
    Hook<std::function<void(int32_t windowId, bool open)>> showWindow{"PlayerHooks.showWindow"};
    // Game options: the local player's character options.
    Hook<std::function<void(uint8_t optionFlagA, int32_t word)>> storeCharacterOptions{
        "PlayerHooks.storeCharacterOptions"};
    // The per-frame work of the owned subsystems (swing trails, PvP expiry and mode timer, item
    // pet follow, guild record request, fishing).
    Hook<std::function<void(CPlayer*)>> updateSubsystems{"PlayerHooks.updateSubsystems"};
    // The mixing table's twist in degrees for (race-sex index, animation key); false when none.
    Hook<std::function<bool(int32_t raceSexIndex, uint32_t key, float* twist)>> findTwist{
        "PlayerHooks.findTwist"};
    // The upper-body overlay: play with a yaw in degrees, or stop.
    Hook<std::function<void(CPlayer*, bool play, float yaw)>> upperBody{"PlayerHooks.upperBody"};
    // Footprints: whether the game options show them, and the decal of one (square size in units).
    Hook<std::function<bool()>> footprintOption{"PlayerHooks.footprintOption"};
    Hook<std::function<void(CPlayer*, const FootprintDecal& footprint, float size)>> drawFootprint{
        "PlayerHooks.drawFootprint"};
    // Destruction: detach the item pet, remove the light.
    Hook<std::function<void(CPlayer*)>> destroySubsystems{"PlayerHooks.destroySubsystems"};
};

PlayerHooks& GetPlayerHooks();

// Race-and-sex index of a player type word (1..16); any other word is returned unchanged.
int32_t GetTypeRaceSexIndex(uint32_t typeWord);

class CPlayer : public NetEntityClass2 {
public:
    static constexpr uint32_t kPvpOn = 0x01;
    static constexpr uint32_t kPvpSecond = 0x02;
    static constexpr uint32_t kObserver = 0x40;
    static constexpr uint32_t kHidden = 0x80;

    CPlayer();
    ~CPlayer() override;

    // The player the scene graph holds as the game's own character.
    static CPlayer* GetLocalPlayer();
    // The local character's id, 0 while there is none.
    static uint32_t GetLocalPlayerId();
    bool IsLocalPlayer() const;

    void CheckState() override {}
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    void Update() override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    void OnAnimationChanged() override;
    void StopEffects() override;
    // The line from the rod in the hand to the float while the player fishes.
    void DrawFishingLine();
    void UpdateAutoAction() override;

    bool MountVehicle(uint32_t identityWord, HalixActorInst* model);
    bool DismountVehicle();
    // Mounts the vehicle of the player's use-item and dresses it; waits for a model still loading.
    bool AttachVehicleModel();
    void TeleportTo(const D3DXVECTOR3& position);
    void SetPlayerFlags(uint32_t flags);
    void QueueOrApplyEquipChange(EquipChange change);
    void ApplyPendingEquipChanges();
    void UpdateProtectionTime(float limit);
    void CheckDeathWait();
    // Expires the PvP aggressor sets and returns a mode 2 that ran out to normal.
    void UpdatePvPSystem();
    void SetCharacterOptions(int32_t word);
    void SetLookValueA(int32_t value);
    void SetLookValueB(int32_t value);
    void SetStyleColour(int32_t a, int32_t b);
    void ApplyLookValueB(HalixActorInst* model);
    void ApplyStyleColour(HalixActorInst* model);
    void SetGuildRank(int32_t rank);
    void SetGrade(uint8_t grade);
    void TruncateShortText(int32_t length);
    void ClearShortText() { m_ShortText.clear(); }
    void SetTitleText(const char* text);
    void SelectWeaponAnimations();
    // The player's part of preparing a freshly built model: its look and worn items, its weapon
    // animations, and the vehicle again on the next update.
    void SetupInstance(HalixActorInst* model);
    // Upper-body yaw and body-turn excess (degrees) of a twist: beyond +-90 the yaw is held at
    // +-80 and the rest turns the body.
    static void SplitTwist(float twist, float* yaw, float* excess);

    bool IsVisible() const { return m_bVisible != 0; }
    void SetVisible(bool visible) { m_bVisible = visible ? 1 : 0; }
    uint32_t GetPvpFlags() const { return m_PvpFlags; }
    uint32_t GetScenePlayerFlags() const override { return m_PvpFlags; }
    uint8_t GetGrade() const { return m_Grade; }
    int32_t GetGuildRank() const { return NetEntityClass2::GetGuildRank(); }
    const std::string& GetShortText() const { return m_ShortText; }
    // No message of the client fills the short text; the targeting only cuts and clears it.
    void SetShortTextForTesting(const std::string& text) { m_ShortText = text.substr(0, 10); }
    const std::string& GetTitleText() const { return m_TitleText; }
    const std::vector<EquipChange>& GetPendingEquipChanges() const { return m_PendingEquipChanges; }
    HalixActorInst* GetVehicleModel() const override { return m_pVehicleModel; }
    // The vehicle's hand items (summoning) or mount (riding) wait for the model to be ready.
    void SetVehicleRefreshPending(bool on) { m_bVehicleRefreshPending = on ? 1 : 0; }
    // The local player's are the local inventory's; another player's its own pooled slots.
    HalixItemSlotManager* GetItemSlots() const;
    PlayerSwingTrails& GetSwingTrails() { return *m_pSwingTrails; }
    CClientPvPSystem* GetPvPSystem() const { return m_pPvP.get(); }
    // A fresh PvP state: a player taken from the pool keeps none of its last one.
    void ResetPvPSystem();
    // The local player's return portal and timed stay (the revive request carries them).
    int32_t GetReturnPortalId() const { return m_nReturnPortalId; }
    void SetReturnPortalId(int32_t id) { m_nReturnPortalId = id; }
    int32_t GetTimedStaySeconds() const { return m_nTimedStaySeconds; }
    int32_t GetTimedStayKind() const { return m_nTimedStayKind; }
    void SetTimedStay(int32_t seconds, int32_t kind) {
        m_nTimedStaySeconds = seconds;
        m_nTimedStayKind = kind;
    }
    // What the local player holds for the server's questions: the destination of a pending summons
    // (the move box) and the count the paid box's fee multiplies.
    const D3DXVECTOR3& GetSummonsPosition() const { return m_SummonsPosition; }
    void SetSummonsPosition(const D3DXVECTOR3& position) { m_SummonsPosition = position; }
    uint64_t GetFeeCount() const { return m_FeeCount; }
    void SetFeeCount(uint64_t count) { m_FeeCount = count; }
    float GetProtectionStart() const { return m_fProtectionStart; }
    float GetProtectionElapsed() const { return m_fProtectionElapsed; }
    void SetProtectionStartTime(float seconds) { m_fProtectionStart = seconds; }
    // Seconds since the player's last combat action: the game frame advances it, combat clears it.
    float GetOutOfCombatTime() const { return m_fOutOfCombatTime; }
    void AdvanceOutOfCombatTime(float seconds) {
        if (seconds > 0.0f) m_fOutOfCombatTime += seconds;
    }
    void ResetOutOfCombatTime() { m_fOutOfCombatTime = 0.0f; }
    // How long after its last combat action the player counts as in combat.
    float GetCombatTimeOut() const { return m_fCombatTimeOut; }
    float m_fCombatTimeOut = 6.0f;
    // Automatic hunting: the options Start took (auto target, attack, pick-up) and whether it runs.
    uint8_t m_AutoTarget = 0;
    uint8_t m_AutoAttack = 0;
    uint8_t m_AutoPickUp = 0;
    uint8_t m_AutoRunning = 0;
    // The baccarat chips, as the baccarat money messages last reported them.
    int64_t m_MiniGameMoney = 0;
    void SetDeathWaitStart(float seconds) { m_fDeathWaitStart = seconds; }
    float GetDeathWaitStart() const { return m_fDeathWaitStart; }
    uint8_t GetOptionFlagB() const { return m_bOptionFlagB; }
    int32_t GetOptionWord() const { return m_nOptionWord; }
    int32_t GetLookValueA() const { return m_nLookValueA; }
    int32_t GetLookValueB() const { return m_nLookValueB; }
    int32_t GetLookValueBPrevious() const { return m_nLookValueBPrevious; }
    // The style colour pair now and before its last change.
    const int32_t (&GetStyleColour() const)[2] { return m_StyleColour; }
    const int32_t (&GetStyleColourPrevious() const)[2] { return m_StyleColourPrevious; }
    // The guild fields are the entity's: one guild id and name however the server set them.
    void SetGuild(int32_t id, const std::string& name) {
        SetGuildId(static_cast<uint32_t>(id));
        SetGuildName(name);
    }
    int32_t GetGuildId() const { return static_cast<int32_t>(NetEntityClass2::GetGuildId()); }
    // The side of the area guild war's phase message, 1-5 (5 when out of range); in mode 4 other
    // players in a guild-war zone are named by their class only.
    int32_t GetGuildWarMode() const { return m_nGuildWarMode; }
    void SetGuildWarMode(int32_t mode) { m_nGuildWarMode = mode; }
    bool IsWalking() const { return m_bWalkMode != 0; }
    void SetWalkMode(bool on) { m_bWalkMode = on ? 1 : 0; }
    bool ShowsHiddenPlayers() const { return m_bShowHiddenPlayers != 0; }
    void SetShowHiddenPlayers(bool on) { m_bShowHiddenPlayers = on ? 1 : 0; }
    void DetachSceneItemPet() override;
    std::vector<HalixID2>* GetScenePetKeys() override { return IsLocalPlayer() ? &m_OwnPets : nullptr; }
    // The local player's summoned pets; every entry equal to the key leaves.
    bool HasOwnPet(const HalixID2& key) const {
        return std::find(m_OwnPets.begin(), m_OwnPets.end(), key) != m_OwnPets.end();
    }
    void RemoveOwnPet(const HalixID2& key) {
        m_OwnPets.erase(std::remove(m_OwnPets.begin(), m_OwnPets.end(), key), m_OwnPets.end());
    }
    // Two identities one server message links to the player; only kept.
    void SetLinkedIdentities(uint32_t typeA, uint32_t serialA, uint32_t typeB, uint32_t serialB) {
        m_LinkedIdA = HalixID2(typeA, serialA);
        m_LinkedIdB = HalixID2(typeB, serialB);
    }
    const HalixID2& GetLinkedIdA() const { return m_LinkedIdA; }
    const HalixID2& GetLinkedIdB() const { return m_LinkedIdB; }
    const char* GetGuildNameText() const { return GetGuildName().c_str(); }
    // Races whose attacks draw the second swing trail.
    bool HasSecondSwingTrail() const;

    // Gathering: the learned gathering type (0 none), the step of the running gathering (0 to 6) and the
    // object being gathered (held by identity: it may leave the view meanwhile).
    int32_t GetGatheringType() const { return m_nGatheringType; }
    void SetGatheringType(int32_t type) { m_nGatheringType = type; }
    int32_t GetGatheringPhase() const { return m_nGatheringPhase; }
    void SetGatheringPhase(int32_t phase) { m_nGatheringPhase = phase; }
    const HalixID2& GetGatheringObject() const { return m_GatheringObject; }
    void SetGatheringObject(const HalixID2& object) { m_GatheringObject = object; }
    // Whether the player took up a gathering craft, and its gathering state; with `begin` the gathering
    // mark (3, 108) plays and the product effect window shows mode 0.
    uint8_t GetGatheringFlag() const { return m_bGatheringFlag; }
    void SetGatheringFlag(uint8_t flag) { m_bGatheringFlag = flag; }
    int32_t GetGatheringState() const { return m_nGatheringState; }
    void SetGatheringState(int32_t state, bool begin);
    // The channel of the picking sound while a gathering runs; -1 without one.
    int GetGatheringSoundChannel() const { return m_nGatheringSoundChannel; }
    void SetGatheringSoundChannel(int channel) { m_nGatheringSoundChannel = channel; }

    // Footprints: a step (mounted or on foot), the per-frame expiry and drawing, the textures.
    static constexpr size_t kMaxFootprints = 7;
    static constexpr double kFootprintSeconds = 2.0;
    void AddFootprint(bool mounted);
    void UpdateFootprints();
    void ApplyFootprintTextures();
    const std::vector<FootprintDecal>& GetFootprints() const { return m_Footprints; }
    bool AreFootprintsOn() const { return m_bFootprintsOn != 0; }

    // Player animation choice
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    // The run animation of a strafing or back-stepping move towards the movement target; -1 with none.
    int32_t GetDirectionalMoveAnimation() const;
    // The weapon's attack combo: the next animation (back to the first after the last).
    int16_t NextAttackAnimation();
    // The server's struck animation when it sent one, else the next of 200, 201, 202.
    int16_t NextStruckAnimation();
    // What the weapon selection stores: the type, and the combo starting over at its first animation.
    void SetWeaponAnimations(int16_t weaponType, int16_t firstAnimation, int16_t count) {
        m_nWeaponType = weaponType;
        m_nFirstAttackAnimation = firstAnimation;
        m_nCurrentAttackAnimation = firstAnimation;
        m_nAttackAnimationCount = count;
    }
    int16_t GetWeaponType() const { return m_nWeaponType; }
    int16_t GetCurrentAttackAnimation() const { return m_nCurrentAttackAnimation; }
    int16_t GetStruckVariant() const { return m_nStruckVariant; }
    int32_t GetPendingSocialMotion() const { return m_nPendingSocialMotion; }
    // The hiding allowance: an attack starts it over; a hiding effect ends on the next run once the
    // second value is above the first.
    void ResetHidingAllowance() { m_fHidingAllowance[0] = 0.0f; }
    bool IsHidingAllowanceOver() const { return m_fHidingAllowance[1] > m_fHidingAllowance[0]; }
    // Attack and name rules: guild war phase, social motion and the weapon's attack animations.
    int32_t GetGuildWarPhase() const { return m_nGuildWarPhase; }
    void SetGuildWarPhase(int32_t phase) { m_nGuildWarPhase = phase; }
    // The war windows' name for the guild war mode.
    int32_t GetGuildWarSide() const { return GetGuildWarMode(); }
    void SetGuildWarSide(int32_t side) { SetGuildWarMode(side); }
    int32_t GetPendingSocialMotionId() const { return m_nPendingSocialMotion; }
    void SetPendingSocialMotionId(int32_t id) { m_nPendingSocialMotion = id; }
    int16_t GetFirstAttackAnimation() const { return m_nFirstAttackAnimation; }
    int16_t GetAttackAnimationCount() const { return m_nAttackAnimationCount; }
    // Applies the weapon table for the equipped weapon type; returns the first attack animation.
    int32_t ChooseWeaponAnimations(int32_t weaponType, bool transformed, bool doubleStance);

protected:
    void ApplyEquipChange(const EquipChange& change);
    // Movement report 0x1211 with mode 1.
    void SendMovementReport();
    void ApplyVisibility();

    std::vector<EquipChange> m_PendingEquipChanges;
    std::string m_ShortText;
    float m_fDeathWaitStart = -1.0f;
    std::vector<HalixID2> m_OwnPets;
    int32_t m_nPendingSocialMotion = -1;
    float m_fHidingAllowance[2] = {0.0f, 0.0f};
    uint8_t m_bVisible = 1;
    uint8_t m_bOptionFlagA = 1;
    uint8_t m_bOptionFlagB = 1;
    int32_t m_nOptionWord = 0;
    int32_t m_nLookValueA = 0;
    int32_t m_nLookValueB = 0;
    int32_t m_nLookValueBPrevious = 0;
    int32_t m_nLookValueAPrevious = 0;
    int32_t m_StyleColour[2] = {-1, -1};
    int32_t m_StyleColourPrevious[2] = {-1, -1};
    uint32_t m_PvpFlags = 0;
    int16_t m_nWeaponType = -1;
    int16_t m_nCurrentAttackAnimation = -1;
    int16_t m_nAttackModeAnimation = 210;
    int16_t m_nFirstAttackAnimation = -1;
    int16_t m_nAttackAnimationCount = -1;
    int16_t m_nStruckVariant = 200;
    uint8_t m_Grade = 0;
    uint8_t m_bShowHiddenPlayers = 0;
    HalixID2 m_LinkedIdA;
    HalixID2 m_LinkedIdB;
    HalixItemSlotManager* m_pItemSlots = nullptr;
    HalixActorInst* m_pVehicleModel = nullptr;
    uint8_t m_bVehicleRefreshPending = 0;
    std::string m_TitleText;
    uint8_t m_bFootprintsOn = 0;
    std::unique_ptr<PlayerSwingTrails> m_pSwingTrails;
    std::unique_ptr<CClientPvPSystem> m_pPvP;
    int32_t m_nReturnPortalId = 0;
    int32_t m_nTimedStaySeconds = 0;
    int32_t m_nTimedStayKind = 0;
    D3DXVECTOR3 m_SummonsPosition{0, 0, 0};
    uint64_t m_FeeCount = 0;
    float m_fProtectionStart = 0.0f;
    float m_fProtectionElapsed = -1.0f;
    float m_fOutOfCombatTime = 0.0f;
    int32_t m_nGuildWarPhase = 0;
    int32_t m_nGuildWarMode = 5;  // the war side until 0x2201 gives one
    int32_t m_nCraftingState = 0;
    int32_t m_nGatheringState = 0;
    uint8_t m_bGatheringFlag = 0;
    int m_nGatheringSoundChannel = -1;
    uint8_t m_bWalkMode = 0;
    int32_t m_nGatheringType = 0;
    int32_t m_nGatheringPhase = 0;
    HalixID2 m_GatheringObject;
    std::vector<FootprintDecal> m_Footprints;
};
