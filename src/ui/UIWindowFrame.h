#pragma once
// The nine-piece frame of a window whose layout lists the pieces as its first nine background
// images (corner, edge, corner; edge, centre, edge; corner, edge, corner), each naming an interface
// texture id. Null when the layout has fewer than nine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIFlexibleSizeWindow.h"

class CUIBase;
class CUIWindowMgr;
class CUIControlBase;

std::unique_ptr<CUIFlexibleSizeWindow> CreateWindowFrame(const CUIBase& window);
// The frame of nine pieces (corners, edges, centre) over a rectangle; null when a piece is missing.
std::unique_ptr<CUIFlexibleSizeWindow> CreateNinePieceFrame(CUIControlBase* const (&pieces)[9], int x, int y,
                                                            int width, int height);

// Loads "\bitmaps\interface4\UI\<fileName>" under the program folder into the window.
void LoadWindowLayout(CUIBase& window, const char* fileName);

// The same, then arranges its controls. Without exactly controlCount controls the window is left
// unopenable (false).
bool LoadCountedLayout(CUIBase& window, const char* fileName, int controlCount);

// A layout under "\bitmaps\interface4\UI\" read once, for many windows built from it.
struct WindowLayoutBytes {
    std::string path;
    std::vector<uint8_t> data;
};
// Reads it; a file that cannot be read is reported (once) and gives false.
bool ReadWindowLayout(const char* fileName, WindowLayoutBytes& layout);
// LoadCountedLayout from those bytes. A layout that did not load whole also leaves the window
// unopenable: the windows that share it would each report the same fault again.
bool LoadCountedLayout(CUIBase& window, const WindowLayoutBytes& layout, int controlCount);

// Loads "\bitmaps\interface4\UI\<fileName>" under the program folder into the window and builds its
// frame. Without exactly controlCount controls or without the pieces the window is left unopenable
// and frameless (it is then never drawn).
std::unique_ptr<CUIFlexibleSizeWindow> LoadFramedLayout(CUIBase& window, const char* fileName,
                                                        int controlCount);

// Where a window of that size at (x, y) goes to stay on the screen: x at or below 9 becomes 0, an
// x whose right edge passes the screen width minus 10 becomes the screen width minus the width;
// the same for y with the height.
void SnapWindowPosToScreen(int& x, int& y, int width, int height);

// Where the mouse holds the window, from its corner: the grab FollowDragHandle keeps.
void GrabWindow(const CUIBase& window, int& dragX, int& dragY);

// While the handle control is held, the window follows the mouse (grabbed dragX, dragY from its
// corner), kept on the screen.
void FollowDragHandle(CUIBase& window, const CUIControlBase* handle, int dragX, int dragY);

// A drag by the title control, on from its press to the next release, for windows that do not
// follow the handle's pressed state.
struct WindowDrag {
    bool m_Active = false;
    int m_GrabX = 0, m_GrabY = 0;

    void Begin(const CUIBase& window) {
        m_Active = true;
        GrabWindow(window, m_GrabX, m_GrabY);
    }
    void End() { m_Active = false; }
    // While on, the window follows the mouse, kept on the screen.
    void Follow(CUIBase& window) const;
};

// The text of the window's text box control at that index; nothing when it is no text box.
void SetControlText(CUIBase& window, int index, const std::string& text);

// A close button's press: the click sound, then the window closed through its manager (hidden without one).
void CloseWithClick(CUIBase& window, CUIWindowMgr* windows);
