#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "fixtures/ChatMessageBuilders.h"
#include "fixtures/RegionFileWriter.h"
#include "net/CPacketWriter.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "ui/CUIWindowMgr.h"
#include "windows/ChatTestWorld.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CGuildMsgDisplayer.h"
#include "windows/hud/CMainInterface.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace {

using chattest::ChatWorld;
using chattest::Tx;
using fixtures::ChatLineFields;

TEST_F(ChatWorld, EveryChannelReaderPrintsItsLine) {
    world.SetFeature(16, true);
    const struct {
        uint16_t id;
        std::string line;
    } cases[] = {
        {0x1F03, "Ann : hi"},          {0x1F04, Tx(43) + "Ann : hi"}, {0x1F06, Tx(44) + "Ann : hi"},
        {0x1F07, Tx(87) + "Ann : hi"}, {0x1F08, Tx(49) + "Ann : hi"}, {0x1F1D, Tx(45) + "Ann : hi"},
        {0x1F23, "Ann : hi"},          {0x1F22, Tx(100078) + "hi"},
    };
    for (const auto& c : cases) {
        main.lines.clear();
        Deliver(c.id, fixtures::ChatLineBody({5, "Ann", 0, "hi", {}}));
        EXPECT_EQ(Texts(main), std::vector<std::string>{c.line}) << std::hex << c.id;
    }
    main.lines.clear();
    Deliver(0x1F29, fixtures::NumberedChatLineBody({5, "Ann", 1, "hi", {}}, 3));
    ASSERT_EQ(main.lines.size(), 1u);
    EXPECT_EQ(main.lines[0].text, "[3]Ann : hi");
    EXPECT_EQ(main.lines[0].colour, 29) << "the sender mark highlights the line";

    // The local player's own id shows its stored name, whatever the body says.
    Deliver(0x1F03, fixtures::ChatLineBody({kHeroId, "Impostor", 0, "me", {}}));
    EXPECT_EQ(main.lines.back().text, "Hero : me");
    // A name that fills its field without a terminator is cut at the field.
    Deliver(0x1F03, fixtures::ChatLineBody({5, std::string(30, 'N'), 0, "x", {}}));
    EXPECT_EQ(main.lines.back().text, std::string(21, 'N') + " : x");

    // Before the game starts nothing is printed.
    g_bGameStarted = 0;
    main.lines.clear();
    Deliver(0x1F06, fixtures::ChatLineBody({5, "Ann", 0, "early", {}}));
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(ChatWorld, TextLengthsAreCheckedAgainstTheBodyAndTheBuffer) {
    const std::string longText(1500, 'a');
    const struct {
        std::string body;
        std::string line;  // empty: dropped
    } cases[] = {
        {fixtures::ChatLineBody({5, "Ann", 0, "hi", int16_t{-1}}), ""},
        {fixtures::ChatLineBody({5, "Ann", 0, "hi", int16_t{-32768}}), ""},
        {fixtures::ChatLineBody({5, "Ann", 0, "hi", int16_t{50}}), ""},  // more than the body holds
        {fixtures::ChatLineBody({5, "Ann", 0, longText, {}}), "Ann : " + std::string(1024, 'a')},
        {fixtures::ChatLineBody({5, "Ann", 0, "hi there", int16_t{2}}), "Ann : hi"},
        {fixtures::ChatLineBody({5, "Ann", 0, "", {}}), "Ann : "},
        {fixtures::ChatLineBody({5, "Ann", 0, "hi", {}}).substr(0, 20), ""},  // short head
        {std::string(), ""},
    };
    for (const auto& c : cases) {
        main.lines.clear();
        Deliver(0x1F03, c.body);
        if (c.line.empty())
            EXPECT_TRUE(main.lines.empty()) << c.body.size();
        else
            EXPECT_EQ(Texts(main), std::vector<std::string>{c.line}) << c.body.size();
    }
    main.lines.clear();
    Deliver(0x1F05, fixtures::WhisperBody({0, "Ann", "hi", int16_t{-5}}));
    Deliver(0x1F29, fixtures::NumberedChatLineBody({5, "Ann", 0, "hi", int16_t{900}}, 1));
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(ChatWorld, NoticesTakeTheirKindAndBound) {
    const struct {
        uint8_t type;
        std::string line;
        uint16_t kind;
    } cases[] = {{0, Tx(512) + "maintenance", 13}, {2, Tx(513) + "maintenance", 14}, {7, "maintenance", 15}};
    for (const auto& c : cases) {
        main.lines.clear();
        Deliver(0x1F0A, fixtures::NoticeBody(c.type, "maintenance"));
        ASSERT_EQ(main.lines.size(), 1u) << int(c.type);
        EXPECT_EQ(main.lines[0].text, c.line);
        EXPECT_EQ(main.lines[0].kind, c.kind);
    }
    main.lines.clear();
    Deliver(0x1F0A, fixtures::NoticeBody(0, std::string(2049, 'n')));  // above 2048
    Deliver(0x1F0A, fixtures::NoticeBody(0, "x", uint16_t{0}));
    Deliver(0x1F0A, fixtures::NoticeBody(0, "short", uint16_t{400}));
    EXPECT_TRUE(main.lines.empty());
    // The game master's notices go to their own box (GmNoticeBoxTest), not to the chat windows.
    Deliver(0x1F0C, fixtures::NoticeBody(0, std::string(2048, 'n')));
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(ChatWorld, MuteAndWhisperOptionAnswers) {
    // Another player's mute is only told.
    Deliver(0x1F1B, fixtures::MuteBody(0, 10, "Ann"));
    EXPECT_EQ(main.lines.back().text, "Ann" + Tx(37) + " 10 " + Tx(38));
    EXPECT_EQ(set->m_MuteSeconds, 0.0);
    // The local player's, named in other letters, mutes it.
    Deliver(0x1F1B, fixtures::MuteBody(0, 2, "hERO"));
    EXPECT_EQ(set->m_MuteSeconds, 120.0);
    EXPECT_EQ(main.lines.back().text, Tx(35) + " 2 " + Tx(36));
    // Whole minutes left, counting the one begun.
    world.clock.Advance(30.0);
    set->SendChat(0, "hello", "Hero", nullptr);
    EXPECT_EQ(main.lines.back().text, Tx(35) + " 2 " + Tx(36));
    EXPECT_TRUE(Sent().empty());
    // A refused answer changes nothing.
    Deliver(0x1F1B, fixtures::MuteBody(3, 50, "Hero"));
    EXPECT_EQ(set->m_MuteSeconds, 120.0);

    Deliver(0x1F1C, fixtures::WhisperOptionBody(0, 0));
    EXPECT_FALSE(set->m_WhispersAccepted);
    EXPECT_EQ(main.lines.back().text, Tx(70));
    Deliver(0x1F1C, fixtures::WhisperOptionBody(0, 1));
    EXPECT_TRUE(set->m_WhispersAccepted);
    EXPECT_EQ(main.lines.back().text, Tx(69));
}

TEST_F(ChatWorld, GuildWarAnnouncementsGoToTheMainInterfaceWithTheirMusic) {
    testsupport::RecordingSound sound;
    CUIWindowMgr::ClearWindowClasses();
    auto hud = std::make_unique<CMainInterface>();
    Deliver(0x1F15, fixtures::GuildWarBody(4242, "Wolves", "Lions", 0));
    Deliver(0x1F15, fixtures::GuildWarBody(4242, "Wolves", "Lions", 6));
    const auto& shown = hud->GetGuildMsgDisplayer()->GetMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text, "Wolves" + Tx(60032));
    EXPECT_EQ(sound.music, "guildwar_04.mp3") << "kind 6 is shown as announcement kind 4";
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(ChatWorld, GuildNoticesKeepTheGuildAndTellThePlayer) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    // The guild named with the local player's own id becomes its guild first.
    Deliver(0x1F0F, fixtures::GuildNameBody(kHeroId, "Lions"));
    EXPECT_EQ(hero.GetGuildId(), static_cast<int32_t>(kHeroId));
    EXPECT_EQ(hero.GetGuildName(), "Lions");
    EXPECT_EQ(main.lines.back().text, "Lions" + Tx(7542));
    EXPECT_TRUE(guilds.IsMyGuild(kHeroId));
    EXPECT_TRUE(guilds.HasGuild());

    Deliver(0x1F11, fixtures::GuildMemberBody(9, "Ann", kHeroId, "Lions"));
    EXPECT_EQ(main.lines.back().text, "Ann" + Tx(7548));
    Deliver(0x1F13, std::string("Bears") + std::string(13, '\0'));
    EXPECT_EQ(main.lines.back().text, "Bears" + Tx(7524));
    Deliver(0x1F24, std::string("\x4d\0\0\0\x58\0\0\0", 8));  // kHeroId (77) and 88
    EXPECT_TRUE(guilds.IsAllianceGuild(88));
    EXPECT_EQ(guilds.GetAllianceName(), "Bears") << "a directory record without a name keeps the notice's";
    ASSERT_NE(guilds.FindGuild(88), nullptr);
    EXPECT_EQ(guilds.FindGuild(88)->partner, static_cast<int32_t>(kHeroId));

    // Relations need both guilds; A = 0 changes nothing.
    Deliver(0x1F1F, fixtures::GuildRelationBody(0, 1, 88, 2));
    EXPECT_TRUE(guilds.FindGuild(88)->opponents.empty());
    Deliver(0x1F1F, fixtures::GuildRelationBody(kHeroId, 88, 90, 0));
    EXPECT_EQ(guilds.FindGuild(90)->opponents, std::vector<int32_t>{static_cast<int32_t>(kHeroId)});
    Deliver(0x1F20, fixtures::GuildRelationBody(kHeroId, 88, 90, 0));
    EXPECT_TRUE(guilds.FindGuild(90)->opponents.empty());

    // Level of another guild: nothing; of the own guild: the line and the stored rate.
    main.lines.clear();
    Deliver(0x1F21, fixtures::GuildLevelBody(1234, 5));
    EXPECT_TRUE(main.lines.empty());

    // War announcements: kind 3 shows nothing; the other guild's name for an unrelated guild.
    Deliver(0x1F15, fixtures::GuildWarBody(4242, "Wolves", "Lions", 3));
    EXPECT_TRUE(main.lines.empty());
    Deliver(0x1F15, fixtures::GuildWarBody(4242, "Wolves", "Lions", 0));
    EXPECT_EQ(main.lines.back().text, "Wolves" + Tx(60032));
    Deliver(0x1F15, fixtures::GuildWarBody(kHeroId, "Wolves", "Lions", 0));
    EXPECT_EQ(main.lines.back().text, "Lions" + Tx(60033));

    // Alliance ended: the partner links of both guilds go too. Then the local player leaves and is
    // back on its own id without a guild name.
    Deliver(0x1F14, std::string("Bears") + std::string(13, '\0'));
    EXPECT_EQ(main.lines.back().text, "Bears" + Tx(7525));
    EXPECT_FALSE(guilds.IsAllianceGuild(88));
    EXPECT_EQ(guilds.FindGuild(88)->partner, 0);
    EXPECT_EQ(guilds.FindGuild(kHeroId)->partner, 0);
    Deliver(0x1F12, fixtures::GuildMemberLeftBody(kHeroId, "Hero", kHeroId, "Lions", 0));
    EXPECT_EQ(hero.GetGuildId(), static_cast<int32_t>(kHeroId));
    EXPECT_EQ(hero.GetGuildName(), "");
    EXPECT_FALSE(guilds.HasGuild());
}

// The writers put exactly the record's bytes on the wire, clamped to 160 bytes of text.
TEST(ChatWriters, RecordsAreWrittenToTheirLengthAndClamped) {
    uint8_t payload[1024] = {};
    payload[0] = 7;
    auto write = [&](int (*fn)(CPacketWriter*, const void*), int16_t length) {
        payload[4] = static_cast<uint8_t>(length);
        payload[5] = static_cast<uint8_t>(static_cast<uint16_t>(length) >> 8);
        payload[25] = payload[4];
        payload[26] = payload[5];
        CPacketWriter w(1024);
        EXPECT_EQ(fn(&w, payload), 0);
        return w.Length();
    };
    std::memset(payload + 6, 'a', 600);
    EXPECT_EQ(write(&Flat_1F03, 5), 11);
    EXPECT_EQ(write(&Flat_1F04, 5), 13);
    EXPECT_EQ(write(&Flat_1F05, 5), 34);
    EXPECT_EQ(write(&Flat_1F03, 900), 166);
    EXPECT_EQ(write(&Flat_1F03, -3), 6);
    EXPECT_EQ(write(&Flat_1F05, 400), 189);
    CPacketWriter w(1024);
    EXPECT_EQ(Flat_1F03(&w, nullptr), 1);
    // The labelled line's two zero bytes follow the text.
    CPacketWriter labelled(1024);
    payload[4] = 3;
    payload[5] = 0;
    ASSERT_EQ(Flat_1F04(&labelled, payload), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(labelled.Buffer()) + 6, 5),
              std::string("aaa\0\0", 5));
}

}  // namespace

