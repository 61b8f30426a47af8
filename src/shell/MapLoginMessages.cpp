/*
 * Builds the requests of the map login chain and takes in their replies. A typical writer puts its
 * body into the packet and records its message id as the awaited step; the matching reader clears
 * that step, copies the reply into a fixed-size block, checks the result, hands the records to the
 * receivers and calls SendMapLoginStep to go on. That call is what keeps the chain moving: a
 * reader that returns before it leaves the login where it stands. The character reply must come
 * first, because it sets the level and the item part that later replies use. The start-game pair
 * ends the chain and is tied together by a wait flag on the disposer. All these functions return 0
 * for success and 1 for failure.
 */
#include "shell/MapLoginMessages.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/messages/KeepAliveMessage.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "shell/MapLoginReceivers.h"

namespace {

constexpr const char* kMapLoginSource = "Network/NetGameFunction";
constexpr int32_t kMapLoginProtocolError = 33;
// While this feature is on, a failed reply still stops its reader, but ReportLoginFail is not
// called.
constexpr uint32_t kMapLoginFeatureNoFailBox = 157;
constexpr uint32_t kMapLoginFeatureGuildSkillPoints = 98;
constexpr uint16_t kGuildSkillPointsRequest = 0x160C;
constexpr uint8_t kMapLoginDivorced = 0x20;
// A running-quest record whose id is all ones is an empty slot and is skipped.
constexpr uint32_t kMapLoginEmptyQuest = 0xFFFFFFFFu;

using MapSizes = MapLoginSizes;

// Where the replies land; without receivers (no game client manager) they are dropped, logged once.
MapLoginReceivers* Receivers() {
    // Callers must cope with null. The readers still parse the reply and go on with the chain
    // without receivers, except that the character reply then quits the game.
    MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
    if (!receivers)
        ClientLogOnce("map-login.no-receivers", "map login: no receivers; the replies are dropped");
    return receivers;
}

bool MapLoginSheetPresent() {
    return Services().Screens().CurrentSheetId() == kLoadingSheetId;
}

// Keeps the chain's own record and the screens' copy of the awaited step equal, so change the step
// only through here. Step 0 means that no reply is awaited.
void MapLoginSetStep(int32_t step) {
    SetMapLoginWaitStep(step);
    Services().Screens().SetLoginStep(step);
}

// Without a loading sheet the chain cannot go on: report, quit, fail.
int MapLoginNoSheet(const char* subject) {
    // The result is always 1, so that callers can return it directly as their own failure code.
    SendBugReport(kMapLoginProtocolError, subject, "loading sheet must valid!");
    HalixException(10, "connect to server failed!", "no function info", kMapLoginSource, 0);
    g_bQuitGame = true;
    return 1;
}

// The common start of a chain write: the body, then the awaited step.
int WriteMapLoginRequest(CPacketWriter* writer, const void* body, int size, int32_t id, const char* subject) {
    // The step is set last, so a packet whose body could not be written never leaves the client
    // waiting for a reply. A size of 0 allows a null body, which the requests without parameters
    // rely on.
    if (!writer) return 1;
    if (size > 0 && (!body || writer->WriteBytes(size, body) != 0)) return 1;
    if (!MapLoginSheetPresent()) return MapLoginNoSheet(subject);
    MapLoginSetStep(id);
    return 0;
}

// Reads a fixed block (zeroed first); returns how many body bytes arrived, at most the block.
int ReadMapLoginBlock(CPacketReader* reader, std::vector<uint8_t>& block, int size) {
    // The block is always exactly size bytes long, however little arrived, so the readers can use
    // fixed offsets without leaving it. The returned length is what BoundMapLoginCount needs to
    // tell records that arrived from zero filling.
    block.assign(static_cast<size_t>(size), 0);
    if (!reader) return 0;
    // The clamp turns a negative remainder into 0 and leaves out surplus bytes: with a 49-byte
    // block, 20 remaining bytes give 20 and 60 give 49.
    const int arrived = std::clamp(reader->Remaining(), 0, size);
    reader->ReadBytes(size, block.data());
    return arrived;
}

// The answered step: clears it on the loading sheet, or fails without one.
bool MapLoginAnswered(const char* subject, int* failure) {
    // The failure code is written only when this returns false, and the caller must then return it
    // at once without reading the body.
    if (!MapLoginSheetPresent()) {
        *failure = MapLoginNoSheet(subject);
        return false;
    }
    MapLoginSetStep(0);
    return true;
}

// Any nonzero result counts as failure. The id serves only to name the failed request in the
// report.
bool MapLoginResultOk(int32_t id, int32_t result) {
    if (result == 0) return true;
    if (!CFeatureSwitch::Instance().IsEnabled(kMapLoginFeatureNoFailBox))
        Services().Screens().ReportLoginFail(id, result);
    return false;
}

// A count from the server, bounded by the block's capacity and by the records that really arrived.
int BoundMapLoginCount(int64_t count, int capacity, int arrived, int header, int record, const char* key) {
    // Only whole records count. For items, with a 6-byte header and 55-byte records, 171 arrived
    // bytes give (171 - 6) / 55 = 3, so a count of 5 becomes 3. A negative count becomes 0. The
    // count is 64-bit so that byte and 32-bit counts both fit without changing sign.
    const int inBody = std::max(0, arrived - header) / record;
    const int64_t bound = std::min(capacity, inBody);
    if (count < 0 || count > bound) {
        ClientLogOnce(key, "%s count %lld outside 0..%lld; clamped", key, static_cast<long long>(count),
                      static_cast<long long>(bound));
        return static_cast<int>(std::clamp<int64_t>(count, 0, bound));
    }
    return static_cast<int>(count);
}

// At most width - 1 bytes are copied, so the last byte stays 0 and the text is terminated even
// when the field is full. A 21-byte field going into a 21-byte array therefore loses its last
// byte. The width must be at least 1, since width - 1 would wrap round at 0.
void MapLoginName(char* out, size_t width, const uint8_t* field, size_t fieldWidth) {
    std::memset(out, 0, width);
    std::memcpy(out, field, std::min(width - 1, fieldWidth));
}

// Serves 0xD105 and 0xD107, which share one layout: a result byte, a 32-bit count, then pairs of
// quest id and value. The 5 passed as header size below is that result byte plus the count. The
// receivers get the list in a single call, even when it is empty.
int ReadFinishedQuestList(CPacketReader* reader, int32_t id, const char* subject) {
    int failure = 0;
    if (!MapLoginAnswered(subject, &failure)) return failure;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, MapSizes::kFinishedQuests);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(id, r.U8())) return 1;
    const int n = BoundMapLoginCount(r.I32(), MapSizes::kMaxFinishedQuests, arrived, 5,
                                     MapSizes::kFinishedQuestEntry, "map-login.finished-quests");
    std::vector<MapLoginFinishedQuest> quests(static_cast<size_t>(n));
    for (MapLoginFinishedQuest& q : quests) {
        q.questId = r.U32();
        q.value = r.U32();
    }
    if (MapLoginReceivers* receivers = Receivers()) receivers->AddFinishedQuests(quests);
    SendMapLoginStep();
    return 0;
}

