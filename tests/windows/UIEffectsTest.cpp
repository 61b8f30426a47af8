// The success and failure flashes and the rolling result picture, on the sample's layouts and the
// recording batcher; sound is recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "render/HalixTexture.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "ui/CUIControlBase.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"

namespace uieffects_test {

class UIEffectsTest : public ::testing::Test {
protected:
    UIEffectsTest() {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteQuickSlotLayouts(env.dir.Path());
        using Ids = testsupport::QuickSlotTextureIds;
        for (int32_t id : {Ids::kBar, Ids::kTitle, Ids::kButton, Ids::kNotCurrent}) {
            const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
            (*env.textures)[id] = handle;
            m_Textures.push_back(std::make_unique<HalixTexture>());
            env.batcher.AddTexture(handle, m_Textures.back().get());
        }
    }

    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::vector<std::unique_ptr<HalixTexture>> m_Textures;
};

// A success flash runs through pictures 0-13 over its lifetime and a failure flash through 14-35; each
// is removed by the first update after its lifetime, drawn in the screen centre until then.
TEST_F(UIEffectsTest, FlashesRunThroughTheirPicturesAndLeaveAfterTheirLifetime) {
    CUIEffectMgr effects;
    EXPECT_EQ(CUIEffectMgr::GetInstance(), &effects);
    CUIEffect* success = effects.AddEffect(CUIEffect::kSuccess);
    ASSERT_EQ(effects.GetPictures().GetControlCount(), CUIEffect1::kControlCount);
    EXPECT_EQ(success->m_Lifetime, 0.5f);
    CUIEffect* failure = effects.AddEffect(CUIEffect::kFailure);
    effects.AddEffect(7);
    effects.SetEffectsLifetime(2.0f);
    // Quarter seconds add up exactly.
    std::vector<int> successPictures, failurePictures;
    for (int step = 0; step <= 8; ++step) {
        successPictures.push_back(CUIEffectMgr::PictureOf(*success));
        failurePictures.push_back(CUIEffectMgr::PictureOf(*failure));
        if (step < 8) effects.Update(0.25f);
    }
    EXPECT_EQ(successPictures, (std::vector<int>{0, 1, 3, 5, 7, 8, 10, 12, 13}));
    EXPECT_EQ(failurePictures, (std::vector<int>{14, 16, 19, 22, 25, 27, 30, 33, 35}));
    EXPECT_EQ(CUIEffectMgr::PictureOf(CUIEffect(7)), -1);
    // Two pictures in the screen centre; the third kind shows none.
    env.batcher.Clear();
    effects.Draw();
    ASSERT_EQ(env.batcher.sprites.size(), 2u);
    EXPECT_EQ(env.batcher.sprites[0].x, 512 - 32);
    EXPECT_EQ(env.batcher.sprites[0].y, 384 - 32);
    // Elapsed 2.0 is not past the lifetime of 2.0: one more update grows it, the next removes all three.
    effects.Update(0.25f);
    EXPECT_EQ(effects.GetEffects().size(), 3u);
    effects.Update(0.25f);
    EXPECT_TRUE(effects.GetEffects().empty());
}

// Updates at 10 a second with a draw after each, as the owner runs the window; the result once done.
int16_t RollUntilDone(CUIEffect_SF& roll, int* updates) {
    for (*updates = 0; *updates < 2000 && !roll.IsDone(); ++*updates) {
        roll.Update(0.1f);
        roll.Draw();
    }
    return roll.GetShownResult();
}

TEST_F(UIEffectsTest, TheRollStopsOnTheResultTheServerSent) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        sound.sounds.clear();
        CUIEffect_SF roll(nullptr, 0, 0, 0, 0);
        ASSERT_TRUE(roll.m_Openable);
        roll.Show();
        // Rolling freely at 30 a step, a click at each change of picture.
        for (int i = 0; i < 5; ++i) {
            roll.Update(0.1f);
            roll.Draw();
        }
        EXPECT_EQ(roll.GetState(), CUIEffect_SF::kRolling);
        EXPECT_NE(roll.GetShownResult(), 0);
        EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "clickclick.wav"), 2);
        EXPECT_EQ(roll.Start(success), success ? CUIEffect_SF::kSuccess : CUIEffect_SF::kFailure);
        int updates = 0;
        EXPECT_EQ(RollUntilDone(roll, &updates), success ? CUIEffect_SF::kSuccess : CUIEffect_SF::kFailure);
        EXPECT_TRUE(roll.IsDone());
        EXPECT_LT(updates, 2000);
        EXPECT_EQ(roll.GetOffset(), 0.0f);
        // Done, the wanted picture stands whole in the frame.
        env.batcher.Clear();
        roll.Draw();
        const HalixTexture* wanted = m_Textures[success ? 1 : 2].get();
        EXPECT_EQ(std::count_if(env.batcher.sprites.begin(), env.batcher.sprites.end(),
                                [&](const testsupport::Recording2DBatcher::Sprite& sprite) {
                                    return sprite.texture == wanted &&
                                           sprite.source.bottom - sprite.source.top == 60 &&
                                           sprite.y == 384 - 30;
                                }),
                  1);
        roll.Hide();
        EXPECT_EQ(roll.GetState(), CUIEffect_SF::kRolling);
        EXPECT_EQ(roll.GetSpeed(), CUIEffect_SF::kStartSpeed);
    }
}

TEST_F(UIEffectsTest, AStartOnTheShownResultStillSlowsAndSettles) {
    CUIEffect_SF roll(nullptr, 0, 0, 0, 0);
    roll.Show();
    for (int i = 0; i < 3; ++i) {
        roll.Update(0.1f);
        roll.Draw();
    }
    ASSERT_EQ(roll.GetShownResult(), CUIEffect_SF::kFailure);
    roll.Start(false);
    roll.Update(0.1f);
    EXPECT_FALSE(roll.IsDone());
    int updates = 0;
    EXPECT_EQ(RollUntilDone(roll, &updates), CUIEffect_SF::kFailure);
    // Speed falls by 10 a second from 30 to 5: about 25 updates before it creeps.
    EXPECT_GT(updates, 20);
    // A layout without its four pictures leaves the window unopenable.
    env.dir.Write("bitmaps/interface4/UI/UIEffect_2.ui", "broken");
    CUIEffect_SF broken(nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(broken.m_Openable);
}

}  // namespace uieffects_test
