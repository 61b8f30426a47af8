#pragma once
// The NPC conversation window (window 170): the NPC's greeting and one selectable entry per service its
// menu type offers; a chosen entry runs its NPC function code. Service windows are reached by window id
// (OpenNpcServiceWindow); one that a switched-off feature never made is skipped and logged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIControlListBox;
class NetEntityClass2;

// The warps the menu starts; carried out by the portal warps.
enum class NpcWarp : int32_t {
    kFreeCombatArea,
    kBindPortal,  // value: warp kind
    kStadium,
    kFishingArea,
    kDungeonEntrance,
    kWeddingPortal,  // portal name
    kClassStartPortal,
    kQuestAreaPortal,  // portal name
    kThemePark,
    kFixedPortal,  // value: the function code
    kRefineArea,
};

// Player fields that other subsystems own.
enum class NpcPlayerValue : int32_t {
    kProductionType,  // learned production type
    kProcessingType,  // learned processing type
    kWarStatus,
    kHasItemPet,
};

struct CUINpcMenuHooks {
    // Sends one request; 0 when handed over. Default: the dispatcher's SendProtocol.
    Hook<std::function<int(uint16_t id, const void* body, size_t size)>> send{"CUINpcMenuHooks.send",
                                                                              HookSeam{}};
    // The runtime's pseudo-random numbers that pick the greeting; empty: the window's own.
    Hook<std::function<int32_t()>> random{"CUINpcMenuHooks.random", HookSeam{}};
    // Quest system: the NPC is the target of an active sub-quest (its menu is then not opened).
    Hook<std::function<bool(const HalixID2& npc)>> isQuestTarget{"CUINpcMenuHooks.isQuestTarget"};
    // Adds the NPC's quest rows as selectable rows; one element per quest: the rows it took.
    Hook<std::function<std::vector<int>(uint32_t npcType, CUIControlListBox& box)>> addQuestRows{
        "CUINpcMenuHooks.addQuestRows"};
    // The names of the NPC's quest list, and opening entry k of it.
    Hook<std::function<std::vector<std::string>(uint32_t npcType)>> questNames{"CUINpcMenuHooks.questNames"};
    Hook<std::function<void(uint32_t npcType, int32_t index)>> openQuestName{"CUINpcMenuHooks.openQuestName"};
    // The step (0-7) and quest id of the player's active class-change quest; -1 when none.
    Hook<std::function<int32_t()>> classChangeStep{"CUINpcMenuHooks.classChangeStep"};
    Hook<std::function<int32_t()>> classChangeQuestId{"CUINpcMenuHooks.classChangeQuestId"};
    Hook<std::function<void(NpcWarp warp, int32_t value, const char* portal)>> warp{"CUINpcMenuHooks.warp"};
    // Bank PIN window: the PIN state was asked for again (its state-received flag clears until the reply).
    Hook<std::function<void()>> pinStateRequested{"CUINpcMenuHooks.pinStateRequested"};
    // Guild war: the area-occupation war state, and the guild's 16-bit war entry value.
    Hook<std::function<int32_t()>> occupyWarState{"CUINpcMenuHooks.occupyWarState"};
    Hook<std::function<int32_t()>> guildWarEntryValue{"CUINpcMenuHooks.guildWarEntryValue"};
    Hook<std::function<int32_t(NpcPlayerValue which)>> playerValue{"CUINpcMenuHooks.playerValue"};
    // Bank and PIN windows: the bank lock, an open request already out for bank window `bank`, the PIN
    // state received, the guild-warehouse lock.
    Hook<std::function<bool()>> bankLocked{"CUINpcMenuHooks.bankLocked"};
    Hook<std::function<bool(int32_t bank)>> bankOpenRequested{"CUINpcMenuHooks.bankOpenRequested"};
    Hook<std::function<bool()>> pinStateReceived{"CUINpcMenuHooks.pinStateReceived"};
    Hook<std::function<bool()>> guildWarehouseLocked{"CUINpcMenuHooks.guildWarehouseLocked"};
    // NPC shop: the item manager's surcharge-shop flag.
    Hook<std::function<void(bool on)>> setSurchargeShop{"CUINpcMenuHooks.setSurchargeShop"};
    // Guilds: the result line of a guild result code.
    Hook<std::function<void(int32_t code)>> guildResult{"CUINpcMenuHooks.guildResult"};
    // Crafting windows opened at an NPC: recipes (335, 326), extraction (324), processing (333, 334).
    Hook<std::function<void(const HalixID2& npc)>> recipeWindowsAtNpc{"CUINpcMenuHooks.recipeWindowsAtNpc"};
    Hook<std::function<void(const HalixID2& npc)>> extractionAtNpc{"CUINpcMenuHooks.extractionAtNpc"};
    Hook<std::function<void(const HalixID2& npc, int32_t mode)>> processingAtNpc{
        "CUINpcMenuHooks.processingAtNpc"};
    // The world map drops a marker it keeps for this NPC type.
    Hook<std::function<void(uint32_t npcType)>> clearMapMarker{"CUINpcMenuHooks.clearMapMarker"};
};

