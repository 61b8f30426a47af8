/*
 * Lets a player search for others by level band, whisper to or invite one of them, and register a
 * comment of their own. The manager owns two pages, search and help, and two popups, registration
 * and invitation; at most one page and one popup are current, and those get the updates and
 * drawing. Band and page changes set flags that SendSearch turns into requests, and FillList takes
 * in the answer. Row actions and the invitation popup use the search page's selection, which is
 * valid while the listed rows match the stored answer. The search page's Update closes the window
 * once a restriction applies.
 */
#include "windows/chat/CUIPartyMatchingMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int kMatchingKind = 12;
constexpr int kMatchingFont = 2;
constexpr uint32_t kRowColour = 0xFFFFFFFF;

void MatchingLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kMatchingKind);
}

void MatchingClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// 0 means the message was sent; without a disposer the result is 1. The callers here don't look at
// it, so a request that fails is not repeated.
int MatchingSend(uint16_t id, const void* payload) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

std::pair<int, int> MatchingMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

EditControlClass* EditOf(const CUIBase& window, int control) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
    return box ? box->GetEditControl() : nullptr;
}

void CreateEdit(CUIBase& window, int control, int limit) {
    if (auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control)))
        box->CreateEditControl(kMatchingFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, limit);
}

std::string EditText(const EditControlClass* edit) {
    if (!edit) return "";
    char text[EditControlClass::kTextBytes] = {};
    edit->GetText(text);
    return text;
}

// Controls the window lets through in order; control 0 grabs the window. True when control 0 took it.
template <class Allowed>
bool PressControls(CUIBase& window, int& dragX, int& dragY, Allowed allowed) {
    // Stops at the first control that takes the press. allowed is asked before the control, so a
    // button that is held back never sees the press.
    for (int i = 0; i < window.GetControlCount(); ++i) {
        CUIControlBase* c = window.GetControl(i);
        if (!c || !allowed(i) || !c->OnLButtonDown()) continue;
        if (i != 0) return false;
        GrabWindow(window, dragX, dragY);
        return true;
    }
    return false;
}

void HoverControls(CUIBase& window) {
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* c = window.GetControl(i)) c->OnMouseHover();
}

void DrawWindow(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

void CentreOnScreen(CUIBase& window) {
    window.ApplyAnchor(CUIBase::kAnchorCentre);
    window.ArrangeControls();
}

// The button's first picture tinted white with that alpha (the help page's greyed buttons).
void DrawGreyed(const CUIControlBase& button, int alpha) {
    const int32_t id = button.GetChildImageId(0);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (id == 0 || !textures) return;
    const auto found = textures->find(id);
    if (found == textures->end()) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(found->second))
        batcher.DrawTextureColor(texture, button.m_X, button.m_Y, alpha, 255, 255, 255, 2);
}

// The colours belong to the normal, hovered and pressed looks of each text child; children of
// another type are skipped. Passing the same colour twice keeps a lit button lit under the cursor.
void SetCaptionColours(CUIControlBase* button, uint32_t first, uint32_t others) {
    if (!button) return;
    for (int i = 0; i < button->GetChildCount(); ++i)
        if (auto* caption = dynamic_cast<CUIControlTextBox*>(button->GetChild(i))) {
            caption->m_Colour = first;
            caption->m_HoverColour = others;
            caption->m_PressedColour = others;
        }
}

}  // namespace

// The search page.

CUIPartyMatchingSystem::CUIPartyMatchingSystem(CUIPartyMatchingMgr* manager)
    : CUIBase(CUIPartyMatchingMgr::kOwnedWindowId), m_pManager(manager) {
    if (!LoadCountedLayout(*this, "07_Party_Seach.ui", kControlCount)) return;
    CreateEdit(*this, kPageEdit, 3);
}

EditControlClass* CUIPartyMatchingSystem::GetPageEdit() const {
    return EditOf(*this, kPageEdit);
}

void CUIPartyMatchingSystem::SetPageEdit(const std::string& text) {
    if (EditControlClass* edit = GetPageEdit()) {
        edit->ClearText();
        edit->SetText(text);
    }
}

