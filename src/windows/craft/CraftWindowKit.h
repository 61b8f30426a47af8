#pragma once
// What the recipe, production and processing windows share: the display entry, the NPC range rule,
// the data folder, item lookups and small drawing helpers.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "core/ResHandle.h"

class CItemScript;
class CUIBase;
class CUIControlBase;
class NetEntityClass2;

struct CraftListEntry {
    int32_t m_Id = 0;
    int32_t m_Value1 = 0;
    int32_t m_Value2 = 0;
    std::string m_Name;
    ResHandle m_Icon;  // null: no icon

    void Clear() { *this = CraftListEntry(); }
};

// The requests of the production windows.
constexpr uint16_t kCraftServerTimeRequest = 0x1826;
constexpr uint16_t kCraftRecipeInfoRequest = 0x2308;
constexpr uint16_t kCraftProductionRequest = 0x230A;
constexpr uint16_t kCraftActionRequest = 0x230D;

// A window tied to an NPC closes when the NPC has gone or stands farther away than this.
constexpr double kCraftNpcReach = 1000.0;

bool CraftNpcInRange(const HalixID2& npc);
// The program folder followed by "\data".
std::string CraftDataFolder();
const CItemScript* CraftItemScript(int32_t type);
// The item type's icon; the null handle when it has none.
ResHandle CraftIconOf(int32_t type);
NetEntityClass2* CraftLocalPlayer();
int32_t CraftPlayerType();
void CraftSound(const char* name);
void CraftChat(int32_t textId, int kind);
// Sends a request through the dispatcher; true when it was handed over.
bool CraftSend(uint16_t id, const void* body);

void CraftSetText(CUIBase& window, int index, const std::string& text);
void CraftSetText(CUIBase& window, int index, const std::string& text, uint32_t colour);
void CraftDrawIcon(ResHandle icon, const CUIControlBase* at);
// The control's own picture at (x, y), cut to width x height (the picture's top left part).
void CraftDrawImage(const CUIControlBase* image, int x, int y, int width, int height);
// The control's picture at its place in the colour (alpha, 255, 255, 255).
void CraftDrawImageAlpha(const CUIControlBase* image, int alpha);
// The first control under the mouse, -1 when none.
int CraftHoveredControl(CUIBase& window);
std::string CraftFormat(const char* format, ...);

// The window's layout rectangle and anchor, kept at construction for slot 37.
struct CraftLayoutRect {
    int32_t x = 0, y = 0, width = 0, height = 0, anchor = 0;

    void Keep(const CUIBase& window);
    // Rectangle and anchor back, then the window and its controls placed.
    void Restore(CUIBase& window) const;
};
// Slot 36: the position rescaled to the new screen, the controls placed.
void CraftKeepPosition(CUIBase& window);
// The window at (x, y), its controls following.
void CraftMoveWindow(CUIBase& window, int x, int y);