// Serves both running-quest layouts. The older one (0xD106) has a 5-byte header and up to 700
// records of 58 bytes; the newer one (0xD108) has a 9-byte header and up to 30 records of 95
// bytes. Block size, record size, header and capacity must all be chosen from the same layout, or
// the records are read at wrong offsets.
int ReadRunningQuestList(CPacketReader* reader, int32_t id, const char* subject, bool older) {
    int failure = 0;
    if (!MapLoginAnswered(subject, &failure)) return failure;
    const int size = older ? MapSizes::kOldRunningQuests : MapSizes::kRunningQuests;
    const int record = older ? MapSizes::kOldRunningQuestRecord : MapSizes::kRunningQuestRecord;
    const int header = older ? 5 : 9;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, size);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(id, r.U8())) return 1;
    const int n =
        BoundMapLoginCount(r.I32(), older ? MapSizes::kMaxOldRunningQuests : MapSizes::kMaxRunningQuests,
                           arrived, header, record, "map-login.running-quests");
    MapLoginReceivers* receivers = Receivers();
    // The extra 32-bit value after the count is what makes the newer header 9 bytes instead of 5.
    if (!older) {
        const uint32_t questValue = r.U32();
        if (receivers) receivers->SetQuestSystemValue(questValue);
    }
    for (int i = 0; i < n; ++i) {
        // Each record is located by its offset, not by where the previous one ended, so skipping a
        // record early cannot shift the next. In the newer layout the third record starts at 9 + 2
        // * 95 = 199.
        const uint8_t* rec = block.data() + header + i * record;
        ByteReader q(rec, static_cast<size_t>(record));
        const uint32_t questId = q.U32();
        // The count covers slots, not quests: a slot is passed on only if its id is not the empty
        // mark and the byte after the id is 0.
        if (questId == kMapLoginEmptyQuest || q.U8() != 0) continue;
        // The receivers get a pointer into the local block, which is gone once this function
        // returns.
        if (receivers) receivers->AddRunningQuest(rec, record);
    }
    // The level was stored by the character reply, so this test depends on that reply having been
    // handled earlier. The refresh comes after the loop so that it sees the quests just added.
    if (GetMapLoginLevel() == 1 && receivers) receivers->RefreshTimedQuests();
    SendMapLoginStep();
    return 0;
}

