/*
 * Generates a named function for each entry of the two pending lists and forwards it to one shared
 * writer or reader body, passing its own name for the log. The same lists fill the address tables
 * that the two predicates scan, so removing an entry takes away its definition and its recognition
 * together.
 */
#include "net/messages/PendingMessageFunctions.h"

#include "core/ClientLog.h"

int PendingMessageWrite(const char* name) {
    ClientLogOnce(name, "%s is not built yet; the message is not sent", name);
    return 1;
}

int PendingMessageRead(CPacketReader* reader, const char* name) {
    // Taken off the connection whole, so nothing of it is read as the next message.
    if (reader) reader->m_nReadPos = reader->m_nLength;
    ClientLogOnce(name, "%s is not built yet; the message is ignored", name);
    return 0;
}

#define ZERAV_DEFINE_PENDING_WRITER(fn)   \
    int fn(CPacketWriter*, const void*) { \
        return PendingMessageWrite(#fn);  \
    }
#define ZERAV_DEFINE_PENDING_READER(fn)         \
    int fn(CPacketReader* reader) {             \
        return PendingMessageRead(reader, #fn); \
    }
// For Flat_1810 this defines a function that returns PendingMessageWrite("Flat_1810"); the #
// operator turns the function's name into text.
ZERAV_PENDING_WRITERS(ZERAV_DEFINE_PENDING_WRITER)
ZERAV_PENDING_READERS(ZERAV_DEFINE_PENDING_READER)
#undef ZERAV_DEFINE_PENDING_WRITER
#undef ZERAV_DEFINE_PENDING_READER

bool IsPendingMessageReader(int (*read)(CPacketReader*)) {
#define ZERAV_PENDING_READER_ADDRESS(fn) &fn,
    static constexpr int (*kReaders[])(CPacketReader*) = {
        ZERAV_PENDING_READERS(ZERAV_PENDING_READER_ADDRESS)};
#undef ZERAV_PENDING_READER_ADDRESS
    // Compares addresses, so null or a function outside the list gives false.
    for (auto fn : kReaders)
        if (fn == read) return true;
    return false;
}

bool IsPendingMessageWriter(int (*write)(CPacketWriter*, const void*)) {
#define ZERAV_PENDING_WRITER_ADDRESS(fn) &fn,
    static constexpr int (*kWriters[])(CPacketWriter*,
                                       const void*) = {ZERAV_PENDING_WRITERS(ZERAV_PENDING_WRITER_ADDRESS)};
#undef ZERAV_PENDING_WRITER_ADDRESS
    for (auto fn : kWriters)
        if (fn == write) return true;
    return false;
}
