/*
 * Plays the server's side of a sample world: handlers on a fake game server answer the client's
 * requests from a small kept state such as money, lives, quest and bank. Attach ties message ids
 * to the Answer functions, while the client's keep-alive drives all that happens unasked through
 * NextMessages, which first places the world and later moves it on and empties m_Queued. Methods
 * called by a test mostly queue a message or set a flag for the next keep-alive. m_Lock guards the
 * state shared by both sides, and functions whose names end in Locked expect it to be held. An
 * empty answer leaves a request unanswered.
 */
#include "support/WorldScript.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "core/ByteReader.h"
#include "fixtures/ChatMessageBuilders.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/GuildMessageBuilders.h"
#include "fixtures/LootMessageBuilders.h"
#include "fixtures/SkillLearnBuilders.h"
#include "fixtures/SkillRecordBuilders.h"
#include "fixtures/SocialMessageBuilders.h"
#include "support/BankReplies.h"
#include "support/FakeGateServer.h"
#include "support/SampleCrafting.h"
#include "support/SampleMap.h"
#include "support/SampleModels.h"
#include "support/SampleSiege.h"
#include "support/SampleSkills.h"
#include "support/SampleWorld.h"
#include "support/WorldScriptNpc.h"

namespace testsupport {
namespace {

// The smith's composition (0x1427, or 0x143B with its four-byte base-kept field): granted, the product in
// its bag slot.
std::vector<FakeMessage> AnswerComposition(uint16_t id, const std::string& request) {
    // Only a 62-byte request whose word at offset 8 is the blade's type is answered; anything else
    // gets no reply at all.
    if (request.size() != 62u) return {};
    ByteReader r(request);
    r.Skip(8);
    if (r.U32() != SampleItems::kBlade) return {};
    ByteWriter w;
    w.U8(0).U8(1);
    // The field is four bytes wide for 0x143B and one for 0x1427, so the item record that follows
    // starts at offset 6 or 3.
    if (id == 0x143B)
        w.U32(0);
    else
        w.U8(0);
    const std::string item = GrItemBuilder(SampleItems::kBlade, SampleItems::kBladeId)
                                 .Inven(SampleItems::kBag)
                                 .Slot(SampleItems::kBladeBagSlot)
                                 .Bytes();
    w.Bytes(item.data(), item.size());
    return {{id, w.Str()}};
}

}  // namespace

// The three coordinates are copied, so the caller's array may go away afterwards. Everything
// placed around the character is an offset from this point.
WorldScript::WorldScript(const float* centre)
    : m_Centre{centre[0], centre[1], centre[2]}, m_Money(FakeGateServer::kStartingMoney) {}

// Answers each listed request with the messages the function makes of its id and body; a held reply waits.
void WorldScript::AnswerWith(
    FakeGameServer& wire, std::initializer_list<uint16_t> ids,
    const std::function<std::vector<FakeMessage>(uint16_t, const std::string&)>& answer) {
    // Each handler takes its own copy of `answer`, because it is called long after this function
    // has returned. It also holds `this`, so the script has to live as long as the wire may
    // deliver requests.
    for (uint16_t id : ids)
        wire.OnReceive(id, [this, answer, id](const FakeMessage& request) {
            FakeGameServer::Reply reply;
            // The answer is made before the lock is taken, since many Answer functions take m_Lock
            // themselves.
            reply.messages = answer(id, request.body);
            std::lock_guard lock(m_Lock);
            // A hold works once: it catches the first reply with messages in it and is then
            // cleared, so the next request with this id is answered at once. An empty reply leaves
            // the hold armed for a later request.
            if (m_HoldId == id && !reply.messages.empty()) {
                m_Held = std::move(reply.messages);
                reply.messages.clear();
                m_HoldId = 0;
            }
            return reply;
        });
}

// Arms the hold for one id. It reaches only requests registered through AnswerWith; handlers set
// directly on the wire, such as those for gathering (0x2302, 0x2303), never look at it. Id 0 means
// that nothing is to be held.
void WorldScript::HoldReply(uint16_t id) {
    std::lock_guard lock(m_Lock);
    m_HoldId = id;
}

// Turns true once the request has come in and its reply was kept back, and false again with
// ReleaseReply, so a test can wait for the moment in between.
bool WorldScript::ReplyHeld() const {
    std::lock_guard lock(m_Lock);
    return !m_Held.empty();
}

// The messages do not leave at once: they join the queue and go out with the client's next
// keep-alive.
void WorldScript::ReleaseReply() {
    std::lock_guard lock(m_Lock);
    for (FakeMessage& m : m_Held) m_Queued.push_back(std::move(m));
    m_Held.clear();
}

void WorldScript::Attach(FakeGameServer& wire) {
    // The keep-alive is the script's clock. Queued messages, walks, repeated blows and delayed
    // events leave only as answers to it, so nothing unasked reaches the client while it sends
    // none.
    wire.OnReceive(0x8004, [this](const FakeMessage&) {
        FakeGameServer::Reply reply;
        reply.messages = NextMessages();
        return reply;
    });
    AnswerWith(wire, {0x1307}, [this](uint16_t, const std::string& body) { return AnswerAttack(body); });
    AnswerWith(wire, {0x8001}, [this](uint16_t, const std::string& body) { return AnswerRevive(body); });
    // Stopping an attack has no answer of its own; it only ends the blows that NextMessages would
    // go on adding.
    wire.OnReceive(0x1308, [this](const FakeMessage&) {
        StopAttack();
        return FakeGameServer::Reply{};
    });
    AnswerWith(wire, {0x1602}, [this](uint16_t, const std::string& body) { return AnswerSkill(body); });
    AnswerWith(wire, {0x1413}, [this](uint16_t, const std::string& body) { return AnswerPotion(body); });
    AnswerWith(wire, {0x150F, 0x150D, 0x150B},
               [](uint16_t id, const std::string& body) { return AnswerEquipment(id, body); });
    AnswerWith(wire, {0x1814}, [this](uint16_t, const std::string& body) { return AnswerVehicle(body); });
    AnswerWith(wire, {0x181E}, [this](uint16_t, const std::string& body) { return AnswerExpRecovery(body); });
    // Gathering: the start is granted while the pick has uses left, the end report answered with the
    // gathering value unchanged and one use spent. A worn pick refuses the start; the client's stop request
    // that follows gets the same refusal.
    wire.OnReceive(0x2302, [this](const FakeMessage&) {
        std::lock_guard lock(m_Lock);
        // Uses are counted at the end report and not here, so a start that is never finished costs
        // nothing. The flag remembers whether the start was granted.
        m_Gathering = m_PickUsesSpent < SampleItems::kPickUses;
        FakeGameServer::Reply reply;
        reply.messages = {{0x2302, std::string(1, static_cast<char>(m_Gathering ? 0 : kWornPickCode))}};
        return reply;
    });
    wire.OnReceive(0x2303, [this](const FakeMessage&) {
        std::lock_guard lock(m_Lock);
        std::string end(3, '\0');
        // An end report without a granted start spends no use and carries the refusal code in its
        // first byte. The flag is cleared below in either case, so a second end report is refused
        // as well.
        if (m_Gathering)
            ++m_PickUsesSpent;
        else
            end[0] = static_cast<char>(kWornPickCode);
        m_Gathering = false;
        FakeGameServer::Reply reply;
        reply.messages = {{0x2303, end}};
        return reply;
    });
    AnswerWith(wire, {0x210E},
               [this](uint16_t, const std::string& body) { return AnswerGuildInvitation(body); });
    AnswerWith(wire, {0x2116, 0x2102},
               [this](uint16_t id, const std::string& body) { return AnswerGuildMaster(id, body); });
    AnswerWith(wire, {0x1D20, 0x1D21, 0x1D22},
               [this](uint16_t id, const std::string& body) { return AnswerGuildWareHouse(id, body); });
    AnswerWith(wire, {0x1207},
               [this](uint16_t, const std::string& body) { return AnswerPositionReport(body); });
    AnswerWith(wire, {0x1410, 0x1411, 0x1412},
               [this](uint16_t id, const std::string& body) { return AnswerStatEnchant(id, body); });
    AnswerWith(wire, {0x1427, 0x143B},
               [](uint16_t id, const std::string& body) { return AnswerComposition(id, body); });
    AnswerWith(wire, {0x1507}, [](uint16_t, const std::string& body) { return AnswerMove(body); });
    AnswerWith(wire, {0x1513, 0x1515},
               [this](uint16_t id, const std::string& body) { return AnswerPurchase(id, body); });
    AnswerWith(wire, {0x1A0E},
               [this](uint16_t, const std::string& body) { return AnswerSocialMotion(body); });
    AnswerWith(wire, {0x1901, 0x1903, 0x1904, 0x1906, 0x1907, 0x1802, 0x1804},
               [this](uint16_t id, const std::string& body) { return AnswerTrade(id, body); });
    AnswerWith(wire,
               {0x1701, 0x170C, 0x1705, 0x1001, 0x1002, 0x1003, 0x1006, 0x1007, 0x100C, 0x1F16, 0x1F19,
                0x170F, 0x1710, 0x1F05},
               [this](uint16_t id, const std::string& body) { return AnswerSocial(id, body); });
    AnswerWith(wire, {0x1A03, 0x1A04, 0x1A05, 0x1A09},
               [this](uint16_t id, const std::string& body) { return AnswerQuest(id, body); });
    AnswerWith(wire, {0x1D2A, 0x1D2B, 0x1D0E, 0x1D0F, 0x1D10, 0x1D11},
               [this](uint16_t id, const std::string& body) { return AnswerBank(id, body); });
    AnswerWith(wire, {0x1D01, 0x1D03, 0x1D05, 0x1D07},
               [this](uint16_t id, const std::string& body) { return AnswerOwnShop(id, body); });
    AnswerWith(wire, {0x1D1C}, [this](uint16_t, const std::string& body) { return AnswerMarketBuy(body); });
    AnswerWith(wire, {0x1D18, 0x8005, 0x8006},
               [this](uint16_t id, const std::string& body) { return AnswerBankPin(id, body); });
    AnswerWith(wire, {0x0101, 0x0102, 0x0103, 0x0104, 0x011A},
               [this](uint16_t id, const std::string& body) { return AnswerPet(id, body); });
    AnswerWith(wire, {0x2311}, [](uint16_t, const std::string& body) { return AnswerSocketInfo(body); });
    AnswerWith(wire, {0x2310}, [](uint16_t, const std::string& body) { return AnswerBoost(body); });
    // The loot box's menu (type 8) is opened once the server says the character may enter it.
    wire.OnReceive(0x1A1F, [](const FakeMessage& request) {
        FakeGameServer::Reply reply;
        // The reply is a zero result, the eight request bytes as they came and two zero words: 17
        // bytes. A request of another size gets no message.
        if (request.body.size() == 8u) {
            ByteWriter w;
            w.U8(0).Bytes(request.body.data(), request.body.size()).I32(0).I32(0);
            reply.messages.push_back({0x1A1F, w.Str()});
        }
        return reply;
    });
    AnswerWith(wire, {0x2402, 0x2403, 0x2404, 0x2405, 0x2406},
               [this](uint16_t id, const std::string& body) { return AnswerLoot(id, body); });
    AnswerWith(wire, {0x2307, 0x2308, 0x230A},
               [](uint16_t id, const std::string& body) { return AnswerCrafting(id, body); });
    AnswerWith(wire, {0x1414}, [](uint16_t, const std::string& body) { return AnswerTicket(body); });
    AnswerWith(wire, {0x1606}, [](uint16_t, const std::string& body) { return AnswerSkillReinforce(body); });
    AnswerWith(wire, {0x1417, 0x1418, 0x1433},
               [](uint16_t id, const std::string& body) { return AnswerPointReset(id, body); });
    AnswerWith(wire, {0x1E01, 0x1E02, 0x1E03, 0x1E04},
               [this](uint16_t id, const std::string& body) { return AnswerMemo(id, body); });
    AnswerWith(wire, {0x0328, 0x0329, 0x032B, 0x032C, 0x032E, 0x033C, 0x0350},
               [this](uint16_t id, const std::string& body) { return AnswerCardGame(id, body); });
    AnswerWith(wire, {0x0304, 0x032D, 0x033A},
               [this](uint16_t id, const std::string& body) { return AnswerCardGame(id, body); });
    AnswerWith(wire, {0x2202, 0x2204, 0x2209, 0x2218, 0x212A, 0x222D},
               [this](uint16_t id, const std::string& body) { return AnswerAreaWar(id, body); });
    AnswerWith(wire, {0x0301, 0x0307, 0x0309},
               [this](uint16_t id, const std::string& body) { return AnswerBaccarat(id, body); });
    AnswerWith(wire, {0x030C, 0x030D, 0x030E, 0x0310, 0x0312, 0x0314},
               [this](uint16_t id, const std::string& body) { return AnswerFishing(id, body); });
    AnswerWith(wire, {0x1A01, 0x1303, 0x1306},
               [this](uint16_t id, const std::string& body) { return AnswerPvP(id, body); });
    wire.OnReceive(0x1A1B, [](const FakeMessage&) {
        FakeGameServer::Reply reply;
        reply.messages = {{0x1A1B, std::string(1, '\x01')}};
        return reply;
    });
    AnswerWith(wire, {0x1504}, [this](uint16_t, const std::string& body) { return AnswerPickUp(body); });
    AnswerWith(wire, {0x1807}, [this](uint16_t, const std::string& body) { return AnswerStatRaise(body); });
    AnswerWith(wire, {0x1601}, [](uint16_t, const std::string& body) { return AnswerLearn(body); });
    // A staff notice goes out to every player as a server notice; a test move is taken as it is.
    wire.OnReceive(0x1F09, [this](const FakeMessage& notice) {
        FakeGameServer::Reply reply;
        // Kept before the size check, so that a test can see a notice too short to be answered.
        // The text starts after three bytes; a body of exactly three is sent on as an empty
        // notice.
        KeepStaffRequest(notice);
        if (notice.body.size() >= 3)
            reply.messages.push_back({0x1F0A, fixtures::NoticeBody(0, notice.body.substr(3))});
        return reply;
    });
    wire.OnReceive(0x1B02, [this](const FakeMessage& move) {
        KeepStaffRequest(move);
        FakeGameServer::Reply reply;
        reply.messages.push_back({0x1B02, std::string(1, '\0')});
        return reply;
    });
    // What the player says comes back to it as every player in range hears it.
    for (uint16_t id : {uint16_t{0x1F03}, uint16_t{0x1F04}, uint16_t{0x1F23}})
        wire.OnReceive(id, [this, id](const FakeMessage& said) {
            FakeGameServer::Reply reply;
            if (auto line = EchoLine(said.body)) reply.messages.push_back({id, *line});
            return reply;
        });
}

// The client's line record (u32 own id, u16 length, the text) as the server's chat line.
std::optional<std::string> WorldScript::EchoLine(const std::string& said) {
    // Six header bytes must be there before the length is read, and the length must fit the rest.
    // The bytes 01 00 00 00 02 00 68 69 give sender 1, length 2 and the text "hi".
    if (said.size() < 6) return std::nullopt;
    // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended, which would
    // set all the higher bits of the result.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(said[i])); };
    const uint32_t sender = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    const size_t length = byte(4) | byte(5) << 8;
    if (said.size() < 6 + length) return std::nullopt;
    {
        std::lock_guard lock(m_Lock);
        m_Heard.push_back(said.substr(6, length));
        // Keeps the latest kHeardKept lines by dropping the oldest. The lists of kept requests
        // work the other way round: they stop growing at that size and so keep the first ones.
        if (m_Heard.size() > kHeardKept) m_Heard.erase(m_Heard.begin());
    }
    return fixtures::ChatLineBody({sender, "you", 0, said.substr(6, length), {}});
}

// Sets only who the client's character is. Money, life and the state of the world stay as they
// are, unlike in EnterOwnCharacter.
void WorldScript::SetOwnCharacter(uint32_t typeWord, uint32_t id, const std::string& name) {
    std::lock_guard lock(m_Lock);
    m_OwnType = typeWord;
    m_OwnId = id;
    m_OwnName = name;
}

WorldScript::KeptCharacter WorldScript::EnterOwnCharacter(uint32_t typeWord, uint32_t id,
                                                          const std::string& name) {
    std::lock_guard lock(m_Lock);
    // The character that leaves is stored before the entering one is looked up, so entering again
    // under the same id goes on with the current money and life. Id 0 means that there was no
    // character yet and nothing is stored.
    if (m_OwnId != 0) {
        auto kept =
            std::find_if(m_Kept.begin(), m_Kept.end(), [&](const auto& c) { return c.first == m_OwnId; });
        if (kept == m_Kept.end()) kept = m_Kept.insert(m_Kept.end(), {m_OwnId, {}});
        kept->second = {m_Money, m_OwnLife};
    }
    // A character not seen before gets the starting values. If A leaves with 500 and B enters for
    // the first time, B has kStartingMoney; when A comes back, the loop finds the 500 again.
    KeptCharacter entering{FakeGateServer::kStartingMoney, kStartingLife};
    for (const auto& [keptId, state] : m_Kept)
        if (keptId == id) entering = state;
    m_OwnType = typeWord;
    m_OwnId = id;
    m_OwnName = name;
    m_Money = entering.money;
    m_OwnLife = entering.life;
    // The client left the old world behind: the next keep-alive places everything again.
    m_Steps = 0;
    // Only what the new entry replays is reset: the scene, the walks, the monsters' lives and
    // anything under way in a fight. Bank, quest, friend and loot state carry on from one
    // character to the next.
    m_ScenePlayed = false;
    m_BoarCorner = 0;
    m_BoarWalked = false;
    m_WolfLife = m_BoarLife = kMonsterLife;
    m_Attack.reset();
    m_EndingSkill = 0;
    m_KillWanted = false;
    return entering;
}

// Queues the partner's invitation, a zero byte and the inviter's id. The client's decision comes
// back as 0x210E and is handled in AnswerGuildInvitation.
void WorldScript::InviteToGuild() {
    std::lock_guard lock(m_Lock);
    ByteWriter invitation;
    invitation.U8(0).U32(kPlayerId);
    m_Queued.push_back({0x210D, invitation.Str()});
}

void WorldScript::FoundGuild() {
    std::lock_guard lock(m_Lock);
    // The founder's own id doubles as the guild's id, in the place where AnswerGuildInvitation
    // passes kPlayerGuildId. The membership goes out ahead of the 0x2101 result, in the order of
    // the queue.
    m_Queued.push_back({0x2106, fixtures::GuildMemberJoinedBody(m_OwnId, m_OwnType, m_OwnName, kOwnGuildLevel,
                                                                m_OwnId, kFoundedGuildName)});
    m_Queued.push_back({0x2101, std::string(5, '\0')});
}

void WorldScript::ListFoundedGuildMembers() {
    fixtures::GuildMemberEntry own;
    own.type = m_OwnType;
    own.id = m_OwnId;
    own.name = m_OwnName;
    own.level = kOwnGuildLevel;
    // In the founded guild the own character has grade 5 and authority 0xFF. In the partner's
    // guild, listed by AnswerGuildInvitation, the partner has them.
    own.grade = 5;
    own.authority = 0xFF;
    own.depth = 1;
    own.position = 1;
    fixtures::GuildMemberEntry partner;
    partner.type = kPlayerType;
    partner.id = kPlayerId;
    partner.name = kPlayerName;
    partner.level = kGuildLevel;
    partner.grade = 3;
    partner.authority = 0x20;
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x2104, fixtures::GuildMemberListBody(2, 1, {own, partner}, false)});
}

