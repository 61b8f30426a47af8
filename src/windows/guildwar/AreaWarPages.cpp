/*
 * Runs the pages of the guild war manager window, with a popup for choosing areas and a dialog for
 * answering an alliance request. A mouse release becomes a control index; the shared Click handles
 * closing and page switching and passes other indices to the page's OnButton. Buttons and Show
 * send small requests, and the lists are rebuilt from the manager's maps or from a received
 * ranking block. Application and alliance rows store a guild id as their key, through which flags
 * and partner names are looked up again in the manager's maps, so RefreshList has to follow a
 * change of those maps.
 */
#include "windows/guildwar/AreaWarPages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIListBoxItem2.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"

namespace {

constexpr int kPageNotice = 12;
constexpr int kPageChat = 6;
constexpr uint32_t kOwnGuildColour = 0xFFFFFF00;
constexpr uint32_t kWarSideSwitch = 124;

// Controls 8 to 10 of the application page are icon stamps that DrawFlagIcons moves and paints row
// by row. Drawn here as well, they would show up once more wherever the last row left them.
void PageDrawAll(CUIBase& window, bool skipFlagIcons) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) {
        if (skipFlagIcons && i >= 8 && i <= 10) continue;
        window.DrawControl(window.GetControl(i));
    }
}

void PageHover(CUIBase& window) {
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(i)) control->OnMouseHover();
}

void PageSendByte(uint16_t id, uint8_t value = 0) {
    const uint8_t body[1] = {value};
    areawar::Send(id, body, sizeof body);
}

int32_t LocalWarSide() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetGuildWarSide() : 0;
}

}  // namespace

// ---- common page behaviour ----

CAreaWarNpcPage::CAreaWarNpcPage(int32_t id, CUIAreaOccupyGuildWarNpcMgr* manager,
                                 std::array<int32_t, 4> navigation)
    : CAreaWarTextWindow(id), m_pManager(manager), m_Navigation(navigation) {}

// A release that hit nothing arrives as -1 and is dropped. Index 1 closes, 2 to 5 navigate, and
// the rest belongs to the page: on the ranking page index 3 picks m_Navigation[1], the alliance
// page.
void CAreaWarNpcPage::Click(int index) {
    if (index < 0) return;
    if (index == 1) {
        areawar::ClickSound();
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        // The close goes through the window manager only if the window registered under this id is
        // this page's own manager and is open. Otherwise the manager is hidden directly, so
        // another instance is not closed in its place.
        if (windows && windows->FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId) == m_pManager &&
            windows->IsWindowOpen(CUIAreaOccupyGuildWarNpcMgr::kWindowId))
            windows->CloseWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId);
        else if (m_pManager)
            m_pManager->Hide();
        return;
    }
    if (index >= 2 && index <= 5) {
        areawar::ClickSound();
        if (m_pManager) m_pManager->SwitchPage(m_Navigation[static_cast<size_t>(index - 2)]);
        return;
    }
    OnButton(index);
}

bool CAreaWarNpcPage::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    // The title bar, control 0, drags the whole manager window instead of this page; OnMouseMove
    // goes on with it while the title stays pressed.
    if (index == 0 && m_pManager) m_pManager->BeginDrag();
    return index >= 0 || IsMouseOver();
}

bool CAreaWarNpcPage::OnLButtonUp() {
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

bool CAreaWarNpcPage::OnMouseMove() {
    const CUIControlBase* title = GetControl(0);
    if (title && title->m_Pressed && m_pManager) m_pManager->DragTo();
    PageHover(*this);
    return IsMouseOver();
}

bool CAreaWarNpcPage::OnMouseWheel(int delta) {
    // The first control that uses the wheel ends the loop, so one turn does not scroll two
    // controls.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseWheel(delta)) return true;
    return false;
}

void CAreaWarNpcPage::Draw() {
    DrawControls();
}

void CAreaWarNpcPage::DrawControls(bool skipFlagIcons) {
    PageDrawAll(*this, skipFlagIcons);
}

// ---- area selection popup ----

CUIAreaOccupyGuildWarNpcAreaSelect::CUIAreaOccupyGuildWarNpcAreaSelect() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_Select.ui", kControlCount);
    // Areas 1 to 3 sit in controls 4 to 6 and in array slots 0 to 2. Reading the boxes once makes
    // m_Checked start with the state the layout gave them.
    for (int area = 1; area <= 3; ++area)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(area + 3)))
            m_Checked[static_cast<size_t>(area - 1)] = box->IsChecked();
    Hide();
}

