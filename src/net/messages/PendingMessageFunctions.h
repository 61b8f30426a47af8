#pragma once
// Message functions whose families are not built yet. Each is a named function that the catalogue
// registers under its final name: a reader takes the body off the connection and changes nothing, a
// writer refuses (returns 1), so nothing half-written is sent. Minimal for now: the family issues
// replace each with its real body and remove it from these lists.
#include "net/CPacketWriter.h"

// clang-format off
#define ZERAV_PENDING_WRITERS(X) \
    X(Flat_1810) \

#define ZERAV_PENDING_READERS(X) \
    X(Unflat_1810) \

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
