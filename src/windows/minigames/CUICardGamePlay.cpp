/*
 * Runs the shared behaviour of a card table window: it turns the state of the CCardGameRule behind
 * m_pRule into seat texts, marks, sounds and effects, and passes the player's choices to the rule
 * or to the manager reached through the root. Update advances the timers and blink phases, and
 * Draw then paints from the flags they leave, so most setters only store a value. RefreshSeats is
 * the full redraw of seats, pot, call amount and countdown. Controls, rule, root and room chat may
 * each be null, and a step that lacks its object is skipped. An open popup takes the mouse buttons
 * and moves before the room chat sees them.
 */
#include "windows/minigames/CUICardGamePlay.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CCardGameRule.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameRoomChat.h"
#include "windows/minigames/CUICardGameWinLose.h"

namespace {

// Shared by every table window.
bool g_PlayTurnToggle = false;
// Flipped by DrawCountdown on each coloured draw, so the colour alternates per call and not per
// second.
bool g_PlayCountdownColourToggle = false;
UIPulse g_PlayChatHighlight;

// Lets callers write to a control the derived window never bound; a null box is ignored.
void PlaySetText(CUIControlTextBox* box, const std::string& text) {
    if (box) box->SetText(text);
}

void PlaySetVisible(CUIControlBase* control, bool on) {
    if (control) control->SetVisible(on);
}

// Wraps FormatMoney, which fills a string passed by reference, so that an amount can be used
// inside an expression.
std::string PlayMoney(int64_t amount) {
    std::string text;
    FontClass::FormatMoney(text, amount);
    return text;
}

}  // namespace

// Only the result report is created here. The control pointers and m_pRule stay null until they
// are assigned from outside this constructor, and the room chat until CreateRoomChat runs.
CUICardGamePlay::CUICardGamePlay(CUICardGame* root)
    : CUIBase(kWindowId), m_pRoot(root), m_pWinLose(std::make_unique<CUICardGameWinLose>(root, this)) {}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the full types. The popup is hidden before its pointer frees it, in the same
// order as ClosePopup.
CUICardGamePlay::~CUICardGamePlay() {
    if (m_pPopup) m_pPopup->Hide();
}

// The cast gives null for a missing control as well as for one of another class, so a layout with
// a different control at this index just loses that text. The text is blanked so that nothing from
// the layout shows before the first refresh.
CUIControlTextBox* CUICardGamePlay::BindTextBox(int index) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index));
    if (box) box->SetText("");
    return box;
}

// Images start hidden; marks and turn images appear only once a setter or the blink turns them on.
CUIControlImage* CUICardGamePlay::BindImage(int index) {
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(index));
    if (image) image->SetVisible(false);
    return image;
}

CUIControlButton* CUICardGamePlay::BindButton(int index) {
    return dynamic_cast<CUIControlButton*>(GetControl(index));
}

// A cast could not tell a plain box from other controls, since they all share the base class, so
// the class type is compared instead.
CUIControlBase* CUICardGamePlay::BindBox(int index) {
    CUIControlBase* c = GetControl(index);
    return c && c->GetClassType() == kUIControlBox ? c : nullptr;
}

// Mode 0 shows and enables together, mode 1 changes visibility and leaves the enable state alone,
// and mode 2 keeps the control visible and switches only whether it is enabled. Other modes change
// nothing.
void CUICardGamePlay::SetControlState(CUIControlBase* control, bool on, int mode) {
    if (!control) return;
    switch (mode) {
        case 0:
            control->SetVisible(on);
            control->SetEnable(on);
            break;
        case 1:
            control->SetVisible(on);
            break;
        case 2:
            control->SetVisible(true);
            control->SetEnable(on);
            break;
        default:
            break;
    }
}

// The skipped range includes both ends, so 3 and 5 leave out controls 3, 4 and 5; a skipFrom above
// skipTo skips none. Controls before the returned index have already run the operation and refused
// it, while later ones are not asked.
int CUICardGamePlay::FirstControlTakingExcept(bool (CUIControlBase::*operation)(), int skipFrom, int skipTo) {
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i >= skipFrom && i <= skipTo) continue;
        CUIControlBase* c = GetControl(i);
        if (c && (c->*operation)()) return i;
    }
    return -1;
}

// With a popup open the click counts as taken whatever the popup answers, which keeps the table
// beneath it from reacting.
bool CUICardGamePlay::OnLButtonDown() {
    if (m_pPopup) {
        m_pPopup->OnLButtonDown();
        return true;
    }
    return m_pRoomChat && m_pRoomChat->OnLButtonDown();
}