// Consumes exactly 9 bytes. An absent building is still read and returned with its flag set, so
// the buildings after it keep their places in the castle's arrays.
MapLoginCastleBuilding ReadCastleBuilding(ByteReader& r) {
    MapLoginCastleBuilding b;
    b.type = r.U32();
    b.id = r.U32();
    b.status = r.U8();
    b.absent = b.status == 0 || b.status == 7;
    return b;
}

}  // namespace

// The payload is copied with memcpy because a plain pointer gives no promise of alignment. The
// selected character number is stored before the write and so changes even if the request then
// fails.
int Flat_RCM_MAP_GETCHARACTER(CPacketWriter* writer, const void* payload) {
    if (!payload) return 1;
    uint32_t id = 0;
    std::memcpy(&id, payload, 4);
    g_SelectedCharacterNumber = static_cast<int32_t>(id);
    return WriteMapLoginRequest(writer, &id, 4, 0xD101, "send RCM_MAP_GETCHARACTER ");
}

// The payload holds four bytes but only the lowest goes into the packet. That loses nothing for
// parts 0 to 4, while 260 would go out as 4.
int Flat_RCM_MAP_GETITEMOFCHARACTER(CPacketWriter* writer, const void* payload) {
    if (!payload) return 1;
    uint32_t part = 0;
    std::memcpy(&part, payload, 4);
    const uint8_t low = static_cast<uint8_t>(part);
    return WriteMapLoginRequest(writer, &low, 1, 0xD102, "send RCM_MAP_GETITEMOFCHARACTER");
}

// The request has no body and the payload is ignored; the same holds for the other writers that
// pass a null body and size 0.
int Flat_RCM_SKILL_GETSKILLLIST(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD103, "send RCM_SKILL_GETSKILLLIST");
}

int Flat_RCM_SKILL_GETAFFECTSKILLLIST(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD104, "send RCM_SKILL_GETAFFECTSKILLLIST");
}

int Flat_RCM_MAP_COMPLETION_QUEST_LIST(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD105, "send RCM_MAP_COMPLETION_QUEST_LIST ");
}

