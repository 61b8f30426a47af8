/*
 * Builds the bar's controls from "MainMenuBar.ui", ties their indexes to window ids and turns
 * mouse events on them into window toggles, slides, explanation popups and dragged shortcut icons.
 * Mouse events reach the controls in index order, and TakesPart narrows left clicks, hovering and
 * drawing to those that count in the expanded or collapsed state. A click only starts a slide;
 * Update advances it and flips the expanded flag when it ends, and Draw shows the moving strip in
 * the meantime. The id table filled at construction is shared by clicks, popups, picture lookups
 * and shortcut icons.
 */
#include "windows/hud/CMainMenuBar.h"

#include <map>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/market/CMenuExplain.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr uint32_t kMenuBarGuildWindowFeature = 93;
constexpr uint32_t kMenuBarStoreSearchFeature = 85;
constexpr uint32_t kMenuBarHelpWindowFeature = 115;
constexpr int32_t kMenuBarStoreSearchOffText = 106;
constexpr int32_t kMenuBarPrisonText = 1900091;
constexpr int32_t kMenuBarNoGuildText = 7736;
constexpr int kMenuBarFeedbackKind = 12;

// Refused clicks print their reason as a chat feedback line and count as not taken.
bool MenuBarRefuse(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), kMenuBarFeedbackKind);
    return false;
}

// False when there is no local player or no region map, so the buttons stay usable then.
bool MenuBarPlayerInPrison() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return player && regions && regions->IsInPrison(player->GetPosition());
}

// These five buttons are refused while the player is in prison; the rest, such as the inventory or
// options, still work there.
bool MenuBarRefusedInPrison(int index) {
    switch (index) {
        case CMainMenuBar::kQuest:
        case CMainMenuBar::kParty:
        case CMainMenuBar::kGuild:
        case CMainMenuBar::kClientStoreSearch:
        case CMainMenuBar::kFindFriend:
            return true;
        default:
            return false;
    }
}

bool MenuBarFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

}  // namespace

// The order must match the Control enum, because a name's position becomes its index: "CO_GUILD"
// is the tenth entry and so gets 9, which is kGuild.
const char* const CMainMenuBar::kControlNames[kControlCount] = {
    "CO_MOVINGIMAGE", "CO_STARTMENU", "CO_CLOSE",      "CO_CHARINFO", "CO_INVENTORY",         "CO_SKILL",
    "CO_QUEST",       "CO_QUICKSLOT", "CO_PARTY",      "CO_GUILD",    "CO_CLIENTSTORESEARCH", "CO_ACTION",
    "CO_FINDFRIEND",  "CO_GMREQUEST", "CO_CHATWINDOW", "CO_OPTION",   "CO_RESTART",           "CO_EXIT",
    "CO_OPEN",
};

CMainMenuBar::CMainMenuBar(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    // The name map is filled before the layout load, so that name lookups made during the load
    // find it ready.
    InitControlNames();
    FillWindowIds();
    // m_Expanded already starts true; the call is needed because it also disables and hides
    // CO_OPEN, which exists only once the layout has loaded.
    if (LoadCountedLayout(*this, "MainMenuBar.ui", kControlCount)) SetExpanded(true);
}

CMainMenuBar::~CMainMenuBar() = default;

void CMainMenuBar::InitControlNames() {
    m_ControlNames.clear();
    for (int i = 0; i < kControlCount; ++i) m_ControlNames[kControlNames[i]] = i;
}

// An unknown name yields 0, the same value as CO_MOVINGIMAGE.
int32_t CMainMenuBar::GetControlIndexByName(std::string name) {
    auto it = m_ControlNames.find(name);
    return it == m_ControlNames.end() ? 0 : it->second;
}

