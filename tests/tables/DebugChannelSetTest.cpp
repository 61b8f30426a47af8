#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TableWriter.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CDebugChannelSet.h"
#include "tables/CTextTable.h"

namespace fx = testsupport::tables;

namespace {

// The keywords come from the text table; the chat window set is faked (it lies above the tables).
class DebugChannelSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        const char* keywords[] = {"/dbg", "/dbg1", "/dbg2", "/dbg3"};
        for (int i = 0; i < 4; ++i) texts.AppendRecord(fx::TextRecord(1905270 + i, keywords[i]));
        texts.WriteTo(dir.Join("Text.bin"));
        dir.Write("UIText.bin", "");
        table = std::make_unique<CTextTable>(dir.Path().c_str());
        saved = g_pTextTable;
        g_pTextTable = table.get();
    }
    void TearDown() override {
        g_pTextTable = saved;
        CDebugChannelSet::Rebuild(nullptr);
    }

    testsupport::TempDir dir;
    std::unique_ptr<CTextTable> table;
    CTextTable* saved = nullptr;
    testsupport::RecordingChat chat;
};

TEST_F(DebugChannelSetTest, PublicVersionsNeverEnableAChannel) {
    CDebugChannelSet set("ZV_1.0.0.0");
    EXPECT_FALSE(set.IsInternalVersion());
    EXPECT_TRUE(set.GetKeywords().empty());
    for (const char* text : {"/dbg1", "/dbg2", "/dbg"}) set.ToggleChannel(text);
    for (int id = 0; id < 4; ++id) EXPECT_FALSE(set.IsEnabled(id)) << id;
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(DebugChannelSetTest, KeywordsToggleAndListChannelsOnAnInternalVersion) {
    CDebugChannelSet set("ZV_9.9.9.9");
    set.ToggleChannel("/dbg2");
    EXPECT_TRUE(set.IsEnabled(2));
    set.ToggleChannel("/dbg2");
    EXPECT_FALSE(set.IsEnabled(2));
    set.ToggleChannel("/DBG2");  // keywords compare exactly
    set.ToggleChannel("/dbg3");
    set.ToggleChannel("/dbg1");
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"/dbg2 OK", "/dbg2 CANCEL", "/dbg3 OK", "/dbg1 OK"}));
    chat.lines.clear();
    chat.kinds.clear();
    set.ToggleChannel("/dbg");
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"/dbg1", "/dbg3"}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{0, 0}));
}

TEST_F(DebugChannelSetTest, TheLoginReplyBuildsTheProcessWideSet) {
    CDebugChannelSet::Rebuild(nullptr);
    EXPECT_FALSE(CDebugChannelSet::IsChannelOn(1)) << "no set before the first login reply";
    const std::string key = "ZV_7.7.7.7";
    CDebugChannelSet::Rebuild(&key);
    ASSERT_NE(CDebugChannelSet::GetInstance(), nullptr);
    CDebugChannelSet::GetInstance()->ToggleChannel("/dbg1");
    EXPECT_TRUE(CDebugChannelSet::IsChannelOn(1));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"/dbg1 OK"});
}

// A second login reply builds the set again; the channels switched on stay on (for an internal version).
TEST_F(DebugChannelSetTest, ALaterLoginKeepsTheChannelsSwitchedOn) {
    const std::string internal = "ZV_9.9.9.9", outside = "ZV_1.0.0.0";
    CDebugChannelSet::Rebuild(&internal);
    CDebugChannelSet::GetInstance()->ToggleChannel("/dbg3");
    CDebugChannelSet::Rebuild(&internal);
    EXPECT_TRUE(CDebugChannelSet::IsChannelOn(3));
    CDebugChannelSet::Rebuild(&outside);
    EXPECT_FALSE(CDebugChannelSet::IsChannelOn(3)) << "a public version reports nothing";
    CDebugChannelSet::Rebuild(&internal);
    EXPECT_TRUE(CDebugChannelSet::IsChannelOn(3));
}

}  // namespace
