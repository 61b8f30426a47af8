#pragma once
// The recommended quests (window 27): the quests the player's level suits now and soon, filled by the
// quest manager. Closed with its minimise button it leaves an icon under the minimap (or, with the
// minimap's side bar, the bar's quest button) that pulses when new recommendations come in.
#include <cstdint>

#include "core/ResHandle.h"
#include "ui/CIconBase.h"
#include "ui/CUIBase.h"
#include "windows/quest/CUIQuestTimer.h"

class CUIControlListBox;
class CUIWindowMgr;

class CUIQuestTimer2 : public CUIQuestListWindow {
public:
    static constexpr int32_t kWindowId = 27;
    static constexpr int kControls = 6;
    static constexpr int kIconSize = 32;
    static constexpr uint32_t kIconKind = 0x200000;

    CUIQuestTimer2(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIQuestTimer2() override;

    static CUIQuestTimer2* Find();

    void FillList();
    void CreateIcon();
    void CreateIconIfNeeded();
    void RemoveIcon();
    void ShowAttention();
    // The minimise icon while it is still in the main interface's icon list; null otherwise.
    CIconBase* GetIcon() const;
    bool HasIcon() const { return GetIcon() != nullptr; }

    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;
    void Draw() override;

private:
    void SetPulse(bool on);

    // Only compared with the icon list's icons: the list owns the icon and may drop it.
    const CIconBase* m_pIcon = nullptr;
    CUIIconData m_IconData;
    ResHandle m_IconImages[3];
};

void RegisterQuestRecommendWindow();
