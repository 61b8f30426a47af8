#include "ui/CHorizontalSizeWindow.h"

#include <algorithm>

#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"

void CHorizontalSizeWindow::Init(int x, int y, int width, int height, int leftHeight, int leftWidth,
                                 int tileWidth, int rightWidth) {
    m_LeftHeight = leftHeight;
    m_LeftWidth = leftWidth;
    m_TileWidth = tileWidth;
    m_RightWidth = rightWidth;
    SetRect(x, y, width, height);
}

void CHorizontalSizeWindow::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
}

void CHorizontalSizeWindow::Draw() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    auto texture = [&batcher](const ResHandle& handle) {
        return handle.IsNull() ? nullptr : batcher.GetTexture(handle);
    };
    if (HalixTexture* left = texture(m_LeftImage)) UIDrawTexture(left, m_X, m_Y);
    if (HalixTexture* middle = texture(m_MiddleImage); middle && m_TileWidth > 0) {
        const int span = m_Width - m_LeftWidth - m_RightWidth;
        for (int x = 0; x < span; x += m_TileWidth)
            UIDrawTexturePart(middle, std::min(m_TileWidth, span - x), m_LeftHeight, m_X + m_LeftWidth + x,
                              m_Y);
    }
    if (HalixTexture* right = texture(m_RightImage)) UIDrawTexture(right, m_X + m_Width - m_RightWidth, m_Y);
}