// Returns a copy made under the lock, so the caller can go through it while handlers add to the
// list. The other getters of kept requests do the same.
std::vector<std::string> WorldScript::GuildRequests() const {
    std::lock_guard lock(m_Lock);
    return m_GuildRequests;
}

std::vector<FakeMessage> WorldScript::AnswerGuildInvitation(const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (m_GuildRequests.size() < kHeardKept) m_GuildRequests.push_back(request);
    // Accepted means exactly five bytes: a 1, then the id of the partner who invited. A refusal or
    // another inviter's id is kept above but gets no answer. The size is tested first, so the
    // reads after it stay inside the request.
    if (request.size() != 5 || request[0] != 1 || ByteReader(request.data() + 1, 4).U32() != kPlayerId)
        return {};
    fixtures::GuildMemberEntry partner;
    partner.type = kPlayerType;
    partner.id = kPlayerId;
    partner.name = kPlayerName;
    partner.level = kGuildLevel;
    partner.grade = 5;
    partner.authority = 0xFF;
    partner.depth = 1;
    partner.position = 1;
    fixtures::GuildMemberEntry own;
    own.type = m_OwnType;
    own.id = m_OwnId;
    own.name = m_OwnName;
    own.level = kOwnGuildLevel;
    own.depth = 2;
    own.position = 1;
    // The membership notice precedes the member list, so the client is told of the guild before it
    // gets the guild's members.
    return {{0x2106, fixtures::GuildMemberJoinedBody(m_OwnId, m_OwnType, m_OwnName, kOwnGuildLevel,
                                                     kPlayerGuildId, kPlayerGuildName)},
            {0x2104, fixtures::GuildMemberListBody(2, 1, {partner, own})}};
}

std::vector<WorldScript::AttackRequest> WorldScript::AttackRequests() const {
    std::lock_guard lock(m_Lock);
    return m_AttackRequests;
}

// Any id other than these two gives 0, which cannot be told from a dead monster.
int32_t WorldScript::MonsterLife(uint32_t id) const {
    std::lock_guard lock(m_Lock);
    return id == kWolfId ? m_WolfLife : id == kBoarId ? m_BoarLife : 0;
}

// The 25-byte request: target type word and serial, attack kind, position, force-attack byte.
std::vector<FakeMessage> WorldScript::AnswerAttack(const std::string& body) {
    // Three words, three floats and a byte make 4 + 4 + 4 + 12 + 1 = 25. Longer requests are
    // accepted and the rest is ignored.
    if (body.size() < 25) return {};
    ByteReader r(body);
    AttackRequest request;
    request.targetType = r.U32();
    request.targetId = r.U32();
    request.kind = r.U32();
    for (float& v : request.position) v = r.F32();
    request.force = r.U8();
    std::lock_guard lock(m_Lock);
    if (m_AttackRequests.size() < kHeardKept) m_AttackRequests.push_back(request);
    // The attack goes on by itself: BlowLocked strikes once for this answer and again with each
    // later keep-alive, until StopAttack, a new request or the target's death ends it.
    m_Attack = request;
    return BlowLocked();
}