// Sets the flag and the box together. AreaMask reads the flags, so the choice also works when no
// check box exists.
void CUIAreaOccupyGuildWarNpcAreaSelect::SetChecked(int area, bool checked) {
    if (area < 1 || area > 3) return;
    m_Checked[static_cast<size_t>(area - 1)] = checked;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(area + 3))) box->SetChecked(checked);
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::IsChecked(int area) const {
    return area >= 1 && area <= 3 && m_Checked[static_cast<size_t>(area - 1)];
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::IsOffered(int area) const {
    return area >= 1 && area <= 3 && m_Offered[static_cast<size_t>(area - 1)];
}

// The area must be 1 to 3, as it indexes the array directly. An area that is not offered has its
// box both disabled and hidden.
void CUIAreaOccupyGuildWarNpcAreaSelect::SetOffered(int area, bool offered) {
    m_Offered[static_cast<size_t>(area - 1)] = offered;
    if (CUIControlBase* box = GetControl(area + 3)) {
        box->m_Enabled = offered ? 1 : 0;
        box->SetVisible(offered);
    }
}

// Area n sets bit n-1: areas 1 and 3 checked give 1 + 4 = 5, and nothing checked gives 0, which
// Click refuses to send.
uint16_t CUIAreaOccupyGuildWarNpcAreaSelect::AreaMask() const {
    uint16_t mask = 0;
    for (int area = 1; area <= 3; ++area)
        if (IsChecked(area)) mask = static_cast<uint16_t>(mask | (1u << (area - 1)));
    return mask;
}

void CUIAreaOccupyGuildWarNpcAreaSelect::Show() {
    // With the switch on, a player on war side 1 to 4 is offered area 1 alone, already checked;
    // other sides get all three, checked. With the switch off or no player, the earlier offers and
    // checks stay as they were.
    if (CFeatureSwitch::Instance().IsEnabled(kWarSideSwitch) && CPlayer::GetLocalPlayer()) {
        const int32_t side = LocalWarSide();
        const bool oneArea = side >= 1 && side <= 4;
        for (int area = 1; area <= 3; ++area) {
            const bool offered = !oneArea || area == 1;
            SetOffered(area, offered);
            SetChecked(area, offered);
        }
    }
    CUIBase::Show();
}

void CUIAreaOccupyGuildWarNpcAreaSelect::Click(int index) {
    if (index >= 4 && index <= 6) {
        // The check box has toggled itself already when it has a layout.
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index)))
            m_Checked[static_cast<size_t>(index - 4)] = box->IsChecked();
        else
            m_Checked[static_cast<size_t>(index - 4)] = !m_Checked[static_cast<size_t>(index - 4)];
        return;
    }
    if (index == 1 || index == 3) {
        areawar::ClickSound();
        Hide();
        return;
    }
    if (index != 2) return;
    areawar::ClickSound();
    const uint16_t mask = AreaMask();
    if (mask == 0) {
        areawar::Chat(70316, kPageChat);
        return;
    }
    // The mask travels as two bytes, low byte first: 5 is sent as 5, 0. Sending does not hide the
    // popup; buttons 1 and 3 do that.
    const uint8_t body[2] = {static_cast<uint8_t>(mask & 0xFF), static_cast<uint8_t>(mask >> 8)};
    areawar::Send(kApplyRequest, body, sizeof body);
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnLButtonUp() {
    // The drag ends before the click is handled, so the window stops following the mouse whichever
    // control took the release.
    m_Drag.End();
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnMouseMove() {
    m_Drag.Follow(*this);
    PageHover(*this);
    return IsMouseOver();
}

void CUIAreaOccupyGuildWarNpcAreaSelect::Draw() {
    PageDrawAll(*this, false);
}

// ---- application page ----

CUIAreaOccupyGuildWarNpc_Application::CUIAreaOccupyGuildWarNpc_Application(
    CUIAreaOccupyGuildWarNpcMgr* manager)
    : CAreaWarNpcPage(kWindowId, manager,
                      {CUIAreaOccupyGuildWarNpcMgr::kRankingPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
                       CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}),
      m_pAreaSelect(std::make_unique<CUIAreaOccupyGuildWarNpcAreaSelect>()) {
    LoadCountedLayout(*this, "GuildWar_1.ui", kControlCount);
}

// Centres a run of icons, each counted as 20 wide, in the template cell. With the cell at x 100,
// width 80 and two flags, the run starts at 100 + (80 - 40) / 2 = 120. A count outside 1 to 3
// falls back to the cell's left edge.
int CUIAreaOccupyGuildWarNpc_Application::FlagIconX(int templateX, int templateWidth, int flagCount) {
    if (flagCount < 1 || flagCount > 3) return templateX;
    return templateX + (templateWidth - 20 * flagCount) / 2;
}

void CUIAreaOccupyGuildWarNpc_Application::RefreshList() {
    CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList);
    m_Rows.Clear(box);
    if (!m_pManager) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Without a player -1 stands in for the id. A guild's id is its founder's character id, so a
    // row matches, and gets the colour, when the local player founded that guild.
    const int64_t self = player ? static_cast<int64_t>(player->GetSceneKey().m_ID) : -1;
    for (const auto& [id, entry] : m_pManager->GetApplicationList()) {
        areawar::Row row;
        row.key = id;
        if (id == self) row.colour = kOwnGuildColour;
        row.cells = {entry.guildName, entry.secondName + " ",
                     std::to_string(entry.countB) + "/" + std::to_string(entry.countA),
                     std::to_string(entry.valueC), entry.partnerName};
        m_Rows.Add(box, std::move(row));
    }
}

