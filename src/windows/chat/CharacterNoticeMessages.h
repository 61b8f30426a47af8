#pragma once
// Messages about players rather than items: a pet's hit (0x130F), another player's request that needs a
// yes/no box (0x160F), the look-part mode of two players (0x1827), the local player's display options
// (0x1A16), a named player's log-in notices (0x1A18, 0x1A19), the divorce result (0x1A1A) and the
// numbered notices (0x1A1E). They print chat lines and change entities, boxes and the character
// window, so they live beside the chat windows and register at start-up
// (RegisterCharacterNoticeMessages).
#include <cstddef>

#include "net/CPacketWriter.h"

struct CharacterNoticeSizes {
    static constexpr size_t kPetHit = 20;
    static constexpr size_t kPlayerRequest = 8;
    static constexpr size_t kPartsMode = 18;
    static constexpr size_t kDisplayOptions = 5;
    static constexpr size_t kNamedNotice = 21;
    static constexpr size_t kDivorce = 1;
    static constexpr size_t kNotice = 1;
};

int Unflat_130F(CPacketReader* reader);
int Unflat_160F(CPacketReader* reader);
int Unflat_1827(CPacketReader* reader);
int Unflat_1A16(CPacketReader* reader);
int Unflat_1A18(CPacketReader* reader);
int Unflat_1A19(CPacketReader* reader);
int Unflat_RCM_MAP_SET_DIVORCE(CPacketReader* reader);
int Unflat_1A1E(CPacketReader* reader);
int RegisterCharacterNoticeMessages();
