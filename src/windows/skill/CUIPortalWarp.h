#pragma once
// The portal warp window (165): the warp scrolls the player carries, one row per scroll type; picking
// one and warping uses skill 4115, whose request takes the chosen scroll from here. Rows hold their
// scroll by key: the scroll may be used up or moved while the window waits.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;
struct SkillRequestItem;

struct PortalScrollEntry {
    HalixID2 item;
    uint32_t itemType = 0;
    uint16_t count = 0;
};

class CUIPortalWarp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 165;
    static constexpr int kControlCount = 5;
    static constexpr uint16_t kPortalSkill = 4115;
    enum Control : int { kTitle = 0, kList = 1, kWarp = 2, kClose = 3, kClose2 = 4 };
    static constexpr int32_t kScrollKind = 43, kSecondScrollKind = 110;
    static constexpr int32_t kNoScrollText = 9070, kPendingText = 4201, kInCombatText = 2115;

    explicit CUIPortalWarp(CUIWindowMgr* windows);

    static CUIPortalWarp* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void OnDeactivate() override { Close(); }
    bool CanOpen() override { return m_Openable != 0; }

    // The chosen scroll as the skill request carries it; false without one (or when it is gone).
    bool GetSelectedItem(SkillRequestItem* out) const;
    HalixItem* GetSelectedItem() const;
    void SetRequestPending(bool pending) { m_RequestPending = pending ? 1 : 0; }
    bool IsRequestPending() const { return m_RequestPending != 0; }
    bool IsWarpAllowed() const;
    void RefreshScrolls();
    void FillList();
    void Warp();
    void Select(int row) { m_Selection = row; }
    int GetSelection() const { return m_Selection; }
    const std::vector<PortalScrollEntry>& GetScrolls() const { return m_Scrolls; }
    const std::vector<PortalScrollEntry>& GetRows() const { return m_Rows; }

private:
    void Close();

    CUIWindowMgr* m_pWindows;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    int32_t m_Selection = -1;
    uint8_t m_RequestPending = 0;
    std::vector<PortalScrollEntry> m_Scrolls;
    std::vector<PortalScrollEntry> m_Rows;
};