// Runs once, from the constructor, so the choice between two windows by feature 93 or 115 is fixed
// for the bar's life. Entries not set here keep kNoWindow: the start, close, open and strip
// controls, and also CO_CHATWINDOW, although it lies in the window button range.
void CMainMenuBar::FillWindowIds() {
    for (int32_t& id : m_ButtonWindowIds) id = kNoWindow;
    m_ButtonWindowIds[kCharInfo] = 313;
    m_ButtonWindowIds[kInventory] = 1;
    m_ButtonWindowIds[kSkill] = 14;
    m_ButtonWindowIds[kQuest] = 25;
    m_ButtonWindowIds[kQuickSlot] = 11;
    m_ButtonWindowIds[kParty] = 15;
    m_ButtonWindowIds[kGuild] = MenuBarFeature(kMenuBarGuildWindowFeature) ? 262 : 18;
    m_ButtonWindowIds[kClientStoreSearch] = 46;
    m_ButtonWindowIds[kAction] = 17;
    m_ButtonWindowIds[kFindFriend] = 47;
    m_ButtonWindowIds[kGmRequest] = MenuBarFeature(kMenuBarHelpWindowFeature) ? 287 : 29;
    m_ButtonWindowIds[kOption] = 16;
    m_ButtonWindowIds[kRestart] = 28;
    m_ButtonWindowIds[kExit] = 40;
}

int32_t CMainMenuBar::GetButtonWindowId(int index) const {
    return index >= 0 && index < kControlCount ? m_ButtonWindowIds[index] : kNoWindow;
}

void CMainMenuBar::SetExpanded(bool expanded) {
    m_Expanded = expanded;
    if (CUIControlBase* open = GetControl(kOpen)) {
        open->SetEnable(!expanded);
        open->SetVisible(!expanded);
    }
}

bool CMainMenuBar::TakesPart(int index) const {
    if (m_Expanded) return index != kOpen;
    return index == kStartMenu || index == kOpen;
}

// Leaves m_SlideTime alone, so a click during a slide neither restarts nor reverses it.
void CMainMenuBar::StartSlide() {
    m_Sliding = true;
}

// Stops at the first control that takes the event, so later ones never see it. The operation is
// passed as a member pointer so that button down and button up share one search.
int CMainMenuBar::FirstTaker(bool (CUIControlBase::*operation)()) {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && TakesPart(i) && (control->*operation)()) return i;
    }
    return -1;
}

// While collapsed only the two remaining controls count as the bar; the area the strip would cover
// does not, and the mouse there is not reported as over this window.
bool CMainMenuBar::IsMouseOver() {
    if (m_Expanded) return CUIBase::IsMouseOver();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    for (int index : {kStartMenu, kOpen})
        if (const CUIControlBase* control = GetControl(index);
            control && control->HitTest(input->GetMouseX(), input->GetMouseY()))
            return true;
    return false;
}

bool CMainMenuBar::OnLButtonDown() {
    return FirstTaker(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CMainMenuBar::OnLButtonUp() {
    const int index = FirstTaker(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Collapsed, only CO_STARTMENU and CO_OPEN can be the taker, and both slide the bar out.
    if (!m_Expanded) {
        StartSlide();
        return true;
    }
    switch (index) {
        case kMovingImage:
            return true;
        case kStartMenu:
            StartSlide();
            if (CUIControlBase* open = GetControl(kOpen)) {
                open->SetVisible(false);
                open->SetEnable(false);
            }
            return true;
        case kClose:
            StartSlide();
            return true;
        case kOpen:
            return true;
        default:
            return ClickWindowButton(index);
    }
}

// The order of checks decides which reason the player sees: a store search that is switched off
// reports that even in prison, and a player without a guild who is in prison gets the prison text.
bool CMainMenuBar::ClickWindowButton(int index) {
    // Handled ahead of the table: with feature 115 off the click is still taken but toggles
    // nothing.
    if (index == kGmRequest) {
        if (MenuBarFeature(kMenuBarHelpWindowFeature) && m_pWindows) m_pWindows->ToggleWindowById(287);
        return true;
    }
    if (index == kClientStoreSearch && !MenuBarFeature(kMenuBarStoreSearchFeature))
        return MenuBarRefuse(kMenuBarStoreSearchOffText);
    if (MenuBarRefusedInPrison(index) && MenuBarPlayerInPrison()) return MenuBarRefuse(kMenuBarPrisonText);
    if (index == kGuild && MenuBarFeature(kMenuBarGuildWindowFeature)) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // Only a known player with guild id 0 is refused; without a local player the window is
        // toggled.
        if (player && player->GetGuildId() == 0) return MenuBarRefuse(kMenuBarNoGuildText);
    }
    const int32_t windowId = m_ButtonWindowIds[index];
    if (windowId != kNoWindow && m_pWindows) m_pWindows->ToggleWindowById(windowId);
    return true;
}

bool CMainMenuBar::OnMouseMove() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const bool leftDown = input && input->IsLeftButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        // A drag starts when a window button is still pressed and the left button is held. The
        // check for a held icon keeps further moves of the same drag from creating an icon each
        // time.
        if (m_Expanded && IsWindowButton(i) && mouse && !mouse->GetHeldIcon() && control->m_Pressed &&
            leftDown) {
            if (CUIIcon* icon = CreateShortcutIcon(i)) {
                SetCursorToButtonImage(i);
                mouse->SetHeldIcon(icon);
            }
        }
        if (TakesPart(i)) control->OnMouseHover();
    }
    return IsMouseOver();
}

