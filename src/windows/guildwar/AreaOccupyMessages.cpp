/*
 * Turns the server's area-occupation war messages into updates of the guild-war windows, the maps,
 * the statues and the local player. A reader takes a fixed-size body through ReadWarBody(),
 * directly or by way of PageReply() or Ignored(), stops when it comes back empty, and hands
 * decoded fields or the raw bytes on. Windows and entities are looked up anew for each message, so
 * an update whose target does not exist is dropped. Nothing is kept here between messages, and the
 * readers return 0 whether or not they acted. RegisterAreaOccupyMessages() ties them to their
 * message ids.
 */
#include "windows/guildwar/AreaOccupyMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPageKit.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarPossession.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/guildwar/ObserverWindows.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "windows/npc/PortalWarps.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kWarChatKind = 6;
constexpr int kWarNoticeKind = 12;
constexpr float kCaptureNoticeSeconds = 6.0f;
// While this window is open, 0x2201 stores the new phase but does not bring up the state display.
constexpr int32_t kCardGameWindow = 306;
// 0x2220 passes the war status to the info and score windows only when the window manager finds
// this id.
constexpr int32_t kInfoWindow = 196;
constexpr int32_t kItemRegisterWindow = 194;
constexpr int kMaxStatusEntries = 3;
// Matches the size of 0x2223: a 2-byte head and 9 rows of 12 bytes make its 110 bytes.
constexpr int kMaxOwnerRows = 9;
// Used in both directions: 0x220A sends it for an observer who leaves, and Unflat_222D() reads the
// reply.
constexpr uint16_t kWarZoneEntrance = 0x222D;
constexpr int32_t kObserverBoardWindow = 201;
// The one state in 0x181F that leaves a statue's guild in place; other values clear it.
constexpr int32_t kKeptOwnerState = 4096;
constexpr int kStateMessage = 513;
constexpr uint32_t kRestoredState = 0xC0001;

// The fixed body, or empty (logged once) when the server sent less; the message is taken off whole.
std::vector<uint8_t> ReadWarBody(CPacketReader* reader, size_t size, const char* what) {
    if (!reader) return {};
    const int remaining = reader->Remaining();
    // The sign is tested first because a negative count cast to size_t would become huge and pass
    // the size check.
    if (remaining < 0 || static_cast<size_t>(remaining) < size) {
        // The key contains the message label, so each label is reported once and does not silence
        // the others.
        ClientLogOnce(std::string("areawar.short.") + what,
                      "area war: %s cut short (%d of %zu bytes); ignored", what, remaining, size);
        // Skipping to the end keeps the leftover bytes of a short message from being read as
        // something else.
        reader->m_nReadPos = reader->m_nLength;
        return {};
    }
    std::vector<uint8_t> body(size);
    reader->ReadBytes(static_cast<int>(size), body.data());
    return body;
}

void WarLine(const std::string& text, int kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

std::string Text(int32_t id) {
    const char* text = GameText(id);
    // A missing text becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    return text ? text : "";
}

CUIWindowMgr* MsgWindows() {
    return CUIWindowMgr::GetInstance();
}

CUIAreaOccupyGuildWarNpcMgr* Manager() {
    // Can be null, so callers test it, except those that hold a non-empty PageReply() body, which
    // has already tested it.
    return CUIAreaOccupyGuildWarNpcMgr::Find();
}

void SetTranslucent(CPlayer& player, bool on) {
    if (HalixActorClass* actor = player.GetActor()) actor->GetFade().SetTranslucent(on);
}

bool IsObserverFlags(uint32_t flags) {
    // Takes raw flags instead of a player because 0x222D has to judge the flags in the message,
    // while 0x220A judges those the player already has.
    return (flags & CPlayer::kObserver) != 0;
}

void OpenStateDisplay() {
    if (CUIWindowMgr* windows = MsgWindows())
        windows->OpenWindowById(CUIAreaOccupyGuildWar_StateDisplayer::kWindowId, 0);
}

int Ignored(CPacketReader* reader, size_t size, const char* what) {
    // The body is still read so that the reader moves past it and a short message is logged; the
    // contents are dropped.
    ReadWarBody(reader, size, what);
    return 0;
}

}  // namespace