int Flat_RCM_MAP_CHAR_QUEST_LIST(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD106, "send RCM_MAP_CHAR_QUEST_LIST");
}

// Differs from the 0xD105 writer only in the awaited step. The subject text is the same, so a
// report about a missing loading sheet reads alike for both.
int Flat_D107(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD107, "send RCM_MAP_COMPLETION_QUEST_LIST ");
}

int Flat_D108(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD108, "send RCM_MAP_CHAR_QUEST_LIST");
}

int Flat_RCM_MAP_GETGUILD(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD109, "send RCM_MAP_GETGUILD");
}

int Flat_RCM_MAP_GETCASTLEINFO(CPacketWriter* writer, const void*) {
    return WriteMapLoginRequest(writer, nullptr, 0, 0xD10A, "send RCM_MAP_GETCASTLEINFO");
}

// Sets the wait flag without which the start-game reader ignores its reply, and stamps the time
// the wait began. Both are set only once the loading sheet is known to be there, so a failed
// request does not leave the flag raised.
int Flat_RCM_MAP_STARTGAME(CPacketWriter* writer, const void*) {
    if (!writer) return 1;
    if (!MapLoginSheetPresent()) return MapLoginNoSheet("send RCM_MAP_STARTGAME");
    if (CDisposer* disposer = CDisposer::GetInstance()) {
        disposer->m_bStartGameWait = 1;
        disposer->m_fStartGameWaitTime = static_cast<float>(GetPerformanceTime());
    }
    MapLoginSetStep(0xD10E);
    return 0;
}

// Only clears the awaited step: the body is not read and no next step is sent from here.
int Unflat_RCM_MAP_LOGIN(CPacketReader*) {
    int failure = 0;
    if (!MapLoginAnswered("error RCM_MAP_LOGIN", &failure)) return failure;
    return 0;
}

// The block is read partly in sequence and partly by fixed offset. The reader moves only with its
// own calls, so each gap or directly indexed byte must be followed by a Seek to the next field.
// Adding or removing a sequential read shifts every field up to the next Seek.
int Unflat_RCM_MAP_GETCHARACTER(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_MAP_GETCHARACTER ", &failure)) return failure;
    std::vector<uint8_t> block;
    ReadMapLoginBlock(reader, block, MapSizes::kCharacter);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(0xD101, r.U8())) return 1;

    MapLoginCharacter c;
    // Points into the local block, so it is valid only during this call; whoever needs the body
    // after CreateLocalPlayer must copy it.
    c.body = block.data();
    const uint8_t presence = r.U8();
    c.presence = (presence == 10 || presence == 11) ? 1 : presence;
    c.serialId = r.U32();
    MapLoginName(c.name, sizeof(c.name), block.data() + 6, 21);
    // The name was copied straight from the block without moving the reader, so this steps over
    // its 21 bytes at offset 6: 6 + 21 = 27.
    r.Seek(27);
    c.typeWord = r.U32();
    c.appearance1 = r.U16();
    r.Seek(35);
    c.appearance2 = r.U16();
    c.displayFlags = block[39];
    c.style1 = block[41];
    c.style2 = block[42];
    r.Seek(44);
    c.statPoints = r.U16();
    c.skillPoints = r.U16();
    for (uint16_t& s : c.baseStats) s = r.U16();
    c.level = block[60];
    // From here to the clock the fields follow one another without a gap, from offset 70 to 150.
    // The widths matter: the third timer is a single byte at 127 between 32-bit ones, and reading
    // it as 32 bits would misplace everything up to the next Seek.
    r.Seek(70);
    c.hp = r.U32();
    c.mp = r.U32();
    for (float& p : c.position) p = r.F32();
    c.pkPoints = r.U32();
    c.pkState = r.U8();
    c.pkModeSeconds = r.U32();
    c.pkCount1 = std::max(0, r.I32());
    c.pkCount2 = std::max(0, r.I32());
    c.pkStateSeconds = r.U32();
    c.returnPoint = r.U32();
    c.flagWord = r.U32();
    c.timers[0] = r.U32();
    c.timers[1] = r.U32();
    c.timers[2] = r.U8();
    c.timers[3] = r.U32();
    c.timers[4] = r.U32();
    c.processingType = r.U8();
    c.productionState = r.U32();
    c.craftType = r.U8();
    c.craftPoints = r.U32();
    c.craftLevel = r.U8();
    for (uint8_t& t : c.clock) t = r.U8();
    r.Seek(166);
    c.money = r.U64();
    c.miniGameCounter1 = r.U32();
    c.miniGameCounter2 = r.U32();
    c.openNoticeWindow = r.U32();
    // Must be stored before the quest replies arrive, because ReadRunningQuestList decides by it
    // whether to refresh timed quests.
    SetMapLoginLevel(c.level);

    if (CDisposer* disposer = CDisposer::GetInstance())
        if (CServerPacketManager* current = disposer->Current())
            current->m_LocalId = HalixID2(c.typeWord, c.serialId);
    // The clock's second also starts the keep-alive sequence.
    SeedKeepAlive(c.serialId, c.clock[2]);
    CBugReport& reports = CBugReport::Current();
    // The character name is added after a tab to the server name already set, so bug reports carry
    // both.
    reports.SetServerName(reports.GetServerName() + "\t" + c.name);

    MapLoginReceivers* receivers = Receivers();
    // Without a local player the game is told to quit. This only raises a flag: the rest of the
    // function still runs.
    if (!receivers || !receivers->CreateLocalPlayer(c)) g_bQuitGame = true;

    if (CDisposer* disposer = CDisposer::GetInstance())
        if (CServerPacketManager* current = disposer->Current()) current->m_nMode = 1;
    // Reset before the next step goes out, so that the item requests of this login start at part 0
    // and not at the part where an earlier login ended.
    SetMapLoginItemPart(0);
    SendMapLoginStep();
    return 0;
}