std::vector<FakeMessage> WorldScript::AnswerSkill(const std::string& use) {
    // One byte, the skill in two and the target in four make seven; what follows is not read.
    if (use.size() < 7) return {};
    ByteReader r(use);
    r.U8();
    const uint16_t skill = r.U16();
    const uint32_t targetId = r.U32();
    // Taken: result 0 and the skill's id.
    std::vector<FakeMessage> out = {{0x1602, std::string(4, '\0') + use.substr(1, 2) + '\0'}};
    std::lock_guard lock(m_Lock);
    // The end of the skill is not sent here. NextMessages sends it with the first keep-alive after
    // the due time. Another use before then overwrites both fields, so only the later use gets an
    // end message.
    m_EndingSkill = skill;
    m_SkillEndDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(SampleSkills::kStrikeCoolMs);
    // Points at the life of whichever monster was hit, so the code below serves both. With another
    // target or a dead monster the client only learns that the use was taken, and the count of
    // uses stays as it is.
    int32_t* life = targetId == kWolfId ? &m_WolfLife : targetId == kBoarId ? &m_BoarLife : nullptr;
    if (!life || *life <= 0) return out;
    const uint32_t targetType =
        targetId == kWolfId ? SampleCreatures::kGuardWolf.typeWord : SampleCreatures::kWanderingBoar.typeWord;
    const fixtures::SkillKey own{m_OwnType, m_OwnId}, target{targetType, targetId};
    fixtures::SkillUseFields taken;
    taken.user = own;
    taken.skillId = skill;
    taken.phase = 4;
    taken.targetCount = 1;
    taken.targets = {target};
    fixtures::EffectEventFields mark;
    mark.event = 6;
    mark.entity = target;
    mark.effect.skillId = skill;
    mark.effect.durationMs = kSkillMarkMs;
    mark.effect.causer = m_OwnId;
    // The first use on a living monster strikes, marks it and puts a guard effect on the
    // character. Each later use takes the drain branch instead, which lowers the life without an
    // attack result. The count belongs to the script and not to one monster.
    if (++m_SkillUses > 1) {
        fixtures::EffectEventFields drain;
        drain.event = 8;
        drain.entity = target;
        drain.effect.skillId = SampleSkills::kDrain;
        drain.effect.kind = 48;
        drain.effect.durationMs = kSkillMarkMs;
        drain.effect.causer = m_OwnId;
        drain.value = kDrainValue;
        *life = std::max(0, *life - kDrainValue);
        out.push_back({0x1603, fixtures::SkillUseBody(taken)});
        out.push_back({0x1604, fixtures::EffectEventBody(drain)});
        return out;
    }
    *life = std::max(0, *life - kSkillDamage);
    fixtures::AttackFields strike;
    strike.type = m_OwnType;
    strike.id = m_OwnId;
    strike.kind = 2;
    strike.code = skill;
    fixtures::HitFields hit;
    // Blows, skill strikes and the trap share this counter, so each of their hits carries a number
    // of its own, higher than the last.
    hit.sequence = ++m_BlowSequence;
    hit.type = targetType;
    hit.id = targetId;
    hit.result = kHitResult;
    hit.base = kSkillDamage;
    // Set after the life was lowered: hits report what is left, not what there was before.
    hit.hp = *life;
    strike.hits = {hit};
    out.push_back({0x1603, fixtures::SkillUseBody(taken)});
    out.push_back({0x1604, fixtures::EffectEventBody(mark)});
    out.push_back({0x1301, fixtures::AttackResultBody(strike)});
    // This effect lies on the character itself, not on the target, and is sent last, after the
    // strike's result.
    fixtures::EffectEventFields guard;
    guard.event = 6;
    guard.entity = own;
    guard.effect.skillId = SampleSkills::kGuard;
    guard.effect.kind = 16;
    guard.effect.durationMs = kGuardMs;
    guard.effect.causer = m_OwnId;
    out.push_back({0x1604, fixtures::EffectEventBody(guard)});
    return out;
}

// Granted: the skill at level 1, no points left.
std::vector<FakeMessage> WorldScript::AnswerLearn(const std::string& request) {
    // Two bytes hold the skill's id, low byte first: 01 90 is 0x9001, the first of the range
    // answered as guild skills. The points reported for those come from a constant, so they do not
    // fall with further learning.
    if (request.size() < 2) return {};
    const auto skill =
        static_cast<uint16_t>(static_cast<uint8_t>(request[0]) | static_cast<uint8_t>(request[1]) << 8);
    if (skill >= 0x9001 && skill <= 0x904B)
        return {{0x1601, fixtures::LearnReplyBody({0, skill, 0, 1, kGuildSkillPoints - 1})}};
    return {{0x1601, fixtures::LearnReplyBody({0, skill, 1, 0, 0})}};
}

std::vector<FakeMessage> WorldScript::AnswerStatRaise(const std::string& request) {
    if (request.size() != 4) return {};
    ByteReader r(reinterpret_cast<const uint8_t*>(request.data()), request.size());
    const uint32_t stat = r.U32();
    std::lock_guard lock(m_Lock);
    // The index is checked before it is used on the six base stats. An unknown stat, or a
    // character without points, gets no reply and changes nothing.
    if (stat >= 6 || m_StatPoints == 0) return {};
    --m_StatPoints;
    ++m_BaseStats[stat];
    // The block carries them as strength, dexterity, health, intelligence, mentality, quickness.
    static constexpr int kBlockOrder[6] = {0, 3, 1, 2, 4, 5};
    int16_t block[6];
    // Place i of the block takes the base stat kBlockOrder[i]. A raise of stat 3 therefore shows
    // in place 1, the dexterity, and a raise of stat 1 in place 2, the health.
    for (int i = 0; i < 6; ++i) block[i] = m_BaseStats[kBlockOrder[i]];
    return {
        {0x1808, fixtures::StatUpdateBody({m_OwnType, m_OwnId}, m_StatPoints, kStatLife, kStatMana, block)}};
}

// Reads the centre and the ground height without taking the lock, so it can be called with the
// lock held, as PlaceOre does.
FakeMessage WorldScript::OreAppearance() const {
    const float ox = m_Centre[0] + kOreOffset[0], oz = m_Centre[2] + kOreOffset[1];
    return {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kOreNode.typeWord, kOreId, ox,
                                                           Ground(ox, oz), oz))};
}

void WorldScript::ReturnOwnCharacter() {
    const float x = m_Centre[0], z = m_Centre[2];
    std::lock_guard lock(m_Lock);
    // m_OwnLife follows what the client is told about its life, because EnterOwnCharacter stores
    // it for the character's return. Messages that change the life therefore set it as well.
    m_OwnLife = kMonsterLife;
    m_Queued.push_back(
        {0x1206, fixtures::PlacedAgainBody(1, m_OwnType, m_OwnId, kMonsterLife, 50, x, Ground(x, z), z)});
}

// The same message as in ReturnOwnCharacter, with the map's safe ground as the place instead of
// the centre.
void WorldScript::PlaceOwnCharacterOnSafeGround() {
    const float x = SampleMap::kSafeGroundX, z = SampleMap::kSafeGroundZ;
    std::lock_guard lock(m_Lock);
    m_OwnLife = kMonsterLife;
    m_Queued.push_back(
        {0x1206, fixtures::PlacedAgainBody(1, m_OwnType, m_OwnId, kMonsterLife, 50, x, Ground(x, z), z)});
}

void WorldScript::LevelUpOwnCharacter(uint8_t level) {
    std::lock_guard lock(m_Lock);
    // The new level brings five stat points more than the character holds.
    m_StatPoints = static_cast<uint16_t>(m_StatPoints + 5);
    ByteWriter w;
    // The points are taken from m_StatPoints after the raise, and AnswerStatRaise spends from the
    // same field, so client and script agree on how many are left. These fields fill 24 bytes,
    // with the stat points at 16; life and mana follow as four words, 40 bytes in all.
    w.U32(0).U32(m_OwnType).U32(m_OwnId).U8(level).U8(0).U16(0).U16(m_StatPoints).U16(0).U16(0).U16(0);
    w.I32(120).I32(120).I32(80).I32(80);
    m_OwnLife = 120;
    m_Queued.push_back({0x180A, w.Str()});
}

void WorldScript::SetOwnExperience(float percent) {
    std::lock_guard lock(m_Lock);
    ByteWriter w;
    // The percentage stands at offset 2, between two zero fields of two bytes; the body has 8
    // bytes.
    w.U16(0).F32(percent).U16(0);
    m_Queued.push_back({0x1809, w.Str()});
}

std::vector<std::string> WorldScript::RecoveryRequests() const {
    std::lock_guard lock(m_Lock);
    return m_RecoveryRequests;
}

// Result 0, the scroll's key and place, and the stat record's experience afterwards (0 %, as a float).
std::vector<FakeMessage> WorldScript::AnswerExpRecovery(const std::string& use) {
    {
        std::lock_guard lock(m_Lock);
        // Kept before the size check, so a test also sees requests that get no answer.
        if (m_RecoveryRequests.size() < kHeardKept) m_RecoveryRequests.push_back(use);
    }
    if (use.size() != 10) return {};
    ByteWriter w;
    // The ten request bytes go back unread behind the result, and the experience follows them at
    // offset 11.
    w.U8(0).Bytes(use.data(), use.size()).F32(0.0f);
    return {{0x181E, w.Str()}};
}

void WorldScript::PlaceOre() {
    std::lock_guard lock(m_Lock);
    // The character is a miner (0x230E) before the ore stands there.
    ByteWriter craft;
    craft.U8(0).U8(static_cast<uint8_t>(SampleCreatures::kOreGatheringType));
    // Both messages go into the queue under one lock, so they leave with the same keep-alive and
    // in this order.
    m_Queued.push_back({0x230E, craft.Str()});
    m_Queued.push_back(OreAppearance());
}

void WorldScript::OpenSiegeCastle() {
    ByteWriter w;
    // The zeros put the castle's id at offset 22 and its type at 26.
    w.Zeros(22).U32(SampleSiege::kCastle).U8(SampleSiege::kCastleType);
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1E05, w.Str()});
}

void WorldScript::SetSiegeBuildingStatus(uint32_t typeWord, uint32_t id, uint8_t status) {
    ByteWriter w;
    w.U32(typeWord).U32(id).U8(status);
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1E0B, w.Str()});
}

void WorldScript::PlaceTicketer(const float* offset) {
    // Null stands for the banker's offset, the spot that PlaceBroker uses too. Another offset must
    // point at two floats, x and z from the centre.
    if (!offset) offset = kBankerOffset;
    const float tx = m_Centre[0] + offset[0], tz = m_Centre[2] + offset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back(
        {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kTicketer.typeWord, kTicketerId, tx,
                                                        Ground(tx, tz), tz))});
}

// Places only the monster; its fall and the box come later. m_LootStep is 1 now, goes to 2 with
// the keep-alive that delivers the monster, and the one after that sends LootFallLocked. The
// client thus knows the monster for one keep-alive before it is struck down.
void WorldScript::DropLootBox() {
    const float lx = m_Centre[0] + kLootOffset[0], lz = m_Centre[2] + kLootOffset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back(
        {0x1203, fixtures::MonsterSkillsBody(WorldScriptNpcHeader(SampleCreatures::kGuardWolf.typeWord,
                                                                  kLootWolfId, lx, Ground(lx, lz), lz),
                                             0, 0, 0, 0, {}, {})});
    m_LootStep = 1;
}

std::vector<FakeMessage> WorldScript::LootRequests() const {
    std::lock_guard lock(m_Lock);
    return m_LootRequests;
}

// The other player's last blow at the loot monster, and the box where it fell.
std::vector<FakeMessage> WorldScript::LootFallLocked() const {
    fixtures::AttackFields blow;
    blow.type = kPlayerType;
    blow.id = kPlayerId;
    fixtures::HitFields hit;
    hit.sequence = 1;
    hit.type = SampleCreatures::kGuardWolf.typeWord;
    hit.id = kLootWolfId;
    hit.result = 1;
    hit.base = 100;
    // No life left, which makes this single hit the fatal one.
    hit.hp = 0;
    blow.hits = {hit};
    // The box stands 30 units further along x than the monster, with the ground height taken at
    // its own spot.
    const float lx = m_Centre[0] + kLootOffset[0], lz = m_Centre[2] + kLootOffset[1];
    return {{0x1301, fixtures::AttackResultBody(blow)},
            {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kLootBox.typeWord, kLootBoxId,
                                                            lx + 30.0f, Ground(lx + 30.0f, lz), lz))}};
}