int Unflat_2201(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 2, "0x2201");
    if (body.empty()) return 0;
    CUIAreaOccupyGuildWarNpcMgr* manager = Manager();
    if (!manager) return 0;
    // The manager gets both bytes before the card game check, so the stored phase is current even
    // when the display stays as it is.
    manager->SetWarPhase(body[0], body[1]);
    CUIWindowMgr* windows = MsgWindows();
    if (windows && windows->IsWindowOpen(kCardGameWindow)) return 0;
    // The display must already exist: Find() decides whether the window is opened at all, and only
    // the first byte goes to it.
    if (auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find()) {
        OpenStateDisplay();
        display->SetWarPhase(body[0]);
    }
    return 0;
}

int Unflat_2202(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 1, "0x2202");
    if (body.empty()) return 0;
    if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager()) {
        // The result is stored whatever it is. Zero means accepted and hides the area selection;
        // other values leave it up and print the matching message.
        manager->SetApplyResult(body[0]);
        if (body[0] != 0)
            CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        else
            manager->GetApplicationPage().GetAreaSelect().Hide();
    }
    return 0;
}

int Unflat_2203(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 1, "0x2203");
    if (body.empty()) return 0;
    if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager()) {
        // Unlike 0x2202, success has no visible effect here; only a non-zero result prints a line.
        manager->SetCancelResult(body[0]);
        if (body[0] != 0) CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
    }
    return 0;
}

int Unflat_2204(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 4268, "0x2204");
    // This list has no result byte to test, so the whole body goes to the manager, which does the
    // parsing.
    if (!body.empty())
        if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager())
            manager->AddApplicationList(body.data(), body.size());
    return 0;
}

// ---- replies for the NPC window's pages, the dialogs and the entrance ----

// The body of a reply whose first byte is its result: a refusal is printed and nothing more is read.
std::vector<uint8_t> PageReply(CPacketReader* reader, size_t size, const char* what) {
    std::vector<uint8_t> body = ReadWarBody(reader, size, what);
    // The body is read before the manager is looked up, so the message is consumed even with no
    // manager. A non-empty return therefore promises two things: the result byte is 0 and
    // Manager() is not null. The page readers below rely on that and call through Manager()
    // without a test.
    if (body.empty() || !Manager()) return {};
    if (body[0] != 0) {
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return {};
    }
    return body;
}

int32_t BodyI32(const std::vector<uint8_t>& body, size_t at) {
    ByteReader r(body.data(), body.size());
    // Takes an absolute offset, counted from the result byte at 0; the caller must keep at + 4
    // within the body.
    r.Seek(at);
    return r.I32();
}

int Unflat_2205(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 526, "0x2205");
    // The page receives the body with its result byte still in front, so its own offsets have to
    // count that byte.
    if (!body.empty()) Manager()->GetRankingPage().OnRankingList(body.data(), body.size());
    return 0;
}

int Unflat_2206(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 5, "0x2206");
    // The id follows the result byte directly: 1 + 4 bytes make up the whole 5-byte body.
    if (!body.empty()) Manager()->GetAlliancePage().OnRequestResult(BodyI32(body, 1));
    return 0;
}

int Unflat_2207(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 22, "0x2207");
    // The request comes unasked and has no result byte; its first four bytes are already the guild
    // id. With no dialog object the request is dropped without an answer being sent from here.
    auto* dialog = body.empty() ? nullptr : CUIAreaOccupyGuildWarAllianceReqDlg::Find();
    if (!dialog) return 0;
    if (CUIWindowMgr* windows = MsgWindows())
        windows->OpenWindowById(CUIAreaOccupyGuildWarAllianceReqDlg::kWindowId, 0);
    ByteReader r(body.data(), body.size());
    const int32_t guild = r.I32();
    // The guild id is read in its own statement because C++ does not fix the order in which
    // arguments are evaluated; reading both inside the call could swap id and name.
    dialog->SetRequest(guild, r.FixedString(17));
    return 0;
}

