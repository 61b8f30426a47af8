/*
 * Exercises the Direct3D 9 and D3DX layer on a device made by CreateNull, so results are read from
 * return codes, getters and the recorded draw list rather than from pixels. A test that needs a
 * device builds its own NullDeviceFixture and releases its resources before the fixture goes away.
 * The picture tests feed small made-up TGA, BMP and DDS files to the loaders and expect a header
 * that claims too much to be refused with the right error code. With the address sanitizer,
 * allocation hooks also show that such a refusal comes before any large allocation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "fixtures/TextureWriter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXObjects.h"
#include "platform/d3d9/D3DXTexture.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. That query
// sits in a nested #if of its own because a preprocessor without it cannot parse the call, not
// even behind a defined() on the same line. In other builds the macro stays undefined and the
// allocation checks drop out.
#define ZERAV_MALLOC_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZERAV_MALLOC_HOOKS 1
#endif
#endif
#ifdef ZERAV_MALLOC_HOOKS
// The sanitizer runtime's allocation hooks (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

// Holds one null device for the length of a test and releases it at the end. The size matters to
// the tests: RenderToSurfaceRestoresTheTarget knows the restored viewport by its width of 320.
struct NullDeviceFixture {
    NullDeviceFixture() {
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = 320;
        pp.BackBufferHeight = 240;
        pp.EnableAutoDepthStencil = 1;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        IDirect3DDevice9::CreateNull(pp, 0, &d);
    }
    ~NullDeviceFixture() { d->Release(); }
    IDirect3DDevice9* d = nullptr;
};

// The size of a vertex is the sum of the parts its FVF code names: XYZ 12 bytes, XYZRHW 16, a
// normal 12, each colour 4, each blend weight 4, and a texture coordinate set 8 unless a
// TEXCOORDSIZE flag changes it. The first case is 12 + 12 + 4 + 8 = 36, and XYZB2 with a normal is
// 12 + 8 + 12 = 32. A code without a position gives 0, not the 4 bytes of its colour.
TEST(D3D9DeviceTest, FvfSizes) {
    struct Case {
        DWORD fvf;
        UINT size;
    } cases[] = {
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
        {D3DFVF_XYZB2 | D3DFVF_NORMAL, 32},
        {D3DFVF_DIFFUSE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IDirect3DDevice9::FVFSize(c.fvf), c.size) << std::hex << c.fvf;
}

// Sets some state, makes two valid and three invalid draws, then reads the device's list: accepted
// draws appear there in order with the state they were made with, refused ones leave no entry.
TEST(D3D9DeviceTest, NullDeviceRecordsDrawsWithTheirState) {
    NullDeviceFixture n;
    IDirect3DDevice9* d = n.d;
    IDirect3DVertexBuffer9* vb = nullptr;
    // Room for vertices 0..5. The code 0x152 is XYZ | NORMAL | DIFFUSE | TEX1, hence the 36 bytes
    // for each.
    ASSERT_EQ(d->CreateVertexBuffer(36 * 6, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED, &vb), D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(d->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    uint16_t* idx = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<void**>(&idx), 0), D3D_OK);
    // The six indices are 0 1 2 0 1 2, so it takes a base vertex of 3 to reach the last three
    // vertices.
    for (int i = 0; i < 6; ++i) idx[i] = static_cast<uint16_t>(i % 3);
    ib->Unlock();

    d->SetFVF(0x152);
    d->SetStreamSource(0, vb, 0, 36);
    d->SetIndices(ib);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    D3DMATRIX moved;
    moved._11 = moved._22 = moved._33 = moved._44 = 1.0f;
    // _41 is the x translation of a Direct3D matrix, a value that is 0 in the identity and so
    // tells the two apart when read back.
    moved._41 = 5.0f;
    d->SetTransform(D3DTS_WORLD, &moved);
    d->SetTransform(D3DTS_TEXTURE0, &moved);  // not emulated: reads back as identity
    D3DMATRIX read;
    ASSERT_EQ(d->GetTransform(D3DTS_TEXTURE0, &read), D3D_OK);
    EXPECT_EQ(read._41, 0.0f);
    EXPECT_EQ(read._11, 1.0f);
    ASSERT_EQ(d->GetTransform(D3DTS_WORLD, &read), D3D_OK);
    EXPECT_EQ(read._41, 5.0f);
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    // Scenes do not nest. The refused second call does no harm to the first, as the draws after it
    // still succeed.
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
    // One triangle from vertex 3 uses 3, 4 and 5, the last in the buffer. Starting at 4, as below,
    // would need vertex 6.
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
    // Base 3 plus the largest index 2 is vertex 5, and two triangles use up all six indices: both
    // limits are just met.
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 3, 0, 3, 0, 2), D3D_OK);
    // Out of range: past the vertex buffer, past the index buffer, indices beyond the vertices.
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 4, 1), D3DERR_INVALIDCALL);
    // Three indices from position 4 would be 4, 5 and 6, but the buffer ends at 5.
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 4, 1), D3DERR_INVALIDCALL);
    // The indices themselves are in range here; base 4 plus index 2 gives vertex 6, one too far.
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    d->EndScene();

    const auto& draws = d->NullControl().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[0].indexed);
    EXPECT_EQ(draws[0].startVertex, 3u);
    EXPECT_TRUE(draws[1].indexed);
    EXPECT_EQ(draws[1].primitiveCount, 2u);
    EXPECT_EQ(draws[1].fvf, 0x152u);
    EXPECT_EQ(draws[1].stride, 36u);
    EXPECT_EQ(draws[1].renderStates[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draws[1].stage0[D3DTSS_COLOROP], static_cast<DWORD>(D3DTOP_SELECTARG2));
    EXPECT_EQ(draws[1].world._41, 5.0f);
    // The view was not set, so the world translation must not show up in it.
    EXPECT_EQ(draws[1].view._41, 0.0f);
    vb->Release();
    ib->Release();
}

// The largest index of the drawn range decides, in either index width, and a rewrite of the indices is
// seen by the next draw of the same range.
TEST(D3D9DeviceTest, IndexedDrawsCheckTheirLargestIndexInBothWidths) {
    NullDeviceFixture n;
    IDirect3DDevice9* d = n.d;
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(36 * 6, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED, &vb), D3D_OK);
    d->SetFVF(0x152);
    d->SetStreamSource(0, vb, 0, 36);
    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        const UINT size = format == D3DFMT_INDEX32 ? 4 : 2;
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(d->CreateIndexBuffer(9 * size, D3DUSAGE_WRITEONLY, format, D3DPOOL_MANAGED, &ib), D3D_OK);
        d->SetIndices(ib);
        // Stores each value low byte first in 2 or 4 bytes, so both formats can share one list of
        // values. 0x10004 in four bytes becomes 04 00 01 00.
        auto write = [&](const std::vector<uint32_t>& values) {
            uint8_t* bytes = nullptr;
            ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<void**>(&bytes), 0), D3D_OK);
            for (size_t i = 0; i < values.size(); ++i)
                for (UINT b = 0; b < size; ++b)
                    bytes[i * size + b] = static_cast<uint8_t>(values[i] >> (8 * b));
            ib->Unlock();
        };
        // Vertices 0..5; the last triangle's 6 is past them, and so is a high byte of a 32-bit index.
        write({0, 1, 5, 2, 3, 4, 5, 1, 6});
        EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3D_OK) << size;
        EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 3), D3DERR_INVALIDCALL) << size;
        // The same six indices that were just accepted, but a base of 1 turns index 5 into vertex
        // 6: the check has to add the base.
        EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 0, 2), D3DERR_INVALIDCALL) << size;
        // Position 5 now holds the bad value. Cut to 16 bits, 0x10004 would pass for vertex 4, and
        // 0x8004 would be negative if read as signed. The range was accepted before this write, so
        // a largest index remembered from then would be out of date. The first triangle, 0 1 5,
        // still draws.
        write({0, 1, 5, 2, 3, size == 4 ? 0x10004u : 0x8004u, 5, 1, 2});
        EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL) << size;
        EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 1), D3D_OK) << size;
        ib->Release();
    }
    vb->Release();
}

// Follows the order Direct3D prescribes: a lost device fails in Present, then reports that it is
// ready for Reset, and Reset works only when no default-pool resource is left.
TEST(D3D9DeviceTest, LossAndResetFollowDirect3D) {
    NullDeviceFixture n;
    IDirect3DDevice9* d = n.d;
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    d->SimulateDeviceLost();
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = d->PresentParameters();
    EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);  // a default-pool texture is alive
    target->Release();
    // The refused Reset changed nothing for good: the same call with the same parameters works
    // once the target is gone.
    EXPECT_EQ(d->Reset(&pp), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// The helper's BeginScene moves the device to the given surface and its EndScene puts the old
// target and viewport back. The widths 64 and 320 differ, so each GetViewport shows which of the
// two is in force.
TEST(D3D9DeviceTest, RenderToSurfaceRestoresTheTarget) {
    NullDeviceFixture n;
    IDirect3DDevice9* d = n.d;
    IDirect3DTexture9* target = nullptr;
    d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ID3DXRenderToSurface* rts = nullptr;
    ASSERT_EQ(D3DXCreateRenderToSurface(d, 64, 64, D3DFMT_A8R8G8B8, 1, D3DFMT_D24S8, &rts), D3D_OK);
    ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
    D3DVIEWPORT9 vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 64u);
    rts->EndScene(0);
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 320u);
    IDirect3DSurface9* current = nullptr;
    // GetRenderTarget hands out a reference of its own, so current must be released although the
    // test did not create it.
    d->GetRenderTarget(0, &current);
    EXPECT_TRUE(current->IsBackBuffer());
    current->Release();
    rts->Release();
    surface->Release();
    target->Release();
}

TEST(D3D9DeviceTest, DdsReaderRejectsDamagedFiles) {
    std::vector<uint32_t> pixels(16, 0xFF00FF00u);
    // Three levels of a 4x4 picture are 4x4, 2x2 and 1x1, that is 16 + 4 + 1 pixels.
    std::string good = fixtures::DdsArgb(4, 4, pixels, 3);
    D3D9DdsImage image;
    ASSERT_TRUE(D3D9ParseDds(good.data(), good.size(), image));
    EXPECT_EQ(image.levels, 3u);
    EXPECT_EQ(image.format, D3DFMT_A8R8G8B8);

    std::string bigger = good;
    bigger[16] = '\x7f';  // height far beyond the data
    std::string badFormat = good;
    badFormat[88] = 12;  // a bit count no format has
    // The cuts end inside the magic, inside the 128 bytes of magic and header, and one byte before
    // the end of the last level. The last case has the right magic with nothing but 0xFF after it,
    // so every size and count in its header is huge.
    for (const std::string& bad : {good.substr(0, 3), good.substr(0, 100), good.substr(0, good.size() - 1),
                                   bigger, badFormat, std::string("DDS ") + std::string(200, '\xff')}) {
        EXPECT_FALSE(D3D9ParseDds(bad.data(), bad.size(), image)) << bad.size();
    }

    NullDeviceFixture n;
    IDirect3DTexture9* texture = nullptr;
    // Missing levels are made, a full chain down to 1x1.
    std::string single = fixtures::DdsArgb(4, 4, pixels);
    // A level count of 0 asks for the whole chain, although the file itself brings just the top
    // level.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, single.data(), static_cast<UINT>(single.size()), 0, 0,
                                                  0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    texture->Release();
    std::string junk = "not a picture at all";
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, junk.data(), static_cast<UINT>(junk.size()), 0, 0, 0,
                                                  0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
}

#ifdef ZERAV_MALLOC_HOOKS
// The hook sees every allocation of the process, so it stays idle until this flag is set. Both
// variables are atomic because any thread may allocate.
std::atomic<bool> g_Watching{false};
std::atomic<size_t> g_Largest{0};
// Keeps the largest size seen while watching. A failed compare_exchange_weak loads the current
// value into seen, so the empty loop ends either by storing the larger size or on finding that
// another thread stored one at least as large. It uses atomics alone, since an allocation in here
// would call the hook again.
void WatchMalloc(const volatile void*, size_t size) {
    if (!g_Watching.load(std::memory_order_relaxed)) return;
    size_t seen = g_Largest.load(std::memory_order_relaxed);
    while (size > seen && !g_Largest.compare_exchange_weak(seen, size)) {
    }
}
// The hooks are installed as a pair. Frees do not matter, as the test looks at single sizes and
// not at memory in use.
void IgnoreFree(const volatile void*) {}
#endif

// Loads the file once as it is and then changes nothing but its size fields, so the later refusal
// can come only from those.
TEST(D3D9DeviceTest, PictureBeyondTheDeviceLimitIsRefusedBeforeDecoding) {
    NullDeviceFixture n;
    std::string tga = fixtures::Tga32(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, tga.data(), static_cast<UINT>(tga.size()), 0, 0, 1, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                  0, nullptr, nullptr, &texture),
              D3D_OK);
    texture->Release();
    // The same 34-byte file claiming 29440 x 8192 pixels: nearly 1 GB once decoded.
    tga[12] = 0x00;
    // Bytes 12..15 of a TGA header are width and height, low byte first: 0x7300 is 29440 and
    // 0x2000 is 8192. At 4 bytes a pixel that makes 964,689,920 bytes.
    tga[13] = 0x73;
    tga[14] = 0x00;
    tga[15] = 0x20;
#ifdef ZERAV_MALLOC_HOOKS
    // The static installs the hooks once, however often the test is repeated in one process. A
    // result of 0 means that they were not installed, and the size check below would then prove
    // nothing.
    static const int hooked = __sanitizer_install_malloc_and_free_hooks(WatchMalloc, IgnoreFree);
    ASSERT_NE(hooked, 0);
    g_Largest = 0;
    // Raised after the counter is cleared and lowered before the comparison, so that just the
    // allocations around the load count.
    g_Watching = true;
#endif
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, tga.data(), static_cast<UINT>(tga.size()), 0, 0, 1, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                  0, &info, nullptr, &texture),
              D3DERR_INVALIDCALL);
    // The variable still held the address of the texture released above, so null here means that
    // the failed load cleared it.
    EXPECT_EQ(texture, nullptr);
#ifdef ZERAV_MALLOC_HOOKS
    g_Watching = false;
    EXPECT_LT(g_Largest.load(), size_t{1} << 20);
#endif
}

// A run-length TGA (type 10, 32 bits) of one colour: 128 pixels in every 5 bytes.
std::string RunLengthTga(uint16_t width, uint16_t height, uint32_t bgra) {
    // The 18 bytes of a TGA header; the last two say 32 bits a pixel, 8 of them alpha.
    ByteWriter w;
    w.U8(0).U8(0).U8(10).Zeros(5).U16(0).U16(0).U16(width).U16(height).U8(32).U8(8);
    // A packet is one byte, 0x80 plus the run length less one, and then the colour. A full run of
    // 128 is 0xFF; a rest of 44 pixels would be 0xAB. For 1024 x 1024 this makes 8192 packets, or
    // 40,960 bytes.
    for (uint32_t left = uint32_t{width} * height; left > 0; left -= std::min(left, 128u))
        w.U8(static_cast<uint8_t>(0x80 | (std::min(left, 128u) - 1))).U32(bgra);
    return w.Str();
}

// A file may be far smaller than its picture, but only as far as its encoding can pack pixels.
// Uncompressed, 4096 x 4096 at 16 bits needs 32 MB, so 32 bytes cannot be right. The run-length
// file is about a hundredth of its decoded size and must still load.
TEST(D3D9DeviceTest, PictureWhoseBytesCannotHoldItsSizeIsRefused) {
    NullDeviceFixture n;
    // Found by fuzzing: 32 bytes of an uncompressed 16-bit TGA claiming 4096 x 4096; the decoder made up
    // the missing pixels as zeros, and the load of 64 MB and its levels took seconds.
    const std::string claiming(
        "\x00\x00\x02\xcf\x10\x00\x00\x10\x00\x37\x03\x10\x00\x10\x00\x10"
        "\x10\x00\x00\x10\x00\x37\x03\x10\x00\x10\x00\x10\x00\x10\x00\x10",
        32);
    const struct {
        const char* name;
        std::string file;
        HRESULT expected;
    } cases[] = {
        {"4096 x 4096 in 32 bytes", claiming, D3DXERR_INVALIDDATA},
        {"run-length 1024 x 1024 in 40 KB", RunLengthTga(1024, 1024, 0xFF204080u), D3D_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, c.file.data(), static_cast<UINT>(c.file.size()), 0,
                                                      0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, &info, nullptr, &texture),
                  c.expected);
        // The pointer and the result have to agree: a texture on success, null on refusal.
        EXPECT_EQ(texture != nullptr, c.expected == D3D_OK);
        if (texture) {
            // Only the run-length case gets this far, hence the fixed width.
            EXPECT_EQ(info.Width, 1024u);
            texture->Release();
        }
    }
}

// A 24-bit BMP header claiming width x height, followed by only a few pixel bytes.
std::string ClaimingBmp(int32_t width, int32_t height) {
    ByteWriter w;
    // The file size field tells the truth: 14 bytes of file header and 40 of picture header make
    // 54, and 16 of pixels follow. Only the width and height claim too much.
    w.Bytes("BM", 2).U32(54 + 16).U32(0).U32(54);
    w.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(0).U32(2835).U32(2835).U32(0).U32(0);
    w.Zeros(16);
    return w.Str();
}

// Every kind of picture is held to the byte limit (the texture budget) from its header.
TEST(D3D9DeviceTest, PicturesBeyondTheTextureBudgetAreRefusedFromTheirHeaders) {
    NullDeviceFixture n;
    testsupport::TempDir dir;
    // The limit is set without naming a device, so it outlives the fixture and has to be put back
    // for later tests. The loop uses EXPECT and not ASSERT, so a failed case does not skip that.
    const uint64_t saved = D3DXGetTextureByteLimit();
    D3DXSetTextureByteLimit(1u << 20);
    std::string bigTga = fixtures::Tga32(2, 2, {0, 0, 0, 0});
    bigTga[12] = 0x00;  // 1024 x 1024
    bigTga[13] = 0x04;
    bigTga[14] = 0x00;
    bigTga[15] = 0x04;
    enum Kind { k2D, kCube, kVolume };
    // The budget counts decoded pixels at 4 bytes each, whatever the file stores. DXT1 takes half
    // a byte a pixel, so the 1024 file stays under 1 MB but decodes to 4 MB. A cube counts six
    // faces: 6 x 256 x 256 x 4 is 1.5 MB. The 8192 x 4 bitmap needs just 128 KB and fails on the
    // device's size limit instead, with another error code.
    const struct {
        const char* name;
        std::string file;
        Kind kind;
        HRESULT expected;
    } cases[] = {
        {"small tga", fixtures::Tga32(2, 2, {0, 0, 0, 0}), k2D, D3D_OK},
        {"tga claiming 4 MB", bigTga, k2D, D3DERR_OUTOFVIDEOMEMORY},
        {"bmp claiming 4 MB", ClaimingBmp(1024, 1024), k2D, D3DERR_OUTOFVIDEOMEMORY},
        {"bmp beyond the device", ClaimingBmp(8192, 4), k2D, D3DERR_INVALIDCALL},
        {"dxt1 256", fixtures::DdsDxt1Solid(256, 256, 0xF800), k2D, D3D_OK},
        {"dxt1 1024, 4 MB decoded", fixtures::DdsDxt1Solid(1024, 1024, 0xF800), k2D, D3DERR_OUTOFVIDEOMEMORY},
        {"file larger than the limit", fixtures::DdsArgb(600, 600, std::vector<uint32_t>(360000)), k2D,
         D3DERR_OUTOFVIDEOMEMORY},
        {"cube 128", fixtures::DdsCubeDxt1Solid(128, 0x1F), kCube, D3D_OK},
        {"cube 256, 1.5 MB decoded", fixtures::DdsCubeDxt1Solid(256, 0x1F), kCube, D3DERR_OUTOFVIDEOMEMORY},
        {"volume 32^3", fixtures::DdsVolumeL8(32, 32, 32, 7), kVolume, D3D_OK},
        {"volume 128x128x32, 2 MB decoded", fixtures::DdsVolumeL8(128, 128, 32, 7), kVolume,
         D3DERR_OUTOFVIDEOMEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write("picture.bin", c.file);
        HRESULT hr = E_FAIL;
        if (c.kind == k2D) {
            IDirect3DTexture9* texture = nullptr;
            hr = D3DXCreateTextureFromFileExA(n.d, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                              nullptr, nullptr, &texture);
            EXPECT_EQ(texture != nullptr, hr == D3D_OK);
            if (texture) texture->Release();
        } else if (c.kind == kCube) {
            IDirect3DCubeTexture9* texture = nullptr;
            hr = D3DXCreateCubeTextureFromFileExA(n.d, path.c_str(), D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                  nullptr, &texture);
            if (texture) texture->Release();
        } else {
            IDirect3DVolumeTexture9* texture = nullptr;
            hr = D3DXCreateVolumeTextureFromFileA(n.d, path.c_str(), &texture);
            if (texture) texture->Release();
        }
        EXPECT_EQ(hr, c.expected);
    }
    D3DXSetTextureByteLimit(saved);
}

// A picture path that is a device or a pipe is not a picture: nothing is read.
TEST(D3D9DeviceTest, PicturePathThatIsNotAFileIsNotFound) {
    NullDeviceFixture n;
    IDirect3DTexture9* texture = nullptr;
    // Reading /dev/zero never comes to an end, so a loader that read it to the last byte would
    // hang here instead of returning.
    EXPECT_EQ(D3DXCreateTextureFromFileA(n.d, "/dev/zero", &texture), D3DERR_NOTFOUND);
    EXPECT_EQ(texture, nullptr);
}

}  // namespace

// One thread fills levels and sets the LOD while the other reads the LOD. The checks hold for
// every interleaving of the two, so the test does not depend on timing.
TEST(D3D9DeviceTest, TexturesAreFilledOnOneThreadWhileAnotherReadsTheirState) {
    NullDeviceFixture n;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(n.d->CreateTexture(16, 16, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    const uint64_t first = texture->Version();
    constexpr int kRounds = 2000;
    std::thread loader([&] {
        for (int i = 0; i < kRounds; ++i) {
            UINT level = static_cast<UINT>(i % 3);
            D3DLOCKED_RECT locked;
            // A refused lock skips the unlock as well, so it would show up as a missing step in
            // the version at the end.
            if (texture->LockRect(level, &locked, nullptr, 0) != D3D_OK) continue;
            static_cast<uint8_t*>(locked.pBits)[0] = static_cast<uint8_t>(i);
            texture->UnlockRect(level);
            // The values run from 0 to 3, and 3 is one past the last of the three levels, to put
            // the clamp to work.
            texture->SetLOD(static_cast<DWORD>(i % 4));
        }
    });
    DWORD highest = 0;
    // Keeping the maximum shows that no unclamped 3 could be seen, not even for a moment.
    for (int i = 0; i < kRounds; ++i) highest = std::max(highest, texture->GetLOD());
    loader.join();
    EXPECT_LE(highest, 2u);  // clamped to the last level
    // Each unlock raises the version by one, so 2000 rounds add exactly 2000. The join above has
    // to come first, or some rounds might still be missing.
    EXPECT_EQ(texture->Version(), first + kRounds);
    texture->Release();
}