// Handles one of the five item parts. The header is 6 bytes: result, 32-bit part number and a
// count byte. The part number in the reply, not the client's own counter, decides which part comes
// next.
int Unflat_RCM_MAP_GETITEMOFCHARACTER(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_MAP_GETITEMOFCHARACTER ", &failure)) return failure;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, MapSizes::kItems);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(0xD102, r.U8())) return 1;
    const uint32_t part = r.U32();
    const int n = BoundMapLoginCount(r.U8(), MapSizes::kMaxItems, arrived, MapSizes::kItemHeader,
                                     MapSizes::kItemRecord, "map-login.items");
    if (MapLoginReceivers* receivers = Receivers()) {
        for (int i = 0; i < n; ++i)
            receivers->AddItem(block.data() + MapSizes::kItemHeader + i * MapSizes::kItemRecord);
        // Called once for each part, even when the part held no items.
        receivers->ItemPartApplied();
    }
    // An unknown part has its items applied, but the return skips SendMapLoginStep, so no further
    // request follows.
    if (part > 4) {
        ClientLogOnce("map-login.item-part", "item part %u is not 0..4; the map login stops", part);
        return 0;
    }
    // A reply for part 2 sets the counter to 3. Part 4 is the last and leaves the counter alone.
    if (part < 4) SetMapLoginItemPart(part + 1);
    SendMapLoginStep();
    return 0;
}

