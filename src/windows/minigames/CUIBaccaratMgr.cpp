/*
 * Runs window 218 as a frame around four pages, and the game table that is one of them.
 * CUIBaccaratMgr forwards input, updates and drawing to the current page, and answers the pages'
 * questions from the single CUIBaccaratData, falling back to zero or empty values when that does
 * not exist. CUIGameRoom turns clicks into bets and requests on that same state and reads it
 * afresh in each Draw, so a server reply needs no separate refresh of the table. Its sheet, card
 * window and chat do part of the drawing and must be updated before they draw.
 */
#include "windows/minigames/CUIBaccaratMgr.h"

#include <cstdio>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratEtc.h"
#include "windows/minigames/CUIBaccaratHelp.h"
#include "windows/minigames/CUIChangeBooth.h"
#include "windows/minigames/CUIGameChannel.h"
#include "windows/minigames/CUIPlayingCard.h"
#include "windows/minigames/CUIRoomChat.h"

namespace {

// All four are nonzero, which matters because SetBoxText takes colour 0 to mean that the box keeps
// its present colour.
constexpr uint32_t kCountdownGreen = 0xFF00FF00;
constexpr uint32_t kCountdownYellow = 0xFFFFFF00;
constexpr uint32_t kCountdownOrange = 0xFFFF8000;
constexpr uint32_t kCountdownWhite = 0xFFFFFFFF;

// The countdown's blink alternates yellow and orange for the whole process.
bool g_BaccaratBlinkToggle = true;
// Written by each DrawTexts and read through CountdownColour, so readers get the colour of the
// last drawn frame.
uint32_t g_BaccaratCountdownColour = kCountdownGreen;

std::string BaccaratMoney(int64_t amount) {
    std::string text;
    FontClass::FormatMoney(text, amount);
    return text;
}

}  // namespace

// --- window 218 ---

CUIBaccaratMgr::CUIBaccaratMgr(CUIWindowMgr* windows) : CUIBase(kWindowId), m_WindowMgr(windows) {
    // The pages are created once and live as long as the window, so switching pages keeps what
    // they hold, such as the help page number.
    m_ChannelPage = new CUIGameChannel(this);
    m_BoothPage = new CUIChangeBooth(this);
    m_RoomPage = new CUIGameRoom(this, windows);
    m_HelpPage = new CUIBaccaratHelp(this);
    m_CurrentPage = m_ChannelPage;
}

CUIBaccaratMgr::~CUIBaccaratMgr() {
    // m_CurrentPage merely points at one of these four, so it is not deleted itself.
    delete m_ChannelPage;
    delete m_BoothPage;
    delete m_RoomPage;
    delete m_HelpPage;
}

CUIBaccaratMgr* CUIBaccaratMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // The cast gives null both when window 218 is absent and when that id belongs to another type,
    // so callers have one case to test.
    return windows ? dynamic_cast<CUIBaccaratMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CUIBase* CUIBaccaratMgr::GetPage(int index) const {
    switch (index) {
        case kChannelPage:
            return m_ChannelPage;
        case kBoothPage:
            return m_BoothPage;
        case kRoomPage:
            return m_RoomPage;
        case kHelpPage:
            return m_HelpPage;
        default:
            return nullptr;
    }
}

void CUIBaccaratMgr::SetPage(int index) {
    // An index out of range keeps the current page. Nothing is shown or hidden here; SwitchPage
    // does that around the change.
    if (index < kChannelPage || index > kHelpPage) return;
    m_CurrentPage = GetPage(index);
}

void CUIBaccaratMgr::SwitchPage(int index) {
    // The page has to change between the close and the open: Hide and Show forward to the current
    // page, so the old page must still be current for the one and the new page for the other.
    if (m_WindowMgr) m_WindowMgr->CloseWindowById(kWindowId);
    SetPage(index);
    if (m_WindowMgr) m_WindowMgr->OpenWindowById(kWindowId, 0);
}

void CUIBaccaratMgr::FillChannelList() {
    if (m_ChannelPage) m_ChannelPage->FillChannelList();
}

void CUIBaccaratMgr::RestoreMainChatInput() {
    if (m_RoomPage && m_RoomPage->GetChat()) CUIRoomChat::RestoreMainChatInput();
}

bool CUIBaccaratMgr::HasGameState() const {
    return CUIBaccaratData::GetInstance() != nullptr;
}

