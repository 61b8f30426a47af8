/*
 * Starts the game client as a child process for the end-to-end tests, drives it through the X
 * display, and judges the result from window captures, the client's log and the messages the
 * scripted servers received. The fixture's setup creates the display, the sample world and then
 * the client; login, entering the world and the mouse and key helpers build on those three. Input
 * goes out through the display driver, and waits are counted in frames the client has shown, so
 * they stretch with a slow machine. Captures go to free functions that count colours, find patches
 * of a shade or find lines of text. A global pointer to the running client lets waiting code fail
 * early when an unexpected message box appears in the log. Some steps pause the client with
 * SIGSTOP and must let it go on with SIGCONT before they return.
 */
#include "e2e/EndToEndSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/win32/Module.h"
#include "support/FakeGateServer.h"
#include "support/InventoryLayouts.h"
#include "support/MapLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/SampleModels.h"
#include "support/SmallWindowLayouts.h"
#include "support/WorldScript.h"

extern "C" char** environ;

namespace e2e {

// Builds the environment and arguments in the parent, then forks and replaces the child with the
// client. A failure in the child shows up later as an exit code from WaitForExit: 126 when the
// work folder cannot be entered, 127 when the program cannot be run.
ClientProcess::ClientProcess(const testsupport::SampleWorld& world, const std::string& program,
                             const ClientStart& start) {
    namespace fs = std::filesystem;
    m_Program = program;
    if (start.copyIntoSample) {
        m_Program = world.Folder() + "/zerav";
        fs::copy_file(program, m_Program, fs::copy_options::overwrite_existing);
    }
    const std::string work = start.workFolder.empty() ? world.Folder() : start.workFolder;
    m_Log = work + "/client.log";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back("ZERAV_CA_FILE=" + world.CaFile());
    if (start.driveRootInSample) environment.push_back("ZERAV_DRIVE_ROOT=" + world.Folder() + "/drive");
    // The client logs its wiring report once it has been in the game frame for a second.
    environment.push_back("ZERAV_WIRING_REPORT=1");
    // Never a real sound card: the mix goes to a wave file the tests can measure.
    m_SoundFile = work + "/sound-out.wav";
    environment.push_back("ZERAV_SOUND_WAVE_FILE=" + m_SoundFile);
    // The caller's settings come last and replace a variable of the same name, so a test can
    // override the defaults set above. Entries have the form NAME=value, and the name is compared
    // with its equals sign: adding ZERAV_CA_FILE=x removes an existing ZERAV_CA_FILE= entry but
    // would leave one called ZERAV_CA_FILE_2= alone.
    for (const std::string& added : start.environment) {
        const std::string name = added.substr(0, added.find('=') + 1);
        environment.erase(
            std::remove_if(environment.begin(), environment.end(),
                           [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; }),
            environment.end());
        environment.push_back(added);
    }
    const std::string argument = world.LauncherArgument();
    // The caller's options stand before the launcher argument, which is the last one on the
    // command line.
    std::vector<std::string> arguments = start.options;
    arguments.push_back(argument);
    m_Pid = fork();
    if (m_Pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(126);
        // O_TRUNC empties the log of an earlier start, so the box and missing-part checks read
        // this run's lines. Standard output and standard error are both pointed at this one
        // descriptor, which keeps their lines in the order they were written.
        const int log = open(m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        // The pointer lists refer to the characters inside the strings of the environment and
        // argument vectors, so those vectors must stay unchanged until execve. Both lists need the
        // closing null pointer, as execve finds their end by it.
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<char*> argv{m_Program.data()};
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(m_Program.c_str(), argv.data(), envp.data());
        // Reached when execve fails, since on success it does not return. _exit leaves without
        // running the test program's exit handlers or flushing its copied output buffers a second
        // time.
        _exit(127);
    }
}

// Kills and reaps a client that is still running, so a failed test leaves neither a window nor a
// zombie behind. Once WaitForExit has collected the exit status the process id may belong to
// another process, so nothing is sent to it then.
ClientProcess::~ClientProcess() {
    if (m_Pid > 0 && !m_Exited) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
}

// Polls every 50 ms until the client ends, and gives its exit code, or 128 plus the signal number
// if a signal ended it: SIGKILL, number 9, gives 137. The result is -1 when the time runs out or
// when a message box nobody expected holds the client up. The client is not killed on -1; the
// destructor does that. The status can be collected once, so a second call after an exit finds no
// child and ends in -1.
int ClientProcess::WaitForExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            m_Exited = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        const std::string box = UnexpectedBox();
        if (!box.empty()) {
            ADD_FAILURE() << "the client waits on a message box: " << box;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Reads the whole log again on each call and gives the text of the first message box that contains
// none of the expected parts. The expected parts are matched as substrings, so a fragment of the
// message is enough. An empty result means no such box; a log that does not exist yet gives the
// same.
std::string ClientProcess::UnexpectedBox() const {
    static const std::string kMark = "[message box] ";
    std::ifstream in(m_Log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(kMark);
        if (at == std::string::npos) continue;
        const std::string box = line.substr(at + kMark.size());
        bool expected = false;
        for (const std::string& part : m_ExpectedBoxes)
            expected = expected || box.find(part) != std::string::npos;
        if (!expected) return box;
    }
    return {};
}

namespace {
// Not owned: it points at the client of the running fixture, which sets it right after the start
// and clears it in TearDown. It is null between tests, and the box check then reports nothing.
const ClientProcess* g_WatchedClient = nullptr;
}  // namespace

const ClientProcess* WatchedClient() {
    return g_WatchedClient;
}

void SetWatchedClient(const ClientProcess* client) {
    g_WatchedClient = client;
}

// Records a failure and returns true when the watched client shows an unexpected box. ADD_FAILURE
// does not leave the calling function, so the caller has to stop its wait on true.
bool FailOnUnexpectedBox() {
    if (!g_WatchedClient) return false;
    const std::string box = g_WatchedClient->UnexpectedBox();
    if (box.empty()) return false;
    ADD_FAILURE() << "the client shows a message box the test did not expect: " << box;
    return true;
}

std::string ClientProcess::Log() const {
    std::ifstream in(m_Log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ClientProgram() {
    // scripts/cpu-share measures a release build of the client with the tests of another build.
    if (const char* chosen = std::getenv("ZERAV_CLIENT"); chosen && *chosen) {
        // A chosen program that is not a regular file gives an empty path and does not fall back
        // to the built one. SetUp then skips the test, so a mistyped path cannot quietly measure
        // another build.
        struct stat st;
        return stat(chosen, &st) == 0 && S_ISREG(st.st_mode) ? std::string(chosen) : std::string();
    }
    // Tried in this order, relative to the test module's folder: the first regular file found
    // wins. A folder of the same name is passed over by the S_ISREG check.
    for (const char* relative : {"/../zerav", "/../src/zerav"}) {
        const std::string path = win32::GetModuleFolder() + relative;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

// Slows a process down by stopping and continuing it in turn on a thread of its own. With 80 ms
// stopped and 20 ms running the process gets about a fifth of the time. The process must outlive
// this object, because the thread keeps signalling its id.
ProcessThrottle::ProcessThrottle(pid_t pid, int stoppedMs, int runningMs) {
    m_Thread = std::thread([this, pid, stoppedMs, runningMs] {
        while (!m_Stop.load()) {
            kill(pid, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(stoppedMs));
            kill(pid, SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(runningMs));
        }
    });
}

// The stop flag is looked at only at the top of the loop, after the SIGCONT of the last round, so
// the process is left running. The join can therefore take one whole round, the stopped and the
// running time together.
ProcessThrottle::~ProcessThrottle() {
    m_Stop = true;
    m_Thread.join();
}

std::string ScreenFolder() {
    const std::string folder = win32::GetModuleFolder() + "/e2e-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

// Counts pixels of exactly this colour. The colour is given as 0xAARRGGBB while the image holds
// red, green, blue, alpha bytes, so 0xFF304878 matches the bytes 30 48 78; alpha is ignored.
// Textures drawn with light or blending need IsShadeOf instead.
size_t CountColour(const testsupport::WindowImage& image, uint32_t argb) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] == ((argb >> 16) & 0xFF) && image.rgba[i + 1] == ((argb >> 8) & 0xFF) &&
            image.rgba[i + 2] == (argb & 0xFF))
            ++count;
    return count;
}

size_t CountColourIn(const testsupport::WindowImage& image, uint32_t argb, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF);
    });
}

// Counts the square cells that have something drawn over their whole inside: a single pixel left
// in the background colour makes a cell count as empty. The border of 4 pixels is left out, so a
// cell of 32 is judged by its inner 24 x 24. Cells whose inside reaches past the image do not
// count.
size_t CellsShown(const testsupport::WindowImage& image, const std::vector<std::pair<int, int>>& corners,
                  int size, uint32_t background) {
    constexpr int kInset = 4;
    size_t shown = 0;
    for (const auto& [left, top] : corners) {
        const Area inner{left + kInset, top + kInset, left + size - kInset, top + size - kInset};
        if (inner.left < 0 || inner.top < 0 || inner.right > image.width || inner.bottom > image.height)
            continue;
        if (CountColourIn(image, background, inner) == 0u) ++shown;
    }
    return shown;
}

bool HasRequest(testsupport::ScriptedLoginServer& server, const std::string& page) {
    for (const auto& request : server.Requests())
        if (request.target.find(page) != std::string::npos) return true;
    return false;
}

// Looks through the messages received since the gate started, so an id that came earlier in the
// test answers true at once. The body size is that of the first match; it is left untouched when
// there is none.
bool GateReceived(testsupport::FakeGateServer& gate, uint16_t id, size_t* bodySize) {
    for (const auto& message : gate.Wire().Received())
        if (message.id == id) {
            if (bodySize) *bodySize = message.body.size();
            return true;
        }
    return false;
}

// Gives the latest body with this id, unlike GateReceived, which reports on the first. An empty
// string can mean that no message came or that its body was empty; GateBodies tells the two apart.
std::string GateBody(testsupport::FakeGateServer& gate, uint16_t id) {
    const std::vector<std::string> bodies = GateBodies(gate, id);
    return bodies.empty() ? std::string() : bodies.back();
}

std::vector<std::string> GateBodies(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const auto& message : gate.Wire().Received())
        if (message.id == id) bodies.push_back(message.body);
    return bodies;
}

size_t FindShadedColourIn(const testsupport::WindowImage& image, uint32_t argb, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) { return IsShadeOf(&image.rgba[at], argb, 0.5f); });
}

