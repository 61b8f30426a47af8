/*
 * Draws a horizontal bar from a left piece, repeated middle tiles and a right piece set against
 * the right edge. Init stores the piece sizes and SetRect can later move or resize the bar without
 * touching them. A piece with a null image is left out and the others keep their places.
 */
#include "ui/CHorizontalSizeWindow.h"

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
    // A tile width of 0 could never advance: the middle is then left out.
    if (HalixTexture* middle = texture(m_MiddleImage); middle && m_TileWidth > 0) {
        int span = m_Width - m_LeftWidth - m_RightWidth;
        int x = m_X + m_LeftWidth;
        // The last piece is cut to what remains. Width 200 with sides of 20 and tiles of 64 leaves
        // 160: full tiles at 20 and 84, then 32 pixels at 148. On an exact multiple the loop stops
        // one tile early and the cut piece is a full tile.
        while (span > m_TileWidth) {
            UIDrawTexture(middle, x, m_Y);
            x += m_TileWidth;
            span -= m_TileWidth;
        }
        UIDrawTexturePart(middle, span, m_LeftHeight, x, m_Y);
    }
    if (HalixTexture* right = texture(m_RightImage)) UIDrawTexture(right, m_X + m_Width - m_RightWidth, m_Y);
}