bool CUICardGamePlay::OnLButtonUp() {
    if (m_pPopup) {
        if (m_pPopup->OnLButtonUp()) {
            // A result other than OK or Cancel leaves the popup open, for instance when the
            // release hit none of its buttons.
            const int32_t result = m_pPopup->GetResult();
            if (result == CUIChildDlg::kOk) {
                // The popup is closed before its action runs. Closing afterwards would destroy any
                // new popup the action had opened.
                const int32_t purpose = m_PopupPurpose;
                ClosePopup();
                if (purpose == 1) SendBanish();
                if (purpose == 2) LeaveCardGame();
            } else if (result == CUIChildDlg::kCancel) {
                ClosePopup();
            }
        }
        return true;
    }
    return m_pRoomChat && m_pRoomChat->OnLButtonUp();
}

bool CUICardGamePlay::OnMouseMove() {
    if (m_pPopup) {
        m_pPopup->OnMouseMove();
        return true;
    }
    return m_pRoomChat && m_pRoomChat->OnMouseMove();
}

bool CUICardGamePlay::OnMouseWheel(int delta) {
    return m_pRoomChat && m_pRoomChat->OnMouseWheel(delta);
}

void CUICardGamePlay::Update(float seconds) {
    m_LastSeconds = seconds;
    if (m_pRoomChat) m_pRoomChat->Update(seconds);
    // The pressed look is copied from the flags on each update, so a toggle button follows the
    // stored state and not the last mouse event.
    if (m_pAutoBetButton) m_pAutoBetButton->m_Pressed = m_AutoBet;
    if (m_pReserveLeaveButton) m_pReserveLeaveButton->m_Pressed = m_ReserveLeave;
    BlinkStartButton(seconds);
    if (m_WinSplashOn) {
        m_WinSplashTime += seconds;
        // The splash switches itself off after 2.3 seconds and clears its time, so the next
        // StartWinSplash gets the full length again.
        if (m_WinSplashTime >= 2.3f) {
            m_WinSplashTime = 0.0f;
            m_WinSplashOn = 0;
        }
    }
    if (m_WinAnimation) {
        // Frames advance every 0.1 seconds; on reaching 14 the frame returns to 0 and the done
        // flag holds it there, so the animation plays once and not in a loop.
        if (m_WinFrame >= 14) {
            m_WinFrame = 0;
            m_WinAnimationDone = 1;
        }
        if (!m_WinAnimationDone) {
            m_WinFrameTime += seconds;
            if (m_WinFrameTime >= 0.1f) {
                m_WinFrame += 1;
                m_WinFrameTime = 0.0f;
            }
        }
    } else {
        // The done flag is cleared only here, so a replay needs at least one Update with
        // m_WinAnimation off between two runs.
        m_WinAnimationDone = 0;
    }
    BlinkTurnImages(seconds);
    if (m_pPopup) m_pPopup->Update(seconds);
}

void CUICardGamePlay::Draw() {
    // Runs before the controls are painted, so a change of exchange mode or button state shows in
    // this same frame.
    UpdateActionButtons();
    const bool chatFeature = CFeatureSwitch::Instance().IsEnabled(173);
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    // A highlighted chat button is left out here because DrawChatHighlight paints its picture
    // later with the pulse; drawing both would put the steady button under the pulsing one.
    for (CUIControlBase* c : m_Controls)
        if (!(chatFeature && m_ChatHighlight && c == m_pChatButton)) DrawControl(c);
    if (m_WinSplashOn) DrawWinSplash();
    DrawChips();
    if (m_pRoomChat) m_pRoomChat->Draw();
    if (chatFeature) {
        RefreshChatCount();
        DrawChatHighlight();
        ShowChatTooltip();
    }
}

void CUICardGamePlay::Show() {
    m_Visible = 1;
    ShowRoomChat();
}