// Tells whether a pixel is the given colour made darker or slightly brighter by lighting. The
// brightest channel of the colour gives the factor k, and the other channels must then lie within
// 20 of k times their own value. For 0xFF6080B0 (96, 128, 176) the pixel (48, 64, 88) has k = 88 /
// 176 = 0.5 and matches; (88, 64, 88) fails, as its red is 40 off. The colour needs at least one
// channel above zero, since the brightest one is the divisor.
bool IsShadeOf(const uint8_t* rgb, uint32_t argb, float minShade) {
    const int colour[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                           static_cast<int>(argb & 0xFF)};
    int brightest = 0;
    for (int c = 1; c < 3; ++c)
        if (colour[c] > colour[brightest]) brightest = c;
    const float k = static_cast<float>(rgb[brightest]) / static_cast<float>(colour[brightest]);
    // Up to a quarter brighter than the colour still passes. The tolerance below is a fixed 20
    // steps, so the darker the shade, the less it tells hues apart; callers with a low minShade
    // therefore also ask for a number of pixels or a connected patch.
    if (k < minShade || k > 1.25f) return false;
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<float>(rgb[c]) - k * static_cast<float>(colour[c])) > 20.0f) return false;
    return true;
}

// Finds a button that appeared between two captures: pixels in one of the two button colours now
// that had neither before. A button already on the screen is cancelled out, even when it changed
// from one of the two colours to the other. With a count of 0 the edges keep their starting values
// and mean nothing.
ColourBlob NewButtonPixels(const testsupport::WindowImage& before, const testsupport::WindowImage& after) {
    auto isButton = [](const uint8_t* p) {
        return (p[0] == 0x60 && p[1] == 0x80 && p[2] == 0xB0) ||
               (p[0] == 0x80 && p[1] == 0xA0 && p[2] == 0xD0);
    };
    ColourBlob blob;
    blob.left = after.width;
    blob.top = after.height;
    for (int y = 0; y < after.height && y < before.height; ++y)
        for (int x = 0; x < after.width && x < before.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 4;
            if (!isButton(&after.rgba[at]) || isButton(&before.rgba[at])) continue;
            ++blob.count;
            blob.left = std::min(blob.left, x);
            blob.top = std::min(blob.top, y);
            blob.right = std::max(blob.right, x);
            blob.bottom = std::max(blob.bottom, y);
        }
    return blob;
}

// Collects the matching pixels of the whole image: their number, the box around them and the
// median column and row. A few stray pixels far away stretch the box but hardly move the medians,
// which is why clicks go to the medians.
ColourBlob FindShadedColour(const testsupport::WindowImage& image, uint32_t argb, float minShade) {
    ColourBlob blob;
    blob.left = image.width;
    blob.top = image.height;
    std::vector<size_t> columns(static_cast<size_t>(std::max(image.width, 0)));
    std::vector<size_t> rows(static_cast<size_t>(std::max(image.height, 0)));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (!IsShadeOf(p, argb, minShade)) continue;
            ++blob.count;
            ++columns[static_cast<size_t>(x)];
            ++rows[static_cast<size_t>(y)];
            blob.left = std::min(blob.left, x);
            blob.top = std::min(blob.top, y);
            blob.right = std::max(blob.right, x);
            blob.bottom = std::max(blob.bottom, y);
        }
    // The first index at which more than half of the pixels have been passed. Counts of 1, 0, 3
    // make 4 pixels: after index 0 and 1 twice the sum is 2, at index 2 it is 8, which exceeds 4,
    // so the median is 2. Without a match the sum stays 0 and the result is -1.
    auto median = [&](const std::vector<size_t>& counts) {
        size_t seen = 0;
        for (size_t i = 0; i < counts.size(); ++i)
            if ((seen += counts[i]) * 2 > blob.count) return static_cast<int>(i);
        return -1;
    };
    blob.medianX = median(columns);
    blob.medianY = median(rows);
    return blob;
}

