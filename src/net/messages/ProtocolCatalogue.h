#pragma once
// Every message id the client knows, with its write and read functions, and the registration of all
// of them with the dispatcher at start-up (gate set, game set, chat set). A family whose functions
// live in the library that owns its state is listed here under its names with a placeholder; the
// owner registers the real functions at start-up (RegisterMessageFunctions).
#include <cstdint>
#include <span>
#include <vector>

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

// The catalogue as it stands: owners' functions where they registered, placeholders elsewhere.
std::span<const ProtocolCatalogueEntry> ProtocolCatalogue();

// The placeholder of an id whose owner has not registered: the reader takes the body off the
// connection and changes nothing, the writer refuses; each logs its first use with the id.
int UnregisteredMessageRead(CPacketReader* reader);
int UnregisteredMessageWrite(CPacketWriter* writer, const void* payload);

// What a message family's owner gives for one id, under the names the catalogue lists. A direction
// left out (null name) keeps the catalogue's function.
struct MessageFunctions {
    uint16_t id;
    const char* writeName;
    ProtocolWriteFn write;
    const char* readName;
    ProtocolReadFn read;
};

// Puts an owner's functions into the catalogue in place of the placeholders, and into the
// dispatcher's protocol when the id is already registered there. Returns how many ids took them; an
// id the catalogue does not list or a name other than the catalogue's is logged and skipped.
int RegisterMessageFunctions(std::span<const MessageFunctions> functions);

// Every id back on the functions the catalogue lists itself, as before any owner registered (a test
// that checks the start-up's registration starts from here).
void ResetMessageFunctions();

// True for the placeholders of ids whose owner has not registered its functions.
bool IsPlaceholderReader(ProtocolReadFn read);
bool IsPlaceholderWriter(ProtocolWriteFn write);
// The ids whose read or write function is still a placeholder, in catalogue order.
std::vector<uint16_t> PlaceholderCatalogueIds();

// The requests an owner sends, marked as the owner registers: the wiring check wants a real writer in
// the catalogue for each of them.
void MarkSentMessages(const char* owner, std::span<const uint16_t> ids);
struct SentMessage {
    uint16_t id;
    const char* owner;  // the first owner that marked it
};
// Every marked id once, in id order.
std::vector<SentMessage> SentMessages();
// Takes marks back (a test that planted one).
void UnmarkSentMessages(std::span<const uint16_t> ids);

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
