// The map server's side of the master's own guild: its notice and its dissolution.
#include <cstring>

#include "support/WorldScript.h"

namespace testsupport {

bool WorldScript::QueueSent() const {
    std::lock_guard lock(m_Lock);
    return m_Queued.empty();
}

std::vector<FakeMessage> WorldScript::AnswerGuildMaster(uint16_t id, const std::string& request) {
    if (id == 0x2102) return {{0x2102, std::string(1, '\0')}};
    if (id != 0x2116 || request.size() != 101) return {};
    // The notice goes back to every member as the guild's notice, cut at its terminator.
    const std::string notice(request.data(), strnlen(request.data(), request.size()));
    std::string broadcast = notice;
    broadcast.resize(101, '\0');
    return {{0x2116, std::string(1, '\0')}, {0x210C, broadcast}};
}

}  // namespace testsupport
