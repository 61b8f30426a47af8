#pragma once
// What the end-to-end tests share: the client run as a child process in the sample folder, the fixture
// that starts it against a fresh sample, and the steps of the road that several tests walk.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/XDisplayDriver.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"

namespace e2e {

// How a run differs from the default: a player's copy of the client beside the sample, started there.
struct ClientStart {
    std::vector<std::string> options;  // the program's own, before the launcher's line
    std::string workFolder;            // the working folder, the log and the sound file (else the sample's)
    std::vector<std::string> environment;  // added to the test's
    bool copyIntoSample = true;            // false: the client runs where it was built
    bool driveRootInSample = true;         // false: the drive paths go where the client's environment says
};

// One run of the client, copied into the sample folder as a player's installation would hold it.
class ClientProcess {
public:
    ClientProcess(const testsupport::SampleWorld& world, const std::string& program,
                  const ClientStart& start = ClientStart());
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // The exit code, or -1 when it did not end in time or a box nobody expected waits for an answer.
    int WaitForExit(int timeoutMs);
    std::string Log() const;
    pid_t Pid() const { return m_Pid; }
    // The wave file the client's sound output is written to (whole once the client has exited).
    const std::string& SoundFile() const { return m_SoundFile; }

    // A system message box the client logged ("[message box] caption: text") whose text holds none of
    // the expected parts; empty when there is none. Such a box waits for an answer the test never gives.
    std::string UnexpectedBox() const;
    void ExpectBox(const std::string& part) { m_ExpectedBoxes.push_back(part); }

private:
    std::string m_Program;
    std::string m_Log;
    std::string m_SoundFile;
    pid_t m_Pid = -1;
    bool m_Exited = false;
    std::vector<std::string> m_ExpectedBoxes;
};

// The client the waits below watch for unexpected boxes (set by the fixture).
const ClientProcess* WatchedClient();
void SetWatchedClient(const ClientProcess* client);

// The client named by ZERAV_CLIENT, else the one built beside the tests, or empty.
std::string ClientProgram();
// Screens are kept beside the test binary, one PNG per screen reached.
std::string ScreenFolder();

// The sample's windows are centred on the 1024 x 768 client: a point of a layout at (x, y) lies
// at the window's origin plus (x, y).
// Slows the client down to a few frames a second from outside, as a loaded machine would: the process is
// stopped for `stoppedMs` of every `stoppedMs + runningMs` until the throttle goes.
class ProcessThrottle {
public:
    ProcessThrottle(pid_t pid, int stoppedMs, int runningMs);
    ~ProcessThrottle();
    ProcessThrottle(const ProcessThrottle&) = delete;
    ProcessThrottle& operator=(const ProcessThrottle&) = delete;

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

struct WindowOrigin {
    int x, y;
    static WindowOrigin Centred(const fixtures::UiLayout& layout) {
        return {(1024 - layout.width) / 2, (768 - layout.height) / 2};
    }
    // Where the layout's own anchor puts it (the selection panel stands along the bottom edge).
    static WindowOrigin Anchored(const fixtures::UiLayout& layout) {
        const int left = layout.anchorX, centreX = (1024 - layout.width) / 2,
                  right = 1024 - layout.anchorX - layout.width;
        const int top = layout.anchorY, middle = (768 - layout.height) / 2,
                  bottom = 768 - layout.anchorY - layout.height;
        switch (layout.anchorKind) {
            case 1:
                return {centreX + layout.anchorX, top};
            case 2:
                return {right, top};
            case 3:
                return {left, middle + layout.anchorY};
            case 4:
                return {centreX, middle};
            case 5:
                return {right, middle + layout.anchorY};
            case 6:
                return {left, bottom};
            case 7:
                return {centreX + layout.anchorX, bottom};
            case 8:
                return {right, bottom};
            default:
                return {left, top};
        }
    }
    // The middle of a control record of the layout.
    std::pair<int, int> Middle(const fixtures::UiRecord& control) const {
        return {x + control.offsetX + control.width / 2, y + control.offsetY + control.height / 2};
    }
};

// A rectangle of window pixels, right and bottom excluded.
struct Area {
    int left, top, right, bottom;
};

// Pixels of an area for which the test holds; the test gets the byte index of the pixel in rgba.
template <class Test>
size_t PixelsIn(const testsupport::WindowImage& image, const Area& area, Test test) {
    size_t count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x)
            count +=
                test((static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4)
                    ? 1
                    : 0;
    return count;
}

// Pixels of exactly this colour in the capture (the sample's textures are solid colours), or in an area.
size_t CountColour(const testsupport::WindowImage& image, uint32_t argb);
size_t CountColourIn(const testsupport::WindowImage& image, uint32_t argb, const Area& area);
// Slot cells (size x size from each corner) that show over the background colour: the empty frame, or the
// icon of the item the slot holds. A cell shows when its inner part (4 pixels in from each edge) has no
// background pixel; a button or bar across part of it does not make it one.
size_t CellsShown(const testsupport::WindowImage& image, const std::vector<std::pair<int, int>>& corners,
                  int size, uint32_t background);
// A cell of the inventory window's bag page on the 1024 x 768 screen (the window at the right edge, 200
// down).
Area InventoryCell(int slot);
// A slot of the quick-slot bar, centred at the bottom of the 1024 x 768 screen.
Area QuickBarSlot(int slot);
// The character's status panel at the top left is drawn: the world is up.
bool StatusPanelShows(const testsupport::WindowImage& image);

bool HasRequest(testsupport::ScriptedLoginServer& server, const std::string& page);

// The client's log lines that say a part of it is missing ("not built", "stand-in", "asked; no ...",
// "hook ... is empty"), except those of what the README's "What it does not do yet" names
// (KnownMissingParts). Every end-to-end test fails on one.
std::vector<std::string> MissingPartLines(const std::string& log);
const std::vector<std::string>& KnownMissingParts();

// A failure naming the box when the watched client shows one the test did not expect.
bool FailOnUnexpectedBox();

// Waits until the condition holds, up to timeoutMs; gives up at once (with a failure naming the box)
// when the client shows a message box the test did not expect.
template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        if (FailOnUnexpectedBox()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// Whether the gate received a message with this id (and its body size).
bool GateReceived(testsupport::FakeGateServer& gate, uint16_t id, size_t* bodySize = nullptr);
// The body of the last message with this id the gate received; empty when none came.
std::string GateBody(testsupport::FakeGateServer& gate, uint16_t id);
// The bodies of every message with this id the gate received, in order.
std::vector<std::string> GateBodies(testsupport::FakeGateServer& gate, uint16_t id);

// The pixels of a lit solid colour: each a shade of it (the scene's light scales the texture).
struct ColourBlob {
    size_t count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    // The median column and row of its pixels: inside the body even where a smoothly scaled frame leaves a
    // few stray pixels of that shade at other colours' edges, which stretch the box.
    int medianX = -1, medianY = -1;
    std::pair<int, int> Middle() const { return {(left + right) / 2, (top + bottom) / 2}; }
};
// Where button pixels (plain or hovered) appeared between two captures: the buttons of a new dialog.
ColourBlob NewButtonPixels(const testsupport::WindowImage& before, const testsupport::WindowImage& after);
// minShade: the darkest shade counted, as a share of the colour (placed objects are lit more dimly).
ColourBlob FindShadedColour(const testsupport::WindowImage& image, uint32_t argb, float minShade = 0.3f);
// Whether a pixel (red, green, blue) is a shade of the colour: its brightest channel at least minShade of
// the colour's and at most a quarter above, every channel within 20 of that shade.
bool IsShadeOf(const uint8_t* rgb, uint32_t argb, float minShade);
// A player's body at either brightness: the larger of the largest patches of its lit colour and of its
// half-bright colour (the client draws it so while it stands under a large object's projected shadow). A lit
// patch of at least `enough` pixels is taken without looking for the half-bright one. shownAs, when given,
// receives the colour the body was found as.
ColourBlob FindPlayerBody(const testsupport::WindowImage& image, uint32_t argb, float minShade = 0.3f,
                          size_t enough = SIZE_MAX, uint32_t* shownAs = nullptr);
// A colour at the brightness the client draws an actor under a large object's projected shadow.
uint32_t ShadedColour(uint32_t argb);
// Pixels of a lit shade (at least half) of the colour inside the area.
size_t FindShadedColourIn(const testsupport::WindowImage& image, uint32_t argb, const Area& area);
// The mean position of a creature's pixels (every shade of its colour): inside its body, where the
// middle of the box around them may fall beside a thin one, and steady from frame to frame. (-1, -1)
// when fewer than 40 pixels show.
std::pair<int, int> Centroid(const testsupport::WindowImage& image, uint32_t argb);
// Pixels whose channels add up to more than `sum`; bright pixels (above 400) are text.
size_t LitPixelsIn(const testsupport::WindowImage& image, const Area& area, int sum);
size_t TextPixelsIn(const testsupport::WindowImage& image, const Area& area);
// Text pixels (as TextPixelsIn) of one capture that are not text in the other, either way: a line added to a
// list that scrolls changes them even when the line scrolled out was the longer one.
size_t TextChangedIn(const testsupport::WindowImage& before, const testsupport::WindowImage& after,
                     const Area& area);
// Pixels that differ between two captures of the same size (0 when the sizes differ).
size_t ChangedIn(const testsupport::WindowImage& a, const testsupport::WindowImage& b, const Area& area);
// The top-left corner of a panel of one colour (at least `enough` pixels of it), or (-1, -1) when it is not
// shown.
std::pair<int, int> PanelCorner(const testsupport::WindowImage& image, uint32_t argb, size_t enough = 20000u);
// An NPC's body below the horizon (the region name above it can show in a similar colour), or (-1, -1).
std::pair<int, int> CreatureCentre(const testsupport::WindowImage& image, uint32_t argb);
// Where to click the last entry row of the NPC menu standing at corner, found by its text within
// listHeight pixels of the list's top; {-1, -1} when nothing is written under the greeting.
std::pair<int, int> NpcMenuLastEntry(const testsupport::WindowImage& screen, std::pair<int, int> corner,
                                     int listHeight = 120);
// Right-clicks the NPC of that colour until a panel of panelArgb shows; the last capture and the panel's
// corner are left in screen and corner.
bool RightClickForPanel(testsupport::XDisplayDriver& display, unsigned long window, uint32_t argb,
                        uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner);
// The same with the NPC found by locate in each capture ({-1, -1} while it is not seen).
bool RightClickForPanel(testsupport::XDisplayDriver& display, unsigned long window,
                        const std::function<std::pair<int, int>(const testsupport::WindowImage&)>& locate,
                        uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner);
// Presses the key until shown() holds. A press made before the world's keyboard exists is lost, so the key
// goes again, but only after five seconds and 40 frames drawn since the last press: window keys toggle, and a
// bag's icons have shown ten frames after it opened, so an early second press would close what the first
// opened. shown() is asked only of captures the client drew after it read the press.
bool PressKeyUntil(testsupport::XDisplayDriver& display, unsigned long window, const char* key,
                   const std::function<bool()>& shown);
// Presses the key until a panel of panelArgb shows; the last capture and the panel's corner are left in
// screen and corner.
bool PressKeyForPanel(testsupport::XDisplayDriver& display, unsigned long window, const char* key,
                      uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner);
// The little-endian 32-bit value at a message body's offset, or 0 past its end.
int32_t BodyI32(const std::string& body, size_t at);
// A right click held over a few frames, so that a slow frame still sees the button down: where the
// pointer is, or after the pointer has rested at the point for a few frames.
void RightClickHere(testsupport::XDisplayDriver& display, unsigned long window);
void RightClickAt(testsupport::XDisplayDriver& display, unsigned long window, int x, int y);
// The text lines written inside an area (white or coloured), top to bottom: the first and last row of each.
std::vector<std::pair<int, int>> TextLines(const testsupport::WindowImage& image, const Area& area);

// The client started against a fresh sample, with its window found.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Changes to the fresh sample before the client starts.
    virtual void PrepareSample() {}

    // Clicks the middle of a control of a centred layout and lets a few frames pass.
    void Click(const WindowOrigin& origin, const fixtures::UiRecord& control);
    // Waits until the client's window has shown that many more frames (false when it did not in time):
    // a frame drawn after an input has read it.
    // The time-out defaults to one that grows with the frames.
    bool WaitForFrames(int frames, int timeoutMs = 0);
    // Logs in through the code and the server list to the first gate, and waits for the selection
    // window over the gate scene (saves 01-login to 04-gate). On the login screen the pointer shows the
    // game cursor. When the code request fails first, the web-error box appears in the upper quarter of
    // the screen (02-web-error) and a second try goes on. Use with ASSERT_NO_FATAL_FAILURE.
    void LoginToGate(bool codeRequestFailsFirst = false);
    // Asks the client to close as a desktop would and expects a clean exit.
    void CloseAndExpectCleanExit();
    // On the selection screen: clicks the character of the gate's first list entry (it runs to the
    // front), then the start button, and waits until the game frame's first request (0x1F01, which
    // names the chosen character) reaches the gate. With `loadingFrames`, the world-load screen's
    // frame pictures seen in captures after the start (indexes into the sample's four, in the order
    // seen; 10-loading-a/b.png). Use with ASSERT_NO_FATAL_FAILURE.
    void StartGameWithFirstCharacter(std::vector<int>* loadingFrames = nullptr);
    // Logs in, starts with the first character, has the server place it on safe ground and clicks the
    // card-game button under the minimap until the gate receives the entry request (0x0328). Use with
    // ASSERT_NO_FATAL_FAILURE.
    void EnterCardGameOnSafeGround();
    // Clicks a walking creature of the colour once it stands still (two captures seven frames apart agree):
    // the point clicked, or (-1, -1) when it was moving or not seen. A loaded machine may show one late
    // frame in both captures: the boar is held first (HoldTheBoar).
    std::pair<int, int> ClickStillCreature(uint32_t argb);
    // Where a creature of the colour stands when two captures seven frames apart agree, else (-1, -1).
    std::pair<int, int> StillCreature(uint32_t argb);
    // Double-clicks a creature of the colour once it stands still, as ClickStillCreature: the first click
    // selects it (or sends the character after it when the hover made it the target), the second attacks.
    // Both reach the client in one pass: a second click frames later, with the character walking and the
    // camera following, would land on the grass beyond and walk the character off.
    std::pair<int, int> DoubleClickStillCreature(uint32_t argb);
    // Has the map server keep the boar at the first corner of its round and waits until it stands there, so
    // that clicks on it land on it rather than on the grass behind it. Use with ASSERT_NO_FATAL_FAILURE.
    void HoldTheBoar();
    // After WorldScript::FoundGuild: waits until the founding has gone out and the guild's tag stands over
    // the character; screen holds the last capture. Use with ASSERT_NO_FATAL_FAILURE.
    void WaitForOwnGuildTag(testsupport::WindowImage& screen);
    // Waits until the world shows (the status panel drawn); screen holds the last capture.
    bool WaitForWorld(testsupport::WindowImage& screen, int timeoutMs = 30000);
    bool WaitForWorld() {
        testsupport::WindowImage screen;
        return WaitForWorld(screen);
    }
    // Waits until the quick-slot bar at the foot of the screen shows the sample's potions, which is when
    // the character's items are in; screen holds the last capture.
    bool WaitForQuickBarPotions(testsupport::WindowImage& screen, int timeoutMs = 30000);
    // Double-clicks at the point after the pointer has rested there for a few frames.
    void DoubleClickAt(int x, int y);
    // Double-clicks there and waits for the gate to have a message with this id; a miss leaves its picture.
    bool DoubleClickAndWaitForGate(int x, int y, uint16_t id);
    // Presses the left button at one point, drags to the other and lets go there, a few frames apart.
    void DragFromTo(int x, int y, int toX, int toY);
    // Drags what lies at a point (a window button, an icon) onto a quick slot of the bar, with a first small
    // move that starts the drag, and moves the pointer out of the way.
    void DragOntoQuickSlot(int x, int y, int slot);
    // Return opens the chat window's input line; waits until its row is drawn focused (false when it did
    // not show in 5 s), so that the keys typed next reach it.
    bool OpenChatInput();
    // Pixels of the sample's message-box frame between two rows of the window.
    size_t BoxFramePixels(const testsupport::WindowImage& image, int top, int bottom) const;

    // Something the client shows for a moment only (a bolt in flight, a floating number): the pixels that
    // show it in a frame, and how many more than `enough` make it shown.
    struct FleetingSight {
        std::string png;  // saved of the first frame that shows it, or of the last one looked at
        std::function<size_t(const testsupport::WindowImage&)> pixels;
        size_t enough = 0;
        bool seen = false;
        size_t most = 0;  // the most pixels one frame showed
    };
    // What a watch looked at: its looks, the frames the client drew meanwhile and the seconds it took.
    struct WatchedFrames {
        int looks = 0;
        uint64_t drawn = 0;
        double seconds = 0.0;
        double PerSecond() const { return seconds > 0.0 ? static_cast<double>(drawn) / seconds : 0.0; }
        std::string Describe() const;
    };
    // Looks at every frame the client shows until each sight has shown in one of them or the time is up: the
    // client is held (stopped) while a new frame is captured and looked at, so that a number floating for a
    // second is not lost to a slow look on a loaded machine. True when every sight was seen.
    bool WatchFrames(std::vector<FleetingSight>& sights, int timeoutMs, WatchedFrames* frames = nullptr);

    testsupport::TempDir m_Dir;
    std::unique_ptr<testsupport::XDisplayDriver> m_Display;
    std::unique_ptr<testsupport::SampleWorld> m_World;
    std::unique_ptr<ClientProcess> m_Client;
    unsigned long m_Window = 0;
};

}  // namespace e2e