// The result here is a 32-bit value, not a byte, which makes the header 8 bytes: result and count.
int Unflat_RCM_SKILL_GETSKILLLIST(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_SKILL_GETSKILLLIST ", &failure)) return failure;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, MapSizes::kSkills);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(0xD103, static_cast<int32_t>(r.U32()))) return 1;
    const int32_t count = r.I32();
    // A count outside 0..100 is reported as an error of its own. The bound below also covers a
    // count within that range whose records did not all arrive.
    if (count < 0 || count > MapSizes::kMaxSkills)
        HalixException(10, "접속에 문제가 있습니다. 버그리포트로 신고해 주세요. skill count",
                       "no function info");
    const int n = BoundMapLoginCount(count, MapSizes::kMaxSkills, arrived, 8, MapSizes::kSkillRecord,
                                     "map-login.skills");
    MapLoginReceivers* receivers = Receivers();
    for (int i = 0; i < n; ++i) {
        // The slots are read one after another from the same reader, so ReadMapLoginSkillSlot has
        // to consume exactly the 14 bytes of a record; otherwise every later slot is misread.
        const MapLoginSkillSlot s = ReadMapLoginSkillSlot(r);
        if (s.skillId == 0)
            HalixException(10, "접속에 문제가 있습니다. 버그리포트로 신고해 주세요. skill kind",
                           "no function info");
        if (receivers) receivers->AddSkillSlot(s);
    }
    SendMapLoginStep();
    return 0;
}

// The header is 8 bytes, as in the skill list. The effects are collected first and handed over as
// one list, so an empty reply passes on an empty list.
int Unflat_RCM_SKILL_GETAFFECTSKILLLIST(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_SKILL_GETAFFECTSKILLLIST ", &failure)) return failure;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, MapSizes::kEffects);
    ByteReader r(block.data(), block.size());
    if (!MapLoginResultOk(0xD104, static_cast<int32_t>(r.U32()))) return 1;
    const int n = BoundMapLoginCount(r.I32(), MapSizes::kMaxEffects, arrived, 8, MapSizes::kEffectRecord,
                                     "map-login.effects");
    std::vector<MapLoginEffect> effects(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Each effect gets a reader limited to its own 32 bytes, so the next one starts at the
        // right place whatever ReadMapLoginEffect consumes. The fourth effect starts at 8 + 3 * 32
        // = 104.
        ByteReader e(block.data() + 8 + i * MapSizes::kEffectRecord, MapSizes::kEffectRecord);
        effects[static_cast<size_t>(i)] = ReadMapLoginEffect(e);
    }
    if (MapLoginReceivers* receivers = Receivers()) receivers->SetActiveEffects(effects);
    SendMapLoginStep();
    return 0;
}

int Unflat_RCM_MAP_COMPLETION_QUEST_LIST(CPacketReader* reader) {
    return ReadFinishedQuestList(reader, 0xD105, "recv RCM_MAP_COMPLETION_QUEST_LIST ");
}

int Unflat_D107(CPacketReader* reader) {
    return ReadFinishedQuestList(reader, 0xD107, "recv RCM_MAP_COMPLETION_QUEST_LIST ");
}

int Unflat_RCM_MAP_CHAR_QUEST_LIST(CPacketReader* reader) {
    return ReadRunningQuestList(reader, 0xD106, "recv RCM_MAP_CHAR_QUEST_LIST", true);
}

int Unflat_D108(CPacketReader* reader) {
    return ReadRunningQuestList(reader, 0xD108, "recv RCM_MAP_CHAR_QUEST_LIST", false);
}

// This reply has no result check; its first four bytes are skipped.
int Unflat_RCM_MAP_GETGUILD(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_MAP_GETGUILD", &failure)) return failure;
    std::vector<uint8_t> block;
    ReadMapLoginBlock(reader, block, MapSizes::kGuild);
    ByteReader r(block.data(), block.size());
    MapLoginGuild g;
    r.Seek(4);
    g.rank = r.U8();
    g.playerValue = r.U8();
    g.setting = r.U8();
    g.guildId = r.U32();
    g.allianceId = r.U32();
    // The 34-byte name fills the rest of the 49-byte block from offset 15. The array is one byte
    // longer, so a full name keeps its last character and is still terminated.
    MapLoginName(g.name, sizeof(g.name), block.data() + 15, MapLoginGuild::kNameSize);
    if (MapLoginReceivers* receivers = Receivers()) receivers->ApplyGuild(g);
    SendMapLoginStep();
    return 0;
}

