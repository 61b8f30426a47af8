// The guild skill levels (0x1611, 0x1612), guild points (0x2129) and the consignment sale notice (0x1D1F)
// with hostile bodies, read by the functions the composition root registers, with the guild skills tab
// live. Each input is a run of messages: a byte picking the id, two bytes giving the body length, then
// the body.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "core/ClientGlobals.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/GuildWiring.h"
#include "support/FlatEntityWorld.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr uint16_t kIds[] = {0x1611, 0x1612, 0x2129, 0x1D1F};
constexpr size_t kIdCount = sizeof(kIds) / sizeof(kIds[0]);

std::string Message(size_t pick, const std::string& body) {
    const size_t n = body.size();
    return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(n & 0xFF)) +
           std::string(1, static_cast<char>(n >> 8)) + body;
}

std::vector<std::string> Seeds() {
    std::string levels;
    for (int i = 0; i < 100; ++i) levels += std::string("\x01\x90\x02", 3);
    return {
        Message(0, levels) + Message(1, std::string("\x4b\x90\x01", 3)),
        Message(0, std::string(300, '\xff')) + Message(1, std::string("\x00\x00\x02", 3)),
        Message(2, std::string("\0\0\0\0\x10\x27\0\0", 8)) + Message(3, std::string(16, '\x01')),
    };
}

struct SkillClient {
    SkillClient() {
        RegisterAllProtocols();
        InstallMessageReaders();
        InstallGuildWiring();
        world.SetLocalPlayer(world.Add(0x30100, 7, D3DXVECTOR3(0, 0, 0)));
        g_InWorldFlag = true;
        tab = std::make_unique<CUIGuildSkill>(nullptr);
    }
    testsupport::FlatEntityWorld world;
    std::unique_ptr<CUIGuildSkill> tab;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_guild_skill_messages, Seeds) {
    static SkillClient* client = new SkillClient;
    GuildDataManager::Instance().Clear();
    fuzzsupport::ReadFramedMessages(data, size, kIds, kIdCount);
    client->tab->UpdateSkillStates();
    for (const auto& icon : client->tab->Icons())
        if (icon->GetState() < 0 || icon->GetState() > 2) __builtin_trap();
    return 0;
}
