/*
 * Exercises the mapping from Windows-style paths to host paths against real files in temporary
 * folders. Lookups match existing names without regard to case, drive letters become folders under
 * a root named by an environment variable, and once a game folder is set, writes into it go to
 * per-user folders instead. The game folder and the environment variables belong to the whole
 * process, so they have to be set before the paths are asked for and put back afterwards, or a
 * later test would see redirected paths.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(Paths, BackslashesAndCaseInsensitiveLookup) {
    TempDir dir;
    std::string real = dir.Write("Data/Text.bin", "abc");
    dir.Write("Data/Sub/Mixed.CFG", "x");

    // Expected paths use the spelling on disk, not the spelling asked for. Separators may be of
    // either kind, and a doubled one counts once: "\data\\sub" gives "/Data/Sub".
    struct Case {
        std::string in;
        std::string want;
    } cases[] = {
        {dir.Path() + "\\data\\text.bin", real},
        {dir.Path() + "\\DATA\\TEXT.BIN", real},
        {dir.Path() + "/Data/Text.bin", real},
        {dir.Path() + "\\data\\\\sub\\mixed.cfg", dir.Path() + "/Data/Sub/Mixed.CFG"},
        // Missing components keep their spelling after the last match.
        {dir.Path() + "\\data\\Missing\\File.txt", dir.Path() + "/Data/Missing/File.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::HostPath(c.in), c.want) << c.in;
    EXPECT_TRUE(win32::FileExists(dir.Path() + "\\DATA\\text.BIN"));
    EXPECT_FALSE(win32::FileExists(dir.Path() + "\\data\\nothing.bin"));
    EXPECT_TRUE(win32::DirectoryExists(dir.Path() + "\\data\\SUB"));
    // The name does exist, but as a file, so finding it is not enough for a folder check.
    EXPECT_FALSE(win32::DirectoryExists(dir.Path() + "\\data\\text.bin"));
    EXPECT_EQ(win32::FileSize(dir.Path() + "\\data\\TEXT.bin"), 3);
}

TEST(Paths, NewFilesAreFoundAfterTheIndexWasBuilt) {
    TempDir dir;
    dir.Write("Folder/a.txt", "1");
    const std::string folder = dir.Path() + "/Folder";
    struct stat st {};
    // The times are taken before the first lookup, which may index the folder, and before the
    // second file is added.
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(win32::FileExists(dir.Path() + "\\FOLDER\\A.TXT"));
    dir.Write("Folder/Later.txt", "2");
    // File systems with a coarse clock can leave the folder's change time where it was.
    const struct timespec same[2] = {st.st_atim, st.st_mtim};
    // Adding Later.txt moved the folder's modification time; setting it back makes the folder look
    // unchanged by that clock. A lookup that trusted this time alone would keep its old list and
    // miss the new file.
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), same, 0), 0);
    EXPECT_TRUE(win32::FileExists(dir.Path() + "\\folder\\later.TXT"));
}

TEST(Paths, DriveRootsMapToTheUserFolder) {
    TempDir dir;
    setenv("ZERAV_DRIVE_ROOT", dir.Path().c_str(), 1);
    // The drive letter becomes a lower-case folder, so "D:" gives "/d", while the rest keeps its
    // spelling. A rooted path without a drive, as in the third check, counts as drive c.
    EXPECT_EQ(win32::HostPathSyntax("c:\\halixclient.log"), dir.Path() + "/c/halixclient.log");
    EXPECT_EQ(win32::HostPathSyntax("D:\\x\\y"), dir.Path() + "/d/x/y");
    EXPECT_EQ(win32::HostPathSyntax("\\data\\Zerav.txt"), dir.Path() + "/c/data/Zerav.txt");
    // Neither "c" nor "logs" has been created under the root, so opening for writing has to make
    // the missing parent folders.
    FILE* f = win32::OpenFile("c:\\logs\\new.log", "w");
    ASSERT_NE(f, nullptr);
    fputs("hi", f);
    fclose(f);
    EXPECT_EQ(testsupport::ReadWholeFile(dir.Path() + "/c/logs/new.log"), "hi");
    EXPECT_TRUE(win32::FileExists("C:\\LOGS\\NEW.LOG"));
    unsetenv("ZERAV_DRIVE_ROOT");
}

TEST(Paths, NormalizedKey) {
    // The key is for comparing names: lower case, forward slashes, and a run of separators reduced
    // to one.
    EXPECT_EQ(win32::NormalizePathKey("\\Data\\\\Text.BIN"), "/data/text.bin");
}

namespace {

// A game folder set apart from the program, with the user's three folders under a home of the test's.
struct GameFolderScope {
    // Members are built before the constructor body runs and destroyed after the destructor body,
    // so both folders exist for as long as the settings point at them.
    TempDir game;
    TempDir home;
    GameFolderScope() {
        setenv("XDG_CONFIG_HOME", home.Join("config").c_str(), 1);
        setenv("XDG_DATA_HOME", home.Join("share").c_str(), 1);
        setenv("ZERAV_DRIVE_ROOT", home.Join("state").c_str(), 1);
        win32::SetGameFolder(game.Path());
    }
    ~GameFolderScope() {
        win32::SetGameFolder("");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("ZERAV_DRIVE_ROOT");
    }
};

// A failed ASSERT leaves this helper, not the calling test, which then goes on to its own checks.
void WriteThrough(const std::string& path, const char* text) {
    FILE* f = win32::OpenFile(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    fputs(text, f);
    fclose(f);
}

}  // namespace

TEST(Paths, TheUserFoldersFollowXdgAndFallBackUnderHome) {
    const char* saved[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"};
    std::string kept[3];
    // The text is copied at once because the pointer from getenv need not survive the setenv calls
    // below.
    for (int i = 0; i < 3; ++i) kept[i] = getenv(saved[i]) ? getenv(saved[i]) : "";
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_DATA_HOME", "relative/share", 1);  // not absolute: ignored, as XDG asks
    EXPECT_EQ(win32::ConfigFolder(), "/home/player/.config/zerav");
    EXPECT_EQ(win32::UserDataFolder(), "/home/player/.local/share/zerav");
    // The trailing slash must not be doubled in the result, which is "/xdg/config/zerav".
    setenv("XDG_CONFIG_HOME", "/xdg/config/", 1);
    setenv("XDG_DATA_HOME", "/xdg/share", 1);
    EXPECT_EQ(win32::ConfigFolder(), "/xdg/config/zerav");
    EXPECT_EQ(win32::UserDataFolder(), "/xdg/share/zerav");
    for (int i = 0; i < 3; ++i) {
        // An empty saved value stands for a variable that was not set, so it is removed again
        // instead of being set to nothing.
        if (kept[i].empty())
            unsetenv(saved[i]);
        else
            setenv(saved[i], kept[i].c_str(), 1);
    }
}

TEST(Paths, WritesIntoTheGameFolderLandInTheUserFoldersAndAreReadBack) {
    GameFolderScope scope;
    const std::string game = scope.game.Path();
    scope.game.Write("Option.cfg", "shipped options");
    scope.game.Write("Data/Text.bin", "text");
    // Without write permission on the top folder, a write that is not redirected fails for an
    // ordinary user instead of passing unnoticed.
    chmod(game.c_str(), 0555);
    // The game takes its files from "beside the program": the game folder; the program stays where it is.
    EXPECT_EQ(win32::GetModuleFolder(), game);
    EXPECT_NE(win32::GetExecutableFolder(), game);

    // The kind of file picks the folder: .cfg and .set go to config, the .dmp to the state folder,
    // the rest to share. Names that exist in the game folder lend their spelling, so "option.cfg"
    // lands as "Option.cfg", while "config.cfg" has no counterpart there and stays as written.
    struct Case {
        std::string written;  // as the game names it
        std::string landsAt;  // under the test's home
    } cases[] = {
        {game + "\\option.cfg", "config/zerav/Option.cfg"},
        {game + "\\config.cfg", "config/zerav/config.cfg"},
        {game + "\\12345.set", "config/zerav/12345.set"},
        {game + "\\zvmini.dmp", "state/zvmini.dmp"},
        {game + "\\ID.dat", "share/zerav/ID.dat"},
        {game + "\\data\\memo\\1.txt", "share/zerav/Data/memo/1.txt"},
        // A relative path is taken from the working folder, here the game folder.
        {"chat\\today.txt", "share/zerav/chat/today.txt"},
    };
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(game.c_str()), 0);
    for (const Case& c : cases) {
        const std::string want = scope.home.Join(c.landsAt);
        // Asked before the write, when the user's copy does not exist yet; HostPath is asked after
        // it, when the copy has to be found.
        EXPECT_EQ(win32::WritableHostPath(c.written), want) << c.written;
        WriteThrough(c.written, "mine");
        EXPECT_EQ(testsupport::ReadWholeFile(want), "mine") << c.written;
        // Read back through the game's own name, in any case.
        EXPECT_EQ(win32::HostPath(c.written), want) << c.written;
    }
    // The working folder is shared by the whole process and must not stay in a temporary folder.
    EXPECT_EQ(chdir(cwd), 0);

    // The game's own files are read where they are, the user's copy first, and none was touched.
    EXPECT_EQ(win32::HostPath(game + "\\DATA\\text.bin"), game + "/Data/Text.bin");
    EXPECT_EQ(testsupport::ReadWholeFile(game + "/Option.cfg"), "shipped options");
    FILE* f = win32::OpenFile(game + "\\OPTION.CFG", "rb");
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    // The buffer has room for the 15 bytes of the shipped text, so reading the wrong file would
    // give 15 here, not 4.
    EXPECT_EQ(fread(text, 1, sizeof(text) - 1, f), 4u);
    fclose(f);
    EXPECT_STREQ(text, "mine");
    EXPECT_NE(access((game + "/ID.dat").c_str(), F_OK), 0);
    EXPECT_NE(access((game + "/chat").c_str(), F_OK), 0);

    // Paths outside the game folder, and ".." out of it, are left alone.
    EXPECT_EQ(win32::WritableHostPath(scope.home.Join("other.txt")), scope.home.Join("other.txt"));
    // The exact spelling of the result is left open; what counts is that it does not lead into the
    // user's folders.
    EXPECT_EQ(win32::WritableHostPath(game + "/../outside.txt").find(scope.home.Path()), std::string::npos);
    // Descriptor opens and deletions follow the same redirection as OpenFile, so the log is
    // created and later removed under the state folder.
    const int fd = win32::OpenFd(game + "\\logs\\client.log", O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(access(scope.home.Join("state/logs/client.log").c_str(), F_OK), 0);
    EXPECT_TRUE(win32::DeleteFile(game + "\\logs\\client.log"));
    EXPECT_NE(access(scope.home.Join("state/logs/client.log").c_str(), F_OK), 0);
    // Entries can be removed only from a writable folder, so the mode goes back before the
    // temporary folder is cleaned up.
    chmod(game.c_str(), 0755);
}

TEST(Paths, WithoutAGameFolderWritesStayInPlace) {
    TempDir dir;
    // An empty name switches redirection off; with a game folder set, Option.cfg would have gone
    // to the config folder.
    win32::SetGameFolder("");
    EXPECT_EQ(win32::GameFolder(), "");
    WriteThrough(dir.Path() + "\\Option.cfg", "here");
    EXPECT_EQ(testsupport::ReadWholeFile(dir.Path() + "/Option.cfg"), "here");
    EXPECT_EQ(win32::WritableHostPath(dir.Path() + "\\Option.cfg"), dir.Path() + "/Option.cfg");
}
