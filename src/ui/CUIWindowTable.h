#pragma once
// The table of in-game windows: which class exists under which window id, in which order the window
// manager registers them, which feature switches decide whether a window is built at all, and the
// rectangle its constructor gets (SW and SH are the screen size when the table is built).
#include <cstddef>
#include <cstdint>

struct CUIWindowTableRow {
    // A coordinate: an offset alone, or added to the screen size or to half of it.
    struct Coord {
        enum Ref : int8_t { kAbsolute, kScreen, kHalfScreen };
        Ref ref = kAbsolute;
        int16_t offset = 0;
        int Resolve(int screen) const {
            return offset + (ref == kScreen ? screen : ref == kHalfScreen ? screen / 2 : 0);
        }
    };
    // A feature that must be on (or, with on false, off); feature 0 is no condition.
    struct Condition {
        int16_t feature = 0;
        bool on = true;
    };

    int32_t id;
    const char* className;
    int8_t subsystem;
    Condition conditions[2];
    bool hasRect;
    Coord x, y;
    int16_t width, height;

    // Both conditions hold under the current feature switches.
    bool IsBuilt() const;
};

// The rows in registration order.
const CUIWindowTableRow* GetWindowTable(size_t* count);

// The race skill window (id 14) class of a player type code; null outside the table.
const char* GetRaceSkillWindowClass(uint32_t playerTypeCode);
