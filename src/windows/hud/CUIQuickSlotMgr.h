#pragma once
// The quick-slot bars (window 11): six bars of ten slots holding skills, items, basic actions and
// window shortcuts. The container forwards every window event to its visible bars (the last shown is
// on top and gets input first); the number keys use the slots of the current bar. The layout file
// reaches the bars and entries through QuickSlotLayout.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "core/ResHandle.h"
#include "ui/CUIBase.h"
#include "windows/hud/QuickSlotLayout.h"

class CIconBase;
class CUIQuickSlot;
class CUIWindowMgr;
class HalixItem;
struct CUIIconData;
struct LearnedSkill;

struct CUIQuickSlotHooks {
    // Saves the options and the window layout after an entry was dropped on a slot.
    Hook<std::function<void()>> saveSettings{"CUIQuickSlotHooks.saveSettings"};
    // The picture of a basic action.
    Hook<std::function<ResHandle(int32_t action)>> actionIcon{"CUIQuickSlotHooks.actionIcon"};
    // The tooltip of the entry under the mouse.
    Hook<std::function<void(const CIconBase& icon)>> tooltip{"CUIQuickSlotHooks.tooltip"};
    // A socketed item's socket record is known; asks the server for it.
    Hook<std::function<bool(const HalixItem* item)>> socketInfoReady{"CUIQuickSlotHooks.socketInfoReady"};
    Hook<std::function<void(const HalixItem* item)>> requestSocketInfo{"CUIQuickSlotHooks.requestSocketInfo"};
};

class CUIQuickSlotMgr : public CUIBase, public QuickSlotLayout {
public:
    static constexpr int32_t kWindowId = 11;
    static constexpr int32_t kBarCount = 6;
    static constexpr int32_t kSlotCount = 10;
    // High 16 bits of an entry's type word.
    static constexpr uint32_t kSkillEntry = 31;
    static constexpr uint32_t kWindowEntry = 32;
    static constexpr uint32_t kActionEntry = 33;
    static constexpr uint32_t kActionType = 0x210000;
    static constexpr uint32_t kWindowType = 0x200000;
    static constexpr int32_t kShortcutTextures[2] = {61465, 61466};
    static constexpr int kIconSize = 32;
    static constexpr int kResetWidth = 40;
    static constexpr int kResetHeight = 395;

    CUIQuickSlotMgr(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIQuickSlotMgr() override;

    static CUIQuickSlotHooks& Hooks();

    void CreateBars();
    CUIQuickSlot* FindBar(int32_t bar) const;
    CUIWindowMgr* GetWindowMgr() const { return m_pWindows; }

    // Entries.
    CIconBase* GetSlotIcon(int32_t bar, int32_t slot) const;
    // Builds the icon for the key and puts it in the slot; nothing when what the key names is gone.
    void SetEntry(int32_t bar, int32_t slot, uint32_t type, uint32_t id);
    void RemoveEntry(int32_t bar, int32_t slot);
    void RemoveItemEntries(const HalixItem* item);
    // Points every entry of the item at the replacement (removes them with a null replacement).
    void ReplaceItemEntries(const HalixItem* item, HalixItem* replacement);
    void RemoveSkillEntries(const LearnedSkill& skill);
    // The skill's slot icons take its record and picture again.
    void RefreshSkillEntries(LearnedSkill& skill);
    // The entry the mouse holds was let go over the world: it leaves its slot (window 11's, if any).
    static void RemoveHeldEntry();
    // The index of a bar by its address (a held entry's source), -1 when it is none of ours.
    int32_t IndexOfBar(const void* bar) const;

    // Bars.
    void ShowBar(int32_t bar);
    void HideBar(int32_t bar);
    void UseSlot(int32_t slot);
    void SelectNextBar();
    void SelectPreviousBar();
    void ResetPosition();
    // Where a bar being shown goes: its own place, or stacked on the previous visible bar.
    void ComputeBarPosition(const CUIQuickSlot& bar, int* x, int* y) const;
    // -1 before a bar was first shown.
    int32_t GetCurrentBar() const;
    bool IsCurrentBar(const CUIQuickSlot* bar) const { return bar && bar == m_pCurrentBar; }
    bool IsBarVisible(int32_t bar) const;
    const std::vector<CUIQuickSlot*>& GetVisibleBars() const { return m_VisibleBars; }
    // The first shortcut image (window 11's own shortcut).
    ResHandle GetShortcutImage(int index) const { return m_ShortcutImages[index & 1]; }

    // The layout file.
    bool GetBar(int32_t bar, Bar* out) const override;
    void ApplyBar(int32_t bar, const Bar& values, bool positionLast) override;
    bool GetSlot(int32_t bar, int32_t slot, HalixID2* content) const override;
    void SetSlot(int32_t bar, int32_t slot, const HalixID2& content) override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    // The window manager's position reset after a display-mode change.
    void ResetToLayoutPosition() override { ResetPosition(); }

private:
    static int32_t WrapBar(int32_t bar);
    void StepBar(int32_t direction);
    void ReapplyBarPositions();
    bool OfferTopDown(bool (CUIBase::*operation)());
    CUIIconData* WindowData(int32_t windowId);

    CUIWindowMgr* m_pWindows;
    int32_t m_NewBarOrientation = 0;
    std::vector<std::unique_ptr<CUIQuickSlot>> m_Bars;
    std::vector<CUIQuickSlot*> m_VisibleBars;
    CUIQuickSlot* m_pCurrentBar = nullptr;
    ResHandle m_ShortcutImages[2];
    // The window records behind window-shortcut entries, one per window, kept for the icons' life.
    std::map<int32_t, std::unique_ptr<CUIIconData>> m_WindowData;
};
