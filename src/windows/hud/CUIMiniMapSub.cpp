/*
 * Draws the strip of buttons that hangs under the minimap and routes their clicks to windows or to
 * callbacks. The callbacks sit in one shared MiniMapSubLinks object, and each may be unset, so it
 * is tested before being called. Draw repositions the strip on each frame and picks a look for
 * each button: plain, dimmed, pulsing or blinking. OnLButtonUp applies its own tests for features,
 * restricted areas and waiting items, so a change to a button's conditions usually concerns both
 * methods.
 */
#include "windows/hud/CUIMiniMapSub.h"

#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

namespace {

// The position in this table becomes the control index in InitControlNames, so the order must
// match the indices used by the switches below.
const char* const kMiniMapSubNames[CUIMiniMapSub::kControlCount] = {
    "CO_MEET_PLACE", "CO_QUEST_ICON", "CO_TALK_ICON", "CO_PET_ICON",
    "CO_EVENT_ICON", "CO_MALL_ICON",  "CO_TALK_TEX",  "CO_PARTY_MATCHING_ICON",
};

bool MiniMapSubFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

}  // namespace

// Moves the value by 10 and turns round at the ends. Rising from 250 gives 260, held at 255;
// falling then passes 245 down to 5, and -5 is held at 0. A full cycle from 0 back to 0 takes 52
// steps.
int CUIMiniMapSub::Pulse::Step() {
    value += rising ? 10 : -10;
    if (value <= 0) {
        value = 0;
        rising = true;
    } else if (value >= 255) {
        value = 255;
        rising = false;
    }
    return value;
}

MiniMapSubLinks& CUIMiniMapSub::Links() {
    // Created on first use and shared by all callers, so callbacks set through this reference
    // reach whichever window instance is alive.
    static MiniMapSubLinks links;
    return links;
}

CUIMiniMapSub::Pulse& CUIMiniMapSub::QuestPulse() {
    // The pulse lives outside the window object, so its phase survives the window being rebuilt.
    // The event and mall pulses are separate, letting each button keep its own phase.
    static Pulse pulse;
    return pulse;
}

CUIMiniMapSub::Pulse& CUIMiniMapSub::EventPulse() {
    static Pulse pulse;
    return pulse;
}

CUIMiniMapSub::Pulse& CUIMiniMapSub::MallPulse() {
    static Pulse pulse;
    return pulse;
}

CUIMiniMapSub::CUIMiniMapSub(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    InitControlNames();
    // Feature 183 picks the layout. Either one has to supply kControlCount controls, since Draw
    // stops after the background otherwise.
    LoadCountedLayout(*this, MiniMapSubFeature(183) ? "08_MiniMap_Sub.ui" : "MiniMap_Sub.ui", kControlCount);
}

CUIMiniMapSub* CUIMiniMapSub::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIMiniMapSub*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIMiniMapSub::InitControlNames() {
    m_ControlNames.clear();
    for (int i = 0; i < kControlCount; ++i) m_ControlNames[kMiniMapSubNames[i]] = i;
}

int32_t CUIMiniMapSub::GetControlIndexByName(std::string name) {
    const auto found = m_ControlNames.find(name);
    // An unknown name gives 0, which is also the index of CO_MEET_PLACE.
    return found == m_ControlNames.end() ? 0 : found->second;
}

void CUIMiniMapSub::SetWaitingTalkCount(int32_t count) {
    m_WaitingTalks = count;
    std::string text;
    // A count of zero leaves the text empty, so the label disappears instead of showing 0.
    if (count != 0) FontClass::FormatMoney(text, count);
    SetControlText(*this, kTalkCount, text);
}

bool CUIMiniMapSub::IsInRestrictedArea() const {
    const MiniMapSubLinks& links = Links();
    // With no callback set, the area counts as unrestricted.
    return links.inRestrictedArea && links.inRestrictedArea();
}

bool CUIMiniMapSub::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUIMiniMapSub::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIMiniMapSub::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // An observer's click is still taken, so it returns true, but it brings up a chat message in
    // place of the button's action.
    if (player && player->IsObserver()) {
        const char* text = g_pTextTable ? g_pTextTable->GetText(kObserverText) : nullptr;
        Services().Chat().AddSystemMessage(text ? text : "", 12);
        return true;
    }
    MiniMapSubLinks& links = Links();
    const bool restricted = IsInRestrictedArea();
    switch (index) {
        case kMeetPlace:
            if (!restricted && MiniMapSubFeature(149) && links.meetPlaceButton) links.meetPlaceButton();
            break;
        case kQuest:
            if (m_pWindows) m_pWindows->ToggleWindowById(kQuestWindow);
            if (m_pWindows && m_pWindows->FindWindowById(kQuestWindow) && links.refreshAvailableQuests)
                links.refreshAvailableQuests();
            break;
        case kTalk:
            if (m_WaitingTalks != 0 && links.openWaitingTalk) links.openWaitingTalk(m_WaitingTalks);
            break;
        case kPet:
            // A locked pet button takes the click and does nothing.
            if (!m_PetLocked && m_pWindows) m_pWindows->ToggleWindowById(kPetWindow);
            break;
        case kEvent:
            // Three conditions must hold together: the minimap window is found, the area is
            // unrestricted and event items are waiting.
            if (m_pWindows && m_pWindows->FindWindowById(kMiniMapWindow) && !restricted &&
                links.hasEventItems && links.hasEventItems())
                m_pWindows->ToggleWindowById(kEventWindow);
            break;
        case kMall:
            // Feature 156 opens the mall even with nothing waiting; without it, waiting mall items
            // are required.
            if (m_pWindows && !restricted &&
                (MiniMapSubFeature(156) || (links.hasMallItems && links.hasMallItems())))
                m_pWindows->ToggleWindowById(kMallWindow);
            break;
        case kPartyMatching:
            if (MiniMapSubFeature(129) && m_pWindows && m_pWindows->FindWindowById(kPartyMatchingWindow) &&
                links.partyMatchingClick)
                links.partyMatchingClick(links.partyMatchingUnavailable ? links.partyMatchingUnavailable()
                                                                        : 0);
            break;
        default:
            break;
    }
    return true;
}

