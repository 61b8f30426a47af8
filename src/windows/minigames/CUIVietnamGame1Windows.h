#pragma once
// The two-card room game's windows: the game frame (235) shows the page of the document's state, the
// create dialog (236) sends a room's title and stake, the enter dialog (237) joins the room of the targeted
// leader, and the seat view (240) shows the five seats around the player's own and carries the room's
// requests (start, bet, give up, reserve leaving). Pages 238 and 239 belong to states no message sets.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CVietnamGame1Doc;

// The page window of a document state; 0 for state 0 and past 12.
int32_t VietnamGame1PageOfState(int64_t state);

class CUIVietnamGame1Frame : public CUIBase {
public:
    static constexpr int32_t kWindowId = 235;

    explicit CUIVietnamGame1Frame(CUIWindowMgr* windows);
    static CUIVietnamGame1Frame* Find();

    // The page shown before goes; state 0 closes the frame, any other state opens its page.
    void Refresh();
    int32_t GetShownPage() const { return m_ShownPage; }

    bool IsMouseOver() override { return false; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_ShownPage = 0;
};

// Create (236) and enter (237) dialogs share the buttons: 0 drag bar, 1 OK, 2 cancel.
class CUIVietnamGame1Dialog : public CUIBase {
public:
    enum Control : int { kDragBar = 0, kOk = 1, kCancel = 2 };

    CUIVietnamGame1Dialog(int32_t id, CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

protected:
    virtual void Confirm() = 0;
    // Cancel leaves the dialog state: the frame closes.
    void Cancel();

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

class CUIVietnamGame1Create : public CUIVietnamGame1Dialog {
public:
    static constexpr int32_t kWindowId = 236;
    static constexpr int kControlCount = 9;
    static constexpr int kTitleEdit = 7;
    static constexpr int kStakeEdit = 8;
    static constexpr int kMaxTitle = 50;

    explicit CUIVietnamGame1Create(CUIWindowMgr* windows);
    static CUIVietnamGame1Create* Find();

    std::string GetTitle() const;
    // The stake typed as a signed 64-bit decimal; false for anything else.
    bool GetStakes(int64_t* stakes) const;
    void Show() override;

    // Sends the room's stake and title (0x0316); nothing for an empty title or a stake below 1.
    bool SendCreate();

protected:
    void Confirm() override { SendCreate(); }
};

class CUIVietnamGame1Enter : public CUIVietnamGame1Dialog {
public:
    static constexpr int32_t kWindowId = 237;
    static constexpr int kControlCount = 4;
    static constexpr int kRoomText = 3;

    explicit CUIVietnamGame1Enter(CUIWindowMgr* windows);
    void Show() override;

    // Joins the room of the leader the player targeted (0x0318); nothing without one.
    bool SendEnter();

protected:
    void Confirm() override { SendEnter(); }
};

class CUIVietnamGame1Seats : public CUIBase {
public:
    static constexpr int32_t kWindowId = 240;
    static constexpr int kControlCount = 13;
    enum Control : int {
        kDragBar = 0,
        kStart = 1,
        kBet = 2,
        kGiveUp = 3,
        kReserveLeave = 4,
        kBetEdit = 5,
        kStakeText = 6,
        kOwnSeat = 7,  // then the four other seats, 8-11
        kTurnText = 12,
    };

    explicit CUIVietnamGame1Seats(CUIWindowMgr* windows);
    static CUIVietnamGame1Seats* Find();

    // The own seat's index goes to the own-seat widget and the next four, wrapping after 4, to the others.
    void Refresh();
    // Seat index a widget (0 own, 1-4 the others) shows; -1 for none.
    int32_t SeatOfWidget(int widget) const;
    // A seat's line: "[id] money" and the state's word and cards.
    static std::string SeatLine(const CVietnamGame1Doc& doc, int32_t seat);

    bool SendStart();
    // The amount typed in the bet box, while it is the player's turn.
    bool SendBet();
    bool SendGiveUp();
    bool SendReserveLeave();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_SeatOfWidget[5] = {-1, -1, -1, -1, -1};
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
