// The centre-screen notices as the main interface owns and draws them. Faked: the fonts (fixed-width
// fake faces), the screen (recording batcher), the clock and the sound system (recorder).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CGuildMsgDisplayer.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CRegionNameDisplayer.h"

namespace {

using Text = testsupport::Recording2DBatcher::Text;
// The integer division gives 153, the row where notices appear by default.
constexpr int kWidth = 1024, kFifth = 768 / 5;
constexpr int kOutline = 2, kShadow = 1;

// The alpha is the top byte of the colour; the tests mask the lower 24 bits to compare the rest.
uint32_t Alpha(const Text& t) {
    return t.colour >> 24;
}

// The registrar, the feature switch and the performance time are global and outlive a test, so the
// destructor puts them back for the next one. The constructor body runs after the members exist
// and the destructor body before they go, so both time resets happen while the manual clock is
// alive.
class CentreNoticeTest : public ::testing::Test {
protected:
    CentreNoticeTest() { ResetPerformanceTime(); }
    ~CentreNoticeTest() override {
        CUITextureMgr::Registrar() = nullptr;
        CFeatureSwitch::Instance().SetFeatureForVersions(CMainInterface::kFeatureFourthNotice, 0, {15});
        CFeatureSwitch::Instance().SetVersionKey("");
        ResetPerformanceTime();
    }
    // The one text a draw queued.
    Text DrawOne(void (*draw)(void*), void* what) {
        // Uses EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. An empty Text stands in when nothing was drawn, which avoids calling
        // front() on an empty list.
        env.batcher.Clear();
        draw(what);
        EXPECT_EQ(env.batcher.texts.size(), 1u);
        return env.batcher.texts.empty() ? Text{} : env.batcher.texts.front();
    }
    Text Draw(CQuestItemDisplayer& d) {
        // A lambda without captures converts to the plain function pointer DrawOne takes; the
        // object travels as the void pointer.
        return DrawOne([](void* p) { static_cast<CQuestItemDisplayer*>(p)->Draw(); }, &d);
    }
    Text Draw(CRegionNameDisplayer& d) {
        return DrawOne([](void* p) { static_cast<CRegionNameDisplayer*>(p)->Draw(); }, &d);
    }

