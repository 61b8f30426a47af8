#pragma once
// The base of every control a window holds: its rectangle, its place relative to the parent (or to
// the window for a top-level control), the visible and enabled flags, the owned children in layout
// order and the three mouse-state flags. Mouse operations take no point: they read the mouse from
// InputDeviceClass, and "inside" is x <= mouse x < x + width, y <= mouse y < y + height.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/WinDefs.h"

// Kind codes, shared with the layout files.
enum UIControlType : uint16_t {
    kUIControlButton = 0,
    kUIControlImage = 1,
    kUIControlScrollBar = 2,
    kUIControlListBox = 3,
    kUIControlComboBox = 4,
    kUIControlCheckBox = 5,
    kUIControlBox = 6,
    kUIControlEditBox = 7,
    kUIControlTree = 8,
    kUIControlSlider = 9,
    kUIControlTextBox = 10,
    kUIControlItemListBox = 11,
};

// Layout files can hold any int: the far edge of a span is summed in 64 bits and clamped to an int.
constexpr int32_t UIFarEdge(int64_t start, int64_t length) {
    const int64_t edge = start + length;
    return edge < INT32_MIN ? INT32_MIN : edge > INT32_MAX ? INT32_MAX : static_cast<int32_t>(edge);
}

// The interface's hit rule: left and top edges inside, right and bottom edges outside.
constexpr bool IsPointInRect(int px, int py, int x, int y, int width, int height) {
    return x <= px && px < int64_t{x} + width && y <= py && py < int64_t{y} + height;
}

class CUIControlBase {
public:
    // Record version 1.0, rectangle, offsets and second size 0, visible and enabled, no children.
    explicit CUIControlBase(uint16_t type);
    virtual ~CUIControlBase();
    CUIControlBase(const CUIControlBase&) = delete;
    CUIControlBase& operator=(const CUIControlBase&) = delete;

    // Slots 1 to 14. HitTest ignores visible and enabled.
    virtual bool HitTest(int x, int y) const;
    virtual void Arrange() {}
    virtual bool CheckIntegrity() { return true; }
    virtual bool OnLButtonDown() { return false; }
    virtual bool OnLButtonUp() { return false; }
    virtual bool OnLButtonDblClk() { return false; }
    virtual bool OnLButtonUpInside() { return false; }
    virtual bool OnRButtonDown() { return false; }
    virtual bool OnRButtonUp() { return false; }
    virtual bool OnRButtonDblClk() { return false; }
    virtual bool OnMouseHover() { return false; }
    virtual bool OnMouseWheel(int delta);
    virtual void Draw() {}
    // Stores x and y only; kinds with children use MoveWithChildren.
    virtual void SetPosition(int x, int y);

    // Not slots of their own: an edit box answers the handle of its text-input window, an image
    // control its interface texture id.
    virtual HWND GetEditWindowHandle() const { return nullptr; }
    virtual int32_t GetImageTextureId() const { return 0; }

    // The kind the object was built as; m_Type may be rewritten by a layout or a copy.
    uint16_t GetClassType() const { return m_ClassType; }
    // The control is of the class its type code names.
    bool IsOfItsType() const { return m_Type == m_ClassType; }

    // Null past the end (or for a negative index).
    CUIControlBase* GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // Takes ownership; a null child is kept as a null entry (skipped everywhere).
    void AddChild(CUIControlBase* child) { m_Children.push_back(child); }

    // On this control and, recursively, on every child.
    void SetVisible(bool visible);
    void SetEnable(bool enabled);

    // The id of the edit box in this subtree whose text-input window is the handle; -1 when none.
    int32_t FindEditControlId(HWND window) const;
    // Clears pressed, right-pressed and hover; returns false.
    bool ResetMouseStates();
    void DrawSecondChild();
    // The texture id of the child at the index when it is an image control, else 0.
    int32_t GetChildImageId(int index) const;
    // Stores width and height, then moves with MoveWithChildren.
    void SetRect(int x, int y, int width, int height);
    // The moving form of SetPosition (check boxes, sliders, buttons): x and y, then every child at
    // (x + its offset x, y + its offset y) through its SetPosition.
    void MoveWithChildren(int x, int y);
    // Id, type, rectangle, offsets and second size of a template (not the record version); visible
    // and enabled set; children are left to the kind.
    void CopyFrom(const CUIControlBase& other);

    float m_RecordVersion = 1.0f;
    int32_t m_Id = 0;
    uint16_t m_Type;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    int32_t m_Width2 = 0;
    int32_t m_Height2 = 0;
    uint8_t m_Visible = 1;
    uint8_t m_Enabled = 1;
    std::vector<CUIControlBase*> m_Children;
    uint8_t m_Pressed = 0;
    uint8_t m_RightPressed = 0;
    uint8_t m_Hover = 0;

private:
    uint16_t m_ClassType;
};

// Enabled and the mouse inside; visibility is not tested. False for null.
bool IsMouseOverControl(const CUIControlBase* control);
// The mouse of the input device is inside the rectangle (false without an input device).
bool IsMouseInRect(int x, int y, int width, int height);
