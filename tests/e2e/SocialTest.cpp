// The real client and the sample's other player ("Wanderer"): the player finder's search finds it and adds
// it as a friend; the friend page invites it into a party and opens a one-to-one conversation with it, whose
// first line the partner answers; the party window shows the partner's gauges. Party matching, opened from
// the minimap strip, lists it and takes a registration. Blocking it from the search drops its chat lines.
#include <chrono>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/FrontEndLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/MapLayouts.h"
#include "support/PartyLayouts.h"
#include "support/PartyMatchingLayouts.h"
#include "support/SmallWindowLayouts.h"
#include "support/SocialLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Status = testsupport::HudStatusColours;

// Control indexes of the sample's layouts (the client's own constants are in the game windows).
constexpr int kFriendToSearch = 3, kFriendTalk = 6, kFriendParty = 7, kFriendWhisper = 8;
constexpr int kSearchToFriends = 3, kSearchAddFriend = 4, kSearchBlock = 5, kSearchButton = 12;
constexpr int kTalkMessage = 6;
constexpr int kStripPartyMatching = 7, kMatchingRegister = 4, kRegisterComment = 2;

bool SameArea(const testsupport::WindowImage& a, const testsupport::WindowImage& b, const Area& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c)
                if (a.rgba[at + c] != b.rgba[at + c]) return false;
        }
    return true;
}

