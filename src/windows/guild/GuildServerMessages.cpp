/*
 * Reads the guild messages the server sends and applies them to the client. A handler takes a
 * block of fixed size from the packet, picks its fields at fixed offsets and updates
 * GuildDataManager or an entity, then lets the open guild windows refresh; that order matters
 * because the windows read the store back. Fixed records that arrive short are mostly dropped,
 * while variable or bulky ones are handed on with the number of bytes received. Handlers return 0
 * whatever happens. RegisterGuildMessages ties the message ids to the handlers.
 */
#include "windows/guild/GuildServerMessages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CUIGuildMaster.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kMsgResultKind = 12;
constexpr int kMsgOnlineKind = 22;
constexpr int kMsgNewGuildWindow = 262;
constexpr int kMsgMaxMemberEntries = 160;
constexpr int kMsgInvitationBoxKind = 40;
constexpr int kMsgAllianceBoxKind = 19;

// A block of the requested size together with how much of it arrived. The accessors do not check
// offsets, so these must lie within the requested size; in At a larger one would also wrap the
// remaining length. Whether the bytes at an offset were really received is up to the handler,
// through whole or received.
struct MsgBody {
    std::vector<uint8_t> block;
    size_t received = 0;
    bool whole = false;
    uint8_t operator[](size_t i) const { return block[i]; }
    ByteReader At(size_t offset) const { return ByteReader(block.data() + offset, block.size() - offset); }
    std::string Text(size_t offset, size_t width) const {
        return SocialFieldText(block.data() + offset, width);
    }
};

MsgBody MsgRead(CPacketReader* reader, size_t size) {
    MsgBody body;
    body.block = ReadSocialBlock(reader, size, &body.received);
    body.whole = body.received >= size;
    return body;
}

// A fixed record cut short is logged once and not applied.
bool MsgWhole(const MsgBody& body, const char* what) {
    if (body.whole) return true;
    // The log key includes the message name, so each kind of message gets its own single line and
    // one noisy kind does not hide another.
    ClientLogOnce(std::string("guild.short.") + what, "guild: %s cut short (%zu of %zu bytes); dropped", what,
                  body.received, body.block.size());
    return false;
}

std::string MsgText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void MsgLine(const std::string& line, int kind = kMsgResultKind) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddSystemMessage(line.c_str(), kind);
}

GuildDataManager& MsgGuilds() {
    return GuildDataManager::Instance();
}

bool MsgInGame() {
    return g_InWorldFlag.load();
}

// Covers the local player as well as others, so handlers that need to tell them apart compare the
// result with CPlayer::GetLocalPlayer.
NetEntityClass2* MsgPlayerInView(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

// The page is emptied before its window is asked to close, so no members of the old guild remain
// on it. The close request goes out even when the page does not exist.
void MsgCloseNewGuildWindow() {
    if (CUIGuildMemberMgr* page = CUIGuildMemberMgr::Find()) {
        page->ClearMemberList();
        page->ClearBoxLabels();
    }
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->RequestCloseWindow(kMsgNewGuildWindow);
}

void MsgCloseBoxes(int kind) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kind, true);
}

// The member tree follows every change of the member list; the member page relabels its nodes, recounts
// the free permission slots and refills the list (after the rebuild, so the rank column is current).
void MsgMembersChanged() {
    if (CUIGuildMemberMgr* page = CUIGuildMemberMgr::Find()) {
        page->ResetLevelLabels();
        page->RebuildTree();
        page->RecountPermissionSlots();
        page->RefreshMemberList();
        return;
    }
    // With no page open the store rebuilds its tree itself, so the tree does not depend on the
    // window being there.
    MsgGuilds().RebuildMemberTree();
}

CUIGuildMsgManager* MsgMsgManager() {
    return CUIGuildMsgManager::Find();
}

}  // namespace

