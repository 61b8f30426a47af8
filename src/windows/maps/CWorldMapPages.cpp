/*
 * Runs the pages and windows of the world map: the overview, the town maps, the memo editor and
 * the store search. Each one loads its controls from a layout and then knows them only by index,
 * so layout and index constants must change together. A click goes to the first control that takes
 * it, and that index picks the action, mostly a call to the shared CWorldMapManager. The overview
 * also hands the manager the marker templates, so it must be built before markers can appear. All
 * town maps share one class and differ by their table row.
 */
#include "windows/maps/CWorldMapPages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/WarpPlacement.h"
#include "net/CDisposer.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/maps/MapTextures.h"
#include "windows/npc/TeleportMessages.h"
#include "world/CRegionAttrMap.h"

namespace {

bool PageFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

void PageClickSound() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// Accepts null, so callers can pass on the result of GetControl even when a layout lacks that
// control.
void HidePageControl(CUIControlBase* control) {
    if (!control) return;
    control->SetEnable(false);
    control->SetVisible(false);
}

// Closes the window registered under the manager's id, so the map goes away whichever page asked
// for it.
void ClosePagesWorldMap() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->CloseWindowById(CWorldMapManager::kWindowId);
}

// A missing table or text becomes an empty string, since a std::string must not be built from a
// null pointer.
std::string PageText(int id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// Nothing is thrown at this point, so a constructor that reports a bad layout has to return by
// itself.
void ReportPageLayout(const char* layout, const char* file, int line) {
    HalixException(10, std::string("\\bitmaps\\interface4\\UI\\") + layout, "no function info", file, line);
}

}  // namespace

// ---- memo window ----

CUIWorldMapMemo::CUIWorldMapMemo(CWorldMapManager* manager) : CUIBase(kWindowId), m_pManager(manager) {
    // Set before loading, so the early return for a bad layout also leaves the window hidden.
    m_Visible = 0;
    if (!LoadCountedLayout(*this, "WorldMap_Memo.ui", kControlCount)) {
        ReportPageLayout("WorldMap_Memo.ui", "Interface3/UIWorldMapMemo", 53);
        return;
    }
    m_Visible = 0;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) {
        // The editor is laid over the box the layout reserves for it. If that control is missing
        // no editor is made here, which is why the text methods test m_pInput.
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, kTextLimit);
        m_pInput = edit->GetEditControl();
        if (m_pInput) {
            m_pInput->SetOwnerWindowId(kWindowId);
            m_pInput->SetMultiline(true);
        }
    }
}

// Empty text is ignored and the old text stays. To blank the box, pass a space as the manager
// does.
void CUIWorldMapMemo::SetMemoText(const std::string& text) {
    if (m_pInput && !text.empty()) m_pInput->SetText(text);
}

std::string CUIWorldMapMemo::GetMemoText() const {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(kEdit));
    if (!m_pInput || !edit) return {};
    // GetText is not told the size, so this buffer must stay larger than the text the box can
    // hold. It starts zeroed, and strnlen keeps the string within it.
    char buffer[1024] = {};
    edit->GetText(buffer);
    return std::string(buffer, strnlen(buffer, sizeof(buffer)));
}

bool CUIWorldMapMemo::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

// The buttons act on release. A release in the text box is taken without a sound, and without a
// manager the others only click.
bool CUIWorldMapMemo::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kEdit) return true;
    PageClickSound();
    if (!m_pManager) return true;
    if (index == kDelete)
        m_pManager->DeleteSelectedMemo();
    else if (index == kCancel)
        m_pManager->CloseMemoWindow();
    else if (index == kSave)
        m_pManager->SaveMemo();
    return true;
}

void CUIWorldMapMemo::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIWorldMapMemo::SetRect(int x, int y, int width, int height) {
    // Placed where the manager puts it, not back at its layout anchor.
    CUIBase::SetRectAnchored(x, y, width, height, false);
    ArrangeControls();
}

// The manager asks this before passing on a click. Without an input device the answer is no, so
// the click goes to the page behind.
bool CUIWorldMapMemo::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

// ---- whole-world page ----