TEST_F(EndToEnd, ThePartnerBecomesAFriendJoinsThePartyTalksAndIsSilencedByABlock) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && TextPixelsIn(screen, chatList) > 300u;
        },
        30000))
        << m_Client->Log();
    // The partner is placed at the first keep-alive.
    ASSERT_TRUE(WaitUntil([&] { return gate.World().Steps() >= 2; }, 15000)) << m_Client->Log();

    // The player finder (L): a search finds the partner, whose row is added as a friend; the friend page
    // then lists it. Names are never typed: the letters of "Wanderer" are window hotkeys.
    const fixtures::UiLayout friends = testsupport::FriendPageLayout();
    const fixtures::UiLayout search = testsupport::SearchPageLayout();
    const WindowOrigin finder = WindowOrigin::Centred(friends);
    using Finder = testsupport::FinderGeometry;
    const Area listArea{finder.x + Finder::kListX, finder.y + Finder::kListY,
                        finder.x + Finder::kListX + Finder::kListWidth, finder.y + Finder::kListY + 20};
    // Presses the first row of the page's list, the pointer resting on it first; then the action button,
    // until the request `id` has been sent `count` times (a click a slow frame misses is tried again).
    const auto rowAction = [&](const fixtures::UiRecord& button, uint16_t id, size_t count) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            m_Display->MoveMouse(m_Window, listArea.left + 60, listArea.top + 7);
            WaitForFrames(10);
            m_Display->Button(1, true);
            WaitForFrames(5);
            m_Display->Button(1, false);
            WaitForFrames(10);
            Click(finder, button);
            if (WaitUntil([&] { return GateBodies(gate, id).size() >= count; }, 2000)) return true;
        }
        return false;
    };
    const auto searchPartner = [&](size_t count) {
        Click(finder, friends.controls[kFriendToSearch]);
        WaitForFrames(17);
        Click(finder, search.controls[kSearchButton]);
        return WaitUntil([&] { return GateBodies(gate, 0x100C).size() >= count; }, 5000);
    };
    m_Display->PressKey("l");
    WaitForFrames(27);
    ASSERT_TRUE(searchPartner(1)) << m_Client->Log();
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/130-player-search.png"));
    ASSERT_TRUE(rowAction(search.controls[kSearchAddFriend], 0x1003, 1)) << m_Client->Log();
    ByteWriter partnerId;
    partnerId.U32(testsupport::WorldScript::kPlayerId);
    EXPECT_EQ(GateBodies(gate, 0x1003)[0], partnerId.Str());
    Click(finder, search.controls[kSearchToFriends]);
    const bool friendRow = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, listArea) > 30u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/130-friend-list.png"));
    EXPECT_TRUE(friendRow) << "the friend's row";

    // The friend's row selected: a party invitation by name, answered with the party.
    ASSERT_TRUE(rowAction(friends.controls[kFriendParty], 0x170C, 1)) << m_Client->Log();
    // Once the party is formed the partner shows in the HUD member rows under the status panel: its
    // gauges beside its slot.
    const Area miniRow{36, 62, 36 + testsupport::MiniPartyGeometry::kBarWidth + 8,
                       62 + testsupport::MiniPartyGeometry::kHeight};
    const bool inRows = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Status::kHPBar, miniRow) > 200u &&
                   CountColourIn(screen, Status::kMPBar, miniRow) > 200u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/130-mini-party-row.png"));
    EXPECT_TRUE(inRows) << m_Client->Log();

    // A one-to-one conversation: the first line asks for the partner, who answers.
    const fixtures::UiLayout talk = testsupport::TalkLayout();
    const WindowOrigin talkAt{testsupport::TalkGeometry::kX, testsupport::TalkGeometry::kY};
    const Area talkTitle{talkAt.x + 2, talkAt.y + 2, talkAt.x + 60, talkAt.y + 18};
    // One conversation: the button is pressed again only when none has appeared after a while.
    const auto talkShown = [&] {
        return CountColourIn(m_Display->Capture(m_Window), testsupport::ChatColours::kButton, talkTitle) >
               300u;
    };
    bool talking = false;
    for (int attempt = 0; attempt < 3 && !talking; ++attempt) {
        Click(finder, friends.controls[kFriendTalk]);
        talking = WaitUntil(talkShown, 3000);
    }
    ASSERT_TRUE(talking) << m_Client->Log();
    Click(talkAt, talk.controls[kTalkMessage]);
    Click(talkAt, talk.controls[kTalkMessage]);
    m_Display->Type("hey");
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/131-one-to-one-typed.png"));
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1F16).size() == 1u; }, 5000)) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1F19).size() == 1u; }, 5000)) << m_Client->Log();
    const Area talkLines{talkAt.x + 6, talkAt.y + 46, talkAt.x + testsupport::TalkGeometry::kWidth - 6,
                         talkAt.y + testsupport::TalkGeometry::kHeight - 30};
    const bool talked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, talkLines) > 100u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/131-one-to-one.png"));
    EXPECT_TRUE(talked) << "the notices, the line sent and the answer";
    // The conversation closes with its close button.
    Click(talkAt, talk.controls[2]);
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1F1A).size() == 1u; }, 5000)) << m_Client->Log();

    // The party window (P) with the partner's gauges in its second row.
    Click(finder, friends.controls[1]);
    WaitForFrames(10);
    m_Display->PressKey("p");
    using Party = testsupport::PartyWindowGeometry;
    const int partyX = 1024 - Party::kWidth, partyY = 160;
    const Area partnerGauges{partyX + 36, partyY + Party::RowY(1) + 16, partyX + 36 + Party::kGaugeWidth,
                             partyY + Party::RowY(1) + 34};
    const bool gauges = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Status::kHPBar, partnerGauges) > 300u &&
                   CountColourIn(screen, Status::kMPBar, partnerGauges) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/132-party-window.png"));
    EXPECT_TRUE(gauges) << m_Client->Log();
    m_Display->PressKey("p");

    testsupport::WindowImage before;
    // Party matching from the minimap strip's button: the search of the own band (level 12: band 1) lists
    // the partner; a registration with a comment typed in its popup is sent and its answer printed.
    const fixtures::UiLayout strip = testsupport::MiniMapSubLayout();
    // The strip stands under the minimap, at the screen's right edge.
    const fixtures::UiLayout minimap = testsupport::MiniMapLayout();
    const WindowOrigin stripAt{1024 - strip.width, minimap.height};
    const fixtures::UiLayout matching = testsupport::PartyMatchingSearchLayout();
    const fixtures::UiLayout registration = testsupport::PartyMatchingRegisterLayout();
    const WindowOrigin matchingAt = WindowOrigin::Centred(matching);
    using Matching = testsupport::PartyMatchingGeometry;
    const Area matchingRows{matchingAt.x + Matching::kListX, matchingAt.y + Matching::kListY + 30,
                            matchingAt.x + Matching::kListX + Matching::kListWidth,
                            matchingAt.y + Matching::kListY + 60};
    // Result lines (kind 12) go to the system chat window at the top right.
    const Area systemLines{780, 160, 1000, 250};
    // The minimap places the strip under itself once both are drawn: the click waits for it there.
    const Area stripArea{stripAt.x, stripAt.y, 1024, stripAt.y + strip.height};
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::FrontEndColours::kButton,
                                 stripArea) > 1000u;
        },
        10000))
        << m_Client->Log();
    Click(stripAt, strip.controls[kStripPartyMatching]);
    ASSERT_TRUE(WaitUntil([&] { return !GateBodies(gate, 0x1710).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1710)[0], std::string("\x01\x01\x00", 3));
    const bool listed =
        WaitUntil([&] { return TextPixelsIn(m_Display->Capture(m_Window), matchingRows) > 30u; }, 5000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/132-party-matching.png"));
    EXPECT_TRUE(listed) << "the partner's row";
    Click(matchingAt, matching.controls[kMatchingRegister]);
    WaitForFrames(17);
    Click(WindowOrigin::Centred(registration), registration.controls[kRegisterComment]);
    m_Display->Type("hey");
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/132-party-matching-register.png"));
    before = m_Display->Capture(m_Window);
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return !GateBodies(gate, 0x170F).empty(); }, 5000)) << m_Client->Log();
    std::string comment = "hey";
    comment.resize(41, '\0');
    EXPECT_EQ(GateBodies(gate, 0x170F)[0], comment);
    EXPECT_TRUE(WaitUntil(
        [&] { return TextChangedIn(before, m_Display->Capture(m_Window), systemLines) > 30u; }, 5000))
        << "the registration's answer";
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/132-party-matching-registered.png"));
    Click(stripAt, strip.controls[kStripPartyMatching]);
    WaitForFrames(17);

    // Before the block a line of the partner shows in the chat list.
    WaitForFrames(17);
    before = m_Display->Capture(m_Window);
    gate.World().SayAsPartner();
    EXPECT_TRUE(WaitUntil([&] { return !SameArea(before, m_Display->Capture(m_Window), chatList); }, 10000))
        << "the partner's line";

    // Blocked from the player search: its next line is dropped.
    m_Display->PressKey("l");
    WaitForFrames(27);
    ASSERT_TRUE(searchPartner(2)) << m_Client->Log();
    ASSERT_TRUE(rowAction(search.controls[kSearchBlock], 0x1007, 1)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1007)[0], partnerId.Str());
    WaitForFrames(34);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/133-blocked.png"));
    Click(finder, search.controls[1]);
    WaitForFrames(34);
    before = m_Display->Capture(m_Window);
    const int steps = gate.World().Steps();
    gate.World().SayAsPartner();
    ASSERT_TRUE(WaitUntil([&] { return gate.World().Steps() >= steps + 2; }, 15000)) << m_Client->Log();
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/134-blocked-line-dropped.png"));
    EXPECT_TRUE(SameArea(before, screen, chatList)) << "a blocked sender's line never reaches the chat";

    CloseAndExpectCleanExit();
}

