#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/win32/Paths.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(Paths, BackslashesAndCaseInsensitiveLookup) {
    TempDir dir;
    std::string real = dir.Write("Data/Text.bin", "abc");
    dir.Write("Data/Sub/Mixed.CFG", "x");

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
    EXPECT_FALSE(win32::DirectoryExists(dir.Path() + "\\data\\text.bin"));
    EXPECT_EQ(win32::FileSize(dir.Path() + "\\data\\TEXT.bin"), 3);
}

TEST(Paths, NewFilesAreFoundAfterTheIndexWasBuilt) {
    TempDir dir;
    dir.Write("Folder/a.txt", "1");
    const std::string folder = dir.Path() + "/Folder";
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(win32::FileExists(dir.Path() + "\\FOLDER\\A.TXT"));
    dir.Write("Folder/Later.txt", "2");
    // File systems with a coarse clock can leave the folder's change time where it was.
    const struct timespec same[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), same, 0), 0);
    EXPECT_TRUE(win32::FileExists(dir.Path() + "\\folder\\later.TXT"));
}

TEST(Paths, DriveRootsMapToTheUserFolder) {
    TempDir dir;
    setenv("ZERAV_DRIVE_ROOT", dir.Path().c_str(), 1);
    EXPECT_EQ(win32::HostPathSyntax("c:\\halixclient.log"), dir.Path() + "/c/halixclient.log");
    EXPECT_EQ(win32::HostPathSyntax("D:\\x\\y"), dir.Path() + "/d/x/y");
    EXPECT_EQ(win32::HostPathSyntax("\\data\\Zerav.txt"), dir.Path() + "/c/data/Zerav.txt");
    FILE* f = win32::OpenFile("c:\\logs\\new.log", "w");
    ASSERT_NE(f, nullptr);
    fputs("hi", f);
    fclose(f);
    EXPECT_EQ(testsupport::ReadWholeFile(dir.Path() + "/c/logs/new.log"), "hi");
    EXPECT_TRUE(win32::FileExists("C:\\LOGS\\NEW.LOG"));
    unsetenv("ZERAV_DRIVE_ROOT");
}

TEST(Paths, NormalizedKey) {
    EXPECT_EQ(win32::NormalizePathKey("\\Data\\\\Text.BIN"), "/data/text.bin");
}
