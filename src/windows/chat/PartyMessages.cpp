/*
 * Reads the party messages the server sends and turns them into calls on the party data, the
 * message boxes, the party windows and the matching window. Each reader first takes its whole body
 * as one block and reads fields from it at fixed offsets; an empty body means there is nothing to
 * act on, and the reader returns 0. The party state itself is kept in CPartyData, while the kill
 * counter, the loot mode and the matching list go to their windows, and nothing is stored here.
 * RegisterPartyMessages ties the readers to their message ids and has to run before they can be
 * called through the message table.
 */
#include "windows/chat/PartyMessages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIPartyMatchingMgr.h"
#include "windows/chat/CUIPartyWindow.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

using Sizes = PartyMessageSizes;
constexpr int32_t kInviteBoxWindow = 214;
// CloseBoxes takes window and kind together. The matching invitations use the same window number
// with kind 53 (see Unflat_1712), so the kind is what keeps the two sorts of invitation apart.
constexpr int32_t kInviteBoxKind = 3;

// The size is the whole body length the caller is going to index. Callers must test for an empty
// vector before they touch body[0] or pass an offset on, because the helpers below do not check
// it.
std::vector<uint8_t> PartyBody(CPacketReader* reader, size_t size, const char* what) {
    return ReadFixedBlock(reader, size, "party", what);
}

// The offset counts from the start of the body. The caller must have asked PartyBody for a block
// that reaches at least 4 bytes past it.
uint32_t PartyU32(const std::vector<uint8_t>& body, size_t at) {
    ByteReader r(body.data(), body.size());
    r.Seek(at);
    return r.U32();
}

// Takes a raw pointer into the body, so at + kNameField must not pass its end. In the messages
// 0x170C, 0x170D, 0x1711 and 0x1712 the name is the last field, with 21 bytes left for it: 29 - 8,
// 52 - 31, 38 - 17 and 32 - 11.
std::string PartyName(const std::vector<uint8_t>& body, size_t at) {
    return SocialFieldText(body.data() + at, CPartyData::kNameField);
}

// One member record of 47 bytes: type at 0, id at 4, name at 8, the status values from 29 and the
// level after them. The level is signed on the wire and goes through int16_t so that a negative
// value keeps its sign.
CPartyData::MemberRecord ReadMember(const std::vector<uint8_t>& body, size_t at) {
    ByteReader r(body.data(), body.size());
    r.Seek(at);
    CPartyData::MemberRecord record;
    record.key.m_Type = r.U32();
    record.key.m_ID = r.U32();
    record.name = PartyName(body, at + 8);
    // The name is read straight from the body and does not move the reader, which still stands at
    // offset 8 of the record; without this seek the status values would be read out of the name.
    r.Seek(at + 29);
    for (uint32_t& value : record.status) value = r.U32();
    record.level = static_cast<int16_t>(r.U16());
    return record;
}

void PartyMessageLine(const std::string& line, int kind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

// Result non-zero: the result's line and the oldest invitation box closes. A refusal: the refuser's
// name and text 1044.
void OnInviteAnswer(uint8_t result, uint8_t answer, const std::string& name, bool named) {
    // Shared by 0x1702, which knows the refuser by id, and 0x170D, which carries the name. With
    // result 0 and a non-zero answer nothing is printed, and a refuser who could not be found
    // (named false) is passed over as well, since the line would have no name in front.
    CPartyData& party = CPartyData::Instance();
    if (result != 0) {
        party.ShowPartyResult(result);
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            boxes->CloseBoxes(kInviteBoxWindow, kInviteBoxKind, false);
        return;
    }
    if (answer != 0 || !named) return;
    PartyMessageLine(name + GameText(1044), 12);
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice25.wav");
}

// Reads both forms of the whole-party message. The plain body is 47 * 6 + 4 = 286 bytes; the form
// with the kill count has 5 more, 291. withCount picks the size and is passed on to SetParty.
int ReadParty(CPacketReader* reader, bool withCount) {
    const size_t size = withCount ? Sizes::kPartyWithCount : Sizes::kParty;
    const std::vector<uint8_t> body = PartyBody(reader, size, withCount ? "0x1715" : "0x1703");
    if (body.empty()) return 0;
    std::vector<CPartyData::MemberRecord> records;
    // All six records are read, whether or not they are filled, so SetParty gets six entries and
    // has to tell the empty ones itself.
    for (size_t i = 0; i < Sizes::kRecords; ++i)
        records.push_back(ReadMember(body, i * Sizes::kMemberRecord));
    // 47 * 6 = 282: the 4-byte value after the records starts here, and the kill count of the
    // longer form follows at 286.
    const size_t portalAt = Sizes::kMemberRecord * Sizes::kRecords;
    CPartyData::Instance().SetParty(records, static_cast<int32_t>(PartyU32(body, portalAt)), withCount);
    // Only the longer body reaches past offset 286, so the count must not be read without
    // withCount. The counter gets the last two digits, for example 31 for 231, and nothing happens
    // when its window is not there.
    if (withCount)
        if (CUIPartyKillCount* counter = CUIPartyKillCount::Find())
            counter->SetKillCount(PartyU32(body, portalAt + 4) % 100);
    return 0;
}

}  // namespace