// The loot window's requests: the ring in the box and in the first list until taken, one record until
// settled.
std::vector<FakeMessage> WorldScript::AnswerLoot(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (m_LootRequests.size() < kHeardKept) m_LootRequests.push_back({id, request});
    // One record serves the box, the list and the reply to taking, so the client sees the same
    // ring with the same id and bag slot in all three.
    const std::string ring = GrItemBuilder(SampleItems::kLootRing, SampleItems::kLootRingId)
                                 .Inven(SampleItems::kBag)
                                 .Slot(static_cast<uint8_t>(SampleItems::kLootRingBagSlot))
                                 .Stack(1)
                                 .Bytes();
    switch (id) {
        case 0x2404:
            return {{id, LootBoxBytes(0, m_LootTaken ? 0 : 1, {ring})}};
        case 0x2402: {
            // Two bytes, of which the second picks the list. Only kind 1 has an entry, and only
            // until the ring is taken; other kinds get an empty list with the same kind sent back.
            if (request.size() != 2u) return {};
            const uint8_t kind = static_cast<uint8_t>(request[1]);
            LootEntryFields entry;
            entry.texts[0] = kPlayerName;
            entry.texts[1] = "Sample wolf";
            entry.state = 1;
            entry.time1 = 1700000000;
            entry.item = ring;
            const bool listed = kind == 1 && !m_LootTaken;
            return {{id, LootListBytes(
                             0, 1, kind, 1, listed ? 1 : 0,
                             listed ? std::vector<LootEntryFields>{entry} : std::vector<LootEntryFields>{})}};
        }
        case 0x2405: {
            // A wrong size, a ring already taken and an unknown item id all give code 3 with no
            // item. After the first success the flag makes every further attempt fail this way.
            if (request.size() != 4u || m_LootTaken) return {{id, LootTakeBytes(3, "")}};
            ByteReader r(request);
            if (r.U32() != SampleItems::kLootRingId) return {{id, LootTakeBytes(3, "")}};
            m_LootTaken = true;
            return {{id, LootTakeBytes(0, ring)}};
        }
        case 0x2403: {
            LootRecordFields record;
            record.key = kLootRecordKey;
            record.itemType = SampleItems::kLootRing;
            record.playerId = kPlayerId;
            record.time1 = record.time2 = 1700000000;
            record.money = kLootRecordMoney;
            return {{id, LootRecordBytes(0, 1, 1, m_LootSettled ? 0 : 1,
                                         m_LootSettled ? std::vector<LootRecordFields>{}
                                                       : std::vector<LootRecordFields>{record})}};
        }
        case 0x2406: {
            ByteReader r(request);
            // The size is tested first, so the key is read only from a request of the right
            // length. Once settled, the record is no longer in the answer to 0x2403; a request
            // that does not match gets code 24 and changes nothing.
            const bool ours = request.size() == 44u && r.U32() == kLootRecordKey;
            if (ours) m_LootSettled = true;
            return {{id, LootSettleBytes(ours ? 0 : 24)}};
        }
        default:
            return {};
    }
}

// Owner, item type and id asked about; the answer: result, the item id at 9, the count at 13, then
// (index, type, value) per socket: the gem in the first, the others empty (type -1).
std::vector<FakeMessage> WorldScript::AnswerSocketInfo(const std::string& request) {
    // Twelve bytes: the owner, which is skipped, then the item's type and id.
    if (request.size() != 12u) return {};
    ByteReader r(request);
    r.Skip(4);
    const uint32_t type = r.U32(), id = r.U32();
    // Two blades of one type are known, the character's own and the one the partner can offer in a
    // trade. They differ in the gem reported for the first socket.
    const bool traded = id == kTradeBladeId;
    if (type != SampleItems::kSocketBlade || (id != SampleItems::kSocketBladeId && !traded)) return {};
    ByteWriter w;
    w.U8(0).U32(0).U32(type).U32(id).U8(SampleItems::kSocketCount);
    // Five entries are written whatever the socket count, so the body is 14 + 5 * 9 = 59 bytes.
    // After the gem, places below the count have type -1 for empty, and places from the count on
    // have 0.
    for (int k = 0; k < 5; ++k) {
        const bool gem = k == 0;
        w.U8(static_cast<uint8_t>(k))
            .U32(gem && traded                   ? SampleItems::kSocketRuby
                 : gem                           ? SampleItems::kSocketGem
                 : k < SampleItems::kSocketCount ? 0xFFFFFFFFu
                                                 : 0u)
            .I32(gem ? SampleItems::kGemValue : 0);
    }
    return {{0x2311, w.Str()}};
}

// The booster raises the gem's socket: outcome 1, the gem with kBoostValue there.
std::vector<FakeMessage> WorldScript::AnswerBoost(const std::string& request) {
    // The booster's type stands at offset 10 and the socket's index in the last byte, at 20: 4 + 4
    // + 2 + 4 + 6 + 1 = 21.
    if (request.size() != 21u) return {};
    ByteReader r(request);
    const uint32_t itemType = r.U32(), itemId = r.U32();
    r.Skip(2);
    const uint32_t boosterType = r.U32();
    r.Skip(6);
    const uint8_t socket = r.U8();
    // Only the first socket of the character's own blade can be raised, and only with the sample's
    // booster. The new value is a constant, so a repeated request gives the same result.
    if (itemType != SampleItems::kSocketBlade || itemId != SampleItems::kSocketBladeId ||
        boosterType != SampleItems::kBooster || socket != 0)
        return {};
    ByteWriter w;
    w.U8(0).U32(itemType).U32(itemId).U16(0).U32(SampleItems::kSocketGem).U32(boosterType).U16(0);
    w.U8(1).U8(socket).I32(SampleItems::kBoostValue);
    return {{0x2310, w.Str()}};
}

void WorldScript::DropLoot() {
    const float x = m_Centre[0] + kPetLootOffset[0], z = m_Centre[2] + kPetLootOffset[1];
    ByteWriter w;
    // This ground type and id are what AnswerPet compares when the pet is told to fetch the item;
    // the two must agree. The potion's item type stands at offset 40.
    w.U32(kPetLootGroundType).U32(kPetLootGroundId).F32(x).F32(Ground(x, z)).F32(z);
    w.F32(0).F32(0).F32(0).U32(0).U32(0).U32(SampleItems::kPotion).Zeros(4);
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1201, w.Str()});
}

void WorldScript::GrowPet() {
    std::lock_guard lock(m_Lock);
    ByteWriter w;
    // The owner's id, six zeros and a 1 at offset 10.
    w.U32(m_OwnId).Zeros(6).U8(1);
    m_Queued.push_back({0x0110, w.Str()});
}

std::vector<FakeMessage> WorldScript::AnswerPet(uint16_t id, const std::string& request) {
    ByteReader r(request);
    const uint32_t petType = r.U32(), petId = r.U32();
    // The requests start with an item's type, id, bag and slot, ten bytes. They are read before
    // the case is known, so each case checks the size before it uses them.
    const uint8_t inven = r.U8(), slot = r.U8();
    const std::string pet = request.substr(0, 10);
    const bool ours = petType == SampleItems::kLootPet && petId == SampleItems::kLootPetId;
    switch (id) {
        case 0x0102:
        case 0x0103:
            if (request.size() != 10u || !ours) return {};
            if (id == 0x0103) return {{0x0103, std::string(1, '\0') + pet}};
            // The ten bytes of the pet come back as sent behind a zero result, followed by 0, 1
            // and four zeros: 17 bytes. The reply to 0x0103 ends after the ten.
            return {{0x0102, std::string(1, '\0') + pet + std::string(1, '\0') + std::string(1, '\1') +
                                 std::string(4, '\0')}};
        case 0x0101: {
            if (request.size() != 10u || !ours) return {};
            // Level 1, an hour of starvation left, no satiety: the pet is hungry and may be fed.
            ByteWriter w;
            w.U8(0).U8(0).U32(0).U32(3600000).U32(500).U32(0).Zeros(14).U32(0).U8(0).U8(0);
            return {{0x0101, w.Str()}};
        }
        case 0x0104: {
            // Here the ten bytes name the food and not the pet, so `ours` plays no part. The
            // script does not count the food: each feeding reports one less than the full stack.
            if (request.size() != 10u || petType != SampleItems::kPetFood || petId != SampleItems::kPetFoodId)
                return {};
            ByteWriter w;
            w.U8(0).U32(petId).U8(inven).U8(slot).U8(SampleItems::kPetFoodStack - 1);
            return {{0x0104, w.Str()}};
        }
        case 0x011A: {
            if (request.size() != 18u || !ours) return {};
            // The item on the ground follows the pet's ten bytes. It must be the one that DropLoot
            // places, otherwise nothing is sent.
            r.Seek(10);
            const uint32_t groundType = r.U32(), groundId = r.U32();
            if (groundType != kPetLootGroundType || groundId != kPetLootGroundId) return {};
            const std::string potion = GrItemBuilder(SampleItems::kPotion, SampleItems::kLootedPotionId)
                                           .Inven(SampleItems::kBag)
                                           .Slot(SampleItems::kLootedPotionBagSlot)
                                           .Stack(1)
                                           .Bytes();
            ByteWriter notice;
            notice.U32(m_OwnType).U32(m_OwnId).Zeros(8).U32(groundType).U32(groundId);
            ByteWriter result;
            result.U8(0).Bytes(potion.data(), potion.size()).U32(m_OwnId).U8(0);
            // The notice about the item on the ground goes first, then the result that brings the
            // potion into the bag.
            return {{0x011C, notice.Str()}, {0x011A, result.Str()}};
        }
        default:
            return {};
    }
}

// The crafter's recipe: the list (0x2307) holds it, its info (0x2308) is granted, and its production
// (0x230a, the recipe type) runs two rising steps and makes the product in bag slot 21 (0x230b).
std::vector<FakeMessage> WorldScript::AnswerCrafting(uint16_t id, const std::string& request) {
    using C = SampleCrafting;
    // The list is asked for without naming a recipe, so this comes before the check for a
    // four-byte request. The recipe stands at offset 2 and zeros fill the body to its fixed 3202
    // bytes.
    if (id == 0x2307) {
        ByteWriter w;
        w.U8(0).U8(0).U32(C::kRecipe);
        std::string body = w.Str();
        body.resize(3202, '\0');
        return {{0x2307, body}};
    }
    if (request.size() != 4u) return {};
    ByteReader r(request);
    if (r.U32() != C::kRecipe) return {};
    if (id == 0x2308) {
        ByteWriter w;
        w.U8(0).U32(0).I32(0);
        return {{0x2308, w.Str()}};
    }
    // The number of steps is at offset 1 and one byte for each step follows from 2. With two steps
    // the body starts 00 02 01 01 and the rest is zero.
    std::string steps(102, '\0');
    steps[1] = static_cast<char>(C::kSteps);
    for (int i = 0; i < C::kSteps; ++i) steps[2 + static_cast<size_t>(i)] = 1;
    ByteWriter result;
    result.U8(0).I32(150).I32(1);
    std::string body = result.Str() + GrItemBuilder(C::kProduct, C::kProductId)
                                          .Inven(SampleItems::kBag)
                                          .Slot(static_cast<uint8_t>(C::kProductBagSlot))
                                          .Stack(1)
                                          .Bytes();
    // Both messages answer one request: the steps first, then the finished product.
    return {{0x230A, steps}, {0x230B, body}};
}

// Ticket type and id, bag and slot, the NPC's type word and id: the ticketer's lamp ticket is used up.
std::vector<FakeMessage> WorldScript::AnswerTicket(const std::string& request) {
    if (request.size() != 18u) return {};
    ByteReader r(request);
    const uint32_t type = r.U32(), id = r.U32();
    const uint8_t inven = r.U8(), slot = r.U8();
    const uint32_t npcType = r.U32(), npcId = r.U32();
    // The ticket's type and the NPC must match. The ticket's id, bag and slot are not compared but
    // sent back as they came, with 0 as the last byte.
    if (type != SampleItems::kTicket || npcType != SampleCreatures::kTicketer.typeWord ||
        npcId != kTicketerId)
        return {};
    ByteWriter w;
    w.U8(0).U32(type).U32(id).U8(inven).U8(slot).U8(0);
    return {{0x1414, w.Str()}};
}

