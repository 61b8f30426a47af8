// A server's bytes through the client's own receive and dispatch path: a connection of the TCP library
// reads them from its socket (one end of a socket pair, written in chunks), frames them into the public
// queue as the worker does, and the connection manager drains and dispatches them to registered read
// functions, the disconnect notice included when the "server" closes. The first bytes pick the ring
// size, the chunk sizes, the cipher and the frame mode.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/vkTCPBase.h"

namespace {

// A library client whose one connection reads from a socket pair instead of a server; the worker's
// steps are the library's own.
class FuzzNetClient : public vkTCPBase {
public:
    explicit FuzzNetClient(const vkClientGroup& group)
        : vkTCPBase(&group, 1, 14, CServerPacketManager::kBodyCapacity, false) {}
    int mf__close() override { return 0; }
    using vkTCPBase::mf__RecvReady;
    using vkTCPBase::mf__ResumeWaiting;
};

const uint8_t* g_FuzzNetScript = nullptr;
size_t g_FuzzNetScriptSize = 0;

// A read function that walks the body with the reader's operations, picked by the input.
int FuzzNetRead(CPacketReader* reader) {
    uint8_t b;
    uint32_t u;
    int32_t i;
    uint8_t buf[300];
    for (size_t k = 0; k < g_FuzzNetScriptSize && k < 64; ++k) {
        const uint8_t op = g_FuzzNetScript[k];
        switch (op % 6) {
            case 0:
                reader->ReadU8(&b);
                break;
            case 1:
                reader->ReadU16(&u);
                break;
            case 2:
                reader->ReadU16(&i);
                break;
            case 3:
                reader->ReadU32(&u);
                break;
            case 4:
                reader->ReadU32(&i);
                break;
            case 5:
                reader->ReadBytes(op % static_cast<int>(sizeof buf), buf);
                break;
        }
        if (reader->ReadPosition() < 0 || reader->ReadPosition() > reader->Length()) __builtin_trap();
    }
    return 0;
}

CDisposer& FuzzNetDisposer() {
    static CDisposer* disposer = [] {
        fuzzsupport::ScratchDir();
        static CProtocolDataPool pool(300, 50);
        auto* d = new CDisposer(0);
        RegisterAllProtocols();
        // Ids of every family bit; the rest stay unknown and take the unknown-id path.
        for (uint32_t id : {0x0102u, 0x0501u, 0x1201u, 0x2002u, 0x4101u, 0x4401u, 0x8001u, 0xC107u})
            if (!d->FindProtocol(id))
                d->RegisterProtocol(id, 1, 1, nullptr, FuzzNetRead, 1, 0, 1, 1023, 3600.0f);
        return d;
    }();
    return *disposer;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_net_queue, fuzzsupport::NoSeeds) {
    if (size < 4) return 0;
    CDisposer& disposer = FuzzNetDisposer();
    vkClientGroup group;
    group.count = 1;
    group.recvExponent = 6 + data[0] % 9;
    const uint8_t chunkSeed = data[1];
    const bool ciphered = data[2] & 1;
    const int mode = data[2] & 2 ? CServerPacketManager::kGateMode : 3;
    data += 4;
    size -= 4;
    g_FuzzNetScript = data;
    g_FuzzNetScriptSize = size;

    CServerPacketManager::ResetMessageCipher();
    if (ciphered) CServerPacketManager::SetMessageCipherKey("fuzz-key", 8);
    NetMessageBoxes::Recorder().Reset();

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    // The "server" never waits: what does not fit now is written on a later round.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    FuzzNetClient client(group);
    vkPseudoTCP* conn = client.Connection(0);
    if (!conn || conn->mf__Attach(fds[0], group.recvExponent, 12, CServerPacketManager::kBodyCapacity) != 0) {
        close(fds[1]);
        return 0;  // the connection owns fds[0]
    }
    client.m__nConnected = 1;
    CServerPacketManager manager;

    size_t fed = 0;
    unsigned round = 0;
    bool writerOpen = true;
    for (int guard = 0; guard < 4096 && conn->State() != vkPseudoTCP::kClosed; ++guard) {
        if (fed < size) {
            size_t want = std::min<size_t>(size - fed, 1u + (chunkSeed * 31u + round++ * 17u) % 997u);
            ssize_t n = write(fds[1], data + fed, want);
            if (n > 0) fed += static_cast<size_t>(n);
        } else if (writerOpen) {
            close(fds[1]);  // the server goes away
            writerOpen = false;
        }
        if (conn->State() == vkPseudoTCP::kConnected) {
            if (conn->m__bWaitPublic)
                client.mf__ResumeWaiting();
            else
                client.mf__RecvReady(*conn);
        }
        manager.DispatchMessages(client, mode);
        if (!writerOpen && conn->State() == vkPseudoTCP::kRecvClosed) manager.DispatchMessages(client, mode);
    }
    if (writerOpen) close(fds[1]);
    // A closed connection is reported by at most one connection-error box, and by one unless a server
    // message's critical notice came first (the client is busy then and shows no further error box).
    if (conn->State() == vkPseudoTCP::kClosed) {
        const auto& boxes = NetMessageBoxes::Recorder().Boxes();
        size_t errors = 0;
        for (const auto& b : boxes) errors += b.key.m_Type == NetMessageBoxes::kErrorKeyType;
        if (errors > 1 || (errors == 0 && boxes.empty())) __builtin_trap();
    }
    (void)disposer;
    return 0;
}
