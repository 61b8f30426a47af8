// The real client against the runnable sample, on the X display the tests run under.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheClientStartsAgainstTheSampleAndClosesCleanly) {
    // A few frames of the first screen.
    WaitForFrames(67);
    testsupport::WindowImage first = m_Display->Capture(m_Window);
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, 768);
    EXPECT_TRUE(first.SavePng(ScreenFolder() + "/01-start.png"));

    m_Display->RequestClose(m_Window);
    EXPECT_EQ(m_Client->WaitForExit(60000), 0) << m_Client->Log();
    const std::string log = m_Client->Log();
    EXPECT_NE(log.find("start-up: "), std::string::npos) << log;
}

// A character of the sample stands in the scene when enough pixels of its colour are drawn.
constexpr size_t kCharacterPixels = 300;

// The part of the capture between two columns (all rows).
testsupport::WindowImage Columns(const testsupport::WindowImage& image, int left, int right) {
    left = std::max(left, 0);
    right = std::min(right, image.width - 1);
    testsupport::WindowImage part;
    part.width = std::max(right - left + 1, 0);
    part.height = image.height;
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.rgba.begin() + (static_cast<ptrdiff_t>(y) * image.width + left) * 4;
        part.rgba.insert(part.rgba.end(), row, row + static_cast<ptrdiff_t>(part.width) * 4);
    }
    return part;
}

uint32_t ColourOf(uint32_t lookId) {
    const testsupport::SampleLook* look = testsupport::FindSampleLook(lookId);
    return look ? look->argb : 0;
}

