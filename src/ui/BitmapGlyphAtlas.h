#pragma once
// One bitmap atlas of the floating combat numbers: an interface texture whose cells are marked by opaque
// black pixels in its first row. Cells 0-9 are the digits, 10-13 the single marks; a bonus atlas keeps
// its bonus mark in cell 12.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WinDefs.h"

class HalixTexture;

class BitmapGlyphAtlas {
public:
    static constexpr uint32_t kMarker = 0xFF000000u;
    static constexpr int kMinusCell = 35;
    static constexpr int kMinusMeasureCell = 10;
    static constexpr int kPlusMeasureCell = 12;
    static constexpr int kBlankAdvance = 13;

    BitmapGlyphAtlas(HalixTexture* texture, uint16_t cellHeight);

    // Locks the texture and walks its first row; false (and no cells) when it cannot be read.
    bool BuildCells();
    // The cells closed by the markers of one row of 32-bit pixels.
    void BuildCells(const uint32_t* row, int width);

    // The sum of the cell widths of the text and the cell height.
    int MeasureText(const std::string& text, int* height = nullptr) const;
    // Queues the text's cells through the interface batcher; a digit or mark whose cell the atlas lacks is
    // skipped.
    void DrawText(HalixTexture* texture, const std::string& text, int x, int y, int layer, float scale,
                  int alpha);
    // Queues one cell at (x, y); false when the atlas has no such cell.
    bool DrawCell(HalixTexture* texture, int cell, int x, int y, int layer, float scale, int alpha) const;

    int CellWidth(int cell) const;
    const std::vector<RECT>& GetCells() const { return m_Cells; }
    HalixTexture* GetTexture() const { return m_pTexture; }
    void SetTexture(HalixTexture* texture) { m_pTexture = texture; }
    uint16_t GetCellHeight() const { return m_CellHeight; }
    uint16_t GetLastDrawnWidth() const { return m_LastDrawnWidth; }
    void SetLastDrawnWidth(uint16_t width) { m_LastDrawnWidth = width; }

private:
    std::vector<RECT> m_Cells;
    HalixTexture* m_pTexture;
    uint16_t m_CellHeight;
    uint16_t m_LastDrawnWidth = 0;
};