// The inviter is known here only by the id in the first 4 of the 8 bytes. The sound plays even if
// no box manager exists to show the invitation.
int Unflat_InviteParty(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 8, "0x1701");
    if (body.empty()) return 0;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowPartyInvite(PartyU32(body, 0));
    Services().Sound().PlayInterfaceSound("invite.wav");
    return 0;
}

// The invitation for which the name comes with the message, so no player has to be found in the
// scene. The id at 0 is put into a key with type 0, and the name starts at 8.
int Unflat_InvitePartyName(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 29, "0x170C");
    if (body.empty()) return 0;
    const std::string name = PartyName(body, 8);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        boxes->ShowPartyInviteByName(HalixID2(0, PartyU32(body, 0)), name.c_str());
    Services().Sound().PlayInterfaceSound("invite.wav");
    return 0;
}

int Unflat_1702(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 10, "0x1702");
    if (body.empty()) return 0;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // A missing scene, an unknown id and an object of another class all end as a null pointer
    // here, because dynamic_cast passes null through. OnInviteAnswer then gets named = false and
    // prints no refusal, but a non-zero result is still shown.
    const auto* player =
        dynamic_cast<const EntityObjectClass*>(graph ? graph->FindPlayerById(PartyU32(body, 6)) : nullptr);
    OnInviteAnswer(body[0], body[1], player ? player->GetName() : std::string(), player != nullptr);
    return 0;
}

int Unflat_170D(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 52, "0x170D");
    if (body.empty()) return 0;
    // The name is part of the message, so named is true without a look into the scene, and a
    // refusal from a player who is not in the scene can be printed.
    OnInviteAnswer(body[0], body[1], PartyName(body, 31), true);
    return 0;
}

int Unflat_1703(CPacketReader* reader) {
    return ReadParty(reader, false);
}

int Unflat_1715(CPacketReader* reader) {
    return ReadParty(reader, true);
}

int Unflat_1704(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, Sizes::kJoined, "0x1704");
    if (body.empty()) return 0;
    // The record follows a 4-byte field that is not used: 4 + 47 = 51, which is kJoined.
    const CPartyData::MemberRecord record = ReadMember(body, 4);
    // An id of 0 marks an empty record, which must not become a member.
    if (record.key.m_ID == 0) return 0;
    CPartyData::Instance().AddMember(record.key, record.name, record.status, record.level);
    return 0;
}

// The answer to the player's own leaving. A non-zero result is a failure: its text is shown and
// the party stays as it is. Only 0 clears the party data.
int Unflat_1705(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 1, "0x1705");
    if (body.empty()) return 0;
    CPartyData& party = CPartyData::Instance();
    if (body[0] != 0) {
        party.ShowPartyResult(body[0]);
        return 0;
    }
    PartyMessageLine(GameText(7007), 12);
    party.OnPartyLeft();
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice35.wav");
    return 0;
}

int Unflat_1706(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 9, "0x1706");
    if (body.empty()) return 0;
    // The leaving member's id is at 4 and a flag at 8. Any non-zero flag counts as true.
    CPartyData::Instance().OnMemberLeft(PartyU32(body, 4), body[8] != 0);
    return 0;
}

int Unflat_1707(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 4, "0x1707");
    if (body.empty()) return 0;
    // The party data is cleared only while there is a local player; the voice plays in both cases.
    if (CPlayer::GetLocalPlayer()) CPartyData::Instance().OnPartyLeft();
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice35.wav");
    return 0;
}

int Unflat_1709(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 1, "0x1709");
    if (body.empty()) return 0;
    CUIPartyWindow::OnLootModeChanged(body[0]);
    return 0;
}

int Unflat_170A(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 20, "0x170A");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t party = r.U32();
    // The initialisers in one declaration run from left to right, so x, y and z take the floats in
    // wire order. Written as arguments of the call below, the reads would have no fixed order.
    const float x = r.F32(), y = r.F32(), z = r.F32();
    const uint32_t member = r.U32();
    CPartyData::Instance().UpdateMemberPosition(party, member, x, y, z);
    return 0;
}