// Returns 0 when nothing stands against using the search, otherwise the code that ShowNotice turns
// into a text. The first check that applies wins, so a player in the fixed PvP mode inside the
// prison gets 11 and not 13. 15 is missing here because ChangePage uses it for an empty page box.
// Without a player the result is 0, and without a region map the area checks are left out.
int32_t CUIPartyMatchingSystem::CheckRestrictions() const {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    if (player->HasPvPFlagBit0()) return 10;
    CClientPvPSystem* pvp = player->GetPvPSystem();
    if (pvp && pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed) return 11;
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions) return 0;
    const D3DXVECTOR3& p = player->GetScenePosition();
    if (regions->IsInGuildWarZone(p)) return 12;
    if (regions->IsInPrison(p)) return 13;
    if (regions->IsInDuckDungeon(p)) return 14;
    if (CFeatureSwitch::Instance().IsEnabled(128) && regions->IsInArea147(p)) return 16;
    if (regions->IsInFreeBattleZone(p)) return 17;
    if (regions->IsInAreas191To194(p)) return 18;
    if (regions->IsInMapTile44(p)) return 19;
    if (regions->IsInAreas195To198(p) && regions->GetAreaCode195To198(p) != 195) return 20;
    return 0;
}

// Codes start at 1 and index the table with code - 1: 5 picks the fifth entry, 61055. The order of
// the table is therefore fixed by the callers, and a new code belongs at its end. A code outside 1
// to 20 posts an empty line.
void CUIPartyMatchingSystem::ShowNotice(int32_t code) {
    static constexpr int32_t kTexts[] = {61037, 61038, 61051, 1626,  61055, 61056, 61057,
                                         61058, 61059, 61064, 61065, 61062, 61061, 61063,
                                         61060, 61079, 61087, 61091, 61092, 61093};
    const bool known = code >= 1 && code <= static_cast<int32_t>(std::size(kTexts));
    MatchingLine(known ? GameText(kTexts[code - 1]) : "");
}

// Looks the code up in a table of one or two text ids; 36 joins 1048 and 70329 into one line. Code
// 20 stands apart because the player's name goes in front of its text. A code that is not listed
// posts nothing.
void CUIPartyMatchingSystem::ShowError(int32_t code) {
    struct Line {
        int32_t code, first, second;
    };
    static constexpr Line kLines[] = {
        {4, 1047, 0},   {5, 1048, 0},   {7, 1052, 0},      {9, 1045, 0},       {10, 1054, 0},  {11, 1049, 0},
        {12, 7802, 0},  {13, 1051, 0},  {15, 70329, 0},    {17, 61069, 0},     {21, 61090, 0}, {33, 61047, 0},
        {34, 61049, 0}, {35, 61082, 0}, {36, 1048, 70329}, {37, 61076, 61077}, {38, 61081, 0}, {39, 61088, 0},
        {40, 61078, 0}, {42, 61074, 0}, {43, 61075, 0},    {44, 7770, 0}};
    if (code == 20) {
        const CPlayer* local = CPlayer::GetLocalPlayer();
        MatchingLine((local ? local->GetName() : std::string()) + GameText(61089));
        return;
    }
    for (const Line& line : kLines)
        if (line.code == code) {
            MatchingLine(std::string(GameText(line.first)) + (line.second ? GameText(line.second) : ""));
            return;
        }
}

// A cleared list offers no row: a selection made before it no longer counts.
void CUIPartyMatchingSystem::ClearList() {
    if (auto* list = dynamic_cast<CUIControlItemListBox*>(GetControl(kList))) list->ClearRows();
    // With 0 rows listed IsSelectionValid fails even though m_Answer still holds the old entries.
    m_ListedRows = 0;
}

// Starts a search in the band of the player's own level. Bands end on the tens: level 20 gives 20
// / 10 - 1 = 1, level 21 gives 2, and level 10 is still in band 0. Level 0 would give -1, which
// max lifts to 0.
void CUIPartyMatchingSystem::ResetToOwnLevel() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const int level = local ? local->GetEffectiveLevel() : 1;
    // Levels past 100 name a band no button has: the search asks for it and no button lights.
    m_Band = std::max(0, level / 10 - (level % 10 == 0 ? 1 : 0));
    ClearList();
    SetPageEdit(std::to_string(m_Page));
    m_SearchCurrentPage = true;
    m_MemberJoinSearched = false;
    SendSearch();
    HighlightBandButton(kFirstBand + m_Band, kYellow);
}

// Changes the state and raises the flag; nothing goes out until SendSearch runs, which the callers
// here do themselves. A band outside the range leaves the state as it was.
void CUIPartyMatchingSystem::SelectBand(int band) {
    if (band < 0 || band >= kBands) return;
    m_Band = band;
    m_Page = 1;
    m_SearchFirstPage = true;
}

// Lights one button and puts the rest of the group, the bands and help, back to plain. Controls
// numbered between the last band and help don't belong to the group and are skipped.
void CUIPartyMatchingSystem::HighlightBandButton(int control, uint32_t colour) {
    for (int i = kFirstBand; i <= kHelp; ++i) {
        if (i > kLastBand && i != kHelp) continue;
        if (i == control)
            SetCaptionColours(GetControl(i), colour, colour);
        else
            SetCaptionColours(GetControl(i), kPlain, kWhite);
    }
}

