#include "ui/CUIFlexibleSizeWindow.h"

#include <algorithm>

#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"

void CUIFlexibleSizeWindow::Init(int x, int y, int width, int height, int leftWidth, int middleWidth,
                                 int rightWidth, int topHeight, int middleHeight, int bottomHeight) {
    m_PieceWidth[0] = leftWidth;
    m_PieceWidth[1] = middleWidth;
    m_PieceWidth[2] = rightWidth;
    m_PieceHeight[0] = topHeight;
    m_PieceHeight[1] = middleHeight;
    m_PieceHeight[2] = bottomHeight;
    SetRect(x, y, width, height);
}

void CUIFlexibleSizeWindow::SetFrameImages(const ResHandle images[9]) {
    for (int i = 0; i < 9; ++i) m_Images[i] = images[i];
}

void CUIFlexibleSizeWindow::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
}

void CUIFlexibleSizeWindow::Draw() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    const int colX[3] = {m_X, m_X + m_PieceWidth[0], m_X + m_Width - m_PieceWidth[2]};
    const int colW[3] = {m_PieceWidth[0], m_Width - m_PieceWidth[0] - m_PieceWidth[2], m_PieceWidth[2]};
    const int rowY[3] = {m_Y, m_Y + m_PieceHeight[0], m_Y + m_Height - m_PieceHeight[2]};
    const int rowH[3] = {m_PieceHeight[0], m_Height - m_PieceHeight[0] - m_PieceHeight[2], m_PieceHeight[2]};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            HalixTexture* texture =
                m_Images[row * 3 + col].IsNull() ? nullptr : batcher.GetTexture(m_Images[row * 3 + col]);
            const int stepW = m_PieceWidth[col], stepH = m_PieceHeight[row];
            if (!texture || stepW <= 0 || stepH <= 0) continue;
            for (int y = 0; y < rowH[row]; y += stepH)
                for (int x = 0; x < colW[col]; x += stepW)
                    UIDrawTexturePart(texture, std::min(stepW, colW[col] - x), std::min(stepH, rowH[row] - y),
                                      colX[col] + x, rowY[row] + y);
        }
    }
}
