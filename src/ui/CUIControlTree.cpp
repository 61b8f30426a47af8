/*
 * Shows a tree of items as a scrolled list of rows. m_Roots owns the root items, while
 * m_VisibleItems and m_pSelected merely point into the tree, so they have to be dropped before
 * items are destroyed. Relayout rebuilds the visible list from the tree, the height and the scroll
 * position; it has to follow a change to any of these. Mouse input goes to the scroll bar first
 * and reaches the items only if the bar does not take it.
 */
#include "ui/CUIControlTree.h"

#include <algorithm>

#include "core/HalixException.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUITreeItem.h"
#include "ui/UIControlDraw.h"

CUIControlTree::CUIControlTree() : CUIControlBase(kUIControlTree) {}

CUIControlTree::~CUIControlTree() {
    // The plain pointers go first, so that none of them dangles while the items are being
    // destroyed.
    m_VisibleItems.clear();
    m_pSelected = nullptr;
    m_Roots.clear();
}

CUITreeItem* CUIControlTree::AddItem(int32_t parentId, const char* text, uint32_t colour, bool blink) {
    CUITreeItem* item = nullptr;
    // Parent id 0 means a root, at depth 0. Any other id has to exist already: an unknown parent
    // returns null and uses up no id.
    if (parentId == 0) {
        auto root = std::make_unique<CUITreeItem>(this, m_NextId++, 0, text, 0);
        root->SetButtons(dynamic_cast<const CUIControlButton*>(GetChild(2)),
                         dynamic_cast<const CUIControlButton*>(GetChild(1)));
        m_Roots.push_back(std::move(root));
        // The pointer stays valid when m_Roots grows, because the vector moves the owning pointers
        // and not the items.
        item = m_Roots.back().get();
    } else {
        CUITreeItem* parent = FindItem(parentId);
        if (!parent) return nullptr;
        item = parent->AddChild(
            std::make_unique<CUITreeItem>(this, m_NextId++, parentId, text, parent->m_Depth + 1));
    }
    item->m_Blink = blink ? 1 : 0;
    item->m_Colour = colour;
    Relayout();
    return item;
}

CUITreeItem* CUIControlTree::FindItem(int32_t id) const {
    for (const auto& root : m_Roots)
        if (CUITreeItem* found = root->FindById(id)) return found;
    return nullptr;
}

// m_NextId is left alone, so an id kept from before does not come to mean a new item.
void CUIControlTree::Clear() {
    m_pSelected = nullptr;
    m_VisibleItems.clear();
    m_Roots.clear();
    Relayout();
}

bool CUIControlTree::IsVisibleItem(const CUITreeItem* item) const {
    // Compares addresses without reading the item.
    return item && std::find(m_VisibleItems.begin(), m_VisibleItems.end(), item) != m_VisibleItems.end();
}

CUITreeItem* CUIControlTree::GetVisibleItem(int index) const {
    return index >= 0 && index < GetVisibleCount() ? m_VisibleItems[static_cast<size_t>(index)] : nullptr;
}

void CUIControlTree::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    // The bar follows the tree's position but keeps its own width and height.
    if (m_pScrollBar)
        m_pScrollBar->SetRect(x + m_pScrollBar->m_OffsetX, y + m_pScrollBar->m_OffsetY, m_pScrollBar->m_Width,
                              m_pScrollBar->m_Height);
    Relayout();
}

void CUIControlTree::LayoutItems() {
    // The items' Layout calls start from this point in root order; Relayout counts m_VisibleItems
    // straight afterwards, so it has to be empty beforehand.
    m_CursorX = m_X;
    m_CursorY = m_Y;
    for (auto& root : m_Roots) root->Layout();
}

void CUIControlTree::Relayout() {
    m_VisibleItems.clear();
    LayoutItems();
    const int rows = m_Height / CUITreeItem::kRowHeight;
    const int listed = GetVisibleCount();
    if (m_pScrollBar) {
        // Lowered so that the last page is full.
        const int position = std::max(0, std::min(m_pScrollBar->m_Position, listed - rows));
        // With 14 items listed, 10 rows and an old position of 6, the position becomes 4. With 3
        // items listed, 3 - 10 is negative and the position becomes 0. SetRange clamps once more,
        // so the value is read back from the bar.
        m_pScrollBar->SetRange(0, listed, rows, position);
        // Limited to the number of items listed, as erasing past the end would be undefined.
        const int skip = std::clamp(m_pScrollBar->m_Position, 0, listed);
        m_VisibleItems.erase(m_VisibleItems.begin(), m_VisibleItems.begin() + skip);
    }
    if (rows > 0) {
        // The size test makes this resize shrink only; growing the list would add null pointers,
        // which the loops over it do not check for.
        if (GetVisibleCount() > rows) m_VisibleItems.resize(static_cast<size_t>(rows));
    } else {
        m_VisibleItems.clear();
    }
    RepositionVisible();
}

