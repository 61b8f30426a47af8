#pragma once
// Every message id the client knows, with its write and read functions, and the registration of all
// of them with the dispatcher at start-up (gate set, game set, chat set).
#include <cstdint>
#include <span>

#include "net/CProtocol.h"

enum class ProtocolSet : uint8_t { Gate, Game, Chat };

struct ProtocolCatalogueEntry {
    uint16_t id;
    ProtocolSet set;
    const char* writeName;  // null: the id is only received
    ProtocolWriteFn write;
    const char* readName;  // null: the id is only sent
    ProtocolReadFn read;
};

std::span<const ProtocolCatalogueEntry> ProtocolCatalogue();

// The registration record every id is registered with (0x1808 alone is receive-only with kind 0 and
// priority 1): queue choice 1, sent at once, kind 1, priority 0, byte 1, limit 1023, 3600.0.
struct ProtocolRegistrationRecord {
    static constexpr uint32_t kQueueChoice = 1;
    static constexpr uint32_t kSendAtOnce = 1;
    static constexpr uint32_t kKind = 1;
    static constexpr int32_t kPriority = 0;
    static constexpr uint32_t kByte = 1;
    static constexpr uint32_t kLimit = 1023;
    static constexpr float kLifetime = 3600.0f;
    static constexpr uint16_t kReceiveOnlyId = 0x1808;
};

// Each returns how many ids it registered with the dispatcher (0 without one).
int RegisterGateProtocols();
int RegisterGameProtocols();
int RegisterChatProtocols();
// All three in that order, unless "LOCALMODE" is not 0; then nothing is registered.
int RegisterAllProtocols();