namespace {

// Links a control of the overview layout to the page it opens.
struct OverviewPageButton {
    int control;
    int page;
};
// A release on control 13 opens page 4, on control 21 page 0. The numbers follow the order of
// controls in the layout, so reordering the layout means changing this table.
constexpr OverviewPageButton kOverviewPageButtons[] = {
    {13, 4}, {14, 9},  {15, 3},  {16, 8},  {17, 2},  {18, 7},  {19, 1},  {20, 6}, {21, 0},
    {22, 5}, {30, 16}, {31, 15}, {34, 19}, {35, 20}, {36, 21}, {39, 25}, {40, 24}};

// Among these are the controls the constructor gives to the manager as templates: 5, 7 to 11, 28
// and 29. The manager draws its markers from them, so the page's own Draw must leave them out or
// they would also appear at their layout position.
bool IsPageTemplateControl(int index) {
    return index == 2 || (index >= 5 && index <= 11) || index == 28 || index == 29;
}

}  // namespace

// The manager must not be null, since it is called here unchecked. If the layout fails to load,
// the constructor returns before handing over templates, and the manager then gets none from this
// page.
CUIWorldMapPartMain::CUIWorldMapPartMain(CWorldMapManager* manager, int x, int y, int width, int height)
    : CWorldMapParent(CWorldMapManager::kWindowId, x, y, width, height), m_pManager(manager) {
    if (!LoadCountedLayout(*this, "WorldMap_1.ui", kControlCount)) return;
    SetupMapOrigin();
    // Control 33 opens the store search, so it is hidden and disabled while feature 50 is off.
    // This is decided once, when the page is built.
    if (!PageFeature(50)) HidePageControl(GetControl(33));
    CUIControlBase* party[5] = {};
    // Controls 7 to 11 are the party images, in the order in which the manager pairs them with its
    // party marks.
    for (int i = 0; i < 5; ++i) party[i] = GetControl(7 + i);
    m_pManager->SetOverviewTemplates(dynamic_cast<CUIControlButton*>(GetControl(5)), party,
                                     dynamic_cast<CUIControlButton*>(GetControl(28)),
                                     dynamic_cast<CUIControlButton*>(GetControl(29)));
    m_NameLabelShown = 0;
    m_Visible = 0;
}

// The picture starts 10 pixels inside the map box, so a box at x 20 gives an origin of 30. Without
// a box the old origin is kept. Markers and memos are measured from this point.
void CUIWorldMapPartMain::SetupMapOrigin() {
    if (const CUIControlBase* box = GetMapBox()) {
        m_MapOriginX = box->m_X + 10;
        m_MapOriginY = box->m_Y + 10;
    }
}

bool CUIWorldMapPartMain::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (index == 0 && input) {
        // Remembers where inside the window the title was grabbed. Pressed at 150 with the window
        // at 100, the offset is 50, and a cursor at 180 then puts the window at 130.
        m_GrabX = input->GetMouseX() - m_X;
        m_GrabY = input->GetMouseY() - m_Y;
    }
    return true;
}

// Turns a release into an action by control index. Controls without an action of their own are
// looked up in kOverviewPageButtons, and one that is not there either still counts as taken but
// does nothing.
bool CUIWorldMapPartMain::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == 1) {
        PageClickSound();
        ClosePagesWorldMap();
    } else if (index == 3) {
        PageClickSound();
        m_pManager->SetMapSelection(false, 0);
    } else if (index == 4) {
        PageClickSound();
    } else if (index == 33) {
        PageClickSound();
        m_pManager->OpenStoreSearch();
    } else {
        for (const OverviewPageButton& b : kOverviewPageButtons)
            if (b.control == index) {
                PageClickSound();
                m_pManager->SetMapSelection(true, b.page);
            }
    }
    return true;
}

// Converts a cursor position to world x and z, using one cell of the drawn map as the measure: its
// width and height each stand for one tile.
bool CUIWorldMapPartMain::CursorToWorld(int cursorX, int cursorY, int cellX, int cellY, int cellW, int cellH,
                                        float& x, float& z) {
    // A layout may give the reference cell no size; nothing is divided by it then.
    if (cellW <= 0 || cellH <= 0) return false;
    // The added cellW makes the cell's left edge tile 1. With cellX 200, cellW 50 and the cursor
    // at 225, n is 75, and x comes to 1.5 tiles.
    const int n = cursorX - cellX + cellW;
    // Counted up from the cell's lower edge, since screen y grows downwards while z grows upwards
    // on the map. With cellY 300, cellH 50 and the cursor at 325, m is 25, so z is half a tile.
    const int m = std::abs(cursorY - (cellY + cellH));
    // Whole tiles come from the integer division and the rest from the remainder, so the point
    // within the tile is not lost.
    x = static_cast<float>(n / cellW) * kTileSize +
        static_cast<float>(n % cellW) / static_cast<float>(cellW) * kTileSize;
    z = static_cast<float>(m / cellH) * kTileSize +
        static_cast<float>(m % cellH) / static_cast<float>(cellH) * kTileSize;
    return true;
}