// The setting is stored on whichever player the id at 4 names, but only a change of the local
// player's own setting is announced.
int Unflat_170B(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 9, "0x170B");
    if (body.empty()) return 0;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = dynamic_cast<NetEntityClass2*>(graph ? graph->FindPlayerById(PartyU32(body, 4)) : nullptr);
    if (!player) return 0;
    const uint8_t setting = body[8];
    player->SetPartySetting(setting);
    if (player != CPlayer::GetLocalPlayer()) return 0;
    struct Setting {
        int32_t text;
        const char* voice;
    };
    // Indexed by the setting byte, 0 to 3, so the order of the rows matters. The last one has a
    // text but no voice.
    static constexpr Setting kSettings[] = {{1606, "SystemVoice\\sys_voice28.wav"},
                                            {1607, "SystemVoice\\sys_voice29.wav"},
                                            {1608, "SystemVoice\\sys_voice30.wav"},
                                            {1611, nullptr}};
    // A setting of 4 or more has already been stored on the player; it just has no line to print,
    // and the check keeps the index inside the table.
    if (setting >= std::size(kSettings)) return 0;
    PartyMessageLine(GameText(kSettings[setting].text), 6);
    if (kSettings[setting].voice) Services().Sound().PlaySystemVoice(kSettings[setting].voice);
    return 0;
}

int Unflat_170E(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 3, "0x170E");
    if (body.empty()) return 0;
    // The low byte comes first, and byte 0 is not used. Bytes 0x2C and 0x01 give 44 + 256 = 300,
    // which the counter shows as 300 % 100 = 0.
    const uint32_t count = static_cast<uint32_t>(body[1] | (body[2] << 8));
    if (CUIPartyKillCount* counter = CUIPartyKillCount::Find()) counter->SetKillCount(count % 100);
    return 0;
}

namespace {

// The matching answers go to the search page of window 290; without the window (feature 129 off) they
// are dropped.
CUIPartyMatchingSystem* MatchingWindow() {
    CUIPartyMatchingMgr* manager = CUIPartyMatchingMgr::Find();
    return manager ? &manager->Search() : nullptr;
}

// Tells whether an invitation gets the second flag of PartyMatchingInvite. Either number is
// enough: a place from the list in any region, or any place in region 4 or 69.
bool IsMarkedPlace(uint32_t place, uint32_t region) {
    static constexpr uint32_t kPlaces[] = {35, 39, 40, 41, 48, 49, 50, 51, 52, 53, 66, 74, 89};
    return std::find(std::begin(kPlaces), std::end(kPlaces), place) != std::end(kPlaces) || region == 4 ||
           region == 69;
}

}  // namespace

// Success is printed to the chat even without the matching window; an error code is shown only
// when the window exists. Unflat_1713 differs in that it needs the window for both.
int Unflat_170F(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 1, "0x170F");
    if (body.empty()) return 0;
    if (body[0] == 0) {
        PartyMessageLine(GameText(61041), 12);
    } else if (MatchingWindow()) {
        CUIPartyMatchingSystem::ShowError(body[0]);
    }
    return 0;
}

int Unflat_1713(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 1, "0x1713");
    if (body.empty() || !MatchingWindow()) return 0;
    if (body[0] == 0)
        PartyMessageLine(GameText(61083), 12);
    else
        CUIPartyMatchingSystem::ShowError(body[0]);
    return 0;
}

// The matching list varies in length, so the received byte count is needed next to the block and
// is checked in steps: one byte for the result, the header for the page fields, and then as many
// entries as fit.
int Unflat_1710(CPacketReader* reader) {
    using Answer = PartyMatchingAnswer;
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, Answer::kSize, &received);
    CUIPartyMatchingSystem* matching = MatchingWindow();
    if (!matching || received == 0) return 0;
    // An error answer may consist of the result byte alone, so it is handled before the header
    // length is checked; the other way round it would be dropped as cut short.
    if (body[0] != 0) {
        CUIPartyMatchingSystem::ShowError(body[0]);
        return 0;
    }
    if (received < Answer::kHeader) {
        ClientLogOnce("party.short.0x1710", "party: 0x1710 cut short (%zu of %zu bytes); dropped", received,
                      Answer::kSize);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    Answer answer;
    answer.result = r.U8();
    answer.band = r.U8();
    answer.page = r.U16();
    answer.totalPages = static_cast<int16_t>(r.U16());
    // The count comes from the server and is limited by kMaxEntries and by the bytes that arrived.
    // The loop below relies on that bound when it forms pointers into the body.
    const int count = BoundSocialCount(static_cast<int16_t>(r.U16()), static_cast<int>(Answer::kMaxEntries),
                                       received, Answer::kHeader, Answer::kEntrySize, "party matching list");
    for (int i = 0; i < count; ++i) {
        const size_t at = Answer::kHeader + static_cast<size_t>(i) * Answer::kEntrySize;
        ByteReader e(body.data() + at, Answer::kEntrySize);
        PartyMatchingEntry entry;
        entry.id = e.U32();
        entry.name = SocialFieldText(body.data() + at + 4, CPartyData::kNameField);
        // Offset 25 is where the name field that starts at 4 ends (4 + 21). The type word takes 25
        // to 28 and the level 29 to 30, so the comment begins at 31.
        e.Seek(25);
        entry.typeWord = e.U32();
        entry.level = static_cast<int16_t>(e.U16());
        entry.comment = SocialFieldText(body.data() + at + 31, 41);
        answer.entries.push_back(std::move(entry));
    }
    matching->FillList(answer);
    return 0;
}

