/*
 * Runs the character creation window and passes the player's choices to the PlayerCreateSheet.
 * SetLook fits the description and the place rows to the race, the mouse handlers change the
 * choices, Update turns the figure while a turn flag is set, and Create checks name and place
 * before the request is sent. m_PlaceChoice holds a row of the place list, while the sheet holds
 * the place's id: row 0 means no place and row n stands for entry n - 1 of the portal table's
 * list.
 */
#include "frontend/CUICreateChar.h"

#include <cstring>
#include <vector>

#include "frontend/CUICreateCharSel.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/PlayerCreateSheet.h"
#include "tables/CPortalTable.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"

namespace {

constexpr int kCreateCharWhite = 13;
constexpr int kCreateCharRed = 14;
constexpr int kCreateCharYellow = 17;
constexpr int32_t kCreateCharNoPlaceText = 88;
constexpr int32_t kCreateCharWrongPlace = 77;
constexpr int32_t kCreateCharNoStartPlace = 76;

// Races whose places 5 and 6 are closed, and those (0x08, 0x80) that may only take 1, 5 and 6.
bool CreateCharSouthRace(uint32_t raceBit) {
    return raceBit == 0x01 || raceBit == 0x02 || raceBit == 0x04 || raceBit == 0x10 || raceBit == 0x20;
}
bool CreateCharNorthRace(uint32_t raceBit) {
    return raceBit == 0x08 || raceBit == 0x80;
}
// Race 0x08 has row 2 closed and row 5 open. Rows 0 and 1 are open to every race, and a race bit
// in neither group has no closed row.
bool CreateCharRowClosed(uint32_t raceBit, int32_t row) {
    if (CreateCharSouthRace(raceBit)) return row == 5 || row == 6;
    if (CreateCharNorthRace(raceBit)) return row == 2 || row == 3 || row == 4 || row == 7 || row == 8;
    return false;
}

// Used by SetLook only when the list has no place rows. Each race listed gets a row that
// CreateCharRowClosed leaves open to it.
int32_t CreateCharDefaultRow(uint32_t raceBit) {
    switch (raceBit) {
        case 0x01:
            return 2;
        case 0x02:
            return 4;
        case 0x04:
            return 3;
        case 0x08:
            return 5;
        case 0x10:
            return 8;
        case 0x20:
            return 7;
        case 0x80:
            return 6;
        default:
            return 0;
    }
}

// Points into the portal table itself, not to a copy; null when there is no table.
const std::vector<PortalListEntry>* CreateCharStartPlaces() {
    CPortalTable* portals = CPortalTable::GetInstance();
    return portals ? &portals->m_ListB : nullptr;
}

// Several results share a text, and a result without a case of its own gets 1000008.
int32_t CreateCharNameErrorText(int result) {
    switch (result) {
        case 1:
        case 2:
            return 1000002;
        case 3:
        case 4:
            return 1000007;
        case 5:
            return 1000004;
        case 6:
            return 1000009;
        default:
            return 1000008;
    }
}

struct CreateCharDescription {
    uint32_t raceBit;
    std::vector<int32_t> texts;
};

// Built on the first call and kept. A race bit without an entry leaves the description empty.
const std::vector<CreateCharDescription>& CreateCharDescriptions() {
    static const std::vector<CreateCharDescription> table = {
        {0x01, {2009, 2010, 2011}}, {0x02, {2013, 2014, 2015}}, {0x04, {2017, 2018, 2019, 2020}},
        {0x08, {2022, 2023, 2024}}, {0x10, {2065, 2066, 2067}}, {0x20, {2062, 2063, 2064}},
        {0x80, {2059, 2060, 2061}},
    };
    return table;
}

}  // namespace

CUICreateChar::CUICreateChar(PlayerCreateSheet* sheet) : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {
    LoadFrontEndLayout(*this, "CreateCharacter1_Zoom.ui");
    if (CUIControlListBox* description = GetDescriptionList()) description->SetFont(kFont);
    if (CUIControlEditBox* name = GetNameBox()) {
        name->CreateEditControl(kFont, name->m_X, name->m_Y, name->m_Width, name->m_Height, kNameLimit);
        // Kept so that EmptyNameBox can clear the input and Update can tell whether it is the
        // active one.
        m_pNameInput = name->GetEditControl();
    }
    FillPlaceRows();
}

// The cast gives null when the layout has no such control or has one of another type, so callers
// test the result; the other getters here work the same way.
CUIControlEditBox* CUICreateChar::GetNameBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit));
}
CUIControlListBox* CUICreateChar::GetDescriptionList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kDescription));
}
CUIControlComboBox* CUICreateChar::GetPlaceCombo() const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(kPlaceCombo));
}
CUIControlListBox* CUICreateChar::GetPlaceList() const {
    CUIControlComboBox* combo = GetPlaceCombo();
    return combo ? combo->GetList() : nullptr;
}