void CUIAreaOccupyGuildWarNpc_Application::Show() {
    CUIBase::Show();
    PageSendByte(0x2204);
}

void CUIAreaOccupyGuildWarNpc_Application::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
    // The popup's position is set to the middle of the page. It is moved even while hidden, so it
    // is in the right place when button 6 shows it.
    m_pAreaSelect->SetPosition(x + m_Width / 2, y + m_Height / 2);
    m_pAreaSelect->ArrangeControls();
}

void CUIAreaOccupyGuildWarNpc_Application::OnButton(int index) {
    switch (index) {
        case 6:
            areawar::ClickSound();
            // The checks run from founder to war phase, and the first that fails gives its
            // message. When both pass and the popup is already open, nothing happens, so a second
            // click does not reset its check boxes through Show.
            if (!areawar::IsGuildFounder()) {
                areawar::Chat(70100, kPageNotice);
            } else if (!m_pManager || m_pManager->GetWarPhase() != 1) {
                areawar::Chat(70101, kPageNotice);
            } else if (!m_pAreaSelect->IsVisible()) {
                m_pAreaSelect->Show();
            }
            break;
        case 11:
            areawar::ClickSound();
            PageSendByte(0x2204);
            areawar::Chat(70287, kPageNotice);
            break;
        case 12: {
            areawar::ClickSound();
            if (!areawar::IsGuildFounder()) {
                areawar::Chat(70268, kPageNotice);
                break;
            }
            const int32_t guild = GuildDataManager::Instance().GetGuildId();
            // The request goes out only if the player's guild is in the manager's application list
            // as last received; otherwise the player gets a message and nothing is sent.
            if (!m_pManager || !m_pManager->GetApplicationList().count(guild))
                areawar::Chat(70297, kPageNotice);
            else
                PageSendByte(0x2203);
            break;
        }
        default:
            break;
    }
}

