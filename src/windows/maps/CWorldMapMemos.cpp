// The world map's memos: requests to the server, its replies and the list they change.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/ItemMessages.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIWindowMgr.h"
#include "windows/maps/CWorldMapManager.h"

namespace {

constexpr uint16_t kAddMemo = 0x1E01;
constexpr uint16_t kDeleteMemo = 0x1E02;
constexpr uint16_t kMemoList = 0x1E03;
constexpr uint16_t kChangeMemo = 0x1E04;

// Memo text as the server takes it: at most 30 bytes, cut before a split double-byte character.
std::string MemoText(const std::string& text) {
    const size_t limit = WorldMapMemo::kTextSize - 1;
    if (text.size() <= limit) return text;
    // Walks from the start because a byte's role depends on the ones before it: the second half of
    // a character can look like a first half.
    size_t end = 0;
    while (end < limit) {
        const size_t step = static_cast<uint8_t>(text[end]) >= 0x81 ? 2 : 1;
        // With 29 single bytes followed by a double-byte character, 29 + 2 exceeds 30, so the
        // result is 29 bytes.
        if (end + step > limit) break;
        end += step;
    }
    return text.substr(0, end);
}

// Layout: x and y as 16 bits at 0 and 2, the map index at 4, the text from 8. This is the record
// ReplaceMemos reads back. A delete passes no text and gets only the first 8 bytes. At most 30 of
// the 31 text bytes are copied into the zeroed body, so the text stays terminated.
std::vector<uint8_t> MemoBody(int x, int y, int32_t mapIndex, const std::string* text) {
    std::vector<uint8_t> body(text ? 39 : 8, 0);
    const uint16_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
    std::memcpy(&body[0], &ux, 2);
    std::memcpy(&body[2], &uy, 2);
    std::memcpy(&body[4], &mapIndex, 4);
    if (text)
        std::memcpy(&body[8], text->data(), std::min<size_t>(text->size(), WorldMapMemo::kTextSize - 1));
    return body;
}

// Only the pointer is handed on, not the size, so the body must already have the full length its
// message needs. A missing disposer counts as a failed send.
bool SendMemoMessage(uint16_t id, const std::vector<uint8_t>& body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body.data()) == 0;
}

CWorldMapManager* FindWorldMap() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId))
                   : nullptr;
}

// Handles the replies that carry a single result byte. Without a body or a map window the reply is
// dropped.
int ReadMemoReply(CPacketReader* reader, uint16_t id) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "world-map memo");
    if (body.empty()) return 0;
    if (CWorldMapManager* maps = FindWorldMap()) maps->OnMemoReply(id, body[0]);
    return 0;
}

}  // namespace

// Codes come from the server or from this class: SendNewMemo passes 5 for a full list, OnMemoReply
// 6 and 7 for a failed delete or list. An unlisted code is printed as a number, such as 3 in
// "UnDefine error : 3".
void CWorldMapManager::ShowMemoError(int code) {
    int text = 0;
    switch (code) {
        case 1:
            text = 2512;
            break;
        case 2:
            text = 2522;
            break;
        case 5:
            text = 2521;
            break;
        case 6:
            text = 2513;
            break;
        case 7:
            text = 2514;
            break;
        case 8:
            text = 2515;
            break;
        default:
            break;
    }
    std::string line;
    if (text != 0) {
        const char* found = g_pTextTable ? g_pTextTable->GetText(text) : nullptr;
        line = found ? found : "";
    } else {
        line = "UnDefine error : " + std::to_string(code);
    }
    Services().Chat().AddSystemMessage(line.c_str(), 6);
}

// Only one memo request of any kind may be in flight. The state is set after a successful send, so
// a failed send leaves the way free for another try.
bool CWorldMapManager::RequestMemoList() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || m_MemoRequest != MemoRequest::kNone) return false;
    const uint32_t id = player->GetSceneKey().m_ID;
    std::vector<uint8_t> body(4);
    std::memcpy(body.data(), &id, 4);
    if (!SendMemoMessage(kMemoList, body)) return false;
    m_MemoRequest = MemoRequest::kList;
    return true;
}