// Sends what the flags ask for and clears them, so calling it again, as Update does, sends nothing
// more. With both flags set two requests go out, page 1 first and then m_Page. The body is the
// band in one byte followed by the page in two.
void CUIPartyMatchingSystem::SendSearch() {
    auto send = [this](int page) {
        ByteWriter body;
        body.U8(static_cast<uint8_t>(m_Band)).U16(static_cast<uint16_t>(page));
        MatchingSend(kSearchRequest, body.Bytes().data());
    };
    if (m_SearchFirstPage) {
        send(1);
        m_SearchFirstPage = false;
    }
    if (m_SearchCurrentPage) {
        send(m_Page);
        m_SearchCurrentPage = false;
    }
}

// Searches the current page again when a member of the party is among the listed entries. It needs
// a party of two or more and a filled answer. m_MemberJoinSearched keeps it from repeating at each
// Update; FillList clears it with the next answer.
void CUIPartyMatchingSystem::RefreshOnMemberJoin() {
    const CPartyData& party = CPartyData::Instance();
    if (m_MemberJoinSearched || party.GetMemberCount() < 2 || m_Answer.totalPages < 1 ||
        m_Answer.entries.empty())
        return;
    for (size_t m = 0; m < party.GetMemberCount(); ++m) {
        const uint32_t member = party.GetMemberKeyAt(m).m_ID;
        for (const PartyMatchingEntry& entry : m_Answer.entries) {
            if (entry.id != member) continue;
            m_SearchCurrentPage = true;
            m_MemberJoinSearched = true;
            SendSearch();
            return;
        }
    }
}

// Takes over an answer as the new state of the page. Rows are added in the order of the entries,
// so a row's index is also the entry's index, which GetSelectedEntry relies on. A list that is
// missing leaves m_ListedRows at 0, and then no selection is valid.
void CUIPartyMatchingSystem::FillList(const PartyMatchingAnswer& answer) {
    m_Answer = answer;
    if (m_Answer.entries.size() > PartyMatchingAnswer::kMaxEntries)
        m_Answer.entries.resize(PartyMatchingAnswer::kMaxEntries);
    m_MemberJoinSearched = false;
    auto* list = dynamic_cast<CUIControlItemListBox*>(GetControl(kList));
    if (list) list->ClearRows();
    for (const PartyMatchingEntry& entry : m_Answer.entries) {
        if (!list) break;
        CUIListBoxItem2* row = list->AddRowEx(entry.name.c_str(), kRowColour, 3, kMatchingFont);
        const char* classText = g_pTextTable ? g_pTextTable->GetClassText(entry.typeWord) : nullptr;
        row->AddCellEx(classText ? classText : "", kRowColour, 3, kMatchingFont);
        row->AddCellEx(std::to_string(entry.level).c_str(), kRowColour, 3, kMatchingFont);
        row->AddCellEx(entry.comment.c_str(), kRowColour, 3, kMatchingFont);
    }
    if (list) list->LayoutCells();
    // The answer's page is taken as it is, but a band of kBands or more leaves m_Band as it was.
    m_Page = m_Answer.page;
    if (m_Answer.band < kBands) m_Band = m_Answer.band;
    m_ListedRows = list ? list->GetRowCount() : 0;
    UpdatePageText();
}

void CUIPartyMatchingSystem::UpdatePageText() {
    // An answer with no pages counts as one page, so on page 1 the text reads 1/1 and not 1/0.
    if (m_Answer.totalPages == 0) m_Answer.totalPages = 1;
    SetPageEdit(std::to_string(m_Page));
    SetControlText(*this, kPageText, std::to_string(m_Page) + "/" + std::to_string(m_Answer.totalPages));
    HighlightBandButton(kFirstBand + m_Band, kYellow);
}

// Works out the target page and refuses with a notice if it doesn't exist or is already shown. On
// page 3 of 7, next gives 4 and last gives 7; on page 7, next posts notice 5 and last posts notice
// 9. A refusal returns before any state has changed.
void CUIPartyMatchingSystem::ChangePage(int kind) {
    const int total = m_Answer.totalPages;
    int page = m_Page;
    switch (kind) {
        case kNextPage:
            if (m_Page >= total) return ShowNotice(5);
            page = m_Page + 1;
            break;
        case kPreviousPage:
            if (m_Page <= 1) return ShowNotice(5);
            page = m_Page - 1;
            break;
        case kToFirst:
            if (m_Page == 1) return ShowNotice(8);
            page = 1;
            break;
        case kToLast:
            if (m_Page == total) return ShowNotice(9);
            page = total;
            break;
        case kTyped: {
            const std::string typed = EditText(GetPageEdit());
            if (typed.empty()) return ShowNotice(15);
            // atoi gives 0 for text that does not begin with a number, so such input falls under
            // the range check.
            const int n = std::atoi(typed.c_str());
            if (n < 1 || n > total) return ShowNotice(5);
            if (n == m_Page) return ShowNotice(6);
            page = n;
            break;
        }
        default:
            return;
    }
    // m_Page moves ahead of the server's answer, so the page text changes at once; FillList later
    // sets it to the page the answer names.
    m_Page = page;
    m_SearchCurrentPage = true;
    UpdatePageText();
    SendSearch();
}