// Moves the local player to the spot under the cursor. It needs a player whose grade is not 0, the
// reference cell and a cursor inside the page; otherwise the click is not taken.
bool CUIWorldMapPartMain::OnRButtonDblClk() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    const CUIControlBase* cell = GetControl(kTeleportCell);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!player || player->GetGrade() == 0 || !cell || !input ||
        !IsPointInside(input->GetMouseX(), input->GetMouseY()))
        return false;
    float x = 0, z = 0;
    if (!CursorToWorld(input->GetMouseX(), input->GetMouseY(), cell->m_X, cell->m_Y, cell->m_Width,
                       cell->m_Height, x, z)) {
        ClientLogOnce("worldmap.teleport.cell", "world map: the teleport's reference cell has no size");
        return false;
    }
    // The ground under the point is searched from far above height 8000, roofs and bridges included.
    D3DXVECTOR3 grounded(x, 8000.0f, z);
    DropWarpDestination(player->GetID(), &grounded, 100000);
    // The message follows only after the local move has succeeded, so a refused teleport sends
    // nothing.
    if (!TeleportLocalPlayer(grounded, &grounded)) return false;
    // Filled after the call because TeleportLocalPlayer is given the address of grounded and may
    // change it.
    const float body[3] = {grounded.x, grounded.y, grounded.z};
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(0x1B02, body);
    return true;
}

// Dragging goes through the manager and not through this page's SetRect. Every control then gets
// the hover, and the return value says only whether the cursor is over the page.
bool CUIWorldMapPartMain::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(0);
    if (input && title && title->m_Pressed)
        m_pManager->MoveMapWindows(input->GetMouseX() - m_GrabX, input->GetMouseY() - m_GrabY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

// Draws nothing while the device is lost. The back controls come first so that the others lie on
// top.
void CUIWorldMapPartMain::Draw() {
    if (IsMapDeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->m_Visible || IsPageTemplateControl(i)) continue;
        if (i == 6 && !m_NameLabelShown) continue;
        DrawControl(control);
    }
}

// Only plays the sound and leaves m_Visible alone. Whether the page appears depends on the
// manager, which draws its current page.
void CUIWorldMapPartMain::Show() {
    Services().Sound().PlayInterfaceSound("openwindow.wav");
}

void CUIWorldMapPartMain::Hide() {
    Services().Sound().PlayInterfaceSound("openwindow.wav");
}

void CUIWorldMapPartMain::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

// ---- town maps ----

CUIWorldMapTown::CUIWorldMapTown(CWorldMapManager* manager, const WorldMapTownRow& row, int x, int y,
                                 int width, int height)
    : CWorldMapParent(row.windowId, x, y, width, height), m_pManager(manager), m_Row(row) {
    // Returns before the origin and scale are set, so a page without its layout has no usable map
    // transform from here.
    if (!LoadCountedLayout(*this, row.layout, row.controlCount)) return;
    SetupMapOrigin();
    // These two features are read once, when the page is built, unlike the gated controls, which
    // Draw checks on each frame.
    if (!PageFeature(50)) HidePageControl(GetControl(row.hidden50));
    if (!PageFeature(60))
        for (int index : row.hidden60) HidePageControl(GetControl(index));
    m_NameLabelShown = 0;
    m_Visible = 0;
}

// Copies the row's transform into the fields MapToScreen works with. The origin depends on where
// the map box is now, so this must run again after the page has moved.
void CUIWorldMapTown::SetupMapOrigin() {
    const CUIControlBase* box = GetMapBox();
    if (!box) return;
    m_MapOriginX = box->m_X + m_Row.originX;
    m_MapOriginY = box->m_Y + m_Row.originY;
    m_BaseX = m_Row.baseX;
    m_BaseY = m_Row.baseY;
    m_RangeX = m_Row.rangeX;
    m_RangeY = m_Row.rangeY;
    m_PictureW = m_Row.pictureW;
    m_PictureH = m_Row.pictureH;
    m_ScaleX = m_Row.scaleX;
    m_ScaleZ = m_Row.scaleZ;
}

