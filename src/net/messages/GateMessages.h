#pragma once
// The login and gate messages: the message-key exchange (0x2001), the gate login with the web login's
// ticket (0xE001), the adapter address (0xE003), the character list (0xE002) and the character
// select, create, remove and rename requests and answers (0xA001-0xA004, 0xE004-0xE007).
#include <cstdint>

#include "net/CPacketWriter.h"

struct GateMessageSizes {
    static constexpr int kKeyText = 172;
    static constexpr int kLogin = 71;
    static constexpr int kLoginTicket = 37;
    static constexpr int kAccountName = 21;
    static constexpr int kNationCode = 3;
    static constexpr int kLoginAnswer = 5;
    static constexpr int kCharacterList = 1352;
    static constexpr int kCharacterEntry = 335;
    static constexpr int kCharacterListHeader = 12;
    static constexpr int kEquipmentEntry = 10;
    static constexpr int kMaxEquipmentEntries = 26;
    static constexpr int kCreate = 31;
    static constexpr int kAdapterAddress = 6;
    static constexpr int kChatLogin = 45;
};

int Flat_E001(CPacketWriter* writer, const void* payload);
int Flat_A001(CPacketWriter* writer, const void* payload);
int Flat_1F01(CPacketWriter* writer, const void* payload);

int Unflat_2001(CPacketReader* reader);
int Unflat_E001(CPacketReader* reader);
int Unflat_E002(CPacketReader* reader);
int Unflat_E003(CPacketReader* reader);
int Unflat_E004(CPacketReader* reader);
int Unflat_E005(CPacketReader* reader);
int Unflat_E006(CPacketReader* reader);
int Unflat_E007(CPacketReader* reader);
int Unflat_A001(CPacketReader* reader);
int Unflat_A002(CPacketReader* reader);
int Unflat_A003(CPacketReader* reader);
int Unflat_A004(CPacketReader* reader);
int Unflat_0342(CPacketReader* reader);