bool CUIAreaOccupyGuildWarNpc_Application::OnLButtonDown() {
    // The open popup gets the mouse first. What it takes does not reach the page, so a click on it
    // cannot press a page button lying underneath.
    if (m_pAreaSelect->IsVisible() && m_pAreaSelect->OnLButtonDown()) return true;
    return CAreaWarNpcPage::OnLButtonDown();
}

bool CUIAreaOccupyGuildWarNpc_Application::OnLButtonUp() {
    if (m_pAreaSelect->IsVisible() && m_pAreaSelect->OnLButtonUp()) return true;
    return CAreaWarNpcPage::OnLButtonUp();
}

bool CUIAreaOccupyGuildWarNpc_Application::OnMouseMove() {
    if (m_pAreaSelect->IsVisible() && m_pAreaSelect->OnMouseMove()) return true;
    return CAreaWarNpcPage::OnMouseMove();
}

bool CUIAreaOccupyGuildWarNpc_Application::IsMouseOver() {
    // The popup counts as part of the page, so the mouse is still over the page where the popup
    // reaches past its edge.
    if (m_pAreaSelect->IsVisible() && m_pAreaSelect->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

void CUIAreaOccupyGuildWarNpc_Application::Draw() {
    // The order sets what lies on top: first the page without its icon stamps, then the icons over
    // the list rows, last the popup over both.
    DrawControls(true);
    DrawFlagIcons();
    if (m_pAreaSelect->IsVisible()) m_pAreaSelect->Draw();
}

void CUIAreaOccupyGuildWarNpc_Application::DrawFlagIcons() {
    CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList);
    if (!box || box->GetRowCount() == 0 || !m_pManager) return;
    // Child 5 of the list box's child 3 serves as the template cell: it gives the column's x and
    // width and the y of the first visible row. Without it no icons are drawn.
    CUIControlBase* holder = box->GetChild(3);
    CUIControlBase* cell = holder ? holder->GetChild(5) : nullptr;
    if (!cell) return;
    const auto& list = m_pManager->GetApplicationList();
    const int visible = std::max(0, box->GetVisibleRowCount());
    int y = cell->m_Y;
    for (int r = box->m_TopRow; r < box->GetRowCount() && r < box->m_TopRow + visible; ++r) {
        const CUIListBoxItem2* item = box->GetItem(r);
        const int index = item ? item->m_Value2 : -1;
        if (index >= 0 && index < m_Rows.Count()) {
            // The row's key is looked up afresh, because the manager's map may have changed since
            // RefreshList. A guild that is gone from it gets no icons.
            auto it = list.find(static_cast<int32_t>(m_Rows.Rows()[static_cast<size_t>(index)].key));
            if (it != list.end()) {
                int x = FlagIconX(cell->m_X, cell->m_Width, it->second.flagCount);
                const uint8_t flags[3] = {it->second.f1, it->second.f2, it->second.f4};
                for (int k = 0; k < 3; ++k) {
                    CUIControlBase* icon = GetControl(8 + k);
                    if (!flags[k] || !icon) continue;
                    // The same three controls serve all rows, so each must be moved and drawn at
                    // once, before the next row moves it again. A flag that is not set takes no
                    // space, and the following icon closes up.
                    icon->SetPosition(x, y);
                    DrawControl(icon);
                    x += icon->m_Width;
                }
            }
        }
        // Runs for rows without icons too; otherwise the icons of later rows would slide up beside
        // the wrong guild.
        y += box->m_RowHeight + box->m_RowGap;
    }
}

// ---- ranking page ----

CUIAreaOccupyGuildWarNpc_Order::CUIAreaOccupyGuildWarNpc_Order(CUIAreaOccupyGuildWarNpcMgr* manager)
    : CAreaWarNpcPage(
          kWindowId, manager,
          {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
           CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    LoadCountedLayout(*this, "GuildWar_2.ui", kControlCount);
}

void CUIAreaOccupyGuildWarNpc_Order::Show() {
    CUIBase::Show();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Opening the page asks for area 1 when the player's guild grade is above 0; otherwise a chat
    // line appears and nothing is requested.
    if (player && player->GetGuildGrade() > 0)
        PageSendByte(kRankingRequest, 1);
    else
        areawar::Chat(70269, kPageChat);
}

void CUIAreaOccupyGuildWarNpc_Order::OnButton(int index) {
    if (index >= 6 && index <= 8) {
        areawar::ClickSound();
        // Buttons 6 to 8 stand for areas 1 to 3, so button 7 asks for area 2.
        PageSendByte(kRankingRequest, static_cast<uint8_t>(index - 5));
    }
}

// The block holds an unused byte, the area, a four-byte count and then the entries from offset 6.
// A block shorter than kRankingSize is dropped before the old list is cleared.
void CUIAreaOccupyGuildWarNpc_Order::OnRankingList(const uint8_t* block, size_t size) {
    if (!block || size < kRankingSize) return;
    ByteReader r(block, size);
    r.Seek(1);
    const uint8_t area = r.U8();
    const int32_t claimed = r.I32();
    // The count comes from the received block, so it is held to 0 to 10 before it steers the
    // reads. A claim of 12 shows ten rows and is logged; a negative one shows none.
    const int32_t count = std::clamp(claimed, 0, 10);
    if (count != claimed)
        ClientLogOnce("areawar.ranking.count", "area war: ranking claims %d entries; %d used", claimed,
                      count);
    CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList);
    m_Rows.Clear(box);
    // An empty ranking clears the rows but leaves the previously marked area button as it was.
    if (count > 0) m_SelectedArea = area;
    for (int i = 0; i < count; ++i) {
        // An entry takes 52 bytes: 1 + 2 + 4 + 18 + 21 + 2 + 4. The third one therefore starts at
        // 6 + 2 * 52 = 110.
        const size_t at = 6 + static_cast<size_t>(i) * 52;
        r.Seek(at);
        const uint8_t rank = r.U8();
        const uint16_t r1 = r.U16();
        const int32_t r2 = r.I32();
        const std::string name = r.FixedString(18);
        const std::string second = r.FixedString(21);
        const uint16_t bonus = r.U16();
        const uint32_t score = r.U32();
        char text[96];
        // The score is in tenths and a bonus point counts as ten of them. Score 1234 with bonus 5
        // shows 128.4/(123.4): the total first, the score without bonus in brackets.
        std::snprintf(text, sizeof text, "%0.1f/(%0.1f)", (static_cast<double>(score) + 10.0 * bonus) * 0.1,
                      static_cast<double>(score) * 0.1);
        areawar::Row row;
        row.key = rank;
        row.cells = {
            std::to_string(rank), std::to_string(r1) + " ", std::to_string(r2) + " ", name, second, text};
        m_Rows.Add(box, std::move(row));
    }
}

void CUIAreaOccupyGuildWarNpc_Order::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    CUIControlBase* pressed =
        m_SelectedArea >= 1 && m_SelectedArea <= 3 ? GetControl(m_SelectedArea + 5) : nullptr;
    const uint8_t was = pressed ? pressed->m_Pressed : 0;
    // The chosen area's button is drawn pressed by setting its flag for this one pass; area 2
    // marks control 7. The old value is put back below, so mouse handling does not see a press
    // that did not happen.
    if (pressed) pressed->m_Pressed = 1;
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (pressed) pressed->m_Pressed = was;
}

