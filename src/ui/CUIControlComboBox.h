#pragma once
// A drop-down choice: child 0 the display area (its position and second size frame the chosen
// text), child 1 the drop button, child 2 the drop-down list box.
#include <cstdint>

#include "ui/CUIControlBase.h"

class CUIControlListBox;

class CUIControlComboBox : public CUIControlBase {
public:
    CUIControlComboBox();

    void SetRect(int x, int y, int width, int height);
    // A row with the colour index, selectable by the list's own rule, black outline; 0 without a list.
    int AddText(const char* text, int colourIndex);
    void SetRowData(int index, uint32_t value);
    uint32_t GetRowData(int index) const;
    int GetRowCount() const;
    void SetSelectedIndex(int index);
    int GetSelectedIndex() const { return m_SelectedIndex; }
    CUIControlListBox* GetList() const;

    bool HitTest(int x, int y) const override;
    void Arrange() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseHover() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;

    uint8_t m_Open = 0;
    int32_t m_SelectedIndex = -1;
};
