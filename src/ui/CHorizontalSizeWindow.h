#pragma once
// A three-piece frame that stretches only horizontally: a left piece, a tiled middle, a right piece.
#include <cstdint>

#include "core/ResHandle.h"

class CHorizontalSizeWindow {
public:
    CHorizontalSizeWindow() = default;
    virtual ~CHorizontalSizeWindow() = default;

    void Init(int x, int y, int width, int height, int leftHeight, int leftWidth, int tileWidth,
              int rightWidth);
    void SetRect(int x, int y, int width, int height);
    void Draw();

    int32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    int32_t m_LeftHeight = 0, m_LeftWidth = 0, m_TileWidth = 0, m_RightWidth = 0;
    ResHandle m_LeftImage, m_MiddleImage, m_RightImage;
};
