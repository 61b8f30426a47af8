/*
 * Edits the loot options of the local player's item pet as a bit mask, one bit per option
 * checkbox. Show copies the pet's options into m_pickmask and the boxes; clicks then change only
 * this working copy, and confirm sends it. Loading and toggling end in UpdateLimits, which caps
 * the number of chosen options by pet level. Hide clears the copy, so the next Show starts from
 * the pet's own options again.
 */
#include "windows/pets/CUIPetLootPickOpt.h"

#include <bitset>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/pets/ItemPetMessages.h"

CUIPetLootPickOpt::CUIPetLootPickOpt(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    if (!LoadCountedLayout(*this, "Pet_4.ui", kControlCount)) return;
    SetRect(m_X, m_Y, m_Width, m_Height);
}

// Maps a control index to its option bit; 0 means the control is no option or the index is out of
// range. The 13 options fill bits 0 to 12 in an order unlike the controls': control 2 gives
// 0x0010, control 16 gives 0x0001.
uint32_t CUIPetLootPickOpt::BitOfControl(int control) {
    static constexpr uint32_t kBits[kControlCount] = {0,      0,      0x0010, 0x0020, 0x0040, 0x0100,
                                                      0x0008, 0x0800, 0x0200, 0,      0,      0x0004,
                                                      0x0080, 0x0400, 0x1000, 0x0002, 0x0001};
    return control >= 0 && control < kControlCount ? kBits[control] : 0;
}

// Level 3 allows 13, which is every option in the table; levels other than 2 and 3 get 3.
int CUIPetLootPickOpt::LimitOfLevel(int32_t level) {
    return level == 2 ? 7 : level == 3 ? 13 : 3;
}

void CUIPetLootPickOpt::LoadOptions() {
    const ItemPetEntity* pet = FindItemPet(CPlayer::GetLocalPlayer());
    if (!pet) return;
    m_pickmask = pet->GetLootOptions();
    for (int i = 0; i < kControlCount; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(i)); box && BitOfControl(i))
            box->SetChecked((m_pickmask & BitOfControl(i)) != 0);
    // Must follow the loop, as the limits are worked out from the boxes' checked state.
    UpdateLimits();
}

void CUIPetLootPickOpt::UpdateLimits() {
    const ItemPetEntity* pet = FindItemPet(CPlayer::GetLocalPlayer());
    // Counts set bits: mask 0x0013 has three, so at level 1 no further option is allowed, while at
    // level 2 four more are.
    const int chosen = static_cast<int>(std::bitset<16>(m_pickmask & 0xFFFF).count());
    const bool allowed = chosen < LimitOfLevel(pet ? pet->GetLevel() : 1);
    for (int i = 0; i < kControlCount; ++i) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(i));
        if (!box || !BitOfControl(i)) continue;
        // Checked boxes stay usable at the limit, so the player can clear one and bring the hidden
        // ones back.
        const bool on = box->IsChecked() || allowed;
        box->SetVisible(on);
        box->SetEnable(on);
    }
}

void CUIPetLootPickOpt::ToggleOption(int control) {
    auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control));
    if (!box || !FindItemPet(CPlayer::GetLocalPlayer())) return;
    if (box->IsChecked())
        m_pickmask |= BitOfControl(control);
    else
        m_pickmask &= ~BitOfControl(control);
    UpdateLimits();
}

bool CUIPetLootPickOpt::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

bool CUIPetLootPickOpt::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kConfirm) {
            Services().Sound().PlayInterfaceSound("click.wav");
            // The mask goes out before the close because Hide zeroes it.
            if (CPlayer::GetLocalPlayer()) SendItemPetLootOption(m_pickmask);
            if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
            return false;
        }
        if (i == kCancelA || i == kCancelB) {
            Services().Sound().PlayInterfaceSound("click.wav");
            m_pickmask = 0;
            if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
            return false;
        }
        if (BitOfControl(i)) ToggleOption(i);
    }
    return false;
}

void CUIPetLootPickOpt::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIPetLootPickOpt::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIPetLootPickOpt::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIPetLootPickOpt::Show() {
    m_Visible = 1;
    LoadOptions();
}

void CUIPetLootPickOpt::Hide() {
    m_Visible = 0;
    m_pickmask = 0;
}

// The size arguments are ignored; the window keeps its own width and height.
void CUIPetLootPickOpt::SetRect(int x, int y, int, int) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUIPetLootPickOpt::KeepPositionOnResize() {
    RescaleToScreen();
    SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIPetLootPickOpt::ResetToLayoutPosition() {
    ApplyAnchor(m_AnchorKind);
    SetRect(m_X, m_Y, m_Width, m_Height);
}
