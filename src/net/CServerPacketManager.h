#pragma once
// One connection to a game server: writes and enciphers outgoing messages and hands them to the
// TCP library; drains, deciphers and dispatches what the library received.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CIpAddress.h"
#include "net/CPacketWriter.h"
#include "net/vkQueue.h"
#include "platform/crypto/LibCrypto.h"

class CProtocol;
class vkTCPBase;
class vkTCPClient;

class CServerPacketManager {
public:
    static constexpr uint16_t kSendCipherBit = 0x8000;
    static constexpr uint16_t kRecvCipherBit = 0x4000;
    static constexpr uint16_t kGateBits = 0x0100 | 0x1000 | 0x2000;
    static constexpr int kGateMode = 5;
    static constexpr uint32_t kBodyCapacity = 8192;
    static constexpr int kBatchSize = 1024;
    static constexpr uint32_t kErrorType = 0x10000;
    static constexpr int kUnknownIdReportLimit = 20;

    CServerPacketManager();
    virtual ~CServerPacketManager();
    CServerPacketManager(const CServerPacketManager&) = delete;
    CServerPacketManager& operator=(const CServerPacketManager&) = delete;

    // Called with every outgoing message after it was enciphered; changes nothing.
    virtual int FilterOutgoing(WirePacket& record, uint32_t* length);

    // Connects to this connection's address: 0, or 1 when the client could not be made.
    int Connect(uint16_t port, int tag);
    // 0 handed over; 1 not sent (a network-error box tells the player when the library refused it).
    int SendNow(CProtocol* protocol, const void* payload, uint16_t id);
    // Drains and dispatches every received message, then flushes pending sends.
    int ReceivePackets(int mode);
    // The receive loop over a library client's public queue.
    int DispatchMessages(vkTCPBase& client, int mode);
    int Update();
    int AppendToBatch(CPacketWriter* writer);
    int WriteBatchHeader();
    int FlushBatch();

    vkTCPClient* Client() { return m_pClient.get(); }
    // Set by the dispatcher when it lets go of this connection while a dispatch runs on it.
    void MarkRetired() { m_bRetired = true; }
    bool IsRetired() const { return m_bRetired; }

    // The client's one message keystream: enciphers what it sends and deciphers what it receives.
    static crypto::Rc4& MessageCipher();
    static bool SetMessageCipherKey(const void* key, size_t length);
    // Back to no key (a new gate connection).
    static void ResetMessageCipher();
    // The count of incoming ids that had no protocol.
    static int& UnknownIdCount();

    std::unique_ptr<vkTCPClient> m_pClient;
    uint8_t m_bServerFlag1 = 0;
    uint8_t m_bServerFlag2 = 0;
    uint8_t m_bServerFlag3 = 0;
    CIpLayer m_Address;
    uint32_t m_nSequence = 1;
    uint32_t m_nAckWord = 0;
    uint8_t m_bReliableInBatch = 0;
    uint8_t m_bToggle = 0;
    uint8_t m_bAckFlag = 0;
    float m_fResendInterval = 10.0f;
    float m_fLastResend = 0.0f;
    std::list<CPacketWriter*> m_AckList;
    std::list<CPacketWriter*> m_HeldList;
    std::list<CPacketWriter*> m_ResendList;
    std::vector<CPacketWriter*> m_SendHeap;
    int m_nMode = 0;
    int m_nBatchState = 0;
    uint32_t m_nReliableSequence = 0;
    uint8_t m_Batch[kBatchSize] = {};
    int m_nBatchLength = 0;
    HalixID2 m_LocalId;

private:
    void ShowSendError(int result);
    void OnDisconnectNotice(vkTCPBase& client, const ProtocolMessage& msg);
    bool m_bRetired = false;
};

// Send-heap order: immediate before deferred, then higher priority, then the later stamp.
bool SendHeapLess(const CPacketWriter* a, const CPacketWriter* b);