// Without a display or a built client the test is skipped, and GTEST_SKIP leaves before anything
// is created. A failed assertion here also keeps the test body from running, so the body can rely
// on the display, world, client and window.
void EndToEnd::SetUp() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under scripts/with-display)";
    const std::string program = ClientProgram();
    if (program.empty()) GTEST_SKIP() << "the client is not built beside the tests";
    m_Display = std::make_unique<testsupport::XDisplayDriver>();
    ASSERT_TRUE(m_Display->Opened());
    m_World = std::make_unique<testsupport::SampleWorld>(m_Dir.Path());
    // Runs between the writing of the sample world and the start of the client, so that changes to
    // the sample are in place when the client first reads its files.
    PrepareSample();
    m_Client = std::make_unique<ClientProcess>(*m_World, program);
    SetWatchedClient(m_Client.get());
    m_Window = m_Display->WaitForWindow("Zerav", 60000);
    ASSERT_NE(m_Window, 0u) << m_Client->Log();
}

const std::vector<std::string>& KnownMissingParts() {
    // What the README's "What it does not do" names, as the client's log says it (nothing now).
    static const std::vector<std::string> known = {};
    return known;
}

// Picks out the log lines in which the client admits that a part is missing, leaving out those
// that contain a known part. Repeated lines are given as often as they occur. Adding text to
// KnownMissingParts excuses the lines that contain it, for the tests that use this fixture's
// TearDown.
std::vector<std::string> MissingPartLines(const std::string& log) {
    static const char* const kMarks[] = {"not built", "stand-in", "asked; no "};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        // A last line without a line break is still checked. Setting the start one past the end
        // then ends the loop.
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        // The wiring report has its own check (the world test).
        if (line.find("wiring report: ") != std::string::npos) continue;
        bool missing = false;
        for (const char* mark : kMarks) missing = missing || line.find(mark) != std::string::npos;
        const size_t hook = line.find("hook ");
        // Both words must stand in this order: a line with "hook " and later " is empty" counts,
        // while one that says " is empty" before the hook does not.
        missing = missing || (hook != std::string::npos && line.find(" is empty", hook) != std::string::npos);
        if (!missing) continue;
        bool known = false;
        for (const std::string& part : KnownMissingParts())
            known = known || line.find(part) != std::string::npos;
        if (!known) lines.push_back(line);
    }
    return lines;
}

// The watched pointer is cleared first, because the client object goes away with the fixture and a
// later check must not reach it.
void EndToEnd::TearDown() {
    SetWatchedClient(nullptr);
    // TearDown also runs after a skipped or failed SetUp, when there may be no client yet.
    if (!m_Client) return;
    for (const std::string& line : MissingPartLines(m_Client->Log()))
        ADD_FAILURE() << "the client says a part of it is missing: " << line;
}

// Clicks the middle of a control and then lets 10 frames pass, about 300 ms at full rate, so that
// the client has drawn its reaction before the next input or capture.
void EndToEnd::Click(const WindowOrigin& origin, const fixtures::UiRecord& control) {
    const auto [x, y] = origin.Middle(control);
    m_Display->Click(m_Window, x, y);
    WaitForFrames(10);
}

// Waits until the window has shown this many more frames, counted from the call. The default bound
// is 10 s plus 300 ms a frame, so 10 frames may take 13 s, ten times their normal pace and more.
// False means the time ran out or an unexpected box came up; only the box records a failure, so a
// caller that depends on the frames has to check the result.
bool EndToEnd::WaitForFrames(int frames, int timeoutMs) {
    // A frame takes 30 ms at the client's full rate; the bound only ends a failure.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 10000 + 300 * frames);
    const uint64_t target = m_Display->FramesShown(m_Window) + static_cast<uint64_t>(std::max(frames, 0));
    for (int look = 0; m_Display->FramesShown(m_Window) < target; ++look) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // A box nobody answers stops the frames' meaning: the test fails on it at once.
        if (look % 20 == 19 && FailOnUnexpectedBox()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string EndToEnd::WatchedFrames::Describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d looks at %llu frames in %.1f s", looks,
                  static_cast<unsigned long long>(drawn), seconds);
    return text;
}

// Looks at frame after frame for sights that last a few frames, and marks each sight once it has
// shown more than its required number of pixels. The sights are changed in place: the flag, and
// the highest count met so far, which helps explain a miss. It returns true when the whole list
// has been seen, at once for an empty list.
bool EndToEnd::WatchFrames(std::vector<FleetingSight>& sights, int timeoutMs, WatchedFrames* frames) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(timeoutMs);
    auto allSeen = [&] {
        return std::all_of(sights.begin(), sights.end(), [](const FleetingSight& s) { return s.seen; });
    };
    const pid_t client = m_Client ? m_Client->Pid() : -1;
    testsupport::WindowImage screen;
    int captured = 0;
    const uint64_t first = m_Display->FramesShown(m_Window);
    uint64_t lookedAt = first;
    auto lastLook = start - std::chrono::seconds(1), lastBoxCheck = start;
    while (!allSeen() && std::chrono::steady_clock::now() < end) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastBoxCheck > std::chrono::seconds(1)) {
            if (FailOnUnexpectedBox()) break;
            lastBoxCheck = now;
        }
        // A new frame, or (the damage extension missing or a report lost) a look now and then anyway.
        const uint64_t shown = m_Display->FramesShown(m_Window);
        // The frame counter was read before the capture. If another frame arrives in between, the
        // counter differs again in the next round and causes one more look, so a change is not
        // taken for seen.
        const bool newFrame = shown != lookedAt;
        if (captured > 0 && !newFrame && now - lastLook < std::chrono::milliseconds(250)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The client waits while its frame is looked at: on a loaded machine the look could otherwise take
        // longer than the frames the sight lasts.
        if (newFrame && client > 0) kill(client, SIGSTOP);
        // From the SIGSTOP above to the SIGCONT below there must be no early exit, or the client
        // would stay stopped for good. The pictures are saved after the SIGCONT, so writing files
        // does not hold the client longer.
        screen = m_Display->Capture(m_Window);
        std::vector<const FleetingSight*> seenNow;
        for (FleetingSight& sight : sights) {
            if (sight.seen) continue;
            const size_t pixels = sight.pixels(screen);
            sight.most = std::max(sight.most, pixels);
            // The limit itself is not enough: with 200 required, 201 pixels are needed.
            if (pixels <= sight.enough) continue;
            sight.seen = true;
            seenNow.push_back(&sight);
        }
        if (newFrame && client > 0) kill(client, SIGCONT);
        lookedAt = shown;
        lastLook = now;
        ++captured;
        for (const FleetingSight* sight : seenNow)
            if (!sight->png.empty()) screen.SavePng(ScreenFolder() + "/" + sight->png);
    }
    // A sight that was missed leaves the last capture under its file name, to show what the screen
    // held instead.
    for (const FleetingSight& sight : sights)
        if (!sight.seen && !sight.png.empty()) screen.SavePng(ScreenFolder() + "/" + sight.png);
    if (frames) {
        frames->looks = captured;
        frames->drawn = m_Display->FramesShown(m_Window) - first;
        frames->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return allSeen();
}