int Unflat_2208(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 28, "0x2208");
    if (body.empty() || !Manager()) return 0;
    // PageReply() is not used here, but the rules are the same: a missing manager or a non-zero
    // result ends the message.
    if (body[0] != 0) {
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    // A second flag after the result byte: the result says whether the notice is valid, this one
    // whether the alliance was accepted. Both ids and the name are passed on in either case.
    const uint8_t accepted = r.U8();
    const int32_t requester = r.I32();
    const int32_t partner = r.I32();
    // The page's list alone takes the partner name: the guild store's alliance comes with the guild's
    // own messages.
    const std::string name = r.FixedString(17);
    Manager()->GetAlliancePage().OnAnswerNotice(accepted != 0, requester, partner, name);
    return 0;
}

int Unflat_2209(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 5, "0x2209");
    if (body.empty()) return 0;
    // The entrance window is told the result only if it exists; the music and the score below do
    // not depend on it.
    if (auto* entrance = CUIAreaOccupyGuildWarEntrance::Find()) entrance->OnEnterResult(body[0]);
    ChangeBackgroundMusic("guildwar_bgm_start.mp3", 0);
    // Done right after the war music is started, so that a silence time left in the zone player is
    // cleared along with the change.
    if (CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance()) zone->ClearGuildWarSilenceTime();
    if (auto* score = CUIAreaOccupyGuildWarScore::Find()) {
        ByteReader r(body.data(), body.size());
        r.Seek(1);
        // Sets the starting value from bytes 1 and 2; each later 0x2221 adds one to it.
        score->SetCounter(r.I16());
    }
    return 0;
}

int Unflat_220A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 1, "0x220A");
    // Folding the empty body into the null player leaves one exit for both, so body[0] below is
    // only read when the byte arrived.
    CPlayer* player = body.empty() ? nullptr : CPlayer::GetLocalPlayer();
    if (!player) return 0;
    // An observer leaves the zone through the server; everyone else is sent to the zone's portal.
    if (IsObserverFlags(player->GetPvpFlags())) {
        // An observer's request is twelve zero bytes. The warp itself happens when the 0x222D
        // reply arrives with flags that no longer contain the observer bit.
        const uint8_t leave[12] = {};
        areawar::Send(kWarZoneEntrance, leave, sizeof leave);
        return 0;
    }
    WarpToPortalId(body[0]);
    return 0;
}

int Unflat_220D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 56, "0x220D");
    if (body.empty()) return 0;
    // The body goes over whole, result included, because the register window handles refusals
    // itself.
    if (auto* window = CUIAreaOccupyGuildWarItemRegister::Find())
        window->OnRegisterResult(body.data(), body.size());
    return 0;
}

int Unflat_2210(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 1814, "0x2210");
    // A refusal has already been printed by PageReply(), so the page only ever sees a list whose
    // first byte is 0.
    if (!body.empty()) Manager()->GetPossessionPage().OnNpcList(body.data(), body.size());
    return 0;
}

int Unflat_2211(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 28, "0x2211");
    if (!body.empty()) Manager()->GetPossessionPage().OnNpcRates(body.data(), body.size());
    return 0;
}

int Unflat_2212(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 10, "0x2212");
    // The two values sit at bytes 2 and 6 and fill the 10-byte body to its end. They are read as
    // signed and cast back, which keeps the bits of values above 0x7FFFFFFF.
    if (!body.empty())
        Manager()->GetPossessionPage().OnNpcRatesSet(static_cast<uint32_t>(BodyI32(body, 2)),
                                                     static_cast<uint32_t>(BodyI32(body, 6)));
    return 0;
}

int Unflat_2213(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 55, "0x2213");
    // No result byte is checked at this point; the manager gets the full body and has to tell
    // success from failure.
    if (!body.empty())
        if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager()) manager->OnItemBought(body.data(), body.size());
    return 0;
}

int Unflat_2214(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 10, "0x2214");
    // Only the last two of the ten bytes are used.
    if (!body.empty())
        if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager()) manager->OnEmptySlot(body[8], body[9]);
    return 0;
}

int Unflat_2215(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 3, "0x2215");
    // Only the middle byte is used, and byte 0 is not treated as a result here.
    if (!body.empty())
        if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager())
            manager->GetPossessionPage().OnCategoryFlags(body[1]);
    return 0;
}

