#pragma once
// The lobby of the ordinary stakes: its layout, the bound controls and the clicks of its buttons.
#include "windows/minigames/CUICardGameLobby.h"

class CUICardGameLobbyLowerRanking : public CUICardGameLobby {
public:
    CUICardGameLobbyLowerRanking(CUICardGame* root, int32_t roomType);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    // The action of a clicked control.
    void Click(int index);

    // The layout file of a room type ("" for none) and its control count, with feature 173 on or off.
    static const char* LayoutFile(int32_t roomType, bool newLayout);
};