// Opens the question for an alliance request: a four-byte id, then an 18-byte guild name, 22 bytes
// together. RequestAlliance sends its request under the same message id.
int Unflat_1C0F(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 22);
    if (!MsgWhole(b, "0x1C0F")) return 0;
    const uint32_t inviter = b.At(0).U32();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return 0;
    const std::string text = b.Text(4, 18) + MsgText(7550);
    // The message brings one id and no type word, so the id fills both halves of the key. The
    // first half of this box's key must not be read as an entity type.
    if (CUIMsgBox* box = boxes->ShowMessageBox(0, kMsgAllianceBoxKind, HalixID2(inviter, inviter), 0, 0, 0, 0,
                                               text.c_str(), true, true, 0.0f)) {
        box->SetText(MsgText(7505).c_str(), 13);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice15.wav");
        box->CenterOnScreen();
    }
    return 0;
}

// Answer to RequestSetGuildRate. A nonzero first byte is a result code, and the rate in the second
// byte is applied when the first is 0.
int Unflat_1C1F(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 2);
    if (!MsgWhole(b, "0x1C1F")) return 0;
    if (b[0] != 0)
        MsgGuilds().ShowResultMessage(b[0]);
    else
        MsgGuilds().OnGuildRateSet(b[1]);
    return 0;
}

int Unflat_1C23(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 26);
    if (!MsgWhole(b, "0x1C23")) return 0;
    const uint32_t sender = b.At(0).U32();
    // The leading four bytes are used as the guild id of the proposal, and AnswerGuildProposal
    // takes such an id back to the server.
    MsgGuilds().ShowGuildProposal(static_cast<int32_t>(sender), b.Text(4, 22));
    return 0;
}

// The two bytes are taken from the packet and nothing further is done with them.
int Unflat_1C24(CPacketReader* reader) {
    MsgRead(reader, 2);
    return 0;
}

// Answers RequestGuildWarList. The block goes to the store even when it is short, together with
// the received count, rather than being dropped here, because further requests are held back while
// one is pending.
int Unflat_1C25(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 331);
    MsgGuilds().SetGuildWarList(b.block.data(), b.received);
    return 0;
}

int Unflat_2101(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 5);
    if (!MsgWhole(b, "0x2101")) return 0;
    const uint8_t result = b[0];
    // Code 158 appears twice: as a quest message here, and then through the ordinary result text,
    // since it is nonzero.
    if (result == 158) QuestSystemManager::Instance().ShowQuestMessage(MsgText(7649));
    if (result != 0) {
        MsgGuilds().ShowResultMessage(result);
        return 0;
    }
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return 0;
    MsgLine(MsgText(7542));
    GuildDataManager& guilds = MsgGuilds();
    // The local player has just founded a guild, so whatever the store still holds of an earlier
    // one, its notice, introduction, points and rate, is reset before the first member is added.
    guilds.SetNotice(std::string());
    guilds.SetIntroduction(std::string());
    guilds.SetGuildPoints(0);
    guilds.SetValueC(0);
    guilds.SetValueD(0);
    guilds.SetGuildRate(0);
    // The founder is entered locally as the first member with full authority and grade 5. The same
    // two values go to the store's local authority and to the player entity below, and the three
    // places have to agree.
    GuildMemberRecord self;
    self.key = local->GetID();
    self.typeWord = static_cast<int32_t>(self.key.m_Type);
    self.name = local->GetName();
    const EntityStatRecord* stats = local->GetStats();
    self.level = stats ? stats->m_Level : 0;
    self.online = true;
    self.SetAuthority(0xFF);
    self.SetGrade(5);
    guilds.AddMemberRecord(self);
    guilds.SetLocalAuthority(0xFF);
    local->SetGuildGrade(5);
    // Comes after the record has been added, so that the rebuilt tree already holds the founder.
    MsgMembersChanged();
    if (CUIGuildSkill* skills = CUIGuildSkill::Find()) skills->RefreshAll();
    QuestSystemManager& quests = QuestSystemManager::Instance();
    quests.UpdateSubQuests(3, -1);
    // The four bytes after the result are the value handed to the quest system.
    quests.SetGuildCreateQuestToIncomplete(static_cast<int32_t>(b.At(1).U32()));
    return 0;
}

// The master's confirmation of the dissolution: on success the guild's skills and effects leave the
// local player.
int Unflat_2102(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1);
    // An empty body ends here without the log line that MsgWhole would write.
    if (!b.received) return 0;
    if (b[0] != 0) {
        MsgGuilds().ShowResultMessage(b[0]);
    } else if (CPlayer* local = CPlayer::GetLocalPlayer()) {
        if (CSkillSlotManager* skills = local->GetSkillSlotManager()) skills->ReloadGuildSkills();
    }
    return 0;
}

