#pragma once
// The item pet: a client-side companion (kind 62) that follows its owner on a queue of way points, plays
// its own states and, as the looting pet (kind index 4) of the local player, walks to ground items and asks
// the server to pick them up. The owner keeps the pet's key; the pet keeps only its owner's last pose.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "entity/NetEntityClass2.h"

class CItemScript;
class CPlayer;
class HalixActorInst;

// What the pet asks of the layers above: the item scripts (items), the local player's skill effects
// (skills), its two looting requests (0x0118, 0x011A), sent through the pet messages, and the equipment
// manager's pet parts for its look (a part's variant, a style colour as row and tab).
struct ItemPetHooks {
    Hook<std::function<const CItemScript*(uint32_t itemType)>> itemScript{"ItemPetHooks.itemScript"};
    Hook<std::function<const CItemScript*(const std::string& name)>> itemScriptByName{
        "ItemPetHooks.itemScriptByName"};
    Hook<std::function<bool(uint32_t effectId)>> localSkillEffect{"ItemPetHooks.localSkillEffect"};
    Hook<std::function<void(uint32_t state, const D3DXVECTOR3& pet, const D3DXVECTOR3& target)>> sendLootMove{
        "ItemPetHooks.sendLootMove"};
    Hook<std::function<bool(const HalixID2& groundItem)>> sendPickUp{"ItemPetHooks.sendPickUp"};
    // A pick-up request that got no answer in time: the request it holds is let go.
    Hook<std::function<void(const HalixID2& groundItem)>> abandonPickUp{"ItemPetHooks.abandonPickUp"};
    Hook<std::function<void(int32_t partIndex, HalixActorInst* model, int32_t from, int32_t to,
                            const CItemScript* petItem)>>
        changePartVariant{"ItemPetHooks.changePartVariant"};
    Hook<std::function<void(int32_t partIndex, HalixActorInst* model, int32_t fromRow, int32_t fromTab,
                            int32_t toRow, int32_t toTab)>>
        changeStyle{"ItemPetHooks.changeStyle"};
};
ItemPetHooks& GetItemPetHooks();

class ItemPetEntity : public NetEntityClass2 {
public:
    static constexpr uint32_t kKind = 62;
    static constexpr int32_t kLootKindIndex = 4;
    static constexpr uint32_t kLootFeature = 77;
    static constexpr uint32_t kSpawning = 0x60017, kAppearing = 0x60016, kIdle = 0x60006, kDying = 0x80001,
                              kDead = 0x80002, kFidget = 0x50002, kGesture = 0x70001, kSpecial = 0x70002,
                              kWaitBehind = 0x20001, kResting = 0xD0002, kPickUp = 0x110001, kWalk = 0x60001,
                              kWalkAway = 0x60018, kWander = 0x6001B, kReturn = 0x6001F, kToResting = 0x6001A,
                              kRunBehind = 0x60019, kToItem = 0x6001E;

    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override;
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    float GetMoveSpeed() override { return m_MoveSpeed; }

    // The look of a style-shop preview: kind index, item type and the two worn values of option 60.
    static bool IsItemPetEnabled(const NetEntityClass2* owner);
    // The item script of the owner's pet item type; null without a pet.
    static const CItemScript* GetItemPetItem(const NetEntityClass2* owner);

    void SetItemPetFields(int32_t kindIndex, uint32_t itemType, int32_t wornKind, int32_t wornIndex);
    int32_t GetPetKindIndex() const { return m_KindIndex; }
    uint32_t GetPetItemType() const { return m_ItemType; }
    void SetPetItemType(uint32_t type) { m_ItemType = type; }
    int32_t GetWornKind() const { return m_StyleTab; }
    int32_t GetWornIndex() const { return m_StylePart; }

    void SetOwnerPose(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation, float speed, uint32_t state,
                      int32_t socialMotion);
    const std::vector<D3DXVECTOR3>& GetPath() const { return m_Path; }
    const D3DXVECTOR3& GetOwnerPosition() const { return m_OwnerPosition; }
    const D3DXVECTOR3& GetRightPoint() const { return m_Right; }
    const D3DXVECTOR3& GetBackPoint() const { return m_Back; }