bool CWorldMapManager::SendNewMemo(int x, int y, const std::string& text) {
    if (m_MemoRequest != MemoRequest::kNone || text.empty() || x < 0 || y < 0 || x > kMemoMapSize ||
        y > kMemoMapSize)
        return false;
    // A full list is refused here without asking the server.
    if (static_cast<int>(m_Memos.size()) >= kMaxMemos) {
        ShowMemoError(5);
        return false;
    }
    WorldMapMemo memo;
    memo.mapIndex = m_ShownIndex;
    memo.x = x;
    memo.y = y;
    memo.text = MemoText(text);
    if (!SendMemoMessage(kAddMemo, MemoBody(x, y, memo.mapIndex, &memo.text))) return false;
    // The memo waits here and joins m_Memos only when OnMemoReply gets a success.
    m_PendingMemo = memo;
    m_PendingIndex = -1;
    m_MemoRequest = MemoRequest::kAdd;
    return true;
}

bool CWorldMapManager::SendMemoChange(int index, const std::string& text) {
    // Clearing a memo's text means deleting it.
    if (text.empty()) return SendMemoDelete(index);
    if (m_MemoRequest != MemoRequest::kNone || index < 0 || index >= static_cast<int>(m_Memos.size()))
        return false;
    // Works on a copy, so the listed memo keeps its old text if the server refuses the change.
    WorldMapMemo memo = m_Memos[static_cast<size_t>(index)];
    memo.text = MemoText(text);
    if (!SendMemoMessage(kChangeMemo, MemoBody(memo.x, memo.y, memo.mapIndex, &memo.text))) return false;
    m_PendingMemo = memo;
    m_PendingIndex = index;
    m_MemoRequest = MemoRequest::kChange;
    return true;
}

bool CWorldMapManager::SendMemoDelete(int index) {
    if (m_MemoRequest != MemoRequest::kNone || index < 0 || index >= static_cast<int>(m_Memos.size()))
        return false;
    const WorldMapMemo& memo = m_Memos[static_cast<size_t>(index)];
    // The server is told the memo's point and map, not its list index; the index is kept only for
    // the reply.
    if (!SendMemoMessage(kDeleteMemo, MemoBody(memo.x, memo.y, memo.mapIndex, nullptr))) return false;
    m_PendingMemo = memo;
    m_PendingIndex = index;
    m_MemoRequest = MemoRequest::kDelete;
    return true;
}

void CWorldMapManager::OnMemoReply(uint16_t message, uint8_t result) {
    // A reply answers the request in flight only; the memo it names was remembered when it was sent.
    const MemoRequest expected = message == kAddMemo      ? MemoRequest::kAdd
                                 : message == kDeleteMemo ? MemoRequest::kDelete
                                 : message == kChangeMemo ? MemoRequest::kChange
                                                          : MemoRequest::kList;
    if (m_MemoRequest != expected) {
        ClientLog("world-map memo: reply 0x%04X without its request; ignored", message);
        return;
    }
    // Freed before the result is looked at, so a refused request does not block the next one.
    m_MemoRequest = MemoRequest::kNone;
    // Checked against the list as it is now, because the reply comes later than the send.
    const bool indexed = m_PendingIndex >= 0 && m_PendingIndex < static_cast<int>(m_Memos.size());
    if (result != 0) {
        if (message == kDeleteMemo || message == kMemoList) {
            ShowMemoError(message == kDeleteMemo ? 6 : 7);
            // A failed delete or list marks the list as not loaded; a failed add or change leaves
            // that flag alone and shows the server's own code.
            m_MemoListLoaded = 0;
        } else {
            ShowMemoError(result);
        }
        return;
    }
    if (message == kAddMemo) {
        if (static_cast<int>(m_Memos.size()) < kMaxMemos) {
            WorldMapMemo memo = m_PendingMemo;
            memo.button.reset();
            AttachMemoButton(memo);
            m_Memos.push_back(std::move(memo));
        }
    } else if (message == kDeleteMemo && indexed) {
        // Later memos move down one place, so the remembered index is dropped below.
        m_Memos.erase(m_Memos.begin() + m_PendingIndex);
    } else if (message == kChangeMemo && indexed) {
        WorldMapMemo& memo = m_Memos[static_cast<size_t>(m_PendingIndex)];
        // Copied field by field so that the memo keeps its existing button.
        memo.mapIndex = m_PendingMemo.mapIndex;
        memo.x = m_PendingMemo.x;
        memo.y = m_PendingMemo.y;
        memo.text = m_PendingMemo.text;
    }
    m_PendingIndex = -1;
    RefreshMemoButtons();
}