// The friend page's whisper button turns the chat input into a whisper to the friend: the line typed next
// goes to the server as a whisper, and the friend's answer prints in the chat list.
TEST_F(EndToEnd, AWhisperFromTheFriendListGoesOutAsAWhisper) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && TextPixelsIn(screen, chatList) > 300u;
        },
        30000))
        << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return gate.World().Steps() >= 2; }, 15000)) << m_Client->Log();

    const fixtures::UiLayout friends = testsupport::FriendPageLayout();
    const fixtures::UiLayout search = testsupport::SearchPageLayout();
    const WindowOrigin finder = WindowOrigin::Centred(friends);
    using Finder = testsupport::FinderGeometry;
    const Area listArea{finder.x + Finder::kListX, finder.y + Finder::kListY,
                        finder.x + Finder::kListX + Finder::kListWidth, finder.y + Finder::kListY + 20};
    const auto pickFirstRow = [&] {
        m_Display->MoveMouse(m_Window, listArea.left + 60, listArea.top + 7);
        WaitForFrames(10);
        m_Display->Button(1, true);
        WaitForFrames(5);
        m_Display->Button(1, false);
        WaitForFrames(10);
    };

    // The partner becomes a friend through the search page.
    m_Display->PressKey("l");
    WaitForFrames(27);
    Click(finder, friends.controls[kFriendToSearch]);
    WaitForFrames(17);
    Click(finder, search.controls[kSearchButton]);
    ASSERT_TRUE(WaitUntil([&] { return !GateBodies(gate, 0x100C).empty(); }, 5000)) << m_Client->Log();
    bool added = false;
    for (int attempt = 0; attempt < 4 && !added; ++attempt) {
        pickFirstRow();
        Click(finder, search.controls[kSearchAddFriend]);
        added = WaitUntil([&] { return !GateBodies(gate, 0x1003).empty(); }, 2000);
    }
    ASSERT_TRUE(added) << m_Client->Log();
    Click(finder, search.controls[kSearchToFriends]);
    ASSERT_TRUE(WaitUntil([&] { return TextPixelsIn(m_Display->Capture(m_Window), listArea) > 30u; }, 5000))
        << "the friend's row";

    // Whisper: the friend's row, the button, then a typed line. Nothing goes out before the line is sent,
    // so a missed click is tried again only while no whisper has arrived.
    const std::string ownerLine = "psst";
    testsupport::WindowImage before;
    bool sent = false;
    for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        pickFirstRow();
        Click(finder, friends.controls[kFriendWhisper]);
        WaitForFrames(17);
        m_Display->Type(ownerLine);
        WaitForFrames(10);
        screen = m_Display->Capture(m_Window);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/135-whisper-typed.png"));
        before = m_Display->Capture(m_Window);
        m_Display->PressKey("Return");
        sent = WaitUntil([&] { return !GateBodies(gate, 0x1F05).empty(); }, 3000);
    }
    ASSERT_TRUE(sent) << m_Client->Log();
    // The whisper record: the sender's id, the friend's name in 21 bytes, the length, the text and two zero
    // bytes.
    ASSERT_FALSE(gate.Characters().empty());
    ByteWriter whisper;
    whisper.U32(gate.Characters()[0].id);
    std::string name = testsupport::WorldScript::kPlayerName;
    name.resize(21, '\0');
    whisper.Bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    whisper.U16(static_cast<uint16_t>(ownerLine.size()));
    whisper.Bytes(reinterpret_cast<const uint8_t*>(ownerLine.data()), ownerLine.size());
    whisper.U16(0);
    EXPECT_EQ(GateBodies(gate, 0x1F05)[0], whisper.Str());
    EXPECT_EQ(GateBodies(gate, 0x1F03).size(), 0u) << "no plain chat line";

    // The own echo and the friend's answering whisper show in the chat list.
    EXPECT_TRUE(
        WaitUntil([&] { return TextChangedIn(before, m_Display->Capture(m_Window), chatList) > 30u; }, 5000))
        << "the whisper lines";
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/135-whisper-answered.png"));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
