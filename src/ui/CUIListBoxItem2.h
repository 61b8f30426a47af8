#pragma once
// A row of an item list box: one text cell per column. Cells come from one process-wide pool
// shared by every item list and go back to it when the row lets them go.
#include <cstdint>
#include <string>
#include <vector>

struct CUIListBoxCell {
    std::string m_Text;
    uint32_t m_Colour = 0xFFFFFFFF;
    uint8_t m_Reserved = 0;
    uint8_t m_OwnAlign = 0;
    int32_t m_AlignKey = 3;
    uint8_t m_OwnFont = 0;
    int32_t m_FontIndex = 2;

    // A cell from the pool, reset to the defaults; Release hands it back.
    static CUIListBoxCell* Take();
    static void Release(CUIListBoxCell* cell);
    static size_t PoolAvailable();
};

class CUIListBoxItem2 {
public:
    CUIListBoxItem2() = default;
    virtual ~CUIListBoxItem2();
    CUIListBoxItem2(const CUIListBoxItem2&) = delete;
    CUIListBoxItem2& operator=(const CUIListBoxItem2&) = delete;

    CUIListBoxCell* AddCell(const char* text);
    CUIListBoxCell* AddCellEx(const char* text, uint32_t colour, int alignKey, int fontIndex);
    CUIListBoxCell* GetCell(int index) const;
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    // Out of range does nothing.
    void RemoveCell(int index);
    // Every cell back to the pool; the owner's values back to their defaults.
    void Reset();

    int32_t m_Value1 = 1;
    int32_t m_Value2 = 0;
    std::vector<CUIListBoxCell*> m_Cells;
};
