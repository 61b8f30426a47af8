/*
 * Builds and empties the cells of an item list row. Cells are raw pointers borrowed from one
 * static pool: a row takes them through AddCell, keeps them in column order and gives them back in
 * RemoveCell, Reset or its destructor. A cell pointer must not be used after that, since the same
 * cell can be handed to another row.
 */
#include "ui/CUIListBoxItem2.h"

#include "core/ObjectPool.h"

namespace {
ObjectPool<CUIListBoxCell>& ItemListCellPool() {
    static ObjectPool<CUIListBoxCell> pool(200);
    return pool;
}
}  // namespace

CUIListBoxCell* CUIListBoxCell::Take() {
    // Release does not clear a cell, so the assignment below wipes what its last row left.
    CUIListBoxCell* cell = ItemListCellPool().Take();
    *cell = CUIListBoxCell();
    return cell;
}

void CUIListBoxCell::Release(CUIListBoxCell* cell) {
    ItemListCellPool().Give(cell);
}

size_t CUIListBoxCell::PoolAvailable() {
    return ItemListCellPool().Available();
}

CUIListBoxItem2::~CUIListBoxItem2() {
    Reset();
}

void CUIListBoxItem2::Reset() {
    for (CUIListBoxCell* cell : m_Cells) CUIListBoxCell::Release(cell);
    m_Cells.clear();
    m_Value1 = 1;
    m_Value2 = 0;
}

CUIListBoxCell* CUIListBoxItem2::AddCell(const char* text) {
    CUIListBoxCell* cell = CUIListBoxCell::Take();
    cell->m_Text = text ? text : "";
    m_Cells.push_back(cell);
    return cell;
}

CUIListBoxCell* CUIListBoxItem2::AddCellEx(const char* text, uint32_t colour, int alignKey, int fontIndex) {
    CUIListBoxCell* cell = AddCell(text);
    cell->m_Colour = colour;
    cell->m_OwnAlign = 1;
    cell->m_AlignKey = alignKey;
    cell->m_OwnFont = 1;
    cell->m_FontIndex = fontIndex;
    return cell;
}

CUIListBoxCell* CUIListBoxItem2::GetCell(int index) const {
    return index >= 0 && index < GetCellCount() ? m_Cells[static_cast<size_t>(index)] : nullptr;
}

void CUIListBoxItem2::RemoveCell(int index) {
    if (index < 0 || index >= GetCellCount()) return;
    CUIListBoxCell::Release(m_Cells[static_cast<size_t>(index)]);
    // Later cells move down one column, so indices held by a caller shift.
    m_Cells.erase(m_Cells.begin() + index);
}
