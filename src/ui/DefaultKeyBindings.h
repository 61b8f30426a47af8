/*
 * Maps action ids to default keys in one compile-time table; nothing here runs. Rows are sorted by
 * action id, and inside a group the ids rise by one without a gap, so the distance of a row from
 * the first row of its group equals its id minus the group base. The same key code can serve two
 * groups: 31 is both the skills window (0x1005) and the step back (0x4001). A lookup by key
 * therefore also has to know which group is in force and which modifier is held.
 */
#pragma once
// The default key layout the option store keeps: one row per action with the DirectInput modifier and key
// codes of the hotkey that performs it (CKeyboardInput, KeyStateMap). The action ids group the hotkeys by
// kind; key 0 marks an action of a group that no hotkey performs.
#include <cstdint>

// The table fills this aggregate by position. Modifier and key have the same type, so swapping the
// fields would still compile and would quietly exchange the two codes in the rows.
struct DefaultKeyBinding {
    // Group base plus index: 0x3007 is index 7 of the group 0x3000.
    int32_t action;
    int32_t modifier;  // 0, or the code of Shift (42), Ctrl (29) or Alt (56)
    // A code for a key position, not a character: 2 is the digit 1 of the top row, while the
    // keypad 8 is 72.
    int32_t key;
    // Null in the rows whose key is 0, so test it before using it as a string.
    const char* what;
};

namespace keylayout {
// Windows and the interface: 0x1000. Their toggles take Ctrl while the key-control mode is on.
inline constexpr int32_t kWindowGroup = 0x1000;
// Keyboard movement: 0x4000. It acts only in the key-control mode.
inline constexpr int32_t kMovementGroup = 0x4000;
// These are the codes of the left-hand keys. DirectInput gives the right-hand ones codes of their
// own (54, 157 and 184), which do not compare equal to these.
inline constexpr int32_t kShift = 42, kCtrl = 29, kAlt = 56;
}  // namespace keylayout

