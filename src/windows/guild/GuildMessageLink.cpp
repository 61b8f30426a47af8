/*
 * Carries guild messages that have already been decoded into the client's guild state, mostly by
 * forwarding to the GuildDataManager singleton. Where the store or a window takes raw records, the
 * typed values are packed back into bytes in the layout the receiver reads. Windows, the chat and
 * the scene graph are looked up again on each call, and when one is absent its part of the update
 * is skipped. Member lists are built in steps: clear, append the records, then refresh, because
 * appending here does not touch the rows of the window.
 */
#include "windows/guild/GuildMessageLink.h"

#include <algorithm>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/FontClass.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CRankManager_2.h"
#include "windows/guild/CRankMemberList.h"
#include "windows/guild/CUIGuildWarNpcMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kLinkResultKind = 12;

// GameText can return null for an id, and building a std::string from null is undefined. Such an
// id becomes empty text here, so callers can join strings without a check.
std::string LinkText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// With no chat window the line is dropped; nothing queues it for later.
void LinkLine(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(line.c_str(), kLinkResultKind);
}

GuildDataManager& LinkGuilds() {
    return GuildDataManager::Instance();
}

// Window 18's rank lists, when the second-generation window exists.
CRankMemberListMgr* LinkMemberLists() {
    CGuildWindowMgr2* window = CGuildWindowMgr2::Find();
    return window ? window->GetMemberLists() : nullptr;
}

}  // namespace

// The store looks the code up in its own table of texts and voices. Its return value, 0 when there
// is no chat window, is not passed on.
void GuildMessageLink::ShowResultMessage(uint8_t code) {
    LinkGuilds().ShowResultMessage(code);
}

void GuildMessageLink::PrintText(int32_t textId) {
    LinkLine(LinkText(textId));
}

// The three parts are joined with single spaces, and an id without text still leaves its space in
// the line.
void GuildMessageLink::PrintMoneyLine(int32_t firstText, uint64_t amount, int32_t secondText) {
    std::string money;
    FontClass::FormatMoney(money, static_cast<int64_t>(amount));
    LinkLine(LinkText(firstText) + " " + money + " " + LinkText(secondText));
}

// The alliance name stands directly before the text with no separator, so any space between them
// has to come from the text itself.
void GuildMessageLink::PrintAllianceLine(int32_t textId) {
    LinkLine(LinkGuilds().GetAllianceName() + LinkText(textId));
}

// The value ends up as the member count of the player's own directory record.
// RequestRefusalWithFee later computes its fee from that same field, so a wrong value here changes
// what is offered.
void GuildMessageLink::SetMyGuildValue(uint32_t value) {
    GuildDataManager& guilds = LinkGuilds();
    if (GuildDirectoryRecord* own = guilds.GetOrCreateGuild(guilds.GetGuildId()))
        own->memberCount = static_cast<int32_t>(value);
}

void GuildMessageLink::ClearAlliance() {
    LinkGuilds().ClearAlliance();
}

void GuildMessageLink::CloseFirstBox(int32_t kind) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kind, false);
}

void GuildMessageLink::ShowInfoPage(const GuildInfoPage& page) {
    // kind 0: guild name, master, member count, notice; kind 1 the same of the alliance.
    LinkGuilds().ApplyInfoPage(page.page, page.textA, page.textB, static_cast<int32_t>(page.value),
                               page.textC, static_cast<int32_t>(page.guildId));
    // For page 0 textD is stored as the alliance name, which PrintAllianceLine reads back. On the
    // other page textD is ignored, so that page cannot overwrite the name.
    if (page.page == 0) LinkGuilds().SetAllianceName(page.textD);
}

// An inviter who is not in view gives type 0 and is still passed on. ShowJoinRequest does its own
// lookup by id and then prints a refusal line instead of opening a question box, so the player is
// told something either way.
void GuildMessageLink::ShowInvitation(uint32_t inviterId) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = dynamic_cast<EntityObjectClass*>(graph ? graph->FindPlayerById(inviterId) : nullptr);
    LinkGuilds().ShowJoinRequest(player ? player->GetID().m_Type : 0, inviterId);
}