// Returns the window to an empty table so that the next room does not begin with old names, bets
// or turn flags. Seat amounts are set to 0, which shows as a formatted zero; a negative amount
// would blank them. Chip levels, result marks and exchange counts are not touched and have their
// own clear methods.
void CUICardGamePlay::Hide() {
    PlaySetText(m_pTitleText, "");
    for (int p = 0; p < kPositions; ++p) {
        PlaySetVisible(m_pOwnerMark[p], false);
        PlaySetVisible(m_pFirstMark[p], false);
        PlaySetText(m_pSeatLabel[p], "");
        PlaySetText(m_pSeatMoney[p], "");
        PlaySetText(m_pCountdownText[p], "");
        m_TurnFlag[p] = 0;
        PlaySetText(m_pHandText[p], "");
        m_Folded[p] = 0;
        SetSeatAmount(p, 0);
    }
    for (int i = 0; i < 3; ++i) {
        PlaySetText(m_pPotText[i], "");
        PlaySetText(m_pCallText[i], "");
    }
    PlaySetText(m_pStakeText, "");
    if (m_pAutoBetButton) m_pAutoBetButton->m_Pressed = 0;
    PlaySetText(m_pChatCountText, "");
    m_LastBetPosition = -1;
    m_LastBetKind = 0;
    m_CurrentTurn = -1;
    m_ReserveLeave = 0;
    m_AutoBet = 0;
    if (m_pRoot) m_pRoot->CloseBanish();
    HideRoomChat();
    SetWinAnimation(false);
    SetWinFrame(0);
    // DrawCountdown stops the warning sound as the countdown ends, but it may not be called again
    // once the window is hidden, so the sound is stopped here too.
    if (m_WarningChannel >= 0) {
        Services().Sound().StopInterfaceSound(m_WarningChannel);
        m_WarningChannel = -1;
    }
    m_Visible = 0;
}

void CUICardGamePlay::CenterOnScreen() {
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    // The controls must be arranged from the new window position before the chat frame is read,
    // otherwise the room chat would be given the old rectangle.
    ArrangeControls();
    CUIControlBase* frame = GetControl(2);
    if (m_pRoomChat && frame) m_pRoomChat->SetRect(frame->m_X, frame->m_Y, frame->m_Width, frame->m_Height);
}

void CUICardGamePlay::CreateRoomChat() {
    CUIControlBase* frame = GetControl(2);
    if (!m_pRoot || !frame || frame->GetClassType() != kUIControlBox) return;
    m_pRoomChat = std::make_unique<CUICardGameRoomChat>(CUIWindowMgr::GetInstance(), frame->m_X, frame->m_Y,
                                                        frame->m_Width, frame->m_Height);
    m_pRoomChat->m_ChatKind = 23;
}

// Each step covers a share of the distance still left, so the card slows down as it nears the
// target. With 100 pixels to go, a duration of 0.5 and a step of 0.1, it moves 20, then 16 of the
// remaining 80. That alone would not arrive in time, so the position snaps to the target once
// elapsed reaches the duration. The duration must not be zero.
void CUICardGamePlay::AnimateCard(CardSlide& slide, float step, float duration) {
    const float t = slide.elapsed + step;
    const float fraction = step / duration;
    slide.x += static_cast<int32_t>(std::lround((slide.targetX - slide.x) * fraction));
    slide.y += static_cast<int32_t>(std::lround((slide.targetY - slide.y) * fraction));
    slide.elapsed = t;
    slide.done = t >= duration ? 1 : 0;
    if (slide.done) {
        slide.x = slide.targetX;
        slide.y = slide.targetY;
    }
}

// Start and target are made equal and the slide is marked done, so it reads as already arrived.
void CUICardGamePlay::SetSlideAtRest(CardSlide& slide, const CUIControlBase* box) {
    slide = CardSlide();
    if (box) {
        slide.targetX = slide.x = box->m_X;
        slide.targetY = slide.y = box->m_Y;
    }
    slide.done = 1;
    slide.elapsed = 0.5f;
}

// The buttons are reset before RefreshSeats, so the seats are filled on a table that offers no
// action yet.
void CUICardGamePlay::EnterRoom(const std::string& title) {
    PlaySetText(m_pTitleText, title);
    ShowStartButton(false);
    DisableBetButtons();
    RefreshSeats();
}

void CUICardGamePlay::DestroyRoomChat() {
    m_pRoomChat.reset();
}

void CUICardGamePlay::ShowRoomChat() {
    if (m_pRoomChat) m_pRoomChat->TakeInput();
}

void CUICardGamePlay::HideRoomChat() {
    if (!m_pRoomChat) return;
    m_pRoomChat->Clear();
    m_pRoomChat->ReleaseInput();
}

void CUICardGamePlay::AddRoomLog(const std::string& text, int32_t colour) {
    if (m_pRoomChat) m_pRoomChat->AddChatLine(text, colour);
}

// Clears the flags of all seats first, so at most one seat has the turn; a position out of range,
// such as -1, leaves none.
void CUICardGamePlay::SetTurnSeat(int32_t position) {
    for (uint8_t& flag : m_TurnFlag) flag = 0;
    if (position >= 0 && position < kPositions) m_TurnFlag[position] = 1;
}

// Sets both the flag that drives the turn images and countdown, and m_CurrentTurn, which drives
// the turn bubble. EnableBetButton and ShowBet reset m_CurrentTurn to -1, so a caller that wants
// the bubble must call this after them.
void CUICardGamePlay::SetCurrentTurn(int32_t position) {
    SetTurnSeat(position);
    m_CurrentTurn = position;
}

