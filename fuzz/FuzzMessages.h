#pragma once
// Message bodies for the targets, read through the readers the client installed for their ids.
#include <cstddef>
#include <cstdint>

#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"

namespace fuzzsupport {

inline void ReadMessage(uint16_t id, const void* body, size_t size) {
    CPacketReader reader(static_cast<int>(size), body);
    for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
        if (entry.id == id && entry.read) {
            entry.read(&reader);
            return;
        }
}

// Messages one after another: a byte choosing the id from the list, a u16 length (cut to what is left),
// the body.
inline void ReadFramedMessages(const uint8_t* data, size_t size, const uint16_t* ids, size_t idCount) {
    size_t at = 0;
    while (at + 3 <= size) {
        const uint16_t id = ids[data[at] % idCount];
        size_t length = static_cast<size_t>(data[at + 1] | (data[at + 2] << 8));
        if (length > size - at - 3) length = size - at - 3;
        ReadMessage(id, data + at + 3, length);
        at += 3 + length;
    }
}

}  // namespace fuzzsupport
