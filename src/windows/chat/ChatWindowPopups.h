#pragma once
// What the main chat window and the channel windows share: the filter popup, the line-count popup and
// the resize frame each of them owns, and how a press, a move or a release reaches them first.
#include <functional>
#include <memory>
#include <optional>

class CChatOption;
class CUIBase;
class CUIChatWindowSize;
class CUIFlexibleSizeWindow;

int ChatMouseX();
int ChatMouseY();
void ChatTakeMouse();

// The resize frame's distance from each edge of its window.
struct ChatFrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The nine frame textures start at control `firstTexture`; the frame is built locked.
std::unique_ptr<CUIFlexibleSizeWindow> BuildChatResizeFrame(CUIBase& window, int firstTexture, int maxWidth,
                                                            int maxHeight, const ChatFrameMargins& margins);

// A window's popups and resize frame, seen together for one call; any of them may be missing.
struct ChatPopups {
    CChatOption* options;
    CUIChatWindowSize* sizePopup;
    CUIFlexibleSizeWindow* frame;
    bool& resizing;

    bool IsMouseOver() const;
    void Draw() const;
    // Closes both popups and stops a resize whose release may land on another window.
    void Close() const;
    // Places the frame inside the window's margins: without the left one in the screen's right half.
    void PlaceFrame(const CUIBase& window, bool rightHalf, const ChatFrameMargins& margins) const;
    void ShowSizePopup() const;
    void ToggleOptions(const CUIBase& owner) const;
    // A press while a popup is open goes to it (or closes it when it misses); nullopt when none is open.
    std::optional<bool> Press() const;
    // Ends a resize, then a release while a popup is open goes to it (or closes it when it misses); a line
    // count chosen goes to `fitRows`. nullopt when no popup is open.
    std::optional<bool> Release(const std::function<void(int rows)>& fitRows) const;
};
