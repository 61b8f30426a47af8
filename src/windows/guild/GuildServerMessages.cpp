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
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kResultKind = 12;
constexpr int kOnlineKind = 22;
constexpr int kNewGuildWindow = 262;
constexpr int kMaxMemberEntries = 160;
constexpr int kInvitationBoxKind = 40;
constexpr int kAllianceBoxKind = 19;

struct Body {
    std::vector<uint8_t> block;
    size_t received = 0;
    uint8_t operator[](size_t i) const { return block[i]; }
    ByteReader At(size_t offset) const { return ByteReader(block.data() + offset, block.size() - offset); }
    std::string Text(size_t offset, size_t width) const {
        return SocialFieldText(block.data() + offset, width);
    }
};

Body Read(CPacketReader* reader, size_t size) {
    Body body;
    body.block = ReadSocialBlock(reader, size, &body.received);
    return body;
}

std::string Text(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void Line(const std::string& line, int kind = kResultKind) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddSystemMessage(line.c_str(), kind);
}

GuildDataManager& Guilds() {
    return GuildDataManager::Instance();
}

bool InGame() {
    return g_InWorldFlag.load();
}

NetEntityClass2* PlayerInView(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

void CloseNewGuildWindow() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->RequestCloseWindow(kNewGuildWindow);
}

void CloseBoxes(int kind) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kind, true);
}

// The member tree follows every change of the member list.
void MembersChanged() {
    Guilds().RebuildMemberTree();
}

CUIGuildMsgManager* MsgManager() {
    return CUIGuildMsgManager::Find();
}

}  // namespace

int Unflat_1C0F(CPacketReader* reader) {
    const Body b = Read(reader, 22);
    const uint32_t inviter = b.At(0).U32();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return 0;
    const std::string text = b.Text(4, 18) + Text(7550);
    if (CUIMsgBox* box = boxes->ShowMessageBox(0, kAllianceBoxKind, HalixID2(inviter, inviter), 0, 0, 0, 0,
                                               text.c_str(), true, true, 0.0f)) {
        box->SetText(Text(7505).c_str(), 13);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice15.wav");
        box->CenterOnScreen();
    }
    return 0;
}

int Unflat_1C1F(CPacketReader* reader) {
    const Body b = Read(reader, 2);
    if (b[0] != 0)
        Guilds().ShowResultMessage(b[0]);
    else
        Guilds().OnGuildRateSet(b[1]);
    return 0;
}

int Unflat_1C23(CPacketReader* reader) {
    const Body b = Read(reader, 26);
    const uint32_t sender = b.At(0).U32();
    Guilds().ShowGuildProposal(static_cast<int32_t>(sender), b.Text(4, 22));
    return 0;
}

int Unflat_1C24(CPacketReader* reader) {
    Read(reader, 2);
    return 0;
}

int Unflat_1C25(CPacketReader* reader) {
    const Body b = Read(reader, 331);
    Guilds().SetGuildWarList(b.block.data(), b.received);
    return 0;
}

int Unflat_2101(CPacketReader* reader) {
    const Body b = Read(reader, 5);
    const uint8_t result = b[0];
    if (result == 158) QuestSystemManager::Instance().ShowQuestMessage(Text(7649));
    if (result != 0) {
        Guilds().ShowResultMessage(result);
        return 0;
    }
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return 0;
    Line(Text(7542));
    GuildDataManager& guilds = Guilds();
    guilds.SetNotice(std::string());
    guilds.SetIntroduction(std::string());
    guilds.SetGuildPoints(0);
    guilds.SetGuildRate(0);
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
    MembersChanged();
    QuestSystemManager::Instance().UpdateSubQuests(3, -1);
    return 0;
}

int Unflat_2102(CPacketReader* reader) {
    const Body b = Read(reader, 1);
    if (b[0] != 0) Guilds().ShowResultMessage(b[0]);
    return 0;
}

int Unflat_2103(CPacketReader* reader) {
    const Body b = Read(reader, 244);
    Guilds().ApplyGuildInfo(b.block.data(), b.received);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->RefreshFromGuildData();
    return 0;
}

int Unflat_2104(CPacketReader* reader) {
    const Body b = Read(reader, 2 + kMaxMemberEntries * GuildMemberRecord::kEntrySize);
    const int count = BoundSocialCount(b[0], kMaxMemberEntries, b.received, 2, GuildMemberRecord::kEntrySize,
                                       "guild member list");
    GuildDataManager& guilds = Guilds();
    CPlayer* local = CPlayer::GetLocalPlayer();
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = b.block.data() + 2 + i * GuildMemberRecord::kEntrySize;
        GuildMemberRecord record;
        if (!GuildMemberRecord::FromEntry(entry, GuildMemberRecord::kEntrySize, &record)) continue;
        guilds.AddMemberRecord(record);
        if (local && record.key.m_ID == local->GetID().m_ID) {
            local->SetGuildGrade(entry[34]);
            guilds.SetLocalAuthority(entry[35]);
        }
    }
    if (b[1] != 0) MembersChanged();
    return 0;
}

