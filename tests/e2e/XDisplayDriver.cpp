/*
 * Drives and observes another program's X11 window over one Xlib connection. A test finds the
 * window by title, then passes its id to the capture, input and frame-counting methods. ViewFrame
 * sets the state that FrameIn turns into a scale and offset, which Capture and the mouse methods
 * share so that pixels and points agree. Captures go through a shared-memory image kept between
 * calls, or plain XGetImage when that fails, into pooled buffers. Frames are counted from damage
 * events, which wait in the connection's queue until TakeDamage reads them. Input is queued
 * through XTest, so a method can return before the client sees it.
 */
#include "e2e/XDisplayDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION

namespace testsupport {
namespace {

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

// Searches depth first and returns the first viewable window whose name equals the title exactly,
// or 0. Windows at any depth count, so a client's window is still found when a window manager has
// put it inside another one.
Window FindTitled(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        // A window that has the title but is not viewable is searched below like the others.
        if (!found) found = FindTitled(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// A window can go away while the tree is walked (a client closing): the request then fails with
// BadWindow, which Xlib's own handler answers by ending the process. Such a window is simply skipped.
int IgnoreVanishedWindows(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed call still reports the failure through its own return
    // value, and that is what the callers test.
    return 0;
}

// Scales one colour channel to 0..255 whatever its width. With mask 0xF800 the shift is 11 and
// bits is 31, so a channel value of 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
unsigned ChannelOf(unsigned long pixel, unsigned long mask) {
    // With an empty mask the loop below would never meet a set bit.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long bits = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / bits);
}

// Buffers below this size come and go through the allocator as usual.
constexpr size_t kPooledBytes = 256 * 1024;
// Once this many buffers wait in the pool, further ones go back to the heap.
constexpr size_t kPoolBuffers = 16;

// Waiting buffers with their size in bytes, the key for reuse. The list is touched only with the
// lock held, so images may be made and dropped on different threads.
struct PixelPool {
    std::mutex lock;
    std::vector<std::pair<size_t, void*>> free;
};

PixelPool& Pool() {
    static PixelPool* pool = new PixelPool;  // outlives every image, whatever the order of exit
    return *pool;
}

}  // namespace

// Takes a waiting buffer only if its size is exactly the same, which repeated captures of an
// unchanged window give: 800 x 600 pixels ask for 1,920,000 bytes each time. A reused buffer still
// holds its old pixels, so the taker has to write every byte.
void* TakePixelBuffer(size_t bytes) {
    if (bytes >= kPooledBytes) {
        PixelPool& pool = Pool();
        std::lock_guard hold(pool.lock);
        for (auto it = pool.free.begin(); it != pool.free.end(); ++it)
            if (it->first == bytes) {
                void* buffer = it->second;
                pool.free.erase(it);
                return buffer;
            }
    }
    return ::operator new(bytes);
}

// The size must be the one the buffer was taken with, since a later TakePixelBuffer hands it out
// on the strength of that number. Small buffers, null and what a full pool refuses fall through to
// operator delete, which accepts null.
void GivePixelBuffer(void* buffer, size_t bytes) {
    if (buffer && bytes >= kPooledBytes) {
        PixelPool& pool = Pool();
        std::lock_guard hold(pool.lock);
        if (pool.free.size() < kPoolBuffers) {
            pool.free.emplace_back(bytes, buffer);
            return;
        }
    }
    ::operator delete(buffer);
}

// Compares with the pixel at (x, y) on red, green and blue; alpha is ignored. A point outside the
// image gives 0, the same answer as an image of one colour, and so does an empty image.
size_t WindowImage::CountPixelsUnlike(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* reference = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    size_t count = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != reference[0] || rgba[i + 1] != reference[1] || rgba[i + 2] != reference[2]) ++count;
    return count;
}

bool WindowImage::SavePng(const std::string& path) const {
    // Rows are packed without padding, hence the stride of width * 4. An empty image, as a failed
    // capture returns, gives false and no file.
    return width > 0 && stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

XDisplayDriver::XDisplayDriver() : m_Display(XOpenDisplay(nullptr)) {
    // The handler is process-wide, not tied to this display, and the destructor leaves it in
    // place.
    XSetErrorHandler(IgnoreVanishedWindows);
    int eventBase = 0, errorBase = 0;
    // The server assigns the extension's event numbers at run time, so the base has to be asked
    // for. m_DamageEvent stays -1 without the extension, which FramesShown and WaitForFrames
    // check.
    if (m_Display && XDamageQueryExtension(AsDisplay(m_Display), &eventBase, &errorBase))
        m_DamageEvent = eventBase + XDamageNotify;
}

XDisplayDriver::~XDisplayDriver() {
    // Comes before the connection closes, because detaching the segment sends a request on it.
    ReleaseShared();
    if (m_Display) XCloseDisplay(AsDisplay(m_Display));
}

// Can be called repeatedly, as each pointer is cleared once released. m_Shared is set only after
// the attach, so after a half-made image this frees just the local mapping and the info.
void XDisplayDriver::ReleaseShared() {
    auto* info = static_cast<XShmSegmentInfo*>(m_SharedInfo);
    if (m_Shared) {
        XShmDetach(AsDisplay(m_Display), info);
        // Lets the server finish with the segment before this side unmaps it.
        XSync(AsDisplay(m_Display), False);
        static_cast<XImage*>(m_Shared)->data = nullptr;  // the segment's, not the heap's
        XDestroyImage(static_cast<XImage*>(m_Shared));
        m_Shared = nullptr;
    }
    if (info) {
        // Null means shmat was never reached, -1 that shmget or shmat failed; neither is a mapping
        // to detach.
        if (info->shmaddr && info->shmaddr != reinterpret_cast<char*>(-1)) shmdt(info->shmaddr);
        delete info;
        m_SharedInfo = nullptr;
    }
}

// Looks at least once, even with a timeout of 0, and again after each sleep while time is left.
// The last sleep can carry the wait slightly past timeoutMs.
unsigned long XDisplayDriver::WaitForWindow(const std::string& title, int timeoutMs) {
    if (!m_Display) return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        Display* display = AsDisplay(m_Display);
        if (Window found = FindTitled(display, DefaultRootWindow(display), title)) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

std::pair<int, int> XDisplayDriver::WindowSize(unsigned long window) {
    Display* display = AsDisplay(m_Display);
    XWindowAttributes attributes;
    // A size of {0, 0} stands for a missing display or window; FrameIn turns it into false.
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

bool XDisplayDriver::ResizeWindow(unsigned long window, int width, int height, int timeoutMs) {
    Display* display = AsDisplay(m_Display);
    if (!display) return false;
    // At the screen's corner, so that the whole window stays on the screen to be captured.
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // WindowSize asks the server each time, so this compares the real size, not the requested one.
    // A window that settles on another size ends in false at the timeout.
    while (WindowSize(window) != std::make_pair(width, height)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void XDisplayDriver::ViewFrame(int frameWidth, int frameHeight) {
    // Either side at 0 or below switches the view off, as FrameIn then returns false.
    m_FrameWidth = std::max(frameWidth, 0);
    m_FrameHeight = std::max(frameHeight, 0);
}

// Fits the frame by the tighter side and centres it. An 800 x 600 frame in a 1920 x 1080 window
// has ratios 2.4 and 1.8, so scale is 1.8, the picture is 1440 x 1080, left is (1920 - 1440) / 2 =
// 240 and top is 0. On false, fit is left untouched and callers use window pixels.
bool XDisplayDriver::FrameIn(unsigned long window, FrameInWindow* fit) {
    if (m_FrameWidth <= 0 || m_FrameHeight <= 0) return false;
    const auto [width, height] = WindowSize(window);
    if (width <= 0 || height <= 0) return false;
    fit->scale =
        std::min(static_cast<double>(width) / m_FrameWidth, static_cast<double>(height) / m_FrameHeight);
    fit->left = std::floor((width - std::round(m_FrameWidth * fit->scale)) / 2);
    fit->top = std::floor((height - std::round(m_FrameHeight * fit->scale)) / 2);
    return true;
}

WindowImage XDisplayDriver::Capture(unsigned long window) {
    WindowImage whole = CaptureWindow(window);
    FrameInWindow fit;
    if (whole.width == 0 || !FrameIn(window, &fit)) return whole;
    // Each frame pixel from the window pixel under its middle.
    WindowImage frame;
    frame.width = m_FrameWidth;
    frame.height = m_FrameHeight;
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    for (int y = 0; y < frame.height; ++y) {
        // FrameIn reads the window size anew, so after a resize since the capture a point could
        // lie outside the captured pixels; the clamp keeps the read inside. In an 800 x 600 frame
        // shown in 1920 x 1080, frame column 0 reads window column 240 (240.9 cut down) and column
        // 799 reads 1679.
        const int wy = std::clamp(static_cast<int>(fit.top + (y + 0.5) * fit.scale), 0, whole.height - 1);
        for (int x = 0; x < frame.width; ++x) {
            const int wx = std::clamp(static_cast<int>(fit.left + (x + 0.5) * fit.scale), 0, whole.width - 1);
            std::copy_n(&whole.rgba[(static_cast<size_t>(wy) * whole.width + wx) * 4], 4,
                        &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4]);
        }
    }
    return frame;
}

// Returns the kept image while the size is unchanged, otherwise builds a new one. The result stays
// owned by the driver and is overwritten by the next capture. After one failure m_SharedFailed
// stays set and later calls return null, so captures use XGetImage from then on.
void* XDisplayDriver::SharedImage(int width, int height, void* visual, int depth) {
    Display* display = AsDisplay(m_Display);
    auto* shared = static_cast<XImage*>(m_Shared);
    if (shared && shared->width == width && shared->height == height) return shared;
    ReleaseShared();
    if (m_SharedFailed || !XShmQueryExtension(display)) {
        m_SharedFailed = true;
        return nullptr;
    }
    auto* info = new XShmSegmentInfo{};
    m_SharedInfo = info;
    shared = XShmCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap,
                             nullptr, info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (shared) {
        // Sized from bytes_per_line, which includes any row padding. The shmat must come before
        // the removal mark below: a marked segment lives on only while some process is attached.
        info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shared->bytes_per_line) * shared->height,
                             IPC_CREAT | 0600);
        info->shmaddr = info->shmid >= 0 ? static_cast<char*>(shmat(info->shmid, nullptr, 0))
                                         : reinterpret_cast<char*>(-1);
        // Marked for removal at once: the segment goes with the last process detached, even after a crash.
        if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
        info->readOnly = False;
        shared->data = info->shmaddr;
        if (info->shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, info)) {
            XSync(display, False);
            m_Shared = shared;
            return shared;
        }
        // This pointer is the mapping or -1, neither of which came from the heap. ReleaseShared
        // then unmaps the segment through info.
        shared->data = nullptr;
        XDestroyImage(shared);
    }
    ReleaseShared();
    m_SharedFailed = true;
    return nullptr;
}

// Returns an image of width 0 on failure, which Capture tests for. The X server refuses to read a
// window that is unmapped or reaches past the screen, so such a window gives the empty image too.
WindowImage XDisplayDriver::CaptureWindow(unsigned long window) {
    WindowImage image;
    Display* display = AsDisplay(m_Display);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return image;
    auto* shared = static_cast<XImage*>(
        SharedImage(attributes.width, attributes.height, attributes.visual, attributes.depth));
    // When the shared read fails, this capture alone falls back to XGetImage; the shared image is
    // kept for the next one.
    const bool fromShared = shared && XShmGetImage(display, window, shared, 0, 0, AllPlanes);
    XImage* x = fromShared ? shared
                           : XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                       static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    if (x->bits_per_pixel == 32 && x->byte_order == LSBFirst && x->red_mask == 0xFF0000 &&
        x->green_mask == 0xFF00 && x->blue_mask == 0xFF) {
        // The virtual display's usual layout: each row's pixels are blue, green, red, pad bytes.
        for (int y = 0; y < image.height; ++y) {
            // Steps by bytes_per_line, as source rows may be padded while the output rows are not.
            const auto* in =
                reinterpret_cast<const uint8_t*>(x->data) + static_cast<size_t>(y) * x->bytes_per_line;
            uint8_t* out = &image.rgba[static_cast<size_t>(y) * image.width * 4];
            for (int col = 0; col < image.width; ++col, in += 4, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        }
        // Only an image from XGetImage belongs to this call; the shared one stays for the next
        // capture.
        if (!fromShared) XDestroyImage(x);
        return image;
    }
    for (int y = 0; y < image.height; ++y)
        for (int col = 0; col < image.width; ++col) {
            // XGetPixel deals with the byte order and pixel size, so this slower path serves the
            // remaining layouts through their colour masks.
            const unsigned long pixel = XGetPixel(x, col, y);
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + col) * 4];
            out[0] = static_cast<uint8_t>(ChannelOf(pixel, x->red_mask));
            out[1] = static_cast<uint8_t>(ChannelOf(pixel, x->green_mask));
            out[2] = static_cast<uint8_t>(ChannelOf(pixel, x->blue_mask));
            out[3] = 255;
        }
    if (!fromShared) XDestroyImage(x);
    return image;
}

WindowImage XDisplayDriver::CursorImage() {
    WindowImage image;
    Display* display = AsDisplay(m_Display);
    int eventBase = 0, errorBase = 0;
    if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase)) return image;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) return image;
    image.width = cursor->width;
    image.height = cursor->height;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // The colours are stored still multiplied by alpha: half-transparent white, 0x80808080,
    // becomes 128 in all four bytes.
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) {
        // Premultiplied ARGB in a long.
        const unsigned long argb = cursor->pixels[i];
        image.rgba[i * 4 + 0] = static_cast<uint8_t>(argb >> 16);
        image.rgba[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
        image.rgba[i * 4 + 2] = static_cast<uint8_t>(argb);
        image.rgba[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
    }
    XFree(cursor);
    return image;
}

void XDisplayDriver::Click(unsigned long window, int x, int y) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    MoveMouse(window, x, y);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    // The last argument of an XTest event is a delay in milliseconds that the server waits first.
    // CurrentTime is 0, so the press is immediate and the button is held for 30 ms.
    XTestFakeButtonEvent(display, 1, False, 30);
    XFlush(display);
}

