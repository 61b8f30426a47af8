/*
 * Tests texture loading from .gtx files, first directly on a HalixTexture and then through the
 * resource manager. Fixtures write small DDS and TGA images in their .gtx wrappings to a temporary
 * folder, and the load mode decides how each file is read. Failed loads must leave no texture
 * behind. The later tests follow the count of loaded bytes as textures are unloaded, reloaded and
 * trimmed. The byte limit, the manager and its detail setting are shared state, so the tests set
 * them explicitly and measure against starting values.
 */
#include <gtest/gtest.h>

#include "core/HalixResourceManager.h"
#include "fixtures/TextureWriter.h"
#include "platform/d3d9/D3DXTexture.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "support/TempDir.h"

namespace {

using rendertest::Headless3D;

// Even texels are half-transparent red and odd ones opaque blue, so swapped channels, lost alpha
// or a shifted row would all show in the first two texels.
std::vector<uint32_t> Checker(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = ((x + y) & 1) ? 0xFF0000FFu : 0x80FF0000u;
    return p;
}

// Goes round the resource manager: renderer, name and mode are set by hand, and Load then reads
// the named file itself.
bool LoadDirect(Headless3D& h, const std::string& path, int mode, HalixTexture& texture) {
    texture.SetRenderer(h.system.get(), h.system->GetMultiRender());
    texture.SetName(path);
    texture.SetLoadModeForTesting(mode);
    return texture.Load(nullptr, 0);
}

TEST(HalixTextureTest, GtxKindsLoad) {
    Headless3D h;
    testsupport::TempDir dir;
    std::string dds = fixtures::DdsArgb(8, 4, Checker(8, 4), 2);
    dir.Write("kvt.gtx", fixtures::GtxFromDds(dds, "KVT"));
    dir.Write("dds.gtx", dds);
    dir.Write("any.gtx", fixtures::GtxFromDds(dds, "abc"));
    dir.Write("dxt.gtx", fixtures::GtxFromDds(fixtures::DdsDxt1Solid(16, 16, 0xF800)));
    dir.Write("tga.gtx", fixtures::GtxFromTga(fixtures::Tga32(4, 2, Checker(4, 2))));

    struct Case {
        std::string name;
        int mode, width, height;
    } cases[] = {
        {"kvt.gtx", 1, 8, 4},   {"dds.gtx", 2, 8, 4}, {"any.gtx", 3, 8, 4},
        {"kvt.dds", 1, 8, 4},  // a .dds name reads the .gtx of the same base name
        {"dxt.gtx", 1, 16, 16}, {"tga.gtx", 4, 4, 2}, {"tga.gtx", 6, 4, 2},
    };
    for (const Case& c : cases) {
        // A new texture for each case, so no size or picture can carry over from the one before.
        HalixTexture texture;
        ASSERT_TRUE(LoadDirect(h, dir.Join(c.name), c.mode, texture)) << c.name;
        EXPECT_EQ(texture.GetWidth(), c.width) << c.name;
        EXPECT_EQ(texture.GetHeight(), c.height) << c.name;
        // The same value is expected for each case, the DXT1 file included, so it does not follow
        // the format stored in the file.
        EXPECT_EQ(texture.GetPixelFormat(), 17);
        ASSERT_NE(texture.GetTexture(), nullptr);
        // The pixels arrive as written: top-left texel of the checker.
        const D3D9Image& level = texture.GetTexture()->Level(0);
        std::vector<uint32_t> argb;
        // Decoding to ARGB lets compressed and plain textures be checked in the same way.
        ASSERT_TRUE(D3D9DecodeToArgb(texture.GetTexture()->GetFormat(), level, argb));
        if (c.name != "dxt.gtx") {
            EXPECT_EQ(argb[0], 0x80FF0000u) << c.name;
            EXPECT_EQ(argb[1], 0xFF0000FFu) << c.name;
        } else {
            // The DXT1 picture is one solid colour: 0xF800 is pure red in 5-6-5 bits.
            EXPECT_EQ(argb[0], 0xFFFF0000u);
        }
    }
}

TEST(HalixTextureTest, BadFilesFailTheLoadOnly) {
    Headless3D h;
    testsupport::TempDir dir;
    std::string dds = fixtures::DdsArgb(8, 8, Checker(8, 8));
    std::string tga = fixtures::GtxFromTga(fixtures::Tga32(4, 4, Checker(4, 4)));
    // The three-byte tag comes first, so index 3 is the first byte of the TGA header.
    tga[3] = 1;  // an image-identifier length the loader does not accept
    dir.Write("short.gtx", "KV");
    dir.Write("empty.gtx", "");
    // Keeps the header but too little of the 8 * 8 * 4 = 256 bytes of pixels.
    dir.Write("cut.gtx", fixtures::GtxFromDds(dds).substr(0, 128 + 20));
    // Sixty bytes end inside the DDS header, which takes 128 with its magic number.
    dir.Write("header.gtx", fixtures::GtxFromDds(dds).substr(0, 60));
    dir.Write("badtga.gtx", tga);
    // The explicit length keeps the two zero bytes, which a plain string literal would lose.
    dir.Write("shorttga.gtx", std::string("KVT\0\0", 5));
    struct Case {
        const char* name;
        int mode;
    } cases[] = {{"short.gtx", 1},   {"empty.gtx", 1},   {"cut.gtx", 1},
                 {"header.gtx", 1},  {"badtga.gtx", 4},  {"shorttga.gtx", 6},
                 {"missing.gtx", 1}, {"missing.gtx", 4}, {"cut.gtx", 7}};
    for (const Case& c : cases) {
        HalixTexture texture;
        EXPECT_FALSE(LoadDirect(h, dir.Join(c.name), c.mode, texture)) << c.name;
        EXPECT_EQ(texture.GetTexture(), nullptr) << c.name;
    }
}

// The 3D start-up holds every picture to its texture budget; .gtx files of both kinds included.
TEST(HalixTextureTest, GtxClaimingMoreThanTheBudgetFailsTheLoad) {
    Headless3D h;
    EXPECT_EQ(D3DXGetTextureByteLimit(), Headless3D::kBudget);
    // The limit is global to the process, so it is saved here and put back at the end for the
    // tests that follow.
    const uint64_t saved = D3DXGetTextureByteLimit();
    D3DXSetTextureByteLimit(1u << 20);
    testsupport::TempDir dir;
    // The pixel data stays 2 x 2 while the header is made to claim over a million pixels. At four
    // bytes each that is about 4 MiB, against a limit of 1 MiB.
    std::string bigTga = fixtures::Tga32(2, 2, Checker(2, 2));
    bigTga[13] = 0x04;  // 1024 wide
    bigTga[15] = 0x04;  // 1024 high
    dir.Write("small.gtx", fixtures::GtxFromDds(fixtures::DdsDxt1Solid(256, 256, 0xF800)));
    // As DXT1 this picture's top level takes only 524,288 bytes, below the limit, and is still
    // refused. The limit is therefore not held against the stored size of that level; at four
    // bytes a pixel it would be 4,194,304.
    dir.Write("big.gtx", fixtures::GtxFromDds(fixtures::DdsDxt1Solid(1024, 1024, 0xF800)));
    dir.Write("bigtga.gtx", fixtures::GtxFromTga(bigTga));
    const struct {
        const char* name;
        int mode;
        bool loads;
    } cases[] = {{"small.gtx", 1, true}, {"big.gtx", 1, false}, {"bigtga.gtx", 4, false}};
    for (const auto& c : cases) {
        HalixTexture texture;
        EXPECT_EQ(LoadDirect(h, dir.Join(c.name), c.mode, texture), c.loads) << c.name;
        EXPECT_EQ(texture.GetTexture() != nullptr, c.loads) << c.name;
    }
    D3DXSetTextureByteLimit(saved);
}

TEST(HalixTextureTest, DirectTextures) {
    Headless3D h;
    HalixTexture texture;
    texture.SetRenderer(h.system.get(), h.system->GetMultiRender());
    texture.SetSize(0x12345, 64);
    // Only the low 16 bits of a dimension are kept, so 0x12345 becomes 0x2345.
    EXPECT_EQ(texture.GetWidth(), 0x2345);
    EXPECT_EQ(texture.GetHeight(), 64);

    // Locking without a texture fails instead of ending the process.
    EXPECT_FALSE(texture.LockSurface(0));
    EXPECT_FALSE(texture.UnlockSurface(0));

    ASSERT_TRUE(texture.CreateEmpty(16, 8, 1));
    ASSERT_TRUE(texture.LockSurface(0));
    // Sixteen pixels of four bytes make a row of 64 bytes.
    EXPECT_EQ(texture.GetLockedRect().Pitch, 64);
    static_cast<uint32_t*>(texture.GetLockedRect().pBits)[0] = 0x12345678u;
    EXPECT_TRUE(texture.UnlockSurface(0));
    // Release returns false even when it has done its work, so success is read from IsUnloaded.
    EXPECT_FALSE(texture.Release());
    EXPECT_TRUE(texture.IsUnloaded());
    EXPECT_FALSE(texture.Release());  // unloading twice changes nothing
}

TEST(HalixTextureTest, UnloadAndReloadThroughTheResourceManager) {
    Headless3D h;
    testsupport::TempDir dir;
    // Three mip levels, 4, 2 and 1 pixels wide, so that a detail setting of 2 has a level to
    // select.
    std::string path = dir.Write("ui.gtx", fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, Checker(4, 4), 3)));
    dir.Write("world.gtx", fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, Checker(4, 4), 3)));
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    ASSERT_NE(manager, nullptr);

    struct Case {
        const char* name;
        int kind;
        int lodAfterReload;  // interface textures keep the detail they were created with
    } cases[] = {{"ui.gtx", 50, 0}, {"world.gtx", 20, 2}};
    for (const Case& c : cases) {
        // The previous case ended with detail 2, so it is set back before this texture is first
        // loaded.
        manager->SetTextureDetail(0);
        ResourceRequest request;
        request.path = dir.Join(c.name);
        request.kind = c.kind;
        request.loadMode = 1;
        ResHandle handle = manager->FindHandle(request);
        ASSERT_FALSE(handle.IsNull()) << c.name;
        // Both request kinds, 50 and 20, end up in the same handle category.
        EXPECT_EQ(handle.Category(), 50u);
        auto* texture = static_cast<HalixTexture*>(manager->FindOrReloadResource(handle));
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->GetTexture(), nullptr);
        uint32_t loaded = HalixTexture::LoadedBytes();
        EXPECT_GE(loaded, texture->GetSize());

        EXPECT_FALSE(texture->Unload());
        EXPECT_TRUE(texture->IsUnloaded());
        // The size stays readable after unloading, and it is exactly what the total has dropped
        // by.
        EXPECT_EQ(HalixTexture::LoadedBytes(), loaded - texture->GetSize());

        // The detail changes while the texture is unloaded, so the reload is what has to apply it.
        manager->SetTextureDetail(2);
        // A reload fills the existing object again, so the handle and earlier pointers to it stay
        // valid.
        ASSERT_EQ(manager->FindOrReloadResource(handle), texture);
        ASSERT_NE(texture->GetTexture(), nullptr);
        EXPECT_EQ(texture->GetLOD(), c.lodAfterReload) << c.name;
        // The handle was fetched twice with FindOrReloadResource, so it is released twice.
        manager->ReleaseResource(handle);
        manager->ReleaseResource(handle);
    }
    (void)path;
}

}  // namespace