// The return value tells whether the answer reached the store, not whether the invitation was
// accepted. An invited player who is out of view gives false and the store hears nothing.
bool GuildMessageLink::OnInvitationAnswer(uint32_t invitedId, bool accepted) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph || !graph->FindPlayerById(invitedId)) return false;
    LinkGuilds().OnJoinResult(accepted);
    return true;
}

void GuildMessageLink::OnGuildCreated() {
    LinkGuilds().OnLeaveResult();
}

void GuildMessageLink::OnGuildJoined() {
    LinkGuilds().OnLeaveResultAlt();
}

void GuildMessageLink::UpdateMemberRank(uint32_t memberId, uint8_t grade) {
    if (CRankMemberListMgr* lists = LinkMemberLists())
        lists->SetMemberGrade(memberId, grade);
    else {
        // The caller does not say which list the member is in, so the grade is offered to both
        // lists of the store. This path is taken when the window's list manager does not exist;
        // otherwise that manager is handed the change instead.
        LinkGuilds().SetRankMemberGrade(false, memberId, grade);
        LinkGuilds().SetRankMemberGrade(true, memberId, grade);
    }
    // The player entity keeps its own grade apart from the lists, so it has to be set separately
    // when the message concerns the local player.
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (local && local->GetID().m_ID == memberId) local->SetGuildGrade(grade);
}

void GuildMessageLink::OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) {
    CGuildWindowMgr2* window = CGuildWindowMgr2::Find();
    if (!window) return;
    // The window parses the body as it comes over the wire: result, member id with the low byte
    // first, then the value. Result 0, id 0x01020304 and value 7 become 00 04 03 02 01 07.
    const uint8_t body[6] = {result,
                             static_cast<uint8_t>(memberId),
                             static_cast<uint8_t>(memberId >> 8),
                             static_cast<uint8_t>(memberId >> 16),
                             static_cast<uint8_t>(memberId >> 24),
                             value};
    window->ApplyMemberAuthority(body, sizeof body);
}

void GuildMessageLink::SetLocalGuildRank(uint8_t rank) {
    if (CPlayer* local = CPlayer::GetLocalPlayer()) local->SetGuildRank(rank);
}

void GuildMessageLink::AddGuildMark(uint32_t guildId, const uint8_t* image, int size) {
    // A negative int converted to size_t would become an enormous length, so anything not above
    // zero is passed as 0.
    LinkGuilds().SetGuildMark(static_cast<int32_t>(guildId), 16, 16, image,
                              size > 0 ? static_cast<size_t>(size) : 0);
}

void GuildMessageLink::ClearMembers(GuildMemberList list) {
    // The rows go with the records they show.
    if (CRankMemberListMgr* lists = LinkMemberLists()) lists->ClearRows(list != GuildMemberList::Main);
    // Main stands for the store's list A and any other value for list B. Where a bool picks the
    // list, as in ClearRows and FillLists, true means the list other than Main.
    if (list == GuildMemberList::Main)
        LinkGuilds().ClearRankMemberListA();
    else
        LinkGuilds().ClearRankMemberListB();
}

void GuildMessageLink::SetMemberValues(GuildMemberList list, uint16_t a, uint16_t b) {
    if (list == GuildMemberList::Main)
        LinkGuilds().SetListACounters(a, b);
    else
        LinkGuilds().SetListBCounters(a, b);
}

void GuildMessageLink::AppendMembers(GuildMemberList list, const std::vector<GuildMember>& members) {
    for (const GuildMember& m : members) {
        // One record is 34 bytes: type at 0, id at 4, a 21-byte name at 8, the 16-bit value at 29,
        // then valueA, valueB and the flag at 31, 32 and 33. The store parses by position, so
        // neither the order nor a width can change on this side alone.
        ByteWriter entry;
        entry.U32(m.type).U32(m.id);
        // At most 20 characters are copied and the rest is zero, so the last byte of the field is
        // a terminator even for a long name. "Ann" gives three letters and 18 zeros; a name of 25
        // characters loses its last five.
        for (size_t i = 0; i < 21; ++i)
            entry.U8(i < 20 && i < m.name.size() ? static_cast<uint8_t>(m.name[i]) : 0);
        entry.I16(m.value).U8(m.valueA).U8(m.valueB).U8(m.flag ? 1 : 0);
        const std::vector<uint8_t>& bytes = entry.Bytes();
        if (list == GuildMemberList::Main)
            LinkGuilds().AddRankMemberA(bytes.data(), bytes.size());
        else
            LinkGuilds().AddRankMemberB(bytes.data(), bytes.size());
    }
}

