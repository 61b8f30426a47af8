// A picture cut to a clip rectangle: what lies outside is dropped from the source, so the part left
// keeps its place on the screen.
#include <gtest/gtest.h>

#include "render/HalixTexture.h"
#include "ui/UIControlDraw.h"
#include "ui/UiControlTestEnv.h"

namespace {

TEST(UIDrawClipped, CutsTheSourceToTheClipRectangle) {
    uitest::UiEnv env;
    HalixTexture texture;
    texture.SetSize(100, 40);
    const RECT clip{100, 100, 200, 150};
    struct Case {
        int x, y;
        bool drawn;
        RECT source;
        int atX, atY;
    };
    const Case cases[] = {
        {120, 105, true, {0, 0, 60, 30}, 120, 105},  // inside
        {90, 95, true, {10, 5, 60, 30}, 100, 100},   // cut on the left and top
        {170, 130, true, {0, 0, 30, 20}, 170, 130},  // cut on the right and bottom
        {200, 120, false, {}, 0, 0},                 // the right edge lies outside
        {40, 90, false, {}, 0, 0},                   // ends at the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        env.batcher.Clear();
        UIDrawTexturePartClipped(&texture, 60, 30, c.x, c.y, clip);
        ASSERT_EQ(env.batcher.sprites.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        const auto& s = env.batcher.sprites[0];
        EXPECT_EQ(s.x, c.atX);
        EXPECT_EQ(s.y, c.atY);
        EXPECT_EQ(s.source.left, c.source.left);
        EXPECT_EQ(s.source.top, c.source.top);
        EXPECT_EQ(s.source.right, c.source.right);
        EXPECT_EQ(s.source.bottom, c.source.bottom);
        EXPECT_EQ(s.layer, 2);
    }
}

}  // namespace