int Unflat_2216(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 4148, "0x2216");
    if (!body.empty())
        if (CUIAreaOccupyGuildWarNpcMgr* manager = Manager())
            manager->AddAllianceList(body.data(), body.size());
    return 0;
}

int Unflat_2217(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 23, "0x2217");
    // Of the 23 bytes only the id at bytes 1 to 4 is used, after PageReply() has let a zero result
    // through.
    if (!body.empty()) Manager()->GetAlliancePage().OnBreakResult(BodyI32(body, 1));
    return 0;
}

int Unflat_2218(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 35, "0x2218");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        // The manager is only needed to report a refusal; accepted points go to their own window
        // and do not depend on it.
        if (Manager()) CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return 0;
    }
    if (auto* points = CUIAreaOccupyGuildWarCurPoint::Find()) points->OnPoints(body.data(), body.size());
    return 0;
}

int Unflat_2219(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 2, "0x2219");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint16_t flags = r.U16();
    // Stored before the line is built, so the guild data is updated whatever the chat shows.
    GuildDataManager::Instance().SetGuildFlags(flags);
    std::string line;
    // The three low bits each add a name, in bit order, before the closing text. Flags of 5 give
    // texts 70275 and 70277 and then 70273; flags of 0 give 70273 alone.
    if (flags & 1) line += Text(70275) + " ";
    if (flags & 2) line += Text(70276) + " ";
    if (flags & 4) line += Text(70277) + " ";
    WarLine(line + Text(70273), kWarChatKind);
    return 0;
}

int Unflat_221A(CPacketReader* reader) {
    if (!ReadWarBody(reader, 1, "0x221A").empty()) WarLine(Text(70267), kWarChatKind);
    return 0;
}

int Unflat_221B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 16, "0x221B");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int32_t winner = r.I32();
    const int32_t loser = r.I32();
    const EntityScript* script = EntityTemplateDb::FindScript(type);
    // Every line below needs the script's name or follows from the capture, so an unknown type
    // ends the message before anything is printed or closed.
    if (!script) return 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    CUIWindowMgr* windows = MsgWindows();
    // The register window is closed only when the player's current target is the object that was
    // just captured; a capture elsewhere leaves it open. Only the id is compared, not the type.
    if (player && windows && windows->FindWindowById(kItemRegisterWindow) &&
        Services().Targeting().GetTarget(player).m_ID == id)
        windows->RequestCloseWindow(kItemRegisterWindow);
    // This line goes to everyone; the branches below add one more for the two guilds involved.
    WarLine(script->m_Text2 + " " + Text(2404), kWarNoticeKind);
    const int32_t own = GuildDataManager::Instance().GetGuildId();
    // A player without a guild has id 0, so without this test a winner or loser of 0 would count
    // as that player's own guild.
    if (own != 0 && own == winner) {
        const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        // The on-screen notice needs both a manager and its display; the chat line after it is
        // written even when either is absent.
        if (CQuestItemDisplayer* notice = manager ? manager->GetNoticeDisplay() : nullptr)
            notice->ShowText(script->m_Text2 + " " + Text(70310), kCaptureNoticeSeconds,
                             CQuestItemDisplayer::kDefaultFont);
        WarLine(Text(2402), kWarNoticeKind);
    } else if (own != 0 && own == loser) {
        WarLine(Text(2403), kWarNoticeKind);
    }
    return 0;
}

int Unflat_221C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 24, "0x221C");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int32_t hp = r.I32();
    const int32_t mp = r.I32();
    const int32_t owner = r.I32();
    const int32_t state = r.I32();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The cast to the wider class lets any networked entity take the new HP and MP; only the owner
    // and mesh steps require a statue. An entity that is not in the scene is skipped.
    auto* entity = graph ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(HalixID2(type, id))) : nullptr;
    if (!entity) return 0;
    auto* statue = dynamic_cast<CHalixStatue*>(entity);
    if (statue) {
        statue->SetOwnerStatus(state);
        SetStatueGuild(statue, owner);
    }
    entity->SetHP(hp);
    entity->SetMP(mp);
    // The entity is both sender and receiver, with no delay, so it is told to enter the state
    // through the router instead of being switched directly.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendDelayedEntityMessage(0.0f, kStateMessage, entity->GetID(), entity->GetID(),
                                         StateID(kRestoredState));
    const StatueHooks& hooks = GetStatueHooks();
    // The damage stage is read after SetHP() has run, so the mesh is chosen with the new health
    // already in place. The hooks are tested because they may not be set.
    if (statue && hooks.changePartMesh) hooks.changePartMesh(statue, statue->GetDamageStage(), 0);
    if (hooks.effect) {
        hooks.effect(entity, 2, true);
        hooks.effect(entity, 8, true);
    }
    return 0;
}