// Positions follow the turn order of the rule, not a seat number. A position with an empty key or
// no seat is blanked, which removes a player who has left.
void CUICardGamePlay::RefreshSeats() {
    if (m_pRule) {
        for (int p = 0; p < kPositions; ++p) {
            const CardTurnEntry& turn = m_pRule->m_Turns[p];
            const CardSeat* seat = m_pRule->SeatAtTurn(p);
            if (!turn.key.IsEmpty() && seat) {
                char label[64];
                std::snprintf(label, sizeof label, "[%u]%s", seat->key.playerNumber, seat->name.c_str());
                SetSeatLabel(p, label, seat->owner != 0, seat->first != 0);
                SetSeatMoney(p, seat->money, seat->betTotal, seat->key.characterId);
                // Only the room owner gets the banish buttons. This line just turns them on;
                // hiding them needs a separate ShowBanishButtons(false).
                if (m_pRule->IsLocal(seat->key) && seat->owner) ShowBanishButtons(true);
            } else {
                SetSeatLabel(p, "", false, false);
                SetSeatMoney(p, 0, 0, 0);
            }
            DrawCards();
        }
    }
    ShowPot();
    ShowCallAmount();
    DrawCountdown();
}

void CUICardGamePlay::SetSeatLabel(int32_t position, const std::string& text, bool owner, bool first) {
    if (position < 0 || position >= kPositions) return;
    PlaySetText(m_pSeatLabel[position], text);
    PlaySetVisible(m_pOwnerMark[position], owner);
    PlaySetVisible(m_pFirstMark[position], first);
}

void CUICardGamePlay::ClearChips() {
    for (int32_t& level : m_ChipLevel) level = 0;
}

// In the plain mode the piles fill in index order up to level 5, so the seventh chip leaves levels
// 5 and 2. Ten full piles hold 50 chips, and a further one is dropped.
void CUICardGamePlay::AddChip() {
    if (!m_pPotArea) return;
    if (!m_RandomChips) {
        for (int32_t& level : m_ChipLevel)
            if (level < 5) {
                ++level;
                return;
            }
        return;
    }
    // In random mode a miss adds the sum of all levels to total, which ends the search without a
    // separate full check. A miss means a pile at 5 or more, so total grows by at least 5 and the
    // loop stops after eleven misses at the latest; with ten full piles it goes 50, then 100, and
    // stops after two.
    int total = 0;
    while (total <= 50) {
        int32_t& level = m_ChipLevel[std::rand() % 10];
        if (level < 5) {
            ++level;
            return;
        }
        for (int32_t l : m_ChipLevel) total += l;
    }
}

void CUICardGamePlay::DrawChips() {
    if (!m_pRoot) return;
    for (int i = 0; i < 10; ++i)
        if (m_ChipLevel[i] > 0 && m_pChipAnchor[i])
            m_pRoot->DrawChip(m_pChipAnchor[i]->m_X, m_pChipAnchor[i]->m_Y, m_ChipLevel[i]);
}

// For example, 1234567 is padded to twelve characters and gives four blanks, then a blank with
// 123, then 4567. With thirteen digits, 1234567890123 gives 12345, 6789 and 0123. The width of 12
// is a minimum, so the text is never shorter and the subtraction below cannot wrap.
void CUICardGamePlay::SplitAmount(int64_t amount, std::string (&groups)[3]) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%12lld", static_cast<long long>(amount));
    const std::string text = digits;
    // Twelve characters split 4/4/4; a longer amount keeps its extra digits in the first group.
    const size_t extra = text.size() - 12;
    groups[0] = text.substr(0, 4 + extra);
    groups[1] = text.substr(4 + extra, 4);
    groups[2] = text.substr(8 + extra, 4);
}

void CUICardGamePlay::ShowPot() {
    if (!m_pRule) return;
    std::string groups[3];
    SplitAmount(m_pRule->m_Pot, groups);
    for (int i = 0; i < 3; ++i) PlaySetText(m_pPotText[i], groups[i]);
}

void CUICardGamePlay::ShowCallAmount() {
    if (!m_pRule) return;
    std::string groups[3];
    SplitAmount(m_pRule->m_CallAmount, groups);
    for (int i = 0; i < 3; ++i) PlaySetText(m_pCallText[i], groups[i]);
}

