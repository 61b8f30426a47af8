// The client given a read-only game folder with --data: it plays to the world from there, the option
// changed in the option window is saved to the user's config folder (Option.cfg), F11's picture lands in the
// pictures folder, and afterwards the game folder holds exactly the files and bytes it held before.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/OptionWindowLayouts.h"

namespace e2e {
// Named, not anonymous: the tests are compiled in unity batches.
namespace gamefolder {

namespace fs = std::filesystem;

constexpr uint32_t kOptionPanelColour = 0xFF304878;
constexpr int kOptionLeft = 200;  // the option pages lie at (200, 100)
constexpr int kOptionTop = 100;
constexpr size_t kMusicVolumeAt = 4 + (28 - 2) * 4;  // value 28 of a 1.95 Option.cfg
constexpr int32_t kDefaultMusicVolume = 36;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every entry under the folder: its kind and size, and the bytes of each file (CI runs as root, where a
// read-only folder can still be written: only a comparison shows it was not).
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = "file " + std::to_string(entry.file_size()) + " " +
                            std::to_string(std::hash<std::string>{}(ReadBytes(entry.path().string())));
    }
    return entries;
}

void SetWritable(const std::string& folder, bool writable) {
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::vector<fs::path> paths{folder};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) paths.push_back(entry);
    for (const fs::path& path : paths)
        fs::permissions(path, writable ? fs::perms::owner_write : write,
                        writable ? fs::perm_options::add : fs::perm_options::remove);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

class GameFolderEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under scripts/with-display)";
        const std::string program = ClientProgram();
        if (program.empty()) GTEST_SKIP() << "the client is not built beside the tests";
        m_Display = std::make_unique<testsupport::XDisplayDriver>();
        ASSERT_TRUE(m_Display->Opened());
        m_Game = m_Dir.Join("game");
        m_Home = m_Dir.Join("home");
        const std::string work = m_Dir.Join("work");
        fs::create_directories(m_Home);
        fs::create_directories(work);
        m_World = std::make_unique<testsupport::SampleWorld>(m_Game);
        SetWritable(m_Game, false);
        m_Before = Listing(m_Game);

        ClientStart start;
        start.options = {"--data", m_Game};
        start.workFolder = work;
        start.copyIntoSample = false;
        start.driveRootInSample = false;
        start.environment = {"HOME=" + m_Home,
                             "XDG_CONFIG_HOME=" + m_Home + "/config",
                             "XDG_DATA_HOME=" + m_Home + "/share",
                             "XDG_STATE_HOME=" + m_Home + "/state",
                             "XDG_PICTURES_DIR=",
                             "ZERAV_DRIVE_ROOT=",
                             "ZERAV_DATA="};
        m_Client = std::make_unique<ClientProcess>(*m_World, program, start);
        SetWatchedClient(m_Client.get());
        m_Window = m_Display->WaitForWindow("Zerav", 60000);
        ASSERT_NE(m_Window, 0u) << m_Client->Log();
    }
    void TearDown() override {
        EndToEnd::TearDown();
        if (!m_Game.empty() && fs::exists(m_Game)) SetWritable(m_Game, true);
    }

    std::string m_Game;
    std::string m_Home;
    std::map<std::string, std::string> m_Before;
};

TEST_F(GameFolderEndToEnd, AReadOnlyGameFolderIsPlayedAndTheUsersFilesGoToTheirFolders) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/300-game-folder-world.png"));
    // The first start says where the user's files go.
    EXPECT_NE(m_Client->Log().find("zerav: game files from " + m_Game + "; options in " + m_Home +
                                   "/config/zerav, your files in " + m_Home + "/share/zerav"),
              std::string::npos)
        << m_Client->Log();

    // The option window: the sound page's music volume raised, then OK.
    const Area page{kOptionLeft, kOptionTop, kOptionLeft + 300, kOptionTop + 320};
    const size_t closed = CountColourIn(screen, kOptionPanelColour, page);
    WaitForFrames(34);
    m_Display->PressKey("o");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kOptionPanelColour, page) > closed + 40000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/301-game-folder-options.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const fixtures::UiLayout video = testsupport::OptionVideoLayout();
    const fixtures::UiLayout sound = testsupport::OptionSoundLayout();
    const auto middle = [](const fixtures::UiRecord& control, int dx = 0, int dy = 0) {
        return std::pair<int, int>{kOptionLeft + control.offsetX + dx + control.width / 2,
                                   kOptionTop + control.offsetY + dy + control.height / 2};
    };
    auto [x, y] = middle(video.controls[3]);
    m_Display->Click(m_Window, x, y);
    WaitForFrames(10);
    const fixtures::UiRecord& music = sound.controls[9];
    const fixtures::UiRecord& increase = music.children[2];
    std::tie(x, y) = middle(increase, music.offsetX, music.offsetY);
    for (int i = 0; i < 5; ++i) {
        m_Display->Click(m_Window, x, y);
        WaitForFrames(4);
    }
    std::tie(x, y) = middle(sound.controls[11]);
    m_Display->Click(m_Window, x, y);
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kOptionPanelColour, page) <= closed;
        },
        5000));
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/302-game-folder-option-saved.png"));

    // F11: the picture goes to the pictures folder under the user's home.
    const std::string pictures = m_Home + "/Pictures/ZeravScreenShot";
    m_Display->Key("F11", true);
    WaitForFrames(3);
    m_Display->Key("F11", false);
    EXPECT_TRUE(WaitUntil([&] { return !FilesIn(pictures).empty(); }, 10000)) << m_Client->Log();

    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());

    // The changed option is in the user's config folder.
    const std::string saved = ReadBytes(m_Home + "/config/zerav/Option.cfg");
    ASSERT_GE(saved.size(), kMusicVolumeAt + 4) << m_Client->Log();
    int32_t volume = 0;
    std::memcpy(&volume, saved.data() + kMusicVolumeAt, 4);
    EXPECT_GT(volume, kDefaultMusicVolume);

    // Nothing in the game folder was made, changed or removed.
    const std::map<std::string, std::string> after = Listing(m_Game);
    for (const auto& [name, what] : after) {
        const auto before = m_Before.find(name);
        if (before == m_Before.end())
            ADD_FAILURE() << "made in the game folder: " << name;
        else if (before->second != what)
            ADD_FAILURE() << "changed in the game folder: " << name;
    }
    for (const auto& [name, what] : m_Before)
        if (!after.count(name)) ADD_FAILURE() << "removed from the game folder: " << name;
}

}  // namespace gamefolder
}  // namespace e2e