void XDisplayDriver::Button(int button, bool down) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(display);
}

void XDisplayDriver::Sync() {
    // False keeps the events already queued. Discarding them would lose damage reports that
    // TakeDamage has yet to count.
    if (Display* display = AsDisplay(m_Display)) XSync(display, False);
}

void XDisplayDriver::Wheel(int steps) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    // X has no wheel event, so each step is a press and release of button 4 or 5: -3 sends button
    // 5 three times, and 0 sends nothing.
    const unsigned button = steps > 0 ? 4 : 5;
    for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, 10);
    }
    XFlush(display);
}

void XDisplayDriver::MoveMouseBy(unsigned long window, int dx, int dy) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    if (FrameInWindow fit; FrameIn(window, &fit)) {
        // Only the scale applies, since a relative move has no origin: at scale 1.8 a step of 10
        // becomes 18 window pixels. A result under half a pixel rounds to no move.
        dx = static_cast<int>(std::lround(dx * fit.scale));
        dy = static_cast<int>(std::lround(dy * fit.scale));
    }
    XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
    XFlush(display);
}

void XDisplayDriver::MoveMouse(unsigned long window, int x, int y) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    if (FrameInWindow fit; FrameIn(window, &fit)) {
        // Uses the same mapping as Capture, so a point picked in a captured frame lands on the
        // window pixel it was read from. With scale 1.8 and left 240, x = 400 gives 240 + 720.9,
        // cut down to 960.
        x = static_cast<int>(fit.left + (x + 0.5) * fit.scale);
        y = static_cast<int>(fit.top + (y + 0.5) * fit.scale);
    }
    Window child = 0;
    int rootX = 0, rootY = 0;
    // XTest takes absolute positions on the root window, so the window's own position has to be
    // added. Screen -1 in the next call means the one the pointer is on.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XFlush(display);
}

