/*
 * Lays out, draws and answers a message box. Text is split into Line entries by pixel width, the
 * box is sized around them, and the buttons are placed from its bottom right corner. A release
 * over a button runs Answer, which marks the box done and calls the virtual OnAnswer; Update can
 * mark it done by time instead. The box does not delete itself: the manager looks at IsDone and
 * deletes it, and the destructor then reports the result through m_OnEnd.
 */
#include "ui/CUIMsgBox.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/MsgBoxRequests.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

// One table for all boxes, built on first use, so an action can be installed before a box exists.
std::map<int32_t, CUIMsgBox::AnswerAction>& MsgBoxKindAnswers() {
    static std::map<int32_t, CUIMsgBox::AnswerAction> s_Actions;
    return s_Actions;
}

// Without a font object the width is 0, so text is not split and the buttons alone set the box
// width.
int MsgBoxTextWidth(const char* text, int count) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? std::max(0, fonts->GetStringWidth(CUIMsgBox::kFont, text, count)) : 0;
}

bool MsgBoxWindowExists(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->FindWindowById(id);
}

int MsgBoxFitCount(const char* text, int width) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? fonts->GetFitCount(CUIMsgBox::kFont, text, width) : static_cast<int>(std::strlen(text));
}

}  // namespace

// The width and height given here last only until the first text, because FinishLayout computes
// both again. Without a frame the buttons stay unplaced and Draw shows nothing.
CUIMsgBox::CUIMsgBox(CUIMsgBoxMgr* manager, int32_t windowId, int32_t kind, const HalixID2& key, int x, int y,
                     int width, int height, bool hasOk, bool hasCancel, float lifetime)
    : CUIBase(windowId, x, y, width, height),
      m_pManager(manager),
      m_Kind(kind),
      m_Key(key),
      m_HasOk(hasOk),
      m_HasCancel(hasCancel),
      m_Lifetime(lifetime) {
    m_pFrame = LoadFramedLayout(*this, "MSGBOX.UI", 3);
    if (!m_pFrame) return;
    PlaceButtons();
    SetPosition(x, y);
}

CUIMsgBox::~CUIMsgBox() {
    // Derived parts are already destroyed here, so the callback gets only the answer. Moving it
    // out first means it cannot run a second time.
    if (auto onEnd = std::move(m_OnEnd)) onEnd(m_Answer);
}

void CUIMsgBox::SetKindAnswer(int32_t kind, AnswerAction action) {
    MsgBoxKindAnswers()[kind] = std::move(action);
}

void CUIMsgBox::ClearKindAnswers() {
    MsgBoxKindAnswers().clear();
}

// An installed action replaces the built-in one: with an entry for the server notice kind, its OK
// no longer requests the quit itself.
void CUIMsgBox::OnAnswer(int answer) {
    auto& actions = MsgBoxKindAnswers();
    auto it = actions.find(m_Kind);
    if (it != actions.end() && it->second) {
        it->second(*this, answer);
        return;
    }
    // A server notice made the client critical: its OK is the way out.
    if (m_Kind == CUIMsgBoxMgr::kServerNoticeKind && answer == kOk)
        if (CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks(); hooks.requestQuit) hooks.requestQuit();
}

uint32_t CUIMsgBox::StyleColour(int32_t style) {
    static const uint32_t kColours[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                        0xFFFF8000, 0xFFFF00FF, 0xFF7F7F7F, 0xFF000000, 0xFFFFC0A4};
    // Style 13 is entry 0, so style 17 gives entry 4, 0xFFFFFF00. A style outside 13 to 22 falls
    // back to white.
    return style >= 13 && style <= 22 ? kColours[style - 13] : 0xFFFFFFFF;
}

int CUIMsgBox::ButtonsWidth() const {
    int width = 0;
    if (CUIControlBase* ok = OkButton()) width += ok->m_Width + 15;
    if (CUIControlBase* cancel = CancelButton()) width += cancel->m_Width + 15;
    return width;
}

int CUIMsgBox::RowPitch() const {
    FontClass* fonts = FontClass::GetInstance();
    return (fonts ? fonts->GetFontHeight(kFont) : 0) + 3;
}

void CUIMsgBox::PlaceButtons() {
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
    CUIControlBase* cancelControl = GetControl(1);
    if (!cancelControl) return;
    // The top comes from control 1 even when the box shows no Cancel button, so a layout without
    // that control leaves OK unplaced too.
    const int top = m_Y + m_Height - cancelControl->m_Height - 8;
    int x = m_X + m_Width;
    // Buttons go from right to left. With the box at x 100, 200 wide and buttons 60 wide, Cancel
    // lands at 225 and OK at 150; without Cancel, OK takes 225.
    if (CUIControlBase* cancel = CancelButton()) {
        x -= cancel->m_Width + 15;
        cancel->SetPosition(x, top);
    }
    if (CUIControlBase* ok = OkButton()) {
        x -= ok->m_Width + 15;
        ok->SetPosition(x, top);
    }
}

void CUIMsgBox::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    PlaceButtons();
}