std::vector<FakeMessage> WorldScript::AnswerBank(uint16_t id, const std::string& request) {
    // The banker leads the requests, except the money's, where it follows the amount.
    const bool moneyRequest = id == 0x1D10 || id == 0x1D11;
    ByteReader r(request);
    // The money requests begin with an eight-byte amount, so the banker's type and id are read
    // from 8 there and from 0 in the others.
    r.Seek(moneyRequest ? 8 : 0);
    const uint32_t npcType = r.U32();
    const uint32_t npcId = r.U32();
    // A request too short to hold the banker fails on r.Ok(). The cases below go on reading behind
    // the banker's id and check the exact size first.
    if (!r.Ok() || npcType != SampleCreatures::kBanker.typeWord || npcId != kBankerId) return {};
    std::lock_guard lock(m_Lock);
    // Called after the balance was changed, so the message carries the new one.
    auto money = [this] { return FakeMessage{0x1D13, BankLe(m_BankMoney, 8)}; };
    switch (id) {
        case 0x1D2A:
        case 0x1D2B: {
            if (request.size() != 8) return {};
            BankOpenReplyBuilder contents;
            contents.money = static_cast<int64_t>(m_BankMoney);
            return {{id, id == 0x1D2A ? contents.Bytes() : contents.BytesWithExchange()}};
        }
        case 0x1D0E: {
            if (request.size() != 15) return {};
            const uint32_t itemId = r.U32();
            const uint8_t inven = r.U8(), slot = r.U8(), bankSlot = r.U8();
            // The item's bag and slot are remembered under its bank slot, because taking it out
            // names only the bank slot and the reply has to give the old place.
            m_Banked.push_back({itemId, inven, slot, bankSlot});
            return {{0x1D0E,
                     std::string(1, '\0') + BankLe(itemId, 4) + std::string(1, static_cast<char>(bankSlot))}};
        }
        case 0x1D0F: {
            if (request.size() != 9) return {};
            const uint8_t bankSlot = r.U8();
            for (auto it = m_Banked.begin(); it != m_Banked.end(); ++it)
                if (it->bankSlot == bankSlot) {
                    // The place is copied first: erase makes `it` invalid. Leaving the function
                    // right after also ends the loop that uses it.
                    const std::string place{static_cast<char>(it->inven), static_cast<char>(it->slot)};
                    m_Banked.erase(it);
                    return {{0x1D0F, std::string(1, '\0') + place}};
                }
            // Code 5 and FF FF for a place: nothing lies in that bank slot.
            return {{0x1D0F, std::string("\x05\xFF\xFF", 3)}};
        }
        default: {
            // Money: the amount, then the banker (16 bytes).
            if (request.size() != 16) return {};
            ByteReader amount(request);
            const uint64_t low = amount.U32(), high = amount.U32();
            // A low word of 1 and a high word of 1 make 4294967297. The amount is read with a
            // reader of its own, because `r` was moved on to the banker.
            const uint64_t value = (high << 32) | low;
            // 0x1D10 pays in, the other id takes out. Taking out is limited to the balance, since
            // the unsigned subtraction would otherwise wrap round to a huge sum.
            if (id == 0x1D10)
                m_BankMoney += value;
            else
                m_BankMoney -= std::min(m_BankMoney, value);
            return {{id, std::string(1, '\0')}, money()};
        }
    }
}

void WorldScript::PlaceBroker() {
    const float bx = m_Centre[0] + kBankerOffset[0], bz = m_Centre[2] + kBankerOffset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kBroker.typeWord,
                                                                       kBrokerId, bx, Ground(bx, bz), bz))});
}

std::vector<FakeMessage> WorldScript::AnswerMarketBuy(const std::string& request) {
    ByteReader r(request);
    const uint32_t type = r.U32(), itemId = r.U32();
    // Skips the word at 8 and reads the price from 12 to 19.
    r.Seek(12);
    const uint64_t low = r.U32(), high = r.U32();
    const uint64_t price = low | high << 32;
    if (request.size() != 30 || type != SampleItems::kMainHandSword || itemId != SampleMarket::kSwordId ||
        price != static_cast<uint64_t>(SampleMarket::kPrice))
        return {{0x1D1C, std::string(1, '\x04') + std::string(34, '\0')}};
    std::lock_guard lock(m_Lock);
    // Never takes more than there is, so the unsigned balance stops at 0.
    m_Money -= std::min(m_Money, price);
    std::string body(27, '\0');
    ByteWriter money;
    money.U32(static_cast<uint32_t>(m_Money)).U32(static_cast<uint32_t>(m_Money >> 32));
    return {{0x1D1C, body + money.Str()}};
}

// The stat enchant at the enchanter: granted with the requirement lowered by the amount and the fee paid;
// the record names the item where it lies.
std::vector<FakeMessage> WorldScript::AnswerStatEnchant(uint16_t id, const std::string& request) {
    ByteReader r(request);
    const uint32_t npc = r.U32(), type = r.U32(), itemId = r.U32();
    const uint8_t inven = r.U8(), slot = r.U8(), amount = r.U8();
    // The amount must lie between 1 and one less than the requirement, so that at least 1 remains.
    // With a requirement of 20, say, 19 is granted and leaves 1, and 20 is refused.
    if (request.size() != 15 || npc != kEnchanterId || itemId != SampleItems::kEnchantSwordId || amount < 1 ||
        amount >= SampleItems::kEnchantSwordStrength)
        return {{id, std::string(1, '\x07') + std::string(20, '\0')}};
    std::lock_guard lock(m_Lock);
    m_Money -= std::min<uint64_t>(m_Money, kEnchantFee);
    ByteWriter w;
    w.U8(0).U32(type).U32(itemId).U8(1).U8(inven).U8(slot);
    // The refusal above has the 21 bytes of this reply too: 1 + 4 + 4 + 1 + 1 + 1 + 1 + 8.
    w.U8(static_cast<uint8_t>(SampleItems::kEnchantSwordStrength - amount));
    w.U32(static_cast<uint32_t>(m_Money)).U32(static_cast<uint32_t>(m_Money >> 32));
    return {{id, w.Str()}};
}

std::vector<FakeMessage> WorldScript::AnswerOwnShop(uint16_t id, const std::string& request) {
    const FakeMessage granted{id, std::string(1, '\0')};
    // Only 0x1D05 carries a record to look at; the other shop requests are granted as they come.
    if (id != 0x1D05) return {granted};
    // The record: the title (100 bytes and a zero), the entry count at 101, 15-byte entries from 102 (item
    // id, inventory, slot, shop slot, price).
    constexpr size_t kCountAt = 101, kFirstEntry = 102, kEntrySize = 15;
    // 102 bytes before the entries and 21 entries of 15 make 417. The record is sent at full size
    // however many entries it uses.
    if (request.size() != 417) return {{id, std::string(1, '\x05')}};
    ByteReader r(request);
    r.Seek(kCountAt);
    if (r.U8() == 0) return {granted};
    // Looks at the first entry only: six bytes in, behind the item's id, bag and slot, lies the
    // shop slot, and the price follows.
    r.Seek(kFirstEntry + 6);
    const uint8_t shopSlot = r.U8();
    const uint64_t low = r.U32(), high = r.U32();
    static_assert(kFirstEntry + kEntrySize <= 417);
    std::lock_guard lock(m_Lock);
    // The first item counts as sold at once for its whole price. The notice waits in the queue, so
    // the client gets the grant first and the sale with its next keep-alive.
    m_Money += low | high << 32;
    ByteWriter sold;
    sold.U8(shopSlot).U32(static_cast<uint32_t>(m_Money)).U32(static_cast<uint32_t>(m_Money >> 32));
    std::string notice = sold.Str();
    notice.resize(15, '\0');
    m_Queued.push_back({0x1D0A, notice});
    return {granted};
}

std::vector<FakeMessage> WorldScript::AnswerBankPin(uint16_t id, const std::string& request) {
    constexpr size_t kField = 41;
    std::lock_guard lock(m_Lock);
    switch (id) {
        case 0x1D18:
            // The second part tells whether a PIN is set: 0x100 when there is one and 0 when there
            // is none.
            return {{id, std::string(1, '\0') + BankLe(m_BankPin.empty() ? 0 : 0x100, 2)}};
        case 0x8005: {
            if (request.size() != 1 + kField || request[0] != 1) return {};
            // The whole 41-byte field is compared, padding included, with the field stored when
            // the PIN was set. While none is set, no entry is right.
            const bool right = !m_BankPin.empty() && request.substr(1) == m_BankPin;
            return {{id, std::string(1, right ? '\0' : '\x24')}};
        }
        default: {
            if (request.size() != 2 + kField || request[0] != 1) return {};
            // The second byte switches the PIN on or off. On stores the 41 bytes as they came, for
            // the comparison above; off clears them. The reply repeats the new state.
            const bool on = request[1] != 0;
            m_BankPin = on ? request.substr(2) : std::string();
            return {{id, std::string(1, '\0') + std::string(1, on ? '\1' : '\0')}};
        }
    }
}

void WorldScript::PlaceSeller() {
    const float x = m_Centre[0] + kSellerOffset[0], z = m_Centre[2] + kSellerOffset[1];
    std::lock_guard lock(m_Lock);
    fixtures::PlayerFields seller;
    seller.header = WorldScriptNpcHeader(kSellerType, kSellerId, x, Ground(x, z), z);
    seller.name = kSellerName;
    seller.state = 0xD0005;
    seller.appearance1 = 1;
    seller.appearance2 = 1;
    // The ids lie 10 above those of the partner's sword and shield, so the two players' items are
    // different objects of the same types.
    seller.items = {{SampleItems::kMainHandSword, kPlayerSwordId + 10, 0, 5},
                    {SampleItems::kShields[0], kPlayerShieldId + 10, 0, 6}};
    m_Queued.push_back({0x1209, fixtures::PlayerBody(seller)});
}

void WorldScript::PlaceTrap() {
    const float tx = m_Centre[0] + kTrapOffset[0], tz = m_Centre[2] + kTrapOffset[1];
    std::lock_guard lock(m_Lock);
    // Arms the check in AnswerPositionReport; before this, standing on the spot has no effect.
    m_TrapPlaced = true;
    fixtures::TrapFields trap;
    trap.type = SampleCreatures::kTrap.typeWord;
    trap.id = kTrapId;
    trap.pos[0] = tx;
    trap.pos[1] = Ground(tx, tz);
    trap.pos[2] = tz;
    trap.hp = trap.maxHp = 100;
    trap.level = 10;
    m_Queued.push_back({0x120B, fixtures::TrapBody(trap)});
}

int WorldScript::TrapStrikes() const {
    std::lock_guard lock(m_Lock);
    return m_TrapStrikes;
}

std::vector<WorldScript::TrackPoint> WorldScript::PositionTrack() const {
    std::lock_guard lock(m_Lock);
    return m_Track;
}

std::vector<uint8_t> WorldScript::VehicleStatesSent() const {
    std::lock_guard lock(m_Lock);
    return m_VehicleStates;
}

// The report's serial, then where the character stands (and where it heads): standing on the trap, it is
// struck once.
std::vector<FakeMessage> WorldScript::AnswerPositionReport(const std::string& report) {
    // A serial and three floats make 16 bytes. Another three floats, the place the character heads
    // for, bring it to 28.
    if (report.size() < 16) return {};
    ByteReader r(report);
    r.U32();
    const float x = r.F32();
    r.F32();
    const float z = r.F32();
    // The target starts as the position itself, so a short report is kept as a character standing
    // still.
    TrackPoint point{std::chrono::steady_clock::now(), x, z, x, z};
    if (report.size() >= 28) {
        point.targetX = r.F32();
        r.F32();
        point.targetZ = r.F32();
    }
    std::lock_guard lock(m_Lock);
    m_Track.push_back(point);
    const float dx = x - (m_Centre[0] + kTrapOffset[0]), dz = z - (m_Centre[2] + kTrapOffset[1]);
    // The report is kept above in any case. A strike needs a placed trap that has not struck yet
    // and a distance within reach, measured over x and z alone: offsets of 3 and 4 give 5,
    // whatever the height.
    if (!m_TrapPlaced || m_TrapStrikes > 0 || std::hypot(dx, dz) > kTrapReach) return {};
    ++m_TrapStrikes;
    fixtures::AttackFields strike;
    strike.type = SampleCreatures::kTrap.typeWord;
    strike.id = kTrapId;
    // Traps shoot: their attack state is the ranged one.
    strike.kind = 2;
    fixtures::HitFields hit;
    hit.sequence = ++m_BlowSequence;
    hit.type = m_OwnType;
    hit.id = m_OwnId;
    hit.result = kHitResult;
    hit.base = kTrapDamage;
    hit.hp = kMonsterLife - kTrapDamage;
    m_OwnLife = hit.hp;
    hit.mp = 80;  // the character's mana, untouched
    strike.hits = {hit};
    return {{0x1301, fixtures::AttackResultBody(strike)}};
}

