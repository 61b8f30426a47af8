// The second-generation guild window's replies with hostile bodies: the formation replies (0x1C18, 0x1C19)
// reaching the formation page of window 18, the member summary lists (0x1C26, 0x1C1D, paged 0x1C17) and
// the grade replies (0x1C09, 0x1C0A) reaching its rank lists, on the sample's layouts, one after another in
// whatever state the earlier ones left. Each input is a run of messages: a byte picking the id, two bytes
// giving the body length, then the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/GuildWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/GuildRankBuilders.h"
#include "support/TempDir.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CRankManager_2.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// Drives the guild window's formation page and rank lists with framed replies, then draws the
// window to exercise what the replies stored. RankSeeds builds the bodies and frames them with
// RankMessage, whose first byte indexes this table. RankClient is built once, with layouts on
// disk, wiring, a local player and window 18 open. Each input clears the guild data and the
// player's guild, but not the window, so its contents and current page carry over to the next
// input.
constexpr uint16_t kRankIds[] = {0x1C18, 0x1C19, 0x1C17, 0x1C26, 0x1C1D, 0x1C09, 0x1C0A};
constexpr size_t kRankIdCount = sizeof(kRankIds) / sizeof(kRankIds[0]);

// Takes a table index where the body builders know nothing of ids: 0 stands for 0x1C18, 5 for
// 0x1C09. Reordering kRankIds means renumbering the seeds.
std::string RankMessage(int pick, const std::string& body) {
    const size_t n = body.size();
    return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(n & 0xFF)) +
           std::string(1, static_cast<char>(n >> 8)) + body;
}

std::vector<std::string> RankSeeds() {
    using namespace testsupport;
    FormationReplyFields own;
    own.root = {7, "Hero", 3, 1, 2, 30};
    own.master = {500, "Boss", 9, 1, 0, 80};
    own.chain = {{500, "Boss", 9, 1, 0, 80}, {60, "Mid", 5, 0, 1, 50}};
    own.subordinates = {{81, "Ann", 1, 1, 0, 10}, {82, "Bob", 1, 0, 0, 101}};
    // A copy of own, so its chain keeps entries 500 and 60 and becomes three long when 61 is
    // pushed.
    FormationReplyFields other = own;
    other.root = {90, "Cat", 2, 1, 0, 20};
    other.chain.push_back({61, "Dan", 4, 1, 0, 40});
    other.subordinates = {{91, "Eve", 1, 1, 0, 5}};
    // The counts say 255 while the chain and the subordinates hold two records each, so a reader
    // must stop at the end of the body, not at the count.
    FormationReplyFields hostile = own;
    hostile.chainCount = 255;
    hostile.subordinateCount = 255;
    // Ids 81 and 82 share the name "Ann", so a lookup by name is ambiguous while one by id is not;
    // id 7 is the local player.
    const std::vector<RankMember> members = {{0x30100, 81, "Ann", 20, 1, 2, 1},
                                             {0x30100, 82, "Ann", 30, 2, 3, 0},
                                             {0x30100, 7, "Hero", 40, 3, 4, 1}};
    return {
        RankMessage(0, FormationReplyBody(own)) + RankMessage(1, FormationReplyBody(other)),
        RankMessage(0, FormationReplyBody(hostile)) + RankMessage(1, std::string(40, '\x01')),
        RankMessage(3, RankListBody(3, 1, members)) + RankMessage(5, GradeReplyBody(0, 82, 5)),
        RankMessage(2, PagedRankListBody(1, 2, 3, 1, members)) +
            RankMessage(2, PagedRankListBody(2, 2, 3, 1, members)) + RankMessage(6, GradeReplyBody(0, 7, 1)),
        RankMessage(4, RankListBody(2, 2, members)) + RankMessage(2, std::string(8, '\xff')),
    };
}

struct RankClient {
    RankClient() {
        textures = std::make_unique<CUITextureMgr>(dir.Path());
        // The layouts are written before the window is opened at the end of the constructor, when
        // wiring and local player are in place too.
        testsupport::WriteGuildLayouts(dir.Path());
        RegisterAllProtocols();
        InstallMessageReaders();
        InstallGuildWiring();
        world.SetLocalPlayer(world.Add(0x30100, 7, D3DXVECTOR3(0, 0, 0)));
        windows = std::make_unique<CUIWindowMgr>();
        windows->OpenWindowById(CGuildWindowMgr2::kWindowId, 0);
    }
    testsupport::TempDir dir;
    std::unique_ptr<CUITextureMgr> textures;
    testsupport::FlatEntityWorld world;
    std::unique_ptr<CUIWindowMgr> windows;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_guild_rank_messages, RankSeeds) {
    static RankClient* client = new RankClient;
    GuildDataManager::Instance().Clear();
    // The player outlives the input, so a guild set by earlier replies is taken off here.
    if (CPlayer* local = CPlayer::GetLocalPlayer()) local->SetGuild(0, "");
    fuzzsupport::ReadFramedMessages(data, size, kRankIds, kRankIdCount);
    // Looked up only after the messages have run, and possibly null, hence the guard on each use
    // below.
    CGuildWindowMgr2* window = CGuildWindowMgr2::Find();
    if (CRankManager_2* formation = window ? window->GetFormation() : nullptr) {
        formation->Draw();
        formation->HitTestFormation();
    }
    if (window) window->ShowPage(CGuildWindowMgr2::kMemberListPage);
    if (window) window->Draw();
    // Leaves the formation page showing, which is the page the next input's replies start on if
    // the window is still there.
    if (window) window->ShowPage(CGuildWindowMgr2::kFormationPage);
    (void)client;
    return 0;
}