void CUIMsgBox::FinishLayout(int textWidth, int rows) {
    // Text 500 wide counts as 400 and gives a box of 416; text 50 wide over two 60 pixel buttons
    // gives 150 + 16 = 166.
    m_Width = std::max(std::min(textWidth, kMaxWidth), ButtonsWidth()) + 16;
    const int pitch = RowPitch();
    CUIControlBase* okControl = GetControl(0);
    const bool buttons = (m_HasOk || m_HasCancel) && okControl;
    // Two rows of pitch 15 with a button 20 high make 30 + 20 + 22 = 72, and without buttons 30 +
    // 19 = 49.
    m_Height = buttons ? rows * pitch + okControl->m_Height + 22 : rows * pitch + 19;
    int x = m_X, y = m_Y;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

void CUIMsgBox::LayoutLines() {
    int widest = 0;
    for (const auto& line : m_Lines)
        widest = std::max(widest, MsgBoxTextWidth(line->text.c_str(), static_cast<int>(line->text.size())));
    FinishLayout(widest, static_cast<int>(m_Lines.size()));
}

// Widths are summed over all rows, which is enough because FinishLayout caps the sum: pieces of
// 150, 200 and 120 make 470 and count as 400. Rows are numbered from 0, so the last piece's row
// plus one is the row count.
void CUIMsgBox::LayoutPieces() {
    int sum = 0;
    for (const auto& line : m_Lines) {
        if (sum >= kMaxWidth) break;
        sum += line->width;
    }
    FinishLayout(sum, m_Lines.empty() ? 0 : m_Lines.back()->row + 1);
}

// Adds lines below those already there, so repeated calls build a paragraph each. A null text or
// one over 1023 bytes leaves the box unchanged. An empty text still adds one blank line, since the
// loop tests for the end only after storing.
void CUIMsgBox::SetText(const char* text, int32_t style) {
    if (!text || std::strlen(text) > kMaxText) return;
    std::string rest = text;
    while (true) {
        size_t take = rest.size();
        if (MsgBoxTextWidth(rest.c_str(), static_cast<int>(rest.size())) > kMaxWidth) {
            // No prefix reaching the width means only the last character passes it: the text stays whole
            // rather than being lost.
            const int fit = MsgBoxFitCount(rest.c_str(), kMaxWidth);
            if (fit >= 1) take = static_cast<size_t>(fit);
        }
        auto line = std::make_unique<Line>();
        line->style = style;
        line->text = rest.substr(0, take);
        m_Lines.push_back(std::move(line));
        rest.erase(0, take);
        if (rest.empty()) break;
    }
    LayoutLines();
    PlaceButtons();
}

// Continues on the row of the last stored line. With 300 pixels used on row 0, a text 250 wide is
// split at what fits in the remaining 100, and the remainder starts row 1. An empty text adds
// nothing.
void CUIMsgBox::SetInlineText(const char* text, int32_t style) {
    if (!text || std::strlen(text) > kMaxText) return;
    std::string rest = text;
    int row = m_Lines.empty() ? 0 : m_Lines.back()->row;
    while (!rest.empty()) {
        int rowWidth = 0;
        for (const auto& line : m_Lines)
            if (line->isInline && line->row == row) rowWidth += line->width;
        const int width = MsgBoxTextWidth(rest.c_str(), static_cast<int>(rest.size()));
        size_t take = rest.size();
        if (rowWidth + width > kMaxWidth) {
            const int fit = MsgBoxFitCount(rest.c_str(), kMaxWidth - rowWidth);
            // The test for a used row matters: on an empty row a character too wide to fit would
            // otherwise move down forever. There the whole rest is stored instead.
            if (fit < 1 && rowWidth > 0) {
                // Nothing of the piece fits the row's rest: it starts the next row instead of being lost.
                ++row;
                continue;
            }
            if (fit >= 1) take = static_cast<size_t>(fit);
        }
        auto piece = std::make_unique<Line>();
        piece->style = style;
        piece->text = rest.substr(0, take);
        piece->width = MsgBoxTextWidth(piece->text.c_str(), static_cast<int>(piece->text.size()));
        piece->row = row;
        piece->isInline = true;
        m_Lines.push_back(std::move(piece));
        rest.erase(0, take);
        // Only the rest of this text moves down; the next call reads the row of the last stored
        // piece and flows on from there.
        ++row;
    }
    LayoutPieces();
    PlaceButtons();
}

void CUIMsgBox::CenterOnScreen() {
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 - m_Height / 2);
}

void CUIMsgBox::CenterOnUpperScreen() {
    // The middle of the box sits at a quarter of the screen height: on a screen 600 high, a box
    // 100 high gets its top at 100.
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 4 - m_Height / 2);
}