// ---- help page ----

CUIAreaOccupyGuildWarNpc_Help::CUIAreaOccupyGuildWarNpc_Help(CUIAreaOccupyGuildWarNpcMgr* manager)
    : CAreaWarNpcPage(
          kWindowId, manager,
          {CUIAreaOccupyGuildWarNpcMgr::kRankingPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
           CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kApplicationPage}) {
    const bool laidOut = LoadCountedLayout(*this, "GuildWar_5.ui", kControlCount);
    auto* list = laidOut ? dynamic_cast<CUIControlListBox*>(GetControl(6)) : nullptr;
    if (list) list->SetMaxRows(90);
    // Both ends are included, 39 ids in all. An id without text is skipped and leaves no blank
    // line, and m_Lines is filled even when the layout gave no list box.
    for (int32_t id = 70330; id <= 70368; ++id) {
        const std::string text = areawar::Text(id);
        if (text.empty()) continue;
        m_Lines.push_back(text);
        if (list) list->AddText(text.c_str(), 0, 0);
    }
    if (list) {
        list->Arrange();
        list->SetTopRow(0);
    }
}

// ---- alliance page ----

CUIAreaOccupyGuildWarNpc_AllianceApplication::CUIAreaOccupyGuildWarNpc_AllianceApplication(
    CUIAreaOccupyGuildWarNpcMgr* manager)
    : CAreaWarNpcPage(
          kWindowId, manager,
          {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kRankingPage,
           CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    // -1 means no button for that row. It is set before the early return, so clicks on row buttons
    // are ignored until a list has been shown, with or without a layout.
    m_RowStates.fill(-1);
    if (!LoadCountedLayout(*this, "GuildWar_3.ui", kControlCount)) return;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit)))
        edit->CreateEditControl(1, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, 30);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::Show() {
    CUIBase::Show();
    PageSendByte(0x2216);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::RefreshList() {
    CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList);
    m_Rows.Clear(box);
    // Row numbers can shift when the list is rebuilt, so the old selection is dropped instead of
    // pointing at another guild.
    m_SelectedRow = -1;
    if (m_pManager) {
        for (const auto& [id, entry] : m_pManager->GetAllianceList()) {
            areawar::Row row;
            row.key = id;
            row.cells = {entry.guildName, entry.secondName + " ",
                         std::to_string(entry.countB) + "/" + std::to_string(entry.countA),
                         entry.partnerName};
            m_Rows.Add(box, std::move(row));
        }
    }
    // Keeps the scroll position but pulls it back if the list got shorter. With two rows more than
    // fit, the first visible row can be at most 2; if all fit, it is 0.
    SetFirstVisibleRow(std::min(m_FirstRow, std::max(0, m_Rows.Count() - kVisibleRows)));
    UpdateRowButtons();
}