// The bet total is not used in this version of the virtual method. An amount of 0 or less shows
// text 19021 for a seated character and nothing for an empty seat, which callers mark with
// characterId 0.
void CUICardGamePlay::SetSeatMoney(int32_t position, int64_t money, int64_t, uint32_t characterId) {
    if (position < 0 || position >= kPositions) return;
    if (money > 0)
        PlaySetText(m_pSeatMoney[position], PlayMoney(money));
    else
        PlaySetText(m_pSeatMoney[position], characterId != 0 ? GameText(19021) : "");
    if (m_pRule) PlaySetText(m_pStakeText, PlayMoney(m_pRule->m_Stake));
}

void CUICardGamePlay::ShowMyResult(int64_t amount) {
    if (!m_pMyResultText) return;
    if (amount > 0) {
        m_pMyResultText->SetText("+" + PlayMoney(amount));
        m_pMyResultText->m_Colour = 0xff10de6c;
    } else if (amount < 0) {
        // The smallest int64 has no positive counterpart and negating it would overflow, so it is
        // shown as the largest int64.
        m_pMyResultText->SetText("-" + PlayMoney(amount == INT64_MIN ? INT64_MAX : -amount));
        m_pMyResultText->m_Colour = 0xffde1019;
    } else {
        m_pMyResultText->SetText("0");
        m_pMyResultText->m_Colour = 0xffdedc10;
    }
}

void CUICardGamePlay::ShowBanishButtons(bool on) {
    for (CUIControlButton* button : m_pBanishButton) PlaySetVisible(button, on);
}

// Works for seats whose turn flag is set and blanks the countdown of the others. Besides the texts
// it draws effects and controls the warning sound, whose channel is kept in m_WarningChannel with
// -1 meaning not playing.
void CUICardGamePlay::DrawCountdown() {
    if (!m_pRule) return;
    int32_t n = m_pRule->m_Countdown;
    // Values above 7 count as no countdown: 8 becomes -1 and takes the branch that clears the
    // texts and stops the sound.
    if (n > 7) n = -1;
    SoundServices& sound = Services().Sound();
    if (n >= 0) {
        for (int p = 0; p < kPositions; ++p) {
            if (!m_TurnFlag[p]) {
                PlaySetText(m_pCountdownText[p], "");
                continue;
            }
            char text[8];
            std::snprintf(text, sizeof text, "%d", n);
            PlaySetText(m_pCountdownText[p], text);
            // At 7 and 6 only the number is written; the alternating colour and the effect begin
            // at 5.
            if (!m_pSeatCardAnchor[p] || n > 5) continue;
            g_PlayCountdownColourToggle = !g_PlayCountdownColourToggle;
            if (m_pCountdownText[p])
                m_pCountdownText[p]->m_Colour = g_PlayCountdownColourToggle ? 0xffffff00 : 0xffff8000;
            if (m_pRoot) {
                // Position 0 has its own anchor and effect set. At n = 5 it draws effect 19, while
                // another seat draws effect 35 beside its cards.
                if (p == 0 && m_pLocalCountdownAnchor)
                    m_pRoot->DrawEffect(m_pLocalCountdownAnchor->m_X, m_pLocalCountdownAnchor->m_Y, n + 14);
                else if (p != 0)
                    m_pRoot->DrawEffect(m_pSeatCardAnchor[p]->m_X + 96, m_pSeatCardAnchor[p]->m_Y + 28,
                                        n + 30);
            }
        }
        // This method can run many times while the count stands at 5, and the channel check keeps
        // a second copy of the sound from starting.
        if (n == 5 && m_WarningChannel < 0)
            m_WarningChannel = sound.PlayInterfaceSound("MiniCardGame\\excess.wav", true);
        if (n == 0 && m_WarningChannel >= 0) {
            sound.StopInterfaceSound(m_WarningChannel);
            m_WarningChannel = -1;
        }
        return;
    }
    for (CUIControlTextBox* box : m_pCountdownText) PlaySetText(box, "");
    if (m_WarningChannel >= 0) {
        sound.StopInterfaceSound(m_WarningChannel);
        m_WarningChannel = -1;
    }
}