// Types an account and password, the one-time code, picks the recommended server and sees the Gate
// frame log in to that server's gate; then works the character selection: the four characters of
// the list stand in the scene, a picked one runs to the front, one is deleted, one created, and the
// first one starts the game.
TEST_F(EndToEnd, LoginThroughTheCodeAndTheServerListToTheGate) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate(true));
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const std::vector<fixtures::CharacterEntryFields> listed = gate.Characters();
    ASSERT_EQ(listed.size(), 4u);

    // Every listed character is drawn in its own colour.
    testsupport::WindowImage screen;
    auto allDrawn = [&] {
        screen = m_Display->Capture(m_Window);
        for (const auto& character : listed)
            if (FindShadedColour(screen, ColourOf(character.typeWord)).count < kCharacterPixels) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(allDrawn, 30000)) << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/05-characters.png"));
    ColourBlob blobs[4];
    for (size_t i = 0; i < 4; ++i) {
        blobs[i] = FindShadedColour(screen, ColourOf(listed[i].typeWord));
        EXPECT_GE(blobs[i].count, kCharacterPixels) << listed[i].name;
    }
    // They stand side by side, the list's first on the left, each with the sword and shield its list
    // entry names beside it.
    for (size_t i = 1; i < 4; ++i) EXPECT_LT(blobs[i - 1].Middle().first, blobs[i].Middle().first);
    for (size_t i = 0; i < 4; ++i) {
        const testsupport::WindowImage beside = Columns(screen, blobs[i].left - 40, blobs[i].right + 40);
        bool sword = false, shield = false;
        using Items = testsupport::SampleItems;
        for (const auto& item : listed[i].equipment) {
            sword = sword || std::count(std::begin(Items::kSwords), std::end(Items::kSwords), item.type) > 0;
            shield =
                shield || std::count(std::begin(Items::kShields), std::end(Items::kShields), item.type) > 0;
        }
        EXPECT_EQ(FindShadedColour(beside, testsupport::SampleItems::kSwordColour).count > 50u, sword)
            << listed[i].name;
        EXPECT_EQ(FindShadedColour(beside, testsupport::SampleItems::kShieldColour).count > 50u, shield)
            << listed[i].name;
    }

    // A click on the last character makes it run to the front spot, nearer the camera: it grows.
    const fixtures::UiLayout panel = testsupport::SelectPlayerLayout();
    const WindowOrigin panelAt = WindowOrigin::Anchored(panel);
    {
        // Resting on the Exit button shows its hover text in a framed box standing on the pointer.
        const auto [x, y] = panelAt.Middle(panel.controls[3]);
        m_Display->MoveMouse(m_Window, x, y);
        const int pointerY = y;  // clang 14 lets no lambda capture a structured binding
        const bool tip = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return BoxFramePixels(screen, pointerY - 60, pointerY + 1) > 100u;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/05-hover-text.png"));
        EXPECT_TRUE(tip) << m_Client->Log();
    }
    const fixtures::CharacterEntryFields& doomed = listed[3];
    {
        const auto [x, y] = blobs[3].Middle();
        m_Display->Click(m_Window, x, y);
    }
    EXPECT_TRUE(WaitUntil(
        [&] {
            return FindShadedColour(m_Display->Capture(m_Window), ColourOf(doomed.typeWord)).count >
                   blobs[3].count * 3 / 2;
        },
        10000));
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/06-picked.png"));

    // Delete it: the delete button asks for the name; Enter confirms. 0xA002 carries the u32 id.
    Click(panelAt, panel.controls[2]);
    m_Display->Type(doomed.name);
    WaitForFrames(10);
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0xA002); }, 10000)) << m_Client->Log();
    const std::string deletion = GateBody(gate, 0xA002);
    EXPECT_EQ(deletion, fixtures::CharacterIdBody(doomed.id));
    ASSERT_EQ(deletion.size(), 4u);
    EXPECT_EQ(ByteReader(deletion.data(), 4).U32(), doomed.id);
    EXPECT_EQ(gate.Characters().size(), 3u) << "the gate removed the character";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return FindShadedColour(m_Display->Capture(m_Window), ColourOf(doomed.typeWord)).count <
                   kCharacterPixels / 10;
        },
        10000))
        << "the deleted character left the scene";

    // Create one: the look window's first button (its race's second look), next; the appearance
    // sheet shows the look, takes a name and sends 0xA001.
    Click(panelAt, panel.controls[1]);
    WaitForFrames(17);
    const fixtures::UiLayout looks = testsupport::CreateCharacterLooksLayout();
    const WindowOrigin looksAt = WindowOrigin::Centred(looks);
    Click(looksAt, looks.controls[0]);
    Click(looksAt, looks.controls[9]);
    const uint32_t newLook = 0x30180;
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, ColourOf(newLook)).count >= kCharacterPixels;
        },
        20000))
        << "the appearance sheet shows the chosen look";
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/07-create.png"));
    const std::string newName = "Eadric";
    m_Display->Type(newName);
    WaitForFrames(10);
    const fixtures::UiLayout appearance = testsupport::CreateCharacterZoomLayout();
    Click(WindowOrigin::Centred(appearance), appearance.controls[5]);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0xA001); }, 10000)) << m_Client->Log();
    const std::string creation = GateBody(gate, 0xA001);
    ASSERT_EQ(creation.size(), 31u);
    // Name in 21 bytes (15 used, zero-padded), look id, face, hair, starting place.
    EXPECT_EQ(std::string(creation.data(), newName.size()), newName);
    for (size_t i = newName.size(); i < 21; ++i) EXPECT_EQ(creation[i], '\0') << "name byte " << i;
    ByteReader fields(creation.data() + 21, 10);
    EXPECT_EQ(fields.U32(), newLook);
    EXPECT_EQ(fields.U8(), 0u) << "face";
    EXPECT_EQ(fields.U8(), 0u) << "hair";
    EXPECT_EQ(fields.I32(), testsupport::kSampleStartPlace);
    EXPECT_EQ(creation, fixtures::CreateRequestBody(newName, newLook, 0, 0, testsupport::kSampleStartPlace));
    ASSERT_EQ(gate.Characters().size(), 4u);
    EXPECT_EQ(gate.Characters().back().name, newName);
    // The answer brings the selection back with the new character picked: it stands at the front
    // spot, nearer the camera than the others.
    ColourBlob created, third;
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            created = FindShadedColour(screen, ColourOf(newLook));
            third = FindShadedColour(screen, ColourOf(listed[2].typeWord));
            return CountColour(screen, 0xFF304878) > 20000u && created.count >= kCharacterPixels &&
                   third.count >= kCharacterPixels;
        },
        20000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/08-created.png"));
    EXPECT_GT(created.count, third.count * 3 / 2);

    // Seal the second character: the seal button asks, OK sends 0xA004; the gate's answer 0 makes the
    // sheet confirm with 0xA003. Both carry the u32 id.
    const fixtures::CharacterEntryFields& sealed = listed[1];
    {
        const auto [x, y] = FindShadedColour(screen, ColourOf(sealed.typeWord)).Middle();
        m_Display->Click(m_Window, x, y);
    }
    // The seal button hovered before the capture: it keeps that colour while its dialog is open, and
    // only the dialog's buttons are new.
    {
        const auto [x, y] = panelAt.Middle(panel.controls[8]);
        m_Display->MoveMouse(m_Window, x, y);
    }
    WaitForFrames(17);
    const testsupport::WindowImage beforeSeal = m_Display->Capture(m_Window);
    Click(panelAt, panel.controls[8]);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/09-seal.png"));
    // OK stands left of cancel, which closes the dialog's right edge.
    const ColourBlob dialogButtons = NewButtonPixels(beforeSeal, screen);
    ASSERT_GT(dialogButtons.count, 1000u) << "the seal dialog's buttons";
    m_Display->Click(m_Window, dialogButtons.left + 40, (dialogButtons.top + dialogButtons.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0xA003); }, 10000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0xA004), fixtures::CharacterIdBody(sealed.id));
    EXPECT_EQ(GateBody(gate, 0xA003), fixtures::CharacterIdBody(sealed.id));
    std::vector<uint16_t> order;
    for (const auto& message : gate.Wire().Received())
        if (message.id == 0xA004 || message.id == 0xA003) order.push_back(message.id);
    EXPECT_EQ(order, (std::vector<uint16_t>{0xA004, 0xA003}));
    // Sealed, it walks back to its own spot, farther from the camera.
    const size_t atFront = FindShadedColour(screen, ColourOf(sealed.typeWord)).count;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return FindShadedColour(m_Display->Capture(m_Window), ColourOf(sealed.typeWord)).count <
                   atFront * 2 / 3;
        },
        10000));

    // Start with the first character: the game frame's chat login names it (account, character,
    // ticket in 45 bytes).
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const std::string chatLogin = GateBody(gate, 0x1F01);
    ASSERT_EQ(chatLogin.size(), 45u);
    ByteReader login(chatLogin.data(), chatLogin.size());
    EXPECT_EQ(login.I32(), testsupport::SampleAccount::kAccountNumber);
    EXPECT_EQ(login.U32(), listed[0].id);
    const std::string ticket =
        testsupport::ScriptedLoginServer::SessionKey(testsupport::SampleAccount::kAccountNumber);
    const std::string ticketField = chatLogin.substr(8);
    EXPECT_EQ(ticketField.substr(0, ticketField.find('\0')), ticket);
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