// Moves the scroll bar and the list box together so that they agree; a negative row becomes 0.
void CUIAreaOccupyGuildWarNpc_AllianceApplication::SetFirstVisibleRow(int row) {
    m_FirstRow = std::max(0, row);
    if (CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList)) {
        if (auto* bar = dynamic_cast<CUIControlScrollBar*>(box->GetChild(1))) bar->SetPosition(m_FirstRow);
        box->ScrollToRow(m_FirstRow);
    }
}

// Goes from list row to key to the manager's map, and gives null for a row out of range or a guild
// no longer there. The pointer leads into the map, so use it before the list changes.
const AreaWarGuildEntry* CUIAreaOccupyGuildWarNpc_AllianceApplication::EntryOfRow(int listRow) const {
    if (!m_pManager || listRow < 0 || listRow >= m_Rows.Count()) return nullptr;
    const auto& list = m_pManager->GetAllianceList();
    auto it = list.find(static_cast<int32_t>(m_Rows.Rows()[static_cast<size_t>(listRow)].key));
    return it == list.end() ? nullptr : &it->second;
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::UpdateRowButtons() {
    // The list box can be scrolled without SetFirstVisibleRow, so its top row is read back before
    // the buttons are matched to rows.
    if (CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList)) m_FirstRow = box->m_TopRow;
    for (int r = 0; r < kVisibleRows; ++r) {
        const AreaWarGuildEntry* entry = EntryOfRow(m_FirstRow + r);
        // The state is the button column Draw shows for the row: 0 for a guild without a partner,
        // 2 for one that has a partner, -1 for an empty row.
        m_RowStates[static_cast<size_t>(r)] = !entry ? -1 : entry->partnerName.empty() ? 0 : 2;
    }
}