// Records the bet for DrawBetBubbles and plays its sound. Clearing m_CurrentTurn matters because
// DrawTurnBubble would otherwise reset m_LastBetPosition and the bet bubble would vanish. An
// unlisted code leaves kind 0 and plays nothing.
void CUICardGamePlay::ShowBet(int32_t position, int32_t code) {
    m_LastBetPosition = position;
    m_LastBetKind = 0;
    m_CurrentTurn = -1;
    // The order of the rows matters: the row index becomes m_LastBetKind, which is also the effect
    // number of the bubble. Code 4 is row 3, so it draws effect 3 and plays one of three files
    // ending in 1 to 3. Row 5 also marks the seat as folded, and the row without a stem has a
    // single sound file.
    static const struct {
        int32_t code;
        const char* stem;
    } kBets[7] = {{1, "card_all_dd_"}, {32, "card_all_ch_"}, {2, "card_all_h_"}, {4, "card_all_bb_"},
                  {8, "card_all_c_"},  {16, "card_all_d_"},  {64, nullptr}};
    for (int kind = 0; kind < 7; ++kind) {
        if (kBets[kind].code != code) continue;
        m_LastBetKind = kind;
        if (kind == 5 && position >= 0 && position < kPositions && !m_Folded[position])
            m_Folded[position] = 1;
        char file[128];
        if (kBets[kind].stem)
            std::snprintf(file, sizeof file, "MiniCardGame\\card_all\\%s%d.wav", kBets[kind].stem,
                          std::rand() % 3 + 1);
        else
            std::snprintf(file, sizeof file, "MiniCardGame\\card_all\\card_all_full.wav");
        Services().Sound().PlayInterfaceSound(file);
        return;
    }
}

void CUICardGamePlay::DrawWinSplash() {
    if (m_pRoot && m_pWinSplashAnchor)
        m_pRoot->DrawEffect(m_pWinSplashAnchor->m_X, m_pWinSplashAnchor->m_Y, 20);
}

void CUICardGamePlay::DrawBetBubbles() {
    if (!m_pRoot) return;
    if (m_LastBetPosition >= 0 && m_LastBetPosition < kPositions && m_pBubbleAnchor[m_LastBetPosition])
        m_pRoot->DrawEffect(m_pBubbleAnchor[m_LastBetPosition]->m_X, m_pBubbleAnchor[m_LastBetPosition]->m_Y,
                            m_LastBetKind);
    for (int p = 0; p < kPositions; ++p)
        if (m_Folded[p] && m_pTurnImageA[p])
            m_pRoot->DrawEffect(m_pTurnImageA[p]->m_X, m_pTurnImageA[p]->m_Y, 21);
}

// Turn and bet bubbles share the same anchors, so showing the turn forgets the last bet to keep
// them from overlapping.
void CUICardGamePlay::DrawTurnBubble() {
    if (m_CurrentTurn < 0 || m_CurrentTurn >= kPositions) return;
    m_LastBetPosition = -1;
    if (m_pRoot && m_pBubbleAnchor[m_CurrentTurn])
        m_pRoot->DrawEffect(m_pBubbleAnchor[m_CurrentTurn]->m_X, m_pBubbleAnchor[m_CurrentTurn]->m_Y, 7);
}

void CUICardGamePlay::SendBanish() {
    if (m_pRoot && m_pRoot->GetManager()) m_pRoot->GetManager()->RequestBanish();
}

// A position without a seat opens no question. The seat's ids are written to the rule now, because
// SendBanish passes no seat along when the player later answers OK.
void CUICardGamePlay::AskBanish(int32_t position) {
    if (!m_pRule) return;
    const CardSeat* seat = m_pRule->SeatAtTurn(position);
    if (!seat) return;
    ShowPopup(GameText(19018), GameText(19019), true, true);
    Services().Sound().PlayInterfaceSound("MiniCardGame\\aclick.wav");
    m_pRule->m_BanishCharacterId = seat->key.characterId;
    m_pRule->m_BanishPlayerNumber = seat->key.playerNumber;
    // ShowPopup does not touch the purpose, so each caller has to set it; otherwise OK would run
    // the action of the previous question. Here 1 stands for banish, and AskLeave uses 2 for
    // leaving.
    m_PopupPurpose = 1;
}

void CUICardGamePlay::AskLeave() {
    ShowPopup(GameText(19022), GameText(19023), true, false);
    Services().Sound().PlayInterfaceSound("MiniCardGame\\aclick.wav");
    m_PopupPurpose = 2;
}

void CUICardGamePlay::LeaveCardGame() {
    if (m_pRoot) m_pRoot->LeaveCardGame();
}

bool CUICardGamePlay::IsStartButtonShown() const {
    return m_pStartButton && m_pStartButton->m_Visible;
}

void CUICardGamePlay::ShowStartButton(bool on) {
    PlaySetVisible(m_pStartButton, on);
    m_StartBlink = 0.0f;
}

// Enables the button for the first half of each second and disables it for the second half. The
// loop keeps the phase below 1 after a long frame too: 0.9 plus 0.4 becomes 0.3, which is in the
// enabled half.
void CUICardGamePlay::BlinkStartButton(float seconds) {
    if (!IsStartButtonShown()) return;
    m_StartBlink += seconds;
    while (m_StartBlink >= 1.0f) m_StartBlink -= 1.0f;
    m_pStartButton->SetEnable(m_StartBlink < 0.5f);
}

