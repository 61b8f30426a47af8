#pragma once
// Delivers message bodies the way the game frame does: framed on a connection, drained by the real
// CServerPacketManager and handed to the read function the catalogue holds for the id, with the entity
// library's movement functions registered.
#include <string>

#include "entity/EntityMovementMessages.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/NetTestUtil.h"
#include "net/messages/ProtocolCatalogue.h"

namespace nettest {

class EntityDispatch {
public:
    static constexpr int kGameFrame = 3;

    EntityDispatch() {
        RegisterAllProtocols();
        RegisterEntityMovementMessages();
    }

    void Deliver(uint16_t id, const std::string& body) {
        base.Feed(0, fixtures::WireMessage(id, body));
        connection.DispatchMessages(base, kGameFrame);
    }

    // What the registered write function puts in the body for this payload, as SendProtocol would send it.
    // Returns the write result; the body is left in `sent`.
    int Write(uint16_t id, const void* payload, std::string& sent) {
        sent.clear();
        CProtocol* protocol = disposer.FindProtocol(id);
        if (!protocol) return -1;
        CPacketWriter* w = nullptr;
        int held = 0;
        uint16_t length = 0;
        int result = protocol->Serialize(w, payload, held, length);
        if (w) {
            if (result == 0) sent.assign(reinterpret_cast<const char*>(w->m_pBuffer), length);
            pool.Release(w);
        }
        return result;
    }

    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    LocalBase base{1, 20};
    CServerPacketManager connection;
};

}  // namespace nettest
