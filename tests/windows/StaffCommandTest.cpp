// The staff slash commands and the operators' replies: each request leaves through the real dispatcher
// and its catalogue writer to the scripted server, byte for byte; each reply arrives from the server
// through the production registration and prints in the chat windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChatTestWorld.h"
#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "shell/CompositionRoot.h"
#include "support/ChatSample.h"
#include "support/MinimapImages.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/OperatorMessages.h"
#include "world/HCamera.h"

namespace {

using chattest::ChatWorld;
using chattest::Tx;

// A request body written field by field.
struct Body {
    // Fields lie in call order with no gaps between them, and the adders return the body so that a
    // record reads as one chain. A ranking record of Name 18, Name 21 and U16 takes 41 bytes.
    ByteWriter w;
    // Fills a field of fixed width whatever the length of the name, so the fields behind it keep
    // their place.
    Body& Name(const std::string& s, size_t field) {
        w.FixedString(s, field);
        return *this;
    }
    Body& U8(int v) {
        // The cast keeps the low 8 bits: 300 becomes 44, since 300 - 256 = 44.
        w.U8(static_cast<uint8_t>(v));
        return *this;
    }
    Body& U16(int v) {
        // The cast keeps the low 16 bits, so 0xFFFF can be passed as an int.
        w.U16(static_cast<uint16_t>(v));
        return *this;
    }
    Body& I16(int v) {
        w.I16(static_cast<int16_t>(v));
        return *this;
    }
    Body& U32(uint32_t v) {
        w.U32(v);
        return *this;
    }
    Body& I32(int32_t v) {
        w.I32(v);
        return *this;
    }
    Body& I64(int64_t v) {
        w.I64(v);
        return *this;
    }
    Body& F32(float v) {
        w.F32(v);
        return *this;
    }
    Body& Text(const std::string& s) {
        // Writes the bare bytes, with neither a length nor a closing zero. Callers that need a
        // length put it in front themselves, as the notice cases do with U16.
        w.Bytes(s.data(), s.size());
        return *this;
    }
    // Built from the byte range and not from a C string, so zero bytes inside the body survive and
    // count in comparisons.
    std::string Str() const { return std::string(w.Bytes().begin(), w.Bytes().end()); }
};

// The chat world with a staff player (grade 250), a second player Bob to aim at and a command
// manager of its own. Commands are run as lines through slash, and printed answers are read from
// the system window.
class StaffWorld : public ChatWorld {
protected:
    // The decimal digits matter: "summon" without an argument sends this id as the text "1234".
    static constexpr uint32_t kBobId = 1234;

