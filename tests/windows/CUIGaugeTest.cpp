/*
 * Loads CUIGauge from layouts written to a temporary directory and measures the bar it draws
 * through the recording batcher. The gauge reads its layout while it is constructed, so a test
 * that needs another layout writes it first. Tests set m_Total and m_Elapsed directly or through
 * Update, then draw and add up the sprites that carry a bar's texture id. The remaining-time text
 * also depends on the local player in a fake world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/UiLayoutWriter.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CUIGauge.h"

namespace {

constexpr int32_t kBarA = 150, kBarB = 151, kBackground = 152;
constexpr int kBarWidth = 100, kBarStep = 30;

// Center_Bar_Collate.ui: a background picture, two bar images (100 wide, drawn in 30-pixel steps) and the
// remaining-time text.
std::string GaugeLayout(int controls = CUIGauge::kControlCount) {
    fixtures::UiLayout layout;
    layout.anchorX = 200;
    layout.anchorY = 300;
    layout.width = 120;
    layout.height = 40;
    layout.background.push_back(fixtures::UiImageRecord(0, 0, 0, 120, 40, kBackground));
    std::vector<fixtures::UiRecord> all = {fixtures::UiImageRecord(1, 10, 10, kBarWidth, 8, kBarA),
                                           fixtures::UiImageRecord(2, 10, 20, kBarWidth, 8, kBarB),
                                           fixtures::UiTextBoxRecord(3, 10, 30, 60, 10, "")};
    // The second width holds the length of one drawn step, as opposed to the full bar width.
    all[0].width2 = all[1].width2 = kBarStep;
    all.resize(static_cast<size_t>(controls));
    layout.controls = all;
    return fixtures::WriteUiLayout(layout);
}

class CUIGaugeTest : public ::testing::Test {
protected:
    std::vector<uitest::Sprite> SpritesOf(int32_t id) const {
        std::vector<uitest::Sprite> out;
        for (const auto& s : env.batcher.sprites)
            if (env.IdOf(s.texture) == id) out.push_back(s);
        return out;
    }
    // A cut sprite counts with the width of its source rectangle, a whole one with a full step. A
    // bar of 50 is thus 30 + 20, and one of 100 is 3 x 30 + 10.
    int DrawnBarLength(int32_t id) const {
        int length = 0;
        for (const auto& s : SpritesOf(id)) length += s.hasSource ? s.source.right - s.source.left : kBarStep;
        return length;
    }

    uitest::UiEnv env;
    // The initializer writes the file before a test body can construct its gauge. It uses env,
    // which therefore has to be declared above it.
    std::string layoutPath = env.dir.Write("bitmaps/interface4/UI/Center_Bar_Collate.ui", GaugeLayout());
};

TEST_F(CUIGaugeTest, BarFollowsTheElapsedShareWithinItsWidth) {
    CUIGauge gauge(nullptr);
    ASSERT_TRUE(gauge.m_Openable);
    gauge.m_Total = 2.0f;
    gauge.Show();
    // The length is elapsed / total x 100, rounded down and kept within 0 to 100: 1.99 of 2 gives
    // 99.5, drawn as 99. An elapsed time that is not a number draws no bar.
    const struct {
        float total, elapsed;
        int width;
    } cases[] = {
        {2.0f, 1.0f, 50}, {2.0f, 1.99f, 99}, {2.0f, 3.0f, 100},
        {2.0f, -1.0f, 0}, {0.0f, 0.0f, 100},  // no total: nothing to wait for, and no division by zero
        {2.0f, NAN, 0},
    };
    for (const auto& c : cases) {
        gauge.m_Total = c.total;
        gauge.m_Elapsed = c.elapsed;
        env.batcher.Clear();
        gauge.Draw();
        EXPECT_EQ(DrawnBarLength(kBarA), c.width) << c.total << " " << c.elapsed;
        EXPECT_TRUE(SpritesOf(kBarB).empty());
        EXPECT_EQ(SpritesOf(kBackground).size(), 1u);
    }
    // Half of 100 in steps of 30: one whole image, then 20 cut from it, from the image's position.
    gauge.m_Total = 2.0f;
    gauge.m_Elapsed = 0.0f;
    gauge.Update(0.5f);
    gauge.Update(0.5f);
    EXPECT_FLOAT_EQ(gauge.m_Elapsed, 1.0f);
    env.batcher.Clear();
    gauge.Draw();
    const auto bar = SpritesOf(kBarA);
    // Stops the test here if the count differs, since both elements are indexed below.
    ASSERT_EQ(bar.size(), 2u);
    const CUIControlBase* image = gauge.GetControl(0);
    EXPECT_EQ(bar[0].x, image->m_X);
    EXPECT_FALSE(bar[0].hasSource);
    EXPECT_EQ(bar[1].x, image->m_X + kBarStep);
    EXPECT_EQ(bar[1].source.right, 20);

    // The kind selects which of the two bar images is drawn; the elapsed share stays at 1 of 2
    // seconds, so the length is 50 again.
    gauge.m_BarKind = 1;
    env.batcher.Clear();
    gauge.Draw();
    EXPECT_EQ(DrawnBarLength(kBarB), 50);
    EXPECT_TRUE(SpritesOf(kBarA).empty());
    EXPECT_FALSE(gauge.IsFull());
    // Brings the elapsed time to 2.0, equal to the total, which already counts as full.
    gauge.Update(1.0f);
    EXPECT_TRUE(gauge.IsFull());

    gauge.Hide();
    env.batcher.Clear();
    gauge.Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());
}

TEST_F(CUIGaugeTest, RemainingTimeShowsOnlyDuringTheLocalPlayersTimedAction) {
    testsupport::FlatEntityWorld world;
    CUIGauge gauge(nullptr);
    gauge.m_Total = 3.0f;
    gauge.m_Elapsed = 1.25f;
    gauge.Show();
    auto* text = dynamic_cast<CUIControlTextBox*>(gauge.GetControl(CUIGauge::kRemainingTimeText));
    ASSERT_NE(text, nullptr);
    gauge.Draw();
    EXPECT_EQ(text->GetText(), "") << "no local player";

    testsupport::FlatWorldEntity* player =
        world.Add(0x30000, 1, {1000, testsupport::FlatEntityWorld::kGround, 1000});
    world.SetLocalPlayer(player);
    gauge.Draw();
    EXPECT_EQ(text->GetText(), "") << "no timed action";
    // The text needs both a local player and a timed action; it then shows 3.0 - 1.25 with two
    // decimals.
    player->SetTimedActionState(1);
    gauge.Draw();
    EXPECT_EQ(text->GetText(), "1.75");
    gauge.m_Elapsed = 4.0f;
    gauge.Draw();
    EXPECT_EQ(text->GetText(), "0.00") << "never a negative time";
}

TEST_F(CUIGaugeTest, ALayoutWithAnotherControlCountIsNeverOpenable) {
    // Replaces the fixture's file, so it has to come before the gauge is constructed.
    env.dir.Write("bitmaps/interface4/UI/Center_Bar_Collate.ui", GaugeLayout(2));
    CUIGauge gauge(nullptr);
    EXPECT_FALSE(gauge.m_Openable);
    // A full share, so an accepted layout would draw the whole bar.
    gauge.m_Total = 1.0f;
    gauge.m_Elapsed = 1.0f;
    gauge.Show();
    gauge.Draw();
    EXPECT_TRUE(SpritesOf(kBarA).empty()) << "no bar from a layout the gauge was not written for";
}

TEST_F(CUIGaugeTest, TheSamplesLayoutMakesAWorkingGauge) {
    testsupport::WriteFrontEndLayouts(env.dir.Path());
    CUIGauge gauge(nullptr);
    EXPECT_TRUE(gauge.m_Openable);
    // The fixture's own bar is 100 wide, so 200 proves that the gauge read the layout written just
    // above.
    EXPECT_EQ(gauge.GetControl(0)->m_Width, 200);
    EXPECT_NE(dynamic_cast<CUIControlTextBox*>(gauge.GetControl(CUIGauge::kRemainingTimeText)), nullptr);
}

}  // namespace