int64_t CUIBaccaratMgr::GetChips() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    // Zero stands for a missing state as well as for no chips; HasGameState tells the two apart.
    // The getters below follow the same pattern, and the setters do nothing without a state.
    return data ? data->m_Chips : 0;
}

int64_t CUIBaccaratMgr::GetMoney() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->m_Money : 0;
}

void CUIBaccaratMgr::SetMoney(int64_t money) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->m_Money = money;
}

int64_t CUIBaccaratMgr::GetDisplayAmount() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->m_DisplayAmount : 0;
}

bool CUIBaccaratMgr::IsReplyPending() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data && data->m_ReplyPending != 0;
}

void CUIBaccaratMgr::SetInGame(bool inGame) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->SetInGame(inGame);
}

std::string CUIBaccaratMgr::GetChannelName(int index) const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->GetChannel(index).m_Name : std::string();
}

std::string CUIBaccaratMgr::GetChannelDescription(int index) const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->GetChannel(index).m_Description : std::string();
}

int32_t CUIBaccaratMgr::GetChannelValue(int index) const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->GetChannel(index).m_Value : 0;
}

int64_t CUIBaccaratMgr::GetChannelStake(int index) const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data ? data->GetChannel(index).m_Stake : 0;
}

void CUIBaccaratMgr::SetChannel(int16_t index) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->m_Channel = index;
}

std::string CUIBaccaratMgr::GetChosenChannelName() const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    // m_Channel is -1 until a channel is chosen, and that value is passed on to GetChannel as it
    // is.
    return data ? data->GetChannel(data->m_Channel).m_Name : std::string();
}

void CUIBaccaratMgr::SetSelectedStake(int64_t stake) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->m_SelectedStake = stake;
}

int16_t CUIBaccaratMgr::GetHandScore(int hand) const {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    // Hand 0 is m_HandA and hand 1 is m_HandB; another index gives 0, the same as a real score of
    // zero.
    if (!data || hand < 0 || hand > 1) return 0;
    return hand == 0 ? data->m_HandA.m_Score : data->m_HandB.m_Score;
}

void CUIBaccaratMgr::RequestEnterChannel() {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->RequestEnterChannel();
}

void CUIBaccaratMgr::RequestMoneyToChips(int64_t amount) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->RequestMoneyToChips(amount);
}

void CUIBaccaratMgr::RequestChipsToMoney(int64_t amount) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->RequestChipsToMoney(amount);
}

void CUIBaccaratMgr::Reset() {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->Reset();
}

// The booth draws from the state, so the state taking the reply is all the booth needs.
void CUIBaccaratMgr::OnMoneyToChips(uint8_t result, int64_t amount, int64_t money, int64_t chips) {
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance())
        data->OnMoneyToChips(result, amount, money, chips);
    else
        ClientLogOnce("baccarat.0304-no-state", "0x0304: the baccarat game is off");
}

bool CUIBaccaratMgr::OnLButtonDown() {
    return m_CurrentPage && m_CurrentPage->OnLButtonDown();
}

bool CUIBaccaratMgr::OnLButtonUp() {
    return m_CurrentPage && m_CurrentPage->OnLButtonUp();
}

bool CUIBaccaratMgr::OnLButtonDblClk() {
    return m_CurrentPage && m_CurrentPage->OnLButtonDblClk();
}

bool CUIBaccaratMgr::OnMouseMove() {
    // The page's answer is dropped and false returned, so the window never claims a mouse move
    // even when a page control is hovered.
    if (m_CurrentPage) m_CurrentPage->OnMouseMove();
    return false;
}

bool CUIBaccaratMgr::OnMouseWheel(int delta) {
    return m_CurrentPage && m_CurrentPage->OnMouseWheel(delta);
}

bool CUIBaccaratMgr::IsMouseOver() {
    return m_CurrentPage && m_CurrentPage->IsMouseOver();
}

void CUIBaccaratMgr::Update(float elapsedSeconds) {
    if (m_CurrentPage) m_CurrentPage->Update(elapsedSeconds);
}

void CUIBaccaratMgr::Draw() {
    if (m_CurrentPage) m_CurrentPage->Draw();
}

void CUIBaccaratMgr::Show() {
    CUIBase::Show();
    // Setting the position again makes the pages that centre themselves do so for the present
    // screen size, before the current page is shown.
    SetPosition(m_X, m_Y);
    if (m_CurrentPage) m_CurrentPage->Show();
}

void CUIBaccaratMgr::Hide() {
    CUIBase::Hide();
    if (m_CurrentPage) m_CurrentPage->Hide();
}

void CUIBaccaratMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // Hidden pages are moved too, so a later page switch finds them already in place.
    for (int i = kChannelPage; i <= kHelpPage; ++i)
        if (CUIBase* page = GetPage(i)) page->SetPosition(x, y);
}

// --- the game table ---

CUIGameRoom::CUIGameRoom(CUIBaccaratMgr* owner, CUIWindowMgr* windows) : CUIBase(253), m_Owner(owner) {
    // Without its layout the room creates no card window, sheet or chat, which is why the other
    // methods test each of them before use.
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_CardWindow = new CUIPlayingCard(this);
    m_Sheet = new CUIBaccaratEtc(this, owner);
    m_Chat = new CUIRoomChat(windows, m_X, m_Y, m_Width, m_Height);
    PlaceChat();
    // The arguments do not matter, since SetPosition centres the room on the screen.
    SetPosition(m_X, m_Y);
}

CUIGameRoom::~CUIGameRoom() {
    delete m_CardWindow;
    delete m_Chat;
    delete m_Sheet;
}

void CUIGameRoom::PlaceChat() {
    // Control 38 marks out the chat's rectangle. Its position must be current, so this has to run
    // after the controls are arranged.
    const CUIControlBase* area = GetControl(38);
    if (m_Chat && area) m_Chat->SetRect(area->m_X, area->m_Y, area->m_Width, area->m_Height);
}

void CUIGameRoom::StartEffect(int effect) {
    if (m_Sheet) m_Sheet->StartEffect(effect);
}

void CUIGameRoom::StopEffect(int effect) {
    if (m_Sheet) m_Sheet->StopEffect(effect);
}

void CUIGameRoom::ResetTable() {
    m_Phase = 0;
    if (!m_CardWindow) return;
    // A missing control yields 0 for each coordinate instead of a null access.
    auto x = [this](int i) { return GetControl(i) ? GetControl(i)->m_X : 0; };
    auto y = [this](int i) { return GetControl(i) ? GetControl(i)->m_Y : 0; };
    auto right = [this](int i) { return GetControl(i) ? GetControl(i)->m_X + GetControl(i)->m_Width : 0; };
    // The 50 added to control 12 matches the offset at which Draw puts the deck marker, so change
    // both together. Controls 39 and 40 each give a left and a right point at the same height: at
    // x 300 and 120 wide, 300 and 420.
    m_CardWindow->SetLayout(x(11), y(11), GetControl(12) ? x(12) + 50 : 0, y(12), x(13), y(13), x(39), y(39),
                            right(39), y(39), x(40), y(40), right(40), y(40), x(42), y(42), x(43), y(43));
}

void CUIGameRoom::ReturnPendingBet() {
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return;
    // Gives unconfirmed chips back locally, without a request to the server: 900 chips with 100
    // pending become 1000. Clearing the amount afterwards keeps a second call from paying it
    // again.
    if (data->m_PendingBet != 0) {
        BaccaratChat(13032, CUIBaccaratData::kChatKind);
        data->m_Chips += data->m_PendingBet;
    }
    data->m_PendingBet = 0;
}

void CUIGameRoom::ClearPendingBet() {
    // Unlike ReturnPendingBet, this drops the amount without adding it to the chips.
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->m_PendingBet = 0;
}

void CUIGameRoom::LeaveToChannelPage() {
    // The refund comes before ResetRound so that it works on the pending amount as the round left
    // it.
    ReturnPendingBet();
    if (m_Owner) m_Owner->SwitchPage(CUIBaccaratMgr::kChannelPage);
    if (CUIBaccaratData* data = CUIBaccaratData::GetInstance()) data->ResetRound();
}

void CUIGameRoom::RequestLeave() {
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return;
    // A bet already placed this round blocks leaving and prints a message instead. Chips that are
    // merely pending do not block it; LeaveToChannelPage returns those.
    if (data->m_PlacedThisRound > 0)
        BaccaratChat(13050, CUIBaccaratData::kChatKind);
    else
        data->RequestLeaveTable();
}

bool CUIGameRoom::PlaceChip(int64_t amount) {
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data && data->PlaceChip(amount);
}

bool CUIGameRoom::ConfirmBet(int target) {
    CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    return data && data->ConfirmBet(target);
}

uint32_t CUIGameRoom::CountdownColour() {
    return g_BaccaratCountdownColour;
}

