#pragma once
// The resizable nine-piece frame that list boxes (and later message boxes and candidate windows)
// draw around their rectangle: four corners, four edges and the centre, pieces in layout order.
// Minimal for now: it places and draws the pieces (edges and centre repeated, not stretched); the
// mouse resizing and its cursor kinds come with the common windows.
#include <cstdint>

#include "core/ResHandle.h"

class CUIFlexibleSizeWindow {
public:
    CUIFlexibleSizeWindow() = default;
    virtual ~CUIFlexibleSizeWindow() = default;
    CUIFlexibleSizeWindow(const CUIFlexibleSizeWindow&) = delete;
    CUIFlexibleSizeWindow& operator=(const CUIFlexibleSizeWindow&) = delete;

    // Rectangle, then the widths of the left, middle and right columns and the heights of the top,
    // middle and bottom rows of pieces.
    void Init(int x, int y, int width, int height, int leftWidth, int middleWidth, int rightWidth,
              int topHeight, int middleHeight, int bottomHeight);
    void SetFrameImages(const ResHandle images[9]);
    void SetRect(int x, int y, int width, int height);
    void Draw();

    int32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    int32_t m_PieceWidth[3] = {};
    int32_t m_PieceHeight[3] = {};
    ResHandle m_Images[9];
};
