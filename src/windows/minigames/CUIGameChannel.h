#pragma once
// Page 0 of the baccarat window: the six channels with their figures and the player's chips, entering a
// channel, and leaving the baccarat game back to the card-game window.
#include <cstdint>

#include "ui/CUIBase.h"

class CBaccaratPageHost;

class CUIGameChannel : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kControlCount = 9;
    static constexpr int kList = 2, kBoothButton = 3, kHelpButton = 4, kEnterButton = 5;
    static constexpr int kChipsText = 7, kAmountText = 8;
    static constexpr const char* kLayoutFile = "Bakara_Channel.ui";
    static constexpr int64_t kStakes[6] = {100000, 1000000, 5000000, 10000000, 50000000, 100000000};

    explicit CUIGameChannel(CBaccaratPageHost* owner);

    void FillChannelList();
    void SwitchToRoom();
    void LeaveBaccarat();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    void SelectRow();

    CBaccaratPageHost* m_Owner;
};
