#pragma once
// A scripted server's message to the client in process, followed by a sync point: a leave notice (0x181D)
// whose answer (0xE002) shows that the client has read everything sent before it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/CDisposer.h"
#include "support/FakeGameServer.h"
#include "windows/npc/TeleportMessages.h"

namespace testsupport {

// Sends the message and the notice, and pumps the client's frame until the answer arrives (10 s at
// most); false when it did not.
inline bool DeliverAndSync(CDisposer& disposer, FakeGameServer& server, uint16_t id, const std::string& body,
                           int32_t frameId = 3) {
    const size_t before = server.Received().size();
    server.Send({{id, body}, {0x181D, ""}});
    auto synced = [&] {
        const auto got = server.Received();
        return got.size() > before && got.back().id == TeleportIds::kLeaveAnswer;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!synced() && std::chrono::steady_clock::now() < end) {
        disposer.ReceivePackets(frameId);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return synced();
}

// What the client sent from index `from` on, the sync answers left out; first waits for `wait` more
// messages, then a moment for any that follow.
inline std::vector<FakeMessage> SentSinceSync(FakeGameServer& server, size_t from, size_t wait = 0) {
    if (wait) server.WaitForMessages(from + wait);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::vector<FakeMessage> out;
    const auto all = server.Received();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].id != TeleportIds::kLeaveAnswer) out.push_back(all[i]);
    return out;
}

}  // namespace testsupport
