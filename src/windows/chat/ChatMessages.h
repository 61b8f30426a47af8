#pragma once
// The chat family (0x1F01-0x1F2A, and 0x2108 which shares the guild-name reader): chat lines on every
// channel, whispers, notices, mute and whisper-option answers, one-to-one and card-game chat, and the
// guild notices. They print through the chat window set, so they live with it and register with the
// message catalogue at start-up (RegisterChatMessages).
#include <cstdint>

#include "net/CPacketWriter.h"

struct ChatMessageSizes {
    static constexpr int kNameField = 21;
    static constexpr int kMaxSentText = 160;
    // The readers' text buffer: a longer line is cut here.
    static constexpr int kMaxReadText = 1024;
    static constexpr int kMaxNoticeText = 2048;
    // Incoming chat line: u32 sender id, 21-byte name, byte mark, i16 length, the text.
    static constexpr int kLineHead = 28;
    // 0x1F29: u32 sender id, i32 number, 21-byte name, byte mark, i16 length, the text.
    static constexpr int kNumberedLineHead = 32;
    // 0x1F05: result, 4 bytes, 25-byte sender name, 21-byte second name, i16 length, the text.
    static constexpr int kWhisperHead = 53;
    static constexpr int kWhisperSenderField = 25;
    // 0x1F19: byte, u32 conversation, 21-byte sender, u32, 21-byte name, i16 length, the text.
    static constexpr int kOneToOneLineHead = 53;
    // 0x1F2A: kind, u32, u32, 21-byte name, u32, u32, byte, byte, i16 length, the text.
    static constexpr int kCardGameHead = 42;
    // 0x1F0A, 0x1F0C, 0x1F0D: byte, u16 length, the text.
    static constexpr int kNoticeHead = 3;
    // Outgoing records (the chat window set's payloads).
    static constexpr int kSentLineHead = 6;
    static constexpr int kSentWhisperHead = 27;
    static constexpr int kSentWhisperTail = 2;
    static constexpr int kSentLabelledTail = 2;
    static constexpr int kSentCommandHead = 3;
    static constexpr int kSentCardGameHead = 15;
};

int Flat_1F03(CPacketWriter* writer, const void* payload);
int Flat_1F04(CPacketWriter* writer, const void* payload);
int Flat_1F05(CPacketWriter* writer, const void* payload);
int Flat_1F08(CPacketWriter* writer, const void* payload);
int Flat_1F09(CPacketWriter* writer, const void* payload);
int Flat_1F2A(CPacketWriter* writer, const void* payload);

int Unflat_1F01(CPacketReader* reader);
int Unflat_1F03(CPacketReader* reader);
int Unflat_1F04(CPacketReader* reader);
int Unflat_1F05(CPacketReader* reader);
int Unflat_1F06(CPacketReader* reader);
int Unflat_1F07(CPacketReader* reader);
int Unflat_1F08(CPacketReader* reader);
int Unflat_1F0A(CPacketReader* reader);
int Unflat_1F0C(CPacketReader* reader);
int Unflat_1F0D(CPacketReader* reader);
int Unflat_1F16(CPacketReader* reader);
int Unflat_1F17(CPacketReader* reader);
int Unflat_1F18(CPacketReader* reader);
int Unflat_1F19(CPacketReader* reader);
int Unflat_1F1A(CPacketReader* reader);
int Unflat_1F1B(CPacketReader* reader);
int Unflat_1F1C(CPacketReader* reader);
int Unflat_1F1D(CPacketReader* reader);
int Unflat_1F22(CPacketReader* reader);
int Unflat_1F23(CPacketReader* reader);
int Unflat_1F29(CPacketReader* reader);
int Unflat_1F2A(CPacketReader* reader);

// Guild notices.
int Unflat_1F0E(CPacketReader* reader);
int Unflat_1F0F(CPacketReader* reader);
int Unflat_1F10(CPacketReader* reader);
int Unflat_1F11(CPacketReader* reader);
int Unflat_1F12(CPacketReader* reader);
int Unflat_1F13(CPacketReader* reader);
int Unflat_1F14(CPacketReader* reader);
int Unflat_1F15(CPacketReader* reader);
int Unflat_1F1E(CPacketReader* reader);
int Unflat_1F1F(CPacketReader* reader);
int Unflat_1F20(CPacketReader* reader);
int Unflat_1F21(CPacketReader* reader);
int Unflat_1F24(CPacketReader* reader);
int Unflat_1F25(CPacketReader* reader);

// Puts the chat family's functions into the message catalogue (the composition root calls it);
// returns how many ids took them.
int RegisterChatMessages();