    bool IsEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled);
    int32_t GetAuraMode() const { return m_AuraMode; }
    void SetAuraMode(int32_t mode);
    void ClearAuraMode(int32_t mode);
    // The PET game effects of the pet's type: 45 dying, 46 spawning, 47-49 auras, 50 enabled, 51 healing,
    // 52 level up.
    static constexpr uint32_t kDyingEffect = 45, kSpawnEffect = 46, kHealEffect = 51, kLevelUpEffect = 52;
    void PlayPetEffect(uint32_t effect);
    void StopPetEffect(uint32_t effect);
    int32_t GetSavedAuraMode() const { return m_SavedAuraMode; }
    void SetActionFlag(bool on) { m_ActionFlag = on ? 1 : 0; }
    bool GetActionFlag() const { return m_ActionFlag != 0; }
    bool IsHungry() const { return m_Hungry != 0; }
    void SetHungry(bool on) { m_Hungry = on ? 1 : 0; }
    int32_t GetLevel() const { return m_Level; }
    void SetLevel(int32_t level) { m_Level = level; }
    // Puts on the look variant of the level byte once the model has loaded (again after it changed).
    void ApplyStyle();

    // Looting (the local player's kind-4 pet).
    uint32_t GetLootOptions() const { return m_LootOptions; }
    void SetLootOptions(uint32_t options) { m_LootOptions = options; }
    void ClearLootRequested() { m_LootRequested.clear(); }
    bool IsPickUpPending() const { return m_PickUpPending != 0; }
    void SetPickUpPending(bool on) { m_PickUpPending = on ? 1 : 0; }
    // Seconds a pick-up waits for the server before the pet gives that item up and loots on.
    static constexpr double kPickUpWaitSeconds = 5.0;
    // True when a pending pick-up ran out of time (and was given up).
    bool ExpirePickUp();
    const std::vector<HalixID2>& GetLootTargets() const { return m_LootTargets; }
    // A refused pick-up: never chosen again while it lies there; looting goes on.
    void OnPickUpRefused(const HalixID2& item);
    bool SearchLoot();
    void GoToNextLootTarget();
    void ReturnToOwner(bool sendMove);
    // The loot group bit of a ground item (money is bit 1); -1 when its name names no item.
    static int LootBitOf(uint32_t groundType, const std::string& name);

    void MarkDetached(bool died, bool fade);
    bool IsFading() const { return m_FadeTime > 0.0; }
    double GetFadeTime() const { return m_FadeTime; }
    void SetOwnerSerial(uint32_t serial) { m_OwnerSerial = serial; }
    uint32_t GetOwnerSerial() const { return m_OwnerSerial; }

private:
    void Queue(const D3DXVECTOR3& point, float speed);
    void RequestState(uint32_t state);
    void FaceOwner();
    void FaceHeading();
    void FaceTarget();
    void MoveAndArrive(uint32_t state);
    bool MoveStepToTarget(uint32_t state);
    bool TeleportCheck();
    void IdleUpdate();
    void LootStep();
    bool OwnerBusy() const;
    bool OwnerResting() const;
    bool WanderDue();
    bool IsLocalLootPet() const;
    void EnterPlain(uint32_t state);

    int32_t m_AuraMode = 0;
    int32_t m_SavedAuraMode = 0;
    int32_t m_KindIndex = 0;
    D3DXVECTOR3 m_OwnerPosition{0, 0, 0};
    D3DXVECTOR3 m_OwnerRotation{0, 0, 0};
    uint32_t m_OwnerState = 0;
    int32_t m_OwnerSocialMotion = -1;
    float m_OwnerSpeed = 0.0f;
    D3DXVECTOR3 m_Left{0, 0, 0}, m_Right{0, 0, 0}, m_Front{0, 0, 0}, m_Back{0, 0, 0};
    float m_MoveSpeed = 0.0f;
    double m_StateTime = 0.0;
    double m_FadeTime = 0.0;
    uint8_t m_Died = 0;
    uint8_t m_ActionFlag = 0;
    uint8_t m_Enabled = 0;
    uint8_t m_Hungry = 0;
    double m_WanderTime = 0.0;
    uint32_t m_ItemType = 0;
    std::vector<D3DXVECTOR3> m_Path;
    uint32_t m_AppearCount = 0;
    uint32_t m_ActionLoops = 0;
    int32_t m_StyleTab = -1;
    int32_t m_StylePart = -1;
    uint32_t m_LootOptions = 0;
    uint8_t m_PickUpPending = 0;
    double m_PickUpSentAt = 0.0;
    HalixID2 m_PickUpItem;
    std::vector<HalixID2> m_LootTargets;
    std::vector<HalixID2> m_LootRequested;
    uint8_t m_StyleApplied = 0;
    int32_t m_StyleVariant = -1;  // the look variant the model shows
    int32_t m_Level = 1;
    uint32_t m_OwnerSerial = 0;
};

// Creation and removal for an owner (a player). Nothing happens unless "PET_TEST_ENABLE" or feature 4 is on.
ItemPetEntity* CreateItemPet(CPlayer* owner, int32_t kindIndex, int32_t variant, bool appearAtOnce,
                             int32_t styleTab, int32_t stylePart);
ItemPetEntity* AttachItemPetFromItem(CPlayer* owner, uint32_t itemType, uint32_t look);
void DetachItemPet(CPlayer* owner, bool withFade, bool died);
void UpdateFadingItemPets();
void ReleaseAllFadingItemPets();
size_t CountFadingItemPets();
void UpdateItemPetFollow(CPlayer* owner);

// The owner's pet (null without one) and the queries windows use.
ItemPetEntity* FindItemPet(const NetEntityClass2* owner);
int32_t GetItemPetKind(const NetEntityClass2* owner);
int32_t GetItemPetVariant(const NetEntityClass2* owner);
void SetItemPetEnabled(NetEntityClass2* owner, bool enabled);

// The pet kind index of a pet item kind (66 -> 1 ... 148 -> 8, 149 and 150 -> 9); 0 for other kinds.
int32_t GetItemPetKindIndex(int32_t itemKind);
// The item kind of a kind index (1 -> 66 ... 9 -> 149); 66 for any other index.
int32_t GetItemPetItemKind(int32_t kindIndex);
