#pragma once
// The layout button: child 0 the normal image, child 1 the hover image, child 2 the pressed image and
// an optional child 3 the caption text box. The button's own text is only its tooltip.
#include <cstdint>
#include <string>

#include "ui/CUIControlBase.h"

class CUIControlButton : public CUIControlBase {
public:
    static constexpr int kNormalImage = 0;
    static constexpr int kHoverImage = 1;
    static constexpr int kPressedImage = 2;
    static constexpr int kCaption = 3;

    CUIControlButton();
    // Base fields, show-tooltip flag and tooltip text id of a template; clones its image and text-box
    // children in order (other kinds are not cloned); the tooltip text starts empty.
    explicit CUIControlButton(const CUIControlButton& tmpl);

    void Arrange() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnLButtonUpInside() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnRButtonDblClk() override { return false; }
    bool OnMouseHover() override;
    bool OnMouseWheel(int) override { return false; }
    void Draw() override;
    void SetPosition(int x, int y) override { MoveWithChildren(x, y); }

    void SetToolTip(const std::string& text, int32_t textId = 0) {
        m_ToolTip = text;
        m_ToolTipTextId = textId;
    }

    std::string m_ToolTip;
    uint8_t m_ShowToolTip = 1;
    // Cleared by a slot page while its slot holds an item: the normal picture is the empty frame.
    uint8_t m_DrawEmptyFrame = 1;
    int32_t m_ToolTipTextId = 0;

    // The tooltip box at the mouse with the tooltip text, then the extra text (and the text id where the
    // console asks for ids).
    void ShowToolTip(const std::string& extra = std::string());

private:
    bool IsLive() const { return m_Enabled && m_Visible; }
    void DrawCaption(int state);
};