std::string CUIAreaOccupyGuildWarNpc_AllianceApplication::SearchText() const {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
        edit && edit->GetEditControl()) {
        char buffer[256] = {};
        edit->GetText(buffer);
        return buffer;
    }
    // Without a working edit control, the text kept in the member is searched for instead.
    return m_SearchText;
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::FindGuildByName(const std::string& name) {
    for (int i = 0; i < m_Rows.Count(); ++i) {
        const areawar::Row& row = m_Rows.Rows()[static_cast<size_t>(i)];
        // The whole name must match exactly, including case, and the first match wins.
        if (row.cells.empty() || row.cells[0] != name) continue;
        // Scrolls the match to the top unless that would leave blank rows at the end. If 8 of 20
        // rows fit, row 3 comes to the top, while row 15 gives 12, the last full view.
        const int first = std::max(0, m_Rows.Count() - kVisibleRows < i ? m_Rows.Count() - kVisibleRows : i);
        SetFirstVisibleRow(first);
        m_SelectedRow = i;
        if (CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList)) box->SetSelectedIndex(i);
        return;
    }
    areawar::Chat(70226, kPageNotice);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnButton(int index) {
    if (index >= kFirstRowButton && index < kFirstRowButton + kVisibleRows) {
        const int r = index - kFirstRowButton;
        // Column 0 buttons act only on rows in state 0. The states date from the last
        // UpdateRowButtons, so the entry and its partner are looked at again below before anything
        // is sent.
        if (m_RowStates[static_cast<size_t>(r)] != 0) return;
        const AreaWarGuildEntry* entry = EntryOfRow(m_FirstRow + r);
        if (!entry) return;
        areawar::ClickSound();
        if (entry->guildId == GuildDataManager::Instance().GetGuildId()) {
            areawar::Chat(70265, kPageNotice);
        } else if (entry->partnerName.empty()) {
            uint8_t body[4];
            // Writes the guild id low byte first: 0x01020304 goes out as 04 03 02 01.
            for (int i = 0; i < 4; ++i)
                body[i] = static_cast<uint8_t>(static_cast<uint32_t>(entry->guildId) >> (8 * i));
            areawar::Send(0x2206, body, sizeof body);
        } else {
            areawar::Chat(70251, kPageNotice);
        }
        return;
    }
    if (index == kBreakButton) {
        areawar::ClickSound();
        // Three conditions must hold before 0x2217 is sent: the player is the founder, the guild
        // has an alliance name, and the war phase is 1. The first that fails picks the message.
        if (!areawar::IsGuildFounder()) {
            areawar::Chat(70255, kPageNotice);
        } else if (GuildDataManager::Instance().GetAllianceName().empty()) {
            areawar::Chat(70298, kPageNotice);
        } else if (m_pManager && m_pManager->GetWarPhase() == 1) {
            PageSendByte(0x2217);
        } else {
            areawar::Chat(70296, kPageNotice);
        }
        return;
    }
    if (index == kSearchButton) {
        areawar::ClickSound();
        if (!areawar::IsGuildFounder())
            areawar::Chat(70255, kPageNotice);
        else
            FindGuildByName(SearchText());
    }
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnRequestResult(int32_t guildId) {
    std::string name;
    if (m_pManager) {
        const auto& list = m_pManager->GetAllianceList();
        // For a guild missing from the list the name stays empty and the message appears without
        // it.
        if (auto it = list.find(guildId); it != list.end()) name = it->second.guildName;
    }
    Services().Chat().AddSystemMessage((name + areawar::Text(70227)).c_str(), kPageNotice);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnAnswerNotice(bool accepted, int32_t guildA,
                                                                  int32_t guildB, const std::string& name) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    if (!accepted) {
        // A refusal changes no list data; the message depends on whether guildA is the local
        // guild.
        areawar::Chat(guildA == guilds.GetGuildId() ? 70230 : 70293, kPageNotice);
        return;
    }
    if (!m_pManager) return;
    auto& list = m_pManager->AllianceListForUpdate();
    auto partner = list.find(guildB);
    // The pairing is written into both entries, each naming the other guild. If guildB is not
    // listed, nothing is changed, the local guild's entry included.
    if (partner == list.end()) return;
    partner->second.partnerName = guilds.GetGuildName();
    if (auto own = list.find(guilds.GetGuildId()); own != list.end()) own->second.partnerName = name;
    RefreshList();
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnBreakResult(int32_t guildId) {
    // While the page is hidden the result is dropped and the map left alone; Show sends 0x2216
    // again on the next opening.
    if (!IsVisible() || !m_pManager) return;
    auto& list = m_pManager->AllianceListForUpdate();
    auto it = list.find(guildId);
    if (it == list.end()) return;
    // Both guilds name each other, so both entries are cleared; otherwise one row would go on
    // showing a partner.
    it->second.partnerName.clear();
    if (auto own = list.find(GuildDataManager::Instance().GetGuildId()); own != list.end())
        own->second.partnerName.clear();
    RefreshList();
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::Draw() {
    // Must come before the drawing, so that the buttons fit the rows as scrolled in this frame.
    UpdateRowButtons();
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i >= kFirstRowButton && i <= kLastRowButton) {
            // Row buttons are numbered column by column. If 8 rows are visible, offset 17 is
            // column 2, row 1, and is drawn only when that row's state is 2. State -1 matches no
            // column and hides them all.
            const int column = (i - kFirstRowButton) / kVisibleRows;
            const int row = (i - kFirstRowButton) % kVisibleRows;
            if (m_RowStates[static_cast<size_t>(row)] != column) continue;
        }
        DrawControl(GetControl(i));
    }
}

// ---- alliance request dialog ----

CUIAreaOccupyGuildWarAllianceReqDlg::CUIAreaOccupyGuildWarAllianceReqDlg() : CAreaWarTextWindow(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_Decision.ui", kControlCount);
}

CUIAreaOccupyGuildWarAllianceReqDlg* CUIAreaOccupyGuildWarAllianceReqDlg::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIAreaOccupyGuildWarAllianceReqDlg*>(windows->FindWindowById(kWindowId))
                   : nullptr;
}

