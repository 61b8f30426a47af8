// Every message id the catalogue can read, through the client's own dispatcher, into a client set up as
// the program sets it up (the headless client: the real client manager on the null device, no window)
// with its scene graph, world and readers installed, a local player in the world and another entity
// beside it. The first two bytes
// pick the id among the readable ones, the third the frame's mode; the rest is the body.
#include <cstring>
#include <limits>
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "fixtures/GateMessageBuilders.h"
#include "fixtures/MapLoginBuilders.h"
#include "fixtures/PvPRecordBuilder.h"
#include "fixtures/SkillLearnBuilders.h"
#include "fixtures/SkillRecordBuilders.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CServerPacketManager.h"
#include "net/EntityRecords.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FakeItemDisposer.h"
#include "support/HeadlessClient.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kHeroType = 0x30104;
constexpr uint32_t kHeroId = 77;
constexpr uint32_t kWolfType = 0x40001;
constexpr uint32_t kWolfId = 5;
constexpr int kGameFrameMode = 3;

const std::vector<uint16_t>& ReadableIds() {
    static const std::vector<uint16_t> ids = [] {
        std::vector<uint16_t> v;
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.read) v.push_back(e.id);
        return v;
    }();
    return ids;
}

struct MessageClient {
    MessageClient() {
        fuzzsupport::ScratchDir();
        for (uint32_t type : {kHeroType, kWolfType}) client.AddEntityScript(type);
        ReadableIds();
        Populate();
    }

    // The local player and a wolf, again whenever a message removed them.
    void Populate() {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        if (!graph) return;
        if (!graph->GetLocalPlayer())
            client.CreateLocalPlayer(
                testsupport::HeadlessClient::Character(kHeroType, kHeroId, "Aldric", 2000.0f, 2000.0f));
        if (!graph->FindEntity(HalixID2(kWolfType, kWolfId))) {
            EntityCreateInfo r;
            r.m_ID = HalixID2(kWolfType, kWolfId);
            r.m_Name = "wolf";
            r.m_Position = D3DXVECTOR3(2100.0f, 0.0f, 2000.0f);
            graph->AddNetEntity(r, nullptr);
        }
    }

    testsupport::HeadlessClient client;
};

MessageClient& Client() {
    static MessageClient* client = new MessageClient();
    return *client;
}

