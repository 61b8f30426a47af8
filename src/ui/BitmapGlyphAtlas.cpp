/*
 * Cuts a texture into number glyphs and queues strings of them for drawing, optionally scaled.
 * BuildCells turns the marker pixels of the first row into rectangles, and measuring and drawing
 * then look cells up by index, so it must run before either gives a result. DrawText takes its
 * texture from the caller, which must share the layout the cells were built from.
 */
#include "ui/BitmapGlyphAtlas.h"

#include <cstring>

#include "core/ClientLog.h"
#include "platform/d3d9/D3D9.h"
#include "render/HalixTexture.h"
#include "ui/UI2DBatcher.h"

BitmapGlyphAtlas::BitmapGlyphAtlas(HalixTexture* texture, uint16_t cellHeight)
    : m_pTexture(texture), m_CellHeight(cellHeight) {}

bool BitmapGlyphAtlas::BuildCells() {
    // Cleared before the first check, so a failed rebuild leaves no cells from an earlier texture.
    m_Cells.clear();
    if (!m_pTexture || !m_pTexture->GetTexture() || m_pTexture->GetWidth() <= 0) return false;
    // Only a 32-bit picture has one marker per pixel; a compressed one would read as noise.
    D3DSURFACE_DESC desc;
    m_pTexture->GetTexture()->GetLevelDesc(0, &desc);
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) {
        ClientLogOnce("bitmap atlas format", "bitmap atlas: texture format %d has no marker row",
                      static_cast<int>(desc.Format));
        return false;
    }
    if (!m_pTexture->LockSurface(0)) return false;
    const D3DLOCKED_RECT& locked = m_pTexture->GetLockedRect();
    const int width = m_pTexture->GetWidth();
    // The pitch may exceed the pixels because of padding but must cover them: a 64 pixel row needs
    // at least 256 bytes.
    const bool readable = locked.pBits && locked.Pitch >= width * 4;
    if (readable) {
        std::vector<uint32_t> row(static_cast<size_t>(width));
        std::memcpy(row.data(), locked.pBits, row.size() * sizeof(uint32_t));
        BuildCells(row.data(), width);
    } else {
        ClientLogOnce("bitmap atlas row", "bitmap atlas: first row of a %d pixel texture cannot be read",
                      width);
    }
    m_pTexture->UnlockSurface(0);
    return readable;
}

void BitmapGlyphAtlas::BuildCells(const uint32_t* row, int width) {
    m_Cells.clear();
    int left = 0;
    for (int x = 0; x < width; ++x) {
        if (row[x] != kMarker) continue;
        // A marker closes the cell to its left, and its own column opens the next one. Markers at
        // 12 and 20 give cells 0..12 and 12..20, widths 12 and 8; pixels after the last marker
        // belong to no cell. The top of 1 keeps the marker row out of the picture.
        m_Cells.push_back(RECT{left, 1, x, m_CellHeight - 1});
        left = x;
    }
}

int BitmapGlyphAtlas::CellWidth(int cell) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_Cells.size()) return 0;
    return m_Cells[static_cast<size_t>(cell)].right - m_Cells[static_cast<size_t>(cell)].left;
}

int BitmapGlyphAtlas::MeasureText(const std::string& text, int* height) const {
    int width = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            width += CellWidth(c - '0');
        else if (c == '-')
            width += CellWidth(kMinusMeasureCell);
        else if (c == '+')
            width += CellWidth(kPlusMeasureCell);
    }
    if (height) *height = m_CellHeight;
    return width;
}

bool BitmapGlyphAtlas::DrawCell(HalixTexture* texture, int cell, int x, int y, int layer, float scale,
                                int alpha) const {
    if (cell < 0 || static_cast<size_t>(cell) >= m_Cells.size()) return false;
    const RECT& rect = m_Cells[static_cast<size_t>(cell)];
    GetUI2DBatcher().DrawTextureRectColorEx(texture, &rect, x, y, alpha, 255, 255, 255, layer, 0.0f, scale);
    return true;
}

void BitmapGlyphAtlas::DrawText(HalixTexture* texture, const std::string& text, int x, int y, int layer,
                                float scale, int alpha) {
    int height = 0;
    const int width = MeasureText(text, &height);
    // Shifts the start by half the growth, so scaling spreads the text around its unscaled centre.
    // Width 40 at scale 1.5 is drawn 60 wide and starts 10 further left; the height is treated
    // alike.
    int x0 = static_cast<int>(static_cast<float>(x) - (scale - 1.0f) * static_cast<float>(width) * 0.5f);
    const int y0 =
        static_cast<int>(static_cast<float>(y) - (scale - 1.0f) * static_cast<float>(height) * 0.5f);
    int drawn = 0;
    for (char c : text) {
        int cell;
        int advance;
        if (c == ' ') {
            x0 += static_cast<int>(kBlankAdvance * scale);
            continue;
        }
        if (c >= '0' && c <= '9') {
            cell = c - '0';
            advance = CellWidth(cell);
        } else if (c == '-') {
            // The sign's picture sits far past the marks; an atlas without it shows a gap of its width.
            cell = kMinusCell;
            advance = CellWidth(kMinusMeasureCell);
        } else {
            // Any other character ends the drawing; the glyphs before it stay queued.
            break;
        }
        DrawCell(texture, cell, x0, y0, layer, scale, alpha);
        drawn += advance;
        // The fraction is dropped per glyph: an advance of 7 at scale 1.5 moves 10.
        x0 += static_cast<int>(static_cast<float>(advance) * scale);
    }
    // This is the unscaled sum of the glyph advances, without blanks.
    m_LastDrawnWidth = static_cast<uint16_t>(drawn);
}