int Unflat_2105(CPacketReader* reader) {
    const Body b = Read(reader, 26);
    const uint32_t id = b.At(0).U32();
    const std::string name = b.Text(4, 21);
    const uint8_t online = b[25];
    if (GuildMemberRecord* member = Guilds().FindMember(id)) member->online = online != 0;
    if (online != 1)
        Line(name + Text(7565), kOnlineKind);
    else if (id != GuildDataManager::LocalPlayerId())
        Line(name + Text(7564), kOnlineKind);
    MembersChanged();
    return 0;
}

int Unflat_2106(CPacketReader* reader) {
    const Body b = Read(reader, 55);
    ByteReader r = b.At(0);
    const uint32_t id = r.U32();
    const uint32_t type = r.U32();
    const std::string name = b.Text(8, 21);
    const uint8_t level = b[29];
    const uint32_t valueA = b.At(33).U32();
    const std::string guildName = b.Text(37, 18);
    GuildDataManager& guilds = Guilds();
    guilds.OnMemberJoined(id, static_cast<int32_t>(valueA), name, guildName);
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
    MembersChanged();
    QuestSystemManager::Instance().UpdateSubQuests(3, -1);
    return 0;
}

int Unflat_2107(CPacketReader* reader) {
    const Body b = Read(reader, 48);
    if (!InGame()) return 0;
    const uint32_t id = b.At(0).U32();
    const std::string name = b.Text(4, 21);
    const int32_t guildId = b.At(25).I32();
    const std::string guildName = b.Text(29, 18);
    const bool expelled = b[47] != 0;
    GuildDataManager& guilds = Guilds();
    guilds.OnMemberLeft(id, guildId, expelled, name, guildName);
    if (id == GuildDataManager::LocalPlayerId()) {
        guilds.ClearMembers();
        CloseNewGuildWindow();
    } else {
        guilds.RemoveMember(id);
    }
    MembersChanged();
    return 0;
}

int Unflat_2109(CPacketReader* reader) {
    const Body b = Read(reader, 4);
    const int32_t guildId = b.At(0).I32();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    GuildDataManager& guilds = Guilds();
    if (local && guildId != 0 && guildId == static_cast<int32_t>(local->GetGuildId())) {
        guilds.ClearMembers();
        CloseNewGuildWindow();
    }
    guilds.OnGuildDissolved(guildId);
    return 0;
}

int Unflat_210A(CPacketReader* reader) {
    const Body b = Read(reader, 26);
    const uint32_t id = b.At(0).U32();
    const uint32_t guildId = b.At(4).U32();
    const std::string name = b.Text(8, 18);
    if (NetEntityClass2* player = PlayerInView(id)) {
        player->SetGuildId(guildId);
        if (!name.empty()) player->SetGuildName(name);
    }
    return 0;
}

int Unflat_210B(CPacketReader* reader) {
    const Body b = Read(reader, 27);
    if (!InGame()) return 0;
    if (NetEntityClass2* player = PlayerInView(b.At(0).U32())) {
        player->SetGuildId(0);
        player->SetGuildName(std::string());
        player->SetGuildGrade(0);
    }
    return 0;
}

int Unflat_210C(CPacketReader* reader) {
    const Body b = Read(reader, 101);
    Guilds().SetNotice(b.Text(0, 101));
    if (CUIGuildMsgManager* messages = MsgManager()) {
        messages->RefreshFromGuildData();
        CUIGuildMsgManager::PrintGuildNoticeToChat(Guilds().GetNotice());
    }
    return 0;
}

int Unflat_210D(CPacketReader* reader) {
    const Body b = Read(reader, 5);
    if (b[0] != 0) {
        Guilds().ShowResultMessage(b[0]);
        return 0;
    }
    const uint32_t inviter = b.At(1).U32();
    NetEntityClass2* player = PlayerInView(inviter);
    Guilds().ShowGuildInvitation(player ? player->GetID().m_Type : 0, inviter);
    return 0;
}

int Unflat_210E(CPacketReader* reader) {
    const Body b = Read(reader, 10);
    if (b[0] != 0) {
        Guilds().ShowResultMessage(b[0]);
        CloseBoxes(kInvitationBoxKind);
        return 0;
    }
    if (b[1] == 0) {
        Line(Text(61019));
        return 0;
    }
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (local && b.At(6).U32() == local->GetID().m_ID) {
        local->SetGuildGrade(1);
        Guilds().SetLocalAuthority(0x04);
    }
    return 0;
}

int Unflat_2110(CPacketReader* reader) {
    const Body b = Read(reader, 1);
    if (b[0] != 0) Guilds().ShowResultMessage(b[0]);
    return 0;
}

int Unflat_2112(CPacketReader* reader) {
    const Body b = Read(reader, 9);
    ByteReader r = b.At(0);
    const uint32_t id = r.U32();
    const int32_t depth = r.U8();
    const int32_t position = r.I16();
    if (Guilds().PlaceMember(id, depth, position)) MembersChanged();
    return 0;
}