void CUICreateChar::FillPlaceRows() {
    CUIControlListBox* list = GetPlaceList();
    if (!list) return;
    list->m_AllSelectable = 1;
    // The "no place" text must be added first: it takes row 0 and shifts the places by one, which
    // SetStartPlaceForRow counts on.
    list->AddText(FrontEndText(kCreateCharNoPlaceText), kCreateCharWhite, 0, 15, 0, 0, 2);
    if (const std::vector<PortalListEntry>* places = CreateCharStartPlaces())
        for (const PortalListEntry& place : *places)
            list->AddText(place.m_Name.c_str(), kCreateCharWhite, 0, 15, 0, 0, 2);
    list->SetSelectedIndex(0);
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
}

void CUICreateChar::SetStartPlaceForRow(int32_t row) {
    const std::vector<PortalListEntry>* places = CreateCharStartPlaces();
    // Row 0 and rows past the table leave the sheet's place as it was. Row 3 takes entry 2.
    if (!m_pSheet || row < 1 || !places || static_cast<size_t>(row) > places->size()) return;
    m_pSheet->SetStartPlace((*places)[static_cast<size_t>(row) - 1].m_Id);
}

void CUICreateChar::EmptyNameBox() {
    if (!m_pNameInput) return;
    m_pNameInput->ClearText();
    if (CUIControlEditBox* name = GetNameBox()) name->SetFocus();
}

void CUICreateChar::Prepare() {
    EmptyNameBox();
    // Without a sheet the look id is 0.
    SetLook(m_pSheet ? m_pSheet->GetChosenLookId() : 0);
}

void CUICreateChar::SetLook(uint32_t lookId) {
    CUIControlListBox* description = GetDescriptionList();
    // Emptied first, or the texts of the new race would be added below those of the last one.
    if (description) description->Clear();
    m_LookId = lookId;
    const uint32_t raceBit = CreateCharRaceBit(lookId);
    if (description)
        for (const CreateCharDescription& entry : CreateCharDescriptions())
            if (entry.raceBit == raceBit)
                for (int32_t text : entry.texts)
                    description->AddText(FrontEndText(text), kCreateCharWhite, 0, 15, 0, 0, 2);

    if (CUIControlListBox* list = GetPlaceList()) {
        const int rows = list->GetRowCount();
        for (int row = 0; row < rows; ++row) {
            CUIListBoxItem* item = list->GetRow(row);
            if (!item) continue;
            // Both states are written for each row, so rows closed for the last race open again
            // when the new race allows them.
            const bool closed = CreateCharRowClosed(raceBit, row);
            item->m_ColourIndex = closed ? kCreateCharRed : kCreateCharWhite;
            item->m_Enabled = closed ? 0 : 1;
        }
        // Comes after the loop because the loop has just painted row 1 white. The first place is
        // highlighted and becomes the choice for every race.
        if (rows > 1) {
            if (CUIListBoxItem* first = list->GetRow(1)) {
                first->m_ColourIndex = kCreateCharYellow;
                first->m_Enabled = 1;
            }
            m_PlaceChoice = 1;
        } else {
            m_PlaceChoice = CreateCharDefaultRow(raceBit);
        }
        list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
        if (CUIControlComboBox* combo = GetPlaceCombo()) combo->SetSelectedIndex(m_PlaceChoice);
    }
    // Hands the sheet the id behind the row just chosen, so that it matches what the combo box
    // shows.
    SetStartPlaceForRow(m_PlaceChoice);
    if (description)
        description->SetRect(description->m_X, description->m_Y, description->m_Width, description->m_Height);
}

// For race 0x01, row 5 becomes 0 and row 3 stays 3.
int32_t CUICreateChar::CheckPlaceRow(int32_t row) const {
    return CreateCharRowClosed(CreateCharRaceBit(m_LookId), row) ? 0 : row;
}

bool CUICreateChar::OnLButtonDown() {
    CUIControlComboBox* combo = GetPlaceCombo();
    // An open place list gets the press before the other controls, and its answer is final even
    // when it is false.
    if (combo && combo->m_Open) return combo->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // The first control that takes the press ends the search, so control order decides between
        // overlapping ones.
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTurnLeft) {
            m_TurnLeft = 1;
            // Pressing one arrow cancels the other, otherwise Update would turn the figure both
            // ways in one pass.
            m_TurnRight = 0;
        } else if (i == kTurnRight) {
            m_TurnRight = 1;
            m_TurnLeft = 0;
        }
        return true;
    }
    return false;
}

