/*
 * Declares the help page, which keeps its own page number from 1 to 5 and turns to its owner just
 * to switch back to the channel list.
 */
#pragma once
// Page 3 of the baccarat window: five help pictures paged with buttons.
#include <cstdint>

#include "ui/CUIBase.h"

class CBaccaratPageHost;

class CUIBaccaratHelp : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kControlCount = 13;
    static constexpr const char* kLayoutFile = "Bakara_Help.ui";

    explicit CUIBaccaratHelp(CBaccaratPageHost* owner);

    uint16_t GetHelpPage() const { return m_HelpPage; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

private:
    CBaccaratPageHost* m_Owner;
    // Stays within 1 to 5; survives closing the window.
    uint16_t m_HelpPage = 1;
};
