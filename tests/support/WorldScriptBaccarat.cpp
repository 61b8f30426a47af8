// The map server's baccarat tables: the entry, a channel with betting open, one bet and its deal, and the
// round's result when the test asks for it.
#include "support/BaccaratFixtures.h"
#include "support/WorldScript.h"

namespace testsupport {
namespace {

// Each target takes up to a million; the other players have bet a little.
const BaccaratTargets kWorldBaccaratTargets = {
    {{5000, 200, 1000000}, {3000, 100, 1000000}, {1000, 50, 1000000}}};

}  // namespace

std::vector<FakeMessage> WorldScript::BaccaratRequests() const {
    std::lock_guard lock(m_Lock);
    return m_BaccaratRequests;
}

void WorldScript::EndBaccaratRound() {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x030B, std::string(1, '\x05')});
}

std::vector<FakeMessage> WorldScript::AnswerBaccarat(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    if (m_BaccaratRequests.size() < kHeardKept) m_BaccaratRequests.push_back({id, request});
    switch (id) {
        case 0x0301:
            if (request.size() != 1u) return {};
            m_BaccaratChips = kBaccaratChips;
            return {{id, BaccaratEnterReply(0, {10, 20, 30, 40, 50, 60}, m_BaccaratChips)}};
        case 0x0307:
            if (request.size() != 1u) return {};
            return {{id, BaccaratEnterChannelReply(0, 2)},
                    {0x0305, BaccaratCountdown(kBaccaratCountdownMs, kWorldBaccaratTargets)}};
        case 0x0309: {
            if (request.size() != 9u) return {};
            // Suits count from 0. Hand A: 3 of the first suit and 4 of the second (7); hand B: king of the
            // third and 5 of the fourth (5); no third cards.
            const BaccaratCards handA = {{{0, 3}, {1, 4}, {0, 0}}};
            const BaccaratCards handB = {{{2, 13}, {3, 5}, {0, 0}}};
            m_BaccaratChips -= 10000;
            return {{id, BaccaratBetReply(0, kBaccaratCountdownMs - 5000, kWorldBaccaratTargets,
                                          m_BaccaratChips)},
                    {0x030B, std::string(1, '\x04')},
                    {0x0306, BaccaratCardsMessage(0, 7, 5, handA, handB)}};
        }
        default:
            return {};
    }
}

}  // namespace testsupport
