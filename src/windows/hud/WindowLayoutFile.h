#pragma once
// The per-character window layout file: which of windows 0-20 are open and where, the quick-slot bars
// and their slots, and the window shortcut icons on the screen. 32-bit little-endian integers
// throughout. The reader checks every count against what is left of the file and every index against
// its range; it keeps the records read before a bad one and says where it stopped. A window, bar or
// slot record naming a window, bar or slot out of range is passed over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace windowlayout {

constexpr int32_t kVersionBits = 0x3FFAE148;  // the float 1.96
constexpr uint32_t kWindowKeyType = 0x200000;
constexpr int32_t kLastLayoutWindow = 20;
constexpr int32_t kBarCount = 6;
constexpr int32_t kSlotsPerBar = 10;
// Screen icons name any window of the table.
constexpr int32_t kLastIconWindow = 1023;

struct WindowRecord {
    uint32_t type = kWindowKeyType;
    int32_t id = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t open = 0;  // window 0: the menu bar's collapsed flag
};

struct BarRecord {
    int32_t bar = 0;
    int32_t x = 0, y = 0;
    int32_t variant = 0;
    int32_t visible = 0;
    int32_t pinned = 0;
};

struct SlotRecord {
    uint32_t type = 0;
    uint32_t id = 0;
    int32_t bar = 0;
    int32_t slot = 0;
};

struct IconRecord {
    uint32_t type = kWindowKeyType;
    int32_t windowId = 0;
    int32_t x = 0, y = 0;
};

struct File {
    int32_t version = kVersionBits;
    std::vector<WindowRecord> windows;
    std::vector<BarRecord> bars;
    std::vector<SlotRecord> slots;
    std::vector<IconRecord> icons;
    // Records read over and left out: windows outside 0-20, bars outside 0-5, slots outside bars 0-5
    // and slots 0-9 (a damaged file must not reach a slot).
    int skippedWindows = 0;
    int skippedBars = 0;
    int skippedSlots = 0;
};

std::string Write(const File& file);

// True when the whole file was read. On a fault `out` keeps what came before it and `fault` says what.
bool Read(const uint8_t* data, size_t size, File* out, std::string* fault);

}  // namespace windowlayout
