#pragma once
// A hit region owned and drawn by its window (float menus, the resizing frame). It has no visible or
// enabled flag; the mouse comes from the input device.
#include <cstdint>

class CUIButton {
public:
    CUIButton() = default;
    CUIButton(int x, int y, int width, int height) : m_X(x), m_Y(y), m_Width(width), m_Height(height) {}
    virtual ~CUIButton() = default;

    void SetRect(int x, int y, int width, int height) {
        m_X = x;
        m_Y = y;
        m_Width = width;
        m_Height = height;
    }
    void SetPosition(int x, int y) {
        m_X = x;
        m_Y = y;
    }

    virtual bool OnLButtonDown();
    // True when inside and pressed was set; pressed is always cleared.
    virtual bool OnLButtonUp();
    virtual bool OnLButtonUpInside();
    virtual bool OnRButtonDown();
    virtual bool OnRButtonUp();
    // Outside clears pressed.
    virtual bool IsMouseOver();

    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint8_t m_Pressed = 0;
    uint8_t m_RightPressed = 0;

private:
    bool IsMouseInside() const;
};
