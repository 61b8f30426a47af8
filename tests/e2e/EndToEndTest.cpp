// The real client against the runnable sample, on the X display the tests run under.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "e2e/XDisplayDriver.h"
#include "platform/win32/Module.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"

namespace {

extern "C" char** environ;

// One run of the client, copied into the sample folder as a player's installation would hold it.
class ClientProcess {
public:
    ClientProcess(const testsupport::SampleWorld& world, const std::string& program) {
        namespace fs = std::filesystem;
        m_Program = world.Folder() + "/zerav";
        fs::copy_file(program, m_Program, fs::copy_options::overwrite_existing);
        m_Log = world.Folder() + "/client.log";
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        environment.push_back("ZERAV_CA_FILE=" + world.CaFile());
        environment.push_back("ZERAV_DRIVE_ROOT=" + world.Folder() + "/drive");
        const std::string argument = world.LauncherArgument();
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(world.Folder().c_str()) != 0) _exit(126);
            const int log = open(m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            std::vector<char*> envp;
            for (std::string& e : environment) envp.push_back(e.data());
            envp.push_back(nullptr);
            char* argv[] = {m_Program.data(), const_cast<char*>(argument.c_str()), nullptr};
            execve(m_Program.c_str(), argv, envp.data());
            _exit(127);
        }
    }
    ~ClientProcess() {
        if (m_Pid > 0 && !m_Exited) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    // The exit code, or -1 when it did not end in time (it is then killed).
    int WaitForExit(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string Log() const {
        std::ifstream in(m_Log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_Program;
    std::string m_Log;
    pid_t m_Pid = -1;
    bool m_Exited = false;
};

std::string ClientProgram() {
    for (const char* relative : {"/../zerav", "/../src/zerav"}) {
        const std::string path = win32::GetModuleFolder() + relative;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

// Screens are kept beside the test binary, one PNG per screen reached.
std::string ScreenFolder() {
    const std::string folder = win32::GetModuleFolder() + "/e2e-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

// The client started against a fresh sample, with its window found.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under scripts/with-display)";
        const std::string program = ClientProgram();
        if (program.empty()) GTEST_SKIP() << "the client is not built beside the tests";
        m_Display = std::make_unique<testsupport::XDisplayDriver>();
        ASSERT_TRUE(m_Display->Opened());
        m_World = std::make_unique<testsupport::SampleWorld>(m_Dir.Path());
        m_Client = std::make_unique<ClientProcess>(*m_World, program);
        m_Window = m_Display->WaitForWindow("Zerav", 60000);
        ASSERT_NE(m_Window, 0u) << m_Client->Log();
        // A few frames of the first screen.
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }

    testsupport::TempDir m_Dir;
    std::unique_ptr<testsupport::XDisplayDriver> m_Display;
    std::unique_ptr<testsupport::SampleWorld> m_World;
    std::unique_ptr<ClientProcess> m_Client;
    unsigned long m_Window = 0;
};

TEST_F(EndToEnd, TheClientStartsAgainstTheSampleAndClosesCleanly) {
    testsupport::WindowImage first = m_Display->Capture(m_Window);
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, 768);
    EXPECT_TRUE(first.SavePng(ScreenFolder() + "/01-start.png"));

    m_Display->RequestClose(m_Window);
    EXPECT_EQ(m_Client->WaitForExit(60000), 0) << m_Client->Log();
    const std::string log = m_Client->Log();
    EXPECT_NE(log.find("start-up: "), std::string::npos) << log;
}

// The sample's windows are centred on the 1024 x 768 client: a point of a layout at (x, y) lies
// at the window's origin plus (x, y).
struct WindowOrigin {
    int x, y;
    static WindowOrigin Centred(const fixtures::UiLayout& layout) {
        return {(1024 - layout.width) / 2, (768 - layout.height) / 2};
    }
    // The middle of a control record of the layout.
    std::pair<int, int> Middle(const fixtures::UiRecord& control) const {
        return {x + control.offsetX + control.width / 2, y + control.offsetY + control.height / 2};
    }
};

// Pixels of exactly this colour in the capture (the sample's textures are solid colours).
size_t CountColour(const testsupport::WindowImage& image, uint32_t argb) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] == ((argb >> 16) & 0xFF) && image.rgba[i + 1] == ((argb >> 8) & 0xFF) &&
            image.rgba[i + 2] == (argb & 0xFF))
            ++count;
    return count;
}

bool HasRequest(testsupport::ScriptedLoginServer& server, const std::string& page) {
    for (const auto& request : server.Requests())
        if (request.target.find(page) != std::string::npos) return true;
    return false;
}

// Waits until the condition holds, up to timeoutMs.
template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// Types an account and password, the one-time code, picks the recommended server and sees the Gate
// frame log in to that server's gate.
TEST_F(EndToEnd, LoginThroughTheCodeAndTheServerListToTheGate) {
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
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/01-login.png"));
    // The login window's panel, edit frames and buttons were drawn.
    EXPECT_GT(CountColour(screen, 0xFF304878), 20000u);
    EXPECT_GT(CountColour(screen, 0xFF101820), 2000u);
    EXPECT_GT(CountColour(screen, 0xFF6080B0), 1000u);

    auto click = [&](const WindowOrigin& origin, const fixtures::UiRecord& control) {
        const auto [x, y] = origin.Middle(control);
        display.Click(window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    // Tab moves from the id box to the password box; Enter there asks for the code.
    click(loginAt, login.controls[3]);
    display.Type(testsupport::SampleAccount::kId);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.PressKey("Tab");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.Type(testsupport::SampleAccount::kPassword);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return HasRequest(world.Login(), "sendcode3.asp"); }, 10000)) << client.Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    screen = display.Capture(window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/02-code.png"));

    const fixtures::UiLayout code = testsupport::LoginCodeLayout();
    const WindowOrigin codeAt = WindowOrigin::Centred(code);
    click(codeAt, code.controls[2]);
    display.Type(std::to_string(testsupport::ScriptedLoginServer::kCode));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(codeAt, code.controls[0]);
    ASSERT_TRUE(WaitUntil([&] { return HasRequest(world.Login(), "ServerList"); }, 10000)) << client.Log();
    EXPECT_TRUE(HasRequest(world.Login(), "Login3.asp"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    screen = display.Capture(window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/03-servers.png"));

    // The sample's login reply turns the newer list on; its recommended server is the first.
    const fixtures::UiLayout servers = testsupport::ServerSelectNewLayout();
    click(WindowOrigin::Centred(servers), servers.controls[0]);
    testsupport::FakeGameServer& gate = world.Gate(0).Wire();
    ASSERT_TRUE(gate.WaitForClients(1, std::chrono::milliseconds(30000))) << client.Log();
    // Key exchange, then the ticket login (71 bytes); its accepted answer makes the client ask for the
    // character list, which the gate sends back.
    auto sent = [&gate](uint16_t id, size_t* bodySize = nullptr) {
        for (const auto& message : gate.Received())
            if (message.id == id) {
                if (bodySize) *bodySize = message.body.size();
                return true;
            }
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return sent(0x2001); }, 20000)) << client.Log();
    EXPECT_TRUE(WaitUntil([&] { return sent(0xE002); }, 20000)) << client.Log();
    size_t ticketBytes = 0;
    EXPECT_TRUE(sent(0xE001, &ticketBytes));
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

    display.RequestClose(window);
    EXPECT_EQ(client.WaitForExit(60000), 0) << client.Log();
}

}  // namespace