void WorldScript::KillOwnCharacter() {
    std::lock_guard lock(m_Lock);
    // Only a flag: the killing blow is built and sent with the next keep-alive, behind the queued
    // messages.
    m_KillWanted = true;
}

std::vector<std::string> WorldScript::ReviveRequests() const {
    std::lock_guard lock(m_Lock);
    return m_ReviveRequests;
}

std::vector<FakeMessage> WorldScript::AnswerPotion(const std::string& use) {
    if (use.size() != 10) return {};
    ByteReader r(use);
    const uint32_t type = r.U32(), id = r.U32();
    const uint8_t inven = r.U8(), slot = r.U8();
    std::lock_guard lock(m_Lock);
    // A negative count means that no potion was used yet, and the first use starts from the full
    // stack. A stack of 5 would report 4, 3, 2, 1 and 0, and then stay at 0.
    if (m_PotionsLeft < 0) m_PotionsLeft = SampleItems::kPotionStack;
    m_PotionsLeft = std::max(0, m_PotionsLeft - 1);
    m_OwnLife = kPotionLife;
    ByteWriter w;
    // This counter numbers the messages about the character's own life, here, in the killing blow
    // and in TellTimeAndLevelUp. It is separate from the one for hits.
    w.U32(++m_LifeSequence).U8(0).U32(type).U32(id).U8(inven).U8(slot);
    w.I32(kPotionLife).I32(120).I32(SampleItems::kPotionHeal).I32(80).I32(80).I32(0);
    w.U8(static_cast<uint8_t>(m_PotionsLeft));
    return {{0x1413, w.Str()}};
}

// Granted (result 0) in the old reply layouts, the places as the request has them and the character's
// stat block: exchange 71 bytes, unequip 61, equip 61 (its slot word before the item id).
std::vector<FakeMessage> WorldScript::AnswerEquipment(uint16_t id, const std::string& request) {
    const std::string stats = SampleStatBlock();
    ByteWriter w;
    w.U8(0);
    if (id == 0x150F && request.size() == 20) {
        // The exchange repeats 18 bytes, replaces the byte at 18 by 0 and keeps the last one: 21
        // bytes with the result, so the stat block of 50 makes 71.
        w.Bytes(request.data(), 18).U8(0).U8(static_cast<uint8_t>(request[19]));
    } else if (id == 0x150D && request.size() == 12) {
        // Unequip leaves out the bytes at 8 and 9: 1 + 8 + 2 + 50 = 61.
        w.Bytes(request.data(), 8).Bytes(request.data() + 10, 2);
    } else if (id == 0x150B && request.size() == 11) {
        // Equip widens the slot byte at 10 to a word and puts it first, then the item's id from 4
        // and its place from 8: again 11 bytes and the 50 of the stat block.
        w.U32(static_cast<uint8_t>(request[10])).Bytes(request.data() + 4, 4).Bytes(request.data() + 8, 2);
    } else {
        return {};
    }
    w.Bytes(stats.data(), stats.size());
    return {{id, w.Str()}};
}

// Granted: result 0, the item, its old place and its new one.
std::vector<FakeMessage> WorldScript::AnswerMove(const std::string& request) {
    if (request.size() != 12) return {};
    ByteWriter w;
    w.U8(0).Bytes(request.data(), 8);
    // The item's eight bytes are followed by eight zeros, then the old place from request bytes 8
    // and 9 and the new one from 10 and 11: 21 bytes with the result.
    std::string tail(12, '\0');
    tail[8] = request[8];
    tail[9] = request[9];
    tail[10] = request[10];
    tail[11] = request[11];
    w.Bytes(tail.data(), tail.size());
    return {{0x1507, w.Str()}};
}

std::vector<FakeMessage> WorldScript::AnswerVehicle(const std::string& use) {
    // The vehicle item's type leads the request and the last byte, at 22, says whether to summon:
    // 4 + 18 + 1 = 23.
    if (use.size() != 23) return {};
    ByteReader r(use);
    const uint32_t type = r.U32();
    r.Skip(18);
    const uint8_t summon = r.U8();
    std::lock_guard lock(m_Lock);
    auto state = [&](uint8_t value) {
        // State 2 is not recorded here because it only enters the queue; NextMessages records it
        // when it leaves. The list thus holds the states in the order they were sent.
        if (value != 2) m_VehicleStates.push_back(value);
        ByteWriter w;
        w.U32(m_OwnType).U32(m_OwnId).U32(type).U8(value);
        return FakeMessage{0x1815, w.Str()};
    };
    // A granted use is answered by the vehicle states alone (the use reply carries refusals).
    if (!summon) return {state(0)};
    // Summoning takes two messages: state 1 answers the request at once and state 2 follows with
    // the next keep-alive.
    m_Queued.push_back(state(2));
    return {state(1)};
}

std::vector<FakeMessage> WorldScript::AnswerPurchase(uint16_t id, const std::string& request) {
    // 0x1515 has one byte more than the other request, but the fields read here, the type at 8 and
    // the count at 18, lie in the same places in both.
    if (request.size() != (id == 0x1515 ? 21u : 20u)) return {};
    ByteReader r(request);
    r.Skip(8);
    const uint32_t type = r.U32();
    r.Skip(6);
    const uint8_t count = r.U8();
    if (type != SampleItems::kPotion || count == 0) return {};
    std::lock_guard lock(m_Lock);
    // The product is formed in 64 bits, so price times count cannot overflow, and the balance
    // stops at 0 instead of wrapping.
    m_Money -= std::min<uint64_t>(m_Money, uint64_t{kPotionPrice} * count);
    ByteWriter w;
    w.U8(0);
    const std::string item = GrItemBuilder(type, kBoughtPotionId)
                                 .Inven(SampleItems::kBag)
                                 .Slot(kBoughtPotionSlot)
                                 .Stack(count)
                                 .Bytes();
    w.Bytes(item.data(), item.size());
    w.U32(static_cast<uint32_t>(m_Money)).U32(static_cast<uint32_t>(m_Money >> 32));
    return {{id, w.Str()}};
}

std::vector<FakeMessage> WorldScript::AnswerTrade(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    const GrItemBuilder gift = GrItemBuilder(SampleItems::kPotion, kTradeGiftId)
                                   .Inven(SampleItems::kBag)
                                   .Slot(kTradeGiftSlot)
                                   .Stack(1);
    switch (id) {
        case 0x1802:
        case 0x1804: {
            ByteWriter w;
            w.U32(m_OwnType).U32(m_OwnId);
            // The reply's id is the request's plus one: 0x1802 gives 0x1803, 0x1804 gives 0x1805.
            return {{static_cast<uint16_t>(id + 1), w.Str()}};
        }
        case 0x1901: {
            if (request.size() != 8) return {};
            // A new trade starts empty, whatever an unfinished one left behind.
            m_TradeItems.clear();
            m_TradeOffer = 0;
            ByteWriter accepted, offer, money;
            accepted.U8(0).U8(1).U32(kPlayerId).U32(m_OwnId);
            offer.U8(0).U32(kPlayerId).U8(0);
            offer.Bytes(gift.Bytes().data(), gift.Bytes().size());
            money.U8(0).U32(kPlayerId).U32(static_cast<uint32_t>(kTradeMoney)).U32(0);
            // The partner agrees at once and lays its offer down: the gift in place 0, the blade
            // in place 1 if the test asked for it, and last the money.
            std::vector<FakeMessage> answer{{0x1902, accepted.Str()}, {0x1903, offer.Str()}};
            if (m_TradeBladeOffered) {
                const std::string blade = GrItemBuilder(SampleItems::kSocketBlade, kTradeBladeId)
                                              .Inven(SampleItems::kBag)
                                              .Slot(SampleItems::kSocketBladeBagSlot)
                                              .Option(0, 75, SampleItems::kSocketSelector)
                                              .Bytes();
                ByteWriter second;
                second.U8(0).U32(kPlayerId).U8(1);
                second.Bytes(blade.data(), blade.size());
                answer.push_back({0x1903, second.Str()});
            }
            answer.push_back({0x1904, money.Str()});
            return answer;
        }
        case 0x1903: {
            if (request.size() != 10) return {};
            ByteReader r(request);
            const uint32_t type = r.U32(), itemId = r.U32();
            const uint8_t inven = r.U8(), slot = r.U8();
            const std::string record = GrItemBuilder(type, itemId).Inven(inven).Slot(slot).Bytes();
            m_TradeItems.push_back(record);
            ByteWriter echo;
            // The item's place in the offer counts from 0 in the order of arrival: the third item
            // laid down gets 2.
            echo.U8(0).U32(m_OwnId).U8(static_cast<uint8_t>(m_TradeItems.size() - 1));
            echo.Bytes(record.data(), record.size());
            return {{0x1903, echo.Str()}};
        }
        case 0x1904: {
            if (request.size() != 8) return {};
            ByteReader r(request);
            const uint64_t low = r.U32(), high = r.U32();
            m_TradeOffer = low | high << 32;
            ByteWriter echo;
            echo.U8(0)
                .U32(m_OwnId)
                .U32(static_cast<uint32_t>(m_TradeOffer))
                .U32(static_cast<uint32_t>(m_TradeOffer >> 32));
            return {{0x1904, echo.Str()}};
        }
        case 0x1906:
            return {{0x1906, std::string(5, '\0')}};
        case 0x1907: {
            ByteWriter confirmed, done;
            confirmed.U8(0).U32(kPlayerId);
            // The offer is paid before the partner's money comes in. With 1000 owned, 300 offered
            // and 50 from the partner, 750 remain. An offer above the balance takes all of it and
            // leaves just the partner's money.
            m_Money = m_Money - std::min(m_Money, m_TradeOffer) + kTradeMoney;
            done.U32(static_cast<uint32_t>(m_Money)).U32(static_cast<uint32_t>(m_Money >> 32)).U32(1);
            done.Bytes(gift.Bytes().data(), gift.Bytes().size());
            std::string body = done.Str();
            // The balance, a count of 1 and the gift come first; zeros fill the body to its fixed
            // 1662 bytes.
            body.resize(1662, '\0');
            m_TradeItems.clear();
            m_TradeOffer = 0;
            return {{0x1907, confirmed.Str()}, {0x1908, body}};
        }
        default:
            return {};
    }
}

void WorldScript::OfferSocketedBladeInTrade() {
    std::lock_guard lock(m_Lock);
    // Read when a trade is opened (0x1901), so it has to be set before that request arrives.
    m_TradeBladeOffered = true;
}

