/*
 * Shows the recommended quests in a list window that can be minimised to an icon in the main
 * interface's icon list. Feature 113 decides how attention is drawn: with it the side bar's quest
 * icon is used, without it this window's own icon blinks. Minimising creates the icon if needed,
 * while closing or forgetting removes it. The icon holds a pointer to this window's m_IconData, so
 * it must not outlive the window.
 */
#include "windows/quest/CUIQuestTimer2.h"

#include <vector>

#include "core/ServiceHub.h"
#include "ui/CIconList.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace {

constexpr int kRecommendMinimise = 3;
constexpr int kRecommendForget = 4;
constexpr int kRecommendIconPictures = 5;
constexpr uint32_t kFeatureSideBar = 113;
constexpr int32_t kMiniMapWindow = 12;
constexpr int kIconBelowMiniMap = 65;

CIconList* MainIconList() {
    CMainInterface* main = CMainInterface::GetInstance();
    return main ? main->GetIconList() : nullptr;
}

void SetSideBarQuestSteady(bool steady) {
    if (CUIMiniMapSub* bar = CUIMiniMapSub::Find()) bar->SetQuestIconSteady(steady);
}

}  // namespace

CUIQuestTimer2::CUIQuestTimer2(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIQuestListWindow(kWindowId, windows, x, y, width, height) {
    // Set before the layout check, so the icon data carries the window id even when the layout is
    // rejected.
    m_IconData.m_WindowId = kWindowId;
    LoadWindowLayout(*this, "Quest_Time_2.ui");
    if (GetControlCount() != kControls) {
        m_Openable = 0;
        return;
    }
    // The icon's normal, pressed and hover pictures: the children 0, 2 and 1 of control 5.
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const CUIControlBase* pictures = GetControl(kRecommendIconPictures);
    const int children[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        const CUIControlBase* image = pictures ? pictures->GetChild(children[i]) : nullptr;
        // A missing child or texture manager leaves that picture at its initial value; the window
        // still opens.
        if (image && textures) m_IconImages[i] = textures->GetTexture(image->GetImageTextureId());
    }
    SetRect(m_X, m_Y, m_Width, m_Height);
}

CUIQuestTimer2::~CUIQuestTimer2() {
    // The icon points at this window's data: it goes with the window.
    CIconList* icons = MainIconList();
    if (CIconBase* icon = GetIcon(); icon && icons) icons->RemoveIcon(icon);
}

CUIQuestTimer2* CUIQuestTimer2::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIQuestTimer2*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Looks m_pIcon up in the live icon list by comparing addresses, without dereferencing it. An icon
// that the list has dropped by itself therefore gives null, and callers use this result instead of
// m_pIcon.
CIconBase* CUIQuestTimer2::GetIcon() const {
    CIconList* icons = m_pIcon ? MainIconList() : nullptr;
    if (!icons) return nullptr;
    for (CIconBase* icon : icons->GetIcons())
        if (icon == m_pIcon) return icon;
    return nullptr;
}

void CUIQuestTimer2::FillList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    // Unlike the quest times, the list does not get its old scroll position back after a refill.
    list->Clear();
    QuestSystemManager::Instance().FillRecommendedQuestList(*list);
}

void CUIQuestTimer2::CreateIcon() {
    if (HasIcon()) return;
    CIconList* icons = MainIconList();
    if (!icons) return;
    // Without a minimap window the icon goes to 0, 65. Otherwise its right edge lines up with the
    // minimap's and it sits 65 below: a minimap at y 0 with height 180 gives y 245.
    int x = 0, y = kIconBelowMiniMap;
    if (const CUIBase* minimap = m_pWindows ? m_pWindows->FindWindowById(kMiniMapWindow) : nullptr) {
        x = minimap->m_X + minimap->m_Width - kIconSize;
        y = minimap->m_Y + minimap->m_Height + kIconBelowMiniMap;
    }
    auto* icon = new CUIIcon(icons, x, y, kIconSize, kIconSize, kIconKind, static_cast<uint32_t>(kWindowId),
                             &m_IconData);
    icon->SetSlotInfo(m_IconImages[0], m_IconImages[1], m_IconImages[2]);
    icons->AddIcon(icon);
    // Kept only for later lookups through GetIcon; removal goes through the icon list.
    m_pIcon = icon;
}

void CUIQuestTimer2::CreateIconIfNeeded() {
    if (!questworld::Feature(kFeatureSideBar) && !HasIcon()) CreateIcon();
}

// The lookup must come before m_pIcon is cleared, because GetIcon returns null without it. When no
// listed icon is found, the method ends before the recommended quests are cleared.
void CUIQuestTimer2::RemoveIcon() {
    CIconBase* icon = GetIcon();
    m_pIcon = nullptr;
    if (!icon) return;
    if (CIconList* icons = MainIconList()) icons->RemoveIcon(icon);
    QuestSystemManager::Instance().ClearRecommendedQuests();
}

void CUIQuestTimer2::SetPulse(bool on) {
    if (CIconBase* icon = GetIcon()) icon->m_Blink = on ? 1 : 0;
}

// Show and Hide both stop the blinking icon, but the side bar's icon is set steady again only by
// Hide.
void CUIQuestTimer2::ShowAttention() {
    if (questworld::Feature(kFeatureSideBar))
        SetSideBarQuestSteady(false);
    else
        SetPulse(true);
}

void CUIQuestTimer2::Show() {
    m_Visible = 1;
    SetPulse(false);
}

void CUIQuestTimer2::Hide() {
    m_Visible = 0;
    // A window hidden in the middle of a drag would otherwise go on following the mouse when shown
    // again.
    m_Dragging = false;
    SetPulse(false);
    if (questworld::Feature(kFeatureSideBar)) SetSideBarQuestSteady(true);
}

bool CUIQuestTimer2::OnLButtonUp() {
    const int released = ReleaseControls();
    if (released < 0) return false;
    switch (released) {
        case kClose:
        case kRecommendForget:
            Services().Sound().PlayInterfaceSound("click.wav");
            // The icon is dealt with before CloseSelf, here and when minimising, so nothing
            // touches the window once it has been closed.
            RemoveIcon();
            CloseSelf();
            break;
        case kRecommendMinimise:
            Services().Sound().PlayInterfaceSound("click.wav");
            CreateIconIfNeeded();
            CloseSelf();
            break;
        default:
            break;
    }
    return true;
}

void CUIQuestTimer2::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Control 5 only carries the icon's pictures for the constructor, so it is left out of the
    // window's own drawing.
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (static_cast<int>(i) != kRecommendIconPictures) DrawControl(m_Controls[i]);
}

void RegisterQuestRecommendWindow() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIQuestTimer2",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            // The id passed by the manager is ignored: the constructor always uses kWindowId,
            // which Find also searches for.
            return new CUIQuestTimer2(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}
