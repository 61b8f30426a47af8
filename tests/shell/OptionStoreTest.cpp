/*
 * Exercises CGameOptionStore end to end: option files are built in memory, written to a temporary
 * folder, read by a new store and compared with its fields, and one test compares the bytes a
 * store saves. Other tests cover the default key layout, the display mode list, the gamma ramp and
 * the setters that act outside the store. The fixture redirects the folder lookup and installs a
 * variable manager before a store exists, because the store uses both. Display modes, the gamma
 * ramp and the WINDOWMODE variable are shared beyond a single store, so tests set them explicitly
 * and put back what would outlast them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/CVariableManagerClass.h"
#include "fixtures/OptionFileWriter.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Paths.h"
#include "shell/CGameOptionStore.h"
#include "shell/MemoryBudgets.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"
#include "ui/DefaultKeyBindings.h"
#include "world/CClientProjectShadow.h"

namespace {

using testsupport::OptionFileValues;
using testsupport::WriteOptionFile;

// A file whose every value differs from the defaults and stays inside the ranges.
OptionFileValues DistinctValues() {
    OptionFileValues f;
    // The index is the value's position in the file: 2 is the windowed flag, 3 to 5 the mode, 18
    // and 19 the gamma limit and gamma, 43 the brightness. Other tests overwrite single entries by
    // these numbers, so inserting a value here shifts every index used after it.
    const int32_t v[52] = {0,  0, 1, 1280, 1024, 32,  0,  0,   1, 0,  1,  2, 1,  1,  0,  2,  1, 0,
                           30, 9, 1, 0,    1,    0,   55, 44,  0, 66, 22, 0, 77, 11, 90, 60, 0, 1,
                           8,  5, 3, 20,   15,   -50, 60, -10, 0, 0,  0,  0, 1,  1,  0,  0};
    for (int i = 0; i < 52; ++i) f.values[i] = v[i];
    return f;
}

// Gives each test its own folder and variable manager, so option files and variables do not carry
// over from one test to the next. Stores are locals inside the tests, so they are gone before
// TearDown removes what they depend on.
class OptionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Folder() hands out a shared callable that can be replaced. The current one is copied
        // first so that TearDown can put it back.
        m_SharedFolder = static_cast<const std::function<std::string()>&>(CGameOptionStore::Folder());
        m_Variables = std::make_unique<CVariableManagerClass>();
        CVariableManagerClass::SetInstance(m_Variables.get());
        // The lambda captures this fixture, so it must not stay installed after the fixture is
        // destroyed.
        CGameOptionStore::Folder() = [this] { return m_Dir.Path(); };
    }
    void TearDown() override {
        CGameOptionStore::Folder() = m_SharedFolder;
        // Clears the global pointer while the manager is still alive. m_Variables is destroyed
        // only after TearDown, so the pointer never refers to a deleted object.
        CVariableManagerClass::SetInstance(nullptr);
        win32::SetDisplayModesForTesting({}, {});
    }
    // Writes the name the store's constructor looks for. It has to run before the store is
    // constructed, since loading happens there.
    std::string WriteFile(const std::string& bytes) { return m_Dir.Write("Option.cfg", bytes); }

    testsupport::TempDir m_Dir;
    std::function<std::string()> m_SharedFolder;
    std::unique_ptr<CVariableManagerClass> m_Variables;
};

// Checks loading field by field. A value read one position too early or too late shows up at the
// first field where neighbours differ, while equal neighbours, such as the zeros near the end, can
// hide a shift among themselves.
TEST_F(OptionStoreTest, ReadsEveryFieldOfTheCurrentVersion) {
    WriteFile(WriteOptionFile(1.95f, DistinctValues()));
    CGameOptionStore store(false);
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_EQ(store.m_Windowed, 1);
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 1.0f);
    // The mode waits in the pending fields.
    EXPECT_EQ(store.m_PendingWidth, 1280);
    EXPECT_EQ(store.m_PendingHeight, 1024);
    EXPECT_EQ(store.m_PendingDepth, 32);
    // The current width is still 1024 although the file says 1280: loading fills only the pending
    // mode, and CommitDisplayMode has not been called.
    EXPECT_EQ(store.m_Width, 1024);
    EXPECT_EQ(store.m_ShowFlags[0], 0);
    EXPECT_EQ(store.m_ShowFlags[2], 1);
    EXPECT_EQ(store.m_ShowFlags[3], 0);
    EXPECT_EQ(store.m_Shadows, 1);
    EXPECT_EQ(store.m_DetailLevel, 2);
    EXPECT_EQ(store.m_RenderToTexture, 1);
    EXPECT_EQ(store.m_Bloom, 1);
    EXPECT_EQ(store.m_VideoValue2, 0);
    EXPECT_EQ(store.m_ActorRange, 2);
    EXPECT_EQ(store.m_VideoValue1, 1);
    EXPECT_EQ(store.m_ViewRange, 0);
    EXPECT_EQ(store.m_GammaMax, 30);
    EXPECT_EQ(store.m_Gamma, 9);
    EXPECT_EQ(store.m_VideoValue3, 1);
    EXPECT_EQ(store.m_ExtraRange, 0);
    EXPECT_EQ(store.m_LowestSettings, 1);
    EXPECT_EQ(store.m_MasterOn, 0);
    EXPECT_EQ(store.m_MasterVolume2, 55);
    EXPECT_EQ(store.m_MasterVolume, 44);
    EXPECT_EQ(store.m_MusicOn, 0);
    EXPECT_EQ(store.m_MusicVolume2, 66);
    EXPECT_EQ(store.m_MusicVolume, 22);
    EXPECT_EQ(store.m_SoundOn, 0);
    EXPECT_EQ(store.m_SoundVolume2, 77);
    EXPECT_EQ(store.m_SoundVolume, 11);
    EXPECT_EQ(store.m_PlayerLimitMax, 90);
    EXPECT_EQ(store.m_PlayerLimit, 60);
    EXPECT_EQ(store.m_PlayerLimitAuto, 0);
    EXPECT_EQ(store.m_BloomStrengthMin, 1);
    EXPECT_EQ(store.m_BloomStrengthMax, 8);
    EXPECT_EQ(store.m_BloomStrength, 5);
    EXPECT_EQ(store.m_ContrastMin, 3);
    EXPECT_EQ(store.m_ContrastMax, 20);
    EXPECT_EQ(store.m_Contrast, 15);
    EXPECT_EQ(store.m_BrightnessMin, -50);
    EXPECT_EQ(store.m_BrightnessMax, 60);
    EXPECT_EQ(store.m_Brightness, -10);
    EXPECT_EQ(store.m_DisplaySwitch1, 0);
    EXPECT_EQ(store.m_ListenerFollowsPlayer, 0);
    EXPECT_EQ(store.m_VoicesOn, 0);
    EXPECT_EQ(store.m_VoiceSet1, 0);
    EXPECT_EQ(store.m_VoiceSet0, 1);
    EXPECT_EQ(store.m_BmpScreenshots, 1);
    EXPECT_EQ(store.m_JpegScreenshots, 0);
    EXPECT_EQ(store.m_DisplaySwitch2, 0);
}

// Round trip: the bytes read by one store must come back identical when it saves. This catches a
// field that is written in the wrong place or changed on the way through, which the field checks
// alone would not show.
TEST_F(OptionStoreTest, WritesTheFormatByteForByte) {
    std::string expected = WriteOptionFile(1.95f, DistinctValues());
    ASSERT_EQ(expected.size(), CGameOptionStore::kFileSize);
    WriteFile(expected);
    {
        CGameOptionStore store(false);
        // Without the commit the current mode would still differ from the 1280 x 1024 x 32 in the
        // file, and the saved bytes would not match.
        store.CommitDisplayMode();
        // The store saves when it is destroyed, at the closing brace below. Changing the name
        // first sends that save to a new file, so the comparison cannot succeed by reading the
        // input back.
        store.m_FileName = "Saved.cfg";
    }
    std::string saved;
    ASSERT_TRUE(win32::FileExists(m_Dir.Join("Saved.cfg")));
    FILE* file = std::fopen(m_Dir.Join("Saved.cfg").c_str(), "rb");
    char buffer[512];
    saved.assign(buffer, std::fread(buffer, 1, sizeof(buffer), file));
    std::fclose(file);
    EXPECT_EQ(saved, expected);
}

// Each row gives the expected fields after loading the same values under another version number.
// Reading down a column shows where its group starts: the player limit at 1.8, bloom strength at
// 1.9, brightness at 1.91 and the second display switch at 1.95. Version 1.5 is refused, so its
// row holds only defaults. For 1.7 and 1.8 the gamma limit is 25, neither the default 35 nor the
// 30 in the values.
TEST_F(OptionStoreTest, OlderVersionsFillOnlyTheirGroups) {
    struct Case {
        float version;
        bool loaded;
        int32_t gammaMax, playerLimitMax, bloomStrengthMax, brightness, displaySwitch2;
        int32_t textureDetail;
    };
    // Defaults: gammaMax 35, playerLimitMax 100, bloomStrengthMax 10, brightness 20, switch 1.
    const Case cases[] = {
        {1.5f, false, 35, 100, 10, 20, 1, 2}, {1.7f, true, 25, 100, 10, 20, 1, 2},
        {1.8f, true, 25, 90, 10, 20, 1, 2},   {1.9f, true, 30, 90, 8, 20, 1, 2},
        {1.91f, true, 30, 90, 8, -10, 1, 2},  {1.94f, true, 30, 90, 8, -10, 1, 2},
        {1.95f, true, 30, 90, 8, -10, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OptionFileValues values = DistinctValues();
        // Both legacy values are set to something other than the 2 expected below, so the test
        // shows that they are not taken over whichever version is read.
        values.legacyValue = 7;
        values.textureDetail = 0;
        // The file is written anew for each version before the store is built, because a store
        // saves on destruction and the previous round may have left its own output behind.
        WriteFile(WriteOptionFile(c.version, values));
        CGameOptionStore store(false);
        EXPECT_EQ(store.IsLoaded(), c.loaded);
        EXPECT_EQ(store.m_GammaMax, c.gammaMax);
        EXPECT_EQ(store.m_PlayerLimitMax, c.playerLimitMax);
        EXPECT_EQ(store.m_BloomStrengthMax, c.bloomStrengthMax);
        EXPECT_EQ(store.m_Brightness, c.brightness);
        EXPECT_EQ(store.m_DisplaySwitch2, c.displaySwitch2);
        EXPECT_EQ(store.m_TextureDetail, c.textureDetail);
        EXPECT_EQ(store.m_LegacyValue, 2);
        // The values after the legacy pair land in their fields in a 1.7 file too.
        if (c.loaded) {
            EXPECT_EQ(store.m_SoundVolume, 11);
        }
        m_Dir.Write("Option.cfg", "");
    }
}

TEST_F(OptionStoreTest, AShortFileKeepsWhatItLacks) {
    // Version, windowed, the mode, the four show flags and the shadow flag: 10 values.
    WriteFile(WriteOptionFile(1.95f, DistinctValues(), 10 * 4 + 2));
    // The file ends after 42 bytes: ten whole values of four bytes and half of the eleventh, the
    // detail level. That half value must not be used, so the detail level keeps its default 1
    // instead of becoming 2, and later fields keep their defaults too.
    CGameOptionStore store(false);
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_EQ(store.m_PendingWidth, 1280);
    EXPECT_EQ(store.m_Shadows, 1);
    EXPECT_EQ(store.m_DetailLevel, 1);
    EXPECT_EQ(store.m_MusicVolume, 36);
    EXPECT_EQ(store.m_GammaMax, 35);
}

// The flag is reduced to 0 or 1 instead of being stored as read: 5 becomes 1, while 0 and -5
// become 0. The field, the WINDOWMODE variable and ReadWindowMode must agree on it.
TEST_F(OptionStoreTest, OnlyAPositiveWindowedValueMeansAWindow) {
    for (int32_t windowed : {5, 0, -5}) {
        OptionFileValues values = DistinctValues();
        values.values[2] = windowed;
        WriteFile(WriteOptionFile(1.95f, values));
        CGameOptionStore store(false);
        const float expected = windowed > 0 ? 1.0f : 0.0f;
        EXPECT_EQ(store.m_Windowed, windowed > 0 ? 1 : 0) << windowed;
        EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), expected) << windowed;
        EXPECT_EQ(store.ReadWindowMode(), windowed > 0 ? 1 : 0);
    }
}

// Puts out-of-range numbers into an otherwise valid file. The file still loads, and each bad value
// is corrected by itself or together with the value it belongs to.
TEST_F(OptionStoreTest, HostileValuesAreBroughtIntoRange) {
    OptionFileValues values = DistinctValues();
    values.values[3] = -1;        // width
    values.values[5] = 24;        // depth
    values.values[11] = 1000;     // detail level
    values.values[17] = -7;       // view range
    values.values[18] = 500;      // gammaMax
    values.values[19] = 400;      // gamma
    values.values[25] = -30;      // master volume
    values.values[32] = 1 << 30;  // playerLimitMax
    values.values[33] = 5;        // playerLimit
    values.values[36] = -4;       // bloomStrengthMax below its minimum
    values.values[43] = 150;      // brightness
    WriteFile(WriteOptionFile(1.95f, values));
    CGameOptionStore store(false);
    EXPECT_EQ(store.m_PendingWidth, 1024);
    // The file's height of 1024 is valid, but width and height are replaced as a pair, so a bad
    // width brings the height to 768 as well.
    EXPECT_EQ(store.m_PendingHeight, 768);
    EXPECT_EQ(store.m_PendingDepth, 0);
    EXPECT_EQ(store.m_DetailLevel, 2);
    EXPECT_EQ(store.m_ViewRange, 0);
    EXPECT_EQ(store.m_GammaMax, 35);
    // Gamma is limited by the corrected maximum, not the one in the file: 500 first becomes 35,
    // then 400 is cut to 35. In the opposite order 400 would pass, being below 500.
    EXPECT_EQ(store.m_Gamma, 35);
    EXPECT_EQ(store.m_MasterVolume, 0);
    EXPECT_EQ(store.m_PlayerLimitMax, 1000);
    // The lower bound applies here: 5 is raised to 25.
    EXPECT_EQ(store.m_PlayerLimit, 25);
    EXPECT_EQ(store.m_BloomStrengthMax, store.m_BloomStrengthMin);
    // Brightness is checked where the ramp is built: reported there and drawn as 20.
    EXPECT_EQ(store.m_Brightness, 150);
    // The capture has to exist before ApplyGamma runs, since it collects the report made during
    // that call.
    testsupport::BugReportCapture reports;
    uint16_t before[768];
    win32::GetDeviceGammaRamp(before);
    // The file asked for a window, and the ramp is sent to the display only in full screen, so the
    // variable is switched before ApplyGamma.
    m_Variables->SetFloat("WINDOWMODE", 0.0f);
    store.ApplyGamma();
    EXPECT_EQ(reports.Count("bright :150"), 1u);
    uint16_t shown[768], expected[768];
    CGameOptionStore::BuildGammaRamp(static_cast<float>(store.m_Gamma) * 0.1f,
                                     static_cast<float>(store.m_Contrast) * 0.1f, 20.0f, expected);
    win32::GetDeviceGammaRamp(shown);
    EXPECT_EQ(shown[128], expected[128]);
    // The ramp belongs to the display and not to the store, so the earlier one is put back for the
    // tests that follow.
    win32::SetDeviceGammaRamp(before);
}

// Feeds the store a fixed list of device modes. 1280x800x32 and 1024x768x24 are left out; the rest
// keep the order of the device.
TEST_F(OptionStoreTest, ListsTheSelectableModes) {
    auto mode = [](DWORD w, DWORD h, DWORD bits) {
        win32::DEVMODE m;
        m.dmFields = win32::DM_PELSWIDTH | win32::DM_PELSHEIGHT | win32::DM_BITSPERPEL;
        m.dmPelsWidth = w;
        m.dmPelsHeight = h;
        m.dmBitsPerPel = bits;
        m.dmDisplayFrequency = 60;
        return m;
    };
    win32::DEVMODE fast = mode(800, 600, 32);
    // Same size and depth as the mode before it, with only the refresh rate different. Both stay
    // in the list, and the rate reported for 800x600 is the higher of 60 and 85.
    fast.dmDisplayFrequency = 85;
    win32::SetDisplayModesForTesting({mode(1920, 1080, 32), mode(1280, 800, 32), mode(1280, 1024, 16),
                                      mode(1024, 768, 24), mode(800, 600, 32), fast},
                                     mode(1920, 1080, 32));
    CGameOptionStore store(false);
    std::vector<std::string> listed;
    for (const auto& m : store.GetDisplayModes())
        listed.push_back(std::to_string(m->m_Width) + "x" + std::to_string(m->m_Height) + "x" +
                         std::to_string(m->m_BitsPerPixel));
    EXPECT_EQ(listed, (std::vector<std::string>{"1920x1080x32", "1280x1024x16", "800x600x32", "800x600x32"}));
    ASSERT_NE(store.GetDesktopMode(), nullptr);
    EXPECT_EQ(store.GetDesktopMode()->m_Width, 1920);
    EXPECT_EQ(store.m_DesktopWidth, 1920);
    EXPECT_EQ(store.m_DesktopDepth, 32);
    // Refresh rates come from the store's own list: a size it leaves out has none.
    EXPECT_EQ(CGameOptionStore::GetMaxRefreshRate(800, 600), 85);
    EXPECT_EQ(CGameOptionStore::GetMaxRefreshRate(1280, 800), 0);
    EXPECT_EQ(CGameOptionStore::GetMaxRefreshRate(1024, 768), 0);
    EXPECT_EQ(store.GetKeyBindings().size(), static_cast<size_t>(CGameOptionStore::kDefaultBindingCount));
    EXPECT_EQ(CGameOptionStore::DefaultPlayerLimit(2), 50);
    EXPECT_EQ(CGameOptionStore::DefaultPlayerLimit(7), 1000);
}

TEST_F(OptionStoreTest, KeepsTheDefaultKeyLayoutBesideThePlayersFile) {
    WriteFile(WriteOptionFile(1.95f, DistinctValues()));
    CGameOptionStore store(false);
    const auto layout = store.GetKeyBindings();
    // Six groups of actions, each numbered from its first id without a gap.
    const std::pair<int32_t, int32_t> groups[] = {{0x1000, 20}, {0x2000, 13}, {0x3000, 24},
                                                  {0x4000, 6},  {0x5000, 9},  {0x6000, 12}};
    // Counts 84 ids over the six groups. Comparing this with the size of the layout afterwards
    // also rules out ids outside the groups, which the lookups alone would not notice.
    size_t listed = 0;
    for (const auto& [first, count] : groups)
        for (int32_t i = 0; i < count; ++i, ++listed) EXPECT_TRUE(layout.count(first + i)) << first + i;
    EXPECT_EQ(layout.size(), listed);
    int keyed = 0;
    for (const DefaultKeyBinding& row : kDefaultKeyBindings) {
        EXPECT_EQ(layout.at(row.action), std::make_pair(row.modifier, row.key));
        // A row has a description exactly when it has a key. Of the 84 actions 72 have one, so the
        // other 12 are listed but unbound.
        EXPECT_EQ(row.key != 0, row.what != nullptr) << row.action;
        keyed += row.key != 0;
    }
    EXPECT_EQ(keyed, 72);
    EXPECT_TRUE(CGameOptionStore::KeysUsedTwice(layout).empty());

    // Saving and reading the player's file leaves the layout as it was.
    const int32_t brightness = store.m_Brightness;
    ASSERT_TRUE(store.WriteFile(m_Dir.Join("Option.cfg")));
    ASSERT_TRUE(store.ReadFile(m_Dir.Join("Option.cfg")));
    EXPECT_EQ(store.GetKeyBindings(), layout);
    EXPECT_EQ(store.m_Brightness, brightness);
}

// Layouts map an action id to a modifier and key pair. The result names the later action of a
// clash, so 0x1000 and 0x1001 on the same pair give 0x1001. A key of 0 means unbound and never
// clashes.
TEST_F(OptionStoreTest, AKeyUsedTwiceInOneModeIsFound) {
    using Layout = std::map<int32_t, std::pair<int32_t, int32_t>>;
    struct Case {
        const char* what;
        Layout layout;
        std::vector<int32_t> twice;
    };
    const Case cases[] = {
        {"two window keys", {{0x1000, {0, 23}}, {0x1001, {0, 23}}}, {0x1001}},
        {"another modifier", {{0x1000, {0, 23}}, {0x1001, {56, 23}}}, {}},
        {"unbound actions", {{0x1000, {0, 0}}, {0x1001, {0, 0}}}, {}},
        // Window hotkeys take Ctrl in the key-control mode, the only mode movement keys act in.
        {"movement beside a window key", {{0x1000, {0, 16}}, {0x4000, {0, 16}}}, {}},
        {"movement beside a Ctrl window key", {{0x1000, {29, 16}}, {0x4000, {29, 16}}}, {0x4000}},
        {"movement beside a quick slot", {{0x2000, {0, 2}}, {0x4000, {0, 2}}}, {0x4000}},
    };
    for (const Case& c : cases) EXPECT_EQ(CGameOptionStore::KeysUsedTwice(c.layout), c.twice) << c.what;
}

}  // namespace

// The ramp holds three blocks of 256 words, one for each colour channel, and all three must be
// equal. For index 255 with everything neutral, 255 / 256 x 255 is about 254.004, so the word is
// 254 << 8. With contrast 1.2 and brightness 20 the same index gives about 324.8, which is clamped
// to 255.
TEST_F(OptionStoreTest, GammaRampFollowsExponentContrastAndBrightness) {
    struct Case {
        float g, c, b;
        int index;
        uint16_t word;
    };
    // v = (i / 256) ^ (1 / g) x 255 x c + b, clamped to [0, 255], whole part << 8.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 128, 127 << 8},   // 0.5 x 255 = 127.5
        {1.0f, 1.0f, 0.0f, 255, 254 << 8},   // never reaches 255 without help
        {2.0f, 1.0f, 0.0f, 64, 127 << 8},    // sqrt(0.25) x 255
        {0.7f, 1.2f, 20.0f, 0, 20 << 8},     // brightness lifts black
        {1.0f, 1.2f, 20.0f, 255, 255 << 8},  // clamped high
        {1.0f, 1.0f, -100.0f, 100, 0},       // clamped low
        {0.0f, 1.0f, 0.0f, 128, 127 << 8},   // a zero exponent means 1
    };
    for (const Case& c : cases) {
        uint16_t ramp[768];
        CGameOptionStore::BuildGammaRamp(c.g, c.c, c.b, ramp);
        EXPECT_EQ(ramp[c.index], c.word) << c.g << " " << c.c << " " << c.b << " @" << c.index;
        EXPECT_EQ(ramp[256 + c.index], c.word);
        EXPECT_EQ(ramp[512 + c.index], c.word);
    }
}

TEST_F(OptionStoreTest, GammaReachesTheDisplayOnlyInFullScreen) {
    CGameOptionStore store(false);
    uint16_t identity[768];
    // Multiplying by 0x101 repeats the byte, so 100 becomes 0x6464. Words built by the store have
    // a zero low byte, so this entry cannot be mistaken for one of them.
    for (int i = 0; i < 768; ++i) identity[i] = static_cast<uint16_t>((i % 256) * 0x101);
    win32::SetDeviceGammaRamp(identity);

    m_Variables->SetFloat("WINDOWMODE", 1.0f);
    // 50 is above the limit and is cut to m_GammaMax. In a window both setters still change their
    // fields, but the display must keep the identity ramp.
    store.SetGamma(50);
    store.SetBrightness(40);
    EXPECT_EQ(store.m_Gamma, store.m_GammaMax);
    EXPECT_EQ(store.m_Brightness, 40);
    uint16_t shown[768];
    win32::GetDeviceGammaRamp(shown);
    EXPECT_EQ(shown[100], identity[100]);

    m_Variables->SetFloat("WINDOWMODE", 0.0f);
    // A single setter call in full screen sends a ramp made from all three values, so the gamma
    // and brightness stored while windowed take effect now. Contrast 10 is scaled by 0.1 to 1.0.
    store.SetContrast(10);
    uint16_t expected[768];
    CGameOptionStore::BuildGammaRamp(static_cast<float>(store.m_GammaMax) * 0.1f, 1.0f, 40.0f, expected);
    win32::GetDeviceGammaRamp(shown);
    // The last two indexes fall in the second and third channel blocks, so a ramp that fills only
    // the first block fails.
    for (int i : {0, 37, 128, 255, 256 + 90, 512 + 200}) EXPECT_EQ(shown[i], expected[i]) << i;

    // A contrast outside its range (set around the setter) is reported and drawn as 1.2.
    {
        testsupport::BugReportCapture reports;
        // Writing the field directly skips the setter, which leaves ApplyGamma as the place where
        // the bad value is caught.
        store.m_Contrast = 99;
        store.ApplyGamma();
        EXPECT_EQ(reports.Count("contrast : 99"), 1u);
    }
    CGameOptionStore::BuildGammaRamp(static_cast<float>(store.m_GammaMax) * 0.1f, 1.2f, 40.0f, expected);
    win32::GetDeviceGammaRamp(shown);
    EXPECT_EQ(shown[128], expected[128]);
    win32::SetDeviceGammaRamp(identity);
}

TEST_F(OptionStoreTest, VideoSettersReachTheirReceivers) {
    CGameOptionStore store(false);
    // This object is never passed to the store, so SetShadows has to reach it through shared
    // state.
    CClientProjectShadow shadows(nullptr);
    store.SetShadows(false);
    EXPECT_FALSE(shadows.IsEnabled());
    store.SetShadows(true);
    EXPECT_TRUE(shadows.IsEnabled());

    store.SetActorRange(0);
    EXPECT_EQ(CGameOptionStore::GetActorDrawDistance(), 6000.0f);
    // 7 selects no new distance: the field takes it, but the 6000 set by range 0 stays in force.
    store.SetActorRange(7);  // stored only
    EXPECT_EQ(store.m_ActorRange, 7);
    EXPECT_EQ(CGameOptionStore::GetActorDrawDistance(), 6000.0f);
    store.SetExtraRange(0);
    EXPECT_FALSE(CGameOptionStore::IsExtraRangeOn());
    EXPECT_EQ(CGameOptionStore::GetExtraDrawDistance(), 0.0f);
    store.SetExtraRange(1);
    EXPECT_TRUE(CGameOptionStore::IsExtraRangeOn());
    EXPECT_EQ(CGameOptionStore::GetExtraDrawDistance(), 5000.0f);

    // With the automatic limit on, the value given is ignored for the memory class's default.
    store.m_PlayerLimitAuto = 0;
    // With the automatic limit off the given value counts, though 5 is below the minimum and is
    // raised to it.
    store.SetPlayerLimit(5);
    EXPECT_EQ(store.m_PlayerLimit, store.m_PlayerLimitMin);
    store.SetPlayerLimitAuto(true);
    store.SetPlayerLimit(60);
    EXPECT_EQ(store.m_PlayerLimit, CGameOptionStore::DefaultPlayerLimit(GetMemoryClass()));

    // One switch lowers the whole group and passes the shadow change on to its receiver. It also
    // turns the automatic player limit off, which was on until here; otherwise the limit would
    // stay at the default for the memory class and not drop to the minimum.
    store.SetLowestSettings(true);
    EXPECT_EQ(store.m_Shadows, 0);
    EXPECT_FALSE(shadows.IsEnabled());
    EXPECT_EQ(store.m_DetailLevel, 0);
    EXPECT_EQ(store.m_Bloom, 0);
    EXPECT_EQ(store.m_ViewRange, 0);
    EXPECT_EQ(store.m_PlayerLimitAuto, 0);
    EXPECT_EQ(store.m_PlayerLimit, store.m_PlayerLimitMin);
    EXPECT_EQ(store.m_BloomStrength, store.m_BloomStrengthMin);
    EXPECT_EQ(CGameOptionStore::GetActorDrawDistance(), 6000.0f);
}