// The store is filled first, as the message window then refreshes from it. A short block is not
// dropped: the store is told how many bytes are valid.
int Unflat_2103(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 244);
    MsgGuilds().ApplyGuildInfo(b.block.data(), b.received);
    if (CUIGuildSkill* skills = CUIGuildSkill::Find()) skills->RefreshAll();
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->RefreshFromGuildData();
    return 0;
}

// The header has two bytes, the entry count and a flag, and the entries follow with a fixed size.
int Unflat_2104(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 2 + kMsgMaxMemberEntries * GuildMemberRecord::kEntrySize);
    // The count byte comes from the server, so it is bounded by the limit of 160 and by the
    // entries that fit in the received bytes after the header. Without this the loop could read
    // entries that did not arrive.
    const int count = BoundSocialCount(b[0], kMsgMaxMemberEntries, b.received, 2,
                                       GuildMemberRecord::kEntrySize, "guild member list");
    GuildDataManager& guilds = MsgGuilds();
    CPlayer* local = CPlayer::GetLocalPlayer();
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = b.block.data() + 2 + i * GuildMemberRecord::kEntrySize;
        GuildMemberRecord record;
        // An entry that cannot be decoded is skipped, and the rest of the list is still added.
        if (!GuildMemberRecord::FromEntry(entry, GuildMemberRecord::kEntrySize, &record)) continue;
        guilds.AddMemberRecord(record);
        // The local player's own entry also feeds his grade on the entity and his authority in the
        // store, taken from bytes 34 and 35. kEntrySize therefore has to stay at least 36.
        if (local && record.key.m_ID == local->GetID().m_ID) {
            local->SetGuildGrade(entry[34]);
            guilds.SetLocalAuthority(entry[35]);
        }
    }
    // The tree is rebuilt when the flag is set, so a list spread over several messages need not
    // cause a rebuild for each part.
    if (b[1] != 0) MsgMembersChanged();
    return 0;
}

int Unflat_2105(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 26);
    if (!MsgWhole(b, "0x2105")) return 0;
    const uint32_t id = b.At(0).U32();
    const std::string name = b.Text(4, 21);
    const uint8_t online = b[25];
    // A member who is not in the list is still announced in chat, because the name comes with the
    // message and not from the record.
    if (GuildMemberRecord* member = MsgGuilds().FindMember(id)) member->online = online != 0;
    // The local player's own arrival prints no line; other members coming online do.
    if (online != 1)
        MsgLine(name + MsgText(7565), kMsgOnlineKind);
    else if (id != GuildDataManager::LocalPlayerId())
        MsgLine(name + MsgText(7564), kMsgOnlineKind);
    MsgMembersChanged();
    return 0;
}

// Offsets in the 55 bytes: id 0, type word 4, name 8, level 29, a value at 33 and the guild name
// at 37. Bytes 30 to 32 are not used.
int Unflat_2106(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 55);
    if (!MsgWhole(b, "0x2106")) return 0;
    ByteReader r = b.At(0);
    const uint32_t id = r.U32();
    const uint32_t type = r.U32();
    const std::string name = b.Text(8, 21);
    const uint8_t level = b[29];
    const uint32_t valueA = b.At(33).U32();
    const std::string guildName = b.Text(37, 18);
    GuildDataManager& guilds = MsgGuilds();
    guilds.OnMemberJoined(id, static_cast<int32_t>(valueA), name, guildName);
    // The local player is not added from this message. Another new member starts with rank 1,
    // grade 1 and authority 4; Unflat_210E gives the local player the same grade and authority
    // when he joins, so the two should change together.
    if (id != GuildDataManager::LocalPlayerId()) {
        GuildMemberRecord member;
        member.key = HalixID2(type, id);
        member.typeWord = static_cast<int32_t>(type);
        member.name = name;
        member.level = level;
        member.online = true;
        member.rank = 1;
        member.SetAuthority(4);
        member.SetGrade(1);
        guilds.AddMemberRecord(member);
    }
    MsgMembersChanged();
    QuestSystemManager::Instance().UpdateSubQuests(3, -1);
    return 0;
}

