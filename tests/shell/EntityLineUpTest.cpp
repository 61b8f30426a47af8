// The game master's line-up tool in the running client: the templates of one kind come into the scene ten
// a frame, and the row waits for their models before it is set out.
#include <gtest/gtest.h>

#include <memory>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/EntityLineUp.h"
#include "shell/GameClientManagerClass.h"
#include "support/HeadlessClient.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "world/SceneGraphClass.h"

namespace {

TEST(EntityLineUp, TemplatesOfOneKindComeTenAFrameAndTheRowWaitsForItsModels) {
    SetClientLogToStderr(false);
    auto client = std::make_unique<testsupport::HeadlessClient>();
    ASSERT_TRUE(client->Manager()->IsReady());
    // Twelve templates with the first left out make eleven, one more than a frame's ten, so a
    // second Update still has a template to bring in.
    for (uint32_t n = 1; n <= 12; ++n) client->AddEntityScript(0x40000 | n);
    client->AddEntityScript(0x60001);  // scenery: not a kind the tool makes
    client->AddEntityScript(0x30081);
    ASSERT_TRUE(
        client->CreateLocalPlayer(testsupport::HeadlessClient::Character(0x30081, 7, "gm", 1000, 1000)));
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    ASSERT_NE(graph, nullptr);

    EntityLineUp lineUp;
    EXPECT_EQ(EntityLineUp::GetInstance(), &lineUp);
    // Start takes the kind, then zero-based first and last indices, both included: 1 to 11 covers
    // 0x40002 to 0x4000C. It returns 0 when accepted and 1 when refused.
    EXPECT_EQ(lineUp.Start(4, 1, 11), 0);
    // The count covers every template of the kind, not just the chosen range.
    EXPECT_EQ(lineUp.GetNameCount(), 12u);
    EXPECT_EQ(lineUp.Start(4, 0), 1) << "one line-up at a time";
    EXPECT_EQ(lineUp.Remove(4, 0), 1) << "no removal while it runs";

    // Serials count from the first index taken, not from the template number: 0x40002 gets
    // kFirstSerial + 0 and 0x4000B gets kFirstSerial + 9.
    const auto made = [&](uint32_t n) {
        return graph->FindEntity(HalixID2(0x40000 | n, EntityLineUp::kFirstSerial + n - 2)) != nullptr;
    };
    lineUp.Update();
    EXPECT_FALSE(graph->FindEntity(HalixID2(0x40001, EntityLineUp::kFirstSerial)))
        << "the first index is 1: the first template is left out";
    for (uint32_t n = 2; n <= 11; ++n) EXPECT_TRUE(made(n)) << n;
    // Template 12 is still to come, but the ten already made have no loaded models in this client,
    // so this frame adds nothing.
    lineUp.Update();
    EXPECT_FALSE(made(12)) << "the row is not placed before its models load";

    // The busy state belongs to each object: this one starts although lineUp is still waiting.
    // Kind 6 is accepted by Start, yet its template yields no entity, so there is no model to wait
    // for and the second Update ends the run.
    EntityLineUp scenery;
    EXPECT_EQ(scenery.Start(6, 0), 0);
    scenery.Update();
    EXPECT_FALSE(graph->FindEntity(HalixID2(0x60001, EntityLineUp::kFirstSerial)));
    scenery.Update();
    EXPECT_FALSE(scenery.IsActive()) << "every template taken";
    EXPECT_EQ(scenery.Remove(6, 0), 0);

    client.reset();
    SetClientLogToStderr(true);
}

// The staff types the tool's commands: kind, then first and last together or neither.
TEST(EntityLineUp, TheTypedCommandsStartTheToolAndRefuseAHalfRange) {
    SetClientLogToStderr(false);
    auto client = std::make_unique<testsupport::HeadlessClient>();
    ASSERT_TRUE(client->Manager()->IsReady());
    for (uint32_t n = 1; n <= 4; ++n) client->AddEntityScript(0x40000 | n);
    client->AddEntityScript(0x30081);
    ASSERT_TRUE(
        client->CreateLocalPlayer(testsupport::HeadlessClient::Character(0x30081, 7, "gm", 1000, 1000)));
    auto* hero = dynamic_cast<CPlayer*>(SceneGraphClass::GetInstance()->GetLocalPlayer());
    ASSERT_NE(hero, nullptr);
    hero->SetGrade(250);

    CTextTable words{"nodata"};
    testsupport::AddText(words, 110057, "lineup");
    testsupport::AddText(words, 110059, "lineupnpc");
    testsupport::AddText(words, 110058, "lineupdel");
    CTextTable* const saved = g_pTextTable;
    // The test's words need to be global only while the command manager is built; the commands
    // typed below still match once the former table is back.
    g_pTextTable = &words;
    CSlashCommandMgr slash(nullptr);
    g_pTextTable = saved;

    EntityLineUp lineUp;
    // These run while the tool is idle, so an inactive tool afterwards proves the refusal: no
    // kind, a first without a last, a negative kind, a negative first.
    for (const char* refused : {"lineup", "lineup 4 1", "lineup -4", "lineup 4 -1 2"}) {
        slash.ExecuteCommand(refused, nullptr);
        EXPECT_FALSE(lineUp.IsActive()) << refused;
    }
    slash.ExecuteCommand("lineup 4 1 2", nullptr);
    EXPECT_TRUE(lineUp.IsActive());
    EXPECT_EQ(lineUp.GetNameCount(), 4u);
    lineUp.Update();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    EXPECT_NE(graph->FindEntity(HalixID2(0x40002, EntityLineUp::kFirstSerial)), nullptr);
    EXPECT_EQ(graph->FindEntity(HalixID2(0x40004, EntityLineUp::kFirstSerial + 2)), nullptr)
        << "past the last";

    slash.ExecuteCommand("lineupdel 4", nullptr);
    EXPECT_TRUE(lineUp.IsActive()) << "no removal while it runs";
    EXPECT_NE(graph->FindEntity(HalixID2(0x40002, EntityLineUp::kFirstSerial)), nullptr);

    // The newest object becomes the one the commands reach, so this starts even though lineUp is
    // still active.
    EntityLineUp npcs;
    slash.ExecuteCommand("lineupnpc 4", nullptr);
    EXPECT_TRUE(npcs.IsActive()) << "the monster-and-NPC word starts the tool too";

    client.reset();
    SetClientLogToStderr(true);
}

}  // namespace