// Refills the window's rows from what has been stored, so it belongs after the last AppendMembers
// of a batch. Without the window there is nothing to do, as the records are already kept.
void GuildMessageLink::RefreshMembers(GuildMemberList list) {
    if (CRankMemberListMgr* lists = LinkMemberLists()) lists->FillLists(list != GuildMemberList::Main);
}

void GuildMessageLink::ClearGuildPageWaiting() {
    if (CGuildWindowMgr2* window = CGuildWindowMgr2::Find()) window->SetFormationPending(false);
}

void GuildMessageLink::ShowGuildPage(int which, const uint8_t* record, int size) {
    CGuildWindowMgr2* window = CGuildWindowMgr2::Find();
    CRankManager_2* formation = window ? window->GetFormation() : nullptr;
    // The size is tested before it is cast to size_t, so a negative one cannot turn into a huge
    // length.
    if (!formation || !record || size <= 0) return;
    if (which == 0)
        formation->OnFormationReply(record, static_cast<size_t>(size));
    else
        formation->OnFormationByNameReply(record, static_cast<size_t>(size));
}

void GuildMessageLink::SetGuildList(uint8_t page, uint8_t lastPage,
                                    const std::vector<GuildDirectoryEntry>& entries) {
    ByteWriter body;
    // The six-byte header is a zero, the page, the last page, two zeros and the entry count; the
    // entries follow back to back. Page 1 of 3 with two entries starts 00 01 03 00 00 02. The
    // count has one byte, so a page may hold at most 255 entries.
    body.U8(0).U8(page).U8(lastPage).U8(0).U8(0).U8(static_cast<uint8_t>(entries.size()));
    for (const GuildDirectoryEntry& e : entries)
        for (uint8_t byte : e.bytes) body.U8(byte);
    LinkGuilds().SetGuildList(body.Bytes().data(), body.Size());
    // The war NPC's guild list waits for the last page.
    if (page != lastPage) return;
    if (CUIGuildWarNpcMgr* npc = CUIGuildWarNpcMgr::Find()) npc->OnGuildList();
}

void GuildMessageLink::UpdateGuilds(int which, uint8_t flag,
                                    const std::vector<std::vector<uint8_t>>& entries) {
    ByteWriter body;
    // This header has three bytes: a zero, the flag and the count. The lengths of the entries are
    // not written, so the receiver has to know the record size for the given kind of update.
    body.U8(0).U8(flag).U8(static_cast<uint8_t>(entries.size()));
    for (const std::vector<uint8_t>& e : entries)
        for (uint8_t byte : e) body.U8(byte);
    if (which == 0)
        LinkGuilds().UpdateGuildListWarInfo(body.Bytes().data(), body.Size());
    else
        LinkGuilds().UpdateGuildListExtra(body.Bytes().data(), body.Size());
    // The NPC window is told after the store has been updated, so anything it reads back from the
    // store during this call is already current.
    if (CUIGuildWarNpcMgr* npc = CUIGuildWarNpcMgr::Find())
        which == 0 ? npc->OnWarInfo(flag, entries) : npc->OnWarExtra(flag, entries);
}

void GuildMessageLink::SetMyWarList(const std::vector<uint8_t>& block, size_t received) {
    // Fewer bytes may have arrived than the block holds, and the tail is then not message data.
    // Taking the smaller number also keeps a larger received count from reading past the block.
    LinkGuilds().SetMyWarList(block.data(), std::min(block.size(), received));
}