int Unflat_2107(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 48);
    if (!MsgWhole(b, "0x2107")) return 0;
    // Outside the world the message is ignored altogether.
    if (!MsgInGame()) return 0;
    const uint32_t id = b.At(0).U32();
    const std::string name = b.Text(4, 21);
    const int32_t guildId = b.At(25).I32();
    const std::string guildName = b.Text(29, 18);
    const bool expelled = b[47] != 0;
    GuildDataManager& guilds = MsgGuilds();
    // The store hears of the departure while the member's record still exists; the record is
    // removed below.
    guilds.OnMemberLeft(id, guildId, expelled, name, guildName);
    // When the local player leaves, the whole list goes and the window closes. For anyone else a
    // single record goes, through the member page if it is open and straight from the store
    // otherwise.
    if (id == GuildDataManager::LocalPlayerId()) {
        guilds.ClearMembers();
        MsgCloseNewGuildWindow();
    } else if (CUIGuildMemberMgr* page = CUIGuildMemberMgr::Find()) {
        page->RemoveMember(id);
    } else {
        guilds.RemoveMember(id);
    }
    MsgMembersChanged();
    return 0;
}

int Unflat_2109(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 4);
    if (!MsgWhole(b, "0x2109")) return 0;
    const int32_t guildId = b.At(0).I32();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    GuildDataManager& guilds = MsgGuilds();
    // Guild id 0 stands for having no guild. Without the zero test, a message with id 0 would
    // match a player who is in none and close his window.
    if (local && guildId != 0 && guildId == static_cast<int32_t>(local->GetGuildId())) {
        guilds.ClearMembers();
        MsgCloseNewGuildWindow();
    }
    guilds.OnGuildDissolved(guildId);
    return 0;
}

int Unflat_210A(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 26);
    if (!MsgWhole(b, "0x210A")) return 0;
    const uint32_t id = b.At(0).U32();
    const uint32_t guildId = b.At(4).U32();
    const std::string name = b.Text(8, 18);
    // Applies to players in view; for others the message has no effect. An empty name leaves the
    // shown guild name as it was, while the id is set in any case.
    if (NetEntityClass2* player = MsgPlayerInView(id)) {
        player->SetGuildId(guildId);
        if (!name.empty()) player->SetGuildName(name);
    }
    return 0;
}

int Unflat_210B(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 27);
    if (!MsgWhole(b, "0x210B")) return 0;
    if (!MsgInGame()) return 0;
    // Removes id, rank, name and grade from the entity. Of the 27 bytes, the first four are used.
    if (NetEntityClass2* player = MsgPlayerInView(b.At(0).U32())) {
        player->SetGuildId(0);
        player->ClearGuildRank();
        player->SetGuildName(std::string());
        player->SetGuildGrade(0);
        // The local player's authority lives in the store and not on the entity, so it needs its
        // own reset.
        if (player == CPlayer::GetLocalPlayer()) MsgGuilds().SetLocalAuthority(0);
    }
    return 0;
}

int Unflat_210C(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 101);
    if (!MsgWhole(b, "0x210C")) return 0;
    // Stored first, because both the window refresh and the chat line below take the notice from
    // the store. Without the message window the notice is kept but not printed.
    MsgGuilds().SetNotice(b.Text(0, 101));
    if (CUIGuildMsgManager* messages = MsgMsgManager()) {
        messages->RefreshFromGuildData();
        CUIGuildMsgManager::PrintGuildNoticeToChat(MsgGuilds().GetNotice());
    }
    return 0;
}

int Unflat_210D(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 5);
    if (!MsgWhole(b, "0x210D")) return 0;
    if (b[0] != 0) {
        MsgGuilds().ShowResultMessage(b[0]);
        return 0;
    }
    const uint32_t inviter = b.At(1).U32();
    NetEntityClass2* player = MsgPlayerInView(inviter);
    // An inviter out of view is passed on with type 0. ShowGuildInvitation looks him up again and
    // prints a refusal line in place of a box.
    MsgGuilds().ShowGuildInvitation(player ? player->GetID().m_Type : 0, inviter);
    return 0;
}

