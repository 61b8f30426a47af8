#pragma once
// The lobby of the ordinary stakes: its layout, the bound controls and the clicks of its buttons.
#include "windows/minigames/CUICardGameLobby.h"

class CUICardGameLobbyLowerRanking : public CUICardGameLobby {
public:
    CUICardGameLobbyLowerRanking(CUICardGame* root, int32_t roomType);

    void Click(int index) override;

    // The layout file of a room type ("" for none) and its control count, with feature 173 on or off.
    static const char* LayoutFile(int32_t roomType, bool newLayout);

protected:
    bool IsActionControl(int index) const override;
};
