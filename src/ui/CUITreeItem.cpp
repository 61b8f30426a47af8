/*
 * Lays out, draws and toggles one tree row together with its subtree. Layout walks the items
 * parent first, advancing the cursor kept in the owning tree and adding each placed row to the
 * tree's visible list. A release taken by the click button flips the expanded state and has the
 * tree lay itself out again, since the rows below shift. The tree pointer is used without a check,
 * so the tree must outlive its items.
 */
#include "ui/CUITreeItem.h"

#include "platform/win32/Time.h"
#include "ui/CUIControlTree.h"
#include "ui/FontClass.h"

CUITreeItem::CUITreeItem(CUIControlTree* tree, int32_t id, int32_t parentId, const char* text, int32_t depth)
    : m_ItemId(id), m_ParentId(parentId), m_Text(text ? text : ""), m_Depth(depth), m_pTree(tree) {}

CUITreeItem::~CUITreeItem() = default;

void CUITreeItem::SetButtons(const CUIControlButton* first, const CUIControlButton* second) {
    m_pFirstButton = first ? std::make_unique<CUIControlButton>(*first) : nullptr;
    m_pSecondButton = second ? std::make_unique<CUIControlButton>(*second) : nullptr;
}

CUITreeItem* CUITreeItem::AddChild(std::unique_ptr<CUITreeItem> item) {
    m_Items.push_back(std::move(item));
    return m_Items.back().get();
}

// Searches depth first, collapsed branches included; with duplicate ids the first match in that
// order wins.
CUITreeItem* CUITreeItem::FindById(int32_t id) {
    if (m_ItemId == id) return this;
    for (auto& child : m_Items)
        if (CUITreeItem* found = child->FindById(id)) return found;
    return nullptr;
}

void CUITreeItem::PlaceButtons() {
    // Both buttons share one spot: each ends at the item's left edge.
    for (CUIControlButton* button : {m_pFirstButton.get(), m_pSecondButton.get()})
        if (button) button->SetPosition(m_X - button->m_Width, m_Y);
}

void CUITreeItem::Layout() {
    // With the cursor at x 10, an item of depth 2 lands at 10 + 2 * 12 + 12 = 46 and the next row
    // starts 18 lower. An item that is neither listed nor a parent takes no row and is disabled.
    if (m_Listed || HasChildren()) {
        SetEnable(true);
        const FontClass* font = FontClass::GetInstance();
        const int width = font ? font->GetTextWidth(m_Text.c_str(), 2) : 0;
        SetRect(m_pTree->m_CursorX + m_Depth * kIndent + kIndent, m_pTree->m_CursorY, width, kRowHeight);
        m_pTree->m_CursorY += kRowHeight;
        m_pTree->AppendVisible(this);
    } else {
        SetEnable(false);
    }
    if (m_Expanded)
        for (auto& child : m_Items) child->Layout();
    if (m_Enabled) PlaceButtons();
}

void CUITreeItem::SetPosition(int x, int y) {
    CUIControlButton::SetPosition(x, y);
    PlaceButtons();
}

bool CUITreeItem::OnLButtonDown() {
    if (CUIControlButton::OnLButtonDown()) return true;
    // The press is passed on, but the button's answer is not reported: the caller still gets
    // false.
    if (CUIControlButton* button = ClickButton()) button->OnLButtonDown();
    return false;
}

bool CUITreeItem::OnLButtonUp() {
    if (CUIControlButton::OnLButtonUp()) return true;
    CUIControlButton* button = ClickButton();
    if (!button || !button->OnLButtonUp()) return false;
    m_Expanded = !m_Expanded;
    m_pTree->Relayout();
    return true;
}

bool CUITreeItem::OnMouseHover() {
    CUIControlButton::OnMouseHover();
    if (CUIControlButton* button = ClickButton()) button->OnMouseHover();
    return false;
}

void CUITreeItem::Draw() {
    // A blinking text is left out while the millisecond count modulo 100 is 0 to 10; the button is
    // drawn regardless.
    const bool hidden = m_Blink && win32::GetTickCount() % 100 <= 10;
    FontClass* font = FontClass::GetInstance();
    if (!hidden && font) {
        RECT rect{m_X, m_Y, m_X + m_pTree->m_Width, m_Y + kRowHeight};
        font->PutStringToRectText(8, rect, 1, m_Colour, 2, m_Text.c_str());
    }
    if (!HasChildren()) return;
    CUIControlButton* shown = m_Expanded ? m_pSecondButton.get() : m_pFirstButton.get();
    if (shown) shown->Draw();
}
