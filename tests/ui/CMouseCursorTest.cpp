/*
 * Checks which picture and hot spot the mouse cursor shows for each kind, and what it does when a
 * picture is missing or refused. The fixture replaces the cursor's texture hooks with fakes whose
 * pixels hold their own texture id, and has the platform layer record the cursors it is given. A
 * test sets a kind and then compares the recorded pixels with an id. The hooks and the recording
 * are shared state, so they are set before each cursor is made and put back after the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixResource.h"
#include "fixtures/CitWriter.h"
#include "platform/win32/Cursor.h"
#include "support/TempDir.h"
#include "ui/CMouseCursor.h"
#include "ui/CUITextureMgr.h"

namespace {

// A texture that counts as loaded from the start; the tests use nothing of it but its handle.
class FakeCursorTexture : public HalixResource {
public:
    bool Recreate() override { return true; }
    bool IsUnloaded() override { return false; }
};

// Interface textures as fake resources whose pixels carry their texture id.
class CMouseCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The history outlives a test, so it is emptied before recording starts, or counts and
        // pixels of an earlier test would show up here.
        win32::ResetColorCursorHistory();
        win32::SetColorCursorRecording(true);
        m_Saved = CMouseCursor::GetHooks();
        CMouseCursor::Hooks& hooks = CMouseCursor::GetHooks();
        hooks.textureHandle = [](int32_t id) { return ResHandle{0x320000, static_cast<uint32_t>(id)}; };
        // One handle gives the same object each time, and each call adds one reference. The map
        // owns the objects, so the cursor holds plain pointers whose references the tests can
        // count.
        hooks.acquire = [this](ResHandle handle) -> HalixResource* {
            auto& slot = m_Resources[handle.id];
            if (!slot) {
                slot = std::make_unique<FakeCursorTexture>();
                slot->SetHandle(handle);
            }
            ++m_Refs[slot.get()];
            return slot.get();
        };
        hooks.release = [this](HalixResource* resource) { --m_Refs[resource]; };
        // Fills a 2 by 2 picture with the texture's id. With m_NoSurface set it reports failure
        // and leaves the outputs alone.
        hooks.readPixels = [this](HalixResource* resource, std::vector<uint32_t>& argb, int& w, int& h) {
            if (m_NoSurface) return false;
            w = h = 2;
            argb.assign(4, resource->GetHandle().id);
            return true;
        };
    }
    void TearDown() override {
        // The cursors are local to the test bodies and are gone by now, so their releases were
        // still counted by the fake hook.
        CMouseCursor::GetHooks() = m_Saved;
        win32::SetColorCursorRecording(false);
        win32::ResetColorCursorHistory();
    }
    // The first pixel is enough, as all four hold the same id. With no recorded picture, at()
    // throws instead of returning a stale value.
    uint32_t ShownTexture() const { return win32::ColorCursorHistory().pixels.at(0); }

    CMouseCursor::Hooks m_Saved;
    std::map<uint32_t, std::unique_ptr<FakeCursorTexture>> m_Resources;
    std::map<HalixResource*, int> m_Refs;
    bool m_NoSurface = false;
};

TEST_F(CMouseCursorTest, KindsShowTheirImagesAndHotSpots) {
    CMouseCursor cursor;
    ASSERT_TRUE(cursor.IsEnabled());
    EXPECT_EQ(cursor.GetKind(), 1);
    // Up to kind 12 the texture id is 0xF201 plus the kind: kind 1 gives 0xF202 and kind 11 gives
    // 0xF20C.
    EXPECT_EQ(ShownTexture(), 0xF202u);
    cursor.SetCursorKind(13);
    EXPECT_EQ(ShownTexture(), 0xF20Cu) << "kind 13 shows kind 11's image";
    EXPECT_EQ(win32::ColorCursorHistory().hotX, 16);
    EXPECT_TRUE(cursor.IsInRangeKind());
    EXPECT_TRUE(cursor.IsDecalVisible());
    cursor.SetCursorKind(7);
    EXPECT_EQ(win32::ColorCursorHistory().hotX, 16);
    EXPECT_EQ(win32::ColorCursorHistory().hotY, 8);
    EXPECT_FALSE(cursor.IsDecalVisible());
    cursor.SetCursorKind(15);
    EXPECT_EQ(ShownTexture(), 0xF20Eu) << "kind 15 takes the texture after kind 12's";
    // Slot 14 holds 0xF20D, the same texture as kind 12, which is why kind 15 continues with
    // 0xF20E. Slot 16 is past the end and gives null.
    EXPECT_EQ(cursor.GetTexture(14)->GetHandle().id, 0xF20Du);
    EXPECT_EQ(cursor.GetTexture(16), nullptr);

    int handOvers = win32::ColorCursorHistory().handOvers;
    cursor.SetCursorKind(15);
    EXPECT_EQ(win32::ColorCursorHistory().handOvers, handOvers) << "the same kind again is not handed over";
    // A kind outside the range is ignored, and the current one stays.
    cursor.SetCursorKind(40);
    EXPECT_EQ(cursor.GetKind(), 15);
}

// The program installs no texture source: the cursor reads the interface texture list itself. Only the
// resource manager's registration is replaced (handles 1, 2, 3... in list order).
TEST_F(CMouseCursorTest, TheImagesComeFromTheInterfaceTextureList) {
    // Puts the program's own lookup back in place of the fake one; the other three hooks stay
    // fake.
    CMouseCursor::GetHooks().textureHandle = m_Saved.textureHandle;
    testsupport::TempDir folder;
    fixtures::CitWriter list;
    list.Folder("interface4\\cursor");
    // Writes 14 entries. Handles are given out in this order, so 0xF201 becomes 1, 0xF202 becomes
    // 2 and 0xF20E becomes 14.
    for (uint32_t id = 0xF201; id <= 0xF20E; ++id) list.Texture(id, "cursor" + std::to_string(id) + ".dds");
    folder.Write("data/InterfaceTexture.cit", list.Bytes());
    uint32_t registered = 0;
    CUITextureMgr::Registrar() = [&registered](const ResourceRequest&) {
        return ResHandle{0x320000, ++registered};
    };
    {
        // The texture list has to exist before the cursor looks up its pictures. The block
        // destroys both before the registrar, which refers to the local counter, is removed.
        CUITextureMgr textures(folder.Path());
        CMouseCursor cursor;
        ASSERT_TRUE(cursor.IsEnabled());
        EXPECT_EQ(cursor.GetKind(), 1);
        EXPECT_EQ(ShownTexture(), 2u) << "kind 1 is the list's 0xF202";
        cursor.SetCursorKind(15);
        EXPECT_EQ(ShownTexture(), 14u) << "kind 15 is the list's 0xF20E";
    }
    CUITextureMgr::Registrar() = nullptr;
}

TEST_F(CMouseCursorTest, CustomImageThenTheSameKindAgain) {
    CMouseCursor cursor;
    FakeCursorTexture item;
    item.SetHandle(ResHandle{0x320000, 77});
    cursor.SetCursorImage(&item);
    EXPECT_EQ(cursor.GetKind(), CMouseCursor::kCustomKind);
    EXPECT_EQ(ShownTexture(), 77u);
    EXPECT_EQ(win32::ColorCursorHistory().hotX, 16);
    // The cursor acquires the texture again through its handle, so the reference is counted on the
    // fixture's object for id 77 and not on item itself.
    FakeCursorTexture* held = m_Resources[77].get();
    EXPECT_EQ(m_Refs[held], 1);
    cursor.SetCursorKind(1);
    EXPECT_EQ(cursor.GetKind(), 1) << "the kind used before is applied again";
    EXPECT_EQ(ShownTexture(), 0xF202u);
    EXPECT_EQ(m_Refs[held], 0) << "the custom image's reference was dropped";
}

TEST_F(CMouseCursorTest, FailuresKeepOrDropTheCursor) {
    CMouseCursor cursor;
    // Set after the cursor was built, so kind 1 is already showing when kind 3 fails to load.
    m_NoSurface = true;
    cursor.SetCursorKind(3);
    EXPECT_EQ(cursor.GetKind(), 1) << "a texture without a surface keeps the previous cursor";
    EXPECT_TRUE(cursor.IsEnabled());
    m_NoSurface = false;
    // Unlike the missing surface, a refusal by the platform is final: kind 4 is not applied
    // afterwards although its picture could be read.
    win32::FailNextColorCursors(1);
    cursor.SetCursorKind(3);
    EXPECT_FALSE(cursor.IsEnabled()) << "a refused image turns the cursor off for good";
    cursor.SetCursorKind(4);
    EXPECT_EQ(cursor.GetKind(), 1);
    EXPECT_FALSE(cursor.ShowDeviceCursor());
}

TEST_F(CMouseCursorTest, ResizeKindsWithoutImagesShowTheSystemShapes) {
    CMouseCursor cursor;
    // The pictures vanish after the cursor is built. Kinds with a system shape then take effect
    // without one, and shown becomes false because no picture cursor is on display.
    m_NoSurface = true;
    const struct {
        int32_t kind;
        win32::SystemCursorShape shape;
    } cases[] = {{6, win32::SystemCursorShape::kSizeNWSE},
                 {7, win32::SystemCursorShape::kSizeWE},
                 {8, win32::SystemCursorShape::kSizeNS},
                 {10, win32::SystemCursorShape::kSizeNESW},
                 {1, win32::SystemCursorShape::kArrow}};
    for (const auto& c : cases) {
        cursor.SetCursorKind(c.kind);
        EXPECT_EQ(cursor.GetKind(), c.kind);
        EXPECT_EQ(win32::ColorCursorHistory().lastSystemShape, static_cast<int>(c.shape)) << c.kind;
        EXPECT_FALSE(win32::ColorCursorHistory().shown);
    }
    // Kind 1 was the last row of the table, so it is the one that remains.
    cursor.SetCursorKind(11);
    EXPECT_EQ(cursor.GetKind(), 1) << "a kind without a system shape keeps the cursor";
    m_NoSurface = false;
    cursor.SetCursorKind(6);
    EXPECT_TRUE(win32::ColorCursorHistory().shown) << "the game's image wins when it is there";
}

TEST_F(CMouseCursorTest, ReleaseGivesEverythingBack) {
    {
        CMouseCursor cursor;
        // Releases by hand, and the destructor runs at the end of the block as well. The counts
        // below must be exactly 0: a second release of the same textures would make them negative.
        cursor.Release();
        EXPECT_TRUE(cursor.IsReleased());
        EXPECT_FALSE(win32::ColorCursorHistory().shown);
    }
    for (const auto& [resource, refs] : m_Refs) EXPECT_EQ(refs, 0);

    // Without recording there is no colour cursor to hand pictures to, so the new cursor starts
    // disabled and loads no textures.
    win32::SetColorCursorRecording(false);
    CMouseCursor headless;
    EXPECT_FALSE(headless.IsEnabled()) << "no colour cursor: the system cursor stays";
    EXPECT_EQ(headless.LoadTextures(), 0);
}

}  // namespace
