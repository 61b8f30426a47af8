// The 0x1A messages the basic actions and the release item wait for, with hostile bodies: another
// player's social motion (0x1A0F) and the murderer release item's answer (0x1A15), read by the functions
// the composition root registers, with a local player and a second player in the scene. The first byte
// picks the id and the actor (the local player, the other player or an unknown key); the rest is the body.
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FlatEntityWorld.h"
#include "ui/CUIWindowMgr.h"

namespace {

constexpr uint32_t kMotionPlayer = 0x30100;
constexpr uint16_t kMotionIds[] = {0x1A0F, 0x1A15};

struct MotionClient {
    MotionClient() {
        const HalixID2 mine(kMotionPlayer, 77), hers(kMotionPlayer, 78);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&mine, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        other.Setup(&hers, "Other", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.AddEntity(&other);
        world.graph.SetLocalPlayerKey(mine);
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterAllProtocols();
        InstallMessageReaders();
    }
    testsupport::FlatEntityWorld world;
    CPlayer hero;
    CPlayer other;
    MapLoginReceivers receivers;
    CUIWindowMgr* windows = nullptr;
};

std::vector<std::string> MotionSeeds() {
    auto msg = [](int pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    return {msg(0, fixtures::SocialMotionBody(kMotionPlayer, 78, kMotionPlayer, 77, 505)),
            msg(0, fixtures::SocialMotionBody(kMotionPlayer, 77, 0, 0, 601)),
            msg(0, fixtures::SocialMotionBody(0x40001, 5, 0, 0, 0x7FFFFFFF)),
            msg(1, fixtures::ReleaseMurdererReplyBody(0, 0xA0001, 4242, 0, 7)),
            msg(1, fixtures::ReleaseMurdererReplyBody(0xFF, 0, 0, 0xFF, 0xFF))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_social_motion_messages, MotionSeeds) {
    if (size < 1) return 0;
    static MotionClient* client = new MotionClient;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t id = kMotionIds[data[0] % (sizeof kMotionIds / sizeof kMotionIds[0])];
    fuzzsupport::ReadMessage(id, body.data(), body.size());
    // Back to idle so the next input's motion can start again.
    client->other.SetNextState(StateID(0x60006));
    client->hero.SetNextState(StateID(0x60006));
    return 0;
}