    testsupport::ManualClock clock;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
};

TEST_F(CentreNoticeTest, ANoticeFadesInThenOutAndANewOneStartsAgain) {
    CQuestItemDisplayer notice;
    notice.SetText("");
    EXPECT_FALSE(notice.IsShowing());
    notice.SetText("Quest done");
    // The alpha rises from 100 by 255 a second up to 255, so 0.5 s gives 227. In the last of the
    // four seconds it falls: 3.5 s leaves half, 127, and the outline is dropped.
    const struct {
        float at;
        uint32_t alpha;
        uint32_t effects;
    } steps[] = {{0.0f, 100, kOutline}, {0.5f, 227, kOutline}, {2.9f, 255, kOutline}, {3.5f, 127, 0}};
    float now = 0.0f;
    for (const auto& s : steps) {
        // Update takes the time since the last call, while the table holds times since the start.
        notice.Update(s.at - now);
        now = s.at;
        const Text t = Draw(notice);
        EXPECT_EQ(Alpha(t), s.alpha) << s.at;
        EXPECT_EQ(t.effects, s.effects) << s.at;
        EXPECT_EQ(t.colour & 0xFFFFFF, 0xF1EF2Du);
        EXPECT_EQ(t.layer, 3);
        EXPECT_EQ(t.text, "Quest done");
        // The fake font is 6 pixels a character, so the ten characters of "Quest done" take 60 and
        // start at 482.
        EXPECT_EQ(t.rect.left, (kWidth - 60) / 2);
        EXPECT_EQ(t.rect.top, kFifth);
        EXPECT_EQ(t.rect.right, t.rect.left + 60);
    }
    // Set again before its end: the fade and the four seconds start over.
    notice.SetText("Next step");
    // 3.9 s is still inside the four seconds; the next 0.2 s passes the end.
    notice.Update(3.9f);
    EXPECT_TRUE(notice.IsShowing());
    notice.Update(0.2f);
    EXPECT_FALSE(notice.IsShowing());
    env.batcher.Clear();
    notice.Draw();
    EXPECT_TRUE(env.batcher.texts.empty());

    // Three seconds: in during the first two, out in the last; font 15 is drawn in 7.
    notice.ShowText("Won!", 3.0f, 15);
    EXPECT_EQ(notice.GetFont(), 7);
    notice.Update(1.9f);
    EXPECT_EQ(Draw(notice).effects, static_cast<uint32_t>(kOutline));
    // Now 2.5 of 3 seconds have passed, so half of the last second is left and the alpha is 127.
    notice.Update(0.6f);
    EXPECT_EQ(Alpha(Draw(notice)), 127u);
    // The override wins over the font passed to ShowText: 14 is used, not 1.
    notice.SetFontOverride(true, 14);
    notice.ShowText("Again", 6.0f, 1);
    EXPECT_EQ(notice.GetFont(), 14);
}

TEST_F(CentreNoticeTest, NoticePlacementFollowsAlignmentAndRow) {
    CQuestItemDisplayer notice;
    notice.SetText("abcde");  // 30 pixels wide
    // Row -1 means the default row. Alignment 0 measures the offset from the left edge, 1 moves
    // left from the centre (497 - 10 = 487), 2 measures from the right edge (984), and an unknown
    // value such as 7 centres the text and ignores the offset.
    const struct {
        int32_t row, offset, alignment;
        int left, top;
    } cases[] = {{-1, 10, 0, 10, kFifth},
                 {40, 10, 1, (kWidth - 30) / 2 - 10, 40},
                 {40, 10, 2, kWidth - 10 - 30, 40},
                 {40, 10, 7, (kWidth - 30) / 2, 40}};
    for (const auto& c : cases) {
        notice.SetPlacement(c.row, c.offset, c.alignment);
        const Text t = Draw(notice);
        EXPECT_EQ(t.rect.left, c.left) << c.alignment;
        EXPECT_EQ(t.rect.top, c.top) << c.alignment;
    }
    // No time has passed since SetText, so without this the alpha would be the starting 100.
    notice.SetOpaque(true);
    EXPECT_EQ(Alpha(Draw(notice)), 255u);
}

TEST_F(CentreNoticeTest, TheRegionNameIsOpaqueMostOfItsFiveSeconds) {
    CRegionNameDisplayer name;
    name.ShowRegionName("");
    EXPECT_FALSE(name.IsShowing());
    name.ShowRegionName("Harbour");
    // The same rise as for a notice: 0.4 s gives 100 + 102, and 0.7 s would give 278 and is
    // capped. The fall takes the last of five seconds, so 4.5 s leaves 127.
    const struct {
        float at;
        uint32_t alpha;
    } steps[] = {{0.0f, 100}, {0.4f, 202}, {0.7f, 255}, {3.9f, 255}, {4.5f, 127}};
    float now = 0.0f;
    for (const auto& s : steps) {
        name.Update(s.at - now);
        now = s.at;
        const Text t = Draw(name);
        EXPECT_EQ(Alpha(t), s.alpha) << s.at;
        EXPECT_EQ(t.colour & 0xFFFFFF, 0xFFFF00u);
        EXPECT_EQ(t.effects, static_cast<uint32_t>(kShadow));
        EXPECT_EQ(t.rect.left, (kWidth - 42) / 2);
        // The name is placed by its bottom edge, 3 pixels below the fifth, so a taller font grows
        // upward.
        EXPECT_EQ(t.rect.bottom, kFifth + 3);
        EXPECT_EQ(t.rect.top, kFifth + 3 - env.FontHeight(0));
    }
    name.Update(0.6f);
    EXPECT_FALSE(name.IsShowing());
}

TEST_F(CentreNoticeTest, GuildAnnouncementsStackUpwardAndEachKindHasItsMusic) {
    CGuildMsgDisplayer guild;
    const struct {
        int32_t kind;
        const char* music;
    } kinds[] = {{0, "guildwar_01.mp3"}, {1, "guildwar_01.mp3"}, {2, "guildwar_02.mp3"},
                 {3, "guildwar_03.mp3"}, {4, "guildwar_04.mp3"}, {5, ""}};
    for (const auto& k : kinds) {
        // Cleared for each kind, or the track of kind 4 would still be recorded when kind 5, which
        // has none, is checked.
        sound.music.clear();
        guild.AddMessage("war " + std::to_string(k.kind), k.kind);
        EXPECT_EQ(sound.music, k.music) << k.kind;
        clock.Advance(1.0);
    }
    // Six records, 1 s apart: the newest at a fifth down the screen, each older one a line higher.
    guild.Update(0.0f);
    env.batcher.Clear();
    guild.Draw();
    const int h = env.FontHeight(CGuildMsgDisplayer::kFont);
    ASSERT_EQ(env.batcher.texts.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Text& t = env.batcher.texts[i];
        // Drawing runs from the newest record to the oldest, so text 0 is "war 5".
        EXPECT_EQ(t.text, "war " + std::to_string(5 - i));
        EXPECT_EQ(t.rect.top, kFifth - static_cast<int>(i) * (h - 3));
    }
    EXPECT_EQ(Alpha(env.batcher.texts[0]), 255u) << "one second old";
    EXPECT_EQ(env.batcher.texts[0].effects, static_cast<uint32_t>(kOutline));
    EXPECT_EQ(Alpha(env.batcher.texts[5]), 255u) << "six seconds old, not yet in its last second";
    // No Update is needed for the fade: Draw works out the age itself. Half a second of the eight
    // is left, hence 127 and no outline.
    clock.Advance(1.5);  // the oldest is 7.5 s old
    env.batcher.Clear();
    guild.Draw();
    EXPECT_EQ(Alpha(env.batcher.texts[5]), 127u);
    EXPECT_EQ(env.batcher.texts[5].effects, 0u);
    clock.Advance(0.6);  // 8.1 s
    // Update removes what is older than eight seconds. The list is kept oldest first, so "war 1",
    // now 7.1 s old, moves to the front.
    guild.Update(0.0f);
    ASSERT_EQ(guild.GetMessages().size(), 5u);
    EXPECT_EQ(guild.GetMessages().front()->text, "war 1");
}

TEST_F(CentreNoticeTest, TheMainInterfaceOwnsTheNoticesAndGivesTheSecondItsBanner) {
    // Gives the two banner halves the ids 101 and 102 and refuses every other texture, so a
    // sprite's id tells which half it is.
    CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
        const bool left = request.path.find("tutorial\\font_back_a.gtx") != std::string::npos;
        const bool right = request.path.find("tutorial\\font_back_b.gtx") != std::string::npos;
        return left || right ? ResHandle{0x320032, left ? 101u : 102u} : ResHandle::Null();
    };
    CUIWindowMgr::ClearWindowClasses();
    auto hud = std::make_unique<CMainInterface>();
    EXPECT_EQ(hud->GetNoticeDisplayer(3), nullptr) << "the fourth needs feature 194";
    for (int i = 0; i < 3; ++i) ASSERT_NE(hud->GetNoticeDisplayer(i), nullptr);
    EXPECT_FALSE(hud->GetNoticeDisplayer(0)->HasBanner());
    ASSERT_TRUE(hud->GetNoticeDisplayer(1)->HasBanner());