// The reply has no result byte; its first byte is the count. A record is 191 bytes: 11 for the
// castle itself, then 4 doors and 16 addons of 9 bytes each.
int Unflat_RCM_MAP_GETCASTLEINFO(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_MAP_GETCASTLEINFO", &failure)) return failure;
    std::vector<uint8_t> block;
    const int arrived = ReadMapLoginBlock(reader, block, MapSizes::kCastles);
    const int n = BoundMapLoginCount(block[0], MapSizes::kMaxCastles, arrived, 1, MapSizes::kCastleRecord,
                                     "map-login.castles");
    MapLoginReceivers* receivers = Receivers();
    for (int i = 0; i < n; ++i) {
        ByteReader r(block.data() + 1 + i * MapSizes::kCastleRecord, MapSizes::kCastleRecord);
        MapLoginCastle c;
        c.value = r.U32();
        c.index = r.U32();
        c.type = r.U8();
        r.Skip(1);
        c.mainStatus = r.U8();
        // A castle uses the same two absent states as a building. Leaving its buildings unread is
        // harmless, since the next castle gets its own reader.
        if (c.mainStatus == 0 || c.mainStatus == 7) continue;
        for (MapLoginCastleBuilding& d : c.doors) d = ReadCastleBuilding(r);
        for (MapLoginCastleBuilding& a : c.addons) a = ReadCastleBuilding(r);
        if (receivers) receivers->CreateCastle(c);
    }
    SendMapLoginStep();
    return 0;
}

// Does not clear the awaited step or need the loading sheet. A nonzero first byte means that the
// time is not taken, but the chain goes on all the same.
int Unflat_D111(CPacketReader* reader) {
    std::vector<uint8_t> block;
    ReadMapLoginBlock(reader, block, MapSizes::kServerTime);
    ByteReader r(block.data(), block.size());
    // The server time is passed together with the local millisecond clock at this moment, so the
    // receivers can relate the two.
    if (r.U8() == 0)
        if (MapLoginReceivers* receivers = Receivers())
            receivers->SetServerTime(r.U32(), win32::timeGetTime());
    SendMapLoginStep();
    return 0;
}

// The reply is a single byte. Without a reader it stays 0, which leads to no divorce, and the next
// step is sent in either case.
int Unflat_D112(CPacketReader* reader) {
    uint8_t state = 0;
    if (reader) reader->ReadU8(&state);
    if (state == kMapLoginDivorced)
        if (MapLoginReceivers* receivers = Receivers()) receivers->Divorce();
    SendMapLoginStep();
    return 0;
}

// The result byte follows the 32-bit sequence number here, so the sequence is read before the
// result is checked. No next step is sent, as this reply ends the chain.
int Unflat_RCM_MAP_STARTGAME(CPacketReader* reader) {
    int failure = 0;
    if (!MapLoginAnswered("recv RCM_MAP_STARTGAME", &failure)) return failure;
    std::vector<uint8_t> block;
    ReadMapLoginBlock(reader, block, MapSizes::kStartGame);
    ByteReader r(block.data(), block.size());
    MapLoginStartGame s;
    s.lifeManaSequence = r.U32();
    if (!MapLoginResultOk(0xD10E, r.U8())) return 1;
    CDisposer* disposer = CDisposer::GetInstance();
    // A reply that was not asked for is ignored. Because the flag is cleared further down, a
    // second reply to the same request cannot start the game again.
    if (!disposer || !disposer->m_bStartGameWait) return 0;
    // The stat block takes up offsets 5 to 54, hence the Seek to 55. The pointer leads into the
    // local block and is valid only while StartGame runs.
    s.statBlock = block.data() + 5;
    r.Seek(55);
    s.experiencePercent = r.F32();
    s.statPoints = r.U16();
    r.Seek(63);
    s.skillPoints = r.U16();
    // Both flags are changed before the receivers run, so code called from StartGame already sees
    // the game as started and the wait as over.
    g_bGameStarted = 1;
    disposer->m_bStartGameWait = 0;
    if (MapLoginReceivers* receivers = Receivers()) receivers->StartGame(s);
    if (CFeatureSwitch::Instance().IsEnabled(kMapLoginFeatureGuildSkillPoints)) {
        const uint32_t body = 0;
        disposer->SendProtocol(kGuildSkillPointsRequest, &body);
    }
    return 0;
}

