#pragma once
// The lobby of the high stakes: the ordinary lobby's controls plus five stake-tier filter buttons.
#include "windows/minigames/CUICardGameLobby.h"

class CUICardGameLobbyHighRanking : public CUICardGameLobby {
public:
    static constexpr int kControlCount = 41;
    static constexpr int kFirstFilter = 36;

    CUICardGameLobbyHighRanking(CUICardGame* root, int32_t roomType);

    void Update(float seconds) override;
    void Show() override;
    void Click(int index) override;

    void SetStakeFilter(int32_t value);
    void HighlightStakeFilter();
    // The filter button drawn pressed for a stake filter.
    static int FilterButtonOf(int32_t filter);
    // The layout file of a room type ("" for none).
    static const char* LayoutFile(int32_t roomType);

    CUIControlButton* m_pFilterButtons[5] = {};

protected:
    bool IsActionControl(int index) const override;
};