bool EndToEnd::OpenChatInput() {
    // The chat window's bottom row, under its list, where the focused input line is drawn.
    const Area inputRow{0, 688, 330, 730};
    // Taken before the key press: the input line is recognised by what changes in its row, not by
    // a colour of its own.
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("Return");
    // The focus comes with the client's next frame, a few a second on a loaded machine.
    const bool shown =
        WaitUntil([&] { return ChangedIn(before, m_Display->Capture(m_Window), inputRow) > 40u; }, 5000);
    WaitForFrames(7);
    return shown;
}

// A message box, a hang of a minute, a signal and a nonzero exit code all fail here, as
// WaitForExit gives 0 for a normal exit alone.
void EndToEnd::CloseAndExpectCleanExit() {
    m_Display->RequestClose(m_Window);
    EXPECT_EQ(m_Client->WaitForExit(60000), 0) << m_Client->Log();
}

// Counts the message box's frame colour over the full width, from row top up to but not including
// row bottom. Limiting the rows tells boxes at different heights apart.
size_t EndToEnd::BoxFramePixels(const testsupport::WindowImage& image, int top, int bottom) const {
    const uint32_t argb = testsupport::FrontEndColours::kMsgBoxFrame;
    size_t count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            count += p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF);
        }
    return count;
}

// Goes from the login window through the code window and the server list to the character
// selection. Each step waits for its window to be drawn or for the request to reach the server
// before the next input goes out, since keys sent too early would land in the previous window. A
// failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void EndToEnd::LoginToGate(bool codeRequestFailsFirst) {
    testsupport::XDisplayDriver& display = *m_Display;
    testsupport::SampleWorld& world = *m_World;
    ClientProcess& client = *m_Client;
    const unsigned long window = m_Window;

    const fixtures::UiLayout login = testsupport::LoginLayout();
    const WindowOrigin loginAt = WindowOrigin::Centred(login);
    // A loaded machine draws the first screen late: wait for the login panel.
    testsupport::WindowImage screen = display.Capture(window);
    WaitUntil(
        [&] {
            screen = display.Capture(window);
            return CountColour(screen, 0xFF304878) > 20000u && CountColour(screen, 0xFF6080B0) > 1000u;
        },
        30000);
    // The wait's own result is not used. The expectations after the picture repeat its conditions,
    // so on a failure the picture is saved and the log tells which part was not drawn.
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/01-login.png"));
    // The login window's panel, edit frames and buttons were drawn.
    EXPECT_GT(CountColour(screen, 0xFF304878), 20000u);
    EXPECT_GT(CountColour(screen, 0xFF101820), 2000u);
    EXPECT_GT(CountColour(screen, 0xFF6080B0), 1000u);

    // Tab moves from the id box to the password box; Enter there asks for the code.
    Click(loginAt, login.controls[3]);
    // Over the window the pointer is the game's cursor (kind 1), not the system arrow.
    testsupport::WindowImage cursor;
    EXPECT_TRUE(WaitUntil(
        [&] {
            cursor = display.CursorImage();
            return CountColour(cursor, testsupport::FrontEndColours::kCursor) > 200u;
        },
        5000))
        << "cursor " << cursor.width << " x " << cursor.height;
    // Set before Enter is pressed, because the code request goes out with that key.
    if (codeRequestFailsFirst) world.Login().FailCodeRequests(1);
    display.Type(testsupport::SampleAccount::kId);
    WaitForFrames(10);
    display.PressKey("Tab");
    WaitForFrames(10);
    display.Type(testsupport::SampleAccount::kPassword);
    WaitForFrames(10);
    display.PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return HasRequest(world.Login(), "sendcode3.asp"); }, 10000)) << client.Log();
    if (codeRequestFailsFirst) {
        // The server error shows the web-error box, centred on a quarter of the screen's height, above
        // the login window; the login button tries again.
        EXPECT_TRUE(WaitUntil(
            [&] {
                screen = display.Capture(window);
                return BoxFramePixels(screen, 100, 260) > 200u;
            },
            10000))
            << client.Log();
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/02-web-error.png"));
        // The failed request stays in the server's list, so HasRequest would be true already.
        // Counting up to two shows that the button really asked again.
        auto codeRequests = [&] {
            size_t count = 0;
            for (const auto& request : world.Login().Requests())
                count += request.target.find("sendcode3.asp") != std::string::npos ? 1 : 0;
            return count;
        };
        Click(loginAt, login.controls[1]);
        ASSERT_TRUE(WaitUntil([&] { return codeRequests() >= 2; }, 10000)) << client.Log();
    }
    // The code window (400 x 180) stands where the taller login window's top rows were.
    const uint32_t panel = 0xFF304878;
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = display.Capture(window);
            // Centred on 1024 x 768, the code window covers 312 to 712 across and 294 to 474 down.
            // The rows just above it, 274 to 292, belonged to the login window and must have lost
            // the panel colour, while the rows inside must show it; together this proves the
            // change of window, though both have the same colour.
            return CountColourIn(screen, panel, {312, 274, 712, 292}) < 100u &&
                   CountColourIn(screen, panel, {312, 296, 712, 472}) > 20000u;
        },
        20000))
        << client.Log();
    WaitForFrames(10);
    screen = display.Capture(window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/02-code.png"));

    const fixtures::UiLayout code = testsupport::LoginCodeLayout();
    const WindowOrigin codeAt = WindowOrigin::Centred(code);
    Click(codeAt, code.controls[2]);
    display.Type(std::to_string(testsupport::ScriptedLoginServer::kCode));
    WaitForFrames(2);
    Click(codeAt, code.controls[0]);
    ASSERT_TRUE(WaitUntil([&] { return HasRequest(world.Login(), "ServerList"); }, 10000)) << client.Log();
    EXPECT_TRUE(HasRequest(world.Login(), "Login3.asp"));
    // The server list (520 x 300) reaches left of where the code window stood.
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = display.Capture(window);
            // The list's left edge is at (1024 - 520) / 2 = 252 and the code window's was at 312,
            // so panel colour between 254 and 310 can come from the list but not from the code
            // window.
            return CountColourIn(screen, panel, {254, 240, 310, 530}) > 2000u;
        },
        20000))
        << client.Log();
    WaitForFrames(2);
    screen = display.Capture(window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/03-servers.png"));

    // The sample's login reply turns the newer list on; its recommended server is the first.
    const fixtures::UiLayout servers = testsupport::ServerSelectNewLayout();
    Click(WindowOrigin::Centred(servers), servers.controls[0]);
    testsupport::FakeGameServer& gate = world.Gate(0).Wire();
    ASSERT_TRUE(gate.WaitForClients(1, std::chrono::milliseconds(30000))) << client.Log();
    // Key exchange, then the ticket login (71 bytes); its accepted answer makes the client ask for the
    // character list, which the gate sends back.
    EXPECT_TRUE(WaitUntil([&] { return GateReceived(world.Gate(0), 0x2001); }, 20000)) << client.Log();
    EXPECT_TRUE(WaitUntil([&] { return GateReceived(world.Gate(0), 0xE002); }, 20000)) << client.Log();
    size_t ticketBytes = 0;
    EXPECT_TRUE(GateReceived(world.Gate(0), 0xE001, &ticketBytes));
    EXPECT_EQ(ticketBytes, 71u);
    // The character list arrived: the selection window stands over the gate scene.
    WaitUntil(
        [&] {
            screen = display.Capture(window);
            return CountColour(screen, 0xFF304878) > 20000u;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/04-gate.png"));
    EXPECT_GT(CountColour(screen, 0xFF304878), 20000u);
    EXPECT_GT(CountColour(screen, 0xFF6080B0), 1000u);
}

// Logs in, enters the world, has the server move the character to safe ground and clicks the
// strip's first button until the server receives the card game's entry request.
void EndToEnd::EnterCardGameOnSafeGround() {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();

    // The strip stands under the minimap at the screen's right edge once both are drawn.
    const fixtures::UiLayout strip = testsupport::MiniMapSubLayout();
    const WindowOrigin stripAt{1024 - strip.width, testsupport::MiniMapLayout().height};
    const Area stripArea{stripAt.x, stripAt.y, 1024, stripAt.y + strip.height};
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::FrontEndColours::kButton,
                                 stripArea) > 1000u;
        },
        10000))
        << m_Client->Log();

    // The card games open only on safe ground: the server places the character there; until it stands
    // there a click is refused without a request.
    gate.World().PlaceOwnCharacterOnSafeGround();
    const auto entryRequested = [&] {
        for (const testsupport::FakeMessage& m : gate.World().CardGameRequests())
            if (m.id == 0x0328) return true;
        return false;
    };
    bool entered = false;
    // The client learns of the new place at some later moment, so the click is repeated, up to 12
    // times with 1.5 s each, 18 s of waiting in all. The check covers the requests received so
    // far, so one that arrives late still counts for the next attempt.
    for (int attempt = 0; attempt < 12 && !entered; ++attempt) {
        Click(stripAt, strip.controls[0]);
        entered = WaitUntil(entryRequested, 1500);
    }
    ASSERT_TRUE(entered) << m_Client->Log();
}

