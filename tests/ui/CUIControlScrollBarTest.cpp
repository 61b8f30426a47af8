/*
 * Tests the scroll bar and the slider, which both turn a number into a thumb position and a
 * dragged thumb back into a number. MakeBar and MakeSlider assemble the child controls by index,
 * and the expected pixels follow from the sizes used there. SetRange takes minimum, maximum, page
 * and position; the highest position is maximum minus page. A drag starts with a press on the
 * thumb, continues through OnMouseHover and ends with the release.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlSlider.h"
#include "ui/UiControlBuilders.h"
#include "ui/UiControlTestEnv.h"

namespace {

// Arrows of 10, a track image, a thumb and thumb pieces of 4 (start, middle, end).
std::unique_ptr<CUIControlScrollBar> MakeBar(bool horizontal, int length) {
    // Child order is fixed: first arrow, second arrow, track, thumb, then three thumb pieces. The
    // arrows take 20 pixels of the length, so a bar of 120 has a track of 100.
    auto bar = std::make_unique<CUIControlScrollBar>();
    bar->m_Orientation = horizontal ? 2 : 1;
    bar->AddChild(uitest::NewButton(10, 10));
    bar->AddChild(uitest::NewButton(10, 10));
    bar->AddChild(uitest::NewButton(10, 10, 110));
    bar->AddChild(uitest::NewButton(10, 10));
    for (int32_t t : {111, 112, 113}) bar->AddChild(uitest::NewImage(t, 4, 4));
    bar->Arrange();
    if (horizontal)
        bar->SetRect(50, 40, length, 10);
    else
        bar->SetRect(50, 40, 10, length);
    return bar;
}

class ScrollBarTest : public ::testing::Test {
protected:
    uitest::UiEnv env;
};

TEST_F(ScrollBarTest, SettersClampAndSizeTheThumb) {
    auto bar = MakeBar(false, 120);
    // Page equals maximum, so the highest position is 10 - 10 = 0. The requested 5 falls to 0 and
    // the thumb fills the track.
    bar->SetRange(0, 10, 10, 5);
    EXPECT_EQ(bar->m_MaxPosition, 0);
    EXPECT_EQ(bar->m_Position, 0);
    EXPECT_EQ(bar->m_pThumb->m_Height, 100);  // the whole track
    EXPECT_TRUE(bar->m_Enabled);

    // The maximum position wins over the minimum.
    bar->SetRange(5, 6, 4, 9);
    EXPECT_EQ(bar->m_Position, 2);
    bar->SetRange(0, 50, 10, 60);
    EXPECT_EQ(bar->m_Position, 40);
    // Already at the highest position, 50 - 10 = 40, so a further step must not pass it.
    bar->StepDown();
    EXPECT_EQ(bar->m_Position, 40);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->m_Position, 0);
}

TEST_F(ScrollBarTest, ThumbPlacement) {
    auto bar = MakeBar(true, 120);  // a 100-pixel track
    bar->SetRange(0, 4, 1, 1);      // maximum position 3
    // The thumb takes 1 / 4 of the track, 25 pixels. The remaining 75 are shared by three steps of
    // 25, which puts position 1 at x 85.
    EXPECT_EQ(bar->m_pThumb->m_Width, 25);
    EXPECT_EQ(bar->m_pThumb->m_X, 50 + 10 + 25);
    bar->SetPosition(0);
    EXPECT_EQ(bar->m_pThumb->m_X, 60);
    // The plain formula would give 60 + 75 = 135; the end position is drawn at 134.
    bar->SetPosition(3);  // at the far end: one pixel before the second arrow
    EXPECT_EQ(bar->m_pThumb->m_X, 50 + 120 - 10 - 25 - 1);

    auto vertical = MakeBar(false, 120);
    vertical->SetRange(0, 7, 1, 2);  // maximum position 6, thumb 100 / 7 = 14
    EXPECT_EQ(vertical->m_pThumb->m_Height, 14);
    // 100 - 14 leaves 86 pixels for six steps. Two steps are 28.67, cut to 28, so the thumb lies
    // at y 78.
    EXPECT_EQ(vertical->m_pThumb->m_Y, 40 + 10 + static_cast<int>(86.0f / 6 * 2));
}

// A negative minimum lets the position fall below 0 while the maximum position is 0 (or above it).
TEST_F(ScrollBarTest, PositionsBelowZeroPutTheThumbAtTheStart) {
    // In the first case the highest position is 3 - 3 = 0, so the usual room divided by highest
    // position would divide by zero. The last case uses a position one above the smallest int. The
    // positions themselves must be kept; only the thumb stops at the start of the track.
    const struct {
        int minimum, maximum, page, position;
    } cases[] = {{-5, 3, 3, -2}, {-5, 3, 4, -3}, {-10, 20, 5, -5}, {INT32_MIN, 1, 2, INT32_MIN + 1}};
    for (bool horizontal : {true, false}) {
        auto bar = MakeBar(horizontal, 120);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << horizontal << " " << c.minimum << " " << c.position);
            bar->SetRange(c.minimum, c.maximum, c.page, c.position);
            EXPECT_EQ(bar->m_Position, c.position);
            EXPECT_EQ(horizontal ? bar->m_pThumb->m_X : bar->m_pThumb->m_Y, (horizontal ? 50 : 40) + 10);
        }
    }
}

TEST_F(ScrollBarTest, ABarTooShortForItsThumbDisablesItself) {
    // The start and end pieces need 4 + 4 = 8 pixels and the track has 27 - 20 = 7. The bar also
    // disables its arrows and refuses the wheel and presses.
    auto bar = MakeBar(false, 27);  // a 7-pixel track, thumb pieces need 8
    bar->SetRange(0, 10, 2, 0);
    EXPECT_FALSE(bar->m_Enabled);
    EXPECT_FALSE(bar->GetChild(0)->m_Enabled);
    EXPECT_FALSE(bar->OnMouseWheel(1));
    EXPECT_FALSE(bar->OnLButtonDown());
}

TEST_F(ScrollBarTest, MouseArrowsTrackWheelAndDrag) {
    auto bar = MakeBar(false, 120);
    bar->SetRange(0, 20, 5, 0);  // maximum position 15
    env.MoveMouse(55, 45);       // first arrow
    // A press on the first arrow is taken even though the position is already 0.
    EXPECT_TRUE(bar->OnLButtonDown());
    EXPECT_EQ(bar->m_Position, 0);
    EXPECT_TRUE(bar->OnLButtonUp());
    env.MoveMouse(55, 40 + 115);  // second arrow
    EXPECT_TRUE(bar->OnLButtonDown());
    EXPECT_EQ(bar->m_Position, 1);
    EXPECT_EQ(bar->m_SecondHeld, 1);
    // Drawing changes state here: the press made one step and the frame adds another, until the
    // release clears m_SecondHeld.
    bar->Draw();  // a held arrow repeats once per drawn frame
    EXPECT_EQ(bar->m_Position, 2);
    bar->OnLButtonUp();
    EXPECT_EQ(bar->m_SecondHeld, 0);

    bar->SetPosition(0);
    EXPECT_TRUE(bar->OnMouseWheel(1));  // at 0 already: taken, no change
    EXPECT_EQ(bar->m_Position, 0);
    // Negative wheel steps move towards the end, one position for each step.
    EXPECT_TRUE(bar->OnMouseWheel(-3));
    EXPECT_EQ(bar->m_Position, 3);

    // Drag the thumb far past the end.
    bar->SetPosition(0);
    const int thumbY = bar->m_pThumb->m_Y;
    // The thumb is grabbed two pixels below its top. Afterwards the drag goes on wherever the
    // mouse is, so y 1000 and y -1000 simply run into the two ends.
    env.MoveMouse(55, thumbY + 2);
    ASSERT_TRUE(bar->OnLButtonDown());
    ASSERT_EQ(bar->m_Dragging, 1);
    env.MoveMouse(55, 1000);
    EXPECT_TRUE(bar->OnMouseHover());
    EXPECT_EQ(bar->m_Position, 15);
    // The thumb is 100 * 5 / 20 = 25 high, which puts its end position at y 124.
    EXPECT_EQ(bar->m_pThumb->m_Y, 40 + 120 - bar->m_pThumb->m_Height - 10 - 1);
    env.MoveMouse(55, -1000);
    bar->OnMouseHover();
    EXPECT_EQ(bar->m_Position, 0);
    EXPECT_EQ(bar->m_pThumb->m_Y, 50);
    bar->OnLButtonUp();
    EXPECT_EQ(bar->m_Dragging, 0);
}

TEST_F(ScrollBarTest, TilingEndsForEveryStep) {
    // Step 3 needs 14 copies, the last one pixel high (40 - 13 * 3); step 16 needs three, the last
    // 8 high. A step of zero or less would never advance the loop, so it gives one full copy, as
    // does a step longer than the area.
    for (int step : {-4, 0, 3, 16, 200}) {
        SCOPED_TRACE(step);
        env.batcher.Clear();
        CUIControlScrollBar::TileDown(0, 0, 10, 40, step, 110);
        const size_t copies = step > 0 && step < 40 ? (40 + step - 1) / step : 1;
        ASSERT_EQ(env.batcher.sprites.size(), copies);
        const uitest::Sprite& last = env.batcher.sprites.back();
        EXPECT_EQ(last.source.bottom, 40 - static_cast<int>(copies - 1) * (step > 0 ? step : 0));
    }
}

std::unique_ptr<CUIControlSlider> MakeSlider(int trackWidth, int thumbWidth) {
    // Child 0 is the track, 1 and 2 are the buttons and 3 is the thumb. Track and thumb share
    // offset 10, so with the slider at x 100 the value 0 lies at x 110.
    auto slider = std::make_unique<CUIControlSlider>();
    slider->AddChild(uitest::NewImage(120, trackWidth, 8));
    slider->AddChild(uitest::NewButton(8, 8, 121));
    slider->AddChild(uitest::NewButton(8, 8, 122));
    slider->AddChild(uitest::NewButton(thumbWidth, 8, 123));
    slider->GetChild(0)->m_OffsetX = 10;
    slider->GetChild(2)->m_OffsetX = trackWidth + 12;
    slider->GetChild(3)->m_OffsetX = 10;
    slider->SetRect(100, 100, trackWidth + 20, 8);
    return slider;
}

TEST_F(ScrollBarTest, SliderValueButtonsAndThumb) {
    auto slider = MakeSlider(110, 10);
    slider->m_Minimum = 0;
    slider->m_Maximum = 10;
    slider->SetValue(42);
    EXPECT_EQ(slider->m_Value, 10);
    slider->SetValue(-1);
    EXPECT_EQ(slider->m_Value, 0);

    CUIControlBase* thumb = slider->GetChild(3);
    env.MoveMouse(thumb->m_X + 2, thumb->m_Y + 2);
    ASSERT_TRUE(slider->OnLButtonDown());
    // The 2 repeats the grab offset inside the thumb, so the thumb itself moves 50 pixels. The
    // track leaves 110 - 10 = 100 pixels of room, and 50 of them over a range of 10 give the value
    // 5.
    env.MoveMouse(110 + 2 + 50, thumb->m_Y + 2);  // half the track's room
    slider->OnMouseHover();
    EXPECT_EQ(slider->m_Value, 5);
    slider->OnLButtonUp();

    // A thumb as wide as the track has nowhere to go: no division by zero, no change.
    auto tight = MakeSlider(20, 20);
    tight->m_Maximum = 10;
    // Written straight to the field, so the value can only change through the drag under test.
    tight->m_Value = 3;
    CUIControlBase* tightThumb = tight->GetChild(3);
    env.MoveMouse(tightThumb->m_X + 1, tightThumb->m_Y + 1);
    ASSERT_TRUE(tight->OnLButtonDown());
    env.MoveMouse(500, tightThumb->m_Y + 1);
    tight->OnMouseHover();
    EXPECT_EQ(tight->m_Value, 3);

    // No thumb when the range is empty.
    env.batcher.Clear();
    // Minimum and maximum are both 0 now. Widening the range again brings the thumb back, which
    // shows that it is left out per frame and not removed.
    slider->m_Maximum = slider->m_Minimum;
    slider->Draw();
    for (const uitest::Sprite& s : env.batcher.sprites) EXPECT_NE(env.IdOf(s.texture), 123);
    slider->m_Maximum = 10;
    env.batcher.Clear();
    slider->Draw();
    bool thumbDrawn = false;
    for (const uitest::Sprite& s : env.batcher.sprites) thumbDrawn |= env.IdOf(s.texture) == 123;
    EXPECT_TRUE(thumbDrawn);
}

}  // namespace
