#include <gtest/gtest.h>

#include <vector>

#include "UiControlTestEnv.h"
#include "platform/win32/Cursor.h"
#include "ui/CHorizontalSizeWindow.h"
#include "ui/CMouseCursor.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

// Pieces 100-108 in the frame's order: corners 6 x 4 (left/top) and 8 x 5 (right/bottom), tiles 10 x 7.
constexpr int kL = 6, kT = 10, kR = 8, kH0 = 4, kHT = 7, kH1 = 5;

ResHandle PieceHandle(int i) {
    return ResHandle{0x320032, static_cast<uint32_t>(100 + i)};
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResHandle images[9];
        for (int i = 0; i < 9; ++i) images[i] = PieceHandle(i);
        frame.SetFrameImages(images);
        frame.Init(100, 200, 50, 40, kL, kT, kR, kH0, kHT, kH1);
    }
    // The sprites of one piece (texture id 100 + index) in draw order.
    std::vector<uitest::Sprite> Piece(int index) const {
        std::vector<uitest::Sprite> out;
        for (const auto& s : env.batcher.sprites)
            if (env.IdOf(s.texture) == 100 + index) out.push_back(s);
        return out;
    }
    void Drag(int x, int y) {
        env.MoveMouse(x, y);
        frame.UpdateResize();
    }

    uitest::UiEnv env;
    CUIFlexibleSizeWindow frame;
};

TEST_F(FrameTest, MinimumSizeDrawsCornersOnly) {
    frame.SetRect(100, 200, kL + kR, kH0 + kH1);
    frame.Draw();
    ASSERT_EQ(env.batcher.sprites.size(), 4u);
    for (int corner : {0, 2, 6, 8}) EXPECT_EQ(Piece(corner).size(), 1u) << corner;
    const auto bottomRight = Piece(8).at(0);
    EXPECT_EQ(bottomRight.x, 100 + kL);
    EXPECT_EQ(bottomRight.y, 200 + kH0);
    EXPECT_EQ(bottomRight.source.right, kR);
    EXPECT_EQ(bottomRight.source.bottom, kH1);
}

TEST_F(FrameTest, EdgesTileWholeImagesThenCutTheRest) {
    // Top span 30 = three tiles exactly: two whole images, then a full-width step through a source rectangle.
    frame.SetRect(100, 200, kL + 3 * kT + kR, kH0 + 2 * kHT + 3 + kH1);
    frame.Draw();
    const auto top = Piece(1);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_FALSE(top[0].hasSource);
    EXPECT_FALSE(top[1].hasSource);
    EXPECT_EQ(top[1].x, 100 + kL + kT);
    ASSERT_TRUE(top[2].hasSource);
    EXPECT_EQ(top[2].source.right, kT);
    EXPECT_EQ(top[2].source.bottom, kH0);
    // Left span 17 = 7 + 7 + 3, every step cut to the column width.
    const auto left = Piece(3);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2].y, 200 + kH0 + 2 * kHT);
    EXPECT_EQ(left[2].source.right, kL);
    EXPECT_EQ(left[2].source.bottom, 3);
    // Centre: 3 columns by 3 rows, the last row 3 high.
    const auto centre = Piece(4);
    ASSERT_EQ(centre.size(), 9u);
    EXPECT_EQ(centre.back().source.bottom, 3);
    EXPECT_EQ(centre.back().x, 100 + kL + 2 * kT);
}

TEST_F(FrameTest, ZeroTileSizesLeaveTheTiledPiecesOutAndReturn) {
    frame.Init(0, 0, 300, 300, kL, 0, kR, kH0, 0, kH1);
    frame.Draw();  // must return
    EXPECT_EQ(env.batcher.sprites.size(), 4u) << "the corners still draw";

    CHorizontalSizeWindow strip;
    strip.Init(0, 0, 100, 10, 10, 4, 0, 4);
    strip.m_LeftImage = PieceHandle(0);
    strip.m_MiddleImage = PieceHandle(1);
    strip.m_RightImage = PieceHandle(2);
    env.batcher.Clear();
    strip.Draw();
    EXPECT_EQ(env.batcher.sprites.size(), 2u);
    strip.m_TileWidth = 23;  // span 92: three whole tiles, then a full-width step cut from the image
    env.batcher.Clear();
    strip.Draw();
    EXPECT_EQ(Piece(1).size(), 4u);
}