std::vector<FakeMessage> WorldScript::AnswerSocial(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    // True when the partner's name stands at `at`, compared over nine bytes without regard to
    // case. The size test comes first and keeps the comparison inside the request.
    const auto names = [&](size_t at) {
        return request.size() >= at + 9 && strncasecmp(request.c_str() + at, kPlayerName, 9) == 0;
    };
    // Reads a little-endian id; bytes past the end of the request count as 0 instead of being
    // read.
    const auto idAt = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && at + i < request.size(); ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(request[at + i])) << (8 * i);
        return v;
    };
    const fixtures::FriendFields partnerFriend{kPlayerId, kPlayerType, kPlayerName, 30, 1, 0, 0};
    switch (id) {
        case 0x1701:
        case 0x170C: {
            // Several requests come in pairs, one naming the partner by id and one by name. Here
            // 0x1701 has the id and 0x170C the name, both at offset 4; the friend and block
            // requests below have them at 0.
            if (id == 0x1701 ? idAt(4) != kPlayerId : !names(4)) return {};
            fixtures::PartyMemberFields own{m_OwnType, m_OwnId, "", {0, 0, 0, 0}, 1};
            fixtures::PartyMemberFields partner{kPlayerType, kPlayerId, kPlayerName, {0, 0, 0, 0}, 30};
            return {{0x1715, fixtures::PartyWithCountBody({own, partner}, -1, 0)}};
        }
        case 0x1705:
            return {{0x1705, std::string(1, '\0')}};
        case 0x1001:
            // The list is empty until one of the two add requests below has made the partner a
            // friend.
            return {{0x1001, m_PartnerFriend ? fixtures::FriendListBody(0, 1, {partnerFriend})
                                             : fixtures::FriendListBody(0, 0, {})}};
        case 0x1002:
        case 0x1003:
            if (id == 0x1002 ? !names(0) : idAt(0) != kPlayerId) return {};
            m_PartnerFriend = true;
            return {{id, fixtures::FriendAddedBody(0, partnerFriend)}};
        case 0x1006:
        case 0x1007:
            if (id == 0x1006 ? !names(0) : idAt(0) != kPlayerId) return {};
            return {{id, fixtures::BlockAddedBody(0, {kPlayerId, kPlayerName, ""})}};
        case 0x100C:
            return {
                {0x100C, fixtures::SearchResultsBody(0, 1, {{kPlayerId, kPlayerType, kPlayerName, 0, 0}})}};
        // Party matching: every band lists the partner; a registration is taken.
        case 0x1710:
            if (request.size() < 3) return {};
            // The first request byte, the band asked for, goes back in the reply, so the partner
            // appears in whichever one the client opened.
            return {{0x1710,
                     fixtures::PartyMatchingBody(0, static_cast<uint8_t>(request[0]), 1, 1, 1,
                                                 {{kPlayerId, kPlayerName, kPlayerType, 30, kTalkReply}})}};
        case 0x170F:
            return {{0x170F, std::string(1, '\0')}};
        case 0x1F16:
            if (!names(0)) return {};
            return {{0x1F16, fixtures::TalkRequestResultBody(0, kPlayerId, kPlayerName)}};
        case 0x1F19:
            if (idAt(0) != kPlayerId) return {};
            return {{0x1F19, fixtures::TalkLineBody(kPlayerId, kPlayerName, kTalkReply)}};
        case 0x1F05:
            if (!names(4)) return {};
            return {{0x1F05, fixtures::WhisperBody({0, kPlayerName, kTalkReply, {}})}};
        default:
            return {};
    }
}

void WorldScript::SayAsPartner() {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1F03, fixtures::ChatLineBody({kPlayerId, kPlayerName, 0, kPartnerLine, {}})});
}

void WorldScript::ChangePartnerClass() {
    std::lock_guard lock(m_Lock);
    ByteWriter w;
    w.U8(0).U32(kPlayerType).U32(kPlayerId).U32(kPartnerNewClass).U32(0);
    m_Queued.push_back({0x180C, w.Str()});
}

void WorldScript::StealAsPartner() {
    fixtures::EffectEventFields steal;
    steal.event = 6;
    steal.entity = {kPlayerType, kPlayerId};
    steal.effect.skillId = SampleSkills::kSteal;
    // The effect has a duration, but a test can end it sooner with EndPartnersSteal.
    steal.effect.durationMs = kStealMs;
    steal.effect.causer = kPlayerId;
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1604, fixtures::EffectEventBody(steal)});
}

void WorldScript::EndPartnersSteal() {
    fixtures::EffectEventFields end;
    // The end names the same entity, skill and causer as the start in StealAsPartner, and needs no
    // duration.
    end.event = 7;
    end.entity = {kPlayerType, kPlayerId};
    end.effect.skillId = SampleSkills::kSteal;
    end.effect.causer = kPlayerId;
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1604, fixtures::EffectEventBody(end)});
}

void WorldScript::BowAsPartner() {
    std::lock_guard lock(m_Lock);
    ByteWriter w;
    // Who moves, towards whom, and the motion: 20 bytes. AnswerSocialMotion builds the same
    // message from the character's key and the 12 request bytes.
    w.U32(kPlayerType).U32(kPlayerId).U32(m_OwnType).U32(m_OwnId).U32(kBowMotion);
    m_Queued.push_back({0x1A0F, w.Str()});
}

std::vector<FakeMessage> WorldScript::AnswerSocialMotion(const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (request.size() != 12) return {};
    // Everybody near sees the character's motion, the character too.
    ByteWriter w;
    w.U32(m_OwnType).U32(m_OwnId);
    w.Bytes(reinterpret_cast<const uint8_t*>(request.data()), request.size());
    return {{0x1A0F, w.Str()}};
}

void WorldScript::TellTimeAndLevelUp(uint32_t seconds, uint8_t level) {
    std::lock_guard lock(m_Lock);
    ByteWriter clock;
    clock.U32(seconds);
    m_Queued.push_back({0x1826, clock.Str()});
    // Sequence, key, level, padding to 16, stat points, skill points at 20, life and mana from 24.
    ByteWriter up;
    up.U32(++m_LifeSequence).U32(m_OwnType).U32(m_OwnId).U8(level).U8(0).U8(0).U8(0);
    // Unlike LevelUpOwnCharacter this adds no stat points; it reports those the character has.
    up.U16(m_StatPoints).U16(0).U16(0).U16(0);
    up.I32(kStatLife).I32(kStatLife).I32(kStatMana).I32(kStatMana);
    m_OwnLife = kStatLife;
    m_Queued.push_back({0x180A, up.Str()});
}

// A blow of kind 5 (damage) that leaves the character no life.
FakeMessage WorldScript::KillingBlowLocked() {
    m_OwnLife = 0;
    ByteWriter w;
    // The damage is the full kMonsterLife as a negative number, however little life was left, and
    // the last word is the remaining life, 0.
    w.U32(++m_LifeSequence).U32(m_OwnType).U32(m_OwnId).U8(5).I32(-kMonsterLife).I32(0);
    return {0x1812, w.Str()};
}

std::vector<FakeMessage> WorldScript::AnswerRevive(const std::string& request) {
    uint32_t type = 0, id = 0;
    {
        // The type and id are copied inside this block, so the reply can be built after the lock
        // is released.
        std::lock_guard lock(m_Lock);
        if (m_ReviveRequests.size() < kHeardKept) m_ReviveRequests.push_back(request);
        m_OwnLife = kMonsterLife;
        type = m_OwnType;
        id = m_OwnId;
    }
    const float x = m_Centre[0], z = m_Centre[2];
    // The request is confirmed with an empty message, then the character stands at the centre
    // again with full life.
    return {{0x8001, ""},
            {0x1206, fixtures::PlacedAgainBody(1, type, id, kMonsterLife, 50, x, Ground(x, z), z)}};
}

void WorldScript::StopAttack() {
    std::lock_guard lock(m_Lock);
    m_Attack.reset();
}

std::vector<FakeMessage> WorldScript::BlowLocked() {
    if (!m_Attack) return {};
    const AttackRequest& request = *m_Attack;
    int32_t* life = request.targetId == kWolfId   ? &m_WolfLife
                    : request.targetId == kBoarId ? &m_BoarLife
                                                  : nullptr;
    // A target that is neither monster, or one already dead, ends the attack, so later keep-alives
    // add no more blows for it.
    if (!life || *life <= 0) {
        m_Attack.reset();
        return {};
    }
    *life = std::max(0, *life - kBlowDamage);
    fixtures::AttackFields blow;
    blow.type = m_OwnType;
    blow.id = m_OwnId;
    // Kind 2 is passed on and every other kind becomes 1, so the result carries one of these two
    // values.
    blow.kind = static_cast<uint8_t>(request.kind == 2 ? 2 : 1);
    fixtures::HitFields hit;
    hit.sequence = ++m_BlowSequence;
    hit.type = request.targetType;
    hit.id = request.targetId;
    hit.result = 1;
    hit.base = kBlowDamage;
    hit.hp = *life;
    blow.hits = {hit};
    std::vector<FakeMessage> out = {{0x1301, fixtures::AttackResultBody(blow)}};
    if (*life <= 0) {
        // The attack ends with the blow that kills. Loot and quest progress hang on this moment:
        // they follow the fatal result in the same answer, and a monster that dies through
        // AnswerSkill yields neither.
        m_Attack.reset();
        // Loot falls at the wolf's place or, for the boar, at the first corner of its round.
        const float* fell = life == &m_WolfLife ? kWolfOffset : kBoarRound[0];
        for (FakeMessage& m : LootLocked(m_Centre[0] + fell[0], m_Centre[2] + fell[1]))
            out.push_back(std::move(m));
        if (life == &m_BoarLife)
            for (FakeMessage& m : BoarFellLocked()) out.push_back(std::move(m));
    }
    return out;
}

std::vector<FakeMessage> WorldScript::AnswerQuest(uint16_t id, const std::string& request) {
    if (request.size() < 4) return {};
    ByteReader r(request);
    const int32_t quest = r.I32();
    // Handled before the lock is taken, since it needs no kept state: the quest and step from the
    // request are simply confirmed.
    if (id == 0x1A04) {
        // A step the client counted done (its items held) is confirmed.
        if (request.size() != 5u) return {};
        ByteWriter done;
        done.U8(0).I32(quest).U8(r.U8());
        return {{id, done.Str()}};
    }
    std::lock_guard lock(m_Lock);
    // Accepts and completions have lists of their own, and the remaining id, 0x1A05, means giving
    // up. QuestRequests sorts the ids in the same way.
    std::vector<std::string>& kept = id == 0x1A03   ? m_QuestAccepts
                                     : id == 0x1A09 ? m_QuestCompletions
                                                    : m_QuestGiveUps;
    if (kept.size() < kHeardKept) kept.push_back(request);
    ByteWriter w;
    // The three replies differ in layout: accepting returns only zeros, completing puts the result
    // before the quest's id, and giving up puts it after.
    if (id == 0x1A03) {
        m_AcceptedQuest = quest;
        w.U8(0).U32(0);
    } else if (id == 0x1A09) {
        m_AcceptedQuest = -1;
        w.U8(0).I32(quest);
    } else {
        m_AcceptedQuest = -1;
        w.I32(quest).U8(0);
    }
    return {{id, w.Str()}};
}

std::vector<FakeMessage> WorldScript::BoarFellLocked() const {
    // -1 stands for no accepted quest; the boar's death then sends nothing.
    if (m_AcceptedQuest < 0) return {};
    ByteWriter count, done;
    // One boar is enough: the count for step 0 becomes 1, and the same step is then reported done,
    // in the layout AnswerQuest uses for 0x1A04.
    count.I32(m_AcceptedQuest).U8(0).U16(1);
    done.U8(0).I32(m_AcceptedQuest).U8(0);
    return {{0x1A06, count.Str()}, {0x1A04, done.Str()}};
}

std::vector<std::string> WorldScript::QuestRequests(uint16_t id) const {
    std::lock_guard lock(m_Lock);
    return id == 0x1A03 ? m_QuestAccepts : id == 0x1A09 ? m_QuestCompletions : m_QuestGiveUps;
}

void WorldScript::KeepStaffRequest(const FakeMessage& request) {
    std::lock_guard lock(m_Lock);
    if (m_StaffRequests.size() < kHeardKept) m_StaffRequests.push_back(request);
}

std::vector<FakeMessage> WorldScript::StaffRequests() const {
    std::lock_guard lock(m_Lock);
    return m_StaffRequests;
}

std::vector<std::string> WorldScript::Heard() const {
    std::lock_guard lock(m_Lock);
    return m_Heard;
}

// At entry: a server notice, a line from the other player and its whisper.
std::vector<FakeMessage> WorldScript::Greetings() const {
    return {{0x1F0A, fixtures::NoticeBody(0, kNoticeText)},
            {0x1F03, fixtures::ChatLineBody({kPlayerId, "Wanderer", 0, kChatText, {}})},
            {0x1F05, fixtures::WhisperBody({0, "Wanderer", kWhisperText, {}})}};
}