int Unflat_181F(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 12, "0x181F");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int32_t state = r.I32();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // Here the cast is to the statue class itself, unlike 0x221C, so other entities are left
    // untouched.
    auto* statue = graph ? dynamic_cast<CHalixStatue*>(graph->FindEntity(HalixID2(type, id))) : nullptr;
    if (!statue) return 0;
    statue->SetOwnerStatus(state);
    // The owner state is stored in every case, but only 4096 keeps the guild: a state of 0, for
    // example, resets it to guild 0.
    if (state != kKeptOwnerState) SetStatueGuild(statue, 0);
    return 0;
}

int Unflat_221D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 8, "0x221D");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // The type serves only as a check: an object without a script raises no notice. Registration
    // maps 0x221E to this reader as well.
    if (!EntityTemplateDb::FindScript(r.U32())) return 0;
    if (auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find()) {
        OpenStateDisplay();
        display->ShowNoticeB();
    }
    return 0;
}

int Unflat_221F(CPacketReader* reader) {
    // The single byte is never looked at; its arrival is the signal. The notice differs from the
    // one 0x221D shows.
    if (ReadWarBody(reader, 1, "0x221F").empty()) return 0;
    if (auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find()) {
        OpenStateDisplay();
        display->ShowNoticeA();
    }
    return 0;
}

int Unflat_2220(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 40, "0x2220");
    if (body.empty()) return 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    ByteReader r(body.data(), body.size());
    // Skips the two leading bytes: the entry count is at byte 2 and the seconds at byte 6.
    r.Seek(2);
    const int32_t claimed = r.I32();
    const int32_t seconds = r.I32();
    const int32_t count = std::clamp(claimed, 0, kMaxStatusEntries);
    if (count != claimed)
        ClientLogOnce("areawar.status.count", "area war: war status claims %d entries; %d used", claimed,
                      count);
    CUIWindowMgr* windows = MsgWindows();
    // An observer has a board of its own and stops here, so the info and score windows are not
    // touched while watching.
    if (player->IsObserver()) {
        if (auto* board = CUIObserverGuildWarBoard::Find()) board->SetWarStatus(body.data(), body.size());
        return 0;
    }
    if (windows && windows->FindWindowById(kInfoWindow)) {
        if (auto* info = CUIAreaOccupyGuildWarInfo::Find()) info->OnWarStatus(body.data(), body.size());
        // The score window needs only the seconds, while the info window gets the full status
        // body.
        if (auto* score = CUIAreaOccupyGuildWarScore::Find()) score->OnWarStatus(seconds);
    }
    return 0;
}

int Unflat_2221(CPacketReader* reader) {
    if (ReadWarBody(reader, 1, "0x2221").empty()) return 0;
    // A step up from the value 0x2209 set; without a score window the step is lost and not made up
    // later.
    if (auto* score = CUIAreaOccupyGuildWarScore::Find()) score->SetCounter(score->GetCounter() + 1);
    return 0;
}

int Unflat_2222(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 12, "0x2222");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t statue = r.I32();
    const int32_t warp = r.I32();
    const int32_t owner = r.I32();
    // All three fields are plain 32-bit values that fill the 12 bytes; this updates one statue,
    // while 0x2223 sends the full set.
    if (auto* map = CUIWorldMap_GuildWar::Find()) map->SetStatueOwner(statue, warp, owner);
    return 0;
}

