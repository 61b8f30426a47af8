#include <gtest/gtest.h>

#include "ui/CUIControlEditBox.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/UiControlBuilders.h"
#include "ui/UiControlTestEnv.h"

namespace {

class EditBoxTest : public ::testing::Test {
protected:
    uitest::UiEnv env;
};

TEST_F(EditBoxTest, FrameFlagFollowsThreeImageChildren) {
    CUIControlEditBox twoPieces;
    twoPieces.AddChild(uitest::NewImage(170, 4, 14));
    twoPieces.AddChild(uitest::NewImage(171, 4, 14));
    EXPECT_TRUE(twoPieces.CheckIntegrity());
    EXPECT_EQ(twoPieces.m_Frame, 0);

    CUIControlEditBox framed;
    for (int32_t t : {170, 171, 172}) framed.AddChild(uitest::NewImage(t, 4, 14));
    framed.GetChild(2)->m_OffsetX = 96;
    EXPECT_TRUE(framed.CheckIntegrity());
    EXPECT_EQ(framed.m_Frame, 1);
    framed.SetRect(10, 10, 100, 14);
    framed.Arrange();

    char text[1024] = "stale";
    EXPECT_EQ(framed.GetText(text), 0);  // no input yet: nothing drawn, nothing typed
    framed.Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());

    framed.CreateEditControl(2, 10, 10, 100, 14, 6);
    framed.GetEditControl()->SetText("abcdefgh");
    EXPECT_EQ(framed.GetText(text), 6);
    EXPECT_STREQ(text, "abcdef");
    framed.Draw();
    // Left piece, right piece at the far end, the middle repeated between them.
    ASSERT_GE(env.batcher.sprites.size(), 3u);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), 170);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[1].texture), 172);
    EXPECT_EQ(env.batcher.sprites[1].x, 10 + 100 - 4);
    EXPECT_EQ(env.IdOf(env.batcher.sprites.back().texture), 171);

    env.MoveMouse(50, 15);
    EXPECT_TRUE(framed.OnLButtonDown());
    EXPECT_TRUE(framed.GetEditControl()->HasFocus());

    framed.AddChild(uitest::NewButton(4, 4));
    EXPECT_TRUE(framed.CheckIntegrity());  // four children: not a frame question
    EXPECT_EQ(framed.m_Frame, 1);
}

TEST_F(EditBoxTest, ImagesOfUnknownTexturesDrawNothing) {
    CUIControlImage* known = uitest::NewImage(180, 16, 8);
    CUIControlImage* unknown = uitest::NewImage(900, 16, 8);
    known->Draw();
    unknown->Draw();
    ASSERT_EQ(env.batcher.sprites.size(), 1u);
    EXPECT_EQ(env.batcher.sprites[0].source.right, 16);
    EXPECT_EQ(env.batcher.sprites[0].source.bottom, 8);
    delete known;
    delete unknown;
}

}  // namespace