// Besides the index range, the number of entries must equal the rows listed. With 8 entries and 8
// rows, row 7 is valid and row 8 is not; after ClearList the rows are 0 and no row is valid.
bool CUIPartyMatchingSystem::IsSelectionValid() const {
    const int count = static_cast<int>(m_Answer.entries.size());
    return count >= 1 && count <= 10 && m_SelectedRow >= 0 && m_SelectedRow <= 9 && count == m_ListedRows &&
           m_SelectedRow < count;
}

// Null when the selection is not valid. The pointer leads into m_Answer and must not be kept past
// the next FillList, which replaces the entries.
const PartyMatchingEntry* CUIPartyMatchingSystem::GetSelectedEntry() const {
    return IsSelectionValid() ? &m_Answer.entries[static_cast<size_t>(m_SelectedRow)] : nullptr;
}

// Says whether the selected row may be whispered to or invited, and posts the reason if not. own
// can be true only with an entry, so at most one of the two notices appears.
bool CUIPartyMatchingSystem::ValidateSelection(int check) const {
    const PartyMatchingEntry* entry = GetSelectedEntry();
    const bool own = entry && entry->id == CPlayer::GetLocalPlayerId();
    if (check == kCheckWhisper) {
        if (!entry) ShowNotice(2);
        if (own) ShowNotice(3);
        return entry && !own;
    }
    if (own) ShowNotice(1);
    if (!entry) ShowNotice(4);
    return entry && !own;
}

bool CUIPartyMatchingSystem::CheckInParty() {
    if (CPartyData::Instance().IsInParty()) return true;
    ShowError(36);
    return false;
}

// A player without a party may invite, as may a leader whose party counts up to five members. A
// member who isn't the leader gets error 9, and a leader with six gets error 4.
bool CUIPartyMatchingSystem::CheckCanInvite() {
    const CPartyData& party = CPartyData::Instance();
    if (!party.IsInParty()) return true;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || !party.IsLeader(local->GetID())) {
        ShowError(9);
        return false;
    }
    if (party.GetMemberCount() > 5) {
        ShowError(4);
        return false;
    }
    return true;
}

void CUIPartyMatchingSystem::WhisperSelected() {
    const PartyMatchingEntry* entry = GetSelectedEntry();
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!entry || !chat) return;
    // The names are taken even when no chat input line is in use.
    chat->SetWhisperName(entry->name.c_str());
    chat->SetWhisperReplyName(entry->name.c_str());
    chat->StartWhisper(entry->name.c_str());
}

void CUIPartyMatchingSystem::SendCancelRegistration() {
    const uint8_t unused = 0;
    MatchingSend(kCancelRequest, &unused);
}

// Covers the controls that move between bands and pages. After one of them is used, OnLButtonDown
// ignores the group until Update has counted up kClickInterval.
bool CUIPartyMatchingSystem::IsThrottled(int control) const {
    return control == kPrevious || control == kNext || (control >= kFirstBand && control <= kLastPage) ||
           control == kGoToPage;
}

void CUIPartyMatchingSystem::RestartClickTimer() {
    m_Ready = false;
    m_ClickTimer = 0.0f;
}

bool CUIPartyMatchingSystem::OnLButtonDown() {
    if (CUIChildDlg* dialog = m_pManager->GetCancelDialog()) return dialog->OnLButtonDown();
    return PressControls(*this, m_DragX, m_DragY, [this](int i) { return m_Ready || !IsThrottled(i); });
}