void CWorldMapManager::ReplaceMemos(int count, const uint8_t* records, size_t size) {
    // A successful list reply comes straight here and not through OnMemoReply, so the request is
    // ended here.
    m_MemoRequest = MemoRequest::kNone;
    m_Memos.clear();
    // The count is trusted no further than the bytes received: 585 bytes / 39 give 15 records, so
    // a count of 20 becomes 15 and a negative one 0.
    const int held = static_cast<int>(std::min<size_t>(size / kMemoRecordSize, kMaxMemos));
    const int used = std::clamp(count, 0, held);
    for (int j = 0; j < used; ++j) {
        ByteReader r(records + static_cast<size_t>(j) * kMemoRecordSize, kMemoRecordSize);
        WorldMapMemo memo;
        memo.x = r.U16();
        memo.y = r.U16();
        memo.mapIndex = r.I32();
        const char* text =
            reinterpret_cast<const char*>(records + static_cast<size_t>(j) * kMemoRecordSize + 8);
        // Stops at the first zero or at the end of the 31-byte field, so text without a terminator
        // cannot run into the next record.
        memo.text.assign(text, strnlen(text, WorldMapMemo::kTextSize));
        // x and y were read unsigned, so only their upper limit needs a test. A bad record is
        // skipped alone and the rest are kept.
        if (memo.x > kMemoMapSize || memo.y > kMemoMapSize || memo.mapIndex < 0 ||
            memo.mapIndex >= kMapCount) {
            ClientLog("world-map memo %d: point (%d, %d) on map %d is off every map; dropped", j, memo.x,
                      memo.y, memo.mapIndex);
            continue;
        }
        AttachMemoButton(memo);
        m_Memos.push_back(std::move(memo));
    }
    if (count > held) ClientLog("world-map memo list: count %d above the %d records held", count, held);
    m_MemoListLoaded = 1;
    RefreshMemoButtons();
}

// Needed whenever the list, the shown map or its origin changes. Buttons are centred on their
// point: origin 92, x 100 and a 16 pixel wide button give 184. Memos of other maps are only
// flagged as not shown and keep their old position.
void CWorldMapManager::RefreshMemoButtons() {
    for (WorldMapMemo& memo : m_Memos) {
        memo.shown = memo.mapIndex == m_ShownIndex ? 1 : 0;
        if (memo.shown && memo.button && m_pCurrent)
            memo.button->SetPosition(m_pCurrent->m_MapOriginX + memo.x - memo.button->m_Width / 2,
                                     m_pCurrent->m_MapOriginY + memo.y - memo.button->m_Height / 2);
    }
}

int Unflat_1E01(CPacketReader* reader) {
    return ReadMemoReply(reader, kAddMemo);
}

int Unflat_1E02(CPacketReader* reader) {
    return ReadMemoReply(reader, kDeleteMemo);
}

int Unflat_1E04(CPacketReader* reader) {
    return ReadMemoReply(reader, kChangeMemo);
}

// The body is a result byte, a count byte and room for 15 records of 39 bytes, 587 in all.
int Unflat_1E03(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CWorldMapManager::kMemoListSize, "world-map memo list");
    CWorldMapManager* maps = FindWorldMap();
    if (body.empty() || !maps) return 0;
    // ReplaceMemos does not check the request itself, so an unexpected list would wipe the memos
    // and end some other request.
    if (maps->GetMemoRequest() != CWorldMapManager::MemoRequest::kList) {
        ClientLog("world-map memo list without its request; ignored");
        return 0;
    }
    if (body[0] != 0)
        maps->OnMemoReply(kMemoList, body[0]);
    else
        maps->ReplaceMemos(body[1], body.data() + 2, body.size() - 2);
    return 0;
}

// Every id sent above needs its row here, since the reply is what ends the request in flight.
int RegisterWorldMapMemoMessages() {
    static const MessageFunctions kFunctions[] = {
        {kAddMemo, nullptr, nullptr, "Unflat_1E01", Unflat_1E01},
        {kDeleteMemo, nullptr, nullptr, "Unflat_1E02", Unflat_1E02},
        {kMemoList, nullptr, nullptr, "Unflat_1E03", Unflat_1E03},
        {kChangeMemo, nullptr, nullptr, "Unflat_1E04", Unflat_1E04},
    };
    return RegisterMessageFunctions(kFunctions);
}
