/*
 * Feeds typed chat lines to a ChatTestWorld and checks both the answer of Run and its side
 * effects: sent messages, emote actions, opened windows, a dumped file, started effects or warps.
 * The answer alone is not enough, because the table dump and the effect test do their work and
 * still answer false. Each test builds its own world, but grade, sent messages and running effects
 * persist within it. Loops over cases therefore reset that state, or build a new world, before
 * each line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChannelChatWorld.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "fixtures/GameEffectFileWriter.h"
#include "platform/win32/Paths.h"
#include "skill/GameEffectTable.h"
#include "support/TempDir.h"
#include "support/WarpFixtures.h"

namespace {

using chattest::ChatTestWorld;
using chattest::SentChat;

TEST(SlashCommands, LinesWithoutAKnownWordAreRefusedSilently) {
    ChatTestWorld chat;
    chat.player.SetGrade(250);
    // Only a blank ends the command word, so the tab leaves "say\thello" as one unknown word.
    // Words are also matched by case, so "Say" is not "say".
    for (const char* line : {"", " ", "    ", "say\thello", "Say hello", "nosuchword hello"}) {
        EXPECT_FALSE(chat.Run(line)) << '"' << line << '"';
    }
    EXPECT_TRUE(chat.sent.empty());
    EXPECT_TRUE(chat.Run("   say hi")) << "leading blanks are skipped";
    ASSERT_EQ(chat.sent.size(), 1u);
    EXPECT_EQ(chat.sent[0].text, "hi");
}

TEST(SlashCommands, AWordGivenByTwoRowsKeepsTheIdOfTheFirst) {
    // Text 100012 (party) reads like text 100002 (say): the say row comes first in the table.
    chattest::ChatWorldOptions options;
    options.texts = {{100012, "say"}};
    ChatTestWorld chat(options);
    const auto& words = CSlashCommandMgr::GetInstance()->GetCommandMap();
    EXPECT_EQ(words.at("say"), 2);
    EXPECT_EQ(words.at("sit"), 14) << "command 15 repeats command 14's words";
    // The byte escapes keep the key independent of the encoding this source is saved in.
    EXPECT_EQ(words.at("\xB1\xD3\xBC\xD3\xB8\xBB"), 8);
    EXPECT_EQ(words.at("printf_cmd"), 115);
    ASSERT_TRUE(chat.Run("say hi"));
    // Kind 0 is what say sends. Had the later row replaced the first, the line would have gone out
    // as another kind.
    EXPECT_EQ(chat.sent.at(0).kind, 0);
}

TEST(SlashCommands, TheAuthorityGradeGatesCommandIds) {
    ChatTestWorld chat;
    // The cases sit on the edges of the id ranges, such as 24 and 25 for grade 0. Grades are not a
    // ladder: grade 2 is refused id 0, which grade 0 may use, and its ids have a gap, since 38 and
    // 42 pass but 39 does not. Grade 251 is refused id 0 although 250 reaches 115.
    const struct {
        uint8_t grade;
        int32_t id;
        bool allowed;
    } cases[] = {
        {0, 0, true},    {0, 24, true},    {0, 25, false},   {0, 115, false},   {2, 38, true},
        {2, 39, false},  {2, 0, false},    {2, 42, true},    {5, 0, false},     {5, 2, false},
        {11, 49, true},  {11, 50, false},  {250, 115, true}, {250, 117, false}, {251, 0, false},
        {200, 98, true}, {200, 99, false},
    };
    for (const auto& c : cases) {
        // IsCommandAllowed takes only an id, so the grade must be set on the player before asking.
        chat.player.SetGrade(c.grade);
        EXPECT_EQ(CSlashCommandMgr::GetInstance()->IsCommandAllowed(c.id), c.allowed)
            << "grade " << int(c.grade) << " id " << c.id;
    }
    chat.player.SetGrade(5);
    EXPECT_FALSE(chat.Run("say hi")) << "grade 5 may use no command at all";
    chat.player.SetGrade(0);
    EXPECT_TRUE(chat.Run("say hi"));
    // One message after two runs shows that the refused line sent nothing.
    EXPECT_EQ(chat.sent.size(), 1u);
}

TEST(SlashCommands, TableDumpWritesOneLinePerIdWithItsSmallestWord) {
    ChatTestWorld chat;
    const std::string file = chat.env.dir.Join("out.txt");
    chat.player.SetGrade(12);
    EXPECT_FALSE(chat.Run("printf_cmd " + file));
    // This must be checked before the grade 250 run below creates the file.
    EXPECT_FALSE(std::ifstream(file).good()) << "grade 12 may not dump the table";

    chat.player.SetGrade(250);
    EXPECT_FALSE(chat.Run("printf_cmd")) << "no file name";
    EXPECT_FALSE(chat.Run("printf_cmd " + file)) << "the dump itself answers false";
    std::ifstream in(file);
    ASSERT_TRUE(in.good());
    std::map<int32_t, std::string> lines;
    // Starts below zero so that a first row with id 0 still counts as ascending.
    int32_t last = -1;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(" : ");
        ASSERT_NE(colon, std::string::npos) << line;
        const int32_t id = std::stoi(line.substr(0, colon));
        EXPECT_GT(id, last) << "ascending ids, each once";
        last = id;
        // The separator is three characters long, so "2 : all" splits into id 2 and the word
        // "all".
        lines[id] = line.substr(colon + 3);
    }
    EXPECT_EQ(lines.at(2), "all");  // say, s, all, talk, public
    EXPECT_EQ(lines.at(14), "crouch");
    EXPECT_EQ(lines.at(115), "printf_cmd");
    // Its words repeat those of command 14, which keeps them as the earlier row, so no word is
    // left to print for 15.
    EXPECT_EQ(lines.count(15), 0u) << "command 15 has no word";
    EXPECT_TRUE(chat.sent.empty());
}

TEST(SlashCommands, ChannelCommandsSendTheRestOfTheLineAsTyped) {
    ChatTestWorld chat;
    // The window given to Run comes back as the last field of the sent message, which ties a
    // message to the window it was typed in.
    auto* party = chat.Window<CChannelChatWindow>(CPartyChatWindow::kWindowId);
    ASSERT_NE(party, nullptr);
    // The expected kind differs per channel. For kind 5 the first word after the command is the
    // receiver and the rest is text with its inner blanks kept: "w Bob one two  three" sends "one
    // two  three" to Bob.
    const struct {
        const char* line;
        SentChat sent;
    } cases[] = {
        {"say  hello", {0, " hello", "Hero", party}},  // the first blank separates, the second is text
        {"shout hey you", {3, "hey you", "Hero", party}},
        {"p ready?", {1, "ready?", "Hero", party}},
        {"rank up", {17, "up", "Hero", party}},
        {"guild gg", {2, "gg", "Hero", party}},
        {"ally go", {4, "go", "Hero", party}},
        {"w Bob one two  three", {5, "one two  three", "Bob", party}},
        {"\xB1\xD3\xBC\xD3\xB8\xBB Bob hi", {5, "hi", "Bob", party}},
    };
    for (const auto& c : cases) {
        chat.sent.clear();
        EXPECT_TRUE(chat.Run(c.line, party)) << c.line;
        ASSERT_EQ(chat.sent.size(), 1u) << c.line;
        EXPECT_EQ(chat.sent[0], c.sent) << c.line;
    }
    chat.sent.clear();
    for (const char* line : {"say", "say ", "w", "w Bob", "w Bob "}) EXPECT_FALSE(chat.Run(line)) << line;
    EXPECT_TRUE(chat.sent.empty()) << "nothing leaves without a text or a name";
}

TEST(SlashCommands, PersonalShopWaitsForLevel15WhereThatRuleIsOn) {
    // Feature 85 opens the shop and 189 adds the level rule: with both, level 14 is refused and 15
    // passes, while 85 alone lets level 1 in. With 189 alone the shop stays closed even at level
    // 15.
    const struct {
        std::set<uint32_t> features;
        int level;
        bool result, opened;
        const char* line;
    } cases[] = {
        {{85, 189}, 14, false, false, "A personal shop needs level 15."},
        {{85, 189}, 15, true, true, nullptr},
        {{85}, 1, true, true, nullptr},
        {{189}, 15, false, false, "Personal shops are closed on this server."},
    };
    for (const auto& c : cases) {
        // Features are fixed when the world is built, so each case needs a new one.
        ChatTestWorld chat(c.features);
        ASSERT_NE(chat.player.GetStats(), nullptr);
        chat.player.GetStats()->m_Level = static_cast<uint8_t>(c.level);
        EXPECT_EQ(chat.Run("shop"), c.result) << c.level;
        EXPECT_EQ(chat.manager->IsWindowOpen(31), c.opened) << c.level;
        std::string system;  // a long line wraps over rows
        for (const std::string& row : chat.Rows(CSystemChatWindow::kWindowId)) system += row;
        EXPECT_EQ(system, c.line ? c.line : "") << c.level;
    }
}

TEST(SlashCommands, EmotesPlayTheirBasicActionsOnlyWithEmotesOn) {
    {
        ChatTestWorld chat(std::set<uint32_t>{84});
        for (const char* word : {"bow", "laugh", "cry", "angry", "dance", "sit"}) EXPECT_TRUE(chat.Run(word));
        // Comparing the whole list checks the order too: bow plays 13 and sit, the last word,
        // plays 18.
        EXPECT_EQ(chat.partner.actions, (std::vector<int32_t>{13, 14, 15, 16, 17, 18}));
    }
    // The block above has ended the first world, so the two never exist at once.
    ChatTestWorld chat(std::set<uint32_t>{});
    EXPECT_FALSE(chat.Run("bow"));
    EXPECT_TRUE(chat.partner.actions.empty());
}

TEST(SlashCommands, LaterFamiliesAreRefusedUntilBuilt) {
    ChatTestWorld chat;
    chat.player.SetGrade(250);
    for (const char* line : {"cameratest", "viewani list", "teleportal 1 2", "partyout", "statuereset"})
        EXPECT_FALSE(chat.Run(line)) << line;
    EXPECT_TRUE(chat.Run("trade")) << "the trade window's stub takes the request";
}

// The effect test starts game-effect table entries on the local player by category, key and limit.
TEST(SlashCommands, TheEffectTestStartsTableEntriesOnTheLocalPlayer) {
    ChatTestWorld chat;
    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    library.Add(EffectTypeName("fx"), std::make_unique<EffectTemplate>());
    std::vector<fixtures::GameEffectFileRecord> records;
    auto add = [&](const char* type, int32_t owner, int subtype) {
        fixtures::GameEffectFileRecord r;
        // Taken before the record is pushed, so ids run from 1.
        r.effectId = static_cast<uint32_t>(records.size() + 1);
        r.owner = owner;
        r.type = type;
        r.subtype = GameEffectTable::GetSubtypeName(subtype);
        r.effectName = "fx";
        records.push_back(r);
    };
    for (int subtype : {12, 13, 14}) add("GAMEEFFECT_TYPE_SKILL", 5, subtype);
    add("GAMEEFFECT_TYPE_SKILL", 6, 12);
    add("GAMEEFFECT_TYPE_ETC", 2, 60);
    add("GAMEEFFECT_TYPE_MONSTER", 9, 4);
    dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile(records));
    // The file was written just now, so the path index is flushed before the table looks for it.
    win32::FlushPathIndex();
    GameEffectTable table(dir.Join("data"));
    EntityEffectList& effects = *chat.player.GetEffectList();

    // Key 0 matches any owner, so "skill 0" starts the three entries of owner 5 and the one of
    // owner 6. The limit is a last index counted from zero: 1 starts two entries and 2 starts
    // three. The category ignores case. A missing or unreadable key starts nothing for skill,
    // while "all" accepts "-" in its place.
    const struct {
        const char* line;
        uint32_t started;
    } cases[] = {
        {"createeffect skill 5", 3},    {"createeffect SKILL 5 1", 2}, {"createeffect skill 0", 4},
        {"createeffect skill x 1", 0},  {"createeffect skill", 0},     {"createeffect etc 2 x", 1},
        {"createeffect all - 2", 3},    {"createeffect all", 5},       {"createeffect npc 2", 0},
        {"createeffect nonsense 5", 0},
    };
    for (const auto& c : cases) {
        // The count covers everything still running, so entries from the previous case must go
        // first.
        effects.DeleteAll();
        EXPECT_FALSE(chat.Run(c.line)) << c.line;
        EXPECT_EQ(effects.GetEffectCount(), c.started) << c.line;
    }
    EXPECT_FALSE(chat.Run("createeffect close"));
    EXPECT_EQ(effects.GetEffectCount(), 0u);
}

// The portal commands warp to a named portal: online with a report to the server, in local mode alone.
TEST(SlashCommands, PortalCommandsWarpToANamedPortal) {
    ChatTestWorld chat;
    testsupport::PortalFixture portals;
    testsupport::RecordingWarps warps;
    portals.Add("PORTAL_Named", 5000, 400, 5000, 3).Add("RANDOM_PORTAL_Far", 9000, 400, 9000);
    chat.player.SetGrade(250);
    EXPECT_FALSE(chat.Run("teleportal /?"));
    EXPECT_FALSE(chat.Run("teleportal PORTAL_NOWHERE"));
    EXPECT_TRUE(warps.sent.empty());
    chat.Run("teleportal PORTAL_Named");
    ASSERT_EQ(warps.sent.size(), 1u);
    EXPECT_EQ(warps.sent[0].id, 0x1B02);
    // The report carries x, ground height and z: the height is the ground's, not the 400 the
    // portal was added with.
    EXPECT_EQ(warps.sent[0].body, testsupport::WarpBytesF32(5000) +
                                      testsupport::WarpBytesF32(testsupport::FlatEntityWorld::kGround) +
                                      testsupport::WarpBytesF32(5000));

    // The local-mode command needs local mode, finds the name in any case and sends nothing.
    chat.player.SetGrade(0);
    chat.Run("localteleportal random_portal_far");
    // Local mode is still off, so the player stays where the first warp put him.
    EXPECT_FLOAT_EQ(chat.player.GetPosition().x, 5000.0f);
    chat.world.variables.SetFloat("LOCALMODE", 1.0f);
    chat.Run("localteleportal random_portal_far");
    EXPECT_FLOAT_EQ(chat.player.GetPosition().x, 9000.0f);
    // Still the one report from the online warp.
    EXPECT_EQ(warps.sent.size(), 1u);
}

}  // namespace