bool CUICreateChar::OnLButtonUp() {
    CUIControlComboBox* combo = GetPlaceCombo();
    if (combo && combo->m_Open) {
        if (!combo->OnLButtonUp()) return false;
        int32_t row = combo->GetSelectedIndex();
        // A negative row means nothing is selected, and picking the current row again changes
        // nothing.
        if (row >= 0 && row != m_PlaceChoice) {
            row = CheckPlaceRow(row);
            m_PlaceChoice = row;
            // Written back because CheckPlaceRow may have turned a closed row into 0, which the
            // combo box must then show.
            combo->SetSelectedIndex(row);
            // A closed row falls back to "none", so no earlier place is kept by mistake.
            if (row >= 1)
                SetStartPlaceForRow(row);
            else if (m_pSheet)
                m_pSheet->SetStartPlace(-1);
        }
        return true;
    }

    int clicked = -1;
    if (!FrontEndLButtonUp(*this, clicked)) return false;
    // The release was taken but no control was clicked, so it still counts as handled.
    if (clicked < 0) return true;
    m_TurnLeft = 0;
    m_TurnRight = 0;
    if (!m_pSheet) return true;
    switch (clicked) {
        case kPrevFace:
            // Face and hair step from the sheet's current value; the window keeps no number of its
            // own.
            m_pSheet->SetFace(m_pSheet->GetFace() - 1);
            break;
        case kNextFace:
            m_pSheet->SetFace(m_pSheet->GetFace() + 1);
            break;
        case kPrevHair:
            m_pSheet->SetHair(m_pSheet->GetHair() - 1);
            break;
        case kNextHair:
            m_pSheet->SetHair(m_pSheet->GetHair() + 1);
            break;
        case kBackButton:
            // List, combo box and m_PlaceChoice go back to row 0 together before the sheet leaves
            // for the class choice.
            if (CUIControlListBox* list = GetPlaceList()) list->SetSelectedIndex(0);
            if (combo) combo->SetSelectedIndex(0);
            m_PlaceChoice = 0;
            m_pSheet->GoToClassChoice();
            break;
        case kCreateButton:
            Create();
            break;
        case kZoomIn:
            m_pSheet->StartZoomIn();
            break;
        case kZoomOut:
            m_pSheet->StartZoomOut();
            break;
        default:
            break;
    }
    return true;
}

bool CUICreateChar::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) return true;
    return false;
}

void CUICreateChar::Update(float) {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    // Brings the focus back on any update where another input is active, so typing goes to the
    // name.
    if (m_pNameInput && pool && pool->GetActive() != m_pNameInput)
        if (CUIControlEditBox* name = GetNameBox()) name->SetFocus();
    if (!m_pSheet) return;
    // One turning step for each update while the flag is set; the elapsed time is not used.
    if (m_TurnLeft) m_pSheet->RotateLeft();
    if (m_TurnRight) m_pSheet->RotateRight();
}

bool CUICreateChar::CheckName() {
    char typed[EditControlClass::kTextBytes] = {};
    if (CUIControlEditBox* name = GetNameBox()) name->GetText(typed);
    // Zeroing first removes the tail of a longer name from an earlier attempt. The copy then stops
    // at the typed text's end or at kNameLimit bytes.
    std::memset(m_Name, 0, sizeof(m_Name));
    std::memcpy(m_Name, typed, strnlen(typed, kNameLimit));
    FontClass* font = FontClass::GetInstance();
    // Without a font object the name cannot be checked and is refused.
    const int result = font ? font->ValidateName(m_Name) : FontClass::kNameNull;
    if (result == FontClass::kNameOk) return true;
    const char* text = FrontEndText(CreateCharNameErrorText(result));
    // With an empty message text no box is shown and the typed name stays, but the creation is
    // still stopped.
    if (text[0] && m_pSheet) {
        m_pSheet->ShowErrorBox(text);
        EmptyNameBox();
    }
    return false;
}

// Needs a sheet, as it uses m_pSheet untested; OnLButtonUp reaches Create only after testing it.
bool CUICreateChar::CheckPlace() {
    const int32_t start = m_pSheet->GetStartPlace();
    const int32_t choice = m_PlaceChoice;
    const uint32_t raceBit = CreateCharRaceBit(m_LookId);
    bool wrong = false;
    // For these three races only the row counts here; the other known races are also refused when
    // the start place id is 0. Race 0x01 with row 0 gets text 77, while an open row with start
    // place -1 gets text 76.
    if (raceBit == 0x01 || raceBit == 0x02 || raceBit == 0x04)
        wrong = choice == 0 || CreateCharRowClosed(raceBit, choice);
    else if (CreateCharSouthRace(raceBit) || CreateCharNorthRace(raceBit))
        wrong = start == 0 || choice == 0 || CreateCharRowClosed(raceBit, choice);
    int32_t textId = 0;
    if (wrong)
        textId = kCreateCharWrongPlace;
    else if (start < 0)
        textId = kCreateCharNoStartPlace;
    if (textId == 0) return true;
    // A missing place stops the creation even when its message text is missing.
    if (const char* text = FrontEndText(textId); text[0]) m_pSheet->ShowErrorBox(text);
    // Row and id are dropped together, so another press without a new choice is refused too, and
    // picking the same row again counts as a change in OnLButtonUp.
    m_PlaceChoice = 0;
    m_pSheet->SetStartPlace(-1);
    return false;
}

void CUICreateChar::Create() {
    // The name comes first, so a bad name shows only its own message. CheckName also fills m_Name,
    // which is sent below.
    if (!CheckName()) return;
    if (!CheckPlace()) return;
    m_pSheet->SetNameText(m_Name);
    m_pSheet->SendCreateRequest();
}