bool CUIGameRoom::OnLButtonDown() {
    // The chat's answer is ignored on the press, so the table's controls see it as well; on
    // release the chat goes first and can keep the click for itself.
    if (m_Chat) m_Chat->OnLButtonDown();
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUIGameRoom::OnLButtonUp() {
    if (m_Chat && m_Chat->OnLButtonUp()) return true;
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    SoundServices& sound = Services().Sound();
    // Controls 1 and 37 both ask to leave; the page itself does not change here.
    if (clicked == 1 || clicked == 37) {
        sound.PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
        RequestLeave();
    } else if (clicked == 2) {
        sound.PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
        ReturnPendingBet();
    } else if (clicked >= 3 && clicked <= 10) {
        sound.PlayInterfaceSound("MiniCardGame\\b_coin_click.wav");
        // Controls 3 to 10 map to entries 0 to 7 of kChipAmounts, so control 5 places entry 2. The
        // sound plays whether or not the chip is accepted.
        PlaceChip(kChipAmounts[clicked - 3]);
    } else if (clicked >= 33 && clicked <= 35) {
        sound.PlayInterfaceSound("MiniCardGame\\b_batting_01.wav");
        // Controls 33 to 35 give bet targets 0 to 2.
        ConfirmBet(clicked - 33);
    }
    // A control that took the click counts as handled even when it has no action above.
    return true;
}

bool CUIGameRoom::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

bool CUIGameRoom::OnMouseWheel(int delta) {
    return m_Chat && m_Chat->OnMouseWheel(delta);
}

void CUIGameRoom::Update(float elapsedSeconds) {
    if (m_CardWindow) m_CardWindow->Update(elapsedSeconds);
    // The sheet keeps this time until its Draw, where the effect timers advance.
    if (m_Sheet) m_Sheet->Update(elapsedSeconds);
    if (m_Chat) m_Chat->Update(elapsedSeconds);
}

void CUIGameRoom::Show() {
    CUIBase::Show();
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!m_Chat || !pool) return;
    // The table's chat takes the keys as the table opens, its prefix naming the channel.
    if (EditControlClass* input = m_Chat->GetInputControl()) {
        // The table's input is registered with the pool before it takes the focus. Without a chat
        // or a pool the whole step is skipped, the prefix refresh included.
        pool->SetChatInput(input);
        input->SetFocus();
    }
    m_Chat->RefreshChatKind();
}

void CUIGameRoom::Hide() {
    CUIBase::Hide();
    // This stops all sounds, not just those the table started.
    Services().Sound().StopAllSounds();
}

void CUIGameRoom::SetPosition(int, int) {
    // The arguments are ignored and the room is centred on the screen. The controls are arranged
    // next and the chat last, because the chat copies the position of control 38.
    CUIBase::SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 - m_Height / 2);
    ArrangeControls();
    PlaceChat();
}

void CUIGameRoom::SetBoxText(int control, const char* text, uint32_t colour) {
    // A control that is missing or is not a text box is silently passed over.
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    if (!box) return;
    box->SetText(text);
    if (colour != 0) box->m_Colour = colour;
}

void CUIGameRoom::DrawHistory() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    const CUIControlBase* box = GetControl(18);
    if (!data || !box) return;
    // One column for each of the 50 history entries. The division drops the remainder, so a box
    // 520 wide gives columns of 10 and leaves 20 pixels empty on the right.
    const int step = box->m_Width / 50;
    const float rowHeight = static_cast<float>(box->m_Height / 3);
    FontClass* font = FontClass::GetInstance();
    for (size_t k = 0; k < data->m_History.size(); ++k) {
        const BaccaratHistoryEntry& entry = data->m_History[k];
        int row = -1;
        // Outcomes 0, 2, 1 go to rows 0, 1, 2, the order DrawTexts uses for its targets. An
        // unknown outcome draws nothing but still takes up its column.
        if (entry.m_Outcome == 0) row = 0;
        if (entry.m_Outcome == 2) row = 1;
        if (entry.m_Outcome == 1) row = 2;
        if (row < 0) continue;
        // In a box at 100, 40 with columns of 10 and rows of 20, entry 3 with outcome 1 lands at x
        // 130, y 80.
        const int x = box->m_X + static_cast<int>(k) * step;
        const int y = box->m_Y + static_cast<int>(row * rowHeight);
        if (m_Sheet) m_Sheet->DrawHistoryMark(row, x, y);
        if (font) font->PutString(2, x + 2, y + 1, 2, "%d", entry.m_Score);
    }
}