// The button is hidden at once, without waiting for a reply, so the request is not sent again by a
// second press.
void CUICardGamePlay::SendStart() {
    if (m_pRoot && m_pRoot->GetManager()) m_pRoot->GetManager()->RequestStartGame();
    ShowStartButton(false);
}

// The enabled state is checked on the control itself, so a press is also refused during exchange
// mode, when UpdateActionButtons disables all bet buttons.
void CUICardGamePlay::PressBetButton(int32_t index) {
    if (index < 0 || index >= 7 || !m_pBetButton[index] || !m_pBetButton[index]->m_Enabled) return;
    if (m_pRule) m_pRule->SendBetting(index);
}

void CUICardGamePlay::EnableBetButton(int32_t index, bool on) {
    if (index < 0 || index >= 7) return;
    if (CUIControlButton* button = m_pBetButton[index]) {
        button->SetEnable(on);
        if (!on) button->m_Pressed = 0;
    }
    // The wanted state is stored apart from the control, since UpdateActionButtons overwrites the
    // control on each draw and would otherwise lose it.
    m_ButtonEnabled[index] = on ? 1 : 0;
    m_CurrentTurn = -1;
}

void CUICardGamePlay::DisableBetButtons() {
    for (int i = 0; i < 7; ++i) EnableBetButton(i, false);
}

void CUICardGamePlay::ToggleAutoBet() {
    m_AutoBet = !m_AutoBet;
    // Turning it on in the middle of a running countdown bets right away; otherwise the flag only
    // waits for later turns.
    if (m_AutoBet && m_pRule && m_pRule->m_CountdownOn) m_pRule->AutoBet();
}

void CUICardGamePlay::SetFolded(int32_t position, bool on) {
    if (position >= 0 && position < kPositions) m_Folded[position] = on ? 1 : 0;
}

void CUICardGamePlay::SetAllFolded(bool on) {
    for (int32_t& folded : m_Folded) folded = on ? 1 : 0;
}

// Exchange mode swaps the bet buttons for the confirm and pass buttons. m_ButtonEnabled is only
// read here, so the bet buttons return with their earlier enabled state when the mode ends.
void CUICardGamePlay::UpdateActionButtons() {
    const bool exchange = m_ExchangeMode != 0;
    SetControlState(m_pExchangeConfirmButton, exchange, 0);
    SetControlState(m_pExchangePassButton, exchange, 0);
    for (int i = 0; i < 7; ++i) {
        if (!m_pBetButton[i]) continue;
        m_pBetButton[i]->SetVisible(!exchange);
        m_pBetButton[i]->SetEnable(!exchange && m_ButtonEnabled[i]);
    }
    PlaySetVisible(m_pReserveLeaveButton, !exchange);
}

void CUICardGamePlay::SetResultMark(int32_t position, int32_t mark) {
    if (position >= 0 && position < kPositions) m_ResultMark[position] = mark;
}

void CUICardGamePlay::DrawResultMarks() {
    if (!m_WinAnimation || !m_pRoot) return;
    for (int p = 0; p < kPositions; ++p) {
        // A mark of 0 or less means none, and a folded seat shows no mark. Mark 1 plays the
        // animated effect, so frame 3 draws effect 39; higher marks are still pictures offset by
        // 40 pixels, so mark 2 draws effect 51.
        if (m_ResultMark[p] <= 0 || m_Folded[p] || !m_pSeatCardAnchor[p]) continue;
        const CUIControlBase* anchor = m_pSeatCardAnchor[p];
        if (m_ResultMark[p] == 1)
            m_pRoot->DrawEffect(anchor->m_X, anchor->m_Y, m_WinFrame + 36);
        else
            m_pRoot->DrawEffect(anchor->m_X + 40, anchor->m_Y + 40, m_ResultMark[p] + 49);
    }
}

void CUICardGamePlay::ClearResultMarks() {
    for (int32_t& mark : m_ResultMark) mark = 0;
}

void CUICardGamePlay::SetHandText(int32_t position, const std::string& text) {
    if (position >= 0 && position < kPositions) PlaySetText(m_pHandText[position], text);
}

void CUICardGamePlay::ClearHandTexts() {
    for (CUIControlTextBox* box : m_pHandText) PlaySetText(box, "");
}

void CUICardGamePlay::DrawExchangeCounts() {
    if (!m_pRoot) return;
    for (int p = 0; p < kPositions; ++p)
        if (m_ExchangeCount[p] >= 0 && m_pExchangeCountAnchor[p])
            m_pRoot->DrawEffect(m_pExchangeCountAnchor[p]->m_X, m_pExchangeCountAnchor[p]->m_Y,
                                m_ExchangeCount[p] + 53);
}