void CUIAreaOccupyGuildWarAllianceReqDlg::SetRequest(int32_t guildId, const std::string& name) {
    // Click sends this id back with the answer, so the request has to be set before a button is
    // pressed.
    m_GuildId = guildId;
    SetFieldText(2, name + areawar::Text(70304));
}

void CUIAreaOccupyGuildWarAllianceReqDlg::Click(int index) {
    if (index != 0 && index != 1) return;
    areawar::ClickSound();
    // The first byte is 1 for button 0 and 0 for button 1; the guild id follows in four bytes, low
    // byte first.
    uint8_t body[5] = {static_cast<uint8_t>(index == 0 ? 1 : 0)};
    for (int i = 0; i < 4; ++i)
        body[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(m_GuildId) >> (8 * i));
    areawar::Send(kAnswerRequest, body, sizeof body);
    // An open registered dialog is closed through the window manager; one that is not open there
    // is just hidden.
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance(); windows && windows->IsWindowOpen(kWindowId))
        windows->CloseWindowById(kWindowId);
    else
        Hide();
}

bool CUIAreaOccupyGuildWarAllianceReqDlg::OnLButtonDown() {
    // A press on the dialog's bare surface also counts as taken, even when it hits no control.
    return areawar::PressedControl(*this) >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarAllianceReqDlg::OnLButtonUp() {
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

void CUIAreaOccupyGuildWarAllianceReqDlg::Draw() {
    PageDrawAll(*this, false);
}