void XDisplayDriver::PressKey(const char* keyName) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    // The name is an X key symbol name such as Return. When no key carries the symbol the code is
    // 0 and nothing is sent, without any report to the caller.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    if (!code) return;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, 20);
    XFlush(display);
}

void XDisplayDriver::Key(const char* keyName, bool down) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    if (!code) return;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

void XDisplayDriver::Type(const std::string& text) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    for (char c : text) {
        // Latin-1 key symbols equal their character codes. The unsigned char step keeps a byte
        // above 127 from being sign-extended into a huge symbol. Characters without a key are
        // skipped.
        const KeySym sym = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (!code) continue;
        // A capital shares its key with the small letter, so Shift is held around the press and
        // let go before the next character.
        const bool shift = c >= 'A' && c <= 'Z';
        const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, 10);
        if (shift) XTestFakeKeyEvent(display, shiftCode, False, 10);
    }
    // Sent as one batch. The delays are spent in the server, so this can return before the last
    // key has been delivered.
    XFlush(display);
}

void XDisplayDriver::TypeUnicode(unsigned long window, uint32_t codePoint) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return;
    int spare = 0;
    // Looks from the highest key code down for one with no symbol in any of its perCode columns.
    // The map is a flat table with the row of minCode first. If no code is free, the method
    // returns without typing.
    for (int code = maxCode; code >= minCode && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i) empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    if (!spare) return;
    // X encodes a Unicode character as 0x01000000 plus its code point: U+AC00 becomes 0x0100AC00.
    KeySym symbol = 0x01000000 | codePoint;
    XChangeKeyboardMapping(display, spare, 1, &symbol, 1);
    XSync(display, False);
    // The client reads the mapping change in a frame's events before the key arrives, and the key before
    // the mapping goes back.
    WaitForFrames(window, 5, 10000);
    XTestFakeKeyEvent(display, static_cast<unsigned>(spare), True, CurrentTime);
    XTestFakeKeyEvent(display, static_cast<unsigned>(spare), False, 10);
    XSync(display, False);
    WaitForFrames(window, 5, 10000);
    // Giving the code back empty lets the next call find a spare again. The waits' results are not
    // checked, so the mapping is put back even when the frames did not come in time.
    symbol = NoSymbol;
    XChangeKeyboardMapping(display, spare, 1, &symbol, 1);
    XSync(display, False);
}