namespace {

// Textures fetched through the resource manager count toward its texture budget; past the budget the
// trim pass unloads idle ones, and a trimmed texture comes back on its next fetch.
TEST(HalixTextureTest, IdleTexturesPastTheBudgetAreTrimmed) {
    Headless3D h;
    ASSERT_TRUE(h.created);
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const uint32_t budget = manager->GetBudget(HalixResourceManager::kTexture);
    ASSERT_EQ(budget, Headless3D::kBudget);

    testsupport::TempDir dir;
    const std::string gtx =
        fixtures::GtxFromDds(fixtures::DdsArgb(512, 512, std::vector<uint32_t>(512 * 512, 0xFF00FF00u), 1));
    const uint32_t fileBytes = static_cast<uint32_t>(gtx.size());
    const int count = static_cast<int>(budget / fileBytes) + 16;  // 16 textures over the budget
    // Textures loaded earlier already count, so the check on usage below works with the
    // difference.
    const uint32_t startBytes = HalixTexture::LoadedBytes();
    std::vector<ResHandle> handles;
    for (int i = 0; i < count; ++i) {
        ResourceRequest request;
        // The contents are identical but each file has its own name, so every request gets its own
        // resource.
        request.path = dir.Write("t" + std::to_string(i) + ".gtx", gtx);
        request.kind = 20;
        request.loadMode = 1;
        ResHandle handle = manager->FindHandle(request);
        auto* texture = static_cast<HalixTexture*>(manager->FindOrReloadResource(handle));
        ASSERT_NE(texture, nullptr) << i;
        ASSERT_NE(texture->GetTexture(), nullptr) << i << ": the texture just fetched stays loaded";
        EXPECT_EQ(texture->GetSize(), fileBytes);
        // Gives the reference back at once, which makes the texture idle and open to trimming
        // during later fetches.
        manager->ReleaseResource(handle);
        handles.push_back(handle);
    }

    int unloaded = 0;
    // FindResource looks a texture up without reloading it, so counting the unloaded ones doesn't
    // change the result.
    for (ResHandle handle : handles) unloaded += manager->FindResource(handle)->IsUnloaded() ? 1 : 0;
    const uint64_t usage = manager->GetUsage(HalixResourceManager::kTexture);
    EXPECT_EQ(usage, HalixTexture::LoadedBytes());
    EXPECT_EQ(usage - startBytes, static_cast<uint64_t>(count - unloaded) * fileBytes);
    EXPECT_LE(usage, budget);
    // A pass stops once it has 15,000,000 bytes: 15 of these textures each time.
    const int perPass = static_cast<int>(15000000 / fileBytes) + 1;
    EXPECT_GE(unloaded, perPass);
    // Every pass unloads a full set, so the total is a multiple of 15 however many passes ran.
    EXPECT_EQ(unloaded % perPass, 0);
    EXPECT_GE(manager->GetTrimmedBytes(), static_cast<float>(perPass) * fileBytes);

    for (ResHandle handle : handles) {
        HalixResource* resource = manager->FindResource(handle);
        if (!resource->IsUnloaded()) continue;
        const uint32_t before = HalixTexture::LoadedBytes();
        auto* texture = static_cast<HalixTexture*>(manager->FindOrReloadResource(handle));
        ASSERT_EQ(texture, resource);
        EXPECT_NE(texture->GetTexture(), nullptr) << "reloaded on its next fetch";
        EXPECT_EQ(HalixTexture::LoadedBytes(), before + fileBytes);
        manager->ReleaseResource(handle);
        // One reload is enough to show the way back, so the loop stops at the first trimmed
        // texture.
        break;
    }
}

}  // namespace
