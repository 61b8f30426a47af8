#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/ConsoleManagerClass.h"
#include "core/DebugTrace.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

namespace {

// The item log uses the process-wide switch; each test sets its key and puts everything back.
class ItemLog : public ::testing::Test {
protected:
    void SetUp() override {
        m_Path = m_Dir.Join("ZeravItem.log");
        SetItemLogPath(m_Path.c_str());
    }
    void TearDown() override {
        CloseItemLog();
        SetItemLogPath(nullptr);
        CFeatureSwitch::Instance().SetVersionKey("ZV_0.0.0.0");
    }
    std::string Contents() const { return testsupport::ReadWholeFile(m_Path); }
    bool Exists() const { return std::filesystem::exists(m_Path); }

    testsupport::TempDir m_Dir;
    std::string m_Path;
};

TEST_F(ItemLog, NothingWhileFeatureOff) {
    for (const char* key : {"ZV_0.0.0.0", "ZV_1.0.0.0", "ZV_9.0.0.0", "ZV_6.6.6.6"}) {
        CFeatureSwitch::Instance().SetVersionKey(key);
        WriteItemLog("Try Composition Item\n");
        OpenItemLog();
        EXPECT_FALSE(Exists()) << key;
        EXPECT_FALSE(IsItemLogOpen()) << key;
    }
}

TEST_F(ItemLog, WritesFormattedTextAsItStands) {
    CFeatureSwitch::Instance().SetVersionKey("ZV_1.1.0.0");
    WriteItemLog("SetCurStack: %s, id:%u, curstack:%d [%s]\n", "Potion 50%s%n", 7u, 3, "Net");
    WriteItemLog("Try Composition Item Result true\n");
    EXPECT_EQ(Contents(),
              "SetCurStack: Potion 50%s%n, id:7, curstack:3 [Net]\nTry Composition Item Result true\n");

    CloseItemLog();
    const std::string longName(3000, 'n');
    WriteItemLog("%s", longName.c_str());
    EXPECT_EQ(Contents(), std::string(1023, 'n')) << "a reopened log starts empty; texts are cut to 1023";
}

TEST_F(ItemLog, ResetEmptiesOnlyAnOpenLog) {
    m_Dir.Write("ZeravItem.log", "from an earlier run\n");
    ResetItemLog();
    EXPECT_EQ(Contents(), "from an earlier run\n");

    CFeatureSwitch::Instance().SetVersionKey("ZV_9.9.9.9");
    OpenItemLog();
    EXPECT_TRUE(IsItemLogOpen());
    EXPECT_EQ(Contents(), "") << "each opening empties the file";
    WriteItemLog("UnEquip Ret:%d EquipSlot:%d Item NULL\n", 1, 4);
    EXPECT_EQ(Contents(), "UnEquip Ret:1 EquipSlot:4 Item NULL\n");
    ResetItemLog();
    EXPECT_FALSE(IsItemLogOpen());
    EXPECT_EQ(Contents(), "");
}

TEST_F(ItemLog, TheConsoleManagerOpensTheLogOnlyWhileFeatureSevenIsOn) {
    {
        ConsoleManagerClass console(150, 350, 20, 5);
        EXPECT_FALSE(IsItemLogOpen()) << "no edition chosen yet";
    }
    m_Dir.Write("ZeravItem.log", "earlier run");
    CFeatureSwitch::Instance().SetVersionKey("ZV_9.9.9.9");
    ConsoleManagerClass console(150, 350, 20, 5);
    EXPECT_TRUE(IsItemLogOpen());
    EXPECT_EQ(Contents(), "") << "opening empties the file";
}

TEST_F(ItemLog, UnwritableLogIsSkippedAndRetried) {
    CFeatureSwitch::Instance().SetVersionKey("ZV_9.9.9.9");
    std::filesystem::create_directories(m_Path);  // a folder where the file should be
    WriteItemLog("lost\n");
    EXPECT_FALSE(IsItemLogOpen());
    std::filesystem::remove(m_Path);
    WriteItemLog("kept\n");
    EXPECT_EQ(Contents(), "kept\n");
}

}  // namespace

TEST(DebugPrintLevels, TheVariablePicksTheChatLineAndTheDebuggerOutput) {
    CVariableManagerClass variables;
    CVariableManagerClass* saved = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    std::vector<std::string> logged;
    SetClientLogSink([&](std::string_view line) { logged.emplace_back(line); });
    SetClientLogToStderr(false);
    testsupport::RecordingChat chat;
    const struct {
        const char* level;
        bool toChat, toDebugger;
    } cases[] = {{"4", true, true},   {"2", true, false},  {"1", false, true},
                 {"3", false, false}, {"0", false, false}, {"on", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        variables.SetString("KwibPrint", c.level);
        chat.lines.clear();
        chat.kinds.clear();
        logged.clear();
        DebugPrint("pkpoint:3");
        DebugPrintLine(nullptr);
        EXPECT_EQ(chat.lines, c.toChat ? std::vector<std::string>{"pkpoint:3"} : std::vector<std::string>{});
        if (c.toChat) {
            EXPECT_EQ(chat.kinds, std::vector<int>{12});
        }
        EXPECT_EQ(logged.size(), c.toDebugger ? 1u : 0u);
        if (c.toDebugger && !logged.empty()) {
            EXPECT_NE(logged[0].find("pkpoint:3"), std::string::npos);
        }
    }
    SetClientLogSink(nullptr);
    SetClientLogToStderr(true);
    CVariableManagerClass::SetInstance(saved);
}