bool CUIPartyMatchingSystem::OnLButtonUp() {
    if (CUIChildDlg* dialog = m_pManager->GetCancelDialog()) {
        if (!dialog->OnLButtonUp()) return false;
        if (dialog->GetResult() == CUIChildDlg::kOk) {
            SendCancelRegistration();
            // CloseCancelDialog destroys the dialog, so the pointer must not be used after this
            // call.
            m_pManager->CloseCancelDialog();
        } else if (dialog->GetResult() == CUIChildDlg::kCancel) {
            m_pManager->CloseCancelDialog();
        }
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        if (i == kList) {
            if (auto* list = dynamic_cast<CUIControlItemListBox*>(c)) {
                m_ListedRows = list->GetRowCount();
                m_SelectedRow = list->GetSelectedIndex();
            }
            return true;
        }
        // The title, the page text and the page edit box take the click in silence.
        if (i != kTitle && i != kPageText && i != kPageEdit) MatchingClick();
        switch (i) {
            case kClose:
                m_pManager->Close();
                break;
            case kWhisper:
                if (ValidateSelection(kCheckWhisper)) WhisperSelected();
                break;
            case kInvite:
                if (ValidateSelection(kCheckInvite) && CheckCanInvite())
                    m_pManager->ShowPopup(CUIPartyMatchingMgr::kInvitePopup);
                break;
            case kRegister:
                if (CheckInParty()) m_pManager->ShowPopup(CUIPartyMatchingMgr::kRegisterPopup);
                break;
            case kPrevious:
                ChangePage(kPreviousPage);
                break;
            case kNext:
                ChangePage(kNextPage);
                break;
            case kFirstPage:
                ChangePage(kToFirst);
                break;
            case kLastPage:
                ChangePage(kToLast);
                break;
            case kGoToPage:
                ChangePage(kTyped);
                break;
            case kHelp:
                ClearList();
                m_pManager->ShowPage(CUIPartyMatchingMgr::kHelpPage);
                break;
            case kCancelRegistration:
                m_pManager->ShowCancelDialog();
                break;
            default:
                if (i >= kFirstBand && i <= kLastBand) {
                    SelectBand(i - kFirstBand);
                    HighlightBandButton(i, kYellow);
                    SendSearch();
                }
                break;
        }
        // The timer restarts even if the page change was refused, so fast clicks on next at the
        // last page can't flood the chat with notices.
        if (IsThrottled(i)) RestartClickTimer();
        return true;
    }
    return false;
}

bool CUIPartyMatchingSystem::OnMouseMove() {
    if (CUIChildDlg* dialog = m_pManager->GetCancelDialog()) {
        dialog->OnMouseMove();
        return true;
    }
    // While the title is held, the new corner is the cursor minus the grab offset: cursor 500 with
    // offset 40 gives x = 460 before snapping. Search page, help page and manager move together,
    // so switching pages doesn't make the window jump.
    if (const CUIControlBase* title = GetControl(kTitle); title && title->m_Pressed) {
        auto [x, y] = MatchingMouse();
        x -= m_DragX;
        y -= m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        for (CUIBase* page : {static_cast<CUIBase*>(this), static_cast<CUIBase*>(&m_pManager->Help()),
                              static_cast<CUIBase*>(m_pManager)}) {
            page->m_X = x;
            page->m_Y = y;
            page->ArrangeControls();
        }
    }
    HoverControls(*this);
    const auto [mx, my] = MatchingMouse();
    return IsPointInside(mx, my);
}

bool CUIPartyMatchingSystem::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIPartyMatchingSystem::Update(float elapsedSeconds) {
    if (!m_Ready) {
        m_ClickTimer += elapsedSeconds;
        if (m_ClickTimer >= kClickInterval) m_Ready = true;
    }
    // Flags raised without a send go out here. This runs before the visibility test, so a hidden
    // page that is still updated sends too.
    SendSearch();
    RefreshOnMemberJoin();
    if (!IsVisible()) return;
    // Checked at each Update while visible, so walking into a restricted area closes the window.
    // Dropping the page leaves the manager no page to update, which keeps the notice from being
    // posted again.
    if (const int32_t reason = CheckRestrictions(); reason != 0) {
        ShowNotice(reason);
        if (CUIWindowMgr* windows = m_pManager->GetWindows())
            windows->RequestCloseWindow(CUIPartyMatchingMgr::kWindowId);
        m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        m_pManager->ShowPage(CUIPartyMatchingMgr::kNoPage);
    }
}

void CUIPartyMatchingSystem::Draw() {
    DrawWindow(*this);
    if (CUIChildDlg* dialog = m_pManager->GetCancelDialog()) dialog->Draw();
}

void CUIPartyMatchingSystem::Show() {
    m_Visible = 1;
    m_ClickTimer = 0.0f;
    m_Ready = true;
}

void CUIPartyMatchingSystem::Hide() {
    m_Visible = 0;
    m_ClickTimer = 0.0f;
    m_Ready = true;
    m_Page = 1;
    UpdatePageText();
    // Blanked after UpdatePageText, which has just written the page into it; the other way round
    // the text would come back.
    SetControlText(*this, kPageText, "");
}

// The help page.

