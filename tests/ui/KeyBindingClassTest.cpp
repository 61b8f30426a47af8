/*
 * Checks KeyBindingClass from both ends: the static lookups that turn a key message into a key
 * number and a number into a name, and the tables and key state held by an object. The lookup
 * tests need no object, while the other two build a fresh one, so no count or held key carries
 * over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/KeyBindingClass.h"

namespace {

// Packs a keystroke lParam: repeat count 1 in the low word, the scan code from bit 16 and the
// extended flag in bit 24. Scan 0x1D with the flag gives 1 | 0x1D0000 | 0x1000000 = 0x011D0001. A
// scan code above 0xFF would spill into the flag.
LPARAM KeyMessage(unsigned scan, bool extended = false) {
    return static_cast<LPARAM>(1 | (scan << 16) | (extended ? (1u << 24) : 0u));
}

TEST(KeyBindingClass, ScanCodesMapToKeyNumbers) {
    struct Case {
        unsigned scan;
        bool extended;
        int32_t key;
    } cases[] = {
        {0x01, false, 27},   {0x02, false, '1'}, {0x0B, false, '0'}, {0x0E, false, 127},  {0x0F, false, 9},
        {0x10, false, 'q'},  {0x1C, false, 13},  {0x1D, false, 133}, {0x1D, true, 133},   {0x1E, false, 'a'},
        {0x28, false, '\''}, {0x29, false, '`'}, {0x2A, false, 134}, {0x2B, false, '\\'}, {0x36, false, 134},
        {0x37, false, '*'},  {0x38, false, 132}, {0x39, false, ' '}, {0x3A, false, 208},  {0x3B, false, 135},
        {0x44, false, 144},  {0x45, false, 207}, {0x47, false, 151}, {0x48, false, 128},  {0x4A, false, '-'},
        {0x4C, false, '5'},  {0x4E, false, '+'}, {0x53, false, 148}, {0x57, false, 145},  {0x58, false, 146},
        {0x59, false, 0},    {0x7F, false, 0},   {0x80, false, 0},   {0xFF, false, 0},
    };
    // Scan 0x1D is tried with and without the extended flag and must give 133 both times. The
    // codes from 0x59 up expect 0.
    for (const Case& c : cases)
        EXPECT_EQ(KeyBindingClass::MapKey(KeyMessage(c.scan, c.extended)), c.key) << c.scan;
}

TEST(KeyBindingClass, KeyNames) {
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(-1), "<KEY NOT FOUND>");
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(65), "A");
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(300), "<UNKNOWN KEYNUM>");
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(32), "SPACE");
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(59), ";");  // printable before the name table
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(238), "AUX32");
    EXPECT_STREQ(KeyBindingClass::KeyNumToString(255), "PAUSE");
}

TEST(KeyBindingClass, DefaultTables) {
    KeyBindingClass keys;
    EXPECT_EQ(keys.GetShifted('a'), 'A');
    EXPECT_EQ(keys.GetShifted('2'), '@');
    EXPECT_EQ(keys.GetShifted('0'), ')');
    EXPECT_EQ(keys.GetShifted('`'), '~');
    EXPECT_EQ(keys.GetShifted('\\'), '|');
    EXPECT_EQ(keys.GetShifted(135), 135);
    EXPECT_TRUE(keys.IsConsoleKey('a'));
    EXPECT_FALSE(keys.IsConsoleKey('`'));
    EXPECT_FALSE(keys.IsConsoleKey('~'));
    EXPECT_TRUE(keys.IsConsoleKey(240));
    EXPECT_TRUE(keys.IsMenuKey(27));
    EXPECT_TRUE(keys.IsMenuKey(146));
    EXPECT_FALSE(keys.IsMenuKey(147));
}

TEST(KeyBindingClass, KeyEventsCountRepeatsAndTrackShift) {
    KeyBindingClass keys;
    keys.KeyEvent(nullptr, 0, 9, true);
    keys.KeyEvent(nullptr, 0, 9, true);
    EXPECT_EQ(keys.GetRepeatCount(9), 2);
    keys.KeyEvent(nullptr, 0, 9, false);
    EXPECT_EQ(keys.GetRepeatCount(9), 0);
    EXPECT_FALSE(keys.IsDown(9));
    EXPECT_EQ(keys.GetLastKey(), 9);
    EXPECT_EQ(keys.GetEventCount(), 3);

    keys.KeyEvent(nullptr, 0, 134, true);
    EXPECT_TRUE(keys.IsShiftDown());
    keys.KeyEvent(nullptr, 0, 134, false);
    EXPECT_FALSE(keys.IsShiftDown());

    // Out of range key numbers and a full counter change nothing.
    keys.KeyEvent(nullptr, 0, 300, true);
    keys.KeyEvent(nullptr, 0, -5, true);
    // Three events of key 9 and two of key 134 make 5; the calls with 300 and -5 add nothing.
    EXPECT_EQ(keys.GetEventCount(), 5);
    // Starts from the largest signed 32-bit value, where one more increment would overflow.
    keys.SetEventCountForTesting(0x7FFFFFFF);
    keys.KeyEvent(nullptr, 0, 135, true);
    EXPECT_EQ(keys.GetEventCount(), 0x7FFFFFFF);
    EXPECT_FALSE(keys.IsDown(300));
}

}  // namespace