void CUIGameRoom::DrawTexts() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    if (!data) return;
    // The screen lists target 2 between 0 and 1, so row 1 shows m_Target[2] in boxes 20, 23 and
    // 26.
    static const int kTargetOrder[3] = {0, 2, 1};
    for (int row = 0; row < 3; ++row) {
        const BaccaratTargetAmounts& t = data->m_Target[kTargetOrder[row]];
        SetBoxText(19 + row, BaccaratMoney(t.m_Total).c_str());
        SetBoxText(22 + row, BaccaratMoney(t.m_Other).c_str());
        SetBoxText(25 + row, BaccaratMoney(t.m_Limit).c_str());
    }
    SetBoxText(28, BaccaratMoney(data->m_PendingBet).c_str());
    SetBoxText(36, BaccaratMoney(data->m_Chips).c_str());
    SetBoxText(41, BaccaratMoney(data->m_DisplayAmount).c_str());

    // The countdown is in milliseconds: 65000 shows as 01 : 05. Anything below 1000 already counts
    // as zero.
    const uint32_t minutes = data->m_Countdown / 1000 / 60;
    const uint32_t seconds = data->m_Countdown / 1000 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02u : %02u", minutes, seconds);
    uint32_t colour = kCountdownGreen;
    if (minutes == 0 && seconds >= 1 && seconds <= 10) {
        // In the last ten seconds two draws stay green and the third is yellow or orange in turn.
        // The blink counts draws, not time, so its speed follows the frame rate.
        if (++m_BlinkCounter >= 3) {
            m_BlinkCounter = 0;
            colour = g_BaccaratBlinkToggle ? kCountdownYellow : kCountdownOrange;
            g_BaccaratBlinkToggle = !g_BaccaratBlinkToggle;
        }
    } else if (minutes == 0 && seconds == 0) {
        colour = kCountdownWhite;
    }
    g_BaccaratCountdownColour = colour;
    SetBoxText(29, text, colour);

    const double count = static_cast<double>(data->m_History.size());
    const int16_t shares[3] = {data->m_CountOutcome0, data->m_CountTie, data->m_CountOutcome1};
    for (int i = 0; i < 3; ++i) {
        // With 12 of 40 rounds the box shows 30 %. An empty history shows 0 and avoids a division
        // by zero. Each share is rounded by itself, so three equal shares read 33 and add up to
        // 99.
        std::snprintf(text, sizeof text, "%3.0f %%", count > 0 ? shares[i] / count * 100.0 : 0.0);
        SetBoxText(30 + i, text);
    }
}

void CUIGameRoom::Draw() {
    const CUIBaccaratData* data = CUIBaccaratData::GetInstance();
    // The texts are set before the controls are drawn, so the boxes show this frame's amounts.
    DrawTexts();
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_Chat) m_Chat->Draw();
    DrawHistory();
    if (data && m_Sheet) {
        // A full pile of 20 units stands for the whole selected stake: a stake of 10000 makes the
        // unit 500. It must be set before the piles below are drawn.
        m_Sheet->SetChipUnit(data->m_SelectedStake / 20);
        // Controls 14 to 16 mark the piles of targets 0, 2 and 1, the same order as the text rows;
        // 17 marks the chips not yet confirmed.
        const struct {
            int control;
            int64_t amount;
        } piles[4] = {{14, data->m_Target[0].m_Total},
                      {15, data->m_Target[2].m_Total},
                      {16, data->m_Target[1].m_Total},
                      {17, data->m_PendingBet}};
        for (const auto& pile : piles)
            if (const CUIControlBase* c = GetControl(pile.control))
                m_Sheet->DrawChipPile(pile.amount, c->m_X, c->m_Y);
    }
    if (m_CardWindow) {
        if (const CUIControlBase* deck = GetControl(12))
            m_CardWindow->DrawMarker(2, deck->m_X + 50, deck->m_Y);
        m_CardWindow->DrawPhase(m_Phase);
    }
    if (data && data->m_Countdown / 1000 / 60 == 0 && m_Sheet) {
        const uint32_t seconds = data->m_Countdown / 1000 % 60;
        // Ten passes this test, but the sheet has pictures for 1 to 9 alone, so the large digit
        // first appears at 9.
        if (seconds >= 1 && seconds <= 10) m_Sheet->DrawCountdownDigit(static_cast<int>(seconds));
    }
    // The effects are drawn after everything else on the table, and this call also ends those
    // whose time has run out.
    if (m_Sheet) m_Sheet->Draw();
}