// The outcome of an invitation in ten bytes: a result code, an answer byte, and the id of the new
// member at offset 6. Bytes 2 to 5 are not used.
int Unflat_210E(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 10);
    if (!MsgWhole(b, "0x210E")) return 0;
    if (b[0] != 0) {
        MsgGuilds().ShowResultMessage(b[0]);
        // On an error the invitation box opened by ShowGuildInvitation is closed too, since its
        // question no longer has a use.
        MsgCloseBoxes(kMsgInvitationBoxKind);
        return 0;
    }
    if (b[1] == 0) {
        MsgLine(MsgText(61019));
        return 0;
    }
    CPlayer* local = CPlayer::GetLocalPlayer();
    // Acts when the new member is the local player. Grade 1 and authority 4 are the starting
    // values Unflat_2106 gives to other new members.
    if (local && b.At(6).U32() == local->GetID().m_ID) {
        local->SetGuildGrade(1);
        MsgGuilds().SetLocalAuthority(0x04);
    }
    return 0;
}

// Registered for both 0x2110 and 0x2111. Success prints nothing; a nonzero code is shown as a
// result text.
int Unflat_2110(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1);
    if (!MsgWhole(b, "0x2110")) return 0;
    if (b[0] != 0) MsgGuilds().ShowResultMessage(b[0]);
    return 0;
}

int Unflat_2112(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 9);
    if (!MsgWhole(b, "0x2112")) return 0;
    // The reader advances with each call, so these reads have to stay in the order id, depth,
    // position. They take seven of the nine bytes, and the position is signed.
    ByteReader r = b.At(0);
    const uint32_t id = r.U32();
    const int32_t depth = r.U8();
    const int32_t position = r.I16();
    // The tree and the page are rebuilt when the store reports that the member was placed, so a
    // refused move costs no redraw.
    if (MsgGuilds().PlaceMember(id, depth, position)) MsgMembersChanged();
    return 0;
}

int Unflat_2113(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1);
    if (!MsgWhole(b, "0x2113")) return 0;
    if (b[0] != 0) {
        // After a refusal the master view reads the selected member again, so it shows the stored
        // values instead of the change that was turned down.
        if (CUIGuildMemberMgr* page = CUIGuildMemberMgr::Find())
            if (CUIGuildMaster* master = page->GetMasterView()) master->RereadSelectedMember();
        MsgGuilds().ShowResultMessage(b[0]);
    } else {
        MsgLine(MsgText(7741));
    }
    return 0;
}

int Unflat_2114(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 6);
    if (!MsgWhole(b, "0x2114")) return 0;
    // The authority and grade bytes are stored before the refresh, which rebuilds the tree and the
    // member rows from the store.
    MsgGuilds().SetMemberAuthority(b.At(0).U32(), b[4], b[5]);
    MsgMembersChanged();
    return 0;
}

int Unflat_2115(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 5);
    if (!MsgWhole(b, "0x2115")) return 0;
    // A member who is not in the list is ignored and causes no rebuild.
    if (GuildMemberRecord* member = MsgGuilds().FindMember(b.At(0).U32())) {
        member->level = b[4];
        MsgMembersChanged();
    }
    return 0;
}

namespace {

// Turns a one-byte result message into a call of the given CUIGuildMsgManager method. The method
// is a template argument, so a handler needs no more than one line. Without the window the byte is
// read and dropped.
template <void (CUIGuildMsgManager::*Reply)(uint8_t)>
int MsgMsgResult(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1);
    if (CUIGuildMsgManager* messages = MsgMsgManager()) (messages->*Reply)(b[0]);
    return 0;
}

}  // namespace

int Unflat_2116(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnNoticeResult>(reader);
}

int Unflat_2117(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnRankMessageResult>(reader);
}

int Unflat_2118(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnBoardAddResult>(reader);
}

int Unflat_2119(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnBoardDeleteResult>(reader);
}

// The 1312 bytes are the most this reply can bring. The received count goes along so that the
// window can tell how much of the block is valid; the gift replies 0x211C and 0x211E work the same
// way.
int Unflat_211A(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1312);
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->OnBoardReply(b.block.data(), b.received);
    return 0;
}

int Unflat_211B(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnIntroductionResult>(reader);
}

int Unflat_211C(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 122);
    if (CUIGuildMsgManager* messages = MsgMsgManager())
        messages->OnGiveItemsResult(b.block.data(), b.received);
    return 0;
}

