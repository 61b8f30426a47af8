#pragma once
// What the front-end windows share: their layouts under the program folder, the mouse gate of the
// login and server windows, drawing every control, the interface sound and the few services of other
// subsystems they call (music, the browser, ending the client).
#include <cstdint>
#include <functional>
#include <string>

#include "core/Hook.h"

class CUIBase;
class CUIControlBase;

// The browser and deployment data; pages open through the platform's shell call by default.
// Music goes through the service hub's sound slot.
struct FrontEndHooks {
    Hook<std::function<void(const std::string& address)>> openPage{"FrontEndHooks.openPage"};
    // Deployment data: the game's home page and web site (the member-join page lies under it).
    std::string homePage = "https://www.zerav.example/";
    std::string webSite = "https://www.zerav.example/";
    // The operating system's major version; music starts only from 5 on.
    int osMajorVersion = 10;
};
FrontEndHooks& GetFrontEndHooks();

// The program folder (where the layouts and \ID.dat lie).
std::string FrontEndProgramFolder();
// "<program folder>\bitmaps\interface4\UI\<fileName>" loaded into the window and arranged; false (and
// the window unopenable) when it does not load.
bool LoadFrontEndLayout(CUIBase& window, const char* fileName);
// The control's index in the window's control list, -1 when it is not there.
int FrontEndControlIndex(const CUIBase& window, const CUIControlBase* control);
// The press and release gate: the mouse is over the window and no window took it yet; the window
// then takes it.
bool FrontEndTakeMouse(CUIBase& window);
// Behind the gate: the press offered to the controls in list order until one takes it.
bool FrontEndLButtonDown(CUIBase& window);
// Behind the gate: the index of the first control that reports a click (-1 when none).
bool FrontEndLButtonUp(CUIBase& window, int& clicked);
// Every control's hover operation; never taken.
void FrontEndHoverControls(CUIBase& window);
// Background controls, then controls.
void DrawFrontEndControls(CUIBase& window);
void DrawFrontEndBackControls(CUIBase& window);
void PlayFrontEndSound(const char* fileName);
void RequestClientQuit();
// The text of a text id; "" without a text table.
const char* FrontEndText(int32_t id);
