// Effect polygons and shapes: the quad request a polygon queues, its texture-sequence player, the
// scratch-array shapes and the lines they draw, and shapes that would not fit the array.
#include <gtest/gtest.h>

#include <vector>

#include "effect/EffectEngine.h"
#include "effect/EffectPolygon.h"
#include "effect/EffectShapes.h"
#include "effect/ParticleTestSet.h"
#include "render/HalixTextureSequenceManager.h"
#include "support/RecordingQuadQueue.h"

namespace {

// One call of the line drawer, kept in the order it was made. The tests rely on that order to tell
// rings, joining lines and axis markers apart.
struct Line {
    D3DXVECTOR3 a, b;
    uint32_t colour;
};

class EffectShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seam is shared by all shape drawing and the lambda holds this fixture's address.
        // TearDown has to clear it, or later drawing would write into a destroyed fixture.
        EffectShapes::LineDrawerSeam() = [this](const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t colour) {
            lines.push_back({a, b, colour});
        };
    }
    void TearDown() override { EffectShapes::LineDrawerSeam() = nullptr; }
    std::vector<Line> lines;
    // No test passes this queue to a polygon or shape, yet their quads arrive here. It therefore
    // has to exist before anything is drawn.
    testsupport::RecordingQuadQueue queue;
};