CUIPartyMatchingHelp::CUIPartyMatchingHelp(CUIPartyMatchingMgr* manager)
    : CUIBase(CUIPartyMatchingMgr::kOwnedWindowId), m_pManager(manager) {
    if (!LoadCountedLayout(*this, "07_Party_Seach_Help.ui", kControlCount)) return;
    CUIControlBase* list = GetControl(kList);
    for (int32_t i = 0; i < kHelpLines; ++i) {
        const char* text = GameText(kFirstHelpText + i);
        if (auto* items = dynamic_cast<CUIControlItemListBox*>(list))
            items->AddRowEx(text, kRowColour, 3, kMatchingFont);
        else if (auto* lines = dynamic_cast<CUIControlListBox*>(list))
            lines->AppendText(text, "", 13, 0);
    }
    if (auto* items = dynamic_cast<CUIControlItemListBox*>(list)) items->ScrollToRow(0);
    SetCaptionColours(GetControl(kHelp), CUIPartyMatchingSystem::kYellow, CUIPartyMatchingSystem::kYellow);
}

bool CUIPartyMatchingHelp::OnLButtonDown() {
    // The drag offsets are thrown away: this page has no drag code of its own and moves when the
    // search page or the manager is moved.
    int dragX = 0, dragY = 0;
    return PressControls(*this, dragX, dragY, [](int) { return true; });
}

bool CUIPartyMatchingHelp::OnLButtonUp() {
    using Search = CUIPartyMatchingSystem;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        if (i == kClose) {
            MatchingClick();
            m_pManager->Close();
        } else if (i >= Search::kFirstBand && i <= Search::kLastBand) {
            MatchingClick();
            Search& search = m_pManager->Search();
            // A band button here works as on the search page: it picks the band and sends the
            // search, and then switches over, so the request has already been made when the page
            // appears.
            search.SelectBand(i - Search::kFirstBand);
            search.HighlightBandButton(i, Search::kYellow);
            search.SendSearch();
            m_pManager->ShowPage(CUIPartyMatchingMgr::kSearchPage);
        } else if (i == kHelp) {
            MatchingClick();
        }
        return true;
    }
    return false;
}

bool CUIPartyMatchingHelp::OnMouseMove() {
    HoverControls(*this);
    const auto [mx, my] = MatchingMouse();
    return IsPointInside(mx, my);
}

bool CUIPartyMatchingHelp::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIPartyMatchingHelp::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        // These control numbers are drawn faded, from their first picture with alpha 70, and skip
        // the normal DrawControl.
        const bool greyed = (i >= 2 && i <= 6) || i == 19 || i == 20 || i == 22 || i == 24;
        if (greyed && c)
            DrawGreyed(*c, 70);
        else
            DrawControl(c);
    }
}

// The registration popup.

CUIPartyMatchingRegister::CUIPartyMatchingRegister(CUIPartyMatchingMgr* manager)
    : CUIBase(CUIPartyMatchingMgr::kOwnedWindowId), m_pManager(manager) {
    if (!LoadCountedLayout(*this, "07_Party_Seach_S.ui", kControlCount)) return;
    CentreOnScreen(*this);
    CreateEdit(*this, kComment, static_cast<int>(kCommentLimit));
}

EditControlClass* CUIPartyMatchingRegister::GetCommentEdit() const {
    return EditOf(*this, kComment);
}

void CUIPartyMatchingRegister::ClearAndFocus() {
    if (EditControlClass* edit = GetCommentEdit()) {
        edit->ClearText();
        edit->SetFocus();
    }
}

void CUIPartyMatchingRegister::Show() {
    m_Visible = 1;
    m_SubmitFlag = false;
    ClearAndFocus();
    CentreOnScreen(*this);
}

// Sends the comment when Enter was pressed in the box or the register button set m_SubmitFlag, and
// returns true when the caller should close the popup. An empty comment or one with a curse word
// posts a line, empties the box and returns false, so the popup stays open for another try.
bool CUIPartyMatchingRegister::Submit() {
    EditControlClass* edit = GetCommentEdit();
    if (!IsVisible() || !edit || !(edit->IsEnterPressed() || m_SubmitFlag)) return false;
    std::string comment = EditText(edit);
    if (comment.size() > kCommentLimit) comment.resize(kCommentLimit);
    if (comment.empty()) {
        MatchingLine(GameText(2322));
        ClearAndFocus();
        return false;
    }
    // The check gets a copy, so whatever it does to its argument, the comment goes out as typed.
    std::string checked = comment;
    const FontClass* fonts = FontClass::GetInstance();
    if (fonts && fonts->IsCurseWord(checked)) {
        MatchingLine(GameText(61072));
        ClearAndFocus();
        return false;
    }
    uint8_t field[kCommentField] = {};
    std::memcpy(field, comment.data(), comment.size());
    MatchingSend(CUIPartyMatchingSystem::kRegisterRequest, field);
    edit->ClearText();
    return true;
}