// Only asks: the client decides whether to close, and the window may still exist after this
// returns.
void XDisplayDriver::RequestClose(unsigned long window) {
    Display* display = AsDisplay(m_Display);
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Empties the event queue without blocking and drops what is not damage on a watched window. The
// display must be open, which FramesShown checks first. Each report adds its share of the window's
// area: two 800 x 300 strips of an 800 x 600 window add 0.5 each, one frame together.
void XDisplayDriver::TakeDamage() {
    Display* display = AsDisplay(m_Display);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != m_DamageEvent) continue;
        const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        const auto watched = m_Watched.find(damage->drawable);
        if (watched == m_Watched.end()) continue;
        // A share of the window as it is at the event: a window resized between frames counts right.
        const double whole = static_cast<double>(damage->geometry.width) * damage->geometry.height;
        if (whole > 0)
            watched->second.frames += static_cast<double>(damage->area.width) * damage->area.height / whole;
    }
}

// The first call for a window starts the watch, so frames drawn before it are not known. Compare
// two results rather than reading one as a total.
uint64_t XDisplayDriver::FramesShown(unsigned long window) {
    Display* display = AsDisplay(m_Display);
    if (!display || m_DamageEvent < 0 || !window) return 0;
    auto watched = m_Watched.find(window);
    if (watched == m_Watched.end()) {
        Watched added;
        // Every rectangle as it is drawn: a frame put in several strips adds up to one window.
        added.damage = XDamageCreate(display, window, XDamageReportRawRectangles);
        watched = m_Watched.emplace(window, added).first;
    }
    // A round trip first: reports the server still holds for us (frames drawn long ago) are read now,
    // not counted later as new frames.
    XSync(display, False);
    TakeDamage();
    // Sums of shares land a hair under the whole number they make.
    return static_cast<uint64_t>(watched->second.frames + 0.02);
}

bool XDisplayDriver::WaitForFrames(unsigned long window, int frames, int timeoutMs) {
    if (!m_Display || m_DamageEvent < 0) return false;
    // The target is fixed before the loop, and this call also starts the watch on a new window.
    // With frames at 0 or below, the target is already met and the wait succeeds at once.
    const uint64_t target = FramesShown(window) + static_cast<uint64_t>(std::max(frames, 0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (FramesShown(window) < target) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