bool CMainMenuBar::OnRButtonDown() {
    // Calls the base test explicitly, not the override above that narrows to two controls while
    // collapsed.
    if (!CUIBase::IsMouseOver()) return false;
    bool taken = false;
    // Unlike a left press, this goes on to every control even after one has taken it.
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnRButtonDown()) taken = true;
    return taken;
}

bool CMainMenuBar::OnRButtonUp() {
    int index = -1;
    for (int i = 0; i < GetControlCount() && index < 0; ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnRButtonUp()) index = i;
    if (index < 0) return false;
    const int32_t windowId = m_ButtonWindowIds[index];
    // The click counts as taken even where no popup follows, as for CO_CLOSE, CO_GMREQUEST or a
    // button without a window.
    if (!IsWindowButton(index) || index == kGmRequest || windowId == kNoWindow || !m_pWindows) return true;
    OpenMenuExplain(m_pWindows, windowId, ControlImage(index, CUIControlButton::kNormalImage));
    return true;
}

void CMainMenuBar::Update(float elapsedSeconds) {
    if (!m_Sliding) return;
    m_SlideTime += elapsedSeconds;
    // The flag flips only at the end of the slide, so until then m_Expanded tells the direction:
    // true means the bar is closing. The time is cleared for the next slide and any overshoot is
    // dropped.
    if (m_SlideTime >= m_SlideDuration) {
        SetExpanded(!m_Expanded);
        m_Sliding = false;
        m_SlideTime = 0.0f;
    }
}

void CMainMenuBar::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    if (m_Sliding) {
        DrawControl(GetControl(kStartMenu));
        DrawSlide();
        return;
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (TakesPart(i)) DrawControl(GetControl(i));
}

// Shows the right-hand part of strip plus close button, as wide as the slide has got. With a strip
// of 400, a close button and image of 20 and 0.25 of 0.5 seconds gone, total is 420 and revealed
// 210: strip columns 210 to 400 are drawn at x, then the close image at x + 190.
void CMainMenuBar::DrawSlide() {
    const CUIControlBase* moving = GetControl(kMovingImage);
    const CUIControlBase* close = GetControl(kClose);
    const CUIControlBase* closeImage = close ? close->GetChild(0) : nullptr;
    if (!moving || !closeImage) return;
    const int total = moving->m_Width + close->m_Width;
    int revealed = m_SlideDuration > 0.0f ? static_cast<int>(m_SlideTime / m_SlideDuration * total) : 0;
    // Closing runs the same picture backwards: a quarter of the way through, 420 - 105 = 315
    // pixels still show.
    if (m_Expanded) revealed = total - revealed;
    if (revealed <= 0) return;
    const CUIControlBase* start = GetControl(kStartMenu);
    const int x = start ? start->m_Width : m_X;
    const int y = m_Y;
    const int w = closeImage->m_Width;
    const int h = closeImage->m_Height;
    HalixTexture* closePicture = UIGetTexture(closeImage->GetImageTextureId());
    UI2DBatcher& batcher = GetUI2DBatcher();
    // Less than the close image is out, so only its right edge is drawn: with 5 of 20 revealed,
    // columns 15 to 20.
    if (revealed < w) {
        const RECT source{w - revealed, 0, w, h};
        if (closePicture) batcher.DrawTextureRectEx(closePicture, &source, x, y, 2, 0.0f, 1.0f);
        return;
    }
    if (HalixTexture* strip = UIGetTexture(moving->GetImageTextureId())) {
        const RECT source{total - revealed, 0, moving->m_Width, m_Height};
        batcher.DrawTextureRectEx(strip, &source, x, y, 2, 0.0f, 1.0f);
    }
    if (closePicture) batcher.DrawTexture(closePicture, x + revealed - w, y, 2);
}

