/*
 * Fills a one-text explain window for a menu function. OpenMenuExplain stores the window id and
 * icon through SetMenu and then opens the window; Show turns the id into a description, fits the
 * frame to an almost empty list box, and Draw adds the icon. Hide forgets the id and icon, so the
 * pair has to be given again before each opening.
 */
#include "windows/market/CMenuExplain.h"

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"

namespace {

struct MenuDescription {
    int32_t windowId;
    int32_t text;
};

constexpr MenuDescription kMenuDescriptions[] = {
    {1, 110},  {2, 119},  {7, 109},  {11, 113}, {14, 111}, {15, 114}, {16, 120},
    {17, 117}, {18, 115}, {25, 112}, {28, 121}, {40, 122}, {46, 116}, {313, 109},
};
constexpr int32_t kMenuUITextWindow = 29;
constexpr int32_t kMenuUIText = 384;

}  // namespace

CMenuExplain::CMenuExplain(CUIWindowMgr* windows)
    : CExplainWindow(kWindowId, windows, kLayoutFile, kControlCount) {}

CMenuExplain::~CMenuExplain() = default;

CMenuExplain* CMenuExplain::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CMenuExplain*>(windows->FindWindowById(kWindowId)) : nullptr;
}

bool CMenuExplain::DescriptionOf(int32_t windowId, std::string& text) {
    // This id takes its text from the UI text table instead of the list above; without that table
    // the text is empty but still counts as found.
    if (windowId == kMenuUITextWindow) {
        text = g_pTextTable ? g_pTextTable->GetUIText(kMenuUIText) : "";
        return true;
    }
    for (const MenuDescription& row : kMenuDescriptions)
        if (row.windowId == windowId) {
            text = GameText(row.text);
            return true;
        }
    return false;
}

void CMenuExplain::SetMenu(int32_t windowId, ResHandle icon) {
    m_MenuWindowId = windowId;
    m_Icon = icon;
    m_Values[0] = windowId;
}

void CMenuExplain::Show() {
    CUIBase::Show();
    // Only a caller that bypassed SetMenu leaves a differing value here. It has no icon to give,
    // so the null handle makes Draw skip the picture.
    if (m_Values[0] != -1 && m_Values[0] != m_MenuWindowId) SetMenu(m_Values[0], ResHandle::Null());
    CUIControlListBox* box = GetListBox();
    if (!box || m_MenuWindowId == -1) {
        RequestClose();
        return;
    }
    box->Clear();
    box->AddText("\n", 13, 0, 15, 0, 0, 2);
    // An id without a description keeps the one shown before.
    DescriptionOf(m_MenuWindowId, m_Description);
    FitToRows();
}

void CMenuExplain::Hide() {
    CUIBase::Hide();
    m_MenuWindowId = -1;
    m_Icon = ResHandle::Null();
    m_Values[0] = -1;
}

void CMenuExplain::Draw() {
    if (!m_pFrame) return;
    DrawFrameAndControls(m_Description);
    if (!m_Icon.IsNull()) DrawAtControl(GetUI2DBatcher().GetTexture(m_Icon), GetControl(kIcon));
}

bool OpenMenuExplain(CUIWindowMgr* windows, int32_t menuWindowId, ResHandle icon) {
    CMenuExplain* explain = CMenuExplain::Find(windows);
    // Checked before anything is stored, so a refused call leaves the window's earlier id and icon
    // alone.
    if (!explain || menuWindowId == -1 || icon.IsNull()) return false;
    explain->SetMenu(menuWindowId, icon);
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    windows->OpenWindowById(CMenuExplain::kWindowId, 0);
    return true;
}
