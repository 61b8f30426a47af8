/*
 * Draws sample atlases of combat numbers and stores them as texture files, each registered in the
 * texture list under its id. StrikeNumberAtlas paints the cells into a pixel buffer and converts
 * it through TGA to GTX; WriteStrikeNumberTextures calls it once per table entry.
 */
#include "support/StrikeNumberTextures.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {
namespace {

constexpr int kCellWidth = 18;
constexpr int kWidth = 256;  // a power of two, so the loader keeps every pixel where it is
constexpr int kCells = 14;
constexpr int kScale = 3;

// 3 x 5 digit shapes, one row per three bits (top row first, left bit highest).
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9,
                                  0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// Bit 14 is the top left dot and bit 0 the bottom right one. Digit 1 is 0x2492, five rows of 010:
// a bar in the middle column.
bool Lit(int cell, int col, int row) {
    if (cell >= 10) return true;  // the marks are solid blocks
    return (kDigits[cell] >> (14 - (row * 3 + col))) & 1;
}

}  // namespace

std::string StrikeNumberAtlas(int height, uint32_t colour) {
    const int width = kWidth;
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0);
    for (int cell = 0; cell < kCells; ++cell) {
        const int left = cell * kCellWidth;
        // The marker lies in the column just past its cell: x = 18 for cell 0 and 252 for cell 13,
        // so the last one still fits the 256-pixel row.
        pixels[static_cast<size_t>(left + kCellWidth)] = 0xFF000000u;
        // Centres the 15-pixel glyph: top is 8 for a height of 32 and 24 for 64. Below a height of
        // 17 the glyphs would reach the marker row.
        const int top = (height - 5 * kScale) / 2;
        for (int y = 0; y < 5 * kScale; ++y)
            for (int x = 0; x < 3 * kScale; ++x)
                if (Lit(cell, x / kScale, y / kScale))
                    pixels[static_cast<size_t>((top + y) * width + left + 4 + x)] = colour;
    }
    return fixtures::GtxFromTga(fixtures::Tga32(width, height, pixels));
}

void WriteStrikeNumberTextures(const std::string& folder, fixtures::CitWriter& list) {
    struct Entry {
        uint32_t id;
        int height;
        uint32_t colour;
    };
    const Entry entries[] = {
        {61697, 32, StrikeNumberColours::kOthers}, {61707, 64, StrikeNumberColours::kOthers},
        {61698, 32, StrikeNumberColours::kOwn},    {61708, 64, StrikeNumberColours::kOwn},
        {61701, 32, StrikeNumberColours::kBonus},  {61702, 32, StrikeNumberColours::kBonus},
        {61703, 32, StrikeNumberColours::kBonus},  {61704, 32, StrikeNumberColours::kBonus},
    };
    const std::string dir = folder + "/bitmaps/strike";
    // std::ofstream creates no folders, so this comes before the files are opened.
    win32::CreateDirectories(dir);
    list.Folder("strike");
    for (const Entry& e : entries) {
        const std::string file = "strike_" + std::to_string(e.id) + ".gtx";
        list.Texture(e.id, file);
        const std::string bytes = StrikeNumberAtlas(e.height, e.colour);
        std::ofstream(dir + "/" + file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace testsupport
