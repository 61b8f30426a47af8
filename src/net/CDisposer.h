#pragma once
// The client's one message dispatcher: the registry of message ids with their write and read
// functions, the server-connection slots, and the send entry of all game code.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "net/CProtocol.h"
#include "net/CServerPacketManager.h"
#include "net/CUdpLayer.h"

class CDisposer : public CUdpLayer {
public:
    static constexpr int kUdpPort = 27001;
    static constexpr int kUdpBufferSize = 20000;
    static constexpr int kBatchSize = 1024;
    static constexpr int kConnectTag = 3;

    struct Peer {
        HalixID2 address;
        bool enabled = false;
    };

    CDisposer(int udpPort = kUdpPort, int udpBufferSize = kUdpBufferSize);
    ~CDisposer() override;

    static CDisposer* GetInstance() { return s_pInstance; }

    // 0 registered; 1 when the id already has a protocol (the first one stays).
    int RegisterProtocol(uint32_t id, uint32_t heapQueued, uint32_t immediate, ProtocolWriteFn write,
                         ProtocolReadFn read, uint32_t flags, int32_t priority, uint32_t reserved,
                         uint32_t limit, float lifetime);
    CProtocol* FindProtocol(uint32_t id) const;
    // 0 handed over (or nothing to do); 1 not sent.
    int SendProtocol(uint16_t id, const void* payload, const HalixID2& peer = HalixID2());
    int ReceivePackets(int mode);
    // Whether the current connection holds a message that the next ReceivePackets would dispatch.
    bool HasWaitingMessage();
    int Update();
    // Parses "host:port" into the current connection's address and, when asked, connects it.
    bool ConnectServer(const char* address, bool connectNow, int port);
    void ShowServerNotice(int32_t detail, uint32_t reason);
    // The same box under the name the message readers use.
    void ShowCriticalNotice(int32_t detail, uint32_t reason) { ShowServerNotice(detail, reason); }

    CServerPacketManager* Current() { return m_pCurrent.get(); }
    CServerPacketManager* Second() { return m_pSecond.get(); }
    CServerPacketManager* Third() { return m_pThird.get(); }
    // Puts a new connection in the current slot; the old one is deleted (after a dispatch that runs on it).
    void SetCurrent(std::unique_ptr<CServerPacketManager> connection);
    // Empties the current and second slots, as the frames do while a critical box is up.
    void DeleteConnections();
    // Every connection's send state back to its start (an empty batch, nothing reliable in it) and the
    // dispatcher's own; the client calls it when it leaves the world.
    void ResetConnectionState();
    // While held nothing is sent (SendProtocol answers 1): the server has been told the character leaves.
    void HoldSends(bool hold) { m_bSendsHeld = hold; }
    bool AreSendsHeld() const { return m_bSendsHeld; }

    // The text of a numbered text, from the lookup the shell installs (empty without one).
    std::string Text(int id) const;
    void SetTextLookup(std::function<std::string(int)> lookup) { m_TextLookup = std::move(lookup); }
    // Whether a local player exists; unknown incoming ids are reported only then.
    bool HasLocalPlayer() const { return m_LocalPlayerCheck && m_LocalPlayerCheck(); }
    void SetLocalPlayerCheck(std::function<bool()> check) { m_LocalPlayerCheck = std::move(check); }

    void AddPeer(const HalixID2& address, bool enabled);
    int SendDatagram(const HalixID2& peer, CPacketWriter* writer);

    uint8_t m_bStartGameWait = 0;
    float m_fStartGameWaitTime = 0.0f;
    uint8_t m_bServerNotice = 0;

private:
    void ResetBatches();
    void FlushBatches();
    void Retire(std::unique_ptr<CServerPacketManager> connection);

    static CDisposer* s_pInstance;

    std::unique_ptr<CServerPacketManager> m_pCurrent;
    std::unique_ptr<CServerPacketManager> m_pSecond;
    std::unique_ptr<CServerPacketManager> m_pThird;
    std::unique_ptr<CPacketWriter> m_pPacketBuffer;
    std::map<uint32_t, std::unique_ptr<CProtocol>> m_Registry;
    std::vector<CPacketWriter*> m_SendHeap;
    std::map<uint32_t, Peer> m_Peers;
    uint8_t m_Datagram[kBatchSize] = {};
    int m_nDatagramLength = 0;
    uint8_t m_Batch[kBatchSize] = {};
    int m_nBatchLength = 0;

    int m_nDispatchDepth = 0;
    bool m_bSendsHeld = false;
    std::vector<std::unique_ptr<CServerPacketManager>> m_Retired;
    Hook<std::function<std::string(int)>> m_TextLookup{"CDisposer.m_TextLookup"};
    Hook<std::function<bool()>> m_LocalPlayerCheck{"CDisposer.m_LocalPlayerCheck"};
};
