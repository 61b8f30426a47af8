/*
 * Plays the gate over a FakeGameServer: the constructor registers one handler per request id,
 * covering key exchange, login, the character list and its edits, then attaches the map login and
 * world scripts to the same wire. Handlers run on the wire's thread under its lock and take
 * m_StoreLock inside it, while tests change the store from their own thread. Code holding
 * m_StoreLock must therefore not call the wire, or the two locks could be taken in opposite
 * orders. The key exchange has to come before messages that rely on the new keystream.
 */
#include "support/FakeGateServer.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "platform/crypto/LibCrypto.h"
#include "support/SampleCrafting.h"

namespace testsupport {
namespace {

// Reads a fixed-width text field and cuts it at the first NUL: a 15-byte field holding "Ann" and
// padding gives "Ann". A field without a NUL is taken whole, and one beyond the body is empty.
std::string FakeGateText(const std::string& body, size_t offset, size_t width) {
    if (offset >= body.size()) return {};
    std::string field = body.substr(offset, width);
    return field.substr(0, field.find('\0'));
}

// A body too short for the field gives 0, which callers cannot tell from a real 0.
uint32_t FakeGateU32(const std::string& body, size_t offset) {
    if (offset + 4 > body.size()) return 0;
    ByteReader r(body.data() + offset, 4);
    return r.U32();
}

FakeGameServer::Reply FakeGateAnswer(uint16_t id, std::string body) {
    FakeGameServer::Reply reply;
    reply.messages.push_back({id, std::move(body)});
    return reply;
}

}  // namespace

FakeGateServer::FakeGateServer(std::string keyText) : m_KeyText(std::move(keyText)) {
    // The answer carries the key text, and the connection's keystream restarts from the derived
    // key after it. Id 0x2001 has neither cipher bit, so the exchange itself travels in clear both
    // ways.
    m_Wire.OnReceive(0x2001, [this](const FakeMessage&) {
        FakeGameServer::Reply reply = FakeGateAnswer(0x2001, fixtures::KeyExchangeBody(m_KeyText));
        reply.keyAfter = MessageKey();
        return reply;
    });
    // Ids of the 0xE000 group have both cipher bits, so request and answer are enciphered unless
    // set plain. Those of the 0xA000 group have just the client's bit, so their answers go in
    // clear.
    m_Wire.OnReceive(0xE001, [this](const FakeMessage& m) { return AnswerLogin(m); });
    // The body is kept as received, without a check of its form, for ReceivedAdapterAddress.
    m_Wire.OnReceive(0xE003, [this](const FakeMessage& m) {
        std::lock_guard lock(m_StoreLock);
        m_HasAdapterAddress = true;
        m_AdapterAddress = m.body;
        return FakeGateAnswer(0xE003, fixtures::ResultBody(0));
    });
    m_Wire.OnReceive(0xE002, [this](const FakeMessage&) {
        std::lock_guard lock(m_StoreLock);
        return FakeGateAnswer(
            0xE002, fixtures::CharacterListBody(0, static_cast<int32_t>(m_Characters.size()), m_Characters));
    });
    // A player going back to the character selection: the server lets go of the character and says so,
    // and the client asks for the character list again (0xE002).
    m_Wire.OnReceive(0x181D, [](const FakeMessage&) { return FakeGateAnswer(0x181D, std::string()); });
    // Success with the request's first number echoed; the store is not consulted, so an unknown
    // character is accepted too.
    m_Wire.OnReceive(0xE004, [](const FakeMessage& m) {
        return FakeGateAnswer(0xE004, fixtures::ResultValueBody(0, FakeGateU32(m.body, 0)));
    });
    m_Wire.OnReceive(
        0xE005, [](const FakeMessage&) { return FakeGateAnswer(0xE005, fixtures::ResultValueBody(0, 0)); });
    m_Wire.OnReceive(0xE006, [](const FakeMessage&) { return FakeGateAnswer(0xE006, std::string()); });
    m_Wire.OnReceive(0xE007, [this](const FakeMessage& m) { return AnswerRename(m); });
    m_Wire.OnReceive(0xA001, [this](const FakeMessage& m) { return AnswerCreate(m); });
    m_Wire.OnReceive(0xA002, [this](const FakeMessage& m) { return AnswerRemove(m); });
    // Echoes the number as well and leaves the character list as it is.
    m_Wire.OnReceive(0xA003, [](const FakeMessage& m) {
        return FakeGateAnswer(0xA003, fixtures::ResultValueBody(0, FakeGateU32(m.body, 0)));
    });
    m_Wire.OnReceive(0xA004, [](const FakeMessage&) {
        ByteWriter w;
        w.I32(0).U32(0).U32(0).U32(0);
        return FakeGateAnswer(0xA004, w.Str());
    });
    // The world's kept values must overwrite the starting ones from MapLoginCharacter, or a second
    // entry would reset money and life. Characters() hands out a copy, so m_StoreLock is free
    // again while the world is called.
    m_MapLogin.SetCharacterSource([this](uint32_t id) {
        std::optional<fixtures::CharacterReplyFields> reply = MapLoginCharacter(id);
        // Every map login is answered as the first: the world starts again around the character that entered
        // (its blows come from it), which comes with what the server kept of it, not the starting values.
        for (const fixtures::CharacterEntryFields& c : Characters())
            if (c.id == id && reply && reply->result == 0) {
                const WorldScript::KeptCharacter kept = m_World.EnterOwnCharacter(c.typeWord, id, c.name);
                reply->money = kept.money;
                // Life below zero is raised to 0 before the unsigned cast; -5 would otherwise
                // become 4294967291.
                reply->hp = static_cast<uint32_t>(std::max(0, kept.life));
            }
        return reply;
    });
    // The wire keeps one handler per id, so an id registered again from here on replaces the
    // handler above.
    m_MapLogin.Attach(m_Wire);
    m_World.Attach(m_Wire);
}

// Builds the reply for a character entering the map, with starting values the caller may replace.
// An unknown id gives result 1 with just the id and the default position filled in. If two entries
// share an id, the last one is used, whereas FindLocked returns the first.
std::optional<fixtures::CharacterReplyFields> FakeGateServer::MapLoginCharacter(uint32_t id) const {
    std::lock_guard lock(m_StoreLock);
    fixtures::CharacterReplyFields reply;
    reply.serialId = id;
    reply.position = {MapLoginScript::kDefaultPosition[0], MapLoginScript::kDefaultPosition[1],
                      MapLoginScript::kDefaultPosition[2]};
    const fixtures::CharacterEntryFields* c = nullptr;
    for (const auto& entry : m_Characters)
        if (entry.id == id) c = &entry;
    if (!c) {
        reply.result = 1;
        return reply;
    }
    reply.name = c->name;
    reply.typeWord = c->typeWord;
    reply.appearance1 = c->appearance1;
    reply.appearance2 = c->appearance2;
    reply.level = static_cast<uint8_t>(c->level);
    reply.hp = WorldScript::kStartingLife;
    reply.mp = 100;
    reply.statPoints = WorldScript::kStatPoints;
    reply.returnPoint = kReturnPoint;
    reply.money = kStartingMoney;
    reply.craftType = static_cast<uint8_t>(SampleCrafting::kCraftType);
    for (const auto& [staffId, grade] : m_StaffGrades)
        if (staffId == id) reply.presence = grade;
    return reply;
}

// The key is the 16 raw digest bytes, not hex text, of the key text up to its first NUL. Anything
// after that NUL does not affect it.
std::string FakeGateServer::MessageKey() const {
    std::string text = m_KeyText.substr(0, m_KeyText.find('\0'));
    uint8_t digest[16] = {};
    crypto::Md5(text.data(), text.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

// Adds without replacing, so a login number can have several valid tickets. A login does not use a
// ticket up.
void FakeGateServer::AddTicket(uint32_t loginNumber, const std::string& ticket) {
    std::lock_guard lock(m_StoreLock);
    m_Tickets.emplace_back(loginNumber, ticket);
}

// A nonzero result answers each login without looking at its ticket; 0 brings the ticket check
// back.
void FakeGateServer::ForceLoginResult(int32_t result) {
    std::lock_guard lock(m_StoreLock);
    m_ForcedLoginResult = result;
}

void FakeGateServer::SetServerId(uint8_t serverId) {
    std::lock_guard lock(m_StoreLock);
    m_ServerId = serverId;
}

// Leaves m_NextCharacterId alone, so ids given here must not clash with those AnswerCreate will
// hand out.
void FakeGateServer::SetCharacters(std::vector<fixtures::CharacterEntryFields> characters) {
    std::lock_guard lock(m_StoreLock);
    m_Characters = std::move(characters);
}

// The old entry is removed first, which keeps one grade per character. Grade 0 therefore just
// clears it.
void FakeGateServer::SetStaffGrade(uint32_t characterId, uint8_t grade) {
    std::lock_guard lock(m_StoreLock);
    std::erase_if(m_StaffGrades, [characterId](const auto& staff) { return staff.first == characterId; });
    if (grade) m_StaffGrades.emplace_back(characterId, grade);
}

std::vector<fixtures::CharacterEntryFields> FakeGateServer::Characters() const {
    std::lock_guard lock(m_StoreLock);
    return m_Characters;
}

// The address may be null when the caller wants to know only whether one arrived; before that it
// is set to the stored initial value.
bool FakeGateServer::ReceivedAdapterAddress(std::string* address) const {
    std::lock_guard lock(m_StoreLock);
    if (address) *address = m_AdapterAddress;
    return m_HasAdapterAddress;
}

// The login number is at offset 0 and the ticket in the 37 bytes from offset 4. The body must be
// exactly 71 bytes, but those after offset 41 are not examined. The server id is sent with a
// refusal too.
FakeGameServer::Reply FakeGateServer::AnswerLogin(const FakeMessage& m) {
    std::lock_guard lock(m_StoreLock);
    int32_t result = m_ForcedLoginResult;
    if (result == 0) {
        uint32_t number = FakeGateU32(m.body, 0);
        std::string ticket = FakeGateText(m.body, 4, 37);
        bool known = m.body.size() == 71;
        if (known) {
            known = false;
            for (const auto& [n, t] : m_Tickets) known = known || (n == number && t == ticket);
        }
        if (!known) result = kWrongTicket;
    }
    return FakeGateAnswer(0xE001, fixtures::GateLoginAnswerBody(result, m_ServerId));
}

// The caller holds m_StoreLock and drops the pointer before the list changes, since adding or
// erasing can move the entries.
fixtures::CharacterEntryFields* FakeGateServer::FindLocked(uint32_t id) {
    for (auto& c : m_Characters)
        if (c.id == id) return &c;
    return nullptr;
}

// The body is 31 bytes: name in the first 15, type word at 21, appearance bytes at 25 and 26. A
// wrong size, an empty name or a full list gives -100 and no character. Names already in use are
// accepted.
FakeGameServer::Reply FakeGateServer::AnswerCreate(const FakeMessage& m) {
    std::lock_guard lock(m_StoreLock);
    std::string name = FakeGateText(m.body, 0, 15);
    if (m.body.size() != 31 || name.empty() || m_Characters.size() >= kMaxCharacters)
        return FakeGateAnswer(0xA001, fixtures::ResultValueBody(-100, 0));
    fixtures::CharacterEntryFields c;
    // The counter just goes up, so removing a character does not free its id for the next one.
    c.id = m_NextCharacterId++;
    c.name = name;
    c.typeWord = FakeGateU32(m.body, 21);
    c.appearance1 = static_cast<uint8_t>(m.body[25]);
    c.appearance2 = static_cast<uint8_t>(m.body[26]);
    c.level = 1;
    m_Characters.push_back(c);
    return FakeGateAnswer(0xA001, fixtures::ResultValueBody(0, c.id));
}

// Removes the first entry with the id and returns at once, because erasing invalidates the
// iterator. No match gives -3. A staff grade set for the id stays.
FakeGameServer::Reply FakeGateServer::AnswerRemove(const FakeMessage& m) {
    std::lock_guard lock(m_StoreLock);
    uint32_t id = FakeGateU32(m.body, 0);
    for (auto it = m_Characters.begin(); it != m_Characters.end(); ++it)
        if (it->id == id) {
            m_Characters.erase(it);
            return FakeGateAnswer(0xA002, fixtures::ResultBody(0));
        }
    return FakeGateAnswer(0xA002, fixtures::ResultBody(-3));
}

// The 25 bytes are the id and a 21-byte name field. The size is checked last, which is harmless
// because both readers cope with a short body. A refusal is result 8 and keeps the old name.
FakeGameServer::Reply FakeGateServer::AnswerRename(const FakeMessage& m) {
    std::lock_guard lock(m_StoreLock);
    fixtures::CharacterEntryFields* c = FindLocked(FakeGateU32(m.body, 0));
    std::string name = FakeGateText(m.body, 4, 21);
    if (!c || name.empty() || m.body.size() != 25) return FakeGateAnswer(0xE007, fixtures::ResultBody(8));
    c->name = name;
    return FakeGateAnswer(0xE007, fixtures::ResultBody(0));
}

}  // namespace testsupport
