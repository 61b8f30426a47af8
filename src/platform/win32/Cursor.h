#pragma once
// The hardware cursor: an SDL colour cursor made from 32-bit ARGB pixels with a hot spot, shown over
// the game's windows, and the system arrow. Headless, a colour cursor is only available when a test
// turns recording on; every hand-over is recorded either way. Main thread only.
#include <cstdint>
#include <vector>

namespace win32 {

struct ColorCursorRecord {
    int handOvers = 0;  // successful SetColorCursor calls
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;  // the last image, rows packed
    bool shown = false;            // the colour cursor is showing (else the system arrow)
    int systemShapes = 0;          // successful SetSystemCursorShape calls
    int lastSystemShape = -1;      // the last system shape selected
};

// The system's own cursor shapes, for cursor kinds the game has no image of.
enum class SystemCursorShape { kArrow, kSizeNWSE, kSizeNESW, kSizeWE, kSizeNS };

// Whether colour cursors can be had: a display with SDL video, or recording turned on.
bool ColorCursorAvailable();
// Makes and selects a cursor of width x height ARGB pixels (pitch in pixels). False when no colour
// cursor is available, the image is empty or SDL refuses it; the previous cursor then stays.
bool SetColorCursor(const uint32_t* argb, int width, int height, int pitch, int hotX, int hotY);
// Selects one of the system's cursor shapes in place of the colour cursor. False when no cursor can
// be had (headless without recording).
bool SetSystemCursorShape(SystemCursorShape shape);
// Shows the colour cursor (true) or goes back to the system arrow (false).
void ShowColorCursor(bool show);
// ShowCursor of the system: shows or hides the pointer; answers the display count like Windows.
int ShowCursor(bool show);

// For tests: record hand-overs without a display, and make the next n hand-overs fail.
void SetColorCursorRecording(bool on);
void FailNextColorCursors(int count);
const ColorCursorRecord& ColorCursorHistory();
void ResetColorCursorHistory();

}  // namespace win32