namespace {

// In a guild-war zone a public line from a player in view outside the own guild and its allies is shown by
// that player's race for a local player on war side 4; the war's phase does not decide it.
TEST_F(ChatWorld, AWarZoneHidesForeignSendersOnlyForWarSideFour) {
    testsupport::TempDir regions;
    regions.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(181); }));
    CreateRegionSystem("", regions.Path().c_str());
    hero.SetPosition(D3DXVECTOR3(4 * CRegionAttrMap::kTileSize + 1000, 50, 1000));
    AddText(6002, "Elf");
    CPlayer ann;
    const HalixID2 annId(0x30200, 5);
    D3DXVECTOR3 pos(4 * CRegionAttrMap::kTileSize + 1200, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
    ann.Setup(&annId, "Ann", &pos, &rot, &scale, 0, StateID(0x60006));
    ann.SetGuildId(900);
    world.graph.AddEntity(&ann);
    GuildDataManager::Instance().SetGuildId(800);
    const struct {
        int32_t side, phase;
        int32_t annGuild;
        const char* line;
    } cases[] = {
        {5, 0, 900, "Ann : hi"},  // the side before any war message
        {4, 0, 900, "Elf : hi"}, {4, 3, 900, "Elf : hi"},
        {3, 4, 900, "Ann : hi"}, {4, 4, 800, "Ann : hi"},  // the own guild keeps its names
    };
    for (const auto& c : cases) {
        if (c.side != 5) hero.SetGuildWarSide(c.side);
        hero.SetGuildWarPhase(c.phase);
        ann.SetGuildId(c.annGuild);
        main.lines.clear();
        Deliver(0x1F03, fixtures::ChatLineBody({5, "Ann", 0, "hi", {}}));
        EXPECT_EQ(Texts(main), std::vector<std::string>{c.line}) << c.side << " " << c.phase;
    }
    world.graph.RemoveEntity(&ann);
    DestroyRegionSystem();
}

}  // namespace