    void SetUp() override {
        // The command words and reply texts are added before the manager is made. The teleport
        // test further down keeps to the same order with a manager of its own.
        for (const auto& [id, text] : testsupport::SampleSlashCommandTexts()) AddText(id, text);
        for (int32_t id : {110085, 522, 1102, 2130, 2342, 7608, 110056, 1905231, 1905232, 1905233, 1905248,
                           1905249, 1905250, 1905251, 1905252})
            AddText(id, Tx(id));
        ChatWorld::SetUp();
        InstallMessageReaders();  // the production registration, the operators' family with it
        slash = std::make_unique<CSlashCommandMgr>(nullptr);
        // High enough for the commands tested here; tests about grades lower it themselves.
        hero.SetGrade(250);
        const HalixID2 bobKey(0x30100, kBobId);
        D3DXVECTOR3 pos(1100, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
        bob.Setup(&bobKey, "Bob", &pos, &rot, &scale, 0, StateID(0x60006));
        // The graph gets the address of a member of this fixture, so TearDown has to take Bob out
        // again before the fixture is destroyed.
        world.graph.AddEntity(&bob);
    }
    void TearDown() override {
        world.graph.RemoveEntity(&bob);
        slash.reset();
        // The server clock is reached through free functions and not through the fixture, so an
        // offset set by one test would carry over into the next.
        ResetServerTime();
        ChatWorld::TearDown();
    }

    // Sets only the pending target, the one the commands without a name fall back on.
    void TargetBob() { hero.GetBioticTarget().SetPendingTarget(bob.GetID()); }

    // Runs the line and returns what reached the server for it. A sync request ("/entityinfo 1", a
    // request of its own) follows, so a refused line shows as nothing before the sync.
    std::vector<testsupport::FakeMessage> SentFor(const std::string& line) {
        // Counts what has arrived so far, so that the result can leave out the messages of earlier
        // lines.
        const size_t before = server.Received().size();
        slash->ExecuteCommand(line.c_str(), nullptr);
        // No case uses the id 424242, so this request marks the end of whatever the line under
        // test sent. It needs a grade that may use the command; the test that lowers the grade to
        // 12 relies on that.
        slash->ExecuteCommand("entityinfo 424242", nullptr);
        disposer.ReceivePackets(3);
        // Waits for one message more than before, as the sync request arrives even when the line
        // itself is refused.
        server.WaitForMessages(before + 1);
        std::vector<testsupport::FakeMessage> got;
        for (size_t wait = 0; wait < 200; ++wait) {
            got = server.Received();
            // Id and body are both compared, because a tested "entityinfo 77" goes out under
            // 0x1B07 too. The loop gives the network up to 200 rounds of 5 ms, about a second.
            if (!got.empty() && got.back().id == 0x1B07 && got.back().body == Body().I32(424242).Str()) break;
            disposer.ReceivePackets(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(got.empty());
        // Takes off the sync request, which leaves the line's own messages from index before
        // onwards.
        if (!got.empty()) got.pop_back();
        return std::vector<testsupport::FakeMessage>(got.begin() + static_cast<long>(before), got.end());
    }

    std::vector<std::string> SystemTexts() const { return Texts(system); }

    CPlayer bob;
    std::unique_ptr<CSlashCommandMgr> slash;
};

TEST_F(StaffWorld, EachCommandSendsItsRequestByteForByte) {
    // Three of the commands below depend on these switches; the test of the feature switches shows
    // them refused with all three off.
    testsupport::ScopedFeatures features({{31, 1}, {148, 1}, {42, 1}});
    TargetBob();
    // Exactly the longest notice accepted. The test of malformed lines sends 161 characters and
    // expects nothing.
    const std::string notice160(160, 'n');
    // Several cases sit on a limit. Kick cuts 26 letters to 20, and warvalues cuts 21 to 17 for
    // its 18-byte field, whereas presentring sends an empty name for 20 letters instead of a cut
    // one. In setlevel and setclock, 300 leaves as 44, its low 8 bits. The money amount is the
    // largest accepted, one less than the 100000000000000 refused in the next test. The letter c
    // in warset goes out as 3.
    const struct {
        std::string line;
        uint16_t id;
        std::string body;
    } cases[] = {
        // Named players: underscores become blanks, names are cut to their bound.
        {"summon Long_Name", 0x1B01, Body().Name("Long Name", 29).Str()},
        {"summon", 0x1B01, Body().Name("1234", 29).Str()},  // the pending target's id in decimal
        {"kick", 0x1B03, Body().Name("Bob", 29).Str()},     // the pending target's name
        {"kick abcdefghijklmnopqrstuvwxyz", 0x1B03, Body().Name("abcdefghijklmnopqrst", 29).Str()},
        {"mute Ann_B 600", 0x1F1B, Body().Name("Ann_B", 21).I32(600).Str()},  // underscores kept
        {"setlevel Ann 300", 0x1B08, Body().Name("Ann", 29).U8(44).Str()},    // the low 8 bits
        {"entityinfo 77", 0x1B07, Body().I32(77).Str()},
        {"entityinfo", 0x1B07, Body().I32(kBobId).Str()},
        {"hideplayer on", 0x1B17, Body().Name("Bob", 29).U8(1).Str()},
        {"hideplayer Annabel off", 0x1B17, Body().Name("Annabel", 29).U8(0).Str()},
        {"setpk Ann -5", 0x1B16, Body().Name("Ann", 29).I32(-5).Str()},
        {"setpk 9", 0x1B16, Body().Name("Bob", 29).I32(9).Str()},
        {"guildauth Ann_x 3 4", 0x1B13, Body().Name("Ann_x", 29).I32(3).I32(4).Str()},
        {"presentring Ann Bob", 0x1B2A, Body().Name("Ann", 21).Name("Bob", 21).Str()},
        {"presentring abcdefghijklmnopqrst Bob", 0x1B2A, Body().Name("", 21).Name("Bob", 21).Str()},
        {"statuereset whatever", 0x1B2F, Body().I32(kBobId).Str()},
        // Switches, values and notices.
        {"chatban off", 0x1F1C, Body().U8(0).Str()},
        {"invisible on", 0x1B1E, Body().U8(1).Str()},
        {"seteventlevel 5 -6", 0x1B2D, Body().I32(5).I32(-6).Str()},
        {"notice hello  all", 0x1F09, Body().U8(1).U16(10).Text("hello  all").Str()},
        {"localnotice " + notice160, 0x1F09, Body().U8(0).U16(160).Text(notice160).Str()},
        {"warrank 3", 0x1B26, Body().U8(3).Str()},
        {"warvalues 7_abcde", 0x1B28, Body().U8(7).Name("abcde", 18).Str()},
        {"warvalues 2_abcdefghijklmnopqrstu", 0x1B28, Body().U8(2).Name("abcdefghijklmnopq", 18).Str()},
        {"guildwarequal 1", 0x1B2B, Body().U8(1).Str()},
        {"guildwarblocking 0", 0x1B2C, Body().U8(0).Str()},
        {"partyout 12", 0x1B2E, Body().I32(12).I32(0).I32(0).Str()},
        {"warset 1,2,3,c", 0x1B29, Body().I32(1).I32(2).I32(3).U8(3).Str()},
        {"givemoney 99999999999999", 0x1B0C, Body().I64(99999999999999LL).Str()},
        {"setskill 99", 0x1B0F, Body().U16(99).Str()},
        {"setclock 2026 12 13 22 5 300", 0x1B12, Body().U16(2026).U8(12).U8(13).U8(22).U8(5).U8(44).Str()},
        {"moveto 1.5 -2 3e2", 0x1B02, Body().F32(1.5f).F32(-2.0f).F32(300.0f).Str()},
        // Numbers as the runtime's conversion reads them: up to the first other character, none gives 0;
        // another word than a switch word sends 0.
        {"mute Ann 6x", 0x1F1B, Body().Name("Ann", 21).I32(6).Str()},
        {"setlevel Ann 3.5", 0x1B08, Body().Name("Ann", 29).U8(3).Str()},
        {"partyout 12x", 0x1B2E, Body().I32(12).I32(0).I32(0).Str()},
        {"warset 1,x,3,c", 0x1B29, Body().I32(1).I32(0).I32(3).U8(3).Str()},
        {"invisible maybe", 0x1B1E, Body().U8(0).Str()},
    };
    for (const auto& c : cases) {
        const auto sent = SentFor(c.line);
        // Exactly one message per line; a second one would mean that the command was run or sent
        // twice.
        ASSERT_EQ(sent.size(), 1u) << c.line;
        EXPECT_EQ(sent[0].id, c.id) << c.line;
        EXPECT_EQ(sent[0].body, c.body) << c.line;
    }
    // Of the cases above only moveto is expected to place the player, so its x of 1.5 is still
    // there after the loop.
    EXPECT_EQ(hero.GetPosition().x, 1.5f) << "the test move places the player before it reports";
}

TEST_F(StaffWorld, MalformedOrMissingArgumentsSendNothing) {
    testsupport::ScopedFeatures features({{31, 1}, {148, 1}, {42, 1}});
    const std::string notice161(161, 'n');
    // Nothing is targeted here, which is why the short forms fail. Some lines differ from a good
    // one by a single character: "warset 1,2,3,c " by a blank at the end, and "guildwarequal 10"
    // by a digit after a valid 1. That shows the whole argument is checked and not just its start.
    // Infinity and not-a-number are refused as coordinates although they can be read as floats.
    for (const std::string& line : std::vector<std::string>{
             "summon",    // no argument and no target
             "kick",      // the same for a target name
             "mute Ann",  // a missing number
             "hideplayer maybe",
             "hideplayer on",                             // no switch word; no target for the short form
             "hideplayer abcdefghijklmnopqrstuvwxyz on",  // a name longer than its field
             "presentring Ann",
             "statuereset",
             "chatban yes",
             "notice",
             "notice " + notice161,
             "warrank 0",
             "warrank 4",
             "warrank x",
             "warvalues x_abc",
             "warvalues 7_a_b",
             "warvalues 7abc",
             "guildwarequal 2",
             "guildwarequal 10",
             "warset 1,2,3",
             "warset 1,2,3,f",
             "warset 1,2,3,c ",
             "givemoney 100000000000000",
             "givemoney -1",
             "givemoney",
             "setskill 0",
             "setskill 100",
             "setclock 1 2 3 4 5",
             "moveto 1 2",
             "moveto 1 2 inf",
             "moveto 1 2 nan",
         }) {
        EXPECT_TRUE(SentFor(line).empty()) << line;
    }
    // The entity-information request takes the pending id as it stands, even with nothing targeted.
    const auto info = SentFor("entityinfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].id, 0x1B07);
    EXPECT_EQ(info[0].body, Body().I32(0).Str());
    const std::vector<std::string> printed = SystemTexts();
    // The two are 100000000000000 and -1. "givemoney" without an amount is refused silently.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "The amount is out of range."), 2)
        << "only the amount out of range prints its text";
}

TEST_F(StaffWorld, FeatureSwitchesAndGradesGateTheirCommands) {
    testsupport::ScopedFeatures none({{31, 0}, {148, 0}, {42, 0}});
    // The lines are well formed and the grade is still 250, so only the switched-off features can
    // hold them back.
    for (const char* line : {"presentring Ann Bob", "seteventlevel 1 2", "setclock 1 2 3 4 5 6"})
        EXPECT_TRUE(SentFor(line).empty()) << line;
    hero.SetGrade(12);
    EXPECT_TRUE(SentFor("setskill 5").empty()) << "grade 12 may not use command 105";
    // The counterpart to the refusal above: grade 12 is a staff grade with some commands, not one
    // shut out altogether.
    EXPECT_EQ(SentFor("partyout 1").size(), 1u) << "grade 12 may use command 90";
}

TEST_F(StaffWorld, TheInvisibleSwitchPrintsItsStateAndTheEscapeWaitsForCombatToPass) {
    SentFor("invisible on");
    SentFor("invisible off");
    EXPECT_EQ(SystemTexts(), (std::vector<std::string>{"You are hidden.", "You are visible."}));

    const D3DXVECTOR3 start = hero.GetPosition();
    // 60 seconds are well past the wait that combat imposes, which leaves the absent minimap as
    // the reason for staying put.
    hero.AdvanceOutOfCombatTime(60.0f);
    SentFor("escape");
    EXPECT_EQ(hero.GetPosition().x, start.x) << "no minimap, no escape";
    // Declared before the minimap and so destroyed after it, as the fake images inside the minimap
    // are built on this store.
    testsupport::FakeMinimapImages::Store images;
    ZeravMapManager minimap(std::make_unique<testsupport::FakeMinimapImages>(images));
    hero.ResetOutOfCombatTime();

    // The wait is 30 seconds: 29.9 is refused here, and the 0.1 added below completes it.
    hero.AdvanceOutOfCombatTime(29.9f);
    EXPECT_TRUE(SentFor("escape").empty());
    EXPECT_EQ(SystemTexts().back(), "You cannot escape during combat.");
    const D3DXVECTOR3 before = hero.GetPosition();
    hero.AdvanceOutOfCombatTime(0.1f);
    SentFor("escape");
    // Which spot is taken is not fixed, so x is only checked for a change. The height is compared
    // with an exact value.
    EXPECT_NE(hero.GetPosition().x, before.x) << "moved to one of the seven spots";
    EXPECT_EQ(hero.GetPosition().y, 6423.529296875f);
}

TEST_F(StaffWorld, TheStaffSpeedAndTheSeeHiddenSwitchChangeOnlyOnGoodArguments) {
    // Zero, a negative number, a word and no argument at all: each must leave the scale at 1.0 and
    // not stop the player or turn him round. These commands are run directly, as the test looks at
    // local state and not at messages.
    for (const char* line : {"staffspeed 0", "staffspeed -3", "staffspeed x", "staffspeed"})
        slash->ExecuteCommand(line, nullptr);
    EXPECT_EQ(hero.GetSpeedScale(), 1.0f);
    slash->ExecuteCommand("staffspeed 3", nullptr);
    EXPECT_EQ(hero.GetSpeedScale(), 3.0f);

    slash->ExecuteCommand("seehidden maybe", nullptr);
    EXPECT_FALSE(hero.ShowsHiddenPlayers());
    EXPECT_TRUE(SystemTexts().empty()) << "a word that is no switch word prints nothing";
    slash->ExecuteCommand("seehidden on", nullptr);
    EXPECT_TRUE(hero.ShowsHiddenPlayers());
    slash->ExecuteCommand("seehidden off", nullptr);
    EXPECT_FALSE(hero.ShowsHiddenPlayers());
    // Two lines for two good switches; the earlier "maybe" has added none.
    EXPECT_EQ(SystemTexts(),
              (std::vector<std::string>{"Hidden players are shown.", "Hidden players are not shown."}));
}

// The fixed view turns over with each use; the two camera modes need feature 141 and say which is on.
TEST_F(StaffWorld, TheCameraCommandsTurnTheFixedViewAndChooseTheCamera) {
    HCamera camera{HalixID2(0x10000, 9), nullptr};
    hero.SetGrade(250);
    // The command word is itself a text from the table, added in SetUp, so the line is built from
    // the same text id.
    slash->ExecuteCommand(Tx(110085).c_str(), nullptr);
    EXPECT_TRUE(camera.IsFixedView());
    slash->ExecuteCommand(Tx(110085).c_str(), nullptr);
    EXPECT_FALSE(camera.IsFixedView());

    {
        // The block ends the switched-off setting before the next one starts. While it lasts, the
        // command neither changes the camera nor prints a line.
        testsupport::ScopedFeatures off({{141, 0}});
        slash->ExecuteCommand("cameratest", nullptr);
        EXPECT_EQ(camera.GetNewCamera(), 0);
        EXPECT_TRUE(SystemTexts().empty());
    }
    testsupport::ScopedFeatures on({{141, 1}});
    slash->ExecuteCommand("cameratest", nullptr);
    EXPECT_EQ(camera.GetNewCamera(), 1);
    slash->ExecuteCommand("cameraold", nullptr);
    EXPECT_EQ(camera.GetNewCamera(), 0);
    // The escapes spell out the expected bytes, so the comparison does not depend on the encoding
    // in which this source file is saved.
    EXPECT_EQ(SystemTexts(),
              (std::vector<std::string>{
                  "New Camera - \xc5\xd7\xbd\xba\xc6\xae \xb8\xf0\xb5\xe5 \xc0\xd4\xb4\xcf\xb4\xd9.",
                  "camera - \xbf\xc0\xb8\xae\xc1\xf6\xb3\xce \xb8\xf0\xb5\xe5 \xc0\xd4\xb4\xcf\xb4\xd9."}));
}

// The NPC teleport composes "telenpc <name>" from its script and runs it as a typed line. When "telenpc"
// is this command's own word, the composed line runs once and does not run itself again.
TEST_F(StaffWorld, TheNpcTeleportRunsItsComposedLineOnce) {
    // The fixture's manager was made before this word was added, so the test builds a new one
    // below.
    AddText(110065, "telenpc");
    testsupport::TempDir data;
    CEntityScriptTable scripts(data.Path().c_str());
    auto guide = std::make_unique<EntityScript>();
    guide->m_Text2 = "Guide";
    // The table takes over the script, and guide is empty after the move.
    scripts.RegisterScript(0x50258, std::move(guide));
    // The table is registered by address for the whole program. It has to be taken out again, as
    // done below, before the local scripts object goes out of scope.
    EntityTemplateDb::SetScriptTable(&scripts);
    CSlashCommandMgr words(nullptr);
    // The composed line begins with the very word that started the command. Were it allowed to
    // start the command again, the call would not come to an end.
    EXPECT_TRUE(words.ExecuteCommand("telenpc", nullptr));
    EntityTemplateDb::SetScriptTable(nullptr);
    EXPECT_TRUE(words.ExecuteCommand("telenpc", nullptr)) << "no script record: nothing to run";
}

TEST_F(StaffWorld, RepliesPrintTheirLines) {
    // Most bodies start with a result byte, 0 for success, but not all replies stop at another
    // value: 0x1B2B with 9 still prints its state. An empty lines list means that the reply prints
    // nothing. The 71 zero bytes of 0x1B27 are 2 bytes and three records of 1 + 18 + 4. In 0x1B20
    // the maximum comes before the current value, so 100 and 90 print as "hp:90 maxhp:100", and
    // type 0x30100 prints in decimal as 196864.
    const struct {
        uint16_t id;
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {0x1B2E, Body().U8(0).Str(), {"Party Remove: Success\n"}},
        {0x1B2E, Body().U8(3).Str(), {"Party Remove: Failed\n"}},
        {0x1B2B, Body().U8(9).U8(0).Str(), {"GMGuildWarEqual : off"}},
        {0x1B2C, Body().U8(0).U8(1).Str(), {"GMGuildWarBlock : on"}},
        {0x1B1A, Body().U8(0).Str(), {}},
        {0x1B1C, Body().U8(7).Str(), {"7"}},
        {0x1B2A, Body().U8(0x23).Str(), {Tx(1102)}},
        {0x1B2A, Body().U8(0x28).Str(), {}},
        {0x1B13,
         Body().U8(0).Name("Ann", 29).I32(1).I32(2).I32(3).I32(4).Str(),
         {Tx(1905248) + " Ann; " + Tx(1905249) + "1; " + Tx(1905250) + "2; " + Tx(1905251) + "3, " +
          Tx(1905252) + "4"}},
        {0x1B13, Body().U8(1).Name("Ann", 29).I32(1).I32(2).I32(3).I32(4).Str(), {"Ann " + Tx(2342)}},
        {0x1B28,
         Body().U8(0).Text(std::string(22, 'x')).I32(1).I32(-2).I32(3).I32(4).Str(),
         {"(1)(-2)(3)(4)"}},
        {0x1B28, Body().U8(31).Text(std::string(38, '\0')).Str(), {"(31)(" + Tx(2130) + ")"}},
        {0x1B27,
         Body()
             .U8(0)
             .U8(0)
             .U8(2)
             .Name("Wolves", 18)
             .I32(50)
             .U8(0)
             .Name("", 18)
             .I32(0)
             .U8(9)
             .Name("X", 18)
             .I32(1)
             .Str(),
         {"(2)(Wolves)(50)"}},
        {0x1B27, std::string(71, '\0'), {"(0)(" + Tx(7608) + ")"}},
        {0x1B06,
         Body().U8(0).I32(5).I32(100).I32(3).I32(40).I32(50).I32(6).Str(),
         {Tx(522) + " : 5", "max client : 100", "shop client : 3", "Monster: 40,  Item: 50,  MagicBox: 6"}},
        {0x1B20,
         Body().U8(0).U32(0x30100).U32(9).F32(1).F32(2).F32(3).I16(45).I32(100).I32(90).I32(50).I32(40).Str(),
         {"ID  type:196864,  id:9", "pos x:1.000000, y:2.000000, z:3.000000", "level : 45",
          "hp:90 maxhp:100, mp:40 maxmp:50"}},
    };
    for (const auto& c : cases) {
        // Printed lines pile up in the window, so it is emptied to leave only this reply's lines
        // for the comparison.
        system.lines.clear();
        Deliver(c.id, c.body);
        EXPECT_EQ(SystemTexts(), c.lines) << std::hex << c.id;
    }
}

TEST_F(StaffWorld, AWarRankingPrintsAtMostTheRecordsItsBodyHolds) {
    Body ranking;
    // Announces 61 records while the loop writes 60. The size check below confirms it: 4 + 60 * 41
    // = 2464.
    ranking.U8(0).U8(0).U16(61);
    for (int i = 0; i < 60; ++i) ranking.Name("G" + std::to_string(i), 18).Name("M", 21).U16(i);
    ASSERT_EQ(ranking.Str().size(), 2464u);
    Deliver(0x1B26, ranking.Str());
    ASSERT_EQ(system.lines.size(), 60u);
    // The last line is record 59, the last one really in the body, so nothing was read past its
    // end.
    EXPECT_EQ(system.lines.back().text, "(G59)(M)(59) ");
    EXPECT_EQ(system.lines.back().kind, 12);
    system.lines.clear();
    Body negative;
    // As a signed 16-bit number 0xFFFF is -1. The body has room for 60 records (2460 = 60 * 41),
    // so it is the count and not a lack of data that leaves the window empty.
    negative.U8(0).U8(0).U16(0xFFFF).Text(std::string(2460, '\0'));
    Deliver(0x1B26, negative.Str());
    EXPECT_TRUE(system.lines.empty());
}

TEST_F(StaffWorld, TheWarSettingShowsItsDeadlinesInLocalTime) {
    Deliver(0x1B29, Body().U8(0).I32(0).I32(0).I32(0).U8(2).Str());
    // The deadlines were sent as 0. Formatting time 0 through localtime_r makes the expected text
    // follow the machine's time zone, which west of Greenwich can put it in 1969.
    time_t zero = 0;
    struct tm local {};
    localtime_r(&zero, &local);
    char expected[64];
    // Plain %d, so months, hours and the rest print without leading zeros.
    std::snprintf(expected, sizeof expected, "Wait_End [%d-%d-%d %d:%d:%d]", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const auto lines = SystemTexts();
    ASSERT_EQ(lines.size(), 4u);
    // The type byte 2 reads "B".
    EXPECT_EQ(lines[0], "Guildwar Setting type : B");
    EXPECT_EQ(lines[2], expected);
}

TEST_F(StaffWorld, TheServerClockIsKeptAsAnOffsetAndAShortOrImpossibleBodySetsNone) {
    const time_t hostBefore = std::time(nullptr);
    // One day ahead of the host's local calendar.
    time_t ahead = hostBefore + 86400;
    struct tm local {};
    localtime_r(&ahead, &local);
    // tm counts years from 1900 and months from 0, while the message carries the calendar's own
    // numbers, hence the two additions.
    Deliver(0x1B12, Body()
                        .U8(0)
                        .U16(local.tm_year + 1900)
                        .U8(local.tm_mon + 1)
                        .U8(local.tm_mday)
                        .U8(local.tm_hour)
                        .U8(local.tm_min)
                        .U8(local.tm_sec)
                        .Str());
    ASSERT_TRUE(HasServerTime());
    // The message has whole seconds and some time passes before it is handled, so a difference of
    // 5 seconds is allowed around the day's 86400.
    EXPECT_NEAR(static_cast<double>(GetServerTimeOffset()), 86400.0, 5.0);
    EXPECT_LT(std::time(nullptr) - hostBefore, 60) << "the host clock is untouched";
    ASSERT_EQ(system.lines.size(), 1u);
    EXPECT_EQ(system.lines[0].kind, 6);

    // Without this the offset from the first part would still be set, and the checks for no server
    // time could not hold.
    ResetServerTime();
    system.lines.clear();
    Deliver(0x1B12, Body().U8(0).U16(2026).Str());  // short: month and day read as 0
    EXPECT_FALSE(HasServerTime());
    system.lines.clear();
    // Month 13 sets no clock, but the date is answered as it came.
    Deliver(0x1B12, Body().U8(0).U16(2026).U8(13).U8(1).U8(0).U8(0).U8(0).Str());
    EXPECT_FALSE(HasServerTime());
    ASSERT_EQ(SystemTexts().size(), 1u);
    // rfind with position 0 tests for a prefix: the line must start with the date as sent, and
    // what follows it is left open.
    EXPECT_EQ(SystemTexts()[0].rfind("2026-13-1 0:0:0", 0), 0u);
    system.lines.clear();
    // A result other than 0 prints its text alone. The 7 zero bytes fill the date fields: 2 for
    // the year and 5 single bytes.
    Deliver(0x1B12, Body().U8(4).Text(std::string(7, '\0')).Str());
    EXPECT_EQ(SystemTexts(), (std::vector<std::string>{Tx(110056)}));
}

TEST_F(StaffWorld, OperatorNoticesReachOnlyStaffAboveGradeTen) {
    const std::string body = Body().U8(7).Name("Ann", 21).Name("Bob", 16).Str();
    // Grade 10 is the last one left out and 11 the first let in. The same body is sent both times,
    // so only the grade can make the difference.
    hero.SetGrade(10);
    Deliver(0x1B10, body);
    // Both windows are checked, so a notice cannot slip through into the main one unseen.
    EXPECT_TRUE(main.lines.empty() && system.lines.empty());
    hero.SetGrade(11);
    Deliver(0x1B10, body);
    ASSERT_FALSE(system.lines.empty());
    EXPECT_EQ(system.lines.back().text, "(" + Tx(1905231) + ":7) : (Ann" + Tx(1905232) + "Bob" + Tx(1905233));
    EXPECT_EQ(system.lines.back().kind, 16);
}

}  // namespace
