#pragma once
// The item explain window (window 42): one item's icon, name and coloured description rows ending with
// the item's script text, composed when the window is shown and sized to its rows, centred on the
// screen. It shows an item of the local player's bags by (inventory, slot), looked up again at every
// Show and Draw, or an item given by pointer. Callers that do not know this class store the pair in
// m_Values[0] and m_Values[1] before opening the window; while the window is open the two values hold
// the pair it shows.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Hook.h"
#include "windows/market/CExplainWindow.h"

class CItemScript;
class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIWindowMgr;
class HalixItem;

// What the rows compare the item's requirements with: the local player's values.
struct ItemExplainPlayer {
    int32_t level = 0;
    // Status words 6, 7 and 8, against item attributes 6, 7 and 8.
    int32_t statusWords[3] = {};
    uint32_t entityType = 0;
    int32_t guildRank = 0;
    int32_t craftLevel = 0;
    int32_t craftType = 0;
};

struct ItemExplainHooks {
    // Crafting: the local player's craft level and craft type (both 0 while unset).
    Hook<std::function<void(int32_t* level, int32_t* type)>> playerCraft{"ItemExplainHooks.playerCraft"};
};

// How the rows are composed: the item explain window's rules, or the socket item explain window's
// (another order, the socket rows, no pet, area or craft-requirement rows).
enum class ExplainRowStyle { kItem, kSocket };

class CItemExplain : public CExplainWindow {
public:
    static constexpr int32_t kWindowId = 42;
    static constexpr int32_t kPetExplainWindowId = 45;
    static constexpr int kControlCount = 5;
    static constexpr int32_t kNoPlace = 255;
    static constexpr const char* kLayoutFile = "Explain_Window.ui";

    explicit CItemExplain(CUIWindowMgr* windows);
    ~CItemExplain() override;

    static ItemExplainHooks& Hooks();

    void SetItemSlot(int32_t inventory, int32_t slot);
    // Not owned: the giver closes the window before the item goes away.
    void SetItem(HalixItem* item);
    // The direct item, else the local player's item at (inventory, slot); null when none.
    HalixItem* FindItem() const;

    // The description rows of an item (the list box emptied first); false when its type has no script.
    // `direct` selects the price row of an item given by pointer.
    static bool ComposeDescription(CUIControlListBox& box, const HalixItem& item, bool direct,
                                   const ItemExplainPlayer& player,
                                   ExplainRowStyle style = ExplainRowStyle::kItem);
    static ItemExplainPlayer ReadLocalPlayer();

    void Draw() override;
    void Show() override;
    void Hide() override;

    int32_t GetInventory() const { return m_Inventory; }
    int32_t GetSlot() const { return m_Slot; }
    bool IsDirect() const { return m_Direct != 0; }

private:
    int32_t m_Inventory = kNoPlace;
    int32_t m_Slot = kNoPlace;
    uint8_t m_Direct = 0;
    HalixItem* m_pDirectItem = nullptr;
};
