/*
 * Decodes the 13-byte result of joining a card table and hands it to the window last registered
 * through Set. A complete result clears that window's table pane; code 0 then opens the window
 * with the three values, while any other code prints a refusal in the chat.
 */
#include "windows/minigames/CardGameJoinMessage.h"

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"

namespace {

// Not owned: nothing here deletes it, so the window has to pass null to Set before it is
// destroyed.
CardGameTableLink* g_pCardGameTable = nullptr;

int32_t JoinRefusalText(uint8_t code) {
    switch (code) {
        case 0x32:
            return 19072;
        case 0x28:
            return 19083;
        case 0x31:
            return 19084;
        default:
            return 19085;
    }
}

}  // namespace

CardGameTableLink* CardGameTableLink::Find() {
    return g_pCardGameTable;
}

void CardGameTableLink::Set(CardGameTableLink* window) {
    g_pCardGameTable = window;
}

int Unflat_0328(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, CardGameTableLink::kJoinResultSize, &received);
    if (received < CardGameTableLink::kJoinResultSize) {
        ClientLogOnce("card-table.short", "card table join result cut short (%zu of %zu bytes); dropped",
                      received, CardGameTableLink::kJoinResultSize);
        return 0;
    }
    // One code byte and three 32-bit values, 1 + 3 * 4 = 13, so the size check above covers these
    // reads.
    ByteReader r(body.data(), body.size());
    const uint8_t code = r.U8();
    const int32_t a = r.I32();
    const int32_t b = r.I32();
    const int32_t c = r.I32();
    CardGameTableLink* table = CardGameTableLink::Find();
    if (!table)
        ClientLogOnce("card-table.no-window",
                      "card table join result: no card game window (mini-games not built)");
    if (table) table->ClearTablePane();
    if (code == 0) {
        if (table) table->OpenWithTable(a, b, c);
        return 0;
    }
    // Printed with or without a window; code 0x28 gives text 19083, an unlisted code 19085.
    Services().Chat().AddSystemMessage(GameText(JoinRefusalText(code)), 12);
    return 0;
}

int RegisterCardGameJoinMessages() {
    static const MessageFunctions kFunctions[] = {{0x0328, nullptr, nullptr, "Unflat_0328", Unflat_0328}};
    return RegisterMessageFunctions(kFunctions);
}