// Closes the gap left by the skipped rows: the first remaining item moves to the top of the tree.
// Its x is kept, as Layout set it.
void CUIControlTree::RepositionVisible() {
    for (size_t i = 0; i < m_VisibleItems.size(); ++i)
        m_VisibleItems[i]->SetPosition(m_VisibleItems[i]->m_X,
                                       m_Y + CUITreeItem::kRowHeight * static_cast<int>(i));
}

// The order of the children is fixed: frame, two buttons, scroll bar. The frame may be a plain
// image, but DrawSelectionFrame draws only for a box.
bool CUIControlTree::CheckIntegrity() {
    if (GetChildCount() != 4) return false;
    const CUIControlBase* frame = GetChild(0);
    const CUIControlBase* second = GetChild(1);
    const CUIControlBase* first = GetChild(2);
    const CUIControlBase* bar = GetChild(3);
    return frame && (frame->m_Type == kUIControlImage || frame->m_Type == kUIControlBox) && second &&
           second->m_Type == kUIControlButton && first && first->m_Type == kUIControlButton && bar &&
           bar->m_Type == kUIControlScrollBar;
}

void CUIControlTree::Arrange() {
    // A tree that fails the check has no scroll bar pointer, which is why the other methods test
    // it; Relayout then shows the first rows.
    m_pScrollBar = CheckIntegrity() ? dynamic_cast<CUIControlScrollBar*>(GetChild(3)) : nullptr;
    if (!m_pScrollBar)
        HalixException(10, "tree control isn't integrity", "no function info", "Interface/UIControlTree",
                       544);
}

bool CUIControlTree::OnLButtonDown() {
    if (!m_Enabled) return false;
    if (m_pScrollBar && m_pScrollBar->OnLButtonDown()) {
        // The bar changes only its own position, so the rows have to be rebuilt here to follow it.
        Relayout();
        return true;
    }
    const std::vector<CUITreeItem*> items = m_VisibleItems;  // a click may lay the tree out again
    for (CUITreeItem* item : items)
        if (item->OnLButtonDown()) return true;
    return false;
}

bool CUIControlTree::OnLButtonUp() {
    if (!m_Enabled) return false;
    if (m_pScrollBar && m_pScrollBar->OnLButtonUp()) {
        Relayout();
        return true;
    }
    // Relayout clears and refills m_VisibleItems, which would invalidate the iterators of a loop
    // running over it directly.
    const std::vector<CUITreeItem*> items = m_VisibleItems;
    for (CUITreeItem* item : items) {
        if (!item->OnLButtonUp()) continue;
        // Selection changes on release, and releasing on the selected item again clears it.
        m_pSelected = m_pSelected == item ? nullptr : item;
        return true;
    }
    return false;
}

bool CUIControlTree::OnMouseHover() {
    if (!m_Enabled) return false;
    if (m_pScrollBar && m_pScrollBar->OnMouseHover()) {
        Relayout();
        return true;
    }
    // This loop walks the list itself and not a copy, so an item's OnMouseHover must not cause a
    // Relayout.
    for (CUITreeItem* item : m_VisibleItems) item->OnMouseHover();
    return false;
}

bool CUIControlTree::OnMouseWheel(int delta) {
    if (!m_Enabled || !m_pScrollBar || !m_pScrollBar->OnMouseWheel(delta)) return false;
    Relayout();
    return true;
}

void CUIControlTree::DrawSelectionFrame(const CUITreeItem& item) {
    const CUIControlBase* box = GetChild(0);
    if (!box || box->m_Type != kUIControlBox) return;
    const CUIControlBase* l = box->GetChild(0);
    const CUIControlBase* m = box->GetChild(1);
    const CUIControlBase* r = box->GetChild(2);
    // All three pieces have to be images; otherwise no part of the frame is drawn.
    for (const CUIControlBase* piece : {l, m, r})
        if (!piece || piece->m_Type != kUIControlImage) return;
    UIDrawTexturePart(UIGetTexture(l->GetImageTextureId()), l->m_Width2, l->m_Height2, item.m_X, item.m_Y);
    UIDrawTexturePart(UIGetTexture(r->GetImageTextureId()), r->m_Width2, r->m_Height2,
                      item.m_X + item.m_Width - r->m_Width2, item.m_Y);
    UIDrawRepeatedMiddle(UIGetTexture(m->GetImageTextureId()), item.m_X + l->m_Width2, item.m_Y,
                         item.m_Width - r->m_Width2 - l->m_Width2, m->m_Width, m->m_Height2);
}

void CUIControlTree::Draw() {
    if (!m_Visible) return;
    if (m_pScrollBar) m_pScrollBar->Draw();
    for (CUITreeItem* item : m_VisibleItems) item->Draw();
    // A selected item that is scrolled out of view stays selected but gets no frame. The frame is
    // drawn after the items and so lies over them.
    if (IsVisibleItem(m_pSelected)) DrawSelectionFrame(*m_pSelected);
}
