// The game master's penalty window over the sample's layout and a small penalty table: its reason list,
// the target's name, and the send step's checks, with the request arriving at a scripted server byte
// for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChannelChatWorld.h"
#include "core/ByteReader.h"
#include "fixtures/TableWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/ChatLayouts.h"
#include "support/FakeGameServer.h"
#include "tables/CBlackPointTable.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CUIGMBlackPoint.h"

namespace {

using chattest::ChatTestWorld;

// The byte at 4 is the code that the request carries, 7 for Spam and 9 for Cheat, and differs from
// the row's id. The numbers at 8 and 12 are the lowest and highest points allowed. The crime table
// is written without rows.
void WritePenaltyTable(const std::string& folder) {
    testsupport::TableWriter table(CBlackPointTable::kBlackPointSize);
    table.Add().I32(0, 1).U8(4, 7).I32(8, 1).I32(12, 10).Text(16, 256, "Spam");
    table.Add().I32(0, 2).U8(4, 9).I32(8, 5).I32(12, 50).Text(16, 256, "Cheat");
    table.WriteTo(folder + "/data/BlackPoint.bin");
    testsupport::TableWriter crimes(CBlackPointTable::kCrimeSize);
    crimes.WriteTo(folder + "/data/Crime.bin");
}

chattest::ChatWorldOptions PenaltyOptions() {
    chattest::ChatWorldOptions options;
    options.features = {84, 85, 71};
    options.texts = {
        {1900060, "pt"}, {1900061, "- reason -"}, {1900063, "Out of range."}, {10003, "Cancelled."}};
    // Runs before the windows are made, so the layout and both tables are in place when the
    // penalty window is built from them.
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/Gm_Score.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmScoreLayout());
        WritePenaltyTable(folder);
    };
    return options;
}

class PenaltyWorld : public ::testing::Test {
protected:
    // Bob is put into the graph and chosen as target before the window is opened and drawn; the
    // first test reads his name from the window without drawing it again.
    void SetUp() override {
        chat = std::make_unique<ChatTestWorld>(PenaltyOptions());
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        const HalixID2 key(0x30100, 1234);
        D3DXVECTOR3 pos(1100, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
        bob.Setup(&key, name.c_str(), &pos, &rot, &scale, 0, StateID(0x60006));
        chat->world.graph.AddEntity(&bob);
        chat->player.GetBioticTarget().SetCurrentTarget(key);
        window = chat->Window<CUIGMBlackPoint>(CUIGMBlackPoint::kWindowId);
        ASSERT_NE(window, nullptr);
        chat->manager->OpenWindowById(CUIGMBlackPoint::kWindowId, 0);
        window->Draw();
    }
    // Members are destroyed in reverse order, so bob goes before the world in chat. He has to
    // leave the graph here, or the graph would be left with a pointer to a destroyed player.
    void TearDown() override {
        chat->world.graph.RemoveEntity(&bob);
        ResetMessageFunctions();
    }

    std::string SystemText() const {
        std::string text;
        for (const std::string& row : chat->Rows(CSystemChatWindow::kWindowId)) text += row + "|";
        return text;
    }
    std::string ControlText(int index) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(window->GetControl(index));
        return box ? box->GetText() : "<none>";
    }
    // The requested number of messages is waited for, then another 50 ms pass, so that a message
    // too many has time to arrive and a check for exactly one means something.
    std::vector<testsupport::FakeMessage> Sent(size_t wait) {
        disposer.ReceivePackets(3);
        if (wait) server.WaitForMessages(wait);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return server.Received();
    }

    std::string name = "Bob";
    std::unique_ptr<ChatTestWorld> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    CPlayer bob;
    CUIGMBlackPoint* window = nullptr;
};

TEST_F(PenaltyWorld, TheReasonsAndTheTargetShow) {
    auto* combo = dynamic_cast<CUIControlComboBox*>(window->GetControl(CUIGMBlackPoint::kReasons));
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> rows;
    for (int i = 0; i < combo->GetList()->GetRowCount(); ++i)
        rows.emplace_back(combo->GetList()->GetRowText(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"- reason -", "Spam <1pt ~ 10pt>", "Cheat <5pt ~ 50pt>"}));
    EXPECT_EQ(window->GetSelectedReason(), 0);
    EXPECT_EQ(ControlText(CUIGMBlackPoint::kNameText), "Bob");
    EXPECT_EQ(ControlText(CUIGMBlackPoint::kPointsText), "0");
}

TEST_F(PenaltyWorld, OnlyPointsWithinTheReasonsRangeLeaveAndTheWindowThenCloses) {
    window->SetPointsText("7");
    window->Send();  // no reason chosen: only the click
    window->SelectReason(2);
    window->SetPointsText("");
    window->Send();  // nothing typed
    // Cheat allows 5 to 50, so 4 and 51 lie just outside and x5 is not a number. Each adds one
    // chat line and empties the field, while the two tries above, without a reason and without
    // points, add none.
    for (const char* typed : {"4", "51", "x5"}) {
        window->SetPointsText(typed);
        window->Send();
        EXPECT_EQ(window->GetPointsText(), "") << typed;
    }
    EXPECT_EQ(SystemText(), "Out of range.|Out of range.|Out of range.|");
    EXPECT_TRUE(chat->manager->IsWindowOpen(CUIGMBlackPoint::kWindowId));

    // 50 is the upper limit itself and is accepted.
    window->SetPointsText("50");
    window->Send();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u) << "the refused sends left nothing";
    EXPECT_EQ(sent[0].id, CUIGMBlackPoint::kPenaltyRequest);
    ByteWriter body;
    // The name fills a fixed 21 bytes, followed by the code from the table, 9, and not the chosen
    // row 2, and then by the points as 32 bits.
    body.FixedString("Bob", 21).U8(9).I32(50);
    EXPECT_EQ(sent[0].body, std::string(body.Bytes().begin(), body.Bytes().end()));
    EXPECT_FALSE(chat->manager->IsWindowOpen(CUIGMBlackPoint::kWindowId));
}

TEST_F(PenaltyWorld, ALongTargetNameIsCutToTwentyCharacters) {
    // Bob leaves the graph before he is set up again under the 25-letter name. The draw after that
    // lets the window take over the new name.
    chat->world.graph.RemoveEntity(&bob);
    name = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    const HalixID2 key(0x30100, 1234);
    D3DXVECTOR3 pos(1100, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
    bob.Setup(&key, name.c_str(), &pos, &rot, &scale, 0, StateID(0x60006));
    chat->world.graph.AddEntity(&bob);
    window->Draw();
    window->SelectReason(1);
    window->SetPointsText("1");
    window->Send();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    ByteWriter body;
    // Twenty letters are kept, so the 21-byte field still ends in a zero.
    body.FixedString("ABCDEFGHIJKLMNOPQRST", 21).U8(7).I32(1);
    EXPECT_EQ(sent[0].body, std::string(body.Bytes().begin(), body.Bytes().end()));
}

}  // namespace
