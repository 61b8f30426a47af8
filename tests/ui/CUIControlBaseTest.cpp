/*
 * Checks the controls inside windows: hit tests, flags passed down a tree, button presses,
 * hovering, captions, tooltips and copying. The fixture installs the variable manager and a fake
 * font factory, then builds the fonts, and holds the mouse, mouse handler, tooltip and batcher
 * that the controls reach without being handed them. Tests position a control, move the mouse,
 * call the handler or Draw, and then look at the flags or at recorded text. The font metrics are
 * fixed, so text rectangles can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CVariableManagerClass.h"
#include "fixtures/FakeFont.h"
#include "support/Recording2DBatcher.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIButton.h"
#include "ui/CUIControlBox.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIToolTipBox.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"

namespace {

// A control of any kind that counts its draws and can pose as an edit box.
class ProbeControl : public CUIControlBase {
public:
    // The counter belongs to the test and must outlive the control; null means draws are not
    // counted.
    explicit ProbeControl(uint16_t type, int* draws = nullptr) : CUIControlBase(type), m_Draws(draws) {}
    void Draw() override {
        if (m_Draws) ++*m_Draws;
    }
    HWND GetEditWindowHandle() const override { return m_Window; }
    HWND m_Window = nullptr;

private:
    int* m_Draws;
};

// The number serves just as an identity to compare. No window stands behind it, so it must not
// reach a real window call.
HWND FakeWindow(uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

class CUIControlBaseTest : public ::testing::Test {
protected:
    // The factory has to be in place before FontClass is constructed, or the fonts would not be
    // built from the fake faces.
    void SetUp() override {
        CVariableManagerClass::SetInstance(&m_Variables);
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12);
        m_Fonts = std::make_unique<FontClass>(0);
    }
    // Undoes SetUp in reverse: the fonts go first, then the factory. The manager pointer is
    // cleared because m_Variables dies with the fixture.
    void TearDown() override {
        m_Fonts.reset();
        FontClass::FaceFactorySeam() = nullptr;
        CVariableManagerClass::SetInstance(nullptr);
    }
    void MoveMouse(int x, int y) { m_Input.SetMousePosition(x, y); }

    CVariableManagerClass m_Variables;
    InputDeviceClass m_Input;
    CMouseHandler m_Handler{nullptr};
    CUIToolTipBox m_ToolTip;
    testsupport::Recording2DBatcher m_Batcher;
    std::unique_ptr<FontClass> m_Fonts;
};

// The box covers x 100 to 119 and y 50 to 59. It is hidden and disabled throughout, so callers
// that care about those flags have to check them on their own.
TEST_F(CUIControlBaseTest, HitTestIsHalfOpenAndIgnoresFlags) {
    CUIControlBox box;
    box.SetRect(100, 50, 20, 10);
    box.SetVisible(false);
    box.SetEnable(false);
    EXPECT_TRUE(box.HitTest(100, 50));
    EXPECT_TRUE(box.HitTest(119, 59));
    EXPECT_FALSE(box.HitTest(120, 55));
    EXPECT_FALSE(box.HitTest(110, 60));
    EXPECT_FALSE(box.HitTest(99, 55));
}

TEST_F(CUIControlBaseTest, FlagsReachTheWholeSubtreeAndEditIdsAreFound) {
    auto* edit = new ProbeControl(kUIControlEditBox);
    edit->m_Id = 42;
    edit->m_Window = FakeWindow(0x100);
    auto* inner = new ProbeControl(kUIControlBox);
    // A null child must not upset the walks through the tree below.
    inner->AddChild(nullptr);
    inner->AddChild(edit);
    CUIControlBox root;
    root.AddChild(inner);

    // The edit box is two levels down, so the setters have to recurse rather than stop at direct
    // children.
    root.SetVisible(false);
    root.SetEnable(false);
    EXPECT_EQ(edit->m_Visible, 0);
    EXPECT_EQ(edit->m_Enabled, 0);
    EXPECT_EQ(root.FindEditControlId(FakeWindow(0x100)), 42);
    EXPECT_EQ(root.FindEditControlId(FakeWindow(0x200)), -1);
    // A control that only says it has the handle is no edit box.
    ProbeControl notEdit(kUIControlImage);
    notEdit.m_Window = FakeWindow(0x100);
    EXPECT_EQ(notEdit.FindEditControlId(FakeWindow(0x100)), -1);

    EXPECT_EQ(root.GetChild(0), inner);
    EXPECT_EQ(root.GetChild(1), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
}

TEST_F(CUIControlBaseTest, SetRectMovesChildrenByTheirOffsets) {
    CUIControlButton button;
    auto* image = new CUIControlImage;
    image->m_OffsetX = 3;
    image->m_OffsetY = 4;
    button.AddChild(image);
    // A child lands at the parent's position plus its own offset: 10 + 3 = 13 and 20 + 4 = 24.
    button.SetRect(10, 20, 50, 16);
    EXPECT_EQ(button.m_Width, 50);
    EXPECT_EQ(image->m_X, 13);
    EXPECT_EQ(image->m_Y, 24);
    image->m_TextureId = 77;
    EXPECT_EQ(button.GetChildImageId(0), 77);
    // There is no second child, so the id is 0 instead of a read past the end.
    EXPECT_EQ(button.GetChildImageId(1), 0);
}

TEST_F(CUIControlBaseTest, ButtonPressAndReleaseFollowTheMouse) {
    CUIControlButton button;
    button.SetRect(10, 10, 40, 20);
    MoveMouse(10, 10);
    EXPECT_TRUE(button.OnLButtonDown());
    EXPECT_EQ(button.m_Pressed, 1);
    MoveMouse(50, 20);  // right edge: outside
    // A left release outside fails and also clears the press, so dragging off the button cancels
    // the click.
    EXPECT_FALSE(button.OnLButtonUp());
    EXPECT_EQ(button.m_Pressed, 0);

    MoveMouse(20, 20);
    EXPECT_TRUE(button.OnLButtonDown());
    EXPECT_TRUE(button.OnLButtonUp());
    EXPECT_FALSE(button.OnLButtonUp());  // pressed was cleared

    // The right button differs: a release outside fails but keeps m_RightPressed, so a later
    // release back inside still counts.
    EXPECT_TRUE(button.OnRButtonDown());
    MoveMouse(20, 30);  // bottom edge: outside
    EXPECT_FALSE(button.OnRButtonUp());
    EXPECT_EQ(button.m_RightPressed, 1);
    MoveMouse(20, 29);
    EXPECT_TRUE(button.OnRButtonUp());
    EXPECT_EQ(button.m_RightPressed, 0);

    // Disabled and hidden are each enough to refuse a press, with the pointer still inside.
    button.SetEnable(false);
    EXPECT_FALSE(button.OnLButtonDown());
    button.SetEnable(true);
    button.SetVisible(false);
    EXPECT_FALSE(button.OnLButtonDown());
    EXPECT_FALSE(button.OnLButtonDblClk());
}

TEST_F(CUIControlBaseTest, HoverNeedsTheMouseFreeOfOtherInterface) {
    CUIControlButton button;
    button.SetRect(0, 0, 30, 30);
    MoveMouse(5, 5);
    EXPECT_TRUE(button.OnMouseHover());
    EXPECT_EQ(button.m_Hover, 1);

    // Set by hand to show that losing the mouse to other interface clears a press as well as the
    // hover.
    button.m_Pressed = 1;
    m_Handler.SetUITookMouse(true);
    EXPECT_FALSE(button.OnMouseHover());
    EXPECT_EQ(button.m_Hover, 0);
    EXPECT_EQ(button.m_Pressed, 0);

    m_Handler.SetUITookMouse(false);
    button.m_Hover = 1;
    // The disabled check comes before the flags are touched, so a hover from earlier survives.
    button.SetEnable(false);
    EXPECT_FALSE(button.OnMouseHover());
    EXPECT_EQ(button.m_Hover, 1);  // a disabled button keeps its flags
}

TEST_F(CUIControlBaseTest, ButtonIntegrityNeedsImagesAndAnOptionalCaption) {
    auto make = [](std::initializer_list<uint16_t> kinds) {
        auto button = std::make_unique<CUIControlButton>();
        for (uint16_t kind : kinds) {
            if (kind == kUIControlImage)
                button->AddChild(new CUIControlImage);
            else if (kind == kUIControlTextBox)
                button->AddChild(new CUIControlTextBox);
            else
                button->AddChild(new CUIControlBox);
        }
        return button;
    };
    // A button without children passes. In the other cases the first two children must be images,
    // the third may be something else, a fourth must be the caption, and a fifth fails.
    EXPECT_TRUE(make({})->CheckIntegrity());
    EXPECT_FALSE(make({kUIControlImage})->CheckIntegrity());
    EXPECT_FALSE(make({kUIControlImage, kUIControlBox})->CheckIntegrity());
    EXPECT_TRUE(make({kUIControlImage, kUIControlImage, kUIControlBox})->CheckIntegrity());
    EXPECT_TRUE(
        make({kUIControlImage, kUIControlImage, kUIControlImage, kUIControlTextBox})->CheckIntegrity());
    EXPECT_FALSE(
        make({kUIControlImage, kUIControlImage, kUIControlImage, kUIControlImage})->CheckIntegrity());
    EXPECT_FALSE(make({kUIControlImage, kUIControlImage, kUIControlImage, kUIControlTextBox, kUIControlImage})
                     ->CheckIntegrity());
}

TEST_F(CUIControlBaseTest, ButtonDrawsTheImageOfItsStateAndACaptionAsPlainText) {
    int draws[3] = {};
    CUIControlButton button;
    // Children 0, 1 and 2 are the normal, hovered and pressed images, and the caption comes at
    // index 3, so the order of adding matters.
    for (int& count : draws) button.AddChild(new ProbeControl(kUIControlImage, &count));
    auto* caption = new CUIControlTextBox;
    caption->m_OffsetX = 4;
    caption->m_OffsetY = 2;
    caption->m_Width = 30;
    caption->m_Height = 12;
    // The percent sign would be altered or misread if the caption were used as a format string.
    caption->m_Text = "100% sure";
    caption->m_Colour = 0xFF111111;
    caption->m_HoverColour = 0xFF222222;
    caption->m_PressedColour = 0xFF333333;
    button.AddChild(caption);
    // Done after the children are added, since this call also places them.
    button.SetRect(10, 20, 40, 16);

    button.Draw();
    button.m_Hover = 1;
    MoveMouse(11, 21);
    button.Draw();
    // Hover is still set here, so the pressed image and colour win over the hovered ones.
    button.m_Pressed = 1;
    button.Draw();
    EXPECT_EQ(draws[0], 1);
    EXPECT_EQ(draws[1], 1);
    EXPECT_EQ(draws[2], 1);

    std::vector<testsupport::Recording2DBatcher::Text> captions;
    for (const auto& text : m_Batcher.texts)
        if (text.text == "100% sure") captions.push_back(text);
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0].colour, 0xFF111111u);
    // Button position plus caption offset gives 14, 22, and the 30 x 12 size gives 44, 34.
    EXPECT_EQ(captions[0].rect.left, 14);
    EXPECT_EQ(captions[0].rect.top, 22);
    EXPECT_EQ(captions[0].rect.right, 44);
    EXPECT_EQ(captions[0].rect.bottom, 34);
    EXPECT_EQ(captions[0].format, FontClass::GetFormatFlags(3));
    EXPECT_EQ(captions[0].layer, 2);
    EXPECT_EQ(captions[1].colour, 0xFF222222u);
    EXPECT_EQ(captions[2].colour, 0xFF333333u);
    // A pressed caption shifts one pixel right and down, from 14, 22 to 15, 23.
    EXPECT_EQ(captions[2].rect.left, 15);
    EXPECT_EQ(captions[2].rect.top, 23);
    EXPECT_FALSE(m_ToolTip.IsVisible());  // no tooltip text

    button.SetVisible(false);
    m_Batcher.Clear();
    button.Draw();
    EXPECT_TRUE(m_Batcher.texts.empty());
}

TEST_F(CUIControlBaseTest, HoveredButtonFillsTheToolTipWithTextIdsOnlyWhenAsked) {
    CUIControlButton button;
    button.SetRect(0, 0, 40, 16);
    button.SetToolTip("Close", 1234);
    button.m_Hover = 1;
    // The last pixel inside the 40 x 16 button, so it still counts as hovered.
    MoveMouse(39, 15);
    button.Draw();
    ASSERT_TRUE(m_ToolTip.IsVisible());
    EXPECT_EQ(m_ToolTip.GetX(), 39);
    EXPECT_EQ(m_ToolTip.GetY(), 0) << "standing on the pointer, kept inside the screen";
    ASSERT_EQ(m_ToolTip.GetEntries().size(), 1u);
    EXPECT_EQ(m_ToolTip.GetEntries()[0]->text, "Close");
    EXPECT_EQ(m_ToolTip.GetEntries()[0]->colourIndex, 13);

    m_Variables.SetFloat("SHOW_UI_TEXT_INDEX", 1.0f);
    button.Draw();
    // Still one entry after a second Draw: the tooltip is refilled, not added to.
    ASSERT_EQ(m_ToolTip.GetEntries().size(), 1u);
    EXPECT_EQ(m_ToolTip.GetEntries()[0]->text, "Close[1234]");

    // The earlier draws left the tooltip visible, so it is hidden first; otherwise the last check
    // could not tell whether this Draw showed it.
    m_ToolTip.Hide();
    button.m_ShowToolTip = 0;
    button.Draw();
    EXPECT_FALSE(m_ToolTip.IsVisible());
}

TEST_F(CUIControlBaseTest, CaptionTextIdIsDrawnAboveInRedOnlyWhenAsked) {
    CUIControlButton button;
    // The caption is looked for after three images, so they are needed even though nothing here
    // checks them.
    for (int i = 0; i < 3; ++i) button.AddChild(new CUIControlImage);
    auto* caption = new CUIControlTextBox;
    caption->m_Width = 30;
    caption->m_Height = 12;
    caption->m_Text = "OK";
    caption->m_TextId = 77;
    button.AddChild(caption);
    button.SetRect(10, 40, 30, 12);

    button.Draw();
    for (const auto& text : m_Batcher.texts) EXPECT_EQ(text.text.find('['), std::string::npos);

    m_Variables.SetFloat("SHOW_UI_TEXT_INDEX", 1.0f);
    m_Batcher.Clear();
    button.Draw();
    bool found = false;
    for (const auto& text : m_Batcher.texts) {
        if (text.text != "[77]") continue;
        found = true;
        EXPECT_EQ(text.colour, 0xB4FF0000u);
        // The id takes a 12 pixel strip that ends where the caption begins: 40 - 12 = 28 down to
        // 40.
        EXPECT_EQ(text.rect.top, 28);
        EXPECT_EQ(text.rect.bottom, 40);
        EXPECT_EQ(text.font, m_Fonts->GetFace(2));
    }
    EXPECT_TRUE(found);
}

TEST_F(CUIControlBaseTest, CopiedButtonClonesImagesAndCaptionOnly) {
    CUIControlButton button;
    button.m_Id = 9;
    button.SetToolTip("tip", 5);
    button.m_ShowToolTip = 0;
    button.AddChild(new CUIControlImage);
    button.AddChild(new CUIControlBox);
    button.AddChild(new CUIControlTextBox);
    button.m_Pressed = 1;
    // The copy keeps the id, the tooltip switch and the tooltip's text id, but not the tooltip
    // text or the press. The box in the middle is left out, so the caption moves from index 2 to
    // 1.
    CUIControlButton copy(button);
    EXPECT_EQ(copy.m_Id, 9);
    EXPECT_EQ(copy.m_ShowToolTip, 0);
    EXPECT_EQ(copy.m_ToolTipTextId, 5);
    EXPECT_TRUE(copy.m_ToolTip.empty());
    EXPECT_EQ(copy.m_Pressed, 0);
    ASSERT_EQ(copy.GetChildCount(), 2);
    EXPECT_EQ(copy.GetChild(0)->m_Type, kUIControlImage);
    EXPECT_EQ(copy.GetChild(1)->m_Type, kUIControlTextBox);
}

TEST_F(CUIControlBaseTest, HitRegionButtonHasNoFlagsToConsult) {
    CUIButton region(0, 0, 10, 10);
    MoveMouse(9, 9);
    EXPECT_TRUE(region.OnLButtonDown());
    MoveMouse(10, 9);
    // A release outside fails and leaves the press standing. It is IsMouseOver that clears it once
    // the pointer is away, unlike CUIControlButton, where the release does so.
    EXPECT_FALSE(region.OnLButtonUpInside());
    EXPECT_EQ(region.m_Pressed, 1);
    EXPECT_FALSE(region.IsMouseOver());
    EXPECT_EQ(region.m_Pressed, 0);
    MoveMouse(0, 0);
    EXPECT_TRUE(region.OnRButtonDown());
    EXPECT_TRUE(region.OnRButtonUp());
    // The first release used up the right press, so a second one has nothing to finish.
    EXPECT_FALSE(region.OnRButtonUp());
    // Moves the region and keeps its size. The pointer is still at 0, 0, which is now outside.
    region.SetPosition(100, 100);
    EXPECT_EQ(region.m_Width, 10);
    EXPECT_FALSE(region.OnLButtonDown());
}

}  // namespace
