/*
 * Runs ten small guild skill popups and a help window. The manager owns all ten popups for its
 * whole life and keeps a second list of the open ones, front first; clicks walk that list from the
 * front and drawing from the back. A popup turns accept, refuse or the Enter key into one answer
 * message but does not hide itself; HidePopup takes it off the list, and Update asks for the host
 * window to close once the list is empty.
 */
#include "windows/guild/CUIGuildSkillMessageManager.h"

#include <algorithm>
#include <cstring>

#include "core/ServiceHub.h"
#include "item/ItemSlotHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"

namespace {

// The last field is the number of controls the layout is loaded with; the two popups with a text
// field have five, the field being control 4.
struct PopupKind {
    uint16_t skillId;
    const char* layout;
    int controls;
};

// The position in this table is the popup's index and decides the form of its answer: below
// kSloganIndex it is a plain yes or no, from there on it carries text. A new popup without text
// must go before the slogan, and kSloganIndex must move with it.
constexpr PopupKind kPopups[CUIGuildSkillMessageManager::kPopupCount] = {
    {36899, "GS_GuildRecall.ui", 4},    {36900, "GS_StrengthErase.ui", 4},
    {36901, "GS_AgilityErase.ui", 4},   {36902, "GS_IntelligenceErase.ui", 4},
    {36903, "GS_AvoidErase.ui", 4},     {36904, "GS_StaminaErase.ui", 4},
    {36905, "GS_MentalityErase.ui", 4}, {36906, "GS_KingsSummons.ui", 4},
    {36874, "GS_GuildSlogan.ui", 5},    {36871, "GS_KingsMessenger.ui", 5},
};
constexpr int kSloganIndex = 8;
// Both limits count bytes of the text that is sent, not what the edit field accepts.
constexpr size_t kSloganLimit = 30;
constexpr size_t kMessengerLimit = 160;
constexpr int kTitle = 0;
constexpr int kRefuseA = 1;
constexpr int kAccept = 2;
constexpr int kRefuseB = 3;
constexpr int kInput = 4;
constexpr uint32_t kAutoScrollStyle = 0x80;
constexpr int kFrontOffset = 10;

void PopupClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

}  // namespace

// ---- One popup ----

CUIGuildSkillMessage::CUIGuildSkillMessage(CUIGuildSkillMessageManager* manager, int index)
    : CUIBase(253, 0, 0, 0, 0), m_pManager(manager), m_Index(index), m_SkillId(kPopups[index].skillId) {
    // Popups without text stop after loading. The others get their edit control here, with the
    // style set first and the text cleared last; the slogan field has no style bits, the messenger
    // field the scrolling one.
    if (!LoadCountedLayout(*this, kPopups[index].layout, kPopups[index].controls)) return;
    if (!HasTextInput()) return;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kInput))) {
        box->m_EditStyle = m_Index == kSloganIndex ? 0 : kAutoScrollStyle;
        box->CreateEditControl(0, box->m_X, box->m_Y, box->m_Width, box->m_Height, kTextLimit);
        if (EditControlClass* input = box->GetEditControl()) input->ClearText();
    }
}

// Gives an empty string for popups without a text field. The last byte of the buffer is forced to
// zero so that the conversion to a string ends inside it.
std::string CUIGuildSkillMessage::GetInputText() const {
    const auto* box = HasTextInput() ? dynamic_cast<const CUIControlEditBox*>(GetControl(kInput)) : nullptr;
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

void CUIGuildSkillMessage::SetInputText(const std::string& text) {
    auto* box = HasTextInput() ? dynamic_cast<CUIControlEditBox*>(GetControl(kInput)) : nullptr;
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text);
}

// Starts with the skill id, low byte first, and a 0 or 1. Skill 36899 (0x9023) accepted gives 23
// 90 01, then zeros up to 13 bytes. With text come a two-byte length, the text and seven zeros:
// the slogan "Hello" takes 3 + 2 + 5 + 7 = 17 bytes.
std::vector<uint8_t> CUIGuildSkillMessage::BuildAnswer(uint16_t skillId, int index, int answer,
                                                       const std::string& text) {
    std::vector<uint8_t> body{static_cast<uint8_t>(skillId), static_cast<uint8_t>(skillId >> 8),
                              static_cast<uint8_t>(answer ? 1 : 0)};
    if (index < kSloganIndex) {
        body.resize(13, 0);
        return body;
    }
    // A refusal sends length 0 whatever was typed, so that form is always 12 bytes.
    std::string sent = answer ? text : std::string();
    // Cuts text that is too long: a slogan of 40 bytes is sent as its first 30, and the length
    // field holds 30.
    sent.resize(std::min(sent.size(), index == kSloganIndex ? kSloganLimit : kMessengerLimit));
    const auto n = static_cast<uint16_t>(sent.size());
    body.push_back(static_cast<uint8_t>(n));
    body.push_back(static_cast<uint8_t>(n >> 8));
    body.insert(body.end(), sent.begin(), sent.end());
    body.resize(body.size() + 7, 0);
    return body;
}