// The number of keep-alives answered since the character entered; EnterOwnCharacter sets it back
// to 0.
int WorldScript::Steps() const {
    std::lock_guard lock(m_Lock);
    return m_Steps;
}

float WorldScript::Ground(float x, float z) const {
    return SampleGroundHeight(x, z);
}

void WorldScript::PlayScene() {
    std::lock_guard lock(m_Lock);
    // Asks for the scene with the next keep-alive after the entry, without waiting for kSceneStep.
    // It also works while HoldScene is in force, which only stops the start by step count.
    m_SceneWanted = true;
}

void WorldScript::HoldScene() {
    std::lock_guard lock(m_Lock);
    m_SceneHeld = true;
}

void WorldScript::ParkPartner() {
    std::lock_guard lock(m_Lock);
    // From the next keep-alive on the partner is sent to its far corner and stays there, instead
    // of walking its round.
    m_PartnerParked = true;
}

void WorldScript::HoldBoar() {
    std::lock_guard lock(m_Lock);
    // The boar is not stopped on the spot: if it is at the other corner, it still makes its next
    // walk back to the first one and then rests.
    m_BoarHeld = true;
}

bool WorldScript::BoarAtRest() const {
    std::lock_guard lock(m_Lock);
    // The corner is set when the walk is ordered, so corner 0 alone may mean that the boar is
    // still on its way. The time since the order has to cover the walk, unless it never left.
    return m_BoarHeld && m_BoarCorner == 0 &&
           (!m_BoarWalked ||
            std::chrono::steady_clock::now() - m_BoarWalkedAt >= std::chrono::milliseconds(kBoarWalkMs));
}

bool WorldScript::ScenePlayed() const {
    std::lock_guard lock(m_Lock);
    return m_ScenePlayed;
}

std::vector<FakeMessage> WorldScript::NextMessages() {
    int step = 0;
    bool scene = false, seated = false, boarWalks = false, parked = false;
    {
        std::lock_guard lock(m_Lock);
        // The old count is this step's number, so the first keep-alive after an entry is step 0.
        // What this step does is settled here under one lock, and the messages are built from
        // these copies afterwards.
        step = m_Steps++;
        seated = m_ScenePlayed;
        parked = m_PartnerParked;
        // Plays at most once for each entry and never at step 0, when the client does not have the
        // figures yet.
        scene = step > 0 && !m_ScenePlayed && (m_SceneWanted || (!m_SceneHeld && step >= kSceneStep));
        m_ScenePlayed = m_ScenePlayed || scene;
        // The boar rests at each corner for a few keep-alives before it walks on.
        boarWalks = step > 0 && !scene && (!m_BoarHeld || m_BoarCorner != 0) && m_BoarLife > 0 &&
                    step % kBoarRestSteps == 0;
        // Walks are ordered only at multiples of kBoarRestSteps. If that were 4, step 4 would be
        // leg 1 to corner 1 and step 8 leg 2 back to corner 0.
        if (boarWalks) {
            // Legs alternate: a held boar's next walk takes it back to the first corner.
            m_BoarCorner = (step / kBoarRestSteps) % 2;
            m_BoarWalkedAt = std::chrono::steady_clock::now();
            m_BoarWalked = true;
        }
    }
    // The first answer only places the world and greets. Messages queued so far stay in the queue
    // for the next keep-alive, when the entities they may refer to are known to the client.
    if (step == 0) {
        std::vector<FakeMessage> out = Appearances();
        for (FakeMessage& m : Greetings()) out.push_back(std::move(m));
        return out;
    }
    // The scene takes the place of the walks for this step.
    std::vector<FakeMessage> out = scene ? Scene() : RoundStep(step, seated, boarWalks, parked);
    // Taken a second time for the queue, so messages added while the step was being built still go
    // out with it.
    std::lock_guard lock(m_Lock);
    for (FakeMessage& m : m_Queued) {
        // A vehicle state that waited in the queue is recorded when it leaves. The state is the
        // last of its 13 bytes, behind the character's key and the vehicle's type.
        if (m.id == 0x1815 && m.body.size() == 13)
            m_VehicleStates.push_back(static_cast<uint8_t>(m.body[12]));
        out.push_back(std::move(m));
    }
    m_Queued.clear();
    // Repeats the attack under way, if any: one blow for each keep-alive.
    for (FakeMessage& m : BlowLocked()) out.push_back(std::move(m));
    if (m_EndingSkill != 0 && std::chrono::steady_clock::now() >= m_SkillEndDue) {
        fixtures::SkillUseFields end;
        end.user = {m_OwnType, m_OwnId};
        end.skillId = m_EndingSkill;
        end.phase = 1;
        out.push_back({0x1603, fixtures::SkillUseBody(end)});
        // Cleared, so each use ends only once; 0 means that no skill is waiting for its end.
        m_EndingSkill = 0;
    }
    if (m_KillWanted) {
        out.push_back(KillingBlowLocked());
        m_KillWanted = false;
    }
    // Step 2 is tested before step 1, so one call makes one move: the monster queued by
    // DropLootBox goes out in one keep-alive and falls in the next.
    if (m_LootStep == 2) {
        for (FakeMessage& m : LootFallLocked()) out.push_back(std::move(m));
        m_LootStep = 0;
    } else if (m_LootStep == 1) {
        m_LootStep = 2;
    }
    return out;
}

// The other player sits down where it stands and strikes the wolf a last blow.
std::vector<FakeMessage> WorldScript::Scene() const {
    fixtures::AttackFields blow;
    blow.type = kPlayerType;
    blow.id = kPlayerId;
    fixtures::HitFields hit;
    hit.sequence = 1;
    hit.type = SampleCreatures::kGuardWolf.typeWord;
    hit.id = kWolfId;
    hit.result = 1;
    hit.base = 100;
    hit.hp = 0;
    blow.hits = {hit};
    // 0x1803 with the partner's key seats it, the message AnswerTrade gives the character itself
    // for 0x1802. Later steps leave the partner out of the walks.
    return {{0x1803, fixtures::KeyBody(kPlayerType, kPlayerId)}, {0x1301, fixtures::AttackResultBody(blow)}};
}

std::vector<FakeMessage> WorldScript::Appearances() const {
    const float cx = m_Centre[0], cz = m_Centre[2];
    std::vector<FakeMessage> out;

    fixtures::PlayerFields player;
    // The partner starts at corner 0 of its round, and step 1 walks it to corner 1, so the first
    // move begins where it was placed. The boar's placing follows the same rule.
    const float px = cx + kPlayerRound[0][0], pz = cz + kPlayerRound[0][1];
    player.header = WorldScriptNpcHeader(kPlayerType, kPlayerId, px, Ground(px, pz), pz);
    player.name = kPlayerName;
    // A member of a guild: its tag shows over the name.
    player.guildId = kPlayerGuildId;
    player.sectionFlags = 0x01;
    player.guildRecord = true;
    player.recordGuildId = kPlayerGuildId;
    player.guildName = kPlayerGuildName;
    player.appearance1 = 1;
    player.appearance2 = 1;
    // Armed: the sample's sword in the weapon slot and its shield in the off-hand slot.
    player.items = {{SampleItems::kMainHandSword, kPlayerSwordId, 0, 5},
                    {SampleItems::kShields[0], kPlayerShieldId, 0, 6}};
    out.push_back({0x1209, fixtures::PlayerBody(player)});

    const float wx = cx + kWolfOffset[0], wz = cz + kWolfOffset[1];
    out.push_back(
        {0x1203, fixtures::MonsterSkillsBody(WorldScriptNpcHeader(SampleCreatures::kGuardWolf.typeWord,
                                                                  kWolfId, wx, Ground(wx, wz), wz),
                                             0, 0, 0, 0, {}, {})});

    const float bx = cx + kBoarRound[0][0], bz = cz + kBoarRound[0][1];
    fixtures::EntityHeaderFields boar =
        WorldScriptNpcHeader(SampleCreatures::kWanderingBoar.typeWord, kBoarId, bx, Ground(bx, bz), bz);
    // Turned as its walks back to this corner leave it, a lit side to the camera: facing away from the
    // light it shows too dark to be made out against the grass.
    boar.dir[1] = kBoarRestHeading;
    out.push_back({0x120D, fixtures::MonsterBody(boar, 0, 0, 0)});

    // The NPCs are all placed alike: an offset from the centre, with the height taken from the
    // ground at that spot. Some handlers compare the ids given here, such as kBankerId in
    // AnswerBank and kEnchanterId in AnswerStatEnchant.
    const float nx = cx + kInnkeeperOffset[0], nz = cz + kInnkeeperOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kInnkeeper.typeWord,
                                                                  kInnkeeperId, nx, Ground(nx, nz), nz))});
    const float fx = cx + kFerrymanOffset[0], fz = cz + kFerrymanOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kFerryman.typeWord,
                                                                  kFerrymanId, fx, Ground(fx, fz), fz))});
    const float sx = cx + kSmithOffset[0], sz = cz + kSmithOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kSmith.typeWord, kSmithId,
                                                                  sx, Ground(sx, sz), sz))});
    const float ex = cx + kEnchanterOffset[0], ez = cz + kEnchanterOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kEnchanter.typeWord,
                                                                  kEnchanterId, ex, Ground(ex, ez), ez))});
    const float kx = cx + kCrafterOffset[0], kz = cz + kCrafterOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kCrafter.typeWord,
                                                                  kCrafterId, kx, Ground(kx, kz), kz))});
    const float qx = cx + kStartBankerOffset[0], qz = cz + kStartBankerOffset[1];
    out.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kBanker.typeWord,
                                                                  kBankerId, qx, Ground(qx, qz), qz))});
    return out;
}

// Walkers go from the corner they reached to the other one.
constexpr float kServerLead = 0.1f;
// Builds the walks of one step from its arguments and the centre alone; the kept state was read
// before, in NextMessages.
std::vector<FakeMessage> WorldScript::RoundStep(int step, bool othersSeated, bool boarWalks,
                                                bool partnerParked) const {
    const float cx = m_Centre[0], cz = m_Centre[2];
    auto move = [&](uint32_t type, uint32_t id, const float(&round)[2][2], int leg) {
        // Odd legs go from corner 0 to corner 1, even ones back: leg 1 gives from 0 and to 1, leg
        // 2 gives from 1 and to 0.
        const int from = (leg + 1) % 2, to = leg % 2;
        fixtures::MoveFields f;
        f.type = type;
        f.id = id;
        f.state = 0x60001;
        f.target[0] = cx + round[to][0];
        f.target[2] = cz + round[to][1];
        // The server has already walked it a little way from the corner it left.
        f.position[0] = cx + round[from][0] + (round[to][0] - round[from][0]) * kServerLead;
        // A tenth of the way: between corners at 0 and 200 the position is 20.
        f.position[2] = cz + round[from][1] + (round[to][1] - round[from][1]) * kServerLead;
        // The heights come after x and z, since the ground is looked up at those coordinates.
        f.position[1] = Ground(f.position[0], f.position[2]);
        f.target[1] = Ground(f.target[0], f.target[2]);
        return fixtures::MoveBody(f);
    };
    std::vector<FakeMessage> out;
    if (boarWalks)
        out.push_back({0x1205, move(SampleCreatures::kWanderingBoar.typeWord, kBoarId, kBoarRound,
                                    step / kBoarRestSteps)});
    // Both ends are the far corner, so a parked partner's move starts and ends there and it stands
    // still, whatever the step.
    static constexpr float kFarCorner[2][2] = {{kPlayerRound[1][0], kPlayerRound[1][1]},
                                               {kPlayerRound[1][0], kPlayerRound[1][1]}};
    // After the scene the partner sits, and a move would make it walk again.
    if (!othersSeated)
        out.push_back({0x1205, partnerParked ? move(kPlayerType, kPlayerId, kFarCorner, 1)
                                             : move(kPlayerType, kPlayerId, kPlayerRound, step)});
    return out;
}

}  // namespace testsupport