// Maps a cell position to the screen: subtract the base, scale, add the origin. With base 100,
// range 200, scale 2.5 and origin 50, a = 140 gives 50 + 40 * 2.5 = 150.
void CUIWorldMapTown::MapToScreen(int a, int b, int& x, int& y) {
    // Negative differences wrap to large unsigned values: out of range.
    const uint32_t da = static_cast<uint32_t>(a - m_BaseX);
    const uint32_t db = static_cast<uint32_t>(b - m_BaseY);
    // The base itself counts as outside and the far end as inside: with base 100 and range 200,
    // 100 is out, while 101 to 300 are in.
    const bool inside =
        da > 0 && static_cast<double>(da) <= m_RangeX && db > 0 && static_cast<double>(db) <= m_RangeY;
    if (!inside) {
        // Setting 0 pins the point to the map's corner and 2 moves it far off the screen. With any
        // other value x and y stay as the caller set them, so callers must initialise them.
        if (m_Row.outside == 0) {
            x = m_MapOriginX;
            y = m_MapOriginY;
        } else if (m_Row.outside == 2) {
            x = -10000;
            y = -10000;
        }
        return;
    }
    x = static_cast<int>(m_MapOriginX + static_cast<float>(da) * m_ScaleX);
    y = static_cast<int>(m_MapOriginY + static_cast<float>(db) * m_ScaleZ);
    // Corrections for single pages. With adjust 1, points up to 54 cells from the base move 13
    // pixels right, so 54 shifts and 55 does not. With adjust 2, a y of 360 becomes 350 and 340
    // stays.
    if (m_Row.adjust == 1 && da <= 54) x += 13;
    if (m_Row.adjust == 2 && static_cast<uint32_t>(y) > 350) y -= 10;
}

// Slot i of the row's gated list belongs to feature i of this table, so both must keep the same
// order. A control may sit in several slots and is drawn only if each of them allows it.
bool CUIWorldMapTown::IsGatedOff(int index) const {
    static constexpr uint32_t kFeatures[9] = {4, 10, 43, 53, 130, 131, 136, 137, 138};
    for (int i = 0; i < 9; ++i) {
        if (m_Row.gated[i] != index) continue;
        bool on = PageFeature(kFeatures[i]);
        // Slots 2 and 4, features 43 and 130, also need feature 188 to be off: with 43 and 188
        // both on, the control in slot 2 disappears.
        if (i == 2 || i == 4) on = on && !PageFeature(188);
        if (!on) return true;
    }
    return false;
}

// Writes the player's place in the form "[ region ] - [ area ]", leaving out a part with no name.
// While browsing, the shown page need not be the player's, so the text is left alone.
void CUIWorldMapTown::WriteRegionText() {
    if (m_pManager->IsBrowsing() || !GetControl(m_Row.regionText)) return;
    std::string text;
    if (!m_pManager->GetRegionName().empty()) text = "[ " + m_pManager->GetRegionName() + " ]";
    if (!m_pManager->GetAreaName().empty()) text += " - [ " + m_pManager->GetAreaName() + " ]";
    SetControlText(*this, m_Row.regionText, text);
}

// Pressing the title bar stores the grab offset that OnMouseMove subtracts during a drag.
bool CUIWorldMapTown::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (index == kTitleBar && input) {
        m_GrabX = input->GetMouseX() - m_X;
        m_GrabY = input->GetMouseY() - m_Y;
    }
    return true;
}

// The indexes shared by all town layouts are tested first and those from the row after them, so a
// row entry equal to a shared index would never get its turn.
bool CUIWorldMapTown::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose) {
        PageClickSound();
        ClosePagesWorldMap();
    } else if (index == kReturn) {
        PageClickSound();
        m_pManager->SetMapSelection(false, 0);
    } else if (index == kUp) {
        PageClickSound();
        m_pManager->SetMapSelection(true, m_Row.upPage);
    } else if (index == m_Row.storeSearch) {
        // Asked again at click time, since the button was hidden only according to the state when
        // the page was built. With the feature off, the release is taken without a sound.
        if (PageFeature(50)) {
            PageClickSound();
            m_pManager->OpenStoreSearch();
        }
    } else if (index == m_Row.otherButton) {
        PageClickSound();
        m_pManager->SetMapSelection(true, m_Row.otherPage);
    }
    return true;
}

