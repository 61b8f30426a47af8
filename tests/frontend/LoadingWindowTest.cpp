#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "frontend/CUILoading.h"
#include "frontend/HalixLoadingSheet.h"
#include "support/ManualClock.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/UiControlTestEnv.h"

namespace {

constexpr int kLoadingVersion = 4;
constexpr int32_t kLoadingBackgroundTexture = 150;
constexpr int kTipBoxX = 100, kTipBoxY = 600, kTipBoxW = 84, kTipBoxH = 90;

// The loading window over a layout written field by field, fake fonts (6 pixels a byte character,
// 12 a two-byte one), the recording batcher and a text table of tips, on a manual clock.
class LoadingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_SavedKey = CFeatureSwitch::Instance().GetVersionKey();
        m_SavedTable = g_pTextTable;
    }
    void TearDown() override {
        g_pTextTable = m_SavedTable;
        CFeatureSwitch::Instance().SetFeatureForVersions(CUILoading::kFeatureTip, 0, {kLoadingVersion});
        CFeatureSwitch::Instance().SetVersionKey(m_SavedKey);
    }

    void SetTipFeature(bool on) {
        CFeatureSwitch& features = CFeatureSwitch::Instance();
        features.SetFeatureForVersions(CUILoading::kFeatureTip, on ? 1 : 0, {kLoadingVersion});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[kLoadingVersion]);
    }

    // Image controls with textures 100, 101, ... for the frames; with the tip feature two boxes and
    // the tip's text box (control 18) follow the sixteen frames.
    void WriteLayout(int frames, bool withTipBox, int tipWidth = kTipBoxW) {
        fixtures::UiLayout layout;
        layout.width = 1024;
        layout.height = 768;
        layout.background.push_back(fixtures::UiImageRecord(1, 0, 0, 1024, 768, kLoadingBackgroundTexture));
        for (int i = 0; i < frames; ++i)
            layout.controls.push_back(fixtures::UiImageRecord(10 + i, 400 + i, 300, 64, 64, 100 + i));
        if (withTipBox) {
            fixtures::UiRecord box;
            box.type = fixtures::kUiBox;
            layout.controls.push_back(box);
            layout.controls.push_back(box);
            layout.controls.push_back(
                fixtures::UiTextBoxRecord(40, kTipBoxX, kTipBoxY, tipWidth, kTipBoxH, ""));
        }
        env.dir.Write("bitmaps/interface4/UI/LoadingSheet.ui", fixtures::WriteUiLayout(layout));
    }

    void WriteTips(const std::vector<std::string>& tips) {
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        int32_t id = CUILoading::kFirstTipId;
        for (const std::string& tip : tips) texts.AppendRecord(testsupport::tables::TextRecord(id++, tip));
        env.dir.Write("data/UIText.bin", "");
        texts.WriteTo(env.dir.Join("data/Text.bin"));
        table = std::make_unique<CTextTable>((env.dir.Path() + "/data").c_str());
        g_pTextTable = table.get();
    }

    // Texture ids of the animation frames drawn by the last draw (the background left out).
    std::vector<int32_t> DrawnFrames() {
        std::vector<int32_t> ids;
        for (const uitest::Sprite& sprite : env.batcher.sprites) {
            const int32_t id = env.IdOf(sprite.texture);
            if (id != kLoadingBackgroundTexture) ids.push_back(id - 100);
        }
        env.batcher.Clear();
        return ids;
    }

    std::vector<std::string> TipTexts() const {
        std::vector<std::string> texts;
        for (const auto& text : env.batcher.texts) texts.push_back(text.text);
        return texts;
    }

    testsupport::ManualClock clock;
    uitest::UiEnv env;
    std::unique_ptr<CTextTable> table;

private:
    std::string m_SavedKey;
    CTextTable* m_SavedTable = nullptr;
};

}  // namespace

TEST_F(LoadingWindowTest, AnimatesByWallClockOneStepPerDrawAndWrapsAfterSixteenFrames) {
    SetTipFeature(true);
    WriteLayout(16, true);
    WriteTips({});
    CUILoading window(nullptr);
    ASSERT_EQ(window.GetControlCount(), 19);
    // Background first, then the frame; the clock moves after the frame is drawn.
    window.Draw();
    ASSERT_EQ(env.batcher.sprites.size(), 2u);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), kLoadingBackgroundTexture);
    EXPECT_EQ(DrawnFrames(), std::vector<int32_t>{0});
    const struct {
        double advance;
        int32_t drawn, after;
    } steps[] = {{0.100, 0, 0}, {0.030, 0, 1}, {0.300, 1, 2}, {0.040, 2, 2}, {0.120, 2, 3}};
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        window.Draw();
        EXPECT_EQ(DrawnFrames(), std::vector<int32_t>{step.drawn}) << step.advance;
        EXPECT_EQ(window.GetFrameIndex(), step.after) << step.advance;
    }
    for (int32_t frame = 3; frame < 15; ++frame) {
        clock.Advance(0.120);
        window.Draw();
    }
    EXPECT_EQ(window.GetFrameIndex(), 15);
    clock.Advance(0.120);
    window.Draw();
    EXPECT_EQ(window.GetFrameIndex(), 0);
    // No tips in the table: none chosen, nothing written.
    EXPECT_EQ(CUILoading::GetChosenTip(), -1);
    EXPECT_TRUE(env.batcher.texts.empty());
}

