#pragma once
// The costume tab page: the costume slots (28, 14, 7, 8), the show and hide buttons of the costume
// display and the button that opens the costume preview (314).
#include "windows/hud/CCharacterTabPage.h"

class CCharacterCostumeWindow : public CCharacterTabPage {
public:
    static constexpr const char* kLayout = "CharacterStatus2.ui";
    static constexpr int kControlCount = 11;
    static constexpr int kShowButton = 4;
    static constexpr int kHideButton = 5;
    static constexpr int kPreviewButton = 6;
    static constexpr int32_t kPreviewWindow = 314;
    static constexpr uint16_t kDisplayRequest = 0x1A16;
    static constexpr uint32_t kCostumeBit = 0x10;

    explicit CCharacterCostumeWindow(CCharacterWindowManager* manager);

    void ShowCostumeState(bool shown);

protected:
    bool AcceptsDrop(const HalixItem& item) const override;
    bool ConfirmsFirst() const override { return false; }
    void OnButton(int index) override;
};
