#pragma once
// One row of a list box: column 0 text with its palette colour index, a caller's value, the
// selectable and enabled flags, the texts of columns 1 to 4 and the draw style.
#include <cstdint>
#include <string>

class CUIListBoxItem {
public:
    CUIListBoxItem() = default;
    virtual ~CUIListBoxItem() = default;
    CUIListBoxItem(const CUIListBoxItem&) = default;
    CUIListBoxItem& operator=(const CUIListBoxItem&) = default;

    // Back to the constructed state (rows come back from the pool as they were left).
    void Reset() { *this = CUIListBoxItem(); }

    std::string m_Text;
    int32_t m_ColourIndex = 13;
    uint32_t m_Data = 0;
    uint8_t m_Selectable = 0;
    uint8_t m_Enabled = 1;
    int32_t m_Reserved1 = 2;
    int32_t m_Reserved2 = 0;
    uint8_t m_Reserved3 = 0;
    std::string m_Column[4];  // columns 1 to 4
    int32_t m_Style = 1;
};