// Picks the first character in the selection scene by its model's colour, presses the panel's
// first button and waits for the map login to reach the gate. With a list given, it also records
// which loading pictures were shown. It returns when the request has arrived, not when the world
// is drawn; WaitForWorld is for that.
void EndToEnd::StartGameWithFirstCharacter(std::vector<int>* loadingFrames) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // After a restart the character entered before has sent its map login already.
    const size_t entered = GateBodies(gate, 0x1F01).size();
    const std::vector<fixtures::CharacterEntryFields> characters = gate.Characters();
    ASSERT_FALSE(characters.empty());
    const testsupport::SampleLook* look = testsupport::FindSampleLook(characters.front().typeWord);
    ASSERT_NE(look, nullptr) << "the sample has no model for the first character";
    ColourBlob blob;
    ASSERT_TRUE(WaitUntil(
        [&] {
            blob = FindShadedColour(m_Display->Capture(m_Window), look->argb);
            return blob.count > 300u;
        },
        20000))
        << m_Client->Log();
    // The median lies inside the body more surely than the middle of the box, which a few stray
    // pixels could pull away.
    m_Display->Click(m_Window, blob.medianX, blob.medianY);
    WaitForFrames(17);
    const fixtures::UiLayout panel = testsupport::SelectPlayerLayout();
    // The map server keeps its first answer while the loading window is watched, as a busy server would:
    // on a fast machine the world would otherwise be loaded before the window's picture moves on.
    if (loadingFrames) gate.MapLogin().SetHeld(0xD101);
    Click(WindowOrigin::Anchored(panel), panel.controls[0]);
    if (loadingFrames) {
        // The loading window's bar shows one of the four pictures; it moves on while the world loads.
        const fixtures::UiRecord bar = testsupport::LoadingSheetLayout().controls[0];
        WaitUntil(
            [&] {
                const testsupport::WindowImage screen = m_Display->Capture(m_Window);
                int shown = -1;
                // A picture counts as shown when its colour fills more than half of the bar.
                for (int i = 0; i < 4; ++i)
                    if (CountColour(screen, testsupport::FrontEndColours::kLoadingFrames[i]) >
                        static_cast<size_t>(bar.width * bar.height / 2))
                        shown = i;
                // Added only when it differs from the one before, so a list of two entries proves
                // that the picture moved on: captures showing 2, 2, 3 give 2, 3. With the world's
                // answer held back, the wait has time to see the second one.
                if (shown >= 0 && (loadingFrames->empty() || loadingFrames->back() != shown)) {
                    loadingFrames->push_back(shown);
                    screen.SavePng(ScreenFolder() +
                                   (loadingFrames->size() == 1 ? "/10-loading-a.png" : "/10-loading-b.png"));
                }
                return loadingFrames->size() >= 2;
            },
            20000);
        // Sent as soon as the request has come (the hold only keeps it back until then).
        WaitUntil([&] { return gate.MapLogin().ReleaseHeld(0xD101); }, 30000);
    }
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1F01).size() > entered; }, 30000))
        << m_Client->Log();
}

void EndToEnd::HoldTheBoar() {
    testsupport::WorldScript& world = m_World->Gate(0).World();
    world.HoldBoar();
    // Up to two legs of its round, each after a rest of three keep-alives.
    ASSERT_TRUE(WaitUntil([&] { return world.BoarAtRest(); }, 45000)) << m_Client->Log();
}

