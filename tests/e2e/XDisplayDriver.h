#pragma once
// Drives another program's window on the X display the tests run under (Xvfb): finds it by title,
// reads its pixels, types and clicks through XTest, and asks it to close as a window manager would.
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The tests look at the screen several times a second, a few megabytes each time: the buffers of those
// looks go back to a small pool for the next one instead of to the instrumented allocator (which maps
// and unmaps them each time), and their bytes are not zeroed first, since a capture writes every one.
void* TakePixelBuffer(size_t bytes);
void GivePixelBuffer(void* buffer, size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(TakePixelBuffer(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { GivePixelBuffer(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> rgba;

    // How many pixels differ from the colour of the top-left one: 0 means nothing was drawn.
    size_t CountPixelsUnlike(int x, int y) const;
    bool SavePng(const std::string& path) const;
};

class XDisplayDriver {
public:
    XDisplayDriver();
    ~XDisplayDriver();
    XDisplayDriver(const XDisplayDriver&) = delete;
    XDisplayDriver& operator=(const XDisplayDriver&) = delete;

    bool Opened() const { return m_Display != nullptr; }
    // Waits up to timeoutMs for a viewable top-level window with that title; 0 when none came.
    unsigned long WaitForWindow(const std::string& title, int timeoutMs);
    // The window's pixels; with a frame view, the frame it shows at the frame's own size.
    WindowImage Capture(unsigned long window);
    // The window's own pixels, whatever the view.
    WindowImage CaptureWindow(unsigned long window);
    // The client shows a frame of frameWidth x frameHeight scaled into its window, shape kept and centred
    // (bars at the sides): Capture gives that frame and Click/MoveMouse take its points, so that tests
    // written for a window of the frame's size run unchanged. 0 x 0: the window's own pixels again.
    void ViewFrame(int frameWidth, int frameHeight);
    // Resizes the window as a user dragging it would, to the screen's top-left corner; waits up to timeoutMs
    // until it has that size.
    bool ResizeWindow(unsigned long window, int width, int height, int timeoutMs);
    // The window's size now.
    std::pair<int, int> WindowSize(unsigned long window);
    // The pointer's current image as the X server shows it (captures of a window leave it out).
    WindowImage CursorImage();
    void Click(unsigned long window, int x, int y);
    void MoveMouse(unsigned long window, int x, int y);
    // Moves the pointer by frame pixels from wherever it is, as a mouse does: a client that warps the pointer
    // back while it turns the camera sees each step once, whenever its warp lands.
    void MoveMouseBy(unsigned long window, int dx, int dy);
    // Presses or releases a mouse button (1 left, 3 right) where the pointer is.
    void Button(int button, bool down);
    // Returns once the server has handled every request sent so far (the input sent is queued for the
    // client).
    void Sync();
    // Wheel steps at the pointer: positive away from the user (X buttons 4), negative toward (5).
    void Wheel(int steps);
    // ASCII text, one key press each.
    void Type(const std::string& text);
    // One character outside the keyboard's layout (a Hangul syllable): a spare key code is mapped to
    // its Unicode key symbol for the press.
    // The client's frame after the new mapping takes the key: window is the one whose frames are waited for.
    void TypeUnicode(unsigned long window, uint32_t codePoint);
    void PressKey(const char* keyName);
    // Presses or releases a key (held keys are seen by the frames drawn in between).
    void Key(const char* keyName, bool down);
    // A WM_DELETE_WINDOW message, as the close button of a desktop would send.
    void RequestClose(unsigned long window);

    // Frames the window has shown since the driver began to watch it (at the first call): the damage
    // the display reports on it, a whole window's area a frame. Frames drawn between two looks are all
    // counted; a look that finds none returns the same number. Without the damage extension: 0 always.
    uint64_t FramesShown(unsigned long window);
    // Waits until the window has shown `frames` more frames than now, up to timeoutMs.
    bool WaitForFrames(unsigned long window, int frames, int timeoutMs);

private:
    struct Watched {
        unsigned long damage = 0;
        double frames = 0;
    };
    void TakeDamage();

    // Where the viewed frame lies in the window: the frame's point (x, y) shows at (left + x * scale, ...).
    struct FrameInWindow {
        double left = 0, top = 0, scale = 1;
    };
    bool FrameIn(unsigned long window, FrameInWindow* fit);

    // The shared-memory image captures land in (the display's copy without a trip through the socket);
    // made again when the window's size changes. Null while the extension cannot be used.
    void* m_Shared = nullptr;
    void* m_SharedInfo = nullptr;
    bool m_SharedFailed = false;
    void* SharedImage(int width, int height, void* visual, int depth);
    void ReleaseShared();

    void* m_Display = nullptr;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    int m_DamageEvent = -1;
    std::map<unsigned long, Watched> m_Watched;
};

}  // namespace testsupport