int Unflat_211D(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnGiftLogClearResult>(reader);
}

int Unflat_211E(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1262);
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->OnGiftLogReply(b.block.data(), b.received);
    return 0;
}

int Unflat_211F(CPacketReader* reader) {
    return MsgMsgResult<&CUIGuildMsgManager::OnIntroductionDeleteResult>(reader);
}

int Unflat_2120(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 5);
    if (!MsgWhole(b, "0x2120")) {
        // The window is waiting for this answer, so even a record cut short has to end the wait.
        // Dropping it like other short records would leave the window waiting.
        if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->EndRateWait();
        return 0;
    }
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->OnRateResult(b[0], b.At(1).I32());
    return 0;
}

int Unflat_2121(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 4);
    if (!MsgWhole(b, "0x2121")) return 0;
    // The store is set before the window refresh, which reads the rate from there.
    MsgGuilds().SetGuildRate(b.At(0).I32());
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->RefreshFromGuildData();
    return 0;
}

int Unflat_2122(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 103);
    if (!MsgWhole(b, "0x2122")) return 0;
    // The text is printed to chat and not stored, and nothing is printed when the message window
    // is missing. The last two of the 103 bytes are not used.
    if (MsgMsgManager()) CUIGuildMsgManager::PrintGuildRankMessageToChat(b.Text(0, 101));
    return 0;
}

int Unflat_2123(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 101);
    if (!MsgWhole(b, "0x2123")) return 0;
    // Unlike the notice of 0x210C, the introduction is not printed to chat; it is stored and the
    // window refreshed.
    MsgGuilds().SetIntroduction(b.Text(0, 101));
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->RefreshFromGuildData();
    return 0;
}

int Unflat_2125(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 8);
    if (!MsgWhole(b, "0x2125")) return 0;
    if (GuildMemberRecord* member = MsgGuilds().FindMember(b.At(0).U32())) {
        member->typeWord = b.At(4).I32();
        MsgMembersChanged();
    }
    return 0;
}

int Unflat_2126(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 1);
    if (!MsgWhole(b, "0x2126")) return 0;
    MsgGuilds().SetWareHousePages(b[0]);
    return 0;
}

int Unflat_2127(CPacketReader* reader) {
    // The byte has to arrive, but its value is not used. The message serves as a signal for the
    // window to request the board again.
    if (!MsgWhole(MsgRead(reader, 1), "0x2127")) return 0;
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->RequestBoard();
    return 0;
}

int Unflat_2128(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 12);
    if (!MsgWhole(b, "0x2128")) return 0;
    if (GuildMemberRecord* member = MsgGuilds().FindMember(b.At(0).U32())) {
        // The 64-bit value comes as two 32-bit halves, the lower first. Both are widened before
        // the shift, because shifting a 32-bit number by 32 is undefined. A low half of 5 and a
        // high half of 1 give 4294967301.
        const uint64_t low = b.At(4).U32();
        const uint64_t high = b.At(8).U32();
        member->value = static_cast<int64_t>(low | (high << 32));
        MsgMembersChanged();
    }
    return 0;
}

int Unflat_2129(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 8);
    if (!MsgWhole(b, "0x2129")) return 0;
    // The points are the second four bytes; the first four are not used. The skill page redraws
    // its experience text alone, not the whole page.
    MsgGuilds().SetGuildPoints(b.At(4).U32());
    if (CUIGuildSkill* skills = CUIGuildSkill::Find()) skills->UpdateExperienceText();
    return 0;
}

int Unflat_212A(CPacketReader* reader) {
    const MsgBody b = MsgRead(reader, 52);
    // The directory entry is stored before the window is told, so the window can find the guild by
    // the id it is given, which is read from bytes 1 to 4.
    MsgGuilds().ApplyGuildDirectoryEntry(b.block.data(), b.received);
    if (CUIGuildMsgManager* messages = MsgMsgManager()) messages->OnGuildInfoReply(b.At(1).I32());
    return 0;
}