// The text is read before the field is emptied, and the field is emptied and focused again for a
// refusal as well. The popup stays open and listed until HidePopup is called.
void CUIGuildSkillMessage::Answer(int answer) {
    std::string text;
    if (HasTextInput()) {
        text = GetInputText();
        // A text with a curse word turns the accept into a refusal, and BuildAnswer then drops the
        // text too.
        if (FontClass* fonts = FontClass::GetInstance(); fonts && fonts->IsCurseWord(text)) answer = 0;
        SetInputText("");
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kInput));
        if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->FocusAndMoveCaretToEnd();
    }
    const std::vector<uint8_t> body = BuildAnswer(m_SkillId, m_Index, answer, text);
    SendItemMessage(CUIGuildSkillMessageManager::kAnswerMessage, body.data(), body.size());
}

// True when a control took the press; the manager uses that to raise the popup.
bool CUIGuildSkillMessage::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    if (pressed == kInput && HasTextInput())
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kInput)))
            if (EditControlClass* input = box->GetEditControl()) input->FocusAndMoveCaretToEnd();
    return pressed >= 0;
}

bool CUIGuildSkillMessage::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // Two separate controls refuse, and both send the same answer.
    if (released == kRefuseA || released == kRefuseB) {
        PopupClick();
        Answer(0);
    } else if (released == kAccept) {
        PopupClick();
        Answer(1);
    } else if (released == kInput && HasTextInput()) {
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kInput))) box->SetFocus();
    }
    return released >= 0;
}

bool CUIGuildSkillMessage::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

// Enter in the text field counts as accept. Popups without text have nothing to poll.
void CUIGuildSkillMessage::Update(float) {
    if (!HasTextInput()) return;
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kInput));
    EditControlClass* input = box ? box->GetEditControl() : nullptr;
    if (input && input->IsEnterPressed()) Answer(1);
}

