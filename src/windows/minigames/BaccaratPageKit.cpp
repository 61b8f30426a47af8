/*
 * Locates the baccarat host window and carries out the small jobs the baccarat pages share:
 * sounds, chat lines, money texts, centring and mouse checks. The helpers hold no state of their
 * own; each call asks the services, the window or the local player afresh. Lookups that can come
 * back empty are checked, so a missing window manager, input device or player gives null, false or
 * 0.
 */
#include "windows/minigames/BaccaratPageKit.h"

#include <cstdint>

#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "windows/minigames/CBaccaratPageHost.h"

CBaccaratPageHost* CBaccaratPageHost::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // A window 218 of another class also gives null, so callers test one result for both cases.
    return windows ? dynamic_cast<CBaccaratPageHost*>(windows->FindWindowById(218)) : nullptr;
}

namespace baccaratpage {

void Click() {
    Services().Sound().PlayInterfaceSound(kClickSound);
}

void Say(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(GameText(textId), kind);
}

void SetMoneyText(CUIBase& window, int index, int64_t amount) {
    auto* text = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
    if (!text) return;
    std::string out;
    FontClass::FormatMoney(out, amount);
    text->SetText(out);
}

void Centre(CUIBase& window) {
    // The halves are cut separately: a 301 wide window on a 1024 wide screen starts at 512 - 150 =
    // 362. The position comes first so that the controls are arranged for the new place.
    window.m_X = g_UIScreenWidth / 2 - window.m_Width / 2;
    window.m_Y = g_UIScreenHeight / 2 - window.m_Height / 2;
    window.ArrangeControls();
}

int FirstTaking(CUIBase& window, bool down) {
    return window.FirstControlTaking(down ? &CUIControlBase::OnLButtonDown : &CUIControlBase::OnLButtonUp);
}

bool HoverAll(CUIBase& window) {
    // No early exit here: a control the mouse has left must hear of it too.
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* c = window.GetControl(i)) c->OnMouseHover();
    return MouseOnWindow(window);
}

bool MouseOnWindow(const CUIBase& window) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && window.IsPointInside(input->GetMouseX(), input->GetMouseY());
}

int64_t LocalMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return 0;
    // The stored money is unsigned; a plain cast above INT64_MAX would come out negative, so it is
    // capped.
    return stats->m_Money > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                             : static_cast<int64_t>(stats->m_Money);
}

}  // namespace baccaratpage