TEST_F(LoadingWindowTest, WithoutTheTipFeatureEveryControlButTheLastIsAFrame) {
    SetTipFeature(false);
    WriteLayout(5, false);
    WriteTips({"a tip that is not shown"});
    CUILoading window(nullptr);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 6; ++i) {
        clock.Advance(0.120);
        window.Draw();
        for (int32_t id : DrawnFrames()) drawn.push_back(id);
    }
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(CUILoading::GetChosenTip(), -1);
    EXPECT_TRUE(env.batcher.texts.empty());
}

TEST_F(LoadingWindowTest, TheTipIsWrappedByWholeCharactersAndDrawnWithItsShadow) {
    SetTipFeature(true);
    WriteLayout(16, true);
    // Limit 84 - 24 = 60 pixels: a line closes with the character that makes it 60 wide.
    WriteTips({"aaaaaaaaaabbbbbbbbbb\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1"});
    CUILoading window(nullptr);
    EXPECT_EQ(CUILoading::GetChosenTip(), CUILoading::kFirstTipId);
    ASSERT_EQ(window.GetTipLineCount(), 4);
    EXPECT_STREQ(window.GetTipLine(0), "aaaaaaaaaa");
    EXPECT_STREQ(window.GetTipLine(1), "bbbbbbbbbb");
    EXPECT_STREQ(window.GetTipLine(2), "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1");
    EXPECT_STREQ(window.GetTipLine(3), "\xB0\xA1");

    window.Draw();
    const auto& texts = env.batcher.texts;
    ASSERT_EQ(texts.size(), 8u);
    const CUIControlBase* box = window.GetControl(CUILoading::kTipControl);
    const int step = env.FontHeight(CUILoading::kTipFont) + 4;
    for (int i = 0; i < 4; ++i) {
        const auto& shadow = texts[static_cast<size_t>(2 * i)];
        const auto& line = texts[static_cast<size_t>(2 * i + 1)];
        EXPECT_EQ(shadow.text, window.GetTipLine(i));
        EXPECT_EQ(line.text, window.GetTipLine(i));
        EXPECT_EQ(shadow.colour, 0xC0000000u);
        EXPECT_EQ(line.colour, 0xFFDFDFDFu);
        EXPECT_EQ(shadow.rect.left, box->m_X - 2);
        EXPECT_EQ(shadow.rect.top, box->m_Y + 4 + i * step);
        EXPECT_EQ(line.rect.left, box->m_X);
        EXPECT_EQ(line.rect.top, box->m_Y + i * step);
        EXPECT_EQ(line.rect.right, box->m_X + box->m_Width - 2);
        EXPECT_EQ(line.rect.bottom, box->m_Y + box->m_Height + 4);
    }
}

TEST_F(LoadingWindowTest, ALongTipKeepsItsFirstThirtyTwoLinesAndATipWithPercentsIsNoFormat) {
    SetTipFeature(true);
    // Limit 6 pixels: every character closes its own line.
    WriteLayout(16, true, 30);
    WriteTips({std::string(40, '%') + "s"});
    CUILoading window(nullptr);
    ASSERT_EQ(window.GetTipLineCount(), CUILoading::kMaxTipLines);
    EXPECT_STREQ(window.GetTipLine(31), "%");
    window.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 64u);
    EXPECT_EQ(env.batcher.texts[63].text, "%");
}

TEST_F(LoadingWindowTest, TheTipIsChosenOncePerWindowAndForgottenWithIt) {
    SetTipFeature(true);
    WriteLayout(16, true);
    WriteTips({"first tip", "second tip", "third tip"});
    int32_t chosen = 0;
    {
        CUILoading window(nullptr);
        chosen = CUILoading::GetChosenTip();
        EXPECT_GE(chosen, CUILoading::kFirstTipId);
        EXPECT_LE(chosen, CUILoading::kFirstTipId + 2);
        // A second window while the first lives keeps the same tip.
        CUILoading second(nullptr);
        EXPECT_EQ(CUILoading::GetChosenTip(), chosen);
    }
    EXPECT_EQ(CUILoading::GetChosenTip(), -1);
    CUILoading again(nullptr);
    EXPECT_GE(CUILoading::GetChosenTip(), CUILoading::kFirstTipId);
}

TEST_F(LoadingWindowTest, TheLoadingThreadAsksForFramesThatTheMainThreadDraws) {
    SetTipFeature(false);
    WriteLayout(5, false);
    WriteTips({});
    HalixLoadingSheet loading;
    ASSERT_NE(loading.GetWindow(), nullptr);
    EXPECT_EQ(loading.GetWindow()->GetSheet(), nullptr);
    EXPECT_FALSE(loading.DrawPendingFrame());
    ASSERT_TRUE(loading.Start());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loading.FramesRequested() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(loading.FramesRequested(), 1);
    // Nothing is drawn until the main thread takes the frame.
    EXPECT_TRUE(env.batcher.sprites.empty());
    EXPECT_TRUE(loading.DrawPendingFrame());
    EXPECT_EQ(DrawnFrames(), std::vector<int32_t>{0});
    EXPECT_TRUE(loading.Stop());
    EXPECT_EQ(loading.GetThreadId(), -1);
}
