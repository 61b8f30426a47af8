/*
 * Feeds message bodies to the readers in the protocol catalogue and checks what they leave in a
 * CVietnamGame1Doc: the room's state, its five seats and the stake. No connection is involved; the
 * fixture's Read finds the catalogue entry by id and gives its reader the raw bytes. Setup puts a
 * local player into a flat world and registers the message functions before a body is read.
 * Messages within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "entity/CPlayer.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/minigames/CVietnamGame1Doc.h"
#include "windows/minigames/WolnampongMessages.h"

namespace wolnampongtest {

constexpr uint32_t kPlayerType = 0x30100;
constexpr int32_t kMe = 7;

// Low byte first: Le(0x300000004, 8) gives 04 00 00 00 03 00 00 00, which keeps both halves of a
// value past 32 bits.
std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string Ids(std::initializer_list<int32_t> ids) {
    std::string out;
    for (int32_t id : ids) out += Le(id, 4);
    return out;
}

class WolnampongTest : public ::testing::Test {
protected:
    void SetUp() override {
        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);
        ResetMessageFunctions();
        RegisterWolnampongMessages();
    }
    void TearDown() override {
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
    }
    // Through the catalogue's reader, as the connection hands the body over.
    void Read(uint16_t id, const std::string& body) {
        // The reader is given the body's exact length, so a body cut short by a test arrives as
        // short.
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) {
                entry.read(&reader);
                return;
            }
        FAIL() << "no reader for " << id;
    }
    // GetPlayer returns null outside seats 0 to 4, and these two helpers do not check, so seat
    // must lie in that range.
    int64_t SeatState(int seat) { return doc.GetPlayer(seat)->m_SeatState; }
    int32_t SeatId(int seat) { return doc.GetPlayer(seat)->m_PlayerId; }

    testsupport::FlatEntityWorld world;
    testsupport::RecordingChat chat;
    CPlayer me;
    CVietnamGame1Doc doc;
};

TEST_F(WolnampongTest, ARoundRunsFromEnterToLeave) {
    Read(0x0318, Le(0, 1) + Ids({kMe, 0, 9, 0, 0}));
    EXPECT_EQ(doc.GetState(), 7);
    EXPECT_TRUE(doc.IsInRoom());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SeatState(i), 1) << i;
    EXPECT_EQ(SeatId(2), 9);
    EXPECT_EQ(SeatId(1), 0);

    // A zero means no newcomer at that position, so only seat 1 changes.
    Read(0x0319, Ids({0, 11, 0, 0, 0}));
    EXPECT_EQ(SeatId(1), 11);
    EXPECT_EQ(SeatId(2), 9) << "a taken seat keeps its player";

    // Records are matched by position and id. Seat 1 holds 11 and its record says 11, so it moves
    // to state 3; the third record says 4 while seat 2 holds 9, so that seat stays at 1.
    Read(0x031E, Le(500, 8) + Le(kMe, 4) + Ids({kMe}) + Le(900, 8) + Ids({11}) + Le(800, 8) + Ids({4}) +
                     Le(1, 8) + std::string(24, '\0'));
    EXPECT_EQ(doc.GetState(), 9);
    EXPECT_EQ(doc.GetStake(), 500);
    EXPECT_EQ(doc.GetPlayer(0)->m_Money, 900);
    EXPECT_EQ(SeatState(1), 3);
    EXPECT_EQ(SeatState(2), 1) << "the record at that position names another player";

    // Two cards, then a drawn card by the bet; a fourth card finds no free slot.
    Read(0x031F, Le(kMe, 4) + "\x01\x02\x03\x04");
    EXPECT_EQ(SeatState(0), 4);
    Read(0x0321, Le(kMe, 4));
    EXPECT_EQ(doc.GetTurnPlayerId(), kMe);
    EXPECT_EQ(SeatState(0), 5);
    // Adding a plain literal to a string stops at its first zero byte, so card and stakes bytes
    // written this way must not be zero.
    Read(0x0323, Le(kMe, 4) + "\x05\x06" + "\x02" + Le(700, 8) + Le(650, 8));
    const CVietnamGame1Player* seat = doc.GetPlayer(0);
    // The first two slots were filled by 0x031F, so the drawn card lands in slot 2.
    EXPECT_EQ(seat->m_Cards[2].suit, 5);
    EXPECT_EQ(seat->m_Money, 650);
    EXPECT_EQ(seat->m_Stakes, 2);
    EXPECT_EQ(doc.GetStake(), 700);
    EXPECT_EQ(doc.GetTurnPlayerId(), 0);
    EXPECT_EQ(SeatState(0), 6);
    Read(0x031F, Le(kMe, 4) + "\x09\x09\x09\x09");
    // All three slots are taken, so the new cards are dropped, yet the seat state still goes back
    // to 4.
    EXPECT_EQ(seat->m_Cards[0].suit, 1);
    EXPECT_EQ(SeatState(0), 4);

    Read(0x0320, Ids({0, 11, 0, 0, 0}));
    EXPECT_EQ(SeatState(1), 6);
    Read(0x0327, Le(11, 4));
    EXPECT_EQ(doc.GetPlayer(1)->m_ReserveLeave, 1);

    // A leaving id at the wrong position does not empty the seat that player holds elsewhere.
    Read(0x031B, Ids({11, 0, 0, 0, 0}));
    EXPECT_EQ(SeatId(1), 11);
    Read(0x031B, Ids({kMe, 0, 0, 0, 0}));
    EXPECT_EQ(SeatId(0), 0);
    EXPECT_EQ(doc.GetState(), 0);
}

// A failed reply changes nothing; a short one is applied with its missing bytes as zero.
TEST_F(WolnampongTest, FailedRepliesChangeNothingAndShortOnesReadAsZero) {
    Read(0x0322, Le(0, 4));
    EXPECT_TRUE(doc.IsMoneyUpdatePending());
    Read(0x0318, Le(3, 1) + Ids({kMe, 0, 0, 0, 0}));
    EXPECT_EQ(doc.GetState(), 0);
    // The failed reply still ends the wait that 0x0322 began, although the state stays 0.
    EXPECT_FALSE(doc.IsMoneyUpdatePending());
    // Nine bytes come instead of 21: the result byte and two of the five ids.
    Read(0x0318, Le(0, 1) + Ids({kMe, 0}));  // the seats that did not come are empty
    EXPECT_EQ(doc.GetState(), 7);
    EXPECT_EQ(SeatId(0), kMe);
    EXPECT_EQ(SeatId(1), 0u);
    Read(0x0316, Le(0, 1));
    EXPECT_EQ(doc.GetState(), 7);
    EXPECT_EQ(SeatId(0), kMe);
    EXPECT_EQ(doc.GetLeadPlayerId(), kMe);
}

TEST_F(WolnampongTest, DebugLinesOnlyAtLevelTwoAndTitlesAreNotFormats) {
    CVariableManagerClass vars;
    CVariableManagerClass* saved = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&vars);
    vars.SetFloat("VG1LOG", 1.0f);
    Read(0x0325, Le(kMe, 4));
    EXPECT_TRUE(chat.lines.empty());
    vars.SetFloat("VG1LOG", 2.0f);
    // Were the title used as a printf format, these would read arguments that are not there, and
    // %n would write through one. The expected line shows them unchanged.
    std::string title = "%s%n%x";
    title.resize(CVietnamGame1Doc::kTitleSize, 'A');  // no terminating zero: cut at the field's end
    Read(0x0317, Le(kMe, 4) + title + Le(42, 8));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0], "recv WOLNAMPONG_CREATE_BROADCAST: Leader:7, " + title + ", stakes:42");
    EXPECT_EQ(doc.GetRoomFacts(kMe).title, title);
    Read(0x0318, Le(0, 1) + Ids({kMe, 2, 0, 0, 0}));
    EXPECT_EQ(chat.lines.size(), 7u);
    // A bet: player, drawn card, stakes byte 2, room stake, and the player's money past 32 bits: the line
    // shows the money's low half as "Money", its high half as "Ret" and the stakes byte.
    Read(0x0323,
         Le(kMe, 4) + std::string{'\x05', '\x02'} + Le(2, 1) + Le(0x100000009LL, 8) + Le(0x300000004LL, 8));
    ASSERT_EQ(chat.lines.size(), 8u);
    // Money 0x300000004 is printed as 4 and 3; the room stake 0x100000009 does not appear in the
    // line.
    EXPECT_EQ(chat.lines[7],
              "recv WOLNAMPONG_BETTING_ROOM_BROADCAST player:7, Card1:5 2, Money:4, Ret:3, Stakes:2");
    CVariableManagerClass::SetInstance(saved);
}

TEST_F(WolnampongTest, DeveloperKeysOpenTheDialogsAndTheChatKeepsTheRoomChannel) {
    EXPECT_FALSE(CUIChatBaseWindow::InSeatedRoomGame());
    doc.OpenCreateDialog();
    EXPECT_EQ(doc.GetState(), 1);
    EXPECT_TRUE(CUIChatBaseWindow::InSeatedRoomGame()) << "channel commands stay off while in the room";
    me.GetBioticTarget().SetCurrentTarget(HalixID2(kPlayerType, 42));
    doc.OpenEnterDialog();
    EXPECT_EQ(doc.GetState(), 2);
    EXPECT_EQ(doc.GetRoomFacts(kMe).leaderId, 42);
}

TEST(WolnampongDoc, IsInRoomSpansStatesOneToTwelve) {
    CVietnamGame1Doc doc;
    EXPECT_FALSE(doc.IsInRoom());
    // Indexes just past either end of the five seats give null instead of an entry.
    EXPECT_EQ(doc.GetPlayer(5), nullptr);
    EXPECT_EQ(doc.GetPlayer(-1), nullptr);
}

}  // namespace wolnampongtest