std::string Input(uint16_t id, const std::string& body, bool gate = false) {
    const std::vector<uint16_t>& ids = ReadableIds();
    uint16_t index = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) index = static_cast<uint16_t>(i);
    std::string s(3, '\0');
    std::memcpy(&s[0], &index, 2);
    s[2] = gate ? 1 : 0;
    return s + body;
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    // Every readable id with a body of zeros, then the fixtures' bodies.
    for (uint16_t id : ReadableIds()) seeds.push_back(Input(id, std::string(64, '\0')));
    fixtures::EntityHeaderFields wolf;
    wolf.type = kWolfType;
    wolf.id = kWolfId;
    wolf.pos[0] = 2050.0f;
    wolf.hp = wolf.maxHp = 100;
    seeds.push_back(Input(0x1202, fixtures::NpcBody(wolf)));
    fixtures::MoveFields move;
    move.type = kWolfType;
    move.id = kWolfId;
    move.position[0] = 2000.0f;
    move.target[0] = 2100.0f;
    seeds.push_back(Input(0x1205, fixtures::MoveBody(move)));
    seeds.push_back(Input(0x1212, fixtures::CorrectionBody(move)));
    seeds.push_back(Input(0x1210, fixtures::TurnBody(kWolfType, kWolfId, 1.5f)));
    seeds.push_back(Input(0x1204, fixtures::KeyBody(kWolfType, kWolfId)));
    seeds.push_back(
        Input(0x1206, fixtures::PlacedAgainBody(1, kWolfType, kWolfId, 90, 10, 1500.0f, 0.0f, 1500.0f)));
    fixtures::SkillUseFields use;
    use.user = {kWolfType, kWolfId};
    use.skillId = 1;
    use.phase = 4;
    use.targetCount = 3;
    use.targets = {{kHeroType, kHeroId}, {kHeroType, kHeroId}, {kWolfType, kWolfId}};
    seeds.push_back(Input(0x1603, fixtures::SkillUseBody(use)));
    fixtures::EffectEventFields effect;
    effect.event = 8;
    effect.entity = {kWolfType, kWolfId};
    effect.effect.skillId = 2099;
    effect.effect.durationMs = 5000;
    effect.value = 40;
    seeds.push_back(Input(0x1604, fixtures::EffectEventBody(effect)));
    fixtures::EffectTextFields text;
    text.entity = {kWolfType, kWolfId};
    text.mode = 2;
    seeds.push_back(Input(0x160D, fixtures::EffectTextBody(text)));
    seeds.push_back(Input(0x1808, fixtures::StatUpdateBody({kHeroType, kHeroId}, 1, 50, 50)));
    // The demerit messages: a notice with a penalty, a served penalty that moves the hero, a penalty time.
    ByteWriter demerit;
    demerit.U8(1).I32(5).I32(25).U8(1).I32(600);
    seeds.push_back(Input(0x1A11, demerit.Str()));
    ByteWriter served;
    served.U8(0).U8(2).I32(-1);
    seeds.push_back(Input(0x1A13, served.Str()));
    ByteWriter penalty;
    penalty.U8(3).I32(0x7FFFFFFF);
    seeds.push_back(Input(0x1A14, penalty.Str()));
    ByteWriter report;
    report.U8(0).I32(1);
    seeds.push_back(Input(0x182A, report.Str()));
    // Character notices: the hero's pet hitting the wolf, a request from the hero's own id, look parts of
    // the hero and the wolf, costume shown, a name filling its field, the divorce, a card-table join.
    ByteWriter petHit, request, parts, display, divorce, table;
    petHit.U32(kHeroType).U32(kHeroId).U32(kWolfType).U32(kWolfId).I32(-5);
    seeds.push_back(Input(0x130F, petHit.Str()));
    request.U8(0).U8(0).U16(0xFFFF).U32(kHeroId);
    seeds.push_back(Input(0x160F, request.Str()));
    parts.U8(0).U8(1).U32(kHeroType).U32(kHeroId).U32(kWolfType).U32(kWolfId);
    seeds.push_back(Input(0x1827, parts.Str()));
    display.U8(0).I32(0x10);
    seeds.push_back(Input(0x1A16, display.Str()));
    seeds.push_back(Input(0x1A18, std::string(21, 'N')));
    divorce.U8(0);
    seeds.push_back(Input(0x1A1A, divorce.Str()));
    seeds.push_back(Input(0x1A1E, std::string(1, '\xFF')));
    table.U8(0).I32(-1).I32(0x7FFFFFFF).I32(3);
    seeds.push_back(Input(0x0328, table.Str()));
    ByteWriter accused;
    accused.U8(106).U32(0x300051).U32(0x20).U8(1).U8(26).U8(2).I32(61);
    seeds.push_back(Input(0x141E, accused.Str()));
    ByteWriter box;
    box.U8(0).U32(0x70001).U32(600).U32(0x300040).U32(31).U16(0).U8(12);
    for (int i = 0; i < 10; ++i)
        box.U32(0x300041).U32(900 + static_cast<uint32_t>(i)).Bytes(std::string(47, '\1').data(), 47);
    seeds.push_back(Input(0x1409, box.Str()));
    // The status readers on the wolf and the local player: a killing blow, a level up, a damage notice.
    ByteWriter blow;
    blow.U32(9).U32(kWolfType).U32(kWolfId).U8(5).I32(-100).I32(0);
    seeds.push_back(Input(0x1812, blow.Str()));
    ByteWriter level;
    level.U32(9).U32(kHeroType).U32(kHeroId).U8(20).Zeros(3).U16(5).Zeros(2).U16(1).Zeros(2);
    level.U32(300).U32(300).U32(50).U32(50);
    seeds.push_back(Input(0x180A, level.Str()));
    ByteWriter notice;
    notice.U32(kWolfType).U32(kWolfId).U32(kHeroType).U32(kHeroId).I32(12);
    seeds.push_back(Input(0x130D, notice.Str()));
    seeds.push_back(Input(0x130A, fixtures::KeyBody(kWolfType, kWolfId)));
    fixtures::CharacterReplyFields hero;
    hero.serialId = kHeroId;
    hero.name = "Aldric";
    seeds.push_back(Input(0xD101, fixtures::CharacterReplyBody(hero)));
    seeds.push_back(Input(0xD103, fixtures::SkillListBody(0, 1, {fixtures::SkillSlotFields{}})));
    // The learning replies on a skill the hero learns, a guild skill and a bonus level.
    seeds.push_back(Input(0x1601, fixtures::LearnReplyBody({0, 1, 2, 0, 4})));
    seeds.push_back(Input(0x1601, fixtures::LearnReplyBody({0, 36871, 0, 1, 9})));
    seeds.push_back(Input(0x160C, fixtures::GuildSkillAnswerBody(0, 1, 7)));
    seeds.push_back(Input(0x1615, fixtures::BonusLevelBody(0, 2, 1)));
    // The hero's vehicle summoned, ridden and put away; gathering answers.
    for (uint8_t state : {1, 2, 0, 9}) {
        ByteWriter vehicle;
        vehicle.U32(kHeroType).U32(kHeroId).U32(0x3D0001).U8(state);
        seeds.push_back(Input(0x1815, vehicle.Str()));
    }
    seeds.push_back(Input(0x2302, std::string(1, '\0')));
    seeds.push_back(Input(0x2303, std::string(3, '\0')));
    // Socket contents with an entry count past the five entries and a socket index past 4.
    seeds.push_back(Input(
        0x2311, testsupport::itemreply::SocketContents(0, 1, 255, {{9, 0x600001, 1}, {0, -1, 0}}).Bytes()));
    seeds.push_back(Input(0xE001, fixtures::GateLoginAnswerBody(0, 1), true));
    fixtures::CharacterEntryFields entry;
    entry.id = 9;
    seeds.push_back(Input(0xE002, fixtures::CharacterListBody(0, 1, {entry}), true));
    fixtures::FriendFields f;
    f.id = 4;
    f.name = "Brannoc";
    seeds.push_back(Input(0x3202, fixtures::FriendListBody(0, 1, {f})));
    // Relocations of the local player, the world clock, and a PvP list whose texts fill their fields.
    ByteWriter warp;
    warp.U8(0).U16(7).F32(2300.0f).F32(0.0f).F32(2300.0f);
    seeds.push_back(Input(0x160E, warp.Str()));
    for (uint16_t id : {0x1303, 0x1305, 0x8002}) {
        ByteWriter move;
        move.U8(id == 0x1303 ? 0 : 8).F32(1800.0f).F32(0.0f).F32(1900.0f);
        seeds.push_back(Input(id, move.Str()));
    }
    seeds.push_back(Input(0x181C, std::string("\x15\x2D\x07", 3)));
    fixtures::PvPRecordFields killer;
    killer.serial = kWolfId;
    killer.name = std::string(30, 'N');
    killer.secondText = std::string(30, 'G');
    ByteWriter records;
    records.U8(0).U8(1).U32(60);
    const std::vector<uint8_t> block = fixtures::BuildPvPRecordBlock({killer, killer});
    seeds.push_back(Input(0x1A01, records.Str() + std::string(block.begin(), block.end())));
    // Item replies with a whole item record: the hero's pick-up, a purchase with a coupon, another
    // player's trade offer.
    ByteWriter pickUp;
    pickUp.U8(0).U32(kHeroId).U32(0x300001).U32(40).Zeros(36).U8(1).U8(3).U8(2).Zeros(8).U8(0);
    seeds.push_back(Input(0x1504, pickUp.Str()));
    ByteWriter coupon;
    coupon.U8(0).U32(41).U8(1).U8(4).U32(0x300001).U32(42).Zeros(36).U8(1).U8(5).U8(1).Zeros(8);
    coupon.U32(100).U32(0).U8(0);
    seeds.push_back(Input(0x1514, coupon.Str()));
    ByteWriter offer;
    offer.U8(0).U32(kWolfId).U8(2).U32(0x300001).U32(43).Zeros(36).U8(1).U8(6).U8(1).Zeros(8);
    seeds.push_back(Input(0x1903, offer.Str()));
    // The rest of a trade with the wolf's id as the partner: asked, accepted, money, a removal whose index
    // is past the 30 places, the partner's confirmation, and a completion whose item count is far past 30.
    ByteWriter asked, accepted, money, removed, confirmed, done;
    asked.U32(kWolfId).U32(kHeroId);
    seeds.push_back(Input(0x1901, asked.Str()));
    accepted.U8(0).U8(1).U32(kHeroId).U32(kWolfId);
    seeds.push_back(Input(0x1902, accepted.Str()));
    money.U8(0).U32(kWolfId).U32(500).U32(1);
    seeds.push_back(Input(0x1904, money.Str()));
    removed.U8(0).U32(kWolfId).U8(200);
    seeds.push_back(Input(0x1905, removed.Str()));
    confirmed.U8(0).U32(kWolfId);
    seeds.push_back(Input(0x1907, confirmed.Str()));
    done.U32(900).U32(0).U32(0xFFFFFFFF).U32(0x300001).U32(44).Zeros(36).U8(1).U8(7).U8(1).Zeros(8).Zeros(29 * 55);
    seeds.push_back(Input(0x1908, done.Str()));
    seeds.push_back(Input(0x1906, std::string(5, '\0')));
    // The guild money answer: paid (a figure past 32 bits), refused, and cut short.
    for (int result : {0, 4}) {
        ByteWriter money;
        money.U8(result).U32(600).U32(1);
        seeds.push_back(Input(0x2124, money.Str()));
    }
    seeds.push_back(Input(0x2124, std::string(8, '\0')));
    // The operators' replies: a war ranking whose count passes the records held, a war setting, the
    // server clock and an operator notice.
    ByteWriter opRanking;
    opRanking.U8(0).U8(0).I16(61);
    for (int i = 0; i < 60; ++i)
        opRanking.FixedString("guild", 18).FixedString("master", 21).I16(static_cast<int16_t>(i));
    seeds.push_back(Input(0x1B26, opRanking.Str()));
    ByteWriter opSetting;
    opSetting.U8(0).U32(0).U32(86400).U32(0xFFFFFFFF).U8(3);
    seeds.push_back(Input(0x1B29, opSetting.Str()));
    ByteWriter opClock;
    opClock.U8(0).I16(2026).U8(12).U8(13).U8(22).U8(5).U8(9);
    seeds.push_back(Input(0x1B12, opClock.Str()));
    ByteWriter opNotice;
    opNotice.U8(7).FixedString("Ann", 21).FixedString("Bob", 16);
    seeds.push_back(Input(0x1B10, opNotice.Str()));
    // The party: the whole party with the hero, a repeated join, positions (one not finite), a member
    // leaving and the hero exiled, invitations, answers, loot mode and kill count.
    fixtures::PartyMemberFields lead{kHeroType, 12, "Brannoc", {1, 2, 3, 4}, 30};
    fixtures::PartyMemberFields self{kHeroType, kHeroId, "Aldric", {0, 0, 0, 0}, 20};
    seeds.push_back(Input(0x1703, fixtures::PartyBody({lead, self}, 3)));
    seeds.push_back(Input(0x1715, fixtures::PartyWithCountBody({lead, self}, -1, 0xFFFFFFFF)));
    for (int i = 0; i < 2; ++i)
        seeds.push_back(Input(0x1704, fixtures::PartyJoinedBody({kWolfType, kWolfId, "wolf", {}, -5})));
    seeds.push_back(Input(0x170A, fixtures::PartyPositionBody(12, kWolfId, 2100.0f, 0.0f, 2000.0f)));
    seeds.push_back(Input(0x170A, fixtures::PartyPositionBody(
                                      12, kWolfId, std::numeric_limits<float>::infinity(), 0.0f, 0.0f)));
    seeds.push_back(Input(0x1706, fixtures::PartyLeftBody(kWolfId, 0)));
    seeds.push_back(Input(0x1706, fixtures::PartyLeftBody(kHeroId, 1)));
    seeds.push_back(Input(0x1701, fixtures::PartyInviteBody(kWolfId)));
    seeds.push_back(Input(0x170C, fixtures::PartyInviteByNameBody(12, std::string(21, 'N'))));
    seeds.push_back(Input(0x1702, fixtures::PartyAnswerBody(5, 0, kWolfId)));
    seeds.push_back(Input(0x170D, fixtures::PartyNamedAnswerBody(0, 0, "Brannoc")));
    seeds.push_back(Input(0x1709, std::string(1, '\x03')));
    seeds.push_back(Input(0x170E, fixtures::PartyKillCountBody(0xFFFF)));
    seeds.push_back(Input(0x1705, std::string(1, '\0')));
    seeds.push_back(Input(0x1711, fixtures::MatchingInviteBody(1, 12, 40, 69, std::string(21, 'N'))));
    seeds.push_back(Input(0x1712, fixtures::MatchingAnswerBody(18, 1, "Brannoc")));
    seeds.push_back(
        Input(0x1710, fixtures::PartyMatchingBody(0, 3, 1, -2, 500, {{12, "Brannoc", kHeroType, 30, "go"}})));
    // Friends, blocks and searches whose counts pass what the lists hold; one-to-one conversations.
    seeds.push_back(Input(0x1001, fixtures::FriendListBody(0, 255, {f})));
    seeds.push_back(Input(0xD10D, fixtures::BlockListBody(0, 255, {{4, "Brannoc", std::string(41, 'm')}})));
    seeds.push_back(Input(0x100C, fixtures::SearchResultsBody(0, 255, {{4, kHeroType, "Brannoc", 1, 2}})));
    seeds.push_back(Input(0x1F17, fixtures::TalkIncomingBody(4, "Brannoc")));
    seeds.push_back(Input(0x1F16, fixtures::TalkRequestResultBody(0, 4, "Brannoc")));
    seeds.push_back(Input(0x1F19, fixtures::TalkLineBody(4, "Brannoc", "hello")));
    seeds.push_back(Input(0x1F18, fixtures::TalkAnswerResultBody(7, 4)));
    seeds.push_back(Input(0x1F1A, fixtures::TalkLeftBody(0, 4)));
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_messages, Seeds) {
    if (size < 3) return 0;
    MessageClient& client = Client();
    const std::vector<uint16_t>& ids = ReadableIds();
    if (ids.empty()) return 0;
    uint16_t index;
    std::memcpy(&index, data, 2);
    const uint16_t id = ids[index % ids.size()];
    const int mode = data[2] & 1 ? CServerPacketManager::kGateMode : kGameFrameMode;
    std::string body(reinterpret_cast<const char*>(data) + 3, std::min<size_t>(size - 3, 8000));
    NetMessageBoxes::Recorder().Reset();
    client.client.Deliver(fixtures::WireMessage(id, body), mode);
    client.Populate();
    return 0;
}