    CQuestItemDisplayer& notice = *hud->GetNoticeDisplayer(1);
    notice.SetText("Tutorial");
    env.batcher.Clear();
    notice.Draw();
    // Both halves are drawn twice, left then right, at x 0 and 512. They lie on layer 2, while the
    // notice text uses layer 3.
    ASSERT_EQ(env.batcher.sprites.size(), 4u);
    const int top = kFifth - CQuestItemDisplayer::kBannerRise;
    const int xs[] = {kWidth / 2 - 512, kWidth / 2, kWidth / 2 - 512, kWidth / 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(env.batcher.sprites[i].x, xs[i]);
        EXPECT_EQ(env.batcher.sprites[i].y, top);
        EXPECT_EQ(env.batcher.sprites[i].layer, 2);
        EXPECT_EQ(env.IdOf(env.batcher.sprites[i].texture), i % 2 ? 102 : 101);
    }
    // The first interface is destroyed before the registrar and the feature change, so the next
    // one is built under the new settings.
    hud.reset();

    // A missing right half leaves the notice without its banner; feature 194 adds the fourth.
    CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
        return request.path.find("font_back_a") != std::string::npos ? ResHandle{0x320032, 101u}
                                                                     : ResHandle::Null();
    };
    // The feature is switched on for version 15 and that version's key is then selected, both
    // before the interface is constructed.
    CFeatureSwitch::Instance().SetFeatureForVersions(CMainInterface::kFeatureFourthNotice, 1, {15});
    CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[15]);
    hud = std::make_unique<CMainInterface>();
    EXPECT_NE(hud->GetNoticeDisplayer(3), nullptr);
    hud->GetNoticeDisplayer(1)->SetText("Tutorial");
    env.batcher.Clear();
    hud->GetNoticeDisplayer(1)->Draw();
    // The left half did resolve, yet it is not drawn alone; the text still appears.
    EXPECT_TRUE(env.batcher.sprites.empty());
    EXPECT_EQ(env.batcher.texts.size(), 1u);
}

}  // namespace