int Unflat_2223(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 110, "0x2223");
    if (body.empty()) return 0;
    // The map is updated before the score lookup, so it gets the owners even when the score window
    // does not exist.
    if (auto* map = CUIWorldMap_GuildWar::Find()) map->SetStatueOwners(body.data(), body.size());
    auto* score = CUIAreaOccupyGuildWarScore::Find();
    if (!score) return 0;
    const int claimed = body[1];
    // The count is a byte and could claim 255 rows; limiting it to 9 keeps the seeks below inside
    // the 110-byte body.
    const int count = std::min(claimed, kMaxOwnerRows);
    if (count != claimed)
        ClientLogOnce("areawar.owners.count", "area war: object owners claim %d rows; %d used", claimed,
                      count);
    if (CUIWindowMgr* windows = MsgWindows())
        windows->OpenWindowById(CUIAreaOccupyGuildWarScore::kWindowId, 0);
    // The rows are reloaded and old alerts cleared before the new count is set, so blinking from
    // an earlier state does not carry over.
    score->LoadAreaObjects();
    score->ClearBlinkTimers();
    const int32_t own = GuildDataManager::Instance().GetGuildId();
    int owned = 0;
    ByteReader r(body.data(), body.size());
    for (int i = 0; i < count; ++i) {
        // The owner is the third 32-bit field of a 12-byte row: row 1 has it at 2 + 12 + 8 = 22.
        // Seeking afresh each time matters because the read below is skipped when the player has
        // no guild.
        r.Seek(2 + static_cast<size_t>(i) * 12 + 8);
        if (own != 0 && r.I32() == own) ++owned;
    }
    score->SetOwnedCount(owned);
    return 0;
}

int Unflat_2224(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 1, "0x2224");
    // Zero means success and stays silent; only other codes are printed.
    if (body.empty() || body[0] == 0) return 0;
    CUIWorldMap_GuildWar::PrintErrorCode(body[0]);
    return 0;
}

int Unflat_2225(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 9, "0x2225");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t area = r.U8();
    const int32_t guild = r.I32();
    // Read as unsigned and turned back into signed, so 0xFFFF becomes -1 and points left of or
    // above the origin survive.
    const int16_t x = static_cast<int16_t>(r.U16());
    const int16_t y = static_cast<int16_t>(r.U16());
    if (auto* map = CUIWorldMap_GuildWar::Find()) map->SetTargetPoint(area, guild, x, y);
    return 0;
}

int Unflat_2226(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 17, "0x2226");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t area = r.U8();
    const int32_t id = r.I32();
    const float x = r.F32(), y = r.F32(), z = r.F32();
    // NaN or infinity from the wire would spread through later position arithmetic, so one bad
    // coordinate rejects the message before either map sees it.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        ClientLogOnce("areawar.2226.float", "area war: 0x2226 with a position that is not a number; ignored");
        return 0;
    }
    if (auto* minimap = CUIMiniMap::Find()) minimap->OnGuildTargetMessage(area, id, D3DXVECTOR3(x, y, z));
    if (auto* map = CUIWorldMap_GuildWar::Find()) map->SetMasterPosition(area, id, x, y, z);
    return 0;
}

int Unflat_2227(CPacketReader* reader) {
    const std::vector<uint8_t> body = PageReply(reader, 20, "0x2227");
    // Like the other page replies, the rates are handed over with the zero result byte still at
    // the front.
    if (!body.empty()) Manager()->GetPossessionPage().OnCategoryRates(body.data(), body.size());
    return 0;
}

int Unflat_2228(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 1, "0x2228");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        // A static call, so the refusal can be printed with no manager present; PageReply() would
        // have stayed silent in that case.
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return 0;
    }
    // The confirmation is printed in any case; the page is told only if the manager exists.
    WarLine(Text(70327), kWarChatKind);
    if (Manager()) Manager()->GetPossessionPage().OnCategoryRatesSet();
    return 0;
}

int Unflat_2229(CPacketReader* reader) {
    return Ignored(reader, 10, "0x2229");
}

int Unflat_222A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 13, "0x222A");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t area = r.I32();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    // The alert byte is read inside the call, so it is skipped when there is no minimap; nothing
    // after it is read from the body.
    if (auto* minimap = CUIMiniMap::Find()) minimap->OnStatueAlertMessage(area, HalixID2(type, id), r.U8());
    if (auto* score = CUIAreaOccupyGuildWarScore::Find()) {
        const int row = score->FindRow(type, id);
        // A row number of kRows or more means the object is not listed. The check keeps
        // SetBlinkTimer() from being given a row that does not exist.
        if (row < CUIAreaOccupyGuildWarScore::kRows)
            score->SetBlinkTimer(row, CUIAreaOccupyGuildWarScore::kAlertSeconds);
        else
            ClientLogOnce("areawar.alert.row", "area war: alert for 0x%X:0x%X, which has no row; ignored",
                          type, id);
    }
    return 0;
}