bool CUIMiniMapSub::DrawButtonPicture(const CUIControlBase& button, int alpha) {
    // The button's first child image is drawn directly, because the alpha is applied to the
    // texture itself. A missing image id, texture manager, entry or texture returns false with
    // nothing drawn.
    const int32_t id = button.GetChildImageId(0);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (id == 0 || !textures) return false;
    const auto found = textures->find(id);
    if (found == textures->end()) return false;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(found->second);
    if (!texture) return false;
    return batcher.DrawTextureColor(texture, button.m_X, button.m_Y, alpha, 255, 255, 255, 2);
}

void CUIMiniMapSub::DrawPulsing(const CUIControlBase& button, Pulse& pulse) {
    // One step is taken per draw, so the pulse speed follows the frame rate.
    DrawButtonPicture(button, pulse.Step());
}

void CUIMiniMapSub::DrawButtonDimmed(const CUIControlBase& button) {
    DrawButtonPicture(button, kDimmedAlpha);
    ShowButtonToolTip(button);
}

void CUIMiniMapSub::ShowButtonToolTip(const CUIControlBase& button) {
    // The cast drops const so that the tip can be shown. A control that is not a CUIControlButton
    // gives null and gets no tip.
    auto* tipped = dynamic_cast<CUIControlButton*>(const_cast<CUIControlBase*>(&button));
    const CUIControlBase* hoverArea = button.GetChild(1);
    if (!tipped || !hoverArea || !IsMouseOverControl(hoverArea) || tipped->m_ToolTip.empty() ||
        !tipped->m_ShowToolTip)
        return;
    tipped->ShowToolTip();
}

void CUIMiniMapSub::PlaceBelowMiniMap() {
    const CUIBase* minimap = m_pWindows ? m_pWindows->FindWindowById(kMiniMapWindow) : nullptr;
    // A minimap without a size (no layout read yet) would put the strip off the screen.
    if (minimap && minimap->m_Width > 0 && minimap->m_Height > 0)
        SetPosition(minimap->m_X + minimap->m_Width - m_Width, minimap->m_Y + minimap->m_Height);
}

void CUIMiniMapSub::Draw() {
    // Done on each frame, before anything is drawn, so the strip follows a minimap that moves or
    // changes size.
    PlaceBelowMiniMap();
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The loop below uses the fixed indices and dereferences the buttons, so an incomplete layout
    // stops here.
    if (GetControlCount() != kControlCount) return;
    const bool restricted = IsInRestrictedArea();
    const MiniMapSubLinks& links = Links();
    const bool minimap = m_pWindows && m_pWindows->FindWindowById(kMiniMapWindow);
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* button = GetControl(i);
        switch (i) {
            case kMeetPlace:
                if (restricted)
                    DrawButtonDimmed(*button);
                else
                    DrawControl(button);
                break;
            case kQuest:
                if (!m_QuestSteady)
                    DrawPulsing(*button, QuestPulse());
                else
                    DrawControl(button);
                break;
            case kTalk:
                // From zero, the button is plain for 10 frames and highlighted for the next 11;
                // the count restarts at 21. The frame count does not advance while m_TalkBlink is
                // off.
                if (m_TalkBlink && ++m_BlinkFrames > 10) {
                    const uint8_t hover = button->m_Hover;
                    // Hover is forced just for this one draw and then put back, so the blink does
                    // not pass for a real mouse hover.
                    button->m_Hover = 1;
                    DrawControl(button);
                    button->m_Hover = hover;
                    if (m_BlinkFrames > 20) m_BlinkFrames = 0;
                } else {
                    DrawControl(button);
                }
                break;
            case kEvent:
            case kMall: {
                // Without a minimap window these two buttons are not drawn at all.
                if (!minimap) break;
                const bool waiting = i == kEvent ? links.hasEventItems && links.hasEventItems()
                                                 : links.hasMallItems && links.hasMallItems();
                // Restriction is tested first, so waiting items do not pulse inside a restricted
                // area.
                if (restricted)
                    DrawButtonDimmed(*button);
                else if (waiting)
                    DrawPulsing(*button, i == kEvent ? EventPulse() : MallPulse());
                else
                    DrawControl(button);
                break;
            }
            case kPartyMatching:
                if (!MiniMapSubFeature(129)) {
                    // With feature 129 off the button is drawn plain. With it on, the button
                    // appears only if the party matching window is found.
                    DrawControl(button);
                } else if (m_pWindows && m_pWindows->FindWindowById(kPartyMatchingWindow)) {
                    const int32_t reason =
                        links.partyMatchingUnavailable ? links.partyMatchingUnavailable() : 0;
                    if (reason != 0) {
                        DrawButtonPicture(*button, kDimmedAlpha);
                        // The dimmed picture bypasses DrawControl, so the tip has to be shown
                        // separately while the button is hovered.
                        if (button->m_Hover) ShowButtonToolTip(*button);
                    } else {
                        DrawControl(button);
                    }
                }
                break;
            default:
                DrawControl(button);
                break;
        }
    }
}

void CUIMiniMapSub::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // The controls are placed from the window position, so they have to be arranged again after
    // each move.
    ArrangeControls();
}