int RegisterMapLoginMessages() {
// The # operator turns the function names into strings, so the names in the catalogue cannot drift
// from the functions they belong to.
#define ZERAV_MAP_LOGIN(id, write, read) \
    MessageFunctions {                   \
        id, #write, write, #read, read   \
    }
    static const MessageFunctions kFunctions[] = {
        ZERAV_MAP_LOGIN(0xD101, Flat_RCM_MAP_GETCHARACTER, Unflat_RCM_MAP_GETCHARACTER),
        ZERAV_MAP_LOGIN(0xD102, Flat_RCM_MAP_GETITEMOFCHARACTER, Unflat_RCM_MAP_GETITEMOFCHARACTER),
        ZERAV_MAP_LOGIN(0xD103, Flat_RCM_SKILL_GETSKILLLIST, Unflat_RCM_SKILL_GETSKILLLIST),
        ZERAV_MAP_LOGIN(0xD104, Flat_RCM_SKILL_GETAFFECTSKILLLIST, Unflat_RCM_SKILL_GETAFFECTSKILLLIST),
        ZERAV_MAP_LOGIN(0xD105, Flat_RCM_MAP_COMPLETION_QUEST_LIST, Unflat_RCM_MAP_COMPLETION_QUEST_LIST),
        ZERAV_MAP_LOGIN(0xD106, Flat_RCM_MAP_CHAR_QUEST_LIST, Unflat_RCM_MAP_CHAR_QUEST_LIST),
        ZERAV_MAP_LOGIN(0xD107, Flat_D107, Unflat_D107),
        ZERAV_MAP_LOGIN(0xD108, Flat_D108, Unflat_D108),
        ZERAV_MAP_LOGIN(0xD109, Flat_RCM_MAP_GETGUILD, Unflat_RCM_MAP_GETGUILD),
        ZERAV_MAP_LOGIN(0xD10A, Flat_RCM_MAP_GETCASTLEINFO, Unflat_RCM_MAP_GETCASTLEINFO),
        ZERAV_MAP_LOGIN(0xD10E, Flat_RCM_MAP_STARTGAME, Unflat_RCM_MAP_STARTGAME),
        // The writers of these three are the network layer's own.
        MessageFunctions{0xD110, nullptr, nullptr, "Unflat_RCM_MAP_LOGIN", Unflat_RCM_MAP_LOGIN},
        MessageFunctions{0xD111, nullptr, nullptr, "Unflat_D111", Unflat_D111},
        MessageFunctions{0xD112, nullptr, nullptr, "Unflat_D112", Unflat_D112},
    };
#undef ZERAV_MAP_LOGIN
    // This list is kept apart from the table above and is wider: it also holds ids without
    // functions there, such as 0x160C, which the start-game reader sends. A new request has to be
    // added in both places.
    static const uint16_t kSent[] = {0x160C, 0x1828, 0x1F01, 0x8004, 0xD101, 0xD102, 0xD103,
                                     0xD104, 0xD105, 0xD106, 0xD107, 0xD108, 0xD109, 0xD10A,
                                     0xD10B, 0xD10C, 0xD10D, 0xD10E, 0xD10F, 0xD111, 0xD112};
    MarkSentMessages("map login and game frame", kSent);
    return RegisterMessageFunctions(kFunctions);
}
