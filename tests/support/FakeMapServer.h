#pragma once
// A scripted map server on FakeGameServer: a MapLoginScript answering the 0xD1xx map login requests
// on its own wire.
#include <cstdint>
#include <string>
#include <vector>

#include "support/FakeGameServer.h"
#include "support/MapLoginScript.h"

namespace testsupport {

class FakeMapServer {
public:
    FakeMapServer() { m_Script.Attach(m_Wire); }

    FakeGameServer& Wire() { return m_Wire; }
    uint16_t Port() const { return m_Wire.Port(); }
    MapLoginScript& Script() { return m_Script; }

    void SetReply(uint16_t id, std::string body) { m_Script.SetReply(id, std::move(body)); }
    void SetItemReply(uint8_t part, std::string body) { m_Script.SetItemReply(part, std::move(body)); }
    void SetSilent(uint16_t id) { m_Script.SetSilent(id); }
    void SetHeld(uint16_t id) { m_Script.SetHeld(id); }
    bool ReleaseHeld(uint16_t id) { return m_Script.ReleaseHeld(id); }

    // The ids the client sent, in order.
    std::vector<uint16_t> RequestIds() const {
        std::vector<uint16_t> ids;
        for (const FakeMessage& m : m_Wire.Received()) ids.push_back(m.id);
        return ids;
    }

private:
    MapLoginScript m_Script;
    FakeGameServer m_Wire;  // last: its thread calls the script, so it stops first
};

}  // namespace testsupport
