/*
 * Turns clicks on the panel into requests to the sheet and runs two modal child dialogs, one for
 * deleting and one for sealing. Mouse input goes to an open dialog first, the delete dialog before
 * the seal dialog, and reaches the panel's own controls when neither is open. A click on delete or
 * seal just opens the dialog; Update polls its answer later, passes it to the sheet and destroys
 * the dialog. Character data is read from the sheet's selected slot while drawing, so no copy is
 * kept here. Control indexes are positions in the layout, so clicking, button refresh and text
 * filling check the control count first.
 */
#include "frontend/CUISelectCharacter.h"

#include <cinttypes>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/SelectPlayerSheetClass3.h"
#include "net/ScreenChangeRequest.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/EditControlClass.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int32_t kSelectCharDeleteTitle = 52;
constexpr int32_t kSelectCharWrongName = 11;
constexpr int32_t kSelectCharSealTitle = 2040;
constexpr int32_t kSelectCharSealLine1 = 2038;
constexpr int32_t kSelectCharSealLine2 = 2039;
constexpr int32_t kSelectCharSealConfirm = 1500302;
constexpr int32_t kSelectCharNoRegion = 2045;

// A missing variable manager counts as off; any value other than zero counts as on.
bool SelectCharSealModeOn() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("ZERAVSEAL_MODE") != 0.0f;
}

// Slots run from 0 to 3. A negative value or 4 counts as no character picked, so callers test here
// before using the slot with the sheet.
bool SelectCharValidSlot(int32_t slot) {
    return slot >= 0 && slot < 4;
}

}  // namespace

CUISelectCharacter::CUISelectCharacter(SelectPlayerSheetClass3* sheet)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {
    if (!LoadFrontEndLayout(*this, "SelectPlayer_1.ui")) return;
    // With a different number of controls the enum's indexes could point at the wrong ones, so the
    // window is marked as not openable and its fonts are left alone.
    if (GetControlCount() != kControlCount) {
        m_Openable = 0;
        return;
    }
    // Relies on the four text boxes being neighbours in the enum, 4 to 7. The cast skips a control
    // that is missing or of another type.
    for (int index = kNameBox; index <= kLocationBox; ++index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index));
        if (!box) continue;
        if (index == kNameBox) box->m_BoldFlag = 1;
        box->SetFont(kTextFontSize);
    }
}

// Defined here because the header only forward-declares CUIChildDlg, and the unique_ptr members
// need the complete type to delete it.
CUISelectCharacter::~CUISelectCharacter() = default;

void CUISelectCharacter::ResetButton(int index, bool enable) {
    if (CUIControlBase* button = GetControl(index)) {
        button->ResetMouseStates();
        button->SetEnable(enable);
    }
}

// Sets the state for no picked character: start and delete stay off until EnablePickButtons.
// Create depends on a free slot, and seal needs either the feature switch or the variable, not
// both.
void CUISelectCharacter::RefreshButtons() {
    if (GetControlCount() != kControlCount) return;
    ResetButton(kStartButton, false);
    ResetButton(kDeleteButton, false);
    ResetButton(kCreateButton, !m_pSheet->AllSlotsUsed());
    ResetButton(kSealButton, CFeatureSwitch::Instance().IsEnabled(kSealFeature) || SelectCharSealModeOn());
}

void CUISelectCharacter::EnablePickButtons() {
    if (GetControlCount() != kControlCount) return;
    ResetButton(kStartButton, true);
    ResetButton(kDeleteButton, true);
}

void CUISelectCharacter::ShowDeleteDialog() {
    // An earlier dialog is closed first, because assigning over the pointer would destroy it
    // without the Hide call.
    CloseDeleteDialog();
    m_pDeleteDialog =
        std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 0, 0, FrontEndText(kSelectCharDeleteTitle), 0, true,
                                      true, true, false, int16_t{kDeleteNameLimit});
    m_pDeleteDialog->CenterOnScreen();
    m_pDeleteDialog->Show();
}

