// The 0x1A messages through the client's own installation: another player's social motion arrives as
// the server shows it to everybody, and the murderer release item's answer ends the murderer mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ClientLog.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/EntityRecords.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeGameServer.h"
#include "support/HeadlessClient.h"
#include "support/RecordingServices.h"
#include "world/SceneGraphClass.h"

namespace socialmotionwiring {
namespace {

// Server frames are delivered to a headless client, and the effect is read from the entities: the
// motion state and pending motion of another player, or the local player's murderer mode and the
// chat line. Both tests send the messages that must change nothing first and the valid one after
// them, so a change can be traced to the right frame. The fixture supplies a scene with scripts
// for one player type and one monster type; the local player exists only where a test calls
// EnterAsHero.
constexpr uint32_t kHeroType = 0x30104;
constexpr uint32_t kHeroId = 77;
constexpr uint32_t kOtherId = 88;
constexpr uint32_t kWolfType = 0x40001;

class SocialMotionWiringTest : public ::testing::Test {
protected:
    // The scene graph is fetched after the client is built, and the scripts are added before a
    // test creates entities of those types.
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        for (uint32_t type : {kHeroType, kWolfType}) m_Client->AddEntityScript(type);
        m_Graph = SceneGraphClass::GetInstance();
        ASSERT_NE(m_Graph, nullptr);
    }
    void TearDown() override {
        m_Client.reset();
        SetClientLogToStderr(true);
    }
    // Goes in through AddNetEntity and is found again by id, so a refused entity comes back as
    // null and the caller has to check.
    NetEntityClass2* Add(uint32_t type, uint32_t id) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(type, id);
        r.m_Name = "other";
        r.m_Position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
        m_Graph->AddNetEntity(r, nullptr);
        return dynamic_cast<NetEntityClass2*>(m_Graph->FindEntity(r.m_ID));
    }
    // Null covers three failures: no receivers, a refused login, or a local player that is not a
    // CPlayer.
    CPlayer* EnterAsHero() {
        MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
        const MapLoginCharacter c =
            testsupport::HeadlessClient::Character(kHeroType, kHeroId, "Aldric", 2000.0f, 2000.0f);
        if (!receivers || !receivers->CreateLocalPlayer(c)) return nullptr;
        return dynamic_cast<CPlayer*>(m_Graph->GetLocalPlayer());
    }
    // The actor varies while the target stays the hero, even in the test where no hero has
    // entered.
    static std::string Motion(const HalixID2& actor, uint32_t code) {
        return fixtures::SocialMotionBody(actor.m_Type, actor.m_ID, kHeroType, kHeroId, code);
    }

    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    // Borrowed from the singleton, and not to be used once TearDown has dropped the client.
    SceneGraphClass* m_Graph = nullptr;
};

TEST_F(SocialMotionWiringTest, AnotherPlayersSocialMotionPlaysOnIt) {
    using testsupport::FakeGameServer;
    auto* other = dynamic_cast<CPlayer*>(Add(kHeroType, kOtherId));
    NetEntityClass2* wolf = Add(kWolfType, 5);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(wolf, nullptr);
    const uint32_t idle = other->GetState().Get();

    // A code the players have no motion for, a cut body and a monster actor change nothing.
    m_Client->Deliver(FakeGameServer::Frame(0x1A0F, Motion(other->GetID(), 999)));
    // The body is cut to 19 bytes, so the code cannot be taken from it as sent.
    m_Client->Deliver(FakeGameServer::Frame(0x1A0F, Motion(other->GetID(), 500).substr(0, 19)));
    m_Client->Deliver(FakeGameServer::Frame(0x1A0F, Motion(wolf->GetID(), 500)));
    EXPECT_EQ(other->GetState().Get(), idle);
    // The wolf's earlier state was not kept, so the check is only that it is not in the motion
    // state.
    EXPECT_NE(wolf->GetState().Get(), 0x70001u);

    m_Client->Deliver(FakeGameServer::Frame(0x1A0F, Motion(other->GetID(), 505)));
    EXPECT_EQ(other->GetPendingSocialMotion(), 505);
    EXPECT_EQ(other->GetState().Get(), 0x70001u) << "the motion state";
    // A player the client does not know is skipped.
    m_Client->Deliver(FakeGameServer::Frame(0x1A0F, Motion(HalixID2(kHeroType, 4444), 500)));
    // The last frame carried 500 for the unknown id 4444; a pending 505 shows it did not land on
    // the known player instead.
    EXPECT_EQ(other->GetPendingSocialMotion(), 505);
}

TEST_F(SocialMotionWiringTest, TheMurdererReleaseAnswerEndsTheMurdererMode) {
    using testsupport::FakeGameServer;
    CPlayer* hero = EnterAsHero();
    ASSERT_NE(hero, nullptr);
    CClientPvPSystem* pvp = hero->GetPvPSystem();
    ASSERT_NE(pvp, nullptr);
    // Mode 3 is set by hand, as the test needs a mode for the answer to end.
    pvp->GetModeTimer().Set(3, 600);
    testsupport::RecordingChat chat;
    auto answer = [](uint8_t result) {
        return fixtures::ReleaseMurdererReplyBody(result, 0xA0001, 4242, 0, 7);
    };
    // A refusal and a cut answer leave the mode.
    m_Client->Deliver(FakeGameServer::Frame(0x1A15, answer(5)));
    // This answer has the accepting result 0, so its length of 10 bytes is the only reason to
    // ignore it.
    m_Client->Deliver(FakeGameServer::Frame(0x1A15, answer(0).substr(0, 10)));
    EXPECT_EQ(pvp->GetModeTimer().GetMode(), 3);
    // Taken after the two ignored answers, so exactly one new line must come from the accepted
    // one.
    const size_t before = chat.lines.size();
    m_Client->Deliver(FakeGameServer::Frame(0x1A15, answer(0)));
    EXPECT_EQ(pvp->GetModeTimer().GetMode(), CPvPModeTimer::kNormal);
    // Asserted, not expected, so that the test stops before back() reads a list that may be empty.
    ASSERT_EQ(chat.lines.size(), before + 1);
    EXPECT_EQ(chat.kinds.back(), 12) << "the release line";
}

}  // namespace
}  // namespace socialmotionwiring
