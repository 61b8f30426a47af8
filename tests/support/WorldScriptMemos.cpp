// The map server's keeping of the character's world-map memos.
#include <algorithm>

#include "support/WorldScript.h"

namespace testsupport {

// Hands out a copy, so later edits by AnswerMemo do not reach the caller.
std::vector<std::string> WorldScript::Memos() const {
    std::lock_guard lock(m_Lock);
    return m_Memos;
}

// Lists for 0x1E03, adds for 0x1E01, deletes for 0x1E02 and overwrites for any other id.
std::vector<FakeMessage> WorldScript::AnswerMemo(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (id == 0x1E03) {
        if (request.size() != 4u) return {};
        // The list has a fixed length whatever the count: a zero byte, the count, then kMaxMemos
        // slots, the unused ones zero. Memo i starts at 2 + i * kMemoRecordSize.
        std::string body(2 + kMaxMemos * kMemoRecordSize, '\0');
        body[1] = static_cast<char>(m_Memos.size());
        for (size_t i = 0; i < m_Memos.size(); ++i)
            body.replace(2 + i * kMemoRecordSize, kMemoRecordSize, m_Memos[i]);
        return {{id, body}};
    }
    // A deletion sends just the 8-byte key. Holding the rest to the full record size keeps each
    // stored memo exactly one slot long for the list.
    const size_t size = id == 0x1E02 ? 8u : kMemoRecordSize;
    if (request.size() != size) return {};
    // A memo is known by its point and map (the first 8 bytes).
    auto same = std::find_if(m_Memos.begin(), m_Memos.end(),
                             [&](const std::string& memo) { return memo.compare(0, 8, request, 0, 8) == 0; });
    // 0 is success, 5 a full list, 8 no memo under that key.
    char result = 0;
    if (id == 0x1E01) {
        if (m_Memos.size() >= kMaxMemos)
            result = 5;
        else
            m_Memos.push_back(request);
    } else if (same == m_Memos.end()) {
        result = 8;
    } else if (id == 0x1E02) {
        m_Memos.erase(same);
    } else {
        *same = request;
    }
    return {{id, std::string(1, result)}};
}

}  // namespace testsupport