TEST_F(EffectShapesTest, APolygonQueuesItsCornersInQuadOrderWithItsHalfSizes) {
    EffectPolygon polygon;
    EXPECT_TRUE(polygon.m_TextureHandle.IsNull());
    // Corner 0 to 1 is 2 long (across), corner 0 to 2 is 4 long (along).
    polygon.m_Corners[0] = D3DXVECTOR3(0, 0, 0);
    polygon.m_Corners[1] = D3DXVECTOR3(2, 0, 0);
    polygon.m_Corners[2] = D3DXVECTOR3(0, 0, 4);
    polygon.m_Corners[3] = D3DXVECTOR3(2, 0, 4);
    for (uint32_t i = 0; i < 4; ++i) {
        // The low bits of the colour and the u coordinate both carry the corner's number, so each
        // queued vertex shows which corner it came from.
        polygon.m_Colours[i] = 0xFF000000u | i;
        polygon.m_UV[i][0] = static_cast<float>(i);
    }
    // The flag picks the blend code: true gives 1 and false gives 10. Both calls queue a quad of
    // their own.
    polygon.Draw(true);
    polygon.Draw(false);
    ASSERT_EQ(queue.quads.size(), 2u);
    const ParticleQuadRequest& q = queue.quads[0];
    EXPECT_EQ(q.BlendCode, 1);
    EXPECT_EQ(queue.quads[1].BlendCode, 10);
    EXPECT_EQ(q.QuadType, 3);
    ExpectVecNear(D3DXVECTOR3(1, 0, 2), q.Centre);
    // Corners are stored in rows, 0 and 1 on one side and 2 and 3 on the other, while a quad is
    // listed around its outline. Taking them as 0, 1, 2, 3 would cross the quad over itself.
    const int cornerOf[4] = {0, 2, 3, 1};
    // Offsets are half the edge lengths: 4 / 2 = 2 in X from corners 0 to 2, and 2 / 2 = 1 in Y
    // from corners 0 to 1.
    const float offsets[4][2] = {{-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    for (int i = 0; i < 4; ++i) {
        ExpectVecNear(polygon.m_Corners[cornerOf[i]], q.Vertices[i].position);
        EXPECT_EQ(q.Vertices[i].colour, 0xFF000000u | static_cast<uint32_t>(cornerOf[i]));
        EXPECT_EQ(q.Vertices[i].u, static_cast<float>(cornerOf[i]));
        EXPECT_FLOAT_EQ(q.Vertices[i].offsetX, offsets[i][0]);
        EXPECT_FLOAT_EQ(q.Vertices[i].offsetY, offsets[i][1]);
    }
}

TEST_F(EffectShapesTest, ASequenceKeepsOnePlayerAcrossCreates) {
    // The sequences are declared before the polygon, so they outlive the player that runs on them.
    HalixTextureSequence first, second;
    EffectPolygon polygon;
    polygon.Create(nullptr, 1.0f, 2.0f, nullptr, ResHandle{1, 2});
    EXPECT_EQ(polygon.GetPlayer(), nullptr);
    EXPECT_EQ(polygon.m_TextureHandle, (ResHandle{1, 2}));
    polygon.Create(nullptr, 1.0f, 2.0f, &first, ResHandle{});
    HalixTextureSequencePlayer* player = polygon.GetPlayer();
    ASSERT_NE(player, nullptr);
    // A second sequence reuses the existing player, so a pointer to it stays good across this
    // call, while the time and parameter are taken over from the new arguments.
    polygon.Create(nullptr, 3.0f, 4.0f, &second, ResHandle{});
    EXPECT_EQ(polygon.GetPlayer(), player) << "restarted, not replaced";
    EXPECT_EQ(polygon.m_CreationTime, 3.0f);
    EXPECT_EQ(polygon.m_Parameter, 4.0f);
    // A null sequence drops the player. The pointer held above must not be used from here on.
    polygon.Create(nullptr, 5.0f, 6.0f, nullptr, ResHandle{});
    EXPECT_EQ(polygon.GetPlayer(), nullptr);
}

TEST_F(EffectShapesTest, ACircleOfFourAndTheLoopThroughIt) {
    // The return value is the last index written, not a count: four vertices from slot 10 fill 10
    // to 13. Vertex i lies at angle i x 90 degrees in the XZ plane.
    EXPECT_EQ(EffectShapes::BuildCircle(10, 4, 0xFF123456u, 2.0f), 13);
    const D3DXVECTOR3 expected[4] = {{2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, -2}};
    for (int i = 0; i < 4; ++i) ExpectVecNear(expected[i], EffectShapes::Scratch()[10 + i].position);
    // The last index is inclusive, so 10 to 12 is a loop of three vertices and three lines. The
    // closing line comes last and runs from the first vertex to the last one.
    EffectShapes::DrawLoop(10, 12);
    ASSERT_EQ(lines.size(), 3u);
    ExpectVecNear(expected[0], lines[2].a);
    ExpectVecNear(expected[2], lines[2].b);
    EXPECT_EQ(lines[0].colour, 0xFF123456u);
}

TEST_F(EffectShapesTest, ShapesThatDoNotFitTheScratchArrayAreRefused) {
    // 186 vertices from slot 0 end at 185 and fit, while the same circle from slot 1 would need
    // slot 186 and gives -1. A negative first slot is refused in the same way.
    EXPECT_EQ(EffectShapes::BuildCircle(0, 186, 0, 1.0f), 185);
    EXPECT_EQ(EffectShapes::BuildCircle(1, 186, 0, 1.0f), -1);
    EXPECT_EQ(EffectShapes::BuildBox(180, 0), -1);
    EXPECT_EQ(EffectShapes::BuildCircle(-1, 4, 0, 1.0f), -1);
    // Two rings of 93 come to 186 vertices, but a cylinder of 93 segments is already refused, so
    // its limit is tighter than that sum. A refused cylinder draws nothing, not even one ring.
    EffectShapes::DrawCylinder(D3DXVECTOR3(0, 0, 0), 1.0f, 1.0f, 93, 0xFFFFFFFFu, D3DXVECTOR3(0, 0, 0));
    EXPECT_TRUE(lines.empty());
    EffectShapes::DrawCylinder(D3DXVECTOR3(0, 0, 0), 1.0f, 1.0f, 92, 0xFFFFFFFFu, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(lines.size(), 3u * 92u) << "two loops and the joining lines";
}

TEST_F(EffectShapesTest, TheDebugMarkerIsACylinderOfLinesAtItsPoint) {
    DrawDebugMarker(D3DXVECTOR3(5, 1, 0), 10.0f, 10.0f, 8, 0xFF204060u, 0.0f);
    ASSERT_EQ(lines.size(), 3u * 8u);
    // The first circle lifted by the height, vertex 0 at angle 0.
    ExpectVecNear(D3DXVECTOR3(15, 11, 0), lines[0].a);
    ExpectVecNear(D3DXVECTOR3(15, 1, 0), lines[8].a);
    ExpectVecNear(D3DXVECTOR3(15, 1, 0), lines[16].b);
    for (const Line& line : lines) EXPECT_EQ(line.colour, 0xFF204060u);
}

TEST_F(EffectShapesTest, ABoxDrawsItsFacesEdgesAndAxisMarkers) {
    EffectShapes::DrawBox(D3DXVECTOR3(10, 0, 0), D3DXVECTOR3(2, 4, 6), D3DXVECTOR3(0, 0, 0), 0xFF808080u);
    ASSERT_EQ(lines.size(), 4u + 4u + 4u + 3u);
    // The first twelve lines are the box itself and the last three the axis markers, which keep
    // their own colours whatever colour the box has. They start at the lowest corner: the centre
    // less half the size, (10 - 1, 0 - 2, 0 - 3).
    const Line& red = lines[12];
    ExpectVecNear(D3DXVECTOR3(9, -2, -3), red.a);
    ExpectVecNear(D3DXVECTOR3(11, -2, -3), red.b);
    EXPECT_EQ(red.colour, 0xFFFF0000u);
    EXPECT_EQ(lines[13].colour, 0xFF00FF00u);
    EXPECT_EQ(lines[14].colour, 0xFF00FFFFu);
}

TEST_F(EffectShapesTest, ShapeQuadsFaceTheCameraOrKeepTheirCorners) {
    EffectShapes::DrawBillboard(D3DXVECTOR3(0, 10, 0), 4.0f, ResHandle{5, 6}, 128);
    EffectShapes::BuildRect(0, 0xFFFFFFFFu, 2.0f, 4.0f);
    EffectShapes::QueueQuad(0, ResHandle{}, false, false);
    ASSERT_EQ(queue.quads.size(), 2u);
    const ParticleQuadRequest& board = queue.quads[0];
    EXPECT_EQ(board.BlendCode, 1);
    EXPECT_EQ(board.QuadType, 2);
    // The given point is the foot of the billboard: with size 4 the centre lies at y = 10 + 4 / 2
    // = 12. All its vertices sit at the centre, and the offsets of half the size spread them.
    ExpectVecNear(D3DXVECTOR3(0, 12, 0), board.Centre);
    ExpectVecNear(board.Centre, board.Vertices[3].position);
    EXPECT_FLOAT_EQ(board.Vertices[1].offsetX, 2.0f);
    // The 128 becomes the alpha byte 0x80 over white.
    EXPECT_EQ(board.Vertices[0].colour, 0x80FFFFFFu);
    const ParticleQuadRequest& flat = queue.quads[1];
    EXPECT_EQ(flat.BlendCode, 0);
    EXPECT_EQ(flat.QuadType, 3);
    // This quad keeps real corners instead of a shared centre: a 2 by 4 rectangle has them at 1
    // and 2 from the middle.
    ExpectVecNear(D3DXVECTOR3(1, 0, -2), flat.Vertices[2].position);
}

}  // namespace