// Shows one of two texts: the confirmation with name and value when the selected character has a
// pending seal and its slot is valid, otherwise the two general lines.
void CUISelectCharacter::ShowSealDialog() {
    CloseSealDialog();
    m_pSealDialog = std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 0, 0, FrontEndText(kSelectCharSealTitle),
                                                  0, true, true, false);
    const int32_t slot = m_pSheet->GetSelectedSlot();
    if (m_pSheet->IsSealPendingSelected() && SelectCharValidSlot(slot)) {
        // Zeroed so that the message is empty, not random bytes, when there is no text table.
        char text[1024] = {};
        const std::string name = m_pSheet->GetSlotName(slot);
        // The value is 64-bit unsigned, as the server's confirmation carries it.
        if (g_pTextTable)
            g_pTextTable->FormatText(kSelectCharSealConfirm, text, sizeof(text), "%s,%" PRIu64, name.c_str(),
                                     m_pSheet->GetSealPendingValue());
        m_pSealDialog->SetMessage(text, 13);
    } else {
        m_pSealDialog->SetMessage(FrontEndText(kSelectCharSealLine1), 13);
        m_pSealDialog->SetMessage(FrontEndText(kSelectCharSealLine2), 13);
    }
    m_pSealDialog->CenterOnScreen();
    m_pSealDialog->Show();
}

void CUISelectCharacter::CloseDeleteDialog() {
    if (!m_pDeleteDialog) return;
    m_pDeleteDialog->Hide();
    m_pDeleteDialog.reset();
}

void CUISelectCharacter::CloseSealDialog() {
    if (!m_pSealDialog) return;
    m_pSealDialog->Hide();
    m_pSealDialog.reset();
}

bool CUISelectCharacter::OnLButtonDown() {
    // The dialog's answer is returned even when it is false, so a press beside an open dialog does
    // not fall through to the panel.
    if (m_pDeleteDialog) return m_pDeleteDialog->OnLButtonDown();
    if (m_pSealDialog) return m_pSealDialog->OnLButtonDown();
    if (GetControlCount() != kControlCount) return false;
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonDown()) return true;
    return false;
}

bool CUISelectCharacter::OnLButtonUp() {
    if (m_pDeleteDialog) return m_pDeleteDialog->OnLButtonUp();
    if (m_pSealDialog) return m_pSealDialog->OnLButtonUp();
    if (GetControlCount() != kControlCount) return false;
    int clicked = -1;
    // The search ends at the first control that takes the release, so one release starts at most
    // one action.
    for (int i = 0; i < GetControlCount() && clicked < 0; ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonUp()) clicked = i;
    if (clicked < 0) return false;
    PlayFrontEndSound("click.wav");
    switch (clicked) {
        case kStartButton:
            m_pSheet->EnterGame();
            break;
        case kCreateButton:
            // Asked again here because the button's enabled state dates from the last
            // RefreshButtons.
            if (!m_pSheet->AllSlotsUsed())
                g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kCreatePlayer2, true);
            break;
        case kDeleteButton:
            ShowDeleteDialog();
            break;
        case kExitButton:
            RequestClientQuit();
            break;
        case kSealButton:
            ShowSealDialog();
            break;
        default:
            break;
    }
    // A release taken by a text box also counts as handled, through the default case.
    return true;
}

bool CUISelectCharacter::OnMouseMove() {
    if (m_pDeleteDialog) return m_pDeleteDialog->OnMouseMove();
    if (m_pSealDialog) return m_pSealDialog->OnMouseMove();
    FrontEndHoverControls(*this);
    return false;
}

void CUISelectCharacter::Update(float elapsedSeconds) {
    if (m_pDeleteDialog) {
        // This call may destroy the dialog, which is why the pointer is tested again before its
        // result is read.
        UpdateDeleteDialog(elapsedSeconds);
        // The seal dialog waits while the player still types a name.
        if (m_pDeleteDialog && m_pDeleteDialog->GetResult() == CUIChildDlg::kNoAnswer) return;
    }
    if (m_pSealDialog) UpdateSealDialog(elapsedSeconds);
}