namespace {

// The guild tag's pure green forms one line of text in the area: wide and low (a green body walking
// through is no tag).
bool GuildTagLineIn(const testsupport::WindowImage& image, const Area& area) {
    int left = area.right, right = area.left - 1, top = area.bottom, bottom = area.top - 1;
    size_t count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (p[1] < 230 || p[0] >= 40 || p[2] >= 40) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Asks for more than 30 pixels, at least 31 columns from first to last and at most 17 rows. A
    // tag 60 wide and 10 high passes; a green body 40 wide and 80 high fails on its height. An
    // area without green fails on the count.
    return count > 30u && right - left >= 30 && bottom - top <= 16;
}

}  // namespace

void EndToEnd::WaitForOwnGuildTag(testsupport::WindowImage& screen) {
    testsupport::WorldScript& world = m_World->Gate(0).World();
    // The other player's tag may pass over the character too: the founding must have gone out first.
    ASSERT_TRUE(WaitUntil([&] { return world.QueueSent(); }, 40000)) << m_Client->Log();
    // A strip around column 512, the middle of the 1024 wide screen, above the character. On
    // success the caller's screen holds the capture in which the tag was found.
    const Area overCharacter{452, 280, 572, 325};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GuildTagLineIn(screen, overCharacter);
        },
        40000))
        << m_Client->Log();
}

// Compares two captures 7 frames apart, about 200 ms, and gives the later position if it moved by
// at most 2 pixels each way. The answer {-1, -1} covers both a creature that is walking and one
// that is not visible. It makes a single try, so callers repeat it.
std::pair<int, int> EndToEnd::StillCreature(uint32_t argb) {
    const std::pair<int, int> first = Centroid(m_Display->Capture(m_Window), argb);
    WaitForFrames(7);
    const std::pair<int, int> at = Centroid(m_Display->Capture(m_Window), argb);
    if (at.first < 0 || std::abs(at.first - first.first) > 2 || std::abs(at.second - first.second) > 2)
        return {-1, -1};
    return at;
}

std::pair<int, int> EndToEnd::ClickStillCreature(uint32_t argb) {
    const std::pair<int, int> at = StillCreature(argb);
    if (at.first < 0) return at;
    // The pointer is there a frame before the press, so the press does not come with the pointer's jump
    // (in the key-control mode a left drag turns the camera).
    m_Display->MoveMouse(m_Window, at.first, at.second);
    WaitForFrames(2);
    m_Display->Click(m_Window, at.first, at.second);
    return at;
}

std::pair<int, int> EndToEnd::DoubleClickStillCreature(uint32_t argb) {
    const std::pair<int, int> at = StillCreature(argb);
    if (at.first >= 0) DoubleClickAt(at.first, at.second);
    return at;
}

// The mean position of the matching pixels in the whole image, or {-1, -1} below 40 of them. Two
// creatures of one colour would give a point between them; CreatureCentre keeps to one group
// instead.
std::pair<int, int> Centroid(const testsupport::WindowImage& image, uint32_t argb) {
    double sx = 0, sy = 0;
    size_t n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (!IsShadeOf(p, argb, 0.5f)) continue;
            sx += x;
            sy += y;
            ++n;
        }
    if (n < 40u) return {-1, -1};
    return {static_cast<int>(sx / static_cast<double>(n)), static_cast<int>(sy / static_cast<double>(n))};
}

// Counts pixels whose red, green and blue add up to more than the given sum, which can be at most
// 765. A single channel at 255 stays below a limit of 300, so pure green or blue is not counted by
// it.
size_t LitPixelsIn(const testsupport::WindowImage& image, const Area& area, int sum) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] + p[1] + p[2] > sum;
    });
}

// The cell's place on the screen, with the bag at its right edge and 200 rows down. The area is 32
// x 32 with the right and bottom edge excluded, so its middle for a click is 16 from the left and
// top.
Area InventoryCell(int slot) {
    using Inven = testsupport::InventoryGeometry;
    const int x = 1024 - Inven::kWidth + Inven::CellX(slot);
    const int y = 200 + Inven::CellY(slot);
    return Area{x, y, x + 32, y + 32};
}

Area QuickBarSlot(int slot) {
    using Bar = testsupport::QuickSlotGeometry;
    const int x = (1024 - Bar::kBarLength) / 2 + Bar::kBarOffsetX + Bar::kFirstSlot + slot * Bar::kSlotStep;
    const int y = 768 - Bar::kBottomOffset - Bar::kBarThickness + 4;
    return Area{x, y, x + 32, y + 32};
}

// The panel is taken as drawn when more than 200 pixels of the top left corner have a red value
// above 150. Only the first byte of each pixel, the red one, is looked at.
bool StatusPanelShows(const testsupport::WindowImage& image) {
    return PixelsIn(image, Area{0, 0, 300, 62}, [&](size_t at) { return image.rgba[at] > 150; }) > 200u;
}

// Leaves the last capture in the caller's screen even when the time runs out, so it can be saved
// to explain the failure.
bool EndToEnd::WaitForWorld(testsupport::WindowImage& screen, int timeoutMs) {
    return WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen);
        },
        timeoutMs);
}

bool EndToEnd::WaitForQuickBarPotions(testsupport::WindowImage& screen, int timeoutMs) {
    return WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SampleItems::kPotionColour, Area{0, 600, 1024, 768}) >
                   500u;
        },
        timeoutMs);
}

// Puts the pointer in place, lets 7 frames pass and then sends both clicks while the client is
// stopped, so they wait for it together.
void EndToEnd::DoubleClickAt(int x, int y) {
    m_Display->MoveMouse(m_Window, x, y);
    WaitForFrames(7);
    // The client reads both clicks in one pass of its events: on a loaded machine a pass between them could
    // come half a second before the next, and the second click would then start a new one.
    const pid_t client = m_Client ? m_Client->Pid() : -1;
    if (client > 0) kill(client, SIGSTOP);
    for (int i = 0; i < 2; ++i) {
        m_Display->Button(1, true);
        m_Display->Button(1, false);
    }
    // The clicks must be out to the display before the client continues; otherwise it could again
    // read the first one without the second.
    m_Display->Sync();
    if (client > 0) kill(client, SIGCONT);
}

// Suits an id the gate has not received before in this test, since an earlier message would answer
// at once. On a miss the screen is saved under the id in four hex digits, for 0x1410 as
// double-click-missed-1410.png.
bool EndToEnd::DoubleClickAndWaitForGate(int x, int y, uint16_t id) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    DoubleClickAt(x, y);
    if (WaitUntil([&] { return GateReceived(gate, id); }, 15000)) return true;
    char name[48];
    std::snprintf(name, sizeof name, "/double-click-missed-%04x.png", id);
    m_Display->Capture(m_Window).SavePng(ScreenFolder() + name);
    return false;
}

// The pauses of 7 frames give the client time to see the move, the press and the drag as separate
// steps. The pointer stays at the target afterwards.
void EndToEnd::DragFromTo(int x, int y, int toX, int toY) {
    m_Display->MoveMouse(m_Window, x, y);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, toX, toY);
    WaitForFrames(7);
    m_Display->Button(1, false);
}