bool CUIWorldMapTown::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(kTitleBar);
    if (input && title && title->m_Pressed) {
        const int x = input->GetMouseX() - m_GrabX, y = input->GetMouseY() - m_GrabY;
        // A page that moves alone must renew its map origin itself, or its markers would stay at
        // the old place.
        if (m_Row.dragAlone) {
            SetRect(x, y, m_Width, m_Height);
            SetupMapOrigin();
        } else {
            m_pManager->MoveMapWindows(x, y);
        }
    }
    for (CUIControlBase* control : m_Controls) {
        if (!control || !control->OnMouseHover()) continue;
        if (auto* button = dynamic_cast<CUIControlButton*>(control))
            button->m_ShowToolTip = m_pManager->AreTooltipsAllowed() ? 1 : 0;
        return true;
    }
    if (m_Row.windowId == kVenaWindowId) WriteRegionText();
    return IsMouseOver();
}

void CUIWorldMapTown::Draw() {
    if (IsMapDeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const bool counted = m_Openable != 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // The map box is not drawn here. The name label is held back until after the loop, so that
        // it covers the other controls.
        if (!control || i == kMapBox || i == kNameLabel) continue;
        if (counted && IsGatedOff(i)) continue;
        DrawControl(control);
    }
    WriteRegionText();
    CUIControlBase* label = GetControl(kNameLabel);
    if (!label) return;
    // Vena also shows a party member's name while the player's own page is followed.
    if (m_Row.windowId == kVenaWindowId && !m_pManager->IsBrowsing()) {
        label->SetVisible(m_NameLabelShown != 0);
        DrawControl(label);
    }
    if (m_pManager->IsMarkerLabelShown()) {
        label->SetVisible(m_NameLabelShown != 0);
        DrawControl(label);
    }
}

// Does not renew the map origin; a caller that moves the page has to run SetupMapOrigin
// afterwards, as the drag above does.
void CUIWorldMapTown::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

// ---- store search ----

namespace {

// One line of the store kind list: the text id shown, the function code searched for among the
// NPCs, and the feature that must be on.
struct StoreKindRow {
    int text;
    int code;
    uint32_t feature;  // 0: always
};
// The order here is the order in the combo box. A row whose feature is off is missing from the box
// and from m_Kinds alike, so positions still match: without feature 60, text 3486 moves from index
// 16 to 15.
constexpr StoreKindRow kStoreKindRows[] = {
    {3470, -1, 0},     {3471, 257, 0},   {3472, 258, 0},   {3473, 259, 0},   {3474, 260, 0},  {3475, 261, 0},
    {3476, 1026, 0},   {3477, 1027, 0},  {3478, 1025, 0},  {3479, 1028, 0},  {3480, 262, 0},  {3481, 1036, 0},
    {3482, 263, 0},    {3483, 1029, 0},  {3484, 1031, 0},  {3485, 1032, 60}, {3486, 1030, 0}, {3487, 1281, 0},
    {3488, 7, 0},      {3489, 5, 0},     {3490, 4, 0},     {3491, 1, 0},     {3903, 12, 0},   {3904, 266, 79},
    {4314, 1038, 130}, {4331, 269, 150}, {3905, 270, 170},
};

}  // namespace

CUIWorldMapStoreSearch::CUIWorldMapStoreSearch(CWorldMapManager* manager)
    : CUIBase(kWindowId), m_pManager(manager) {
    m_Visible = 0;
    if (!LoadCountedLayout(*this, "WorldMap_StoreSearch.ui", kControlCount)) {
        ReportPageLayout("WorldMap_StoreSearch.ui", "Interface3/UIWorldMapStoreSearch", 47);
        return;
    }
    m_Visible = 0;
    // The lists must be built before the combo boxes, which are filled from them and later give
    // back positions in them.
    BuildLists();
    FillComboBoxes();
}

CUIControlComboBox* CUIWorldMapStoreSearch::Combo(int index) const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(index));
}

void CUIWorldMapStoreSearch::BuildLists() {
    m_Towns.clear();
    m_Kinds.clear();
    if (const CRegionTable* table = GetRegionTable()) {
        std::vector<uint32_t> ids;
        table->GetRoomIds(ids);
        // Sorted by room id, so the towns appear in a fixed order whatever order the table
        // returns.
        std::sort(ids.begin(), ids.end());
        for (uint32_t id : ids)
            if (const RoomEntry* room = table->GetRoom(id); room && room->flag1 != 0)
                m_Towns.push_back({room->displayName, room->mapLayer});
    }
    for (const StoreKindRow& row : kStoreKindRows)
        if (row.feature == 0 || PageFeature(row.feature)) m_Kinds.push_back({PageText(row.text), row.code});
}

