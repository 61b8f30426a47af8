/*
 * Checks the mouse state and the rectangle test the controls use to see whether the cursor is over
 * them. IsMouseInRect takes no device and asks the current instance, so each test relies on the
 * earlier one having withdrawn its own when destroyed.
 */
#include <gtest/gtest.h>

#include "core/ClientGlobals.h"
#include "platform/win32/Window.h"
#include "ui/CUIControlBase.h"
#include "ui/InputDeviceClass.h"

namespace {

TEST(InputDeviceClassTest, StartsAtTheCursorAndKeepsThePreviousPosition) {
    win32::SetCursorPos(40, 30);
    InputDeviceClass input;
    EXPECT_EQ(InputDeviceClass::GetInstance(), &input);
    EXPECT_EQ(input.GetMouseX(), 40);
    EXPECT_EQ(input.GetPrevMouseX(), 40);
    EXPECT_EQ(input.GetMouseY(), 30);
    EXPECT_EQ(input.GetPrevMouseY(), 30);

    // Moving the cursor alone changes nothing in the device; UpdateMousePosition first keeps the
    // old position and then reads the new one.
    win32::SetCursorPos(45, 36);
    input.UpdateMousePosition();
    EXPECT_EQ(input.GetMouseX(), 45);
    EXPECT_EQ(input.GetMouseY(), 36);
    EXPECT_EQ(input.GetPrevMouseX(), 40);
    EXPECT_EQ(input.GetPrevMouseY(), 30);
    EXPECT_TRUE(input.CreateDirectInput());
}

TEST(InputDeviceClassTest, ClearButtonsClearsAllThree) {
    InputDeviceClass input;
    input.m_LeftButton = 1;
    input.m_MiddleButton = 1;
    input.m_RightButton = 1;
    input.ClearButtons();
    EXPECT_FALSE(input.IsLeftButtonDown());
    EXPECT_FALSE(input.IsRightButtonDown());
    EXPECT_EQ(input.m_MiddleButton, 0);
}

// Left and top edges are inside, right and bottom edges outside.
TEST(InputDeviceClassTest, HitRuleIsHalfOpen) {
    InputDeviceClass input;
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {39, 69, true},  {40, 20, false}, {10, 70, false},
        {9, 20, false}, {10, 19, false}, {39, 70, false}, {25, 45, true},
    };
    for (const Case& c : cases) {
        input.SetMousePosition(c.x, c.y);
        EXPECT_EQ(IsMouseInRect(10, 20, 30, 50), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsPointInRect(c.x, c.y, 10, 20, 30, 50), c.inside) << c.x << "," << c.y;
    }
}

TEST(InputDeviceClassTest, NoDeviceMeansNoMouseOver) {
    // Stops early if a device is still registered, since the next check would then prove nothing.
    ASSERT_EQ(InputDeviceClass::GetInstance(), nullptr);
    EXPECT_FALSE(IsMouseInRect(0, 0, 100, 100));
}

}  // namespace
