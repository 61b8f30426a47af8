// Guild emblems arrive as picture file bytes in a message and are decoded from memory: a TGA through the
// picture decoder and a DDS through the DDS reader give the same texels; a cut-off file is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GuildEmblemBytes.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXTexture.h"

namespace {

// Holds one reference to a null device for the length of a test and gives it back at scope end,
// also when an ASSERT leaves the test early.
struct EmblemNullDevice {
    EmblemNullDevice() {
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        IDirect3DDevice9::CreateNull(pp, 0, &d);
    }
    ~EmblemNullDevice() { d->Release(); }
    IDirect3DDevice9* d = nullptr;
};

// Leaves size, mip levels and filters at their defaults and the format unknown, so these follow
// from the picture itself; only `info` tells the caller what the file held.
HRESULT Decode(IDirect3DDevice9* d, const std::string& bytes, IDirect3DTexture9** texture,
               D3DXIMAGE_INFO* info = nullptr) {
    return D3DXCreateTextureFromFileInMemoryEx(d, bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT,
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, info, nullptr, texture);
}

TEST(GuildEmblemDecode, TgaAndDdsEmblemsDecodeToTheirTexels) {
    EmblemNullDevice dev;
    ASSERT_NE(dev.d, nullptr);
    const std::vector<uint32_t> expected = fixtures::GuildEmblemPixels();
    // The first element spells out the pair type because the loop takes its element type from it;
    // the bare braces of the second then convert to the same type.
    for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"tga", fixtures::GuildEmblemTga()},
                                      {"dds", fixtures::GuildEmblemDds()}}) {
        SCOPED_TRACE(name);
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(Decode(dev.d, bytes, &texture, &info), D3D_OK);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(info.Width, static_cast<UINT>(fixtures::kEmblemSize));
        EXPECT_EQ(info.Height, static_cast<UINT>(fixtures::kEmblemSize));
        D3DLOCKED_RECT locked{};
        // A row may be longer than its texels, so each row is found by y * Pitch in bytes and only
        // then read as 32-bit texels.
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::vector<uint32_t> texels;
        for (int y = 0; y < fixtures::kEmblemSize; ++y)
            for (int x = 0; x < fixtures::kEmblemSize; ++x)
                texels.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                   y * locked.Pitch)[x]);
        texture->UnlockRect(0);
        EXPECT_EQ(texels, expected);
        texture->Release();
    }
}

TEST(GuildEmblemDecode, ACutOffEmblemIsRefused) {
    EmblemNullDevice dev;
    // A TGA whose header is cut, a DDS whose texels are.
    for (std::string bytes : {fixtures::GuildEmblemTga().substr(0, 10), fixtures::GuildEmblemDds()}) {
        // The TGA piece is exactly 10 bytes and stays as it is; the longer DDS is cut to half its
        // size here.
        if (bytes.size() > 10) bytes.resize(bytes.size() / 2);
        IDirect3DTexture9* texture = nullptr;
        EXPECT_NE(Decode(dev.d, bytes, &texture), D3D_OK);
        // Refusal must also leave the pointer null, so a caller has nothing to release.
        EXPECT_EQ(texture, nullptr);
    }
}

}  // namespace