// A press beside the buttons marks the mouse as taken but returns false, so the manager goes on to
// the next box.
bool CUIMsgBox::OnLButtonDown() {
    if (!m_Active || !IsMouseOver()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    if (CUIControlBase* ok = OkButton())
        if (ok->OnLButtonDown()) return true;
    if (CUIControlBase* cancel = CancelButton())
        if (cancel->OnLButtonDown()) return true;
    return false;
}

void CUIMsgBox::Answer(int answer) {
    Services().Sound().PlayInterfaceSound("click.wav");
    // The state is set before OnAnswer, so an action sees the final answer and this box no longer
    // counts against the manager's limit if the action shows another.
    m_Done = true;
    m_Answer = answer;
    OnAnswer(answer);
}

bool CUIMsgBox::OnLButtonUp() {
    if (!m_Active || !IsMouseOver()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    // A box answers once; the manager closes it in this frame's update.
    if (m_Done) return true;
    if (CUIControlBase* ok = OkButton())
        if (ok->OnLButtonUp()) {
            Answer(kOk);
            return true;
        }
    if (CUIControlBase* cancel = CancelButton())
        if (cancel->OnLButtonUp()) {
            Answer(kCancel);
            return true;
        }
    return false;
}

// Unlike the click handlers this does not test IsMouseOver, so the buttons are also told of moves
// outside the box.
bool CUIMsgBox::OnMouseMove() {
    if (!m_Active) return false;
    if (CUIControlBase* ok = OkButton()) ok->OnMouseHover();
    if (CUIControlBase* cancel = CancelButton()) cancel->OnMouseHover();
    return false;
}

void CUIMsgBox::Update(float elapsedSeconds) {
    // A lifetime of 0 means no time limit. Expiry does not call OnAnswer, so an unanswered box
    // ends with kNotAnswered.
    if (m_Lifetime == 0.0f) return;
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed > m_Lifetime) m_Done = true;
}

void CUIMsgBox::Draw() {
    if (!m_Active || !m_pFrame) return;
    m_pFrame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (fonts && !m_Lines.empty()) {
        const int pitch = RowPitch();
        const int top = m_Y + 8;
        int lineTop = top;
        int rowX = m_X + 5;
        int lastRow = 0;
        for (const auto& line : m_Lines) {
            const uint32_t colour = StyleColour(line->style);
            // Whole lines stack through lineTop, while inline pieces take their y from their row
            // number and their x from the widths of the pieces before them on that row.
            if (!line->isInline) {
                const RECT rect{m_X, lineTop, m_X + m_Width, lineTop + pitch};
                fonts->DrawTextInRect(kFont, rect, 3, colour, 2, kTextShadow, line->text.c_str());
                lineTop += pitch;
                continue;
            }
            if (line->row != lastRow) {
                rowX = m_X + 5;
                lastRow = line->row;
            }
            const int y = top + line->row * pitch;
            const RECT rect{rowX, y, rowX + line->width, y + pitch};
            fonts->DrawTextInRect(kFont, rect, 1, colour, 2, kTextShadow, line->text.c_str());
            rowX += line->width;
        }
    }
    if (CUIControlBase* ok = OkButton()) DrawControl(ok);
    if (CUIControlBase* cancel = CancelButton()) DrawControl(cancel);
}

void CUICriticalMsgBox::OnAnswer(int) {
    if (m_pManager && m_pManager->IsCritical())
        if (CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks(); hooks.requestQuit) hooks.requestQuit();
}

// The reply byte is 1 for OK and 0 for Cancel. Without a local player no reply is sent.
void CUIPartyInviteMsgBox::OnAnswer(int answer) {
    if (!MsgBoxLocalPlayer()) return;
    const uint32_t self = MsgBoxLocalPlayerId();
    const auto reply = static_cast<uint8_t>(answer == kOk ? 1 : 0);
    ByteWriter body;
    // Tested before m_ByName because a matching invitation sets both flags. Its body is 1 + 1 + 4
    // + 4 = 10 bytes; the other two have one byte less.
    if (m_Matching) {
        body.U8(m_MatchingVariant ? 1 : 0).U8(reply).U32(m_PartyId).U32(self);
        SendMsgBoxRequest(0x1712, &body, 10);
    } else if (m_ByName) {
        body.U8(reply).U32(m_PartyId).U32(self);
        SendMsgBoxRequest(0x170D, &body, 9);
    } else {
        body.U8(reply).U32(m_Key.m_ID).U32(self);
        SendMsgBoxRequest(0x1702, &body, 9);
    }
}

void CUIClientTradeMsgBox::OnAnswer(int answer) {
    // With the trade window gone no answer is sent, but the box still closes because Answer has
    // already marked it done.
    if (!MsgBoxWindowExists(kTradeWindow)) return;
    if (CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks(); hooks.sendTradeAnswer)
        hooks.sendTradeAnswer(answer == kOk ? 1 : 0);
}

void CUIFriendInviteMsgBox::OnAnswer(int answer) {
    if (!MsgBoxWindowExists(kFriendWindow)) return;
    ByteWriter body;
    // One reply byte and a four byte id make the 5 passed as the length.
    body.U8(answer == kOk ? 1 : 0).U32(m_InviterId);
    SendMsgBoxRequest(0x1004, &body, 5);
}