void CUIGuildSkillMessage::Draw() {
    if (!m_Visible || !m_Openable) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// ---- Manager ----

CUIGuildSkillMessageManager* CUIGuildSkillMessageManager::s_pInstance = nullptr;

// Popups are made in table order, so m_Popups[i] always belongs to kPopups[i]. They start hidden
// and unlisted.
CUIGuildSkillMessageManager::CUIGuildSkillMessageManager(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    s_pInstance = this;
    for (int i = 0; i < kPopupCount; ++i) {
        m_Popups.push_back(std::make_unique<CUIGuildSkillMessage>(this, i));
        m_Popups.back()->Hide();
    }
}

CUIGuildSkillMessageManager::~CUIGuildSkillMessageManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Gives -1 for a skill without a popup. GetPopup turns that into null, so ShowPopup and HidePopup
// ignore such ids.
int CUIGuildSkillMessageManager::FindPopupIndex(uint16_t skillId) {
    for (int i = 0; i < kPopupCount; ++i)
        if (kPopups[i].skillId == skillId) return i;
    return -1;
}

uint16_t CUIGuildSkillMessageManager::SkillOfIndex(int index) {
    return index >= 0 && index < kPopupCount ? kPopups[index].skillId : 0;
}

CUIGuildSkillMessage* CUIGuildSkillMessageManager::GetPopup(int index) const {
    return index >= 0 && index < kPopupCount ? m_Popups[index].get() : nullptr;
}

// Also opens the host window, since the manager's Update and Draw are what serve the popups.
// Showing a popup that is already open just raises it.
void CUIGuildSkillMessageManager::ShowPopup(uint16_t skillId) {
    CUIGuildSkillMessage* popup = GetPopup(FindPopupIndex(skillId));
    if (!popup) return;
    popup->Show();
    if (m_pWindows) m_pWindows->OpenWindowById(kWindowId, 0);
    // Keeps a new popup from exactly covering the front one: with that one at (300, 200) the new
    // one moves to (310, 210). The test leaves out the popup itself, so showing the front one
    // again does not shift it.
    if (!m_Listed.empty() && m_Listed.front() != popup && m_Listed.front()->m_X == popup->m_X &&
        m_Listed.front()->m_Y == popup->m_Y)
        popup->SetPosition(popup->m_X + kFrontOffset, popup->m_Y + kFrontOffset);
    BringToFront(popup);
}

// Does not close the host window; Update does that when no popup is left.
void CUIGuildSkillMessageManager::HidePopup(uint16_t skillId) {
    CUIGuildSkillMessage* popup = GetPopup(FindPopupIndex(skillId));
    if (!popup) return;
    popup->Hide();
    m_Listed.erase(std::remove(m_Listed.begin(), m_Listed.end(), popup), m_Listed.end());
}

// Removing before inserting keeps each popup in the list once. The front entry is the topmost:
// first to get clicks, last to be drawn.
void CUIGuildSkillMessageManager::BringToFront(CUIGuildSkillMessage* popup) {
    if (!popup) return;
    m_Listed.erase(std::remove(m_Listed.begin(), m_Listed.end(), popup), m_Listed.end());
    m_Listed.insert(m_Listed.begin(), popup);
}

void CUIGuildSkillMessageManager::Update(float elapsedSeconds) {
    // Copied: an answer may not change the list, but a popup's update must not see it move.
    const std::vector<CUIGuildSkillMessage*> listed = m_Listed;
    // Walks the copy, so a change to m_Listed during an update cannot invalidate this loop.
    for (CUIGuildSkillMessage* popup : listed) popup->Update(elapsedSeconds);
    // Tested after the updates, on the live list, so a popup removed during them already counts as
    // gone.
    if (m_Listed.empty() && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIGuildSkillMessageManager::Draw() {
    // Reversed, so the front popup is painted last and lies on top.
    for (auto it = m_Listed.rbegin(); it != m_Listed.rend(); ++it) (*it)->Draw();
}

bool CUIGuildSkillMessageManager::OnLButtonDown() {
    for (CUIGuildSkillMessage* popup : m_Listed)
        if (popup->OnLButtonDown()) {
            // BringToFront changes the list being walked, which invalidates the loop's iterators;
            // the return right after it is required.
            BringToFront(popup);
            return true;
        }
    return false;
}

bool CUIGuildSkillMessageManager::OnLButtonUp() {
    for (CUIGuildSkillMessage* popup : m_Listed)
        if (popup->OnLButtonUp()) {
            // As with the press, the list has changed and the loop must end here.
            BringToFront(popup);
            return true;
        }
    return false;
}

bool CUIGuildSkillMessageManager::OnMouseMove() {
    // Goes by visibility and not by the open list, so the order does not matter and a popup being
    // dragged keeps following the mouse even behind another.
    for (const auto& popup : m_Popups)
        if (popup->m_Visible) popup->OnMouseMove();
    return false;
}

// The host counts as under the mouse only where a visible popup is, whatever its own rectangle.
bool CUIGuildSkillMessageManager::IsMouseOver() {
    for (const auto& popup : m_Popups)
        if (popup->m_Visible && popup->IsMouseOver()) return true;
    return false;
}

void CUIGuildSkillMessageManager::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // Visible popups all move to the same corner; hidden ones keep their old place.
    for (const auto& popup : m_Popups)
        if (popup->m_Visible) popup->SetPosition(x, y);
}

// ---- Help ----

CUIGuildSkillHelp::CUIGuildSkillHelp(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "Guild_3_Help.ui", 3)) return;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2)))
        for (int32_t id = 1905154; id <= 1905167; ++id) {
            const char* text = GameText(id);
            list->AddText(text ? text : "", 13, 0, 15, 0, 0, 2);
        }
}

bool CUIGuildSkillHelp::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    // Control 0 is the title used for dragging; control 1, handled on release, closes the window.
    if (pressed == 0) GrabWindow(*this, m_DragX, m_DragY);
    return pressed >= 0;
}

bool CUIGuildSkillHelp::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released == 1) {
        PopupClick();
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    }
    return released >= 0;
}

bool CUIGuildSkillHelp::OnMouseMove() {
    FollowDragHandle(*this, GetControl(0), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CUIGuildSkillHelp::Draw() {
    if (!m_Visible || !m_Openable) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}