// Registers the handlers and marks the ids that the client sends. The result of the registration
// goes back to the caller.
int RegisterGuildMessages() {
// One table row: the id, two empty function slots, the handler's name as text and the handler
// itself. The name comes from the argument, so it follows a renamed handler by itself.
#define ZERAV_GUILD_READ(id, fn) \
    { id, nullptr, nullptr, #fn, fn }
    // Static storage keeps the table valid after this function has returned. A new handler is not
    // called for its id until it has a row here.
    static const MessageFunctions kFunctions[] = {
        ZERAV_GUILD_READ(0x1C0F, Unflat_1C0F), ZERAV_GUILD_READ(0x1C1F, Unflat_1C1F),
        ZERAV_GUILD_READ(0x1C23, Unflat_1C23), ZERAV_GUILD_READ(0x1C24, Unflat_1C24),
        ZERAV_GUILD_READ(0x1C25, Unflat_1C25), ZERAV_GUILD_READ(0x2101, Unflat_2101),
        ZERAV_GUILD_READ(0x2102, Unflat_2102), ZERAV_GUILD_READ(0x2103, Unflat_2103),
        ZERAV_GUILD_READ(0x2104, Unflat_2104), ZERAV_GUILD_READ(0x2105, Unflat_2105),
        ZERAV_GUILD_READ(0x2106, Unflat_2106), ZERAV_GUILD_READ(0x2107, Unflat_2107),
        ZERAV_GUILD_READ(0x2109, Unflat_2109), ZERAV_GUILD_READ(0x210A, Unflat_210A),
        ZERAV_GUILD_READ(0x210B, Unflat_210B), ZERAV_GUILD_READ(0x210C, Unflat_210C),
        ZERAV_GUILD_READ(0x210D, Unflat_210D), ZERAV_GUILD_READ(0x210E, Unflat_210E),
        ZERAV_GUILD_READ(0x2110, Unflat_2110), ZERAV_GUILD_READ(0x2111, Unflat_2110),
        ZERAV_GUILD_READ(0x2112, Unflat_2112), ZERAV_GUILD_READ(0x2113, Unflat_2113),
        ZERAV_GUILD_READ(0x2114, Unflat_2114), ZERAV_GUILD_READ(0x2115, Unflat_2115),
        ZERAV_GUILD_READ(0x2116, Unflat_2116), ZERAV_GUILD_READ(0x2117, Unflat_2117),
        ZERAV_GUILD_READ(0x2118, Unflat_2118), ZERAV_GUILD_READ(0x2119, Unflat_2119),
        ZERAV_GUILD_READ(0x211A, Unflat_211A), ZERAV_GUILD_READ(0x211B, Unflat_211B),
        ZERAV_GUILD_READ(0x211C, Unflat_211C), ZERAV_GUILD_READ(0x211D, Unflat_211D),
        ZERAV_GUILD_READ(0x211E, Unflat_211E), ZERAV_GUILD_READ(0x211F, Unflat_211F),
        ZERAV_GUILD_READ(0x2120, Unflat_2120), ZERAV_GUILD_READ(0x2121, Unflat_2121),
        ZERAV_GUILD_READ(0x2122, Unflat_2122), ZERAV_GUILD_READ(0x2123, Unflat_2123),
        ZERAV_GUILD_READ(0x2125, Unflat_2125), ZERAV_GUILD_READ(0x2126, Unflat_2126),
        ZERAV_GUILD_READ(0x2127, Unflat_2127), ZERAV_GUILD_READ(0x2128, Unflat_2128),
        ZERAV_GUILD_READ(0x2129, Unflat_2129), ZERAV_GUILD_READ(0x212A, Unflat_212A),
    };
#undef ZERAV_GUILD_READ
    // Ids that go from client to server. All messages sent by GuildRequests.cpp are listed, so a
    // new request there needs its id added. Many ids stand in both tables because request and
    // reply share a number, as 0x1C25 does.
    static const uint16_t kSent[] = {0x1C03, 0x1C0F, 0x1C11, 0x1C12, 0x1C13, 0x1C14, 0x1C1F,
                                     0x1C23, 0x1C24, 0x1C25, 0x2116, 0x2118, 0x2119, 0x211A,
                                     0x211B, 0x211C, 0x211D, 0x211E, 0x211F, 0x2120, 0x212A};
    MarkSentMessages("guild data", kSent);
    return RegisterMessageFunctions(kFunctions);
}
