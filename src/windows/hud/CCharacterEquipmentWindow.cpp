/*
 * Supplies what the equipment page adds to CCharacterTabPage: its control-to-slot table, its rules
 * for dropped and double-clicked items, four capped stat values and the stack count drawn over a
 * slot. The base class is given the slot table at construction and reaches the rest through the
 * overrides.
 */
#include "windows/hud/CCharacterEquipmentWindow.h"

#include <cstdio>

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "ui/CUIControlBase.h"
#include "ui/FontClass.h"

namespace {

// Controls 0 to 6 match their slots, while controls 7 to 11 skip slots 7 and 8, which belong to
// the costume page. Control 7 therefore stands for slot 9 and control 11 for slot 13.
std::vector<CCharacterTabPage::SlotControl> EquipmentPageSlots() {
    std::vector<CCharacterTabPage::SlotControl> slots;
    for (int i = 0; i <= 6; ++i) slots.push_back({i, i});
    for (int i = 7; i <= 11; ++i) slots.push_back({i, i + 2});
    return slots;
}

constexpr int kEquipmentValueBoxes[4] = {13, 15, 17, 19};
constexpr int kEquipmentCountFont = 2;
constexpr int kEquipmentCountAlign = 7;
constexpr uint32_t kEquipmentCountColour = 0xFFFFFFFF;

}  // namespace

CCharacterEquipmentWindow::CCharacterEquipmentWindow(CCharacterWindowManager* manager)
    : CCharacterTabPage(manager, kLayout, kControlCount, EquipmentPageSlots()) {}

bool CCharacterEquipmentWindow::AcceptsDrop(const HalixItem& item) const {
    const int32_t equipClass = EquipClassOf(item);
    // Classes 18 to 27 are refused before the item box is looked at, so such an item gets the tool
    // message even while a box is open.
    if (equipClass >= 18 && equipClass <= 27) {
        Say(kToolText);
        return false;
    }
    if (IsItemBoxOpen()) {
        Say(kBusyBoxText);
        return false;
    }
    return true;
}

bool CCharacterEquipmentWindow::KeepsOnDoubleClick(const HalixItem& item, int32_t equipSlot) const {
    return equipSlot == 6 && item.GetAttribute(0) == 1;
}

void CCharacterEquipmentWindow::FillTexts() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    // Without a stat record the boxes keep the text they had.
    if (!stats) return;
    for (int i = 0; i < 4; ++i) {
        // Values above 100 show as 100, and 0 leaves the box blank instead of printing a zero.
        const int value = stats->m_F[i] > 100 ? 100 : stats->m_F[i];
        char text[8] = "";
        if (value != 0) std::snprintf(text, sizeof(text), "%d", value);
        SetBoxText(kEquipmentValueBoxes[i], text);
    }
}

void CCharacterEquipmentWindow::DrawSlotExtras(const HalixItem& item, const CUIControlBase& control) {
    const int32_t stack = item.GetCurStack();
    FontClass* fonts = FontClass::GetInstance();
    // A single item carries no number; counts start at 2.
    if (stack < 2 || !fonts) return;
    // A strip 30 wide and 10 high, starting 22 below the control's top edge.
    const RECT rect{control.m_X + 2, control.m_Y + 22, control.m_X + 32, control.m_Y + 32};
    fonts->PutStringToRect(kEquipmentCountFont, rect, kEquipmentCountAlign, kEquipmentCountColour, 2, "%d",
                           static_cast<int>(stack));
}
