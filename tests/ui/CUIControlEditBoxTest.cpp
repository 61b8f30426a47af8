/*
 * Drives an edit box through its whole life: it gets image children, then an edit window from
 * CreateEditControl, and the result is read back from the sprites and texts the test environment
 * records. Typing arrives as window messages, while presses go through OnLButtonDown at a mouse
 * position set beforehand. Until CreateEditControl has run, the box draws nothing and refuses a
 * press.
 */
#include <gtest/gtest.h>

#include "EditControlTestEnv.h"
#include "UiControlBuilders.h"
#include "ui/CUIControlEditBox.h"

namespace {

class EditBoxTest : public uitest::EditFixture {
protected:
    // Bytes are sent as unsigned values, because a plain char above 0x7F could be sign-extended
    // into a different character code.
    void Type(CUIControlEditBox& box, const std::string& text) {
        for (unsigned char c : text) win32::SendMessage(box.GetEditWindow(), WM_CHAR, c, 1);
    }
};

TEST_F(EditBoxTest, FrameFlagFollowsThreeImageChildren) {
    CUIControlEditBox twoPieces;
    twoPieces.AddChild(uitest::NewImage(170, 4, 14));
    twoPieces.AddChild(uitest::NewImage(171, 4, 14));
    EXPECT_TRUE(twoPieces.CheckIntegrity());
    EXPECT_EQ(twoPieces.m_Frame, 0);

    CUIControlEditBox framed;
    for (int32_t t : {170, 171, 172}) framed.AddChild(uitest::NewImage(t, 4, 14));
    // 96 = 100 - 4 puts the right piece flush with the right edge of the 100-pixel box set below.
    framed.GetChild(2)->m_OffsetX = 96;
    EXPECT_TRUE(framed.CheckIntegrity());
    EXPECT_EQ(framed.m_Frame, 1);
    framed.SetRect(10, 10, 100, 14);
    framed.Arrange();

    char text[1024] = "stale";
    EXPECT_EQ(framed.GetText(text), 0);  // no input yet: nothing drawn, nothing typed
    framed.Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());
    EXPECT_FALSE(framed.OnLButtonDown());

    framed.CreateEditControl(2, 10, 10, 100, 14, 6);
    Pump();  // the posted text limit
    framed.GetEditControl()->SetText("abc");
    MoveMouse(50, 15);
    EXPECT_TRUE(framed.OnLButtonDown());
    EXPECT_TRUE(framed.GetEditControl()->HasFocus());
    // The limit of 6 lets in d, e and f after abc and refuses g and h. With the caret still at the
    // start the text would become defabc, so the result also proves that the press moved the
    // caret.
    Type(framed, "defgh");
    EXPECT_EQ(framed.GetText(text), 6) << "typing stops at the limit, caret moved to the end first";
    EXPECT_STREQ(text, "abcdef");
    framed.Draw();
    // Left piece, right piece at the far end, the middle repeated between them, then the text.
    ASSERT_GE(env.batcher.sprites.size(), 3u);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), 170);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[1].texture), 172);
    EXPECT_EQ(env.batcher.sprites[1].x, 10 + 100 - 4);
    EXPECT_EQ(env.IdOf(env.batcher.sprites.back().texture), 171);
    ASSERT_NE(Find("abcdef"), nullptr);
    EXPECT_EQ(Find("abcdef")->rect.left, 10);

    MoveMouse(5, 15);
    EXPECT_FALSE(framed.OnLButtonDown()) << "outside the field";
    // A fourth child leaves m_Frame as the earlier check set it, instead of clearing it.
    framed.AddChild(uitest::NewButton(4, 4));
    EXPECT_TRUE(framed.CheckIntegrity());  // four children: not a frame question
    EXPECT_EQ(framed.m_Frame, 1);
}

TEST_F(EditBoxTest, InactiveChatLineDrawsNothingAndMovesWithTheBox) {
    CUIControlEditBox box;
    box.SetRect(0, 0, 120, 14);
    box.CreateEditControl(2, 0, 0, 120, 14, 64);
    EditControlClass* line = box.GetEditControl();
    line->SetText("hello");
    line->SetHideWhenInactive(true);
    ASSERT_TRUE(line->IsChatInput());
    box.Draw();
    EXPECT_TRUE(Texts().empty());

    box.SetFocus();
    box.SetPosition(30, 40);
    box.Draw();
    ASSERT_NE(Find("hello"), nullptr);
    EXPECT_EQ(Find("hello")->rect.left, 30);
    EXPECT_EQ(Find("hello")->rect.top, 40);
    RECT hidden;
    // The edit window stays at x 5000 whatever the box's position, so only the drawn text can show
    // the move.
    win32::GetWindowRect(box.GetEditWindow(), &hidden);
    EXPECT_EQ(hidden.left, 5000) << "a position change moves the drawing only";
}

TEST_F(EditBoxTest, ImagesOfUnknownTexturesDrawNothing) {
    CUIControlImage* known = uitest::NewImage(180, 16, 8);
    CUIControlImage* unknown = uitest::NewImage(900, 16, 8);
    known->Draw();
    unknown->Draw();
    ASSERT_EQ(env.batcher.sprites.size(), 1u);
    EXPECT_EQ(env.batcher.sprites[0].source.right, 16);
    EXPECT_EQ(env.batcher.sprites[0].source.bottom, 8);
    // Neither image was handed to a parent with AddChild, so the test frees them itself.
    delete known;
    delete unknown;
}

}  // namespace