void EndToEnd::DragOntoQuickSlot(int x, int y, int slot) {
    const Area target = QuickBarSlot(slot);
    m_Display->MoveMouse(m_Window, x, y);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(4);
    // A short first move with the button down, and some frames to take it in, come before the jump
    // to the bar. The release over the middle of the slot ends the drag, and the pointer is then
    // moved off the bar, so it does not hover over the slot when the caller looks at it.
    m_Display->MoveMouse(m_Window, x + 4, y - 2);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, target.left + 16, target.top + 16);
    WaitForFrames(7);
    m_Display->Button(1, false);
    WaitForFrames(10);
    m_Display->MoveMouse(m_Window, 900, 500);
}

size_t TextPixelsIn(const testsupport::WindowImage& image, const Area& area) {
    return LitPixelsIn(image, area, 400);
}

// Compares red, green and blue and ignores alpha. Images of different size give 0, because one
// index is used for both; a caller waiting for a change then sees none.
size_t ChangedIn(const testsupport::WindowImage& a, const testsupport::WindowImage& b, const Area& area) {
    if (a.width != b.width || a.height != b.height) return 0;
    return PixelsIn(a, area, [&](size_t at) { return std::memcmp(&a.rgba[at], &b.rgba[at], 3) != 0; });
}

// Counts pixels that crossed the brightness limit for text in either direction. A background that
// goes from a sum of 100 to 300 is ignored, while 300 to 500 counts, so a scene moving behind dim
// glass disturbs it less than it does ChangedIn.
size_t TextChangedIn(const testsupport::WindowImage& before, const testsupport::WindowImage& after,
                     const Area& area) {
    if (before.width != after.width || before.height != after.height) return 0;
    const auto text = [](const testsupport::WindowImage& image, size_t at) {
        return image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2] > 400;
    };
    return PixelsIn(after, area, [&](size_t at) { return text(before, at) != text(after, at); });
}

// The smallest column and the smallest row are found separately, so the corner need not have the
// panel's colour itself, as with a frame or a rounded edge. Below the required number of pixels
// the answer is {-1, -1}.
std::pair<int, int> PanelCorner(const testsupport::WindowImage& image, uint32_t argb, size_t enough) {
    if (CountColour(image, argb) < enough) return {-1, -1};
    int left = INT_MAX, top = INT_MAX;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    return {left, top};
}

std::pair<int, int> CreatureCentre(const testsupport::WindowImage& image, uint32_t argb) {
    // Dark sides of another creature can pass for a shade of this one: of the matching pixels, only the
    // widest group of neighbouring columns counts, so a few strays elsewhere do not pull the click off it.
    constexpr int kBand = 8;
    constexpr int kGapBands = 2;
    const int bands = (image.width + kBand - 1) / kBand;
    std::vector<double> bandX(static_cast<size_t>(bands)), bandY(static_cast<size_t>(bands));
    std::vector<size_t> bandN(static_cast<size_t>(bands));
    // Rows above 250 and from 560 down are left out of the search, so matching colours in windows
    // at the top or bottom do not count.
    for (int y = 250; y < std::min(image.height, 560); ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (!IsShadeOf(p, argb, 0.3f)) continue;
            const auto band = static_cast<size_t>(x / kBand);
            bandX[band] += x;
            bandY[band] += y;
            ++bandN[band];
        }
    double bestX = 0, bestY = 0;
    size_t bestN = 0;
    for (int first = 0; first < bands;) {
        if (bandN[static_cast<size_t>(first)] == 0u) {
            ++first;
            continue;
        }
        double sx = 0, sy = 0;
        size_t n = 0;
        int last = first;
        // One empty band inside a group is bridged, two end it. With pixels in bands 10, 11, 13
        // and 16 the first three form a group: after 13 the search goes as far as 15, and 16
        // starts the next one.
        for (int band = first; band < bands && band <= last + kGapBands; ++band) {
            const auto b = static_cast<size_t>(band);
            if (bandN[b] == 0u) continue;
            sx += bandX[b];
            sy += bandY[b];
            n += bandN[b];
            last = band;
        }
        // Groups are compared by their number of pixels, not by their columns; between equals the
        // one further left stays.
        if (n > bestN) {
            bestX = sx;
            bestY = sy;
            bestN = n;
        }
        first = last + 1;
    }
    if (bestN < 40u) return {-1, -1};
    return {static_cast<int>(bestX / static_cast<double>(bestN)),
            static_cast<int>(bestY / static_cast<double>(bestN))};
}

// The button is held for 5 frames so that the client meets the press and the release in different
// frames. The pointer must already be in place; RightClickAt moves it first.
void RightClickHere(testsupport::XDisplayDriver& display, unsigned long window) {
    display.Button(3, true);
    display.WaitForFrames(window, 5, 10000);
    display.Button(3, false);
}

void RightClickAt(testsupport::XDisplayDriver& display, unsigned long window, int x, int y) {
    display.MoveMouse(window, x, y);
    display.WaitForFrames(window, 7, 10000);
    RightClickHere(display, window);
}

bool RightClickForPanel(testsupport::XDisplayDriver& display, unsigned long window, uint32_t argb,
                        uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner) {
    return RightClickForPanel(
        display, window,
        [argb](const testsupport::WindowImage& image) { return CreatureCentre(image, argb); }, panelArgb,
        screen, corner);
}

// Finds the target, moves the pointer there, checks after 7 frames that it is still within 3
// pixels, and only then clicks and waits up to 5 s for the panel. If anything is missed, the next
// round starts again with a new search, for about 30 s. On success screen and corner belong to the
// capture that showed the panel.
bool RightClickForPanel(testsupport::XDisplayDriver& display, unsigned long window,
                        const std::function<std::pair<int, int>(const testsupport::WindowImage&)>& locate,
                        uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner) {
    return WaitUntil(
        [&] {
            const auto at = locate(display.Capture(window));
            if (at.first < 0) return false;
            display.MoveMouse(window, at.first, at.second);
            display.WaitForFrames(window, 7, 10000);
            // What moved on the screen meanwhile (the camera after a placement, a walker passing in front)
            // is looked for again: a press where it was can open a neighbour's menu.
            const auto still = locate(display.Capture(window));
            if (still.first < 0 || std::abs(still.first - at.first) > 3 ||
                std::abs(still.second - at.second) > 3)
                return false;
            RightClickHere(display, window);
            return WaitUntil(
                [&] {
                    screen = display.Capture(window);
                    corner = PanelCorner(screen, panelArgb);
                    return corner.first >= 0;
                },
                // A creature out of reach is walked to first: its menu opens on arrival.
                5000);
        },
        30000);
}

