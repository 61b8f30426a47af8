/*
 * Checks how a texture divided into a grid of cells is played as an animation. Init sets the grid,
 * the interval and the frame range; Update then gathers time and moves the current frame, and with
 * it the four corner coordinates. Frames count row by row from the top left cell. The mapping
 * calls place a quad's own coordinates into a cell without changing which frame is current.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effect/TextureFrameAnimation.h"

namespace {

// The edges are in texture coordinates, where the whole texture runs from 0 to 1.
struct Cell {
    float left, top, right, bottom;
};

// Corner 0 is the top left and corner 3 the bottom right, so these two give all four edges. Corner
// 1 is the top right and corner 2 the bottom left.
Cell CellOf(const TextureFrameAnimation& a) {
    return {a.GetU(0), a.GetV(0), a.GetU(3), a.GetV(3)};
}

void ExpectCell(const TextureFrameAnimation& a, Cell want) {
    const Cell got = CellOf(a);
    EXPECT_FLOAT_EQ(got.left, want.left);
    EXPECT_FLOAT_EQ(got.top, want.top);
    EXPECT_FLOAT_EQ(got.right, want.right);
    EXPECT_FLOAT_EQ(got.bottom, want.bottom);
    // The other two corners agree with the edges.
    EXPECT_FLOAT_EQ(a.GetU(1), want.right);
    EXPECT_FLOAT_EQ(a.GetV(1), want.top);
    EXPECT_FLOAT_EQ(a.GetU(2), want.left);
    EXPECT_FLOAT_EQ(a.GetV(2), want.bottom);
}

// The frame is recorded after each step, so the starting frame is not in the list: a range from 0
// to 7 begins with 1 and shows 0 last, after the wrap.
std::vector<uint32_t> Play(TextureFrameAnimation& a, int steps, float dt) {
    std::vector<uint32_t> frames;
    for (int i = 0; i < steps; ++i) {
        a.Update(dt);
        frames.push_back(a.GetCurrentFrame());
    }
    return frames;
}

TEST(TextureFrameAnimation, PlaysItsRangeInOrderAndWraps) {
    struct Case {
        uint32_t columns, rows;
        int32_t first, last;
        std::vector<uint32_t> frames;
    };
    const Case cases[] = {
        {4, 2, 0, 7, {1, 2, 3, 4, 5, 6, 7, 0}},
        {4, 4, 2, 5, {3, 4, 5, 2, 3}},
        {4, 4, 5, 2, {3, 4, 5, 2, 3}},  // a reversed range is the same range
        {4, 4, -1, 9, {0, 0, 0}},       // -1 at either end: the single frame 0
        {4, 4, 3, 3, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        TextureFrameAnimation a;
        a.Init(c.columns, c.rows, 0.1f, c.first, c.last);
        // Before the first frame change the grid's first cell shows, whatever the range.
        ExpectCell(a, {0, 0, 1.0f / c.columns, 1.0f / c.rows});
        // The step equals the interval, so a frame changes as soon as its time is reached, not
        // when it is passed.
        EXPECT_EQ(Play(a, static_cast<int>(c.frames.size()), 0.1f), c.frames);
    }
}

TEST(TextureFrameAnimation, FrameCellsGoRowByRow) {
    TextureFrameAnimation a;
    a.Init(4, 2, 0.1f, 0, 7);
    Play(a, 5, 0.1f);
    ASSERT_EQ(a.GetCurrentFrame(), 5u);
    // Frame 5 in four columns is column 1 of row 1; cells are 1/4 wide and 1/2 high.
    ExpectCell(a, {0.25f, 0.5f, 0.5f, 1.0f});
}

TEST(TextureFrameAnimation, OneFrameChangePerUpdateAndTheRestOfTheTimeIsDropped) {
    TextureFrameAnimation a;
    a.Init(4, 4, 0.1f, 0, 15);
    // The time covers three whole intervals, yet the frame moves once and the timer returns to 0.
    // Had the remaining 0.25 been kept, the next 0.05 would change the frame again.
    a.Update(0.35f);
    EXPECT_EQ(a.GetCurrentFrame(), 1u);
    EXPECT_FLOAT_EQ(a.GetFrameTimer(), 0.0f);
    a.Update(0.05f);
    EXPECT_EQ(a.GetCurrentFrame(), 1u);
    EXPECT_FLOAT_EQ(a.GetTotalTime(), 0.4f);
    // Init starts the frames again but keeps the total.
    a.Init(2, 2, 0.5f, 1, 3);
    EXPECT_EQ(a.GetCurrentFrame(), 1u);
    EXPECT_FLOAT_EQ(a.GetTotalTime(), 0.4f);
}

TEST(TextureFrameAnimation, GridSizesOutsideOneToTenBecomeOne) {
    struct Case {
        uint32_t columns, rows, wantColumns, wantRows;
    };
    // The bounds 1 and 10 are themselves allowed. A -3 arrives as a huge unsigned number, so the
    // upper bound catches it.
    const Case cases[] = {{11, 0, 1, 1}, {10, 1, 10, 1}, {static_cast<uint32_t>(-3), 7, 1, 7}};
    for (const Case& c : cases) {
        TextureFrameAnimation a;
        a.Init(c.columns, c.rows, 0.1f, 0, 3);
        EXPECT_EQ(a.GetColumns(), c.wantColumns);
        EXPECT_EQ(a.GetRows(), c.wantRows);
    }
    // Before any Init the animation is one frame that shows the whole texture.
    TextureFrameAnimation resting;
    ExpectCell(resting, {0, 0, 1, 1});
    EXPECT_EQ(resting.GetFrameCount(), 1u);
    EXPECT_FLOAT_EQ(resting.GetInterval(), 1.0f);
}

// A coordinate is scaled to the cell and moved to its corner. For 1.2 that is 0.25 + 1.2 / 4 =
// 0.55, beyond the right edge at 0.5, so one cell width comes off and 0.3 is left. A coordinate
// exactly on the edge stays there.
TEST(TextureFrameAnimation, MappingPutsQuadCoordinatesIntoACell) {
    TextureFrameAnimation a;
    a.Init(4, 2, 0.1f, 0, 7);
    a.Update(0.1f);  // frame 1: column 1, row 0
    struct Case {
        float u, v, wantU, wantV;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.25f, 0.0f},
        {1.0f, 1.0f, 0.5f, 0.5f},
        {1.2f, 1.5f, 0.3f, 0.25f},  // ran past the cell: back by one cell
    };
    for (const Case& c : cases) {
        float u = c.u, v = c.v;
        // The arguments are changed in place, so the loop works on copies.
        a.MapUV(u, v);
        EXPECT_NEAR(u, c.wantU, 1e-6f);
        EXPECT_NEAR(v, c.wantV, 1e-6f);
    }
    // A given frame's cell, modulo the grid, leaving the current frame alone.
    const struct {
        int32_t frame;
        float wantU, wantV;
    } frames[] = {{5, 0.25f, 0.5f}, {13, 0.25f, 0.5f}, {-1, 0.75f, 0.5f}};
    // With eight cells, 13 falls on frame 5 and -1 counts back to frame 7, column 3 of row 1.
    for (const auto& f : frames) {
        float u = 0.0f, v = 0.0f;
        a.MapFrameUV(f.frame, u, v);
        EXPECT_FLOAT_EQ(u, f.wantU) << f.frame;
        EXPECT_FLOAT_EQ(v, f.wantV) << f.frame;
    }
    EXPECT_EQ(a.GetCurrentFrame(), 1u);
    EXPECT_FLOAT_EQ(a.GetU(0), 0.25f);
}

}  // namespace
