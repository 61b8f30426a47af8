#include <gtest/gtest.h>

#include <string>

#include "core/CFeatureSwitch.h"
#include "fixtures/TextureWriter.h"
#include "frontend/CScreenBackgroundMgr.h"
#include "platform/win32/Module.h"
#include "render/RenderTestSupport.h"
#include "support/Recording2DBatcher.h"
#include "support/TempDir.h"

namespace {

// A program folder of the test's own with the background lists in its data folder.
class ScreenBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override { win32::SetModuleFileNameForTesting(dir.Join("zerav")); }
    void TearDown() override { win32::SetModuleFileNameForTesting(""); }

    std::string Image(const std::string& folder, const std::string& word) const {
        return CScreenBackgroundMgr::ProgramFolder() + "\\" + folder + "\\" + word;
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(ScreenBackgroundTest, ListLinesFillEntriesQuarterByQuarter) {
    dir.Write("data/DefaultLoadingImage.rsi",
              "# loading pictures\n"
              "early.gtx\n"
              "$ Loading\\Set1 ignored words\n"
              "@\n"
              "q0_a.gtx\n"
              "q1_a.gtx trailing words\n"
              " blank_start.gtx\n"
              "#hash.gtx\n"
              "\n"
              "abcd\n"
              "q2.gt\n"
              "q3_a.gtx\n"
              "q4_a.gtx\n"
              "q5_a.gtx\n"
              "$Second\r\n"
              "@\r\n"
              "Next_A.GTX\r\n");
    CScreenBackgroundMgr backgrounds;
    ASSERT_EQ(backgrounds.Count(), 2u);
    const CScreenBackground* first = backgrounds.Get(0);
    // Blank and "#" lines are skipped even with a name after them; a 4-character word is too short,
    // a 5-character one is a name; the fifth and sixth images of one entry are dropped.
    EXPECT_EQ(first->GetPath(0), Image("Loading\\Set1", "q0_a.gtx"));
    EXPECT_EQ(first->GetPath(1), Image("Loading\\Set1", "q1_a.gtx"));
    EXPECT_EQ(first->GetPath(2), Image("Loading\\Set1", "q2.gt"));
    EXPECT_EQ(first->GetPath(3), Image("Loading\\Set1", "q3_a.gtx"));
    EXPECT_EQ(backgrounds.Get(1)->GetPath(0), Image("Second", "Next_A.GTX"));
    EXPECT_EQ(backgrounds.Get(1)->GetPath(1), "");
    EXPECT_EQ(backgrounds.GetChosen(), nullptr);
}

TEST_F(ScreenBackgroundTest, ChoosingLowerCasesThePathsSoLetterCaseNamesOneTexture) {
    dir.Write("data/DefaultLoadingImage.rsi", "$ Pics\n@\nTop_Left.GTX\ntop_left.gtx\n");
    CScreenBackgroundMgr backgrounds;
    ASSERT_EQ(backgrounds.Count(), 1u);
    backgrounds.ChooseRandom();
    const CScreenBackground* chosen = backgrounds.GetChosen();
    ASSERT_EQ(chosen, backgrounds.Get(0));
    EXPECT_EQ(chosen->GetPath(0), chosen->GetPath(1));
    EXPECT_NE(chosen->GetPath(0).find("pics\\top_left.gtx"), std::string::npos);
    // Without a resource manager the quarters have no textures and draw nothing.
    testsupport::Recording2DBatcher batcher;
    backgrounds.DrawCurrent();
    EXPECT_TRUE(batcher.sprites.empty());
    EXPECT_TRUE(chosen->GetTexture(0).IsNull());
}

TEST_F(ScreenBackgroundTest, AMissingListLeavesNothingToChoose) {
    CScreenBackgroundMgr backgrounds;
    EXPECT_EQ(backgrounds.Count(), 0u);
    backgrounds.ChooseRandom();
    EXPECT_EQ(backgrounds.GetChosen(), nullptr);
    testsupport::Recording2DBatcher batcher;
    backgrounds.DrawCurrent();
    EXPECT_TRUE(batcher.sprites.empty());
}

TEST_F(ScreenBackgroundTest, TheEventFeatureReadsTheEventList) {
    dir.Write("data/EventLoadingImage.rsi", "@\nevent.gtx\n");
    dir.Write("data/DefaultLoadingImage.rsi", "@\nplain.gtx\n@\nplain2.gtx\n");
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    const std::string savedKey = features.GetVersionKey();
    constexpr int kVersion = 3;
    features.SetFeatureForVersions(CScreenBackgroundMgr::kFeatureEventList, 1, {kVersion});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
    {
        CScreenBackgroundMgr backgrounds;
        EXPECT_STREQ(CScreenBackgroundMgr::ListName(), "EventLoadingImage.rsi");
        EXPECT_EQ(backgrounds.Count(), 1u);
    }
    features.SetFeatureForVersions(CScreenBackgroundMgr::kFeatureEventList, 0, {kVersion});
    CScreenBackgroundMgr backgrounds;
    EXPECT_EQ(backgrounds.Count(), 2u);
    features.SetVersionKey(savedKey);
}

TEST_F(ScreenBackgroundTest, AnOverLongLineIsReadAsOneLine) {
    const std::string word(600, 'x');
    dir.Write("data/DefaultLoadingImage.rsi", "@\n" + word + "\nafter.gtx\n");
    CScreenBackgroundMgr backgrounds;
    ASSERT_EQ(backgrounds.Count(), 1u);
    EXPECT_EQ(backgrounds.Get(0)->GetPath(0), Image("", std::string(499, 'x')));
    EXPECT_EQ(backgrounds.Get(0)->GetPath(1), Image("", "after.gtx"));
}

TEST_F(ScreenBackgroundTest, TheChosenBackgroundDrawsItsQuartersInOneWhiteFrame) {
    dir.Write("data/DefaultLoadingImage.rsi", "$ Pics\n@\nTL.gtx\ntr.gtx\nmissing.gtx\nbr.gtx\n");
    for (const char* name : {"tl.gtx", "tr.gtx", "br.gtx"})
        dir.Write(std::string("Pics/") + name, fixtures::GtxFromDds(fixtures::DdsDxt1Solid(8, 8, 0x1234)));
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    CScreenBackgroundMgr backgrounds;
    backgrounds.ChooseRandom();
    ASSERT_NE(backgrounds.GetChosen(), nullptr);
    D3D9NullControl& device = headless.D3D()->NullControl();
    device.draws.clear();
    const int presents = device.presents;
    backgrounds.DrawCurrent();
    EXPECT_EQ(device.presents, presents + 1);
    EXPECT_EQ(device.lastClearColor, 0xFFFFFFFFu);
    // The missing quarter stays white: three textured draws.
    size_t textured = 0;
    for (const D3D9DrawRecord& draw : device.draws) textured += draw.texture0 != nullptr;
    EXPECT_EQ(textured, 3u);
}
