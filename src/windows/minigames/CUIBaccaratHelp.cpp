/*
 * Shows one of five help pictures at a time and pages between them with buttons that differ by
 * page. m_HelpPage decides everything: Draw uses it to choose which controls appear and are
 * enabled, and OnLButtonUp checks it again before moving. Leaving goes through the owner's
 * SwitchPage(0), which brings back the channel page.
 */
#include "windows/minigames/CUIBaccaratHelp.h"

#include "ui/CUIControlBase.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/BaccaratPageKit.h"
#include "windows/minigames/CBaccaratPageHost.h"

namespace {

enum class HelpControlState { Skipped, Disabled, Drawn };

// Controls 2-6 are the pictures of pages 1-5; 7/8 the buttons of page 1, 9/10 of pages 2-4, 11/12 of page 5.
HelpControlState HelpControlOnPage(int control, int page) {
    // Controls 0 and 1 belong to every page. Picture control 4, for example, is drawn on page 3
    // because 4 - 1 = 3.
    if (control <= 1) return HelpControlState::Drawn;
    if (control <= 6) return control - 1 == page ? HelpControlState::Drawn : HelpControlState::Skipped;
    const int buttonsPage = control <= 8 ? 1 : control <= 10 ? 2 : 5;
    const bool mine = buttonsPage == 2 ? page >= 2 && page <= 4 : page == buttonsPage;
    return mine ? HelpControlState::Drawn : HelpControlState::Disabled;
}

}  // namespace

CUIBaccaratHelp::CUIBaccaratHelp(CBaccaratPageHost* owner) : CUIBase(kPageId), m_Owner(owner) {
    LoadCountedLayout(*this, kLayoutFile, kControlCount);
}

bool CUIBaccaratHelp::OnLButtonDown() {
    return baccaratpage::FirstTaking(*this, true) >= 0;
}

bool CUIBaccaratHelp::OnLButtonUp() {
    const int index = baccaratpage::FirstTaking(*this, false);
    // The click sound is limited to the controls that act below.
    if (index == 1 || (index >= 7 && index <= 12)) baccaratpage::Click();
    const auto toChannels = [this] {
        if (m_Owner) m_Owner->SwitchPage(0);
    };
    switch (index) {
        case 1:
            // Leaving this way keeps m_HelpPage, so help reopens on the same page; buttons 8 and
            // 12 set it back to 1.
            toChannels();
            break;
        case 7:
            if (m_HelpPage == 1) m_HelpPage = 2;
            break;
        case 8:
            if (m_HelpPage == 1) toChannels();
            m_HelpPage = 1;
            break;
        case 9:
            if (m_HelpPage > 1) --m_HelpPage;
            break;
        case 10:
            if (m_HelpPage < 5) ++m_HelpPage;
            break;
        case 11:
            if (m_HelpPage == 5) m_HelpPage = 4;
            break;
        case 12:
            if (m_HelpPage == 5) toChannels();
            m_HelpPage = 1;
            break;
        default:
            break;
    }
    return index >= 0;
}

bool CUIBaccaratHelp::OnMouseMove() {
    return baccaratpage::HoverAll(*this);
}

void CUIBaccaratHelp::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c) continue;
        // A button of another page is disabled as well as left undrawn, so the enabled state
        // follows the page of the last Draw.
        switch (HelpControlOnPage(i, m_HelpPage)) {
            case HelpControlState::Skipped:
                break;
            case HelpControlState::Disabled:
                c->SetEnable(false);
                break;
            case HelpControlState::Drawn:
                c->SetEnable(true);
                DrawControl(c);
                break;
        }
    }
}

// The arguments are ignored: the page centres itself wherever the window is moved.
void CUIBaccaratHelp::SetPosition(int, int) {
    baccaratpage::Centre(*this);
}