// A hotkey is the pair of modifier and key: key 2 alone is quick slot 1 (0x2000), with Shift it is
// quick-slot bar 1 (0x3000). The rows with key 0 keep the ids of their group continuous.
inline constexpr DefaultKeyBinding kDefaultKeyBindings[] = {
    {0x1000, 0, 1, "close the top window (Escape)"},
    {0x1001, 0, 15, "interface on or off (Tab)"},
    {0x1002, 0, 23, "inventory, window 1 (I)"},
    {0x1003, 0, 30, "quick-slot bars, window 11 (A)"},
    {0x1004, 0, 50, "world map, window 13 (M)"},
    {0x1005, 0, 31, "skills, window 14 (S)"},
    {0x1006, 0, 25, "party, window 15 (P)"},
    {0x1007, 0, 24, "options, window 16 (O)"},
    {0x1008, 0, 32, "basic actions, window 17 (D)"},
    {0x1009, 0, 34, "guild, window 18 (G)"},
    {0x100A, 0, 16, "quests, window 25 (Q)"},
    {0x100B, 0, 37, "quest timer, window 26 (K)"},
    {0x100C, 0, 19, "restart, window 28 (R)"},
    {0x100D, keylayout::kAlt, 45, "exit, window 40 (Alt+X)"},
    {0x100E, 0, 33, "trade search, window 46 (F)"},
    {0x100F, 0, 38, "player finder, window 47 (L)"},
    {0x1010, 0, 49, "help, window 287 (N)"},
    {0x1011, 0, 46, "character, window 313 (C)"},
    {0x1012, 0, 22, "request 0x1A1C and hunting window (U)"},
    {0x1013, 0, 0, nullptr},

    {0x2000, 0, 2, "quick slot 1"},
    {0x2001, 0, 3, "quick slot 2"},
    {0x2002, 0, 4, "quick slot 3"},
    {0x2003, 0, 5, "quick slot 4"},
    {0x2004, 0, 6, "quick slot 5"},
    {0x2005, 0, 7, "quick slot 6"},
    {0x2006, 0, 8, "quick slot 7"},
    {0x2007, 0, 9, "quick slot 8"},
    {0x2008, 0, 10, "quick slot 9"},
    {0x2009, 0, 11, "quick slot 10"},
    {0x200A, 0, 41, "next quick-slot bar (grave accent)"},
    {0x200B, 0, 210, "previous quick-slot bar (Insert)"},
    {0x200C, 0, 211, "next quick-slot bar (Delete)"},

    {0x3000, keylayout::kShift, 2, "quick-slot bar 1 (Shift+1)"},
    {0x3001, keylayout::kShift, 3, "quick-slot bar 2 (Shift+2)"},
    {0x3002, keylayout::kShift, 4, "quick-slot bar 3 (Shift+3)"},
    {0x3003, keylayout::kShift, 5, "quick-slot bar 4 (Shift+4)"},
    {0x3004, keylayout::kShift, 6, "quick-slot bar 5 (Shift+5)"},
    {0x3005, keylayout::kShift, 7, "quick-slot bar 6 (Shift+6)"},
    {0x3006, 0, 199, "target the next nearby NPC (Home)"},
    {0x3007, 0, 207, "target the next tab target (End)"},
    {0x3008, 0, 43, "chat line (backslash)"},
    {0x3009, 0, 201, "chat page up (Page Up)"},
    {0x300A, 0, 209, "chat page down (Page Down)"},
    {0x300B, keylayout::kAlt, 34, "chat mode 2 (Alt+G)"},
    {0x300C, 0, 44, "basic action 1 (Z)"},
    {0x300D, 0, 57, "basic action 2 (Space)"},
    {0x300E, 0, 0, nullptr},
    {0x300F, 0, 0, nullptr},
    {0x3010, 0, 0, nullptr},
    {0x3011, 0, 0, nullptr},
    {0x3012, 0, 0, nullptr},
    {0x3013, 0, 0, nullptr},
    {0x3014, 0, 0, nullptr},
    {0x3015, 0, 0, nullptr},
    {0x3016, 0, 0, nullptr},
    {0x3017, 0, 0, nullptr},

    {0x4000, 0, 17, "move forward (W)"},
    {0x4001, 0, 31, "move back (S)"},
    {0x4002, 0, 16, "step left (Q)"},
    {0x4003, 0, 18, "step right (E)"},
    {0x4004, 0, 30, "turn left (A)"},
    {0x4005, 0, 32, "turn right (D)"},

    {0x5000, 0, 200, "camera up (Up)"},
    {0x5001, 0, 208, "camera down (Down)"},
    {0x5002, 0, 203, "camera left (Left)"},
    {0x5003, 0, 205, "camera right (Right)"},
    {0x5004, 0, 72, "map up (keypad 8)"},
    {0x5005, 0, 80, "map down (keypad 2)"},
    {0x5006, 0, 75, "map left (keypad 4)"},
    {0x5007, 0, 77, "map right (keypad 6)"},
    {0x5008, 0, 69, "hold switch (Num Lock)"},

    {0x6000, 0, 59, "target yourself (F1)"},
    {0x6001, 0, 60, "target party member 1 (F2)"},
    {0x6002, 0, 61, "target party member 2 (F3)"},
    {0x6003, 0, 62, "target party member 3 (F4)"},
    {0x6004, 0, 63, "target party member 4 (F5)"},
    {0x6005, 0, 64, "target party member 5 (F6)"},
    {0x6006, 0, 65, "chat mode 1 (F7)"},
    {0x6007, 0, 66, "chat mode 2 (F8)"},
    {0x6008, 0, 67, "chat command (F9)"},
    {0x6009, 0, 68, "chat mode 0 (F10)"},
    {0x600A, 0, 0, nullptr},
    {0x600B, 0, 88, "zone sound on or off (F12)"},
};