bool CUIPartyMatchingRegister::OnLButtonDown() {
    int dragX = 0, dragY = 0;
    PressControls(*this, dragX, dragY, [](int) { return true; });
    // While visible the popup reports the press as taken, wherever it fell and whether or not a
    // control wanted it.
    return IsVisible();
}

bool CUIPartyMatchingRegister::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        if (i == kCancel) {
            MatchingClick();
            if (EditControlClass* edit = GetCommentEdit()) edit->ClearText();
            m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        } else if (i == kRegister) {
            MatchingClick();
            // Raised for this one call. Left set after a refusal, it would make each Update submit
            // again without a press.
            m_SubmitFlag = true;
            if (Submit()) m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
            m_SubmitFlag = false;
        }
        return true;
    }
    return IsVisible();
}

bool CUIPartyMatchingRegister::OnMouseMove() {
    HoverControls(*this);
    const auto [mx, my] = MatchingMouse();
    return IsPointInside(mx, my);
}

void CUIPartyMatchingRegister::Update(float) {
    if (Submit()) m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
}

void CUIPartyMatchingRegister::Draw() {
    DrawWindow(*this);
}

// The invitation popup.

CUIPartyMatchingSummons::CUIPartyMatchingSummons(CUIPartyMatchingMgr* manager)
    : CUIBase(CUIPartyMatchingMgr::kOwnedWindowId), m_pManager(manager) {
    if (LoadCountedLayout(*this, "07_MSGBOX_2.ui", kControlCount)) CentreOnScreen(*this);
}

void CUIPartyMatchingSummons::Show() {
    m_Visible = 1;
    // The name is read at opening; without a valid selection the question stands without a name.
    const PartyMatchingEntry* entry = m_pManager->Search().GetSelectedEntry();
    SetControlText(*this, kQuestion, (entry ? entry->name : std::string()) + GameText(61071));
    CentreOnScreen(*this);
}

bool CUIPartyMatchingSummons::OnLButtonDown() {
    int dragX = 0, dragY = 0;
    PressControls(*this, dragX, dragY, [](int) { return true; });
    return IsVisible();
}

bool CUIPartyMatchingSummons::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        if (i == kInvite || i == kInviteFlagged) {
            MatchingClick();
            // The list may have been refilled since the popup opened: only a still valid row is invited.
            if (const PartyMatchingEntry* entry = m_pManager->Search().GetSelectedEntry())
                CPartyData::Instance().InviteMatchedPlayer(entry->id, entry->name.c_str(),
                                                           i == kInviteFlagged);
            m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        } else if (i == kClose) {
            MatchingClick();
            m_pManager->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        }
        return true;
    }
    return IsVisible();
}

bool CUIPartyMatchingSummons::OnMouseMove() {
    HoverControls(*this);
    const auto [mx, my] = MatchingMouse();
    return IsPointInside(mx, my);
}

void CUIPartyMatchingSummons::Draw() {
    DrawWindow(*this);
}

// The manager.

CUIPartyMatchingMgr::CUIPartyMatchingMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId),
      m_pWindows(windows),
      m_pSearch(std::make_unique<CUIPartyMatchingSystem>(this)),
      m_pHelp(std::make_unique<CUIPartyMatchingHelp>(this)),
      m_pRegister(std::make_unique<CUIPartyMatchingRegister>(this)),
      m_pSummons(std::make_unique<CUIPartyMatchingSummons>(this)) {
    // Current from the start, so Show has a page to open even before ShowPage was called.
    m_pPage = m_pSearch.get();
    ResetToLayoutPosition();
}

CUIPartyMatchingMgr::~CUIPartyMatchingMgr() = default;

CUIPartyMatchingMgr* CUIPartyMatchingMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPartyMatchingMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Hides the old page before showing the new one, also when both are the same, which puts the
// search page back to page 1. A value other than the two pages leaves none current.
void CUIPartyMatchingMgr::ShowPage(int page) {
    if (m_pPage) m_pPage->Hide();
    m_pPage = page == kSearchPage ? static_cast<CUIBase*>(m_pSearch.get())
              : page == kHelpPage ? static_cast<CUIBase*>(m_pHelp.get())
                                  : nullptr;
    if (m_pPage) m_pPage->Show();
}

void CUIPartyMatchingMgr::ShowPopup(int popup) {
    if (m_pPopup) m_pPopup->Hide();
    m_pPopup = popup == kRegisterPopup ? static_cast<CUIBase*>(m_pRegister.get())
               : popup == kInvitePopup ? static_cast<CUIBase*>(m_pSummons.get())
                                       : nullptr;
    if (m_pPopup) m_pPopup->Show();
}

void CUIPartyMatchingMgr::ShowCancelDialog() {
    m_pCancelDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 0, 0, 0, 0, GameText(kCancelQuestion), 0,
                                                    true, true, false);
    m_pCancelDialog->CenterOnScreen();
    m_pCancelDialog->Show();
}