void CMainMenuBar::SetRect(int x, int y, int width, int height) {
    if (!(m_LayoutFlags & kResizableLayout)) {
        width = m_Width;
        height = m_Height;
    }
    // The rectangle is set first so that the controls are arranged for the new position.
    SetRectAnchored(x, y, width, height, true);
    ArrangeControls();
}

ResHandle CMainMenuBar::ControlImage(int index, int child) const {
    const CUIControlBase* control = GetControl(index);
    const CUIControlBase* image = control ? control->GetChild(child) : nullptr;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return image && textures ? textures->GetTexture(image->GetImageTextureId()) : ResHandle();
}

ResHandle CMainMenuBar::ButtonImage(int32_t windowId, int child) const {
    // Without this check, asking for kNoWindow would match CO_CHATWINDOW, whose entry holds that
    // value, and return its picture.
    if (windowId == kNoWindow) return ResHandle();
    for (int i = kFirstWindowButton; i <= kLastWindowButton; ++i)
        if (m_ButtonWindowIds[i] == windowId) return ControlImage(i, child);
    return ResHandle();
}

ResHandle CMainMenuBar::GetButtonImage(int32_t windowId) const {
    return ButtonImage(windowId, CUIControlButton::kNormalImage);
}

ResHandle CMainMenuBar::GetButtonHoverImage(int32_t windowId) const {
    return ButtonImage(windowId, CUIControlButton::kHoverImage);
}

CUIIconData* CMainMenuBar::ShortcutData(int32_t windowId) {
    // A std::map does not move its elements when others are added, so pointers handed out earlier
    // stay valid. Icons of the same window share one record.
    static std::map<int32_t, CUIIconData> s_Records;
    CUIIconData& record = s_Records[windowId];
    record.m_WindowId = windowId;
    return &record;
}

CUIIcon* CMainMenuBar::CreateShortcutIcon(int index) {
    if (!IsWindowButton(index)) return nullptr;
    CUIControlBase* button = GetControl(index);
    if (!button || button->GetClassType() != kUIControlButton) return nullptr;
    const int32_t windowId = m_ButtonWindowIds[index];
    // The window must already exist in the manager, so a drag from a button whose window was not
    // created makes no icon.
    if (windowId == kNoWindow || !m_pWindows || !m_pWindows->FindWindowById(windowId)) return nullptr;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    auto* icon =
        new CUIIcon(nullptr, input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0, kShortcutSize,
                    kShortcutSize, kShortcutKind, static_cast<uint32_t>(windowId), ShortcutData(windowId));
    icon->SetSlotInfo(ControlImage(index, CUIControlButton::kNormalImage),
                      ControlImage(index, CUIControlButton::kPressedImage),
                      ControlImage(index, CUIControlButton::kHoverImage));
    return icon;
}

void CMainMenuBar::SetCursorToButtonImage(int index) {
    const ResHandle image = ControlImage(index, CUIControlButton::kNormalImage);
    // Without a picture the cursor is left as it is.
    if (image.IsNull()) return;
    CIconHooks& hooks = CIconBase::Hooks();
    if (hooks.setCursorImage) hooks.setCursorImage(image);
}