// What a service window receives before it opens: the NPC key and the mode its function asks for
// (shop mode, composition type; 0 otherwise).
using NpcServiceKeySetter = std::function<void(CUIBase& window, const HalixID2& npc, int32_t mode)>;
void RegisterNpcServiceWindow(int32_t windowId, NpcServiceKeySetter setter);
void ClearNpcServiceWindows();
// Stores the key in window `windowId` and opens it (closed first when `reopen`), and the inventory
// with it. A window that does not exist opens nothing; that is logged once per window id.
bool OpenNpcServiceWindow(CUIWindowMgr& windows, int32_t windowId, const HalixID2& npc, int32_t mode,
                          bool reopen, bool withInventory);

class CUINpcMenu : public CUIBase {
public:
    static constexpr int32_t kWindowId = 170;
    static constexpr int32_t kLostExperienceBoxKind = 28;
    // While the menu is open: the box of kind 28, keyed by its NPC, offering lost experience back for
    // its price.
    static void OfferLostExperience(int64_t lost, float percent);
    static constexpr int kControlCount = 3;
    static constexpr int kTitle = 0;
    static constexpr int kCloseButton = 1;
    static constexpr int kListBox = 2;
    static constexpr int32_t kGreetingColour = 13;
    static constexpr int32_t kLevelColour = 14;
    static constexpr int32_t kEntryColour = 17;
    static constexpr float kRange = 1000.0f;
    static constexpr size_t kMaxGreetingBytes = 2047;
    static constexpr uint16_t kEntryCheckRequest = 0x1A1F;

    CUINpcMenu(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUINpcMenu() override;

    static CUINpcMenuHooks& Hooks();
    static CUINpcMenu* Find();

    void OpenForNpc(const HalixID2& npc, int32_t minLevel, int32_t maxLevel);
    void ExecuteNpcFunction();
    int AddMenuEntry(int32_t code, const char* text);
    void ClearMenu();
    static bool LoadNpcScriptText(const std::string& path, std::string& text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    const HalixID2& GetNpcKey() const { return m_NpcKey; }
    void SetNpcKey(const HalixID2& key) { m_NpcKey = key; }
    const std::vector<int32_t>& GetFunctionCodes() const { return m_Codes; }
    int32_t GetMinLevel() const { return m_MinLevel; }
    int32_t GetMaxLevel() const { return m_MaxLevel; }
    CUIControlListBox* GetListBox() const;

    // Sends a request through the hook or the dispatcher; 0 when it went out.
    static int Send(uint16_t id, const void* body, size_t size);

private:
    void AddEntriesForType(int32_t type, NetEntityClass2* player);
    void AddClassChangeEntries(NetEntityClass2* player, uint32_t raceBit, int32_t stepA, int32_t codeA,
                               int32_t textA, int32_t stepB, int32_t codeB, int32_t textB);
    void AddGreeting(CUIControlListBox& box, const class NpcScript& script);
    void AddRowsOfEntry(int32_t code, int rows);
    bool RunWarEntranceRule(NetEntityClass2* player);
    void RunBindPoint();
    void RunFeeQuestion(NetEntityClass2* player);
    // Runs code c of row s; false when the window stays open.
    bool RunCode(int32_t code, int32_t row);
    // The PIN settings of a bank or guild-warehouse NPC.
    void RunPinSettings(const HalixID2& npc);
    void Close();

    CUIWindowMgr* m_pWindows;
    HalixID2 m_NpcKey;
    // One code per selectable row, and which entry of that code the row belongs to (wrapped rows share).
    std::vector<int32_t> m_Codes;
    std::vector<int32_t> m_EntryOfRow;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_MinLevel = 0;
    int32_t m_MaxLevel = 0;
};

// The right-click on an NPC in the world: the quest-target test, menu type 8 through 0x1A1F, the
// window-320 refusal, else the menu.
void OpenNpcMenuFromWorld(const HalixID2& npc);
// Registers the 0x1A1F reader.
int RegisterNpcMenuMessages();