// The empty value is -1 because 0 is a real count: DrawExchangeCounts draws 0 as effect 53 and 2
// as effect 55.
void CUICardGamePlay::ClearExchangeCounts() {
    for (int32_t& count : m_ExchangeCount) count = -1;
}

// The two images of the seat on turn take turns, swapping at most every 0.1 seconds; seats without
// the flag have both hidden. A seat lacking either image is left alone.
void CUICardGamePlay::BlinkTurnImages(float seconds) {
    m_TurnBlinkTime += seconds;
    if (m_TurnBlinkTime >= 0.1f) {
        m_TurnBlinkTime = 0.0f;
        g_PlayTurnToggle = !g_PlayTurnToggle;
    }
    for (int p = 0; p < kPositions; ++p) {
        if (!m_pTurnImageA[p] || !m_pTurnImageB[p]) continue;
        m_pTurnImageA[p]->SetVisible(m_TurnFlag[p] && g_PlayTurnToggle);
        m_pTurnImageB[p]->SetVisible(m_TurnFlag[p] && !g_PlayTurnToggle);
    }
}

// Zero is shown as an amount; a negative value is the way to blank the text.
void CUICardGamePlay::SetSeatAmount(int32_t position, int64_t amount) {
    if (position < 0 || position >= kPositions) return;
    PlaySetText(m_pSeatAmountText[position], amount >= 0 ? PlayMoney(amount) : "");
}

// The flag is flipped and logged before the request goes out, and the request carries the new
// state. Update then shows it on the button.
void CUICardGamePlay::ToggleReserveLeave() {
    if (!m_pRoot) return;
    Services().Sound().PlayInterfaceSound("MiniCardGame\\appointment.wav");
    m_ReserveLeave = !m_ReserveLeave;
    AddRoomLog(GameText(m_ReserveLeave ? 19024 : 19025), 35);
    if (m_pRoot->GetManager()) m_pRoot->GetManager()->RequestReserveLeave(m_ReserveLeave != 0);
}

// Closes any open popup first, so there is at most one. An empty or null message leaves the
// message line unset.
void CUICardGamePlay::ShowPopup(const char* text, const char* message, bool first, bool second) {
    ClosePopup();
    m_pPopup = std::make_unique<CUIChildDlg>(131, 0, 0, 0, 0, text, 0, first, second, false);
    if (message && *message) m_pPopup->SetMessage(message, 13);
    m_pPopup->CenterOnScreen();
    m_pPopup->Show();
}

void CUICardGamePlay::ClosePopup() {
    if (m_pPopup) m_pPopup->Hide();
    m_pPopup.reset();
}

void CUICardGamePlay::ShowGameResult() {
    if (m_pWinLose) m_pWinLose->ShowResult(m_pRule);
}

// The number is rewritten on each Draw while the chat feature is on, so no caller has to announce
// a change.
void CUICardGamePlay::RefreshChatCount() {
    CCardGameOneToOneChatMgr* chats = m_pRoot ? m_pRoot->GetChatManager() : nullptr;
    if (!chats || !m_pChatCountText) return;
    m_pChatCountText->SetText(std::to_string(chats->CountMinimized()));
}

void CUICardGamePlay::DrawChatHighlight() {
    if (!m_ChatHighlight || !m_pChatButton) return;
    HalixTexture* texture = UIButtonPicture(m_pChatButton);
    if (!texture) return;
    GetUI2DBatcher().DrawTextureColor(texture, m_pChatButton->m_X, m_pChatButton->m_Y,
                                      g_PlayChatHighlight.Step(), 255, 255, 255, 2);
}

void CUICardGamePlay::ShowChatTooltip() {
    CUIControlButton* button = m_pChatButton;
    if (!button || !button->m_Enabled || !IsMouseOverControl(button) || button->m_ToolTip.empty() ||
        !button->m_ShowToolTip)
        return;
    CCardGameOneToOneChatMgr* chats = m_pRoot ? m_pRoot->GetChatManager() : nullptr;
    // Text 19099 is passed only when CountUnread is 10 or more; up to 9, or without a chat
    // manager, an empty string is passed.
    button->ShowToolTip(chats && chats->CountUnread() > 9 ? GameText(19099) : "");
}

void CUICardGamePlay::OpenOneToOneChat() {
    if (CCardGameOneToOneChatMgr* chats = m_pRoot ? m_pRoot->GetChatManager() : nullptr)
        chats->RestoreMinimized();
}
