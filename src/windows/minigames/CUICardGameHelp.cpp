/*
 * Implements three small dialogs of the card games: a scrolling list of rules, a password prompt
 * and a banish confirmation. They share helpers that offer an event to the controls in layout
 * order, and they act on the release, not on the press. None of them closes itself: each tells its
 * owner, the root window or the lobby, which then hides it. The prompt stores the typed text
 * before it calls the lobby, and the lobby reads it back from there.
 */
#include "windows/minigames/CUICardGameHelp.h"

#include <cstring>

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameLobby.h"

namespace {

constexpr const char* kHelpClickSound = "MiniCardGame\\b_click_01.wav";

// The first control, in layout order, whose handler takes the event; -1 for none.
int HelpFirstTaking(CUIBase& window, bool (CUIControlBase::*operation)()) {
    // The search stops at the first taker, so later controls do not see the event. Null entries
    // are skipped.
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* c = window.GetControl(i); c && (c->*operation)()) return i;
    return -1;
}

void HelpDrawAll(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

bool HelpHoverAll(CUIBase& window) {
    // Unlike a click, the hover goes to every control with no early stop, and the result depends
    // only on whether the mouse is over the window.
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* c = window.GetControl(i)) c->OnMouseHover();
    return window.IsMouseOver();
}

}  // namespace

// Help.

CUICardGameHelp::CUICardGameHelp(CUICardGame* root) : CUIBase(253), m_pRoot(root) {
    if (!LoadCountedLayout(*this, "07_Card_Help.ui", kControls)) return;
    // The list stays null if the layout fails to load or control 2 is of another type; the methods
    // that use it test for that.
    m_pList = dynamic_cast<CUIControlListBox*>(GetControl(2));
    if (m_pList) m_pList->Clear();
}

bool CUICardGameHelp::OnLButtonDown() {
    return HelpFirstTaking(*this, &CUIControlBase::OnLButtonDown) >= 0;
}

bool CUICardGameHelp::OnLButtonUp() {
    const int index = HelpFirstTaking(*this, &CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Only control 1 closes the window; a release taken by another control is consumed without
    // effect.
    if (index == 1 && m_pRoot) {
        Services().Sound().PlayInterfaceSound(kHelpClickSound);
        m_pRoot->CloseHelp();
    }
    return true;
}

bool CUICardGameHelp::OnMouseMove() {
    return HelpHoverAll(*this);
}

bool CUICardGameHelp::OnMouseWheel(int delta) {
    return m_pList && m_pList->OnMouseWheel(delta);
}

void CUICardGameHelp::Draw() {
    HelpDrawAll(*this);
}

void CUICardGameHelp::Hide() {
    if (m_pList) m_pList->Clear();
    CUIBase::Hide();
}

// Screens come in pairs that share one game: states 4 and 5 both load texts 13300 to 13365, which
// makes 66 rows. The old rows are removed first, so repeated calls do not pile up.
void CUICardGameHelp::FillForScreen(int32_t screenState) {
    if (!m_pList) return;
    m_pList->Clear();
    auto add = [this](const std::string& line) { m_pList->AddText(line.c_str(), 13, 0, 15, 0, 0, 2); };
    if (screenState == 2 || screenState == 3) {
        for (int32_t id = 13200; id <= 13266; ++id) add(GameText(id));
    } else if (screenState == 4 || screenState == 5) {
        for (int32_t id = 13300; id <= 13365; ++id) add(GameText(id));
    } else if (screenState == 6 || screenState == 7) {
        for (int32_t id = 13366; id <= 13399; ++id) add(GameText(id));
        // The last two texts form a single row, so this game gets 34 + 1 = 35 rows.
        add(std::string(GameText(13400)) + GameText(13401));
    }
    m_pList->SetRect(m_pList->m_X, m_pList->m_Y, m_pList->m_Width, m_pList->m_Height);
    // Brings the list back to its first row, so an earlier scroll position does not carry over.
    m_pList->SetTopRow(0);
}

// Password.

CUICardGamePass::CUICardGamePass(CUICardGameLobby* owner) : CUIBase(253), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "07_Card_Pass.ui", kControls)) return;
    m_pEdit = dynamic_cast<CUIControlEditBox*>(GetControl(0));
    // Without the edit control the prompt can still be submitted, but the password is then empty.
    if (!m_pEdit) return;
    m_pEdit->CreateEditControl(2, m_pEdit->m_X, m_pEdit->m_Y, m_pEdit->m_Width, m_pEdit->m_Height,
                               kMaxPassword, static_cast<int>(m_pEdit->m_EditStyle));
    if (EditControlClass* input = m_pEdit->GetEditControl()) input->SetText("");
}

bool CUICardGamePass::OnLButtonDown() {
    return HelpFirstTaking(*this, &CUIControlBase::OnLButtonDown) >= 0;
}

bool CUICardGamePass::OnLButtonUp() {
    const int index = HelpFirstTaking(*this, &CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == 1) {
        Submit();
    } else if (index == 2) {
        // Cancelling forgets the stored password before the lobby closes the prompt.
        m_Password.clear();
        if (m_pOwner) m_pOwner->ClosePassword();
    }
    return true;
}

bool CUICardGamePass::OnMouseMove() {
    return HelpHoverAll(*this);
}

void CUICardGamePass::Draw() {
    HelpDrawAll(*this);
}

void CUICardGamePass::Show() {
    m_Password.clear();
    CUIBase::Show();
}

// Only the typed text is cleared here, not m_Password. JoinWithPassword hides this window before
// it calls GetPassword, so clearing the stored value at this point would send an empty password;
// Show clears it instead.
void CUICardGamePass::Hide() {
    if (EditControlClass* input = m_pEdit ? m_pEdit->GetEditControl() : nullptr) input->SetText("");
    CUIBase::Hide();
}

void CUICardGamePass::Submit() {
    m_Password.clear();
    if (EditControlClass* input = m_pEdit ? m_pEdit->GetEditControl() : nullptr) {
        char buffer[1024] = {};
        input->GetText(buffer);
        buffer[sizeof buffer - 1] = '\0';
        // At most kMaxPassword bytes are kept: "12345678" would be stored as "123456".
        m_Password.assign(buffer, strnlen(buffer, kMaxPassword));
    }
    if (m_pOwner) m_pOwner->JoinWithPassword();
}

// Banish.

CUICardGameBanish::CUICardGameBanish(CUICardGame* root) : CUIBase(253), m_pRoot(root) {
    LoadCountedLayout(*this, "07_Card_Ban1.ui", kControls);
}

bool CUICardGameBanish::OnLButtonDown() {
    return HelpFirstTaking(*this, &CUIControlBase::OnLButtonDown) >= 0;
}

bool CUICardGameBanish::OnLButtonUp() {
    const int index = HelpFirstTaking(*this, &CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Control 0 sends the banish request and then closes, control 1 only closes. Without a
    // manager, control 0 does nothing and the window stays open.
    if (index == 0 && m_pRoot && m_pRoot->GetManager()) {
        m_pRoot->GetManager()->RequestBanish();
        m_pRoot->CloseBanish();
    } else if (index == 1 && m_pRoot) {
        m_pRoot->CloseBanish();
    }
    return true;
}

void CUICardGameBanish::Draw() {
    HelpDrawAll(*this);
}