// Acts on the polled answer. Cancel closes the dialog, and OK compares the typed text with the
// selected slot's name byte by byte, so upper and lower case matter. After a mismatch the dialog
// stays open, emptied and focused for another try.
void CUISelectCharacter::UpdateDeleteDialog(float elapsedSeconds) {
    m_pDeleteDialog->Update(elapsedSeconds);
    const int32_t result = m_pDeleteDialog->GetResult();
    if (result == CUIChildDlg::kCancel) {
        CloseDeleteDialog();
        return;
    }
    if (result != CUIChildDlg::kOk) return;

    char typed[EditControlClass::kTextBytes] = {};
    if (EditControlClass* edit = m_pDeleteDialog->GetEditBox()) edit->GetText(typed);
    // Takes at most 63 bytes, so the length does not depend on a terminator within that range.
    const std::string name(typed, strnlen(typed, kMaxTypedName));
    const int32_t slot = m_pSheet->GetSelectedSlot();
    // Without a valid slot the expected name is empty, so empty input passes the comparison; the
    // slot test further down then keeps a delete request from being sent and the dialog just
    // closes.
    const std::string expected = SelectCharValidSlot(slot) ? m_pSheet->GetSlotName(slot) : std::string();
    if (name != expected) {
        m_pSheet->ShowGateError(kSelectCharWrongName);
        m_pDeleteDialog->ClearInput();
        if (EditControlClass* edit = m_pDeleteDialog->GetEditBox()) edit->SetFocus();
        return;
    }
    if (SelectCharValidSlot(slot)) {
        m_pSheet->RequestDelete(slot);
        ResetButton(kDeleteButton, true);
    }
    CloseDeleteDialog();
}

// Sealing takes two rounds through this dialog: without a pending seal OK sends the request, and
// with one OK sends the confirmation. While there is no answer the dialog stays open.
void CUISelectCharacter::UpdateSealDialog(float elapsedSeconds) {
    m_pSealDialog->Update(elapsedSeconds);
    const int32_t result = m_pSealDialog->GetResult();
    if (result == CUIChildDlg::kOk) {
        if (m_pSheet->IsSealPendingSelected())
            m_pSheet->RequestSealConfirm();
        else
            m_pSheet->RequestSeal();
    }
    if (result == CUIChildDlg::kOk || result == CUIChildDlg::kCancel) CloseSealDialog();
}

void CUISelectCharacter::FillTextBoxes() {
    CUIControlTextBox* boxes[4] = {};
    for (int i = 0; i < 4; ++i) boxes[i] = dynamic_cast<CUIControlTextBox*>(GetControl(kNameBox + i));
    const int32_t slot = m_pSheet->GetSelectedSlot();
    // Clearing the boxes keeps the previous character's data from staying on screen.
    if (!SelectCharValidSlot(slot)) {
        for (CUIControlTextBox* box : boxes)
            if (box) box->SetText("");
        return;
    }
    const GateCharacterSlot& record = m_pSheet->GetSlot(slot);
    if (boxes[0]) boxes[0]->SetText(record.name);
    if (boxes[1]) {
        char level[16];
        std::snprintf(level, sizeof(level), "%d", static_cast<int>(record.level));
        boxes[1]->SetText(level);
    }
    if (boxes[2]) boxes[2]->SetText(g_pTextTable ? g_pTextTable->GetClassText(record.typeWord) : "");
    if (boxes[3]) {
        const RegionEntry* region = nullptr;
        // The words hold the raw bits of floats, so they are reinterpreted, not converted:
        // 0x3F800000 becomes 1.0, where a conversion would give 1065353216. The lookup uses x and
        // z and leaves out the height.
        if (CRegionAttrMap* regions = GetRegionAttrMap())
            region = // The location's three words are the floats x, y, z.
            regions->GetRegionAt(std::bit_cast<float>(record.values[0]), std::bit_cast<float>(record.values[2]));
        // No map, no region at that place and a region without a display name all end in the same
        // fallback text.
        boxes[3]->SetText(region && !region->displayName.empty() ? region->displayName.c_str()
                                                                 : FrontEndText(kSelectCharNoRegion));
    }
}

void CUISelectCharacter::Draw() {
    DrawFrontEndBackControls(*this);
    // Filled before the controls are drawn so that this frame shows the current selection. The
    // dialogs come last and so lie over the panel.
    if (GetControlCount() == kControlCount) FillTextBoxes();
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_pDeleteDialog) m_pDeleteDialog->Draw();
    if (m_pSealDialog) m_pSealDialog->Draw();
}