int Unflat_1711(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 38, "0x1711");
    // Only 0 and 1 are known values of the first byte; anything else is dropped, and so is an
    // invitation that arrives without the matching window.
    if (body.empty() || body[0] > 1 || !MatchingWindow()) return 0;
    const uint32_t place = PartyU32(body, 9), region = PartyU32(body, 13);
    const CRegionTable* regions = GetRegionTable();
    PartyMatchingInvite invite;
    invite.key = HalixID2(0, PartyU32(body, 1));
    invite.name = PartyName(body, 17);
    invite.purpose = regions ? regions->GetPlaceName(place, region) : std::string();
    // Covers both a missing region table and a place without a name, so the box does not show an
    // empty purpose.
    if (invite.purpose.empty()) invite.purpose = "Unknown Region";
    invite.first = body[0] != 0;
    invite.second = IsMarkedPlace(place, region);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowPartyMatchingInvite(invite);
    Services().Sound().PlayInterfaceSound("invite.wav");
    return 0;
}

// Byte 0 picks the case and the name at 11 opens the line in the cases handled here. Other codes
// go to the matching window as errors and are dropped without it.
int Unflat_1712(CPacketReader* reader) {
    const std::vector<uint8_t> body = PartyBody(reader, 32, "0x1712");
    if (body.empty()) return 0;
    const std::string name = PartyName(body, 11);
    switch (body[0]) {
        case 0:
            // With code 0, byte 2 holds the answer: 1 prints text 1020 and anything else text
            // 1044, the same text OnInviteAnswer uses for a refusal.
            PartyMessageLine(name + GameText(body[2] == 1 ? 1020 : 1044), 12);
            break;
        case 18:
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
                boxes->CloseBoxes(kInviteBoxWindow, 53, false);
            PartyMessageLine(name + GameText(8507) + " " + GameText(1059), 12);
            break;
        case 27:
            PartyMessageLine(name + GameText(61073), 12);
            break;
        default:
            if (MatchingWindow()) CUIPartyMatchingSystem::ShowError(body[0]);
            break;
    }
    return 0;
}

int RegisterPartyMessages() {
// Fills one table row. #read turns the function's name into the text stored beside the pointer, so
// the two cannot drift apart.
#define ZERAV_PARTY_READ(id, read)        \
    MessageFunctions {                    \
        id, nullptr, nullptr, #read, read \
    }
    static const MessageFunctions kFunctions[] = {
        ZERAV_PARTY_READ(0x1701, Unflat_InviteParty),
        ZERAV_PARTY_READ(0x1702, Unflat_1702),
        ZERAV_PARTY_READ(0x1703, Unflat_1703),
        ZERAV_PARTY_READ(0x1704, Unflat_1704),
        ZERAV_PARTY_READ(0x1705, Unflat_1705),
        ZERAV_PARTY_READ(0x1706, Unflat_1706),
        ZERAV_PARTY_READ(0x1707, Unflat_1707),
        ZERAV_PARTY_READ(0x1709, Unflat_1709),
        ZERAV_PARTY_READ(0x170A, Unflat_170A),
        ZERAV_PARTY_READ(0x170B, Unflat_170B),
        ZERAV_PARTY_READ(0x170C, Unflat_InvitePartyName),
        ZERAV_PARTY_READ(0x170D, Unflat_170D),
        ZERAV_PARTY_READ(0x170E, Unflat_170E),
        ZERAV_PARTY_READ(0x170F, Unflat_170F),
        ZERAV_PARTY_READ(0x1710, Unflat_1710),
        ZERAV_PARTY_READ(0x1711, Unflat_1711),
        ZERAV_PARTY_READ(0x1712, Unflat_1712),
        ZERAV_PARTY_READ(0x1713, Unflat_1713),
        ZERAV_PARTY_READ(0x1715, Unflat_1715),
    };
#undef ZERAV_PARTY_READ
    // The ids the client sends. Most of them are also in the table above because the same number
    // is used in both directions; 0x1708 and 0x1714 have no reader there.
    static const uint16_t kSent[] = {0x1701, 0x1705, 0x1708, 0x170C, 0x170F, 0x1710, 0x1711, 0x1713, 0x1714};
    MarkSentMessages("party", kSent);
    return RegisterMessageFunctions(kFunctions);
}
