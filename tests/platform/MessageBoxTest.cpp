/*
 * Exercises message boxes in headless mode, where an answer comes from a queue of scripted ones
 * or, failing that, from the box's default button. Each box is also recorded in a history that the
 * tests read back. Queue and history are shared by the whole process, so the fixture empties them
 * before each test.
 */
#include <gtest/gtest.h>

#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::SetHeadless(true);
        win32::ClearMessageBoxAnswers();
        win32::ClearMessageBoxHistory();
    }
    // Leftover answers are dropped so that they cannot reply to a box in a later test.
    void TearDown() override { win32::ClearMessageBoxAnswers(); }
};

TEST_F(MessageBoxTest, HeadlessBoxesTakeTheDefaultButton) {
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(win32::DefaultMessageBoxAnswer(c.type), c.answer);
        EXPECT_EQ(win32::MessageBox(nullptr, "text", "caption", c.type), c.answer);
    }
    // One record for each box shown: asking for the default answer alone adds nothing to the
    // history.
    EXPECT_EQ(win32::MessageBoxHistory().size(), std::size(cases));
}

TEST_F(MessageBoxTest, ScriptedAnswersAreTakenInOrderThenTheDefault) {
    // Blanks and case are ignored, the empty item is skipped and 7 is the number of IDNO, so five
    // items queue four answers.
    ASSERT_TRUE(win32::PushMessageBoxAnswers(" No, YES ,ok,,7"));
    EXPECT_EQ(win32::PendingMessageBoxAnswers(), 4u);
    EXPECT_EQ(win32::MessageBox(nullptr, "a", "1", MB_YESNO), IDNO);
    EXPECT_EQ(win32::MessageBox(nullptr, "b", "2", MB_YESNO | MB_DEFBUTTON2), IDYES);
    // A queued answer the box has no button for is used up and replaced by the default.
    EXPECT_EQ(win32::MessageBox(nullptr, "c", "3", MB_YESNO), IDYES);
    EXPECT_EQ(win32::MessageBox(nullptr, "d", "4", MB_YESNO), IDNO);
    // The queue is empty by now, so the second button, No, answers.
    EXPECT_EQ(win32::MessageBox(nullptr, "e", "5", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(win32::PendingMessageBoxAnswers(), 0u);

    auto history = win32::MessageBoxHistory();
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[2].caption, "3");
    // The history holds the answer given, not the queued OK that did not fit.
    EXPECT_EQ(history[2].answer, IDYES);
}

TEST_F(MessageBoxTest, UnknownWordsQueueNothing) {
    // One unknown word refuses the whole list, so the valid "yes" before it is not queued either.
    EXPECT_FALSE(win32::PushMessageBoxAnswers("yes,maybe"));
    EXPECT_FALSE(win32::PushMessageBoxAnswers("8"));
    EXPECT_EQ(win32::PendingMessageBoxAnswers(), 0u);
    win32::PushMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(win32::MessageBox(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, TextsAreKeptAsTheirBytesAndConvertedToBeShown) {
    // "확인" in code page 949, and a stray byte that converts to nothing.
    const std::string caption = "\xC8\xAE\xC0\xCE";
    const std::string text = "100% \xFF %s %n";
    // Capturing has to start before the box writes its text.
    testing::internal::CaptureStderr();
    win32::MessageBox(nullptr, text, caption, MB_OK);
    const std::string shown = testing::internal::GetCapturedStderr();
    // Headless, caption and text go to standard error in UTF-8, the text never read as a format.
    EXPECT_NE(shown.find("확인: 100% "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" %s %n"), std::string::npos) << shown;
    auto history = win32::MessageBoxHistory();
    ASSERT_EQ(history.size(), 1u);
    // The history keeps the code page 949 bytes; only the shown copy is converted.
    EXPECT_EQ(history[0].caption, caption);
    EXPECT_EQ(history[0].text, text);
}

}  // namespace
