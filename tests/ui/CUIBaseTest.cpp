/*
 * Checks window placement, event routing, control drawing and the texture clipping helper by
 * running them and reading back public fields or recorded sprites. The fixture owns a simulated
 * mouse and a recording batcher, while the screen sizes are globals that tests change and teardown
 * restores. A mouse test sets the pointer first and then calls the window, which reads that
 * position itself. Drawing tests look at the sprites left in the batcher, so it has to be emptied
 * between two checks in the same test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "render/HalixTexture.h"
#include "support/Recording2DBatcher.h"
#include "support/TempDir.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"

namespace {

// Takes the events it is told to take and counts draws and arranges.
class ScriptedControl : public CUIControlBase {
public:
    explicit ScriptedControl(bool takes, uint16_t type = kUIControlImage)
        : CUIControlBase(type), m_Takes(takes) {}
    bool OnLButtonDown() override { return m_Takes; }
    bool OnLButtonUp() override { return m_Takes; }
    bool OnLButtonDblClk() override { return m_Takes; }
    bool OnRButtonDown() override { return m_Takes; }
    bool OnRButtonUp() override { return m_Takes; }
    bool OnRButtonDblClk() override { return m_Takes; }
    void Draw() override { ++draws; }
    // Keeps the x seen at the moment of the call, so a test can tell that the position was set
    // before Arrange ran. The initial -1 means it has not run.
    void Arrange() override { arrangedAtX = m_X; }

    int draws = 0;
    int arrangedAtX = -1;

private:
    bool m_Takes;
};

class CUIBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        g_UIReferenceScreenWidth = 1024;
        g_UIReferenceScreenHeight = 768;
    }
    // Restores the screen globals that a test may have changed, so the next one starts at 1024 x
    // 768. SetUp is virtual, so in a derived fixture this runs the derived version again.
    void TearDown() override { SetUp(); }

    InputDeviceClass m_Input;
    testsupport::Recording2DBatcher m_Batcher;
};

// Kinds 0 to 8 form a 3 x 3 grid: kind % 3 picks the column and kind / 3 the row. For the 260 x
// 150 window, kind 1 gives x = 512 - 130 + 10 = 392 and kind 2 gives 1024 - 260 - 10 = 754, so the
// offset points inward from the right edge. Kind 4 ignores both offsets. Kinds 9 and -1 place like
// kind 0, yet the number itself is stored unchanged.
TEST_F(CUIBaseTest, AnchorKindsPlaceTheWindow) {
    struct Case {
        int kind, x, y;
    } cases[] = {
        {0, 10, 20},  {1, 392, 20},  {2, 754, 20},  {3, 10, 329}, {4, 382, 309}, {5, 754, 329},
        {6, 10, 598}, {7, 392, 598}, {8, 754, 598}, {9, 10, 20},  {-1, 10, 20},
    };
    CUIBase window(7, 0, 0, 260, 150);
    window.m_AnchorOffsetX = 10;
    window.m_AnchorOffsetY = 20;
    for (const Case& c : cases) {
        window.ApplyAnchor(c.kind);
        EXPECT_EQ(window.m_AnchorKind, c.kind);
        EXPECT_EQ(window.m_X, c.x) << "kind " << c.kind;
        EXPECT_EQ(window.m_Y, c.y) << "kind " << c.kind;
    }
    // Right-anchored with offset 0 ends on the screen edge; odd sizes halve toward zero.
    CUIBase odd(8, 0, 0, 101, 51);
    odd.ApplyAnchor(2);
    EXPECT_EQ(odd.m_X + odd.m_Width, 1024);
    odd.ApplyAnchor(4);
    EXPECT_EQ(odd.m_X, 512 - 50);
    EXPECT_EQ(odd.m_Y, 384 - 25);
    // Spoils x so the next check shows that SetRectAnchored places the window again by the stored
    // kind 4, not at the 0, 0 it is passed.
    odd.m_X = 1;
    odd.SetRectAnchored(0, 0, 101, 51, true);
    EXPECT_EQ(odd.m_X, 462);
}

// The free space is what gets scaled: new x = old x * (new screen - width) / (old screen - width).
// Here 462 * 1180 / 924 = 590, so a centred window stays centred.
TEST_F(CUIBaseTest, RescaleKeepsTheRelativePlaceInsideTheScreen) {
    CUIBase window(1, 462, 359, 100, 50);
    g_UIScreenWidth = 1280;
    g_UIScreenHeight = 1024;
    auto position = window.RescaleToScreen();
    EXPECT_EQ(position.first, 462 * (1280 - 100) / (1024 - 100));
    EXPECT_EQ(position.second, 359 * (1024 - 50) / (768 - 50));
    EXPECT_EQ(window.m_X, position.first);

    // As wide as the reference screen, so the divisor 1024 - 1024 would be zero; x is expected to
    // be 0.
    CUIBase wide(2, 300, 10, 1024, 50);
    EXPECT_EQ(wide.RescaleToScreen().first, 0);

    g_UIScreenWidth = 800;
    g_UIScreenHeight = 600;
    // Already hangs over the 1024 reference edge. The proportion alone gives 1000 * 700 / 924 =
    // 757, which would end at 857 on an 800 screen, so the result also has to be limited.
    CUIBase edge(3, 1000, 700, 100, 60);
    position = edge.RescaleToScreen();
    EXPECT_LE(position.first + 100, 800);
    EXPECT_LE(position.second + 60, 600);
    // Larger than the screen both ways, so no position fits and the top left corner is used.
    CUIBase tooBig(4, 5, 5, 900, 700);
    position = tooBig.RescaleToScreen();
    EXPECT_EQ(position, std::make_pair(0, 0));
}

TEST_F(CUIBaseTest, EventsGoToTheFirstControlThatTakesThem) {
    CUIBase window(1, 100, 100, 200, 100);
    auto* refuses = new ScriptedControl(false);
    auto* first = new ScriptedControl(true);
    auto* second = new ScriptedControl(true);
    // The search has to pass over both a control that refuses and a null entry before it reaches
    // the first taker.
    window.m_Controls = {refuses, nullptr, first, second};
    // This one would take the events too, but the answers below still come from m_Controls.
    window.m_BackControls = {new ScriptedControl(true)};

    CUIControlBase* taken = nullptr;
    m_Input.SetMousePosition(300, 150);  // right edge
    EXPECT_FALSE(window.GetLButtonDownControl(&taken));
    EXPECT_FALSE(window.IsMouseOver());
    m_Input.SetMousePosition(100, 100);
    EXPECT_TRUE(window.GetLButtonDownControl(&taken));
    EXPECT_EQ(taken, first);
    // Cleared before the next call, or a stale pointer from the last one could satisfy the check.
    taken = nullptr;
    EXPECT_TRUE(window.GetRButtonUpControl(&taken));
    EXPECT_EQ(taken, first);
    taken = nullptr;
    EXPECT_TRUE(window.GetRButtonDblClkControl(&taken));
    EXPECT_EQ(taken, first);
    m_Input.SetMousePosition(99, 100);
    taken = nullptr;
    EXPECT_FALSE(window.GetRButtonDblClkControl(&taken));
    EXPECT_EQ(taken, nullptr);

    // True with a null control means that the window has the event although none of its controls
    // wanted it. Callers must therefore test the pointer as well as the result.
    CUIBase refusing(2, 0, 0, 50, 50);
    refusing.m_Controls = {new ScriptedControl(false)};
    m_Input.SetMousePosition(10, 10);
    taken = nullptr;
    EXPECT_TRUE(refusing.GetLButtonUpControl(&taken));
    EXPECT_TRUE(refusing.GetLButtonDblClkControl(&taken));
    EXPECT_TRUE(refusing.GetRButtonDblClkControl(&taken));
    EXPECT_EQ(taken, nullptr);

    // Null entries keep their index, so the second taker is number 3. An index past the end gives
    // null.
    EXPECT_EQ(window.GetControl(3), second);
    EXPECT_EQ(window.GetControl(4), nullptr);
    EXPECT_EQ(window.GetBackControl(1), nullptr);
    // The window covers x 100 to 299 and y 100 to 199; the far edges are outside.
    EXPECT_TRUE(window.IsPointInside(299, 199));
    EXPECT_FALSE(window.IsPointInside(300, 199));
}

// The pointer is inside and the control is willing, but the window's OnLButtonDown says no. The
// double click search and OnLButtonDblClk both follow that answer, so overriding the press changes
// double clicks too.
TEST_F(CUIBaseTest, DoubleClickIsGatedByTheWindowsOwnPress) {
    class Refusing : public CUIBase {
    public:
        Refusing() : CUIBase(5, 0, 0, 100, 100) {}
        bool OnLButtonDown() override { return false; }
    } window;
    auto* control = new ScriptedControl(true);
    window.m_Controls = {control};
    m_Input.SetMousePosition(10, 10);
    CUIControlBase* taken = nullptr;
    EXPECT_FALSE(window.GetLButtonDblClkControl(&taken));
    EXPECT_EQ(taken, nullptr);
    EXPECT_FALSE(window.OnLButtonDblClk());
}

TEST_F(CUIBaseTest, ArrangeControlsPlacesChildrenFromTheirParents) {
    CUIBase window(1, 50, 60, 300, 200);
    auto* parent = new ScriptedControl(false);
    parent->m_OffsetX = 10;
    parent->m_OffsetY = 5;
    auto* child = new ScriptedControl(false);
    child->m_OffsetX = 3;
    child->m_OffsetY = 4;
    parent->AddChild(child);
    window.m_Controls = {parent};
    auto* back = new ScriptedControl(false);
    back->m_OffsetX = 1;
    window.m_BackControls = {back};

    // Positions add up down the tree: parent x = 50 + 10 = 60, then child x = 60 + 3 = 63. A
    // parent has to be placed before its children.
    window.ArrangeControls();
    EXPECT_EQ(parent->m_X, 60);
    EXPECT_EQ(parent->m_Y, 65);
    EXPECT_EQ(child->m_X, 63);
    EXPECT_EQ(child->m_Y, 69);
    EXPECT_EQ(parent->arrangedAtX, 60);
    EXPECT_EQ(back->m_X, 51);

    // The children are checked after another ArrangeControls, which works from the offsets again:
    // 0 + 10 + 3 = 13. Nothing accumulates from the earlier pass.
    window.SetPosition(0, 0);
    window.ArrangeControls();
    EXPECT_EQ(child->m_X, 13);
    window.ClearControls();
    EXPECT_EQ(window.GetControlCount(), 0);
    EXPECT_EQ(window.GetBackControlCount(), 0);
}

TEST_F(CUIBaseTest, DrawControlSkipsBoxesAndControlsOfAnotherKind) {
    CUIBase window(1);
    ScriptedControl image(false, kUIControlImage);
    window.DrawControl(&image);
    EXPECT_EQ(image.draws, 1);

    ScriptedControl box(false, kUIControlBox);
    window.DrawControl(&box);
    EXPECT_EQ(box.draws, 0);

    ScriptedControl relabelled(false, kUIControlImage);
    // Constructed as an image but now labelled a list box, which it is not, so it must not be
    // drawn.
    relabelled.m_Type = kUIControlListBox;
    window.DrawControl(&relabelled);
    EXPECT_EQ(relabelled.draws, 0);

    // A type number other than the box and list box ones above is still drawn.
    ScriptedControl later(false, 12);
    window.DrawControl(&later);
    EXPECT_EQ(later.draws, 1);
    window.DrawControl(nullptr);
}

TEST_F(CUIBaseTest, CopyLayoutFromNothingCentres) {
    CUIBase source(1, 5, 6, 70, 80);
    source.m_AnchorOffsetX = 3;
    source.m_LayoutWidth = 70;
    source.m_AnchorKind = 8;
    source.m_LayoutFlags = 0x11;
    CUIBase copy(2);
    copy.CopyLayout(&source);
    EXPECT_EQ(copy.m_AnchorKind, 8);
    EXPECT_EQ(copy.m_LayoutFlags, 0x11);
    EXPECT_EQ(copy.m_Width, 70);
    EXPECT_EQ(copy.m_AnchorOffsetX, 3);
    // Null resets the anchor kind to 4, the centre, and zeroes width and offset, but the layout
    // flags keep their earlier value.
    copy.CopyLayout(nullptr);
    EXPECT_EQ(copy.m_AnchorKind, 4);
    EXPECT_EQ(copy.m_Width, 0);
    EXPECT_EQ(copy.m_AnchorOffsetX, 0);
    EXPECT_EQ(copy.m_LayoutFlags, 0x11);
}

class DrawUITextureTest : public CUIBaseTest {
protected:
    void SetUp() override {
        CUIBaseTest::SetUp();
        m_Texture.SetSize(64, 32);
    }
    // Returns the one recorded sprite. With none recorded, at() throws instead of reading past the
    // end. The reference is valid only until the sprite list is cleared or grows.
    const testsupport::Recording2DBatcher::Sprite& Only() {
        EXPECT_EQ(m_Batcher.sprites.size(), 1u);
        return m_Batcher.sprites.at(0);
    }
    HalixTexture m_Texture;
};

TEST_F(DrawUITextureTest, LeftOverhangIsCutFromTheSource) {
    // A size of -1 takes the texture's own 64 x 32. The 10 columns left of the screen move the
    // source's left edge to 10 while its right stays 64. The 0.5f is transparency, so alpha is
    // 127.5 cut to 127, and 0.0f elsewhere gives 255.
    DrawUITexture(-10, 5, -1, -1, &m_Texture, 0, 0, 0.5f, 0, nullptr);
    const auto& sprite = Only();
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.y, 5);
    EXPECT_EQ(sprite.source.left, 10);
    EXPECT_EQ(sprite.source.right, 64);
    EXPECT_EQ(sprite.source.bottom, 32);
    EXPECT_EQ(sprite.alpha, 127);
    EXPECT_EQ(sprite.red, 255);
    EXPECT_EQ(sprite.layer, 2);
    EXPECT_FLOAT_EQ(sprite.scale, 1.0f);
}

TEST_F(DrawUITextureTest, ScreenAndClipRectangleBoundTheRegion) {
    m_Batcher.SetScreenSize(100, 100);
    // From x 80 there are 100 - 80 = 20 columns left on the screen, and from y 90 there are 10
    // rows.
    DrawUITexture(80, 90, -1, -1, &m_Texture, 0, 0, 0.0f, 0, nullptr);
    EXPECT_EQ(Only().source.right, 20);
    EXPECT_EQ(Only().source.bottom, 10);
    EXPECT_EQ(Only().alpha, 255);

    m_Batcher.Clear();
    DrawUITexture(101, 0, -1, -1, &m_Texture, 0, 0, 0.0f, 0, nullptr);
    DrawUITexture(100, 0, -1, -1, &m_Texture, 0, 0, 0.0f, 0, nullptr);  // width 0
    DrawUITexture(0, 0, 10, 10, nullptr, 0, 0, 0.0f, 0, nullptr);
    EXPECT_TRUE(m_Batcher.sprites.empty());

    RECT clip{20, 10, 50, 30};
    // The sprite spans x 10 to 74 and y 0 to 32. Cut to the clip it keeps 20 to 50 and 10 to 30,
    // and subtracting the sprite's origin gives the source 10 to 40 and 10 to 30.
    DrawUITexture(10, 0, 64, 32, &m_Texture, 0, 0, 0.0f, 0, &clip);
    const auto& sprite = Only();
    EXPECT_EQ(sprite.x, 20);
    EXPECT_EQ(sprite.y, 10);
    EXPECT_EQ(sprite.source.left, 10);
    EXPECT_EQ(sprite.source.top, 10);
    EXPECT_EQ(sprite.source.right, 40);
    EXPECT_EQ(sprite.source.bottom, 30);

    m_Batcher.Clear();
    DrawUITexture(51, 0, 64, 32, &m_Texture, 0, 0, 0.0f, 0, &clip);
    EXPECT_TRUE(m_Batcher.sprites.empty());
}

TEST_F(DrawUITextureTest, FlagsCentreOnThePoint) {
    // With flags 3 the shift is half the whole texture, not half the 16 x 8 region: 100 - 32 = 68
    // and 100 - 16 = 84. The source starts at 4, 2 and spans the region.
    DrawUITexture(100, 100, 16, 8, &m_Texture, 4, 2, 0.0f, 3, nullptr);
    const auto& sprite = Only();
    EXPECT_EQ(sprite.x, 68);
    EXPECT_EQ(sprite.y, 84);
    EXPECT_EQ(sprite.source.left, 4);
    EXPECT_EQ(sprite.source.right, 20);
    EXPECT_EQ(sprite.source.bottom, 10);
}

// Positions, sizes and source offsets from a layout file can be any int.
TEST_F(DrawUITextureTest, RectanglesAtTheEndsOfTheIntRangeDrawOnlyWhatIsOnScreen) {
    m_Batcher.SetScreenSize(100, 100);
    // Centring subtracts 32 from INT32_MIN, which does not fit in an int.
    DrawUITexture(INT32_MIN, INT32_MIN, -1, -1, &m_Texture, 0, 0, 0.0f, 3, nullptr);
    // The right edge comes to 4, so columns 0 to 3 are on the screen, but the source column for x
    // = 0 lies far beyond the 64 in the texture.
    DrawUITexture(INT32_MIN + 5, 0, INT32_MAX, 10, &m_Texture, 0, 0, 0.0f, 0, nullptr);
    // The source would run from INT32_MIN to -1, wholly before the texture's first pixel.
    DrawUITexture(0, 0, INT32_MAX, INT32_MAX, &m_Texture, INT32_MIN, INT32_MIN, 0.0f, 0, nullptr);
    DrawUITexture(INT32_MAX, INT32_MAX, -1, -1, &m_Texture, 0, 0, 0.0f, 0, nullptr);
    EXPECT_TRUE(m_Batcher.sprites.empty());

    // The huge size is cut to what the texture has, not just to the screen: columns 20 to 64 and
    // 32 rows.
    DrawUITexture(-20, 0, INT32_MAX, INT32_MAX, &m_Texture, 0, 0, 0.0f, 0, nullptr);
    const auto& sprite = Only();
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.source.left, 20);
    EXPECT_EQ(sprite.source.right, 64);
    EXPECT_EQ(sprite.source.bottom, 32);
}

TEST_F(CUIBaseTest, HitTestsAtTheEndsOfTheIntRange) {
    // x + width exceeds INT32_MAX here. A sum in 32 bits would wrap and lose a point that is
    // inside.
    EXPECT_TRUE(IsPointInRect(INT32_MAX - 1, 5, INT32_MAX - 10, 0, 100, 10));
    EXPECT_FALSE(IsPointInRect(5, 5, INT32_MAX - 10, 0, 100, 10));
    // INT32_MIN + INT32_MAX is -1 and that edge is exclusive, so -2 is the last coordinate inside.
    EXPECT_FALSE(IsPointInRect(0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(IsPointInRect(-2, -2, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(IsPointInRect(0, INT32_MAX - 1, 0, 1, 10, INT32_MAX));
}

TEST_F(CUIBaseTest, TextureByIdDrawsMappedTexturesOnly) {
    // Answers every registration with one handle, the same one the batcher later maps to the
    // texture. The hook is static, so it is cleared after loading to keep it out of other tests.
    CUITextureMgr::Registrar() = [](const ResourceRequest&) { return ResHandle{50u << 16 | 50u, 9}; };
    testsupport::TempDir dir;
    dir.Write("data/InterfaceTexture.cit", "$ common\n2A frame.gtx\n");
    CUITextureMgr textures(dir.Path());
    CUITextureMgr::Registrar() = nullptr;
    HalixTexture texture;
    m_Batcher.AddTexture(ResHandle{50u << 16 | 50u, 9}, &texture);

    CUIBase window(1);
    window.DrawTextureById(0, 1, 2);
    // The file's 2A is read as hexadecimal. Id 0 and the unlisted 0x2B draw nothing.
    window.DrawTextureById(0x2B, 1, 2);
    EXPECT_TRUE(m_Batcher.sprites.empty());
    window.DrawTextureById(0x2A, 3, 4);
    ASSERT_EQ(m_Batcher.sprites.size(), 1u);
    EXPECT_EQ(m_Batcher.sprites[0].texture, &texture);
    EXPECT_EQ(m_Batcher.sprites[0].x, 3);
    EXPECT_EQ(m_Batcher.sprites[0].layer, 2);
    EXPECT_FALSE(m_Batcher.sprites[0].hasSource);
}

TEST_F(CUIBaseTest, BaseSlotsAnswerAsTheirDefaults) {
    CUIBase window(3, 0, 0, 10, 10);
    EXPECT_EQ(window.m_Visible, 0);
    EXPECT_EQ(window.m_Openable, 1);
    EXPECT_FLOAT_EQ(window.m_LayoutVersion, 1.0f);
    EXPECT_EQ(window.m_Values[5], -1);
    window.Show();
    EXPECT_TRUE(window.IsVisible());
    window.Hide();
    EXPECT_FALSE(window.IsVisible());
    m_Input.SetMousePosition(5, 5);
    EXPECT_TRUE(window.OnLButtonDown());
    EXPECT_TRUE(window.OnRButtonDblClk());
    EXPECT_FALSE(window.OnMouseMove());
    EXPECT_FALSE(window.OnKeyDown(13, 0));
    EXPECT_TRUE(window.CanOpen());
    // The base answers 0 although this window has no controls, so 0 does not prove that the name
    // was found. The edit control search uses -1 for no match.
    EXPECT_EQ(window.GetControlIndexByName("CO_ANY"), 0);
    EXPECT_EQ(window.FindEditControlId(nullptr), -1);
}

}  // namespace
