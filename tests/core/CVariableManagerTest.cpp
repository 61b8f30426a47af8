/*
 * Exercises the variable store from three sides: parsing "setvariable name value" files,
 * converting between text and float, and registering the built-in defaults. The first definition
 * of a name holds against later file entries and registrations, while SetString and SetFloat
 * overwrite it. Loading the config file before registering the defaults is therefore what lets the
 * file win. Config files are written into a TempDir and loaded by path into a new manager.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "core/CVariableManagerClass.h"
#include "support/TempDir.h"

namespace {

using namespace std::string_literals;

struct ConfigCase {
    const char* label;
    std::string file;
    std::vector<std::pair<std::string, std::string>> expected;  // name -> text; "<none>" when absent
};

TEST(CVariableConfigFile, Grammar) {
    const std::string longWord(5000, 'x');
    // The text is read word by word: after the exact keyword the next word is a name and the one
    // after it a value, whatever they say. In "setvariable setvariable 3" the second word is thus
    // the name and 3 its text, while "setvariableX F 4" defines nothing. The s suffix on literals
    // with NUL bytes keeps their full length; without it the conversion to std::string would stop
    // at the first NUL.
    const ConfigCase cases[] = {
        {"first definition wins", "setvariable A 1\nsetvariable A 2\n", {{"A", "1"}}},
        {"end right after the name", "setvariable C 5\nsetvariable D", {{"C", "5"}, {"D", "<none>"}}},
        {"end right after the keyword", "setvariable", {{"setvariable", "<none>"}}},
        {"prose between entries",
         "hello setvariable E 3 world setvariableX F 4 set variable G 1",
         {{"E", "3"}, {"F", "<none>"}, {"G", "<none>"}, {"world", "<none>"}}},
        {"keyword is case-sensitive", "SetVariable M 1", {{"M", "<none>"}}},
        {"no end of line", "setvariable G 7", {{"G", "7"}}},
        {"tabs and CRLF", "\t setvariable\tH\t8\r\n\r\nsetvariable\r\nI\r\n9", {{"H", "8"}, {"I", "9"}}},
        {"lines mean nothing", "setvariable\n\nJ\n\n10", {{"J", "10"}}},
        {"name that is the keyword",
         "setvariable setvariable 3 setvariable K 4",
         {{"setvariable", "3"}, {"K", "4"}}},
        {"binary garbage",
         "\x00\xff\x01setvariable N 1 \xfe\xfd setvariable O 2\x00zz 3"s,
         {{"N", "<none>"}, {"O", "2"}, {"3", "<none>"}}},
        {"NUL ends a name", "setvariable P\x00junk 6"s, {{"P", "6"}}},
        {"overlong word skipped whole", longWord + " setvariable Q 11", {{"Q", "11"}}},
        {"overlong value cut", "setvariable R " + longWord, {{"R", std::string(1023, 'x')}}},
        {"empty file", "", {}},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir dir;
        std::string path = dir.Write("config.cfg", c.file);
        // A manager shared by the cases would keep earlier definitions, and those would win over
        // later ones.
        CVariableManagerClass vars;
        vars.LoadConfigFile(path);
        for (const auto& [name, text] : c.expected) {
            // Absence is checked through FindVariable, since GetString gives an empty text for a
            // missing name too.
            if (text == "<none>") {
                EXPECT_EQ(vars.FindVariable(name), nullptr) << name;
            } else {
                ASSERT_NE(vars.FindVariable(name), nullptr) << name;
                EXPECT_EQ(vars.GetString(name), text) << name;
            }
        }
    }
}

TEST(CVariableConfigFile, MissingFileReadsNothing) {
    testsupport::TempDir dir;
    CVariableManagerClass vars;
    vars.LoadConfigFile(dir.Join("nowhere/config.cfg"));
    EXPECT_EQ(vars.FindVariable("WINDOWMODE"), nullptr);
    EXPECT_EQ(vars.GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_EQ(vars.GetString("WINDOWMODE"), "");
}

// A settings file that is not a regular file reads nothing and returns at once.
TEST(CVariableConfigFile, OnlyRegularFilesAreRead) {
    testsupport::TempDir dir;
    // /dev/zero never reports an end of file, and a plain blocking open of a FIFO for reading
    // waits for a writer, so the file type has to be settled before ordinary reading starts.
    ASSERT_EQ(symlink("/dev/zero", dir.Join("zero.cfg").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.Join("fifo.cfg").c_str(), 0600), 0);
    dir.Write("folder.cfg/keep", "");
    dir.Write("real.cfg", "setvariable LOCALMODE 1\n");
    // Links are judged by their target: this one leads to a regular file and loads, zero.cfg leads
    // to a device and does not.
    ASSERT_EQ(symlink(dir.Join("real.cfg").c_str(), dir.Join("link.cfg").c_str()), 0);
    for (const char* name : {"zero.cfg", "fifo.cfg", "folder.cfg"}) {
        SCOPED_TRACE(name);
        CVariableManagerClass vars;
        vars.LoadConfigFile(dir.Join(name));
        EXPECT_EQ(vars.FindVariable("LOCALMODE"), nullptr);
    }
    CVariableManagerClass vars;
    vars.LoadConfigFile(dir.Join("link.cfg"));
    EXPECT_EQ(vars.GetFloat("LOCALMODE"), 1.0f) << "a link to a regular file is read";
}

TEST(CVariableConfigFile, ReadingStopsAfterOneMegabyte) {
    testsupport::TempDir dir;
    std::string text = "setvariable FIRST 1\n";
    // Pads to six bytes short of 1 MiB: the first line takes 20 bytes, so 1048576 - 20 - 6 =
    // 1048550 spaces follow. Just "setvar" of the second entry falls inside the limit, so its
    // keyword is incomplete and LATE stays undefined.
    text.append((1 << 20) - text.size() - 6, ' ');
    text += "setvariable LATE 1\n";
    CVariableManagerClass vars;
    vars.LoadConfigFile(dir.Write("config.cfg", text));
    EXPECT_EQ(vars.GetFloat("FIRST"), 1.0f);
    EXPECT_EQ(vars.FindVariable("LATE"), nullptr);
}

TEST(CVariableConfigFile, WindowsPathIsFoundCaseInsensitively) {
    testsupport::TempDir dir;
    dir.Write("Config.CFG", "setvariable LOCALMODE 1\n");
    CVariableManagerClass vars;
    // Joined with a backslash and spelled in lower case, while the file was written as Config.CFG;
    // the loader has to resolve both differences.
    vars.LoadConfigFile(dir.Path() + "\\config.cfg");
    EXPECT_EQ(vars.GetFloat("LOCALMODE"), 1.0f);
}

TEST(CVariableText, ReadsNumbersLikeTheWindowsRuntime) {
    // Leading blanks and trailing text are tolerated, and "1e" gives 1 because an exponent without
    // digits is dropped. "0x10", "inf" and "nan" give 0 where C99 strtod would read 16, infinity
    // and NaN, so a plain strtod call cannot stand in for CrtAtof.
    const std::pair<const char*, double> cases[] = {
        {"1", 1.0},      {"-3", -3.0}, {"+.5", 0.5},     {" \t2.5x", 2.5},
        {"1e3", 1000.0}, {"1e", 1.0},  {"2.5e-1", 0.25}, {"on", 0.0},
        {"abc", 0.0},    {".", 0.0},   {"", 0.0},        {"0x10", 0.0},
        {"inf", 0.0},    {"nan", 0.0}, {"-", 0.0},       {"600.000000", 600.0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(CrtAtof(text), value) << text;
}

TEST(CVariableText, IgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the storage behind the returned pointer.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    // The sets and gets all run while the decimal comma is active, and the locale is restored
    // before the checks. Conversions that follow the locale would read 1.5 as 1 and write
    // 2,250000.
    CVariableManagerClass vars;
    vars.SetString("x", "1.5");
    vars.SetFloat("y", 2.25f);
    float x = vars.GetFloat("x");
    std::string y = vars.GetString("y");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, "2.250000");
}

TEST(CVariableManager, SetStringAndSetFloat) {
    CVariableManagerClass vars;
    vars.SetFloat("WINDOWMODE", 1.0f);
    EXPECT_EQ(vars.GetString("WINDOWMODE"), "1.000000");
    EXPECT_EQ(vars.GetFloat("WINDOWMODE"), 1.0f);

    CVariable* record = vars.FindVariable("WINDOWMODE");
    ASSERT_NE(record, nullptr);
    vars.SetString("WINDOWMODE", "0");
    EXPECT_EQ(vars.FindVariable("WINDOWMODE"), record) << "a set keeps the record";
    EXPECT_EQ(record->GetValue(), 0.0f);
    EXPECT_EQ(vars.GetString("WINDOWMODE"), "0");

    // An empty text still defines the variable, which FindVariable can tell from a missing one
    // where GetString cannot.
    vars.SetString("ID", "");
    EXPECT_NE(vars.FindVariable("ID"), nullptr);
    EXPECT_EQ(vars.GetString("ID"), "");
}

TEST(CVariableManager, DuplicateRegistrationIsRefusedAndHandedBack) {
    CVariableManagerClass vars;
    EXPECT_TRUE(vars.RegisterVariable(std::make_unique<CVariable>("rate", "100")));
    // Receives ownership of the rejected record; the stored one keeps its text.
    std::unique_ptr<CVariable> refused;
    EXPECT_FALSE(vars.RegisterVariable(std::make_unique<CVariable>("rate", "2500"), &refused));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetValue(), 2500.0f);
    EXPECT_EQ(vars.GetString("rate"), "100");
}

TEST(CVariableDefaults, RegisteredWithHandles) {
    CVariableManagerClass vars;
    CDefaultCVariables& d = RegisterDefaultCVariables(vars);
    using D = CDefaultCVariables;
    // The last column is a pointer to the member that holds the handle. Texts are compared
    // character by character, so 600.000000 and 200 must keep the form they were registered in.
    const struct {
        const char* name;
        const char* text;
        CVariable* D::*handle;
    } defaults[] = {
        {"timeout", "65", &D::m_pTimeout},
        {"rate", "2500", &D::m_pRate},
        {"pushlatency", "-999", &D::m_pPushLatency},
        {"cl_nopred", "0", &D::m_pNoPred},
        {"cl_nodelta", "0", &D::m_pNoDelta},
        {"cl_upspeed", "200", &D::m_pUpSpeed},
        {"cl_forwardspeed", "600.000000", &D::m_pForwardSpeed},
        {"cl_backspeed", "160.000000", &D::m_pBackSpeed},
        {"cl_sidespeed", "160.000000", &D::m_pSideSpeed},
        {"cl_movespeedkey", "1.5", &D::m_pMoveSpeedKey},
        {"cl_yawspeed", "50", &D::m_pYawSpeed},
        {"cl_pitchspeed", "50", &D::m_pPitchSpeed},
        {"cl_anglespeedkey", "0.5", &D::m_pAngleSpeedKey},
        {"softwaremode", "0", &D::m_pSoftwareMode},
        {"hardwaremode", "1", &D::m_pHardwareMode},
        {"multitexture", "0", &D::m_pMultiTexture},
        {"cameraclipenable", "1", &D::m_pCameraClipEnable},
        {"zfar", "11000", &D::m_pZFar},
        {"xsize", "800", &D::m_pXSize},
        {"ysize", "600", &D::m_pYSize},
        {"hangul.fnt", "1", &D::m_pHangulFnt},
        {"english.fnt", "1", &D::m_pEnglishFnt},
    };
    for (const auto& v : defaults) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(vars.GetString(v.name), v.text);
        ASSERT_NE(d.*v.handle, nullptr);
        EXPECT_EQ(d.*v.handle, vars.FindVariable(v.name));
        EXPECT_EQ((d.*v.handle)->GetName(), v.name);
        EXPECT_EQ((d.*v.handle)->GetValue(), vars.GetFloat(v.name));
    }
    EXPECT_EQ(vars.GetString("WINDOWFULLSCREEN"), "1");
    EXPECT_EQ(vars.GetString("WINDOWMODE"), "") << "defined only by config.cfg";
}

TEST(CVariableDefaults, ConfigFileEntriesWinByNameWhileHandlesKeepTheRefusedDefaults) {
    testsupport::TempDir dir;
    std::string path =
        dir.Write("config.cfg",
                  "setvariable cl_forwardspeed 300\nsetvariable cl_backspeed 90\nsetvariable rate 100\n"
                  "setvariable WINDOWFULLSCREEN 0\n");
    CVariableManagerClass vars;
    // Has to run before the registration: rate is already 100 when its default of 2500 arrives and
    // is refused.
    vars.LoadConfigFile(path);
    CDefaultCVariables& d = RegisterDefaultCVariables(vars);

    const struct {
        const char* name;
        CVariable* CDefaultCVariables::*handle;
        float file, fallback;
    } refused[] = {{"cl_forwardspeed", &CDefaultCVariables::m_pForwardSpeed, 300.0f, 600.0f},
                   {"cl_backspeed", &CDefaultCVariables::m_pBackSpeed, 90.0f, 160.0f},
                   {"rate", &CDefaultCVariables::m_pRate, 100.0f, 2500.0f}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(vars.GetFloat(r.name), r.file);
        ASSERT_NE(d.*r.handle, nullptr);
        // The handle leads to the refused record, which must stay alive although a lookup by name
        // no longer reaches it: cl_forwardspeed is 300 by name and 600 through the handle.
        EXPECT_NE(d.*r.handle, vars.FindVariable(r.name));
        EXPECT_EQ((d.*r.handle)->GetValue(), r.fallback);
    }
    // Movement writes its speed into the handle; the file's text stays what a name lookup reads.
    d.m_pForwardSpeed->SetValue(660.0f);
    EXPECT_EQ(vars.GetFloat("cl_forwardspeed"), 300.0f);

    EXPECT_EQ(vars.GetFloat("WINDOWFULLSCREEN"), 0.0f);
    EXPECT_EQ(d.m_pTimeout, vars.FindVariable("timeout"));
    EXPECT_EQ(d.m_pTimeout->GetValue(), 65.0f);
}

}  // namespace
