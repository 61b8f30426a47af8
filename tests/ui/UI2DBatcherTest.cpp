/*
 * Checks what the interface can rely on when it draws through GetUI2DBatcher. With no 3D system
 * the calls must accept their arguments and give back false, zero or null, which the first test
 * confirms by asserting that Halix3DClass has no instance. A recorder takes the default batcher's
 * place for as long as it exists.
 */
#include <gtest/gtest.h>

#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "support/Recording2DBatcher.h"
#include "ui/CUIBase.h"
#include "ui/UI2DBatcher.h"

namespace {

// Without a 3D system the interface draws nothing and nothing fails.
TEST(UI2DBatcherTest, WithoutA3DSystemNothingIsDrawn) {
    ASSERT_EQ(Halix3DClass::Get(), nullptr);
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture texture;
    texture.SetSize(8, 8);
    RECT source{0, 0, 8, 8};
    EXPECT_FALSE(batcher.DrawTexture(&texture, 0, 0, 2));
    EXPECT_FALSE(batcher.DrawTextureRectColorEx(&texture, &source, 0, 0, 255, 255, 255, 255, 2, 0.0f, 1.0f));
    batcher.AddText(nullptr, "text", 0xFFFFFFFF, source, 0, 0, 2);
    batcher.DrawTextNow(nullptr, "text", source, 0, 0xFFFFFFFF);
    EXPECT_EQ(batcher.GetScreenWidth(), 0);
    EXPECT_EQ(batcher.GetViewportHeight(), 0.0f);
    EXPECT_EQ(batcher.GetTexture(ResHandle{50u << 16 | 50u, 1}), nullptr);
    DrawUITexture(0, 0, -1, -1, &texture, 0, 0, 0.0f, 0, nullptr);
}

TEST(UI2DBatcherTest, ARecorderIsInstalledWhileItLives) {
    UI2DBatcher* engine = &GetUI2DBatcher();
    {
        testsupport::Recording2DBatcher recorder;
        EXPECT_EQ(&GetUI2DBatcher(), &recorder);
    }
    // The recorder's scope has ended, so the same object as before must be back.
    EXPECT_EQ(&GetUI2DBatcher(), engine);
}

}  // namespace
