/*
 * Drives the character selection and creation sheets through their public calls and checks what
 * reaches a scripted gate server, the shared character slots, the preview scene and the recorded
 * screen calls. The fixture sets up the globals and registers the sheets. Most tests then let the
 * selection sheet enter and log in so that the gate's list fills the slots. Nothing arrives by
 * itself: a test has to pump the disposer until a condition holds, and only then read the result.
 * Some tests call a sheet's answer handler directly instead, and so need no reply from the gate.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/GateMessageBuilders.h"
#include "frontend/FrontEndTestEnv.h"
#include "frontend/GateMessages.h"
#include "frontend/PlayerCreateSheet.h"
#include "frontend/PlayerCreateSheet2.h"
#include "frontend/PreviewWorld.h"
#include "frontend/SelectPlayerSheetClass3.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "support/FakeGateServer.h"
#include "support/RecordingServices.h"
#include "ui/CUIChildDlg.h"
#include "world/EnviornmentSystemClass.h"

namespace {

using frontendtest::EquipCall;
using frontendtest::PreviewWorld;
using testsupport::FakeGateServer;
using testsupport::FakeMessage;

const std::string kSheetTicket = "0123456789ABCDEF0123456789ABCDEF-ZZ";
// Type words of the listed characters, indexed by character number, so a test can ask for four
// characters at most.
constexpr uint32_t kSheetLooks[4] = {0x30104, 0x3020C, 0x30414, 0x3081C};

// The selection and appearance sheets of a gate frame, talking to the scripted gate server.
class CharacterSheetTest : public frontendtest::FrontEndFixture {
protected:
    void SetUp() override {
        frontendtest::FrontEndFixture::SetUp();
        // A skip leaves SetUp here, before the variable manager is swapped and before any sheet
        // exists.
        if (!crypto::Available()) GTEST_SKIP() << "libcrypto.so.3 is not available";
        // The old manager has to be read before the swap. The replacement is a member of the
        // fixture and dies with it, so TearDown must put the old pointer back.
        previousVariables = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        // Cipher, character slots, login state and selected number live outside the fixture. They
        // are set afresh here so that one test's login does not leak into the next.
        CServerPacketManager::ResetMessageCipher();
        ClearGateCharacterSlots();
        ASSERT_GT(RegisterAllProtocols(), 0);
        RegisterGateMessages();
        g_LoginState.accountNumber = 7001;
        g_LoginState.sessionKey = kSheetTicket;
        g_LoginState.accountId = "tester";
        g_SelectedCharacterNumber = 0;

        // The gate gets the same account number and ticket as g_LoginState above; the two must be
        // changed together.
        gate.AddTicket(7001, kSheetTicket);
        select = std::make_unique<SelectPlayerSheetClass3>(6, nullptr, &world.scene);
        choice = std::make_unique<PlayerCreateSheet2>(10, nullptr);
        create = std::make_unique<PlayerCreateSheet>(9, nullptr, &world.scene);
        // The frame manager stands in: a gate frame holding these sheets, the selection current.
        screens.frameId = kGateFrameId;
        screens.sheetId = kSelectSheetId;
        // These are raw pointers; the unique_ptr members own the sheets. The keys repeat the ids
        // given to the constructors above.
        screens.sheets = {{6, select.get()}, {9, create.get()}, {10, choice.get()}};
    }
    void TearDown() override {
        if (!previousVariablesSaved()) return;
        create.reset();
        choice.reset();
        select.reset();
        screens.sheets.clear();
        CServerPacketManager::ResetMessageCipher();
        CVariableManagerClass::SetInstance(previousVariables);
        frontendtest::FrontEndFixture::TearDown();
    }
    // Compares the current manager with the fixture's own one and does not look at
    // previousVariables. It is therefore false until SetUp has made the swap, which is how
    // TearDown recognises a skipped test, and a null previous manager is still restored.
    bool previousVariablesSaved() const { return CVariableManagerClass::GetInstance() == &variables; }

    // Gives each character values derived from its index, which the tests repeat as literals.
    // Index 2 gets id 102, name "Hero2", look 0x30414, level 12, appearance 3 and 4, item 0x10002
    // with 502 at place 3 and item 0x20002 with 602 at place 7.
    void SetCharacters(int count) {
        std::vector<fixtures::CharacterEntryFields> characters(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto& c = characters[static_cast<size_t>(i)];
            c.id = static_cast<uint32_t>(100 + i);
            c.name = "Hero" + std::to_string(i);
            c.typeWord = kSheetLooks[i];
            c.level = static_cast<uint16_t>(10 + i);
            c.appearance1 = static_cast<uint8_t>(i + 1);
            c.appearance2 = static_cast<uint8_t>(i + 2);
            c.equipment = {{0x10000u + static_cast<uint32_t>(i), 500u + static_cast<uint32_t>(i), 3},
                           {0x20000u + static_cast<uint32_t>(i), 600u + static_cast<uint32_t>(i), 7}};
        }
        gate.SetCharacters(characters);
    }

    // The gate login up to the character list, the selection sheet entered before it arrives.
    void EnterWithCharacters(int count) {
        SetCharacters(count);
        select->Enter();
        ASSERT_NE(select->GetWaitBox(), nullptr) << "the waiting box shows until the list comes";
        LoadList();
    }
    // Connects and sends only 0x2001; the later login messages go out while the pump runs. The
    // list counts as loaded once slot 0 is present, so at least one character must have been set,
    // or the wait runs into its time limit.
    void LoadList() {
        const uint16_t port = gate.Port();
        std::string address = std::string(testsupport::FakeGameServer::Host()) + ":" + std::to_string(port);
        ASSERT_TRUE(disposer.ConnectServer(address.c_str(), true, port));
        ASSERT_EQ(disposer.SendProtocol(0x2001, nullptr), 0);
        ASSERT_TRUE(Pump([] { return GetGateCharacterSlots()[0].present != 0; }));
    }

    // Receives packets on the test's own thread until the condition holds or ten seconds of real
    // time pass. The condition is tested before the first receive, so one that already holds
    // handles no packet. The final call to it turns a timeout into false instead of a hang.
    template <typename Done>
    bool Pump(Done done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            disposer.ReceivePackets(kGateFrameId);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The messages the gate received after the login chain (0x2001, 0xE001, 0xE002).
    std::vector<FakeMessage> Requests() {
        auto all = gate.Wire().Received();
        std::vector<FakeMessage> out;
        for (const FakeMessage& m : all)
            if (m.id != 0x2001 && m.id != 0xE001 && m.id != 0xE002 && m.id != 0xE004) out.push_back(m);
        return out;
    }
    bool WaitForRequests(size_t count) {
        return Pump([&] { return Requests().size() >= count; });
    }

    CVariableManagerClass variables;
    CVariableManagerClass* previousVariables = nullptr;
    testsupport::RecordingScreens screens;
    PreviewWorld world;
    FakeGateServer gate;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    // Declared last, so the sheets are destroyed before the scene, gate and disposer above them.
    std::unique_ptr<SelectPlayerSheetClass3> select;
    std::unique_ptr<PlayerCreateSheet2> choice;
    std::unique_ptr<PlayerCreateSheet> create;
};

TEST_F(CharacterSheetTest, TheListPutsFourDressedCharactersOnTheirSpots) {
    EnterWithCharacters(4);
    EXPECT_EQ(select->GetWaitBox(), nullptr);
    EXPECT_TRUE(select->AllSlotsUsed());
    // Filled slot by slot, place 3 before place 7, so the comparison below also fixes the order of
    // the eight equip calls.
    std::vector<EquipCall> expected;
    for (int i = 0; i < 4; ++i) {
        PlayerDisplayClass* preview = select->GetPreview(i);
        ASSERT_NE(preview->GetEntity(), nullptr) << i;
        EXPECT_EQ(preview->GetEntity()->GetID().m_Type, kSheetLooks[i]);
        EXPECT_EQ(preview->GetState(), PlayerDisplayClass::kStandHome);
        EXPECT_EQ(PreviewWorld::Inst(*preview)->playing, "ani_char_stand");
        const D3DXVECTOR3& spot = world.scene.points[static_cast<size_t>(i)];
        // X and Z come from the scene's spot, while the height is the ground's and not the spot's
        // own Y.
        EXPECT_EQ(preview->m_CurrentPosition, D3DXVECTOR3(spot.x, 10.0f, spot.z)) << "dropped to the ground";
        EXPECT_EQ(std::string(select->GetSlotName(i)), "Hero" + std::to_string(i));
        expected.push_back({3, 0x10000u + i, 500u + i});
        expected.push_back({7, 0x20000u + i, 600u + i});
    }
    EXPECT_EQ(world.equipped, expected);
    // The first two style calls belong to character 0, whose appearance values are 1 for hair and
    // 2 for face.
    EXPECT_EQ(world.styles[0], "hair 0>1");
    EXPECT_EQ(world.styles[1], "face 0>2");
}

TEST_F(CharacterSheetTest, DeleteSealAndRenameSendTheGateByteExactRequests) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    features.SetFeatureForVersions(SelectPlayerSheetClass3::kNameChangeFeature, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    EnterWithCharacters(4);

    // Slot 0 is selected, slot 2 is deleted: the id sent and the slot emptied are slot 2's.
    select->SelectSlotById(100, PlayerDisplayClass::kStandFront);
    select->RequestDelete(2);
    EXPECT_TRUE(select->IsBusy());
    select->RequestDelete(3);  // busy: nothing
    // Only the present mark tells that a slot is free; its other fields may still hold the deleted
    // character's data, as the name check below shows.
    ASSERT_TRUE(Pump([] { return GetGateCharacterSlots()[2].present == 0; }));
    EXPECT_FALSE(select->IsBusy());
    EXPECT_EQ(std::string(select->GetSlotName(2)), "Hero2") << "the emptied slot keeps its name";
    EXPECT_EQ(select->GetPreview(2)->GetEntity(), nullptr);
    EXPECT_NE(select->GetPreview(0)->GetEntity(), nullptr);

    // Seal: the gate answers 0 to 0xA004, so the sheet confirms with 0xA003, whose 0 seals slot 1.
    select->SelectSlotById(101, PlayerDisplayClass::kStandFront);
    // Takes no slot, unlike RequestDelete: it works on the selected character, here id 101 in slot
    // 1. A completed seal also clears the selection.
    select->RequestSeal();
    ASSERT_TRUE(Pump([] { return GetGateCharacterSlots()[1].state == 1; }));
    EXPECT_EQ(select->GetSelectedSlot(), -1);
    EXPECT_EQ(select->GetPreview(1)->GetState(), PlayerDisplayClass::kRunHome);
    EXPECT_EQ(Env().BoxTexts().back(), Env().Text(2031));

    // A name with "#" asks for a new one when picked; the dialog's OK sends 0xE007.
    std::strcpy(GetGateCharacterSlots()[3].name, "Old#Name");
    select->SelectSlotById(103, PlayerDisplayClass::kStandFront);
    ASSERT_NE(select->GetNameChangeDialog(), nullptr);
    select->GetNameChangeDialog()->SetEditText("Renamed");
    // Stands in for the click on OK. The text has to be set first, and the Update that follows
    // gives the sheet a frame in which to act on the result.
    select->GetNameChangeDialog()->SetResult(CUIChildDlg::kOk);
    select->Update(0.0);
    ASSERT_TRUE(Pump([] { return std::string(GetGateCharacterSlots()[3].name) == "Renamed"; }));
    EXPECT_EQ(select->GetNameChangeDialog(), nullptr);

    // The feature switch is reached through Instance() and outlives the fixture, so the feature is
    // set to 0 before later tests run.
    features.SetFeatureForVersions(SelectPlayerSheetClass3::kNameChangeFeature, 0, {0});
    features.SetVersionKey("");
    // One 0xA002 for id 102 and none for 103 proves that the delete asked for while busy was
    // dropped rather than queued.
    const std::vector<FakeMessage> expected = {
        {0xA002, fixtures::CharacterIdBody(102)},
        {0xA004, fixtures::CharacterIdBody(101)},
        {0xA003, fixtures::CharacterIdBody(101)},
        {0xE007, fixtures::RenameBody(103, "Renamed")},
    };
    EXPECT_EQ(Requests(), expected);
}

TEST_F(CharacterSheetTest, SealAnswersShowTheirGateErrors) {
    EnterWithCharacters(2);
    // Expected code for each answer. From -1100 to -1102 and for -1113 and -1114 the code is the
    // negated result minus 1081, so -1114 gives 33. -1115 and -1117 pass through unchanged, and -1
    // shares 19 with -1100. An id that is not in the list gives 20 whatever the result, even for
    // 0.
    struct Case {
        int32_t result;
        uint32_t id;
        int32_t code;
    } cases[] = {
        {-1114, 100, 33},    {-1113, 100, 32},    {-1102, 100, 21}, {-1101, 100, 20},
        {-1117, 100, -1117}, {-1115, 101, -1115}, {-1100, 100, 19}, {-1, 101, 19},
        {-1114, 999, 20},    {0, 999, 20},        {0, 0, 20},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison demands exactly one error per answer.
        screens.loginErrors.clear();
        select->OnSealAnswer(c.result, c.id);
        EXPECT_EQ(screens.loginErrors, std::vector<int32_t>{c.code}) << c.result << " " << c.id;
    }
    EXPECT_EQ(GetGateCharacterSlots()[0].state, 0u) << "errors leave the slots";

    // -1112 to 0xA004 keeps the id and value for the window's confirmation.
    select->SelectSlotById(101, PlayerDisplayClass::kStandFront);
    // The value needs more than 32 bits, so a cut to 32 bits would show up as 0x23456789. The
    // pending seal is reported only while its own character is selected; with id 100 selected the
    // value reads 0.
    select->OnSealStartAnswer(-1112, 101, 0x123456789ull);
    EXPECT_TRUE(select->IsSealPendingSelected());
    EXPECT_EQ(select->GetSealPendingValue(), 0x123456789ull);
    select->SelectSlotById(100, PlayerDisplayClass::kStandFront);
    EXPECT_FALSE(select->IsSealPendingSelected());
    EXPECT_EQ(select->GetSealPendingValue(), 0u);
}

TEST_F(CharacterSheetTest, CharacterIndexStartsTheGameOnceTheListHasCome) {
    EnviornmentSystemClass environment;
    // The variable counts from 1: 2 means slot 1, which holds id 101. Zero means that no start is
    // asked for.
    variables.SetFloat("CharacterIndex", 2.0f);
    SetCharacters(3);
    // The steps of EnterWithCharacters are spelled out here, because an Update has to run between
    // entering and the arrival of the list.
    select->Enter();
    EXPECT_FALSE(environment.IsFixedTimeMode()) << "the selection scene keeps its own light";
    select->Update(0.0);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kNone) << "the waiting box holds it";
    EXPECT_EQ(variables.GetFloat("CharacterIndex"), 2.0f);

    LoadList();
    select->Update(0.0);
    EXPECT_EQ(select->GetSelectedSlot(), 1);
    EXPECT_EQ(g_SelectedCharacterNumber, 101);
    EXPECT_EQ(screens.steps, std::vector<int32_t>{kMapLoginStep});
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeSheet);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kConnectGame);
    EXPECT_EQ(variables.GetFloat("CharacterIndex"), 0.0f);
    EXPECT_TRUE(environment.IsFixedTimeMode()) << "back on for the game";

    // Cleared so that kNone below speaks for the second Update alone. Index 5 has no character
    // among three; it starts nothing, yet the variable is still set to 0, so the request is not
    // tried again each frame.
    g_ScreenChangeRequest.Clear();
    variables.SetFloat("CharacterIndex", 5.0f);
    select->Update(0.0);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kNone);
    EXPECT_EQ(variables.GetFloat("CharacterIndex"), 0.0f);
}

// The program folder has no "ui.prf": the scene still applies the cleared preference, so the fog of the
// scene before does not stay.
TEST_F(CharacterSheetTest, WithoutItsPreferenceFileTheSceneAppliesTheClearedOne) {
    EnviornmentSystemClass environment;
    // Non-zero fog first, or the zeros below would prove nothing. No login is needed, since Enter
    // itself applies the preference.
    environment.SetBaseFog(0.3f, 0.6f);
    SetCharacters(1);
    select->Enter();
    EXPECT_EQ(environment.GetBaseFogStart(), 0.0f);
    EXPECT_EQ(environment.GetBaseFogEnd(), 0.0f);
}

TEST_F(CharacterSheetTest, CreationSendsThirtyOneBytesAndTheAnswerFillsTheFirstFreeSlot) {
    // Three characters take slots 0 to 2, which leaves slot 3 as the first free one.
    EnterWithCharacters(3);
    screens.sheetId = kCreateSheetId;
    // The look is set on the other sheet and still ends up in the request, so the creation sheet
    // does not hold it itself.
    choice->SetLook(0x30414);
    create->Enter();
    // Both values lie outside their range on purpose: face -1 wraps to 5 and hair 20 wraps to 0,
    // and the request must carry the wrapped numbers.
    create->SetFace(-1);
    create->SetHair(20);
    create->SetStartPlace(191);
    create->SetNameText("Newcomer");
    create->SendCreateRequest();
    create->SendCreateRequest();  // busy: nothing more goes out
    ASSERT_TRUE(Pump([] { return GetGateCharacterSlots()[3].present != 0; }));

    EXPECT_EQ(
        Requests(),
        (std::vector<FakeMessage>{{0xA001, fixtures::CreateRequestBody("Newcomer", 0x30414, 5, 0, 191)}}));
    const GateCharacterSlot& slot = GetGateCharacterSlots()[3];
    EXPECT_EQ(std::string(slot.name), "Newcomer");
    EXPECT_EQ(slot.typeWord, 0x30414u);
    EXPECT_EQ(slot.level, 1);
    EXPECT_EQ(slot.appearance2, 5) << "face";
    EXPECT_NE(select->GetPreview(3)->GetEntity(), nullptr);
    EXPECT_FALSE(create->IsBusy());
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kSelectPlayer);
    // The chosen face, 5 until now, is back at 0 after a successful creation.
    EXPECT_EQ(create->GetFace(), 0);
}

TEST_F(CharacterSheetTest, TheRecordCutsTheNameAndZeroesTheRestOfItsField) {
    // Of the 26 letters the first 15, A to O, are kept. Building the string from the iterators
    // keeps zero bytes, so the padding is compared too.
    const auto record =
        PlayerCreateSheet::BuildCreateRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0x3803C, 2, 19, -1);
    const std::string expected = fixtures::CreateRequestBody("ABCDEFGHIJKLMNO", 0x3803C, 2, 19, -1);
    EXPECT_EQ(std::string(record.begin(), record.end()), expected);
}

TEST_F(CharacterSheetTest, FaceAndHairWrapAround) {
    struct Case {
        int32_t index, face, hair;
    } cases[] = {{-1, 5, 19}, {6, 0, 6}, {20, 0, 0}, {3, 3, 3}, {19, 0, 19}};
    for (const Case& c : cases) {
        create->SetFace(c.index);
        create->SetHair(c.index);
        EXPECT_EQ(create->GetFace(), c.face) << c.index;
        EXPECT_EQ(create->GetHair(), c.hair) << c.index;
    }
}

TEST_F(CharacterSheetTest, ZoomStopsAtTheRaceLimitAndResetsExactly) {
    struct Case {
        uint32_t look;
        int setting;
        int steps;
    } cases[] = {{0x30104, 1, 61}, {0x3020C, 2, 61}, {0x30414, 3, 51}, {0x3081C, 4, 61},
                 {0x3803C, 5, 61}, {0x3202C, 6, 61}, {0x31024, 7, 61}};
    for (const Case& c : cases) {
        choice->SetLook(c.look);
        EXPECT_EQ(PlayerCreateSheet::RaceSettingOf(c.look), c.setting);
        // A reference into the shared scene, so the zoom moves this very point; the copy below
        // keeps the starting position.
        D3DXVECTOR3& eye = world.scene.points[static_cast<size_t>(GateSceneAccess::RaceEye(c.setting))];
        // At this size a float's X can only change in steps of 0.125, so walking the zoom back
        // would gather rounding errors. The byte comparison below holds only if the reset restores
        // the exact position.
        eye = D3DXVECTOR3(1410847.5f, 7928.53f, 592193.81f);
        const D3DXVECTOR3 before = eye;
        for (int i = 0; i < 100; ++i) create->ZoomIn();
        EXPECT_EQ(create->GetCameraSteps(), c.steps) << c.look;
        EXPECT_NE(eye, before);
        // Presses beyond the limit are not stored up: after 100 zooms in, a single zoom out
        // already leaves 60 of 61 steps.
        create->ZoomOut();
        EXPECT_EQ(create->GetCameraSteps(), c.steps - 1);
        create->RotateLeft();
        create->ResetZoom();
        EXPECT_EQ(std::memcmp(&eye, &before, sizeof(eye)), 0) << "back exactly where it was";
        EXPECT_EQ(create->GetCameraSteps(), 0);
        EXPECT_EQ(create->GetYaw(), 0.0f);
    }
    // A look that belongs to none of the seven settings gives 0.
    EXPECT_EQ(PlayerCreateSheet::RaceSettingOf(0x40100), 0);
    EXPECT_EQ(PlayerCreateSheet::RaceSettingOf(0x30001), 0);
}

TEST_F(CharacterSheetTest, AHeldZoomStepsEveryFrameAfterThreeTenthsOfASecond) {
    choice->SetLook(0x30104);
    create->StartZoomIn();
    // Holding is timed by the test clock: 0.2 seconds is too short, while 0.2 plus 0.8 is past the
    // delay. From then on each Render takes one step although the clock stands still, so three
    // calls give three steps.
    Env().clock.Advance(0.2);
    create->Render(0.0);
    EXPECT_EQ(create->GetCameraSteps(), 0);
    Env().clock.Advance(0.8);
    for (int i = 0; i < 3; ++i) create->Render(0.0);
    EXPECT_EQ(create->GetCameraSteps(), 3);

    // A wheel step ends the hold and takes one step of its own.
    create->OnMouseWheel(1);
    EXPECT_FALSE(create->IsZoomInHeld());
    EXPECT_EQ(create->GetCameraSteps(), 4);
    create->OnMouseWheel(-1);
    // The hold has ended, so this frame adds nothing: 4 minus the one wheel step stays 3.
    create->Render(0.0);
    EXPECT_EQ(create->GetCameraSteps(), 3);

    create->StartZoomOut();
    Env().clock.Advance(1.0);
    // Three of the five frames bring the count from 3 to 0; the others must not take it below
    // zero.
    for (int i = 0; i < 5; ++i) create->Render(0.0);
    EXPECT_EQ(create->GetCameraSteps(), 0);
    EXPECT_FALSE(create->IsZoomOutHeld()) << "the hold ends at zero";
}

TEST_F(CharacterSheetTest, RefusedCreationShowsItsTextAndKeepsTheSheet) {
    struct Case {
        int32_t result, text;
    } cases[] = {{-100, 1000001}, {-5, 1000006}};
    for (const Case& c : cases) {
        // Called directly with the gate's refusal, so no connection is needed. Each result has its
        // own text, and no screen change may be requested, which keeps the player on the creation
        // sheet.
        create->OnCreateFailed(c.result);
        EXPECT_EQ(Env().BoxTexts().back(), Env().Text(c.text));
        EXPECT_FALSE(create->IsBusy());
    }
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kNone);
}

}  // namespace
