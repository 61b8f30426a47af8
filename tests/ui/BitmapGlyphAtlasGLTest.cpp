/*
 * Runs BuildCells on real textures of a test device, so the marker row passes through a texture
 * lock and not through a plain array. Each test body is a lambda given to RunWithGLDevice, which
 * supplies the device. One test writes the markers itself and also tries a compressed format, and
 * the other decodes a generated atlas picture first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/D3DXTexture.h"
#include "render/HalixTexture.h"
#include "support/GLTestDevice.h"
#include "support/StrikeNumberTextures.h"
#include "ui/BitmapGlyphAtlas.h"

namespace bitmap_glyph_atlas_gl_test {

// The cells come from the first row of a real 32-bit texture, read through its lock.
TEST(BitmapGlyphAtlasGLTest, CellsFromALockedTexture) {
    testsupport::RunWithGLDevice(8, 8, false, [](IDirect3DDevice9* device, std::string& skip) {
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_DXT5}) {
            IDirect3DTexture9* raw = nullptr;
            // The managed pool matters because Direct3D 9 does not let an ordinary default-pool
            // texture be locked, and the cells are read through a lock.
            if (device->CreateTexture(32, 8, 1, 0, format, D3DPOOL_MANAGED, &raw, nullptr) != D3D_OK ||
                !raw) {
                skip = "no texture";
                return;
            }
            if (format == D3DFMT_A8R8G8B8) {
                D3DLOCKED_RECT locked;
                ASSERT_EQ(raw->LockRect(0, &locked, nullptr, 0), D3D_OK);
                std::vector<uint32_t> row(32, 0xFFFFFFFFu);
                // Each marker closes a cell, so the widths are the gaps between them: 5, then 12 -
                // 5 = 7, then 31 - 12 = 19.
                row[5] = row[12] = row[31] = BitmapGlyphAtlas::kMarker;
                // Fills the first row alone, 32 pixels of 4 bytes. The rows below stay unwritten,
                // as the cells depend on row 0.
                std::memcpy(locked.pBits, row.data(), row.size() * 4);
                raw->UnlockRect(0);
            }
            HalixTexture texture;
            texture.TakeTexture(raw, 32, 8);
            BitmapGlyphAtlas atlas(&texture, 32);
            if (format == D3DFMT_A8R8G8B8) {
                EXPECT_TRUE(atlas.BuildCells());
                ASSERT_EQ(atlas.GetCells().size(), 3u);
                EXPECT_EQ(atlas.CellWidth(0), 5);
                EXPECT_EQ(atlas.CellWidth(1), 7);
                EXPECT_EQ(atlas.CellWidth(2), 19);
            } else {
                // A compressed picture has no marker row to read.
                EXPECT_FALSE(atlas.BuildCells());
                EXPECT_TRUE(atlas.GetCells().empty());
            }
        }
    });
}

// The sample's atlas file, loaded as the interface loads a targa picture, gives its fourteen cells.
TEST(BitmapGlyphAtlasGLTest, TheSampleAtlasLoadsWithItsCells) {
    testsupport::RunWithGLDevice(8, 8, false, [](IDirect3DDevice9* device, std::string&) {
        // Both heights must give the same columns, since the height affects the top and bottom of
        // a cell but not the markers.
        for (int height : {32, 64}) {
            const std::string bytes = testsupport::StrikeNumberAtlas(height, 0xFFFFFFFF);
            IDirect3DTexture9* raw = nullptr;
            // The first three bytes are skipped, and the length is reduced by the same three so
            // that the decoder does not read past the end of the string.
            ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data() + 3,
                                                          static_cast<UINT>(bytes.size() - 3), 0, 0, 1, 0,
                                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                          D3DX_DEFAULT, 0, nullptr, nullptr, &raw),
                      D3D_OK);
            HalixTexture texture;
            texture.TakeTexture(raw, 256, height);
            BitmapGlyphAtlas atlas(&texture, static_cast<uint16_t>(height));
            EXPECT_TRUE(atlas.BuildCells());
            ASSERT_EQ(atlas.GetCells().size(), 14u);
            EXPECT_EQ(atlas.CellWidth(0), 18);
            // The last cell ends at 252, inside the 256 pixels of the picture's width.
            EXPECT_EQ(atlas.GetCells()[13].right, 252);
        }
    });
}

}  // namespace bitmap_glyph_atlas_gl_test
