// The real client sits down and stands up with the sit key: the request goes to the map server, whose
// broadcast of the sitting turns the next press into the stand-up request. A seller already seated at its
// store when it comes into sight shows seated: as high as the sitting pose leaves a body, beside a standing
// player of the same height.
#include <chrono>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/FakeGateServer.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using testsupport::WorldScript;

TEST_F(EndToEnd, TheSitKeySitsDownAndStandsUpBesideASellerSeatedAtItsStore) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The other player stands at the far corner of its round, the seller at the same depth.
    gate.World().HoldScene();
    gate.World().ParkPartner();
    gate.World().PlaceSeller();
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();

    // The sitting pose sinks the sample's body by 70 of its 175 units.
    const uint32_t standingArgb = testsupport::FindSampleLook(WorldScript::kPlayerType)->argb;
    const uint32_t sellerArgb = testsupport::FindSampleLook(WorldScript::kSellerType)->argb;
    testsupport::WindowImage screen;
    ColourBlob standing, seller;
    const auto height = [](const ColourBlob& b) { return b.bottom - b.top + 1; };
    const bool seated = WaitUntil(
        [&] {
            const testsupport::WindowImage first = m_Display->Capture(m_Window);
            WaitForFrames(5);
            screen = m_Display->Capture(m_Window);
            standing = FindPlayerBody(screen, standingArgb, 0.42f);
            seller = FindPlayerBody(screen, sellerArgb, 0.42f);
            // The other player has stopped at its corner: two captures agree on where it stands.
            const ColourBlob before = FindPlayerBody(first, standingArgb, 0.42f);
            // The far boar's thin body is of a like colour: the seller's is wider.
            return standing.count > 100u && seller.count > 100u && seller.right - seller.left > 18 &&
                   before.left == standing.left && before.top == standing.top &&
                   height(seller) * 4 < height(standing) * 3;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/129b-a-seller-seated-at-its-store.png"));
    EXPECT_TRUE(seated) << "seller " << height(seller) << " pixels high (" << seller.count
                        << " pixels), the standing player " << height(standing) << " (" << standing.count
                        << ")\n"
                        << m_Client->Log();
    WaitForFrames(34);

    m_Display->PressKey("z");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1802); }, 5000)) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x1804));
    // Seated once the sitting down has played; the same key now stands up.
    WaitForFrames(84);
    m_Display->PressKey("z");
    EXPECT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1804); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1802).size(), 1u);
}

}  // namespace
}  // namespace e2e