// Presses a key that may toggle a window until the wanted result shows. A second press could close
// what the first one opened, so it is sent only after the first has clearly had no effect: 5 s and
// 40 frames without a result. At two frames a second those 40 frames take 20 s, which is why the
// time alone does not decide.
bool PressKeyUntil(testsupport::XDisplayDriver& display, unsigned long window, const char* key,
                   const std::function<bool()>& shown) {
    using Clock = std::chrono::steady_clock;
    // The bound only ends a failure: a loaded machine draws a frame in half a second.
    const auto end = Clock::now() + std::chrono::seconds(60);
    bool seen = false;
    while (!seen && Clock::now() < end) {
        display.PressKey(key);
        const uint64_t pressedAt = display.FramesShown(window);
        const auto again = Clock::now() + std::chrono::seconds(5);
        bool handled = false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        WaitUntil(
            [&] {
                // A capture before the client read the press may still show what a first press opened, and
                // this press then closes it: the frame after the one being drawn has read it.
                const uint64_t frames = display.FramesShown(window);
                // The order matters: the captures in the callback are not made until two frames
                // have passed since the press.
                seen = frames >= pressedAt + 2 && shown();
                handled = Clock::now() >= again && frames >= pressedAt + 40;
                return seen || handled;
            },
            static_cast<int>(std::max<int64_t>(left.count(), 0)));
        // Neither: the time ran out or the client shows a box nobody expected.
        if (!seen && !handled) return false;
    }
    return seen;
}

// Gives up as PressKeyUntil does; the caller's screen and corner then still hold the last look,
// with a corner of {-1, -1} if no panel was in it.
bool PressKeyForPanel(testsupport::XDisplayDriver& display, unsigned long window, const char* key,
                      uint32_t panelArgb, testsupport::WindowImage& screen, std::pair<int, int>& corner) {
    return PressKeyUntil(display, window, key, [&] {
        screen = display.Capture(window);
        corner = PanelCorner(screen, panelArgb);
        return corner.first >= 0;
    });
}

// Reads four bytes in the machine's own byte order; memcpy allows an offset that is not aligned. A
// body too short for them gives 0, the same as a stored zero, so the body's length needs its own
// check where that matters.
int32_t BodyI32(const std::string& body, size_t at) {
    int32_t v = 0;
    if (body.size() >= at + 4) std::memcpy(&v, body.data() + at, 4);
    return v;
}

// Finds the lowest row of the menu's list that holds text and returns a point on it for a click.
// With the list's top at 300 and the lowest text row at 372 the click goes to row 368, inside the
// letters. Text that ends within the first 40 rows is taken for the greeting alone and gives {-1,
// -1}.
std::pair<int, int> NpcMenuLastEntry(const testsupport::WindowImage& screen, std::pair<int, int> corner,
                                     int listHeight) {
    using Geometry = testsupport::NpcMenuGeometry;
    const Area list{corner.first + Geometry::kListX, corner.second + Geometry::kListY,
                    corner.first + Geometry::kListX + Geometry::kListWidth - 12,
                    corner.second + Geometry::kListY + listHeight};
    int lowest = -1;
    for (int y = list.top; y < list.bottom; ++y)
        if (TextPixelsIn(screen, Area{list.left, y, list.right, y + 1}) > 0u) lowest = y;
    if (lowest <= list.top + 40) return {-1, -1};
    return {list.left + 16, lowest - 4};
}

// Gives the first and last row of every text line, both included. Text in rows 10 to 18 and 24 to
// 31 gives {10, 18} and {24, 31}; a single row without bright pixels is enough to separate two
// lines.
std::vector<std::pair<int, int>> TextLines(const testsupport::WindowImage& image, const Area& area) {
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = area.top; y < area.bottom; ++y) {
        // Coloured lines (the quest rows' orange) are dimmer than white text.
        const bool text = LitPixelsIn(image, Area{area.left, y, area.right, y + 1}, 300) > 0u;
        if (text && !inLine) lines.push_back({y, y});
        if (text) lines.back().second = y;
        inLine = text;
    }
    return lines;
}

// The colour at 127 / 255 of its brightness, rounded down for each channel, with full alpha:
// 0xFF6080B0 becomes 0xFF2F3F57.
uint32_t ShadedColour(uint32_t argb) {
    auto half = [argb](int shift) { return ((argb >> shift & 0xFFu) * 127u / 255u) << shift; };
    return 0xFF000000u | half(16) | half(8) | half(0);
}

// A shaded body's lit faces are a lit shade too, and a lit body's dim faces a half-bright one: the larger
// patch is the body. The half-bright colour is so dark that stray dark pixels elsewhere match it, so only
// the largest connected patch counts.
ColourBlob FindPlayerBody(const testsupport::WindowImage& image, uint32_t argb, float minShade, size_t enough,
                          uint32_t* shownAs) {
    // Marks the pixels of a shade and floods from each unvisited one to measure its connected
    // patch, keeping the largest. The medians of the result are not worked out here; callers use
    // the count and the box.
    const int w = image.width, h = image.height;
    ColourBlob best;
    uint32_t bestColour = argb;
    // The full colour is tried first. If its largest patch reaches the required size the
    // half-bright colour is not tried; otherwise that one wins only with a larger patch.
    for (uint32_t colour : {argb, ShadedColour(argb)}) {
        std::vector<uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = IsShadeOf(&image.rgba[i * 4], colour, minShade) ? 1 : 0;
        // In the mask 0 is no match, 1 a match not yet visited and 2 a visited one. A pixel
        // becomes 2 when it is put on the list, not when it is taken off, so it is counted once.
        for (size_t start = 0; start < mask.size(); ++start) {
            if (mask[start] != 1) continue;
            ColourBlob blob;
            blob.left = w;
            blob.top = h;
            std::vector<size_t> open{start};
            mask[start] = 2;
            while (!open.empty()) {
                const size_t at = open.back();
                open.pop_back();
                const int x = static_cast<int>(at % static_cast<size_t>(w)),
                          y = static_cast<int>(at / static_cast<size_t>(w));
                ++blob.count;
                blob.left = std::min(blob.left, x);
                blob.top = std::min(blob.top, y);
                blob.right = std::max(blob.right, x);
                blob.bottom = std::max(blob.bottom, y);
                // At the image's edge the missing neighbour is replaced by the pixel itself, which
                // is already 2 and is skipped. Without this, the step right from the last column
                // would run on into the next row.
                const size_t next[4] = {x > 0 ? at - 1 : at, x + 1 < w ? at + 1 : at,
                                        y > 0 ? at - static_cast<size_t>(w) : at,
                                        y + 1 < h ? at + static_cast<size_t>(w) : at};
                for (size_t n : next)
                    if (mask[n] == 1) {
                        mask[n] = 2;
                        open.push_back(n);
                    }
            }
            if (blob.count > best.count) {
                best = blob;
                bestColour = colour;
            }
        }
        if (best.count >= enough) break;
    }
    // With no match at all this is the full colour and the count is 0, so the count has to be
    // checked before the colour is used.
    if (shownAs) *shownAs = bestColour;
    return best;
}

}  // namespace e2e
