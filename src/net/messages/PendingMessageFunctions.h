#pragma once
// Message functions whose families are not built yet. Each is a named function that the catalogue
// registers under its final name: a reader takes the body off the connection and changes nothing, a
// writer refuses (returns 1), so nothing half-written is sent. Minimal for now: the family issues
// replace each with its real body and remove it from these lists.
#include "net/CPacketWriter.h"

// clang-format off
#define ZERAV_PENDING_WRITERS(X) \
    X(Flat_WOLNAMPONG_CREATE) X(Flat_WOLNAMPONG_ENTER) X(Flat_WOLNAMPONG_START) X(Flat_WOLNAMPONG_BETTING) \
    X(Flat_WOLNAMPONG_GIVEUP) X(Flat_WOLNAMPONG_RESERVELEAVE) X(Flat_1810) \

#define ZERAV_PENDING_READERS(X) \
    X(Unflat_0301) X(Unflat_0302) X(Unflat_0303) \
    X(Unflat_0305) X(Unflat_0306) X(Unflat_0307) X(Unflat_0308) \
    X(Unflat_0309) X(Unflat_030A) X(Unflat_030B) X(Unflat_030C) \
    X(Unflat_030D) X(Unflat_030E) X(Unflat_030F) X(Unflat_0310) \
    X(Unflat_0311) X(Unflat_0312) X(Unflat_0313) X(Unflat_0314) \
    X(Unflat_0315) X(Unflat_WOLNAMPONG_CREATE) X(Unflat_WOLNAMPONG_CREATE_BROADCAST) X(Unflat_WOLNAMPONG_ENTER) \
    X(Unflat_WOLNAMPONG_ENTER_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_ENTER_BROADCAST) X(Unflat_WOLNAMPONG_LEAVE_BROADCAST) X(Unflat_WOLNAMPONG_CHANGESTATE_BROADCAST) \
    X(Unflat_WOLNAMPONG_START) X(Unflat_WOLNAMPONG_START_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_ASSIGN_ROOM_BROADCAST) X(Unflat_AUTOGIVEUP_ROOM_BROADCAST) \
    X(Unflat_WOLNAMPONG_STARTBETTING_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_BETTING) X(Unflat_WOLNAMPONG_BETTING_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_GIVEUP) \
    X(Unflat_WOLNAMPONG_GIVEUP_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_RESERVELEAVE) X(Unflat_WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST) X(Unflat_0353) \
    X(Unflat_1304) X(Unflat_1306) X(Unflat_130C) X(Unflat_130E) \
    X(Unflat_1405) X(Unflat_142D) X(Unflat_1444) X(Unflat_1446) \
    X(Unflat_1611) X(Unflat_1612) X(Unflat_1810) X(Unflat_181E) \
    X(Unflat_181F) X(Unflat_1A0F) X(Unflat_1A15) X(Unflat_RCRES_MAP_CONSIGN_SELL_MSG) \
    X(Unflat_2201) X(Unflat_2202) X(Unflat_2203) X(Unflat_2204) \
    X(Unflat_2205) X(Unflat_2206) X(Unflat_2207) X(Unflat_2208) \
    X(Unflat_2209) X(Unflat_220A) X(Unflat_220D) X(Unflat_2210) \
    X(Unflat_2211) X(Unflat_2212) X(Unflat_2213) X(Unflat_2214) \
    X(Unflat_2215) X(Unflat_2216) X(Unflat_2217) X(Unflat_2218) \
    X(Unflat_2219) X(Unflat_221A) X(Unflat_221B) X(Unflat_221C) \
    X(Unflat_221D) X(Unflat_221F) X(Unflat_2220) X(Unflat_2221) \
    X(Unflat_2222) X(Unflat_2223) X(Unflat_2224) X(Unflat_2225) \
    X(Unflat_2226) X(Unflat_2227) X(Unflat_2228) X(Unflat_2229) \
    X(Unflat_222A) X(Unflat_222C) X(Unflat_222D) X(Unflat_222E) \
    X(Unflat_2230) X(Unflat_2231) X(Unflat_2232) X(Unflat_2233) \
    X(Unflat_2234) X(Unflat_2236) X(Unflat_2318) \

#define ZERAV_DECLARE_PENDING_WRITER(fn) int fn(CPacketWriter* writer, const void* payload);
#define ZERAV_DECLARE_PENDING_READER(fn) int fn(CPacketReader* reader);
ZERAV_PENDING_WRITERS(ZERAV_DECLARE_PENDING_WRITER)
ZERAV_PENDING_READERS(ZERAV_DECLARE_PENDING_READER)
#undef ZERAV_DECLARE_PENDING_WRITER
#undef ZERAV_DECLARE_PENDING_READER

// True when the function is one of the lists above.
bool IsPendingMessageReader(int (*read)(CPacketReader*));
bool IsPendingMessageWriter(int (*write)(CPacketWriter*, const void*));

// The shared bodies: log the first use of each function and refuse (writer) or ignore (reader).
int PendingMessageWrite(const char* name);
int PendingMessageRead(CPacketReader* reader, const char* name);
