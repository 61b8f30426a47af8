// The card-game replies and broadcasts (0x0304, 0x0328 to 0x0352) and the one-to-one lines (0x1F2A) with
// hostile bodies reaching window 306: its manager, the rules and tables, the channel, the lobby, the mall and
// the one-to-one chat windows, in whatever state the earlier inputs left. The first byte picks the id, the
// second may put the manager at a table first (bit 0; bits 1-2 choose sutda, badugi or "20" badugi) and
// switch the card games off for the message (bit 3: 0x0304 then goes to the baccarat booth); the rest is the
// body.
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/CardGameRecordBuilders.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CardGameMessages.h"

namespace {

constexpr uint16_t kCardIds[] = {0x0328, 0x0329, 0x032A, 0x032B, 0x032C, 0x032E, 0x0330, 0x0331, 0x0332,
                                 0x0333, 0x0334, 0x0335, 0x0336, 0x0337, 0x0339, 0x033A, 0x033B, 0x033D,
                                 0x0341, 0x0346, 0x0348, 0x0349, 0x034A, 0x034B, 0x034C, 0x034D, 0x034E,
                                 0x034F, 0x0350, 0x0351, 0x0352, 0x0304, 0x1F2A};

struct CardClient {
    CardClient() {
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterCardGameMessages();
    }
    testsupport::ScopedFeatures features{{149, 1}, {173, 1}, {181, 0}};
    CUIWindowMgr* windows = nullptr;
};

CardClient& CardFuzzClient() {
    static CardClient* client = new CardClient;
    return *client;
}

std::string CardLe(uint64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// An input: the id pick, the table byte and the body.
std::string CardSeed(int pick, int table, const std::string& body) {
    return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(table)) + body;
}

// A room with two of its five seats taken.
std::string CardRoomInfo() {
    std::string room = std::string(1, '\x02') + CardLe(5, 4) + CardLe(3, 4) + CardLe(5, 4) + CardLe(3, 4) +
                       CardLe(100, 8) + std::string(1, '\x02');
    for (int i = 0; i < 5; ++i)
        room += CardLe(i < 2 ? 5 + i : 0, 4) + CardLe(3, 4) + "\x02" + CardLe(900, 8) + std::string(21, 'n');
    return room;
}

std::vector<std::string> CardSeeds() {
    const auto msg = CardSeed;
    const std::string room = CardRoomInfo();
    std::string rooms = std::string("\x00\x01\x02\x09", 4);
    for (int i = 0; i < 9; ++i) rooms += CardLe(300 + i, 2) + "\x01\x02\x05" + std::string(51, 't') + "\x04";
    return {
        msg(0, 0, std::string(1, '\0') + CardLe(1000, 8) + CardLe(3, 4)),
        msg(3, 1, rooms),
        msg(5, 1, std::string(52, '\0') + room),
        msg(6, 1, CardLe(6, 4) + CardLe(4, 4) + CardLe(50, 8) + std::string(21, 'b') + "\x07"),
        msg(13, 1, "\x09\x01\x05"),
        msg(15, 1, "\x00\x01\x09\x01\x01\x02\x00\x00\x03\x04"),
        msg(18, 1, std::string(160, '\x01')),
        msg(21, 1, "\x07"),
        msg(30, 0, std::string(1, '\0') + CardLe(200000, 8) + "\x02"),
        msg(29, 0, std::string(1, '\0') + CardLe(5000, 8)),
        msg(26, 0, std::string(1, '\0') + CardLe(100000, 8) + CardLe(900000, 8)),
        msg(22, 0, std::string(1, '\0') + CardLe(700, 8) + CardLe(1700, 8)),
        msg(31, 0, std::string(1, '\0') + CardLe(500, 8) + CardLe(9500, 8) + CardLe(2500, 8)),
        msg(31, 8, std::string(1, '\0') + CardLe(300, 8) + CardLe(700, 8) + CardLe(1300, 8)),
        msg(28, 0, testsupport::MallBuyReply(0, 0x320040, 900, 0, 3, 1, 4000)),
        msg(28, 0, testsupport::MallBuyReply(51, 0, 0, 0, 0, 0, 0)),
        msg(32, 0, testsupport::OneToOneIncoming({0, 5, 3, "Ann", 5, 3, 1, 0, "hello", -1})),
        msg(32, 1, testsupport::OneToOneIncoming({44, 0, 0, "", 5, 3, 0, 0, "", -1})),
        msg(32, 0, testsupport::OneToOneIncoming({0, 6, 2, "Bo", 6, 2, 0, 2, std::string(981, 'x'), -1}))};
}

// At the badugi tables (kinds 2 and 3): the join, the four cards, an exchange step, a seat's exchange and
// the exchange replies (new cards, then a refusal).
std::vector<std::string> CardBadugiSeeds() {
    std::vector<std::string> seeds = CardSeeds();
    const auto msg = CardSeed;
    const std::string room = CardRoomInfo();
    for (int table : {3, 5}) {
        seeds.push_back(msg(5, table, std::string(52, '\0') + room));
        seeds.push_back(msg(20, table, "\x01\x01\x02\x02\x03\x03\x04\x05"));
        seeds.push_back(msg(21, table, "\x01"));
        seeds.push_back(msg(14, table, CardLe(6, 4) + CardLe(3, 4) + "\x0f"));
        seeds.push_back(msg(15, table, "\x00\x01\x04\x01\x09\x09\x02\x07\x01\x0d"));
        seeds.push_back(msg(15, table, std::string("\x01\x00", 2) + std::string(8, '\0')));
    }
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_card_game_messages, CardBadugiSeeds) {
    if (size < 2) return 0;
    CardClient& client = CardFuzzClient();
    CUICardGame* root = CUICardGame::Find();
    if (!root) {
        client.windows->OpenWindowById(CUICardGame::kWindowId, 0);
        root = CUICardGame::Find();
    }
    if (root && (data[1] & 1)) {
        CCardGameManager* manager = root->GetManager();
        const int32_t kind = 1 + (data[1] >> 1) % 3;
        manager->m_RoomType = kind == 1 ? 1 : kind == 2 ? 4 : 7;
        manager->m_GameKind = kind;
        manager->m_CurrentRule = manager->GetRule(kind);
    }
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    const uint16_t id = kCardIds[data[0] % (sizeof kCardIds / sizeof kCardIds[0])];
    if (data[1] & 8) {
        // Without the card games 0x0304 is the baccarat money booth's.
        testsupport::ScopedFeatures booth{{149, 0}};
        fuzzsupport::ReadMessage(id, body.data(), body.size());
    } else {
        fuzzsupport::ReadMessage(id, body.data(), body.size());
    }
    if ((root = CUICardGame::Find())) root->Update(0.6f);
    return 0;
}