TEST_F(FrameTest, ResizingClampsToTheLimitsAndKeepsTheFarCorner) {
    win32::SetColorCursorRecording(true);
    CMouseCursor cursor;
    EXPECT_FALSE(frame.BeginResize()) << "not resizable until the owner says so";
    frame.SetResizable(true);

    // Bottom-right corner dragged left past the minimum width, then right past 2048.
    env.MoveMouse(100 + 50 - 2, 200 + 40 - 2);
    ASSERT_TRUE(frame.BeginResize());
    EXPECT_EQ(frame.GetMode(), CUIFlexibleSizeWindow::kBottomRight);
    EXPECT_EQ(cursor.GetKind(), 6);
    Drag(0, 0);
    EXPECT_EQ(frame.m_Width, kL + kR);
    EXPECT_EQ(frame.m_Height, kH0 + kH1);
    Drag(5000, 5000);
    EXPECT_EQ(frame.m_Width, 2048);
    EXPECT_EQ(frame.m_Height, 2048);
    EXPECT_TRUE(frame.FinishResize());
    EXPECT_FALSE(frame.FinishResize());
    EXPECT_EQ(cursor.GetKind(), CUIFlexibleSizeWindow::kNormalCursor);

    // Top-left corner: the bottom-right corner stays where it is, whatever the pull.
    frame.SetRect(100, 200, 50, 40);
    env.MoveMouse(101, 201);
    ASSERT_TRUE(frame.BeginResize());
    EXPECT_EQ(frame.GetMode(), CUIFlexibleSizeWindow::kTopLeft);
    for (auto [x, y] : {std::pair{90, 180}, std::pair{400, 400}, std::pair{-3000, -3000}}) {
        Drag(x, y);
        EXPECT_EQ(frame.m_X + frame.m_Width, 150) << x;
        EXPECT_EQ(frame.m_Y + frame.m_Height, 240) << y;
    }
    EXPECT_EQ(frame.m_Width, 2048);
    // The piece buttons follow the new border.
    EXPECT_EQ(frame.GetPieceButton(CUIFlexibleSizeWindow::kPieceTopLeft)->m_X, frame.m_X);
    frame.EndResize();
    EXPECT_EQ(frame.GetMode(), CUIFlexibleSizeWindow::kNone);

    // Hovering a border sets its cursor; the system shapes stand in for the missing images.
    frame.SetRect(100, 200, 50, 40);
    env.MoveMouse(125, 238);
    frame.UpdateResize();
    EXPECT_EQ(cursor.GetKind(), 8);
    EXPECT_EQ(win32::ColorCursorHistory().lastSystemShape,
              static_cast<int>(win32::SystemCursorShape::kSizeNS));
    env.MoveMouse(125, 220);
    frame.UpdateResize();
    EXPECT_EQ(cursor.GetKind(), 1);
    win32::SetColorCursorRecording(false);
    win32::ResetColorCursorHistory();
}

TEST(SnapWindowPosToScreenTest, PullsNearEdgesAndKeepsOnScreen) {
    g_UIScreenWidth = 1024;
    g_UIScreenHeight = 768;
    const struct {
        int x, y, width, height, wantX, wantY;
    } cases[] = {
        {9, 9, 100, 100, 0, 0},         {10, 10, 100, 100, 10, 10},     {915, 300, 100, 100, 924, 300},
        {914, 658, 100, 100, 914, 658}, {500, 700, 100, 100, 500, 668}, {-50, -50, 100, 100, 0, 0},
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        SnapWindowPosToScreen(x, y, c.width, c.height);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
    }
}

}  // namespace
