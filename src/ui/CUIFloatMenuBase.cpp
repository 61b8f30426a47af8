/*
 * Keeps a column of text entries, each with an invisible-to-Draw button that takes the mouse,
 * inside a frame that fits them. Changes to the entries, their size or the position end in
 * LayoutEntries, which places the buttons and derives the window's size. OnLButtonDown remembers
 * the pressed button, and the release is read through GetClickedEntryId, which returns the entry's
 * id. Losing activation or clearing the entries asks the window manager to close the menu.
 */
#include "ui/CUIFloatMenuBase.h"

#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kFloatMenuEntryFont = 2;
constexpr int kFloatMenuEntryAlign = 3;
constexpr uint32_t kFloatMenuEntryColour = 0xFFFFFFFF;
constexpr int kFloatMenuEntryLayer = 2;

const std::string kFloatMenuNoText;

}  // namespace

CUIFloatMenuBase::CUIFloatMenuBase(CUIWindowMgr* windows, int32_t windowId, int x, int y, int width,
                                   int height)
    : CUIBase(windowId, x, y, width, height), m_pWindows(windows) {
    LoadWindowLayout(*this, "ChildDlg.ui");
    ArrangeControls();
    m_pFrame = CreateWindowFrame(*this);
    // With no entries yet this replaces the constructor's width and height by the entry width and
    // 0.
    LayoutEntries();
}

CUIFloatMenuBase::~CUIFloatMenuBase() = default;

// Ids are not checked for duplicates. An id of -1 would look like no click in GetClickedEntryId.
void CUIFloatMenuBase::AddEntry(int32_t id, const std::string& text) {
    const auto [x, y] = GetNextEntryPos();
    m_Entries.push_back({id, std::make_unique<CUIButton>(x, y, m_EntryWidth, m_EntryHeight), text});
    LayoutEntries();
}

void CUIFloatMenuBase::SetEntrySize(int width, int height) {
    m_EntryWidth = width;
    m_EntryHeight = height;
    LayoutEntries();
}

// With the menu at y 100 and three entries of height 32 the next one goes to y 196.
std::pair<int, int> CUIFloatMenuBase::GetNextEntryPos() const {
    return {m_X, m_Y + static_cast<int>(m_Entries.size()) * m_EntryHeight};
}

// An index past the end returns a reference to a constant that outlives the menu, not to a
// temporary.
const std::string& CUIFloatMenuBase::GetEntryText(size_t index) const {
    return index < m_Entries.size() ? m_Entries[index].text : kFloatMenuNoText;
}

int32_t CUIFloatMenuBase::GetClickedEntryId() {
    m_pPressed = nullptr;
    int32_t clicked = -1;
    // Every button hears the release, so none keeps a stale press.
    for (Entry& entry : m_Entries)
        if (entry.button->OnLButtonUp() && clicked == -1) clicked = entry.id;
    return clicked;
}

void CUIFloatMenuBase::ClearEntries() {
    // m_pPressed points into an entry's button and must be dropped before the entries are
    // destroyed.
    m_pPressed = nullptr;
    m_Entries.clear();
    LayoutEntries();
    if (m_pWindows) m_pWindows->CloseWindowById(m_Id);
}

void CUIFloatMenuBase::LayoutEntries() {
    int y = m_Y;
    for (Entry& entry : m_Entries) {
        entry.button->SetRect(m_X, y, m_EntryWidth, m_EntryHeight);
        y += m_EntryHeight;
    }
    m_Width = m_EntryWidth;
    m_Height = y - m_Y;
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}

// An active menu takes the press even when it hits no entry; an inactive one lets it pass.
bool CUIFloatMenuBase::OnLButtonDown() {
    if (!m_Active) return false;
    for (Entry& entry : m_Entries)
        if (entry.button->OnLButtonDown()) {
            m_pPressed = entry.button.get();
            break;
        }
    return true;
}

bool CUIFloatMenuBase::OnMouseMove() {
    if (m_Active && m_pPressed) m_pPressed->IsMouseOver();
    return false;
}

// The frame goes first and does not depend on the fonts; without them only the texts are missing.
void CUIFloatMenuBase::Draw() {
    if (m_pFrame) m_pFrame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    for (const Entry& entry : m_Entries) {
        const CUIButton& b = *entry.button;
        const RECT rect{b.m_X, b.m_Y, b.m_X + b.m_Width, b.m_Y + b.m_Height};
        fonts->PutStringToRectText(kFloatMenuEntryFont, rect, kFloatMenuEntryAlign, kFloatMenuEntryColour,
                                   kFloatMenuEntryLayer, entry.text.c_str());
    }
}

void CUIFloatMenuBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
    LayoutEntries();
}

void CUIFloatMenuBase::OnDeactivate() {
    if (m_pWindows) m_pWindows->CloseWindowById(m_Id);
}
