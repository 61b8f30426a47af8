#pragma once
// The guild warehouse window (180) of a guild warehouse NPC: twelve pages of 30 slots (one shown at a
// time, each asking the server for its content when shown), the warehouse money, drags between the
// bags and the pages, and a count prompt for money and partial moves. It closes itself when the player
// walks away from the NPC or has no guild. The warehouse itself (CGuildWareHouse) belongs to the guild
// data and checks and sends the requests.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIItemCountInput;
class CUINpcGuildWareHouseMgr;
class HalixItem;

class CUINpcGuildWareHousePage : public CUIBase {
public:
    static constexpr int32_t kWindowId = 181;
    static constexpr int kFirstSlot = 2;
    static constexpr int kSlots = 30;
    static constexpr int kFirstTab = 35;
    static constexpr int kTabs = 12;
    static constexpr float kClickDelay = 3.0f;

    CUINpcGuildWareHousePage(CUINpcGuildWareHouseMgr* manager, int page);

    int GetPage() const { return m_Page; }
    // Who may use a control: the tabs by the guild's page count, the master's rights and the member's rank.
    static bool CanUsePageControl(int control, bool underMouse, bool forClick);
    static bool CanUsePage(int page, bool forClick) {
        return CanUsePageControl(kFirstTab + page, true, forClick);
    }
    float GetElapsed() const { return m_Elapsed; }
    void SetElapsed(float seconds) { m_Elapsed = seconds; }
    // The slot (0-29) of a control, -1 for others.
    static int SlotOfControl(int control);

    void Show() override;
    void Update(float elapsedSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

private:
    // A release not on a button: the held item or money goes to (page, slot).
    void Drop(int page, int slot);

    CUINpcGuildWareHouseMgr* m_pManager;
    int m_Page;
    float m_Elapsed = 0.0f;
    int m_Hovered = -1;
};

class CUINpcGuildWareHouseMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 180;
    static constexpr uint16_t kPageRequest = 0x1D20;
    static constexpr float kNpcRange = 1000.0f;

    explicit CUINpcGuildWareHouseMgr(CUIWindowMgr* windows);
    ~CUINpcGuildWareHouseMgr() override;
    static CUINpcGuildWareHouseMgr* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    CUIWindowMgr* GetWindowMgr() const { return m_pWindows; }
    CUINpcGuildWareHousePage* GetPage(int page) const;
    CUINpcGuildWareHousePage* GetCurrentPage() const { return m_pCurrent; }
    void ShowPageIndex(int page);
    // Money (deposit or withdrawal) or a count of the held warehouse item for (target page, slot).
    void OpenCountDialog(bool money, bool deposit, int page, int slot);
    CUIItemCountInput* GetCountDialog() const { return m_pCount.get(); }
    void BeginDrag();
    void DragTo();

    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    bool IsMouseOver() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    bool IsNpcInRange() const;
    void FinishCountDialog();

    CUIWindowMgr* m_pWindows;
    HalixID2 m_Npc;
    std::unique_ptr<CUIItemCountInput> m_pCount;
    bool m_CountMoney = false, m_CountDeposit = false;
    uint32_t m_CountItemType = 0, m_CountItemId = 0;
    int m_CountFromPage = 0, m_CountFromSlot = 0, m_CountToPage = 0, m_CountToSlot = 0;
    std::array<std::unique_ptr<CUINpcGuildWareHousePage>, CUINpcGuildWareHousePage::kTabs> m_Pages;
    CUINpcGuildWareHousePage* m_pCurrent = nullptr;
    int m_DragX = 0, m_DragY = 0;
};