// Refills both boxes from the lists. It clears them first, so a second call would not add the same
// rows again.
void CUIWorldMapStoreSearch::FillComboBoxes() {
    for (int which : {kTown, kKind}) {
        CUIControlComboBox* combo = Combo(which);
        CUIControlListBox* list = combo ? combo->GetList() : nullptr;
        if (!list) continue;
        list->Clear();
        // Every row is a choice.
        list->m_AllSelectable = 1;
        // This extra first line exists only in the town box, so town i stands at index i + 1,
        // while kinds start at index 0.
        if (which == kTown) combo->AddText(PageText(3492).c_str(), 13);
        for (const StoreSearchEntry& entry : which == kTown ? m_Towns : m_Kinds)
            combo->AddText(entry.name.c_str(), 13);
        combo->SetSelectedIndex(0);
    }
}

// Finds the box whose list is open, the town box first. Presses and releases go to it alone, so a
// click on the open list cannot reach a control beneath it.
CUIControlComboBox* CUIWorldMapStoreSearch::OpenCombo() const {
    for (int which : {kTown, kKind})
        if (CUIControlComboBox* combo = Combo(which); combo && combo->m_Open) return combo;
    return nullptr;
}

bool CUIWorldMapStoreSearch::OnLButtonDown() {
    if (CUIControlComboBox* open = OpenCombo()) return open->OnLButtonDown();
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUIWorldMapStoreSearch::OnLButtonUp() {
    if (CUIControlComboBox* open = OpenCombo()) return open->OnLButtonUp();
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kSearch && m_pManager) {
        const CUIControlComboBox* town = Combo(kTown);
        const CUIControlComboBox* kind = Combo(kKind);
        // Takes off the extra first line: selection 3 means m_Towns[2]. Selection 0 becomes -1,
        // fails the range check and gives page 0.
        const int t = town ? town->GetSelectedIndex() - 1 : -1;
        const int k = kind ? kind->GetSelectedIndex() : -1;
        const int page =
            t >= 0 && t < static_cast<int>(m_Towns.size()) ? m_Towns[static_cast<size_t>(t)].value : 0;
        const int code =
            k >= 0 && k < static_cast<int>(m_Kinds.size()) ? m_Kinds[static_cast<size_t>(k)].value : 0;
        // On a match this call also hides this window, because FindNpcOnTownMap closes the search
        // itself.
        m_pManager->FindNpcOnTownMap(page, code);
    } else if (index == kClose && m_pManager) {
        m_pManager->CloseStoreSearch();
    }
    PageClickSound();
    return true;
}

// An open list under the cursor gets the hover first, ahead of the controls it covers.
bool CUIWorldMapStoreSearch::OnMouseMove() {
    for (int which : {kTown, kKind}) {
        const CUIControlComboBox* combo = Combo(which);
        CUIControlListBox* list = combo ? combo->GetList() : nullptr;
        if (combo && combo->m_Open && list &&
            IsMouseInRect(list->m_X, list->m_Y, list->m_Width, list->m_Height))
            return list->OnMouseHover();
    }
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseHover()) return true;
    return false;
}

// The wheel goes to the box under the cursor, open or closed; elsewhere it is not taken.
bool CUIWorldMapStoreSearch::OnMouseWheel(int delta) {
    for (int which : {kTown, kKind}) {
        CUIControlComboBox* combo = Combo(which);
        if (combo && IsMouseInRect(combo->m_X, combo->m_Y, combo->m_Width, combo->m_Height))
            return combo->OnMouseWheel(delta);
    }
    return false;
}

void CUIWorldMapStoreSearch::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kTown && i != kKind) DrawControl(GetControl(i));
    // The boxes come after all other controls so that an open list is not painted over. The town
    // box is last, so its list also covers the kind box.
    DrawControl(Combo(kKind));
    DrawControl(Combo(kTown));
}

void CUIWorldMapStoreSearch::SetRect(int x, int y, int width, int height) {
    // Placed where the manager puts it, not back at its layout anchor.
    CUIBase::SetRectAnchored(x, y, width, height, false);
    ArrangeControls();
}

// The manager passes clicks to this window only when this is true, so clicks beside it still reach
// the map.
bool CUIWorldMapStoreSearch::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}
