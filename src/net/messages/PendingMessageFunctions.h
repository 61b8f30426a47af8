#pragma once
// Message functions whose families are not built yet. Each is a named function that the catalogue
// registers under its final name: a reader takes the body off the connection and changes nothing, a
// writer refuses (returns 1), so nothing half-written is sent. Minimal for now: the family issues
// replace each with its real body and remove it from these lists.
#include "net/CPacketWriter.h"

// clang-format off
#define ZERAV_PENDING_WRITERS(X) \
    X(Flat_0118) X(Flat_WOLNAMPONG_CREATE) X(Flat_WOLNAMPONG_ENTER) X(Flat_WOLNAMPONG_START) \
    X(Flat_WOLNAMPONG_BETTING) X(Flat_WOLNAMPONG_GIVEUP) X(Flat_WOLNAMPONG_RESERVELEAVE) X(Flat_1810) \

#define ZERAV_PENDING_READERS(X) \
    X(Unflat_0101) X(Unflat_0102) X(Unflat_0103) X(Unflat_0104) \
    X(Unflat_0105) X(Unflat_0106) X(Unflat_0107) X(Unflat_0108) \
    X(Unflat_0109) X(Unflat_010A) X(Unflat_010B) X(Unflat_010C) \
    X(Unflat_010D) X(Unflat_010E) X(Unflat_010F) X(Unflat_0110) \
    X(Unflat_0111) X(Unflat_0112) X(Unflat_0113) X(Unflat_0114) \
    X(Unflat_0115) X(Unflat_0119) X(Unflat_011A) X(Unflat_011B) \
    X(Unflat_011C) X(Unflat_011D) X(Unflat_0120) X(Unflat_0121) \
    X(Unflat_0122) X(Unflat_0123) X(Unflat_0301) X(Unflat_0302) \
    X(Unflat_0303) X(Unflat_0304) X(Unflat_0305) X(Unflat_0306) \
    X(Unflat_0307) X(Unflat_0308) X(Unflat_0309) X(Unflat_030A) \
    X(Unflat_030B) X(Unflat_030C) X(Unflat_030D) X(Unflat_030E) \
    X(Unflat_030F) X(Unflat_0310) X(Unflat_0311) X(Unflat_0312) \
    X(Unflat_0313) X(Unflat_0314) X(Unflat_0315) X(Unflat_WOLNAMPONG_CREATE) \
    X(Unflat_WOLNAMPONG_CREATE_BROADCAST) X(Unflat_WOLNAMPONG_ENTER) X(Unflat_WOLNAMPONG_ENTER_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_ENTER_BROADCAST) \
    X(Unflat_WOLNAMPONG_LEAVE_BROADCAST) X(Unflat_WOLNAMPONG_CHANGESTATE_BROADCAST) X(Unflat_WOLNAMPONG_START) X(Unflat_WOLNAMPONG_START_ROOM_BROADCAST) \
    X(Unflat_WOLNAMPONG_ASSIGN_ROOM_BROADCAST) X(Unflat_AUTOGIVEUP_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_STARTBETTING_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_BETTING) \
    X(Unflat_WOLNAMPONG_BETTING_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_GIVEUP) X(Unflat_WOLNAMPONG_GIVEUP_ROOM_BROADCAST) X(Unflat_WOLNAMPONG_RESERVELEAVE) \
    X(Unflat_WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST) X(Unflat_0329) X(Unflat_032A) X(Unflat_032B) \
    X(Unflat_032C) X(Unflat_032E) X(Unflat_0330) X(Unflat_0331) \
    X(Unflat_0332) X(Unflat_0333) X(Unflat_0334) X(Unflat_0335) \
    X(Unflat_0336) X(Unflat_0337) X(Unflat_0339) X(Unflat_033A) \
    X(Unflat_033B) X(Unflat_033D) X(Unflat_0341) X(Unflat_0346) \
    X(Unflat_0348) X(Unflat_0349) X(Unflat_034A) X(Unflat_034B) \
    X(Unflat_034C) X(Unflat_034D) X(Unflat_034E) X(Unflat_034F) \
    X(Unflat_0350) X(Unflat_0351) X(Unflat_0352) X(Unflat_0353) \
    X(Unflat_1304) X(Unflat_1306) X(Unflat_130C) X(Unflat_130E) \
    X(Unflat_1405) X(Unflat_142D) X(Unflat_1444) X(Unflat_1446) \
    X(Unflat_144B) X(Unflat_144C) X(Unflat_1611) X(Unflat_1612) \
    X(Unflat_1810) X(Unflat_181E) X(Unflat_181F) X(Unflat_1A0F) \
    X(Unflat_1A15) X(Unflat_1C0F) X(Unflat_1C1F) X(Unflat_1C23) \
    X(Unflat_1C24) X(Unflat_1C25) X(Unflat_RCRES_MAP_CONSIGN_SELL_MSG) X(Unflat_2101) \
    X(Unflat_2102) X(Unflat_2103) X(Unflat_2104) X(Unflat_2105) \
    X(Unflat_2106) X(Unflat_2107) X(Unflat_2109) X(Unflat_210A) \
    X(Unflat_210B) X(Unflat_210C) X(Unflat_210D) X(Unflat_210E) \
    X(Unflat_2110) X(Unflat_2112) X(Unflat_2113) X(Unflat_2114) \
    X(Unflat_2115) X(Unflat_2116) X(Unflat_2117) X(Unflat_2118) \
    X(Unflat_2119) X(Unflat_211A) X(Unflat_211B) X(Unflat_211C) \
    X(Unflat_211D) X(Unflat_211E) X(Unflat_211F) X(Unflat_2120) \
    X(Unflat_2121) X(Unflat_2122) X(Unflat_2123) X(Unflat_2125) \
    X(Unflat_2126) X(Unflat_2127) X(Unflat_2128) X(Unflat_2129) \
    X(Unflat_212A) X(Unflat_2201) X(Unflat_2202) X(Unflat_2203) \
    X(Unflat_2204) X(Unflat_2205) X(Unflat_2206) X(Unflat_2207) \
    X(Unflat_2208) X(Unflat_2209) X(Unflat_220A) X(Unflat_220D) \
    X(Unflat_2210) X(Unflat_2211) X(Unflat_2212) X(Unflat_2213) \
    X(Unflat_2214) X(Unflat_2215) X(Unflat_2216) X(Unflat_2217) \
    X(Unflat_2218) X(Unflat_2219) X(Unflat_221A) X(Unflat_221B) \
    X(Unflat_221C) X(Unflat_221D) X(Unflat_221F) X(Unflat_2220) \
    X(Unflat_2221) X(Unflat_2222) X(Unflat_2223) X(Unflat_2224) \
    X(Unflat_2225) X(Unflat_2226) X(Unflat_2227) X(Unflat_2228) \
    X(Unflat_2229) X(Unflat_222A) X(Unflat_222C) X(Unflat_222D) \
    X(Unflat_222E) X(Unflat_2230) X(Unflat_2231) X(Unflat_2232) \
    X(Unflat_2233) X(Unflat_2234) X(Unflat_2236) \
    X(Unflat_2309) \
    X(Unflat_230F) \
    X(Unflat_2315) X(Unflat_2318) \
    X(Unflat_2401) X(Unflat_2402) X(Unflat_2403) \
    X(Unflat_2404) X(Unflat_2405) X(Unflat_2406) \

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