int Unflat_222C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 607, "0x222C");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        if (Manager()) CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return 0;
    }
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // Both are needed before an item is made: the catalogue to create it and the slot manager to
    // hold it.
    if (!slots || !catalogue) return 0;
    ByteReader r(body.data(), body.size());
    // The item record starts right after the result byte, hence offset 1.
    const GR_Item record = ReadItemRecordAt(r, 1);
    HalixItem* reward = catalogue->CreateItemFromGR(record);
    // No item comes back for a type the tables lack, so this must be tested before the item is
    // placed.
    if (!reward) {
        ClientLogOnce("areawar.reward.item", "area war: reward item 0x%X is not in the item tables; dropped",
                      record.type);
        return 0;
    }
    slots->PlaceNewItem(reward, record.inven, record.slot, "Get GuildWar Reward");
    // Runs after the item is in its slot, so the new total includes it.
    slots->UpdateWeight();
    return 0;
}

int Unflat_222D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 14, "0x222D");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        if (Manager()) CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(body[0]);
        return 0;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Checked before the flags are changed, so that the player is not turned into an observer with
    // the ticket left unhandled.
    if (!player || !slots || !HalixItemManager::GetInstance()) return 0;
    ByteReader r(body.data(), body.size());
    // From byte 1 the fields fill the 14 bytes exactly: three single bytes would not fit, so the
    // order is flags, zone, two 32-bit ids, then inventory, slot and stack.
    r.Seek(1);
    const uint8_t flags = r.U8();
    const uint8_t zone = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t inventory = r.U8();
    const uint8_t slot = r.U8();
    const uint8_t stack = r.U8();
    player->SetPlayerFlags(flags);
    CUIWindowMgr* windows = MsgWindows();
    // The branch follows the flags just received, not the ones held before: a missing observer bit
    // means the watch is over, a set one means it begins.
    if (!IsObserverFlags(flags)) {
        // Leaving the watch: back to the portal the player came from.
        if (windows && windows->IsWindowOpen(kObserverBoardWindow))
            windows->CloseWindowById(kObserverBoardWindow);
        // The board is closed before the warp, and the translucent look is taken off because it
        // belongs to observers only.
        WarpToPortalId(player->GetReturnPortalId());
        SetTranslucent(*player, false);
        return 0;
    }
    // The ticket is settled first, using the item's type, id and place from the message, and only
    // then is the portal used.
    slots->TicketScrollResult(type, id, inventory, slot, stack);
    const CUIAreaOccupyGuildWarEntranceStep2* gates = CUIAreaOccupyGuildWarEntranceStep2::Find();
    // The gate comes from the second entrance window; if that does not exist, gate 0 is used.
    UseWarZonePortal(zone, gates ? gates->GetGate() : 0);
    SetTranslucent(*player, true);
    const int32_t phase = player->GetGuildWarPhase();
    // The board opens at once only in phases 2 and 3; in other phases the observer enters without
    // it.
    if (windows && (phase == 2 || phase == 3)) windows->OpenWindowById(kObserverBoardWindow, 0);
    return 0;
}

int Unflat_222E(CPacketReader* reader) {
    return Ignored(reader, 603, "0x222E");
}
int Unflat_2230(CPacketReader* reader) {
    return Ignored(reader, 2502, "0x2230");
}
int Unflat_2231(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadWarBody(reader, 28, "0x2231");
    if (body.empty()) return 0;
    // The one reader in this closing group that uses its body; the ones around it only consume
    // theirs.
    if (auto* observer = CUIObserverGuildWarMgr::Find()) observer->OnAreaCounters(body.data(), body.size());
    return 0;
}
int Unflat_2232(CPacketReader* reader) {
    return Ignored(reader, 40, "0x2232");
}
int Unflat_2233(CPacketReader* reader) {
    return Ignored(reader, 223, "0x2233");
}
int Unflat_2234(CPacketReader* reader) {
    return Ignored(reader, 247, "0x2234");
}
int Unflat_2236(CPacketReader* reader) {
    return Ignored(reader, 12, "0x2236");
}

