#pragma once
// What the area war's pages and small windows share: their chat lines, the founder test, and list rows
// kept beside the list box so a page still knows its rows without its layout.
#include <cstdint>
#include <string>
#include <vector>

class CUIBase;
class CUIControlItemListBox;

namespace areawar {

void Chat(int32_t textId, int kind);
std::string Text(int32_t textId);
// The local player founded its guild: the guild id is the player's own character id.
bool IsGuildFounder();
// Sends a request of the war family; unused bytes are sent as 0. True when it was handed over.
bool Send(uint16_t id, const void* body, size_t size);
void ClickSound();

struct Row {
    std::vector<std::string> cells;
    uint32_t colour = 0xFFFFFFFF;
    int64_t key = 0;
};

// The rows a page shows, mirrored into its list box when the layout gave it one.
class RowList {
public:
    void Clear(CUIControlItemListBox* box);
    void Add(CUIControlItemListBox* box, Row row);
    const std::vector<Row>& Rows() const { return m_Rows; }
    int Count() const { return static_cast<int>(m_Rows.size()); }

private:
    std::vector<Row> m_Rows;
};

CUIControlItemListBox* ListBoxOf(CUIBase& window, int control);
// The index of the first control that took the release, -1 for none.
int ReleasedControl(CUIBase& window);
int PressedControl(CUIBase& window);
std::string Money(int64_t value);

}  // namespace areawar