void CUIPartyMatchingMgr::CloseCancelDialog() {
    if (m_pCancelDialog) m_pCancelDialog->Hide();
    m_pCancelDialog.reset();
}

void CUIPartyMatchingMgr::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
    // Needed with or without a window manager, because it also makes the page no longer current,
    // so it gets no further updates or drawing.
    ShowPage(kNoPage);
}

// Acts as a toggle. A reason other than 0 posts its notice and changes nothing; with neither page
// visible the window opens on a search for the player's level; otherwise it closes, unless a popup
// or the cancel dialog is open, in which case the button does nothing.
void CUIPartyMatchingMgr::OnMiniMapButton(int32_t reason) {
    if (reason != 0) return CUIPartyMatchingSystem::ShowNotice(reason);
    if (!m_pSearch->IsVisible() && !m_pHelp->IsVisible()) {
        Services().Sound().PlayInterfaceSound("partymatching.wav");
        m_pSearch->ResetToOwnLevel();
        if (m_pWindows)
            m_pWindows->OpenWindowById(kWindowId, 0);
        else
            Show();
        ShowPage(kSearchPage);
    } else if (!m_pRegister->IsVisible() && !m_pSummons->IsVisible() && !m_pCancelDialog) {
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        if (m_pWindows)
            m_pWindows->CloseWindowById(kWindowId);
        else
            Hide();
        ShowPage(kNoPage);
    }
}

bool CUIPartyMatchingMgr::OnLButtonDown() {
    CUIBase* target = Target();
    return target && target->OnLButtonDown();
}

bool CUIPartyMatchingMgr::OnLButtonUp() {
    CUIBase* target = Target();
    return target && target->OnLButtonUp();
}

bool CUIPartyMatchingMgr::OnMouseMove() {
    // A visible popup keeps the move to itself, so controls of the page below don't react to the
    // cursor.
    if (m_pPopup && m_pPopup->IsVisible()) return m_pPopup->OnMouseMove();
    if (m_pPage && m_pPage->IsVisible()) return m_pPage->OnMouseMove();
    return false;
}

bool CUIPartyMatchingMgr::OnMouseWheel(int delta) {
    return m_pPage && m_pPage->OnMouseWheel(delta);
}

void CUIPartyMatchingMgr::Update(float elapsedSeconds) {
    if (m_pPage) m_pPage->Update(elapsedSeconds);
    // Tested after the page has run, because its restriction check can drop the popup during the
    // same call.
    if (m_pPopup) m_pPopup->Update(elapsedSeconds);
}

void CUIPartyMatchingMgr::Draw() {
    if (m_pPage) m_pPage->Draw();
    if (m_pPopup) m_pPopup->Draw();
}

void CUIPartyMatchingMgr::Show() {
    CUIBase::Show();
    if (m_pPage) m_pPage->Show();
    if (m_pPopup) m_pPopup->Show();
}

// Page and popup are hidden but stay current, so a later Show brings the same ones back.
void CUIPartyMatchingMgr::Hide() {
    CUIBase::Hide();
    if (m_pPage) m_pPage->Hide();
    if (m_pPopup) m_pPopup->Hide();
}

void CUIPartyMatchingMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // The popups are moved too, but their Show centres them again, so the shared corner matters
    // for the two pages.
    for (CUIBase* window :
         {static_cast<CUIBase*>(m_pSearch.get()), static_cast<CUIBase*>(m_pHelp.get()),
          static_cast<CUIBase*>(m_pRegister.get()), static_cast<CUIBase*>(m_pSummons.get())}) {
        window->m_X = x;
        window->m_Y = y;
        window->ArrangeControls();
    }
}

void CUIPartyMatchingMgr::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

bool CUIPartyMatchingMgr::IsMouseOver() {
    CUIBase* target = Target();
    return target && target->IsMouseOver();
}

// Takes the manager's place and size from the search page and sets the help page to the same
// corner, then centres both popups.
void CUIPartyMatchingMgr::ResetToLayoutPosition() {
    m_X = m_pSearch->m_X;
    m_Y = m_pSearch->m_Y;
    m_Width = m_pSearch->m_Width;
    m_Height = m_pSearch->m_Height;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pSearch.get()), static_cast<CUIBase*>(m_pHelp.get())}) {
        page->m_X = m_X;
        page->m_Y = m_Y;
        page->ArrangeControls();
    }
    CentreOnScreen(*m_pRegister);
    m_pSummons->m_X = m_pRegister->m_X;
    m_pSummons->m_Y = m_pRegister->m_Y;
    CentreOnScreen(*m_pSummons);
}