int Unflat_2113(CPacketReader* reader) {
    const Body b = Read(reader, 1);
    if (b[0] != 0)
        Guilds().ShowResultMessage(b[0]);
    else
        Line(Text(7741));
    return 0;
}

int Unflat_2114(CPacketReader* reader) {
    const Body b = Read(reader, 6);
    Guilds().SetMemberAuthority(b.At(0).U32(), b[4], b[5]);
    MembersChanged();
    return 0;
}

int Unflat_2115(CPacketReader* reader) {
    const Body b = Read(reader, 5);
    if (GuildMemberRecord* member = Guilds().FindMember(b.At(0).U32())) {
        member->level = b[4];
        MembersChanged();
    }
    return 0;
}

namespace {

template <void (CUIGuildMsgManager::*Reply)(uint8_t)>
int MsgResult(CPacketReader* reader) {
    const Body b = Read(reader, 1);
    if (CUIGuildMsgManager* messages = MsgManager()) (messages->*Reply)(b[0]);
    return 0;
}

}  // namespace

int Unflat_2116(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnNoticeResult>(reader);
}

int Unflat_2117(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnRankMessageResult>(reader);
}

int Unflat_2118(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnBoardAddResult>(reader);
}

int Unflat_2119(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnBoardDeleteResult>(reader);
}

int Unflat_211A(CPacketReader* reader) {
    const Body b = Read(reader, 1312);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->OnBoardReply(b.block.data(), b.received);
    return 0;
}

int Unflat_211B(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnIntroductionResult>(reader);
}

int Unflat_211C(CPacketReader* reader) {
    const Body b = Read(reader, 122);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->OnGiveItemsResult(b.block.data(), b.received);
    return 0;
}

int Unflat_211D(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnGiftLogClearResult>(reader);
}

int Unflat_211E(CPacketReader* reader) {
    const Body b = Read(reader, 1262);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->OnGiftLogReply(b.block.data(), b.received);
    return 0;
}

int Unflat_211F(CPacketReader* reader) {
    return MsgResult<&CUIGuildMsgManager::OnIntroductionDeleteResult>(reader);
}

int Unflat_2120(CPacketReader* reader) {
    const Body b = Read(reader, 5);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->OnRateResult(b[0], b.At(1).I32());
    return 0;
}

int Unflat_2121(CPacketReader* reader) {
    const Body b = Read(reader, 4);
    Guilds().SetGuildRate(b.At(0).I32());
    if (CUIGuildMsgManager* messages = MsgManager()) messages->RefreshFromGuildData();
    return 0;
}

int Unflat_2122(CPacketReader* reader) {
    const Body b = Read(reader, 103);
    if (MsgManager()) CUIGuildMsgManager::PrintGuildRankMessageToChat(b.Text(0, 101));
    return 0;
}

int Unflat_2123(CPacketReader* reader) {
    const Body b = Read(reader, 101);
    Guilds().SetIntroduction(b.Text(0, 101));
    if (CUIGuildMsgManager* messages = MsgManager()) messages->RefreshFromGuildData();
    return 0;
}

int Unflat_2125(CPacketReader* reader) {
    const Body b = Read(reader, 8);
    if (GuildMemberRecord* member = Guilds().FindMember(b.At(0).U32())) {
        member->typeWord = b.At(4).I32();
        MembersChanged();
    }
    return 0;
}

int Unflat_2126(CPacketReader* reader) {
    const Body b = Read(reader, 1);
    Guilds().SetWareHousePages(b[0]);
    return 0;
}

int Unflat_2127(CPacketReader* reader) {
    Read(reader, 1);
    if (CUIGuildMsgManager* messages = MsgManager()) messages->RequestBoard();
    return 0;
}

int Unflat_2128(CPacketReader* reader) {
    const Body b = Read(reader, 12);
    if (GuildMemberRecord* member = Guilds().FindMember(b.At(0).U32())) {
        const uint64_t low = b.At(4).U32();
        const uint64_t high = b.At(8).U32();
        member->value = static_cast<int64_t>(low | (high << 32));
        MembersChanged();
    }
    return 0;
}

int Unflat_2129(CPacketReader* reader) {
    const Body b = Read(reader, 4);
    Guilds().SetGuildPoints(b.At(0).U32());
    return 0;
}

int Unflat_212A(CPacketReader* reader) {
    const Body b = Read(reader, 52);
    Guilds().ApplyGuildDirectoryEntry(b.block.data(), b.received);
    return 0;
}

int RegisterGuildMessages() {
#define ZERAV_GUILD_READ(id, fn) \
    { id, nullptr, nullptr, #fn, fn }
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
    static const uint16_t kSent[] = {0x1C03, 0x1C0F, 0x1C11, 0x1C12, 0x1C13, 0x1C14, 0x1C1F,
                                     0x1C23, 0x1C24, 0x1C25, 0x2116, 0x2118, 0x2119, 0x211A,
                                     0x211B, 0x211C, 0x211D, 0x211E, 0x211F, 0x2120, 0x212A};
    MarkSentMessages("guild data", kSent);
    return RegisterMessageFunctions(kFunctions);
}