int RegisterAreaOccupyMessages() {
// Writes the reader's name once and uses it as both the function and its text, so the two cannot
// drift apart. The two null members are left empty for all of these messages.
#define AREA_WAR_READER(id, fn) \
    { id, nullptr, nullptr, #fn, fn }
    static const MessageFunctions kFunctions[] = {
        AREA_WAR_READER(0x2201, Unflat_2201), AREA_WAR_READER(0x2202, Unflat_2202),
        AREA_WAR_READER(0x2203, Unflat_2203), AREA_WAR_READER(0x2204, Unflat_2204),
        AREA_WAR_READER(0x2205, Unflat_2205), AREA_WAR_READER(0x2206, Unflat_2206),
        AREA_WAR_READER(0x2207, Unflat_2207), AREA_WAR_READER(0x2208, Unflat_2208),
        AREA_WAR_READER(0x2209, Unflat_2209), AREA_WAR_READER(0x220A, Unflat_220A),
        AREA_WAR_READER(0x220D, Unflat_220D), AREA_WAR_READER(0x2210, Unflat_2210),
        AREA_WAR_READER(0x2211, Unflat_2211), AREA_WAR_READER(0x2212, Unflat_2212),
        AREA_WAR_READER(0x2213, Unflat_2213), AREA_WAR_READER(0x2214, Unflat_2214),
        AREA_WAR_READER(0x2215, Unflat_2215), AREA_WAR_READER(0x2216, Unflat_2216),
        AREA_WAR_READER(0x2217, Unflat_2217), AREA_WAR_READER(0x2218, Unflat_2218),
        AREA_WAR_READER(0x2219, Unflat_2219), AREA_WAR_READER(0x221A, Unflat_221A),
        AREA_WAR_READER(0x221B, Unflat_221B), AREA_WAR_READER(0x221C, Unflat_221C),
        AREA_WAR_READER(0x221D, Unflat_221D), AREA_WAR_READER(0x221E, Unflat_221D),
        AREA_WAR_READER(0x221F, Unflat_221F), AREA_WAR_READER(0x2220, Unflat_2220),
        AREA_WAR_READER(0x2221, Unflat_2221), AREA_WAR_READER(0x2222, Unflat_2222),
        AREA_WAR_READER(0x2223, Unflat_2223), AREA_WAR_READER(0x2224, Unflat_2224),
        AREA_WAR_READER(0x2225, Unflat_2225), AREA_WAR_READER(0x2226, Unflat_2226),
        AREA_WAR_READER(0x2227, Unflat_2227), AREA_WAR_READER(0x2228, Unflat_2228),
        AREA_WAR_READER(0x2229, Unflat_2229), AREA_WAR_READER(0x222A, Unflat_222A),
        AREA_WAR_READER(0x222C, Unflat_222C), AREA_WAR_READER(0x222D, Unflat_222D),
        AREA_WAR_READER(0x222E, Unflat_222E), AREA_WAR_READER(0x2230, Unflat_2230),
        AREA_WAR_READER(0x2231, Unflat_2231), AREA_WAR_READER(0x2232, Unflat_2232),
        AREA_WAR_READER(0x2233, Unflat_2233), AREA_WAR_READER(0x2234, Unflat_2234),
        AREA_WAR_READER(0x2236, Unflat_2236), AREA_WAR_READER(0x181F, Unflat_181F),
    };
#undef AREA_WAR_READER
    // Many ids here also have a reader above, because request and reply share one number; 0x222D
    // is the one sent through kWarZoneEntrance.
    static const uint16_t kSent[] = {0x2202, 0x2203, 0x2204, 0x2205, 0x2206, 0x2207, 0x2209, 0x2210, 0x2211,
                                     0x2212, 0x2215, 0x2216, 0x2217, 0x2218, 0x2227, 0x2228, 0x222D};
    MarkSentMessages("area-occupation war", kSent);
    return RegisterMessageFunctions(kFunctions);
}
