/*
 * Adds costume handling to the character tab page: four item slots, a pair of show and hide
 * buttons, and a button that opens the preview window. The buttons only send a request;
 * ShowCostumeState switches the images separately.
 */
#include "windows/hud/CCharacterCostumeWindow.h"

#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CharacterWindowLinks.h"

CCharacterCostumeWindow::CCharacterCostumeWindow(CCharacterWindowManager* manager)
    : CCharacterTabPage(manager, kLayout, kControlCount, {{0, 28}, {1, 14}, {2, 7}, {3, 8}}) {}

// Images 7 and 8 are always set opposite to 9 and 10.
void CCharacterCostumeWindow::ShowCostumeState(bool shown) {
    for (int i : {7, 8})
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(shown);
    for (int i : {9, 10})
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(!shown);
}

// The item itself is not examined; only an open item box refuses the drop.
bool CCharacterCostumeWindow::AcceptsDrop(const HalixItem&) const {
    if (!IsItemBoxOpen()) return true;
    Say(kBusyBoxText);
    return false;
}

void CCharacterCostumeWindow::OnButton(int index) {
    if (index == kShowButton || index == kHideButton) {
        CharacterWindowLinks& links = GetCharacterWindowLinks();
        const uint32_t word = links.costumeDisplayWord ? links.costumeDisplayWord() : 0;
        const bool show = index == kShowButton;
        // Nothing is sent when the costume is already in the wanted state.
        if (((word & kCostumeBit) != 0) == show) return;
        const uint32_t next = show ? word | kCostumeBit : word & ~kCostumeBit;
        uint8_t payload[4];
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01. The other bits keep their values.
        for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(next >> (8 * i));
        if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kDisplayRequest, payload);
    } else if (index == kPreviewButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kPreviewWindow, 0);
    }
}
