#pragma once
// The equipment tab page: the worn equipment slots 0-6 and 9-13 and four values of the stat record.
#include "windows/hud/CCharacterTabPage.h"

class CCharacterEquipmentWindow : public CCharacterTabPage {
public:
    static constexpr const char* kLayout = "CharacterStatus1.ui";
    static constexpr int kControlCount = 20;
    static constexpr int32_t kToolText = 6491;

    explicit CCharacterEquipmentWindow(CCharacterWindowManager* manager);

protected:
    bool AcceptsDrop(const HalixItem& item) const override;
    bool MoveResult() override { return false; }
    bool KeepsOnDoubleClick(const HalixItem& item, int32_t equipSlot) const override;
    void FillTexts() override;
    void DrawSlotExtras(const HalixItem& item, const CUIControlBase& control) override;
};
