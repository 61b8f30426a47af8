/*
 * Checks a screenshot's file name, the folder chosen for it and the bytes written. The folder
 * cases steer the lookup through environment variables, which a scoped helper puts back
 * afterwards. The format case writes into a temporary folder, reads the files back raw and looks
 * at header fields and single pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/Screenshot.h"
#include "support/TempDir.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first, without a bounds check, so the caller tests the size beforehand.
// The top byte is cast before its shift because a promoted int would overflow from 0x80 up.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Sets a variable for one scope, or removes it when the value is empty, then restores the earlier
// state. Only the name's pointer is kept, so the name must outlive the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_Name(name) {
        // The old value is copied before setenv or unsetenv can invalidate getenv's pointer; m_Had
        // tells an empty variable from an absent one.
        if (const char* old = std::getenv(name)) m_Old = old, m_Had = true;
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_Had = false;
};

TEST(ScreenshotTest, NamesCarryTheTimeWithoutTheYear) {
    ScreenshotTime t;
    t.month = 12, t.day = 3, t.hour = 4, t.minute = 5, t.second = 6, t.millisecond = 7;
    EXPECT_EQ(ScreenshotFileName(t, ".bmp"), "zerav1203040506007.bmp");
    EXPECT_EQ(ScreenshotFileName(t, ".jpg"), "zerav1203040506007.jpg");
}

TEST(ScreenshotTest, TheFolderIsUnderThePicturesFolder) {
    testsupport::TempDir dir;
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", dir.Path() + "/shots/");
        EXPECT_EQ(ScreenshotFolder(), dir.Path() + "/shots/ZeravScreenShot");
    }
    ScopedEnv pictures("XDG_PICTURES_DIR", "");
    ScopedEnv home("HOME", dir.Path());
    ScopedEnv config("XDG_CONFIG_HOME", dir.Path() + "/cfg");
    // No user-dirs.dirs exists yet, so the folder falls back to Pictures under HOME.
    EXPECT_EQ(ScreenshotFolder(), dir.Path() + "/Pictures/ZeravScreenShot");
    dir.Write("cfg/user-dirs.dirs", "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(ScreenshotFolder(), dir.Path() + "/Bilder/ZeravScreenShot");
}

TEST(ScreenshotTest, BothFormatsAreWrittenEachUnderItsOwnExtension) {
    testsupport::TempDir dir;
    ScreenshotTime t;
    t.month = 1, t.day = 2, t.hour = 3, t.minute = 4, t.second = 5, t.millisecond = 600;
    // 3 x 2, top row first: red, green, blue / white, black, grey.
    const std::vector<uint32_t> argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    const std::vector<std::string> written = WriteScreenshotFiles(dir.Path(), t, true, true, argb, 3, 2);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], dir.Path() + "/zerav0102030405600.bmp");
    EXPECT_EQ(written[1], dir.Path() + "/zerav0102030405600.jpg");

    const std::vector<uint8_t> bmp = ReadBytes(written[0]);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 18), 3u);
    EXPECT_EQ(Le32(bmp, 22), 2u);
    // Rows run bottom-up, 4-byte aligned, blue-green-red: the top row is the second in the file.
    const size_t top = Le32(bmp, 10) + 12;
    // Three pixels take 9 bytes, padded to 12, so the second row starts 12 past the pixel data's
    // offset.
    ASSERT_GE(bmp.size(), top + 9);
    EXPECT_EQ(bmp[top + 2], 0xFF);  // red's red
    EXPECT_EQ(bmp[top + 0], 0x00);
    EXPECT_EQ(bmp[top + 4], 0xFF);  // green's green
    EXPECT_EQ(bmp[top + 6], 0xFF);  // blue's blue

    const std::vector<uint8_t> jpg = ReadBytes(written[1]);
    ASSERT_GE(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);

    // Neither format: nothing; a picture that does not match its size: nothing.
    EXPECT_TRUE(WriteScreenshotFiles(dir.Path(), t, false, false, argb, 3, 2).empty());
    // 4 x 2 needs 8 pixels, but argb holds 6.
    EXPECT_TRUE(WriteScreenshotFiles(dir.Path(), t, true, true, argb, 4, 2).empty());
}

}  // namespace
