#pragma once
// A scripted gate server on 127.0.0.1 on top of FakeGameServer: the message-key exchange (0x2001: the
// key text, then the keystream keyed with its MD5 digest), the gate login with the web ticket
// (0xE001), the adapter address (0xE003), the character list (0xE002) and the character requests
// (0xE004-0xE007, 0xA001-0xA004), answered from a small account and character store. The map login
// chain (0xD1xx) runs over the same connection: MapLogin() answers it, the character reply built from
// the chosen character of the store. Once in the world, World() places and moves others around it.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/GateMessageBuilders.h"
#include "support/FakeGameServer.h"
#include "support/MapLoginScript.h"
#include "support/WorldScript.h"

namespace testsupport {

class FakeGateServer {
public:
    static constexpr int32_t kWrongTicket = 1;  // the login answer for an unknown ticket
    static constexpr int kMaxCharacters = 4;
    // The return portal the map login gives every character (its revive request carries it).
    static constexpr uint32_t kReturnPoint = 12;
    // Every character's money at its first map login; later logins bring what the world script kept.
    static constexpr uint64_t kStartingMoney = 5000;

    explicit FakeGateServer(std::string keyText = "zerav-sample-gate-key");

    uint16_t Port() const { return m_Wire.Port(); }
    FakeGameServer& Wire() { return m_Wire; }

    // A login number and ticket the gate accepts.
    void AddTicket(uint32_t loginNumber, const std::string& ticket);
    // Answers every login with this result instead of checking the ticket (0 checks again).
    void ForceLoginResult(int32_t result);
    void SetServerId(uint8_t serverId);
    void SetCharacters(std::vector<fixtures::CharacterEntryFields> characters);
    std::vector<fixtures::CharacterEntryFields> Characters() const;
    // A staff character: the map login gives it this authority grade (0: a player).
    void SetStaffGrade(uint32_t characterId, uint8_t grade);
    // The adapter address of the last 0xE003, and whether one came.
    bool ReceivedAdapterAddress(std::string* address) const;
    const std::string& KeyText() const { return m_KeyText; }
    // The MD5 digest of the key text: the keystream's key after the exchange.
    std::string MessageKey() const;
    // The 0xD1xx answers (silent, held or error steps are set here).
    MapLoginScript& MapLogin() { return m_MapLogin; }
    // The players, monsters and NPC placed around the character once it is in the world.
    WorldScript& World() { return m_World; }

private:
    FakeGameServer::Reply AnswerLogin(const FakeMessage& m);
    FakeGameServer::Reply AnswerCreate(const FakeMessage& m);
    FakeGameServer::Reply AnswerRemove(const FakeMessage& m);
    FakeGameServer::Reply AnswerRename(const FakeMessage& m);
    fixtures::CharacterEntryFields* FindLocked(uint32_t id);
    std::optional<fixtures::CharacterReplyFields> MapLoginCharacter(uint32_t id) const;

    std::string m_KeyText;
    mutable std::mutex m_StoreLock;
    std::vector<std::pair<uint32_t, std::string>> m_Tickets;
    int32_t m_ForcedLoginResult = 0;
    uint8_t m_ServerId = 1;
    std::vector<fixtures::CharacterEntryFields> m_Characters;
    std::vector<std::pair<uint32_t, uint8_t>> m_StaffGrades;
    uint32_t m_NextCharacterId = 1000;
    bool m_HasAdapterAddress = false;
    std::string m_AdapterAddress;
    MapLoginScript m_MapLogin;
    WorldScript m_World{MapLoginScript::kDefaultPosition};
    FakeGameServer m_Wire;  // last: its thread calls the handlers, so it stops first
};

}  // namespace testsupport
