// Learning, lowering and resetting skills on the local player's manager, the learning family's
// messages and the skill and effect tooltips. Faked: what is sent (the send seam), the chat and the
// windows above the skills (their hooks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/SkillLearnBuilders.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/SkillTables.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillLearnMessages.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseCheckHooks.h"
#include "skill/SkillWindowHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;
namespace sk = testsupport::skills;

namespace skill_learning_test {

// The numbers in the comments beside these ids are not looked up anywhere. They restate what
// WriteTables puts into the skill and tree tables, so a changed kind, range or tree has to be
// changed in both places.
constexpr uint16_t kStrike = 101;    // kind 8, range 500: tree 1 (the base tree of the class)
constexpr uint16_t kAura = 102;      // kind 5 (upkeep), tree 1 after the strike
constexpr uint16_t kRush = 201;      // kind 8, tree 2 (the class's own tree)
// In hexadecimal this is 0x9007, the same id the writer test at the end uses for a skill whose
// body carries text.
constexpr uint16_t kBanner = 36871;  // a guild skill
// Class code bit 1 set: tier 2, own tree 2, base tree 1.
constexpr uint32_t kPlayerType = 0x30002;

using Line = CSkillSlotManager::TooltipLine;

// A player whose id and position are set directly, without any spawn message. The 7 in its id
// matters later: SetGuild(7, ...) makes this player the guild master, while SetGuild(9, ...) names
// somebody else.
class LearningPlayer : public CPlayer {
public:
    LearningPlayer() {
        m_ID = HalixID2(kPlayerType, 7);
        m_Position = D3DXVECTOR3(1000.0f, testsupport::FlatGround::kGround, 1000.0f);
    }
};

// One message caught at the send seam. The body is a copy of the payload, so it can still be
// compared after the call that sent it has returned.
struct Sent {
    uint16_t id;
    std::string body;
};

// Each test gets fresh tables, a local player and its skill manager. Requests leave through the
// send hook into `sent`, replies come in through Read, and the effects show up in the manager, the
// player's stats, the recorded chat and the window hooks.
class SkillLearningTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        // The slot hooks and the tables are in place before the player is built, because the
        // player supplies the manager under test and that manager works from those tables.
        InstallSkillSlotHooks();
        WriteTables();
        player = std::make_unique<LearningPlayer>();
        world.graph.AddEntity(player.get());
        // The message readers get no player or manager as an argument, only a packet. What they
        // change is the local player's, so the graph must know which entity that is.
        world.graph.SetLocalPlayerKey(player->GetID());
        skills = player->GetSkillSlotManager();
        ASSERT_NE(skills, nullptr);
        ASSERT_NE(player->GetStats(), nullptr);
        player->GetStats()->m_Level = 20;
        player->GetStats()->m_SkillPoints = 3;
        // The hook sees only a bare pointer, so the size has to come from the message id: 2 bytes
        // for 0x1601 and 0x1609, 13 for 0x160B. With another id the message is still recorded, but
        // its body is empty, so a test for a new message needs its size added here.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            const auto* bytes = static_cast<const char*>(payload);
            const size_t size = id == 0x1601 || id == 0x1609 ? 2 : id == 0x160B ? 13 : 0;
            // The message is recorded before the result is returned, so an attempt that sendResult
            // turns into a failure still appears in `sent`.
            sent.push_back({id, bytes ? std::string(bytes, size) : ""});
            return sendResult;
        };
        SkillWindowHooks& hooks = GetSkillWindowHooks();
        hooks.removeSkillIcons = [this](uint16_t id) { removedIcons.push_back(id); };
        hooks.setGuildSkillPoints = [this](int32_t points) { guildPoints = points; };
        hooks.refreshGuildSkills = [this] { ++guildRefreshes; };
        // Set to do nothing so that tests which don't count icon redraws can still trigger them.
        // The test for enabling guild skills replaces it with a counter.
        hooks.refreshGuildSkillIcons = [] {};
    }
    void TearDown() override {
        // The graph holds a plain pointer to the player, so the entity leaves the graph before it
        // is destroyed.
        world.graph.RemoveEntity(player.get());
        player.reset();
        // The hooks are global and their lambdas capture this fixture. Left in place, they would
        // write into a destroyed object when the next test sends something.
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        GetSkillWindowHooks() = SkillWindowHooks{};
        GetSkillUseCheckHooks() = SkillUseCheckHooks{};
        // Taken back only after the player is gone, so the hooks cover the whole life of the
        // player and its manager.
        CBiotic::SetSkillSlotHooks({});
        ResetMessageFunctions();
        // The global must stop pointing at textTable here, because that member is destroyed with
        // the fixture right after TearDown.
        g_pTextTable = savedTexts;
        LoadSkillTables(nullptr, nullptr);
        LoadSkillTree(nullptr);
        SetClientLogToStderr(true);
    }

    // Writes small binary tables into the temporary directory and loads them by path. The values
    // are chosen so that each one can be recognised in a tooltip, for example "does 3" for the
    // fourth level record.
    void WriteTables() {
        std::vector<TableRecordBuilder> records, levels;
        auto add = [&](uint16_t id, const char* name, uint8_t kind, int32_t range) {
            sk::SkillFields s;
            s.id = id;
            s.textA = name;
            s.kind = kind;
            s.range = range;
            records.push_back(sk::SkillRecord(s));
            TableRecordBuilder level = sk::SkillLevelRecord(id);
            // Seven level records, indexed from 0. The required player level rises by 5 from 10,
            // so index 0 needs 10, index 3 needs 25 and index 6 needs 40.
            for (int n = 0; n < 7; ++n) {
                sk::SkillLevelFields f;
                f.requiredLevel = static_cast<uint8_t>(10 + 5 * n);
                // The tooltip tests see this value as "Mana:40", and furtherTime as "Upkeep:7" on
                // the aura, whatever the field names suggest.
                f.leadTime = 40;
                f.castTime = 1200;
                f.castTime2 = 300;
                f.furtherTime = 7;
                f.duration = 15000;
                f.coolDown = 3000;
                // Two strings are added per level, so after the second push the effect text is the
                // last but one entry and the skill text is the last.
                levelTexts.push_back("effect " + std::to_string(n));
                levelTexts.push_back("does " + std::to_string(n));
                f.effectText = levelTexts[levelTexts.size() - 2];
                f.skillText = levelTexts.back();
                sk::SetLevel(level, n, f);
            }
            levels.push_back(level);
        };
        // Four skills with seven levels and two texts each make 56 strings. Reserving 64 keeps the
        // vector from reallocating, so a reference into an earlier entry stays valid while later
        // ones are added. A fifth skill would make 70 and need a larger reserve.
        levelTexts.reserve(64);
        add(kStrike, "Strike", 8, 500);
        add(kAura, "Aura", 5, 0);
        add(kRush, "Rush", 8, 0);
        add(kBanner, "Banner", 16, 0);
        ASSERT_TRUE(LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str()));
        // The arguments are the tree, the skill and the skill it depends on, with 0 for none. The
        // aura depends on the strike, which the lowering test relies on. The banner is in no tree
        // at all.
        std::vector<TableRecordBuilder> tree = {
            sk::TreeRecord(1, kStrike, 0), sk::TreeRecord(1, kAura, kStrike), sk::TreeRecord(2, kRush, 0)};
        ASSERT_TRUE(
            LoadSkillTree(WriteRecords(dir.Path(), "skilltree.bin", kSkillTreeRecordSize, tree).c_str()));
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        const std::pair<int, const char*> table[] = {{6301, "lv"},
                                                     {8001, "Upkeep"},
                                                     {8003, "Cast"},
                                                     {8004, "Cool"},
                                                     {8006, "Lasts"},
                                                     {8007, "Mana"},
                                                     {8008, "Reach"},
                                                     {8009, "Left"},
                                                     {8010, "Next"},
                                                     {8012, "sec"},
                                                     {8013, "Needs"},
                                                     {4341, "bonus gone"},
                                                     {4342, "cannot lower"},
                                                     {1905171, "not in a war zone"},
                                                     {1905172, "guild level too low"},
                                                     {1905174, "not enough money"},
                                                     {1905176, "no guild points"},
                                                     {1905190, "give both"},
                                                     {3048, "Guild level"},
                                                     {1905177, "Learn for"},
                                                     {1905178, "Points"},
                                                     {1905179, "Items"},
                                                     {1905187, "Costs"},
                                                     {205, "gold"},
                                                     {1100003, "pcs"}};
        for (const auto& [id, text] : table) texts.AppendRecord(testsupport::tables::TextRecord(id, text));
        texts.WriteTo(dir.Join("Text.bin"));
        dir.Write("UIText.bin", "");
        textTable = std::make_unique<CTextTable>(dir.Path().c_str());
        // The previous table is kept so that TearDown can put it back. CTextTable reads from the
        // directory, so both text files are written before it is constructed.
        savedTexts = g_pTextTable;
        g_pTextTable = textTable.get();
    }

    // Puts a skill straight into the manager, which takes over the allocated object. The returned
    // pointer comes from FindSkill, so a test always holds the manager's own entry, even for an id
    // that was learned before. Learning an id again gives it the new level and bonus, as the loops
    // over cases need.
    LearnedSkill* Learn(uint16_t id, uint8_t level, uint8_t bonus = 0) {
        skills->AddLearnedSkill(new LearnedSkill(id, level, bonus));
        return skills->FindSkill(id);
    }
    // Passes a raw body to a registered reader as if it had arrived from the server. The packet
    // refers to the body's data, so the string must outlive the call, which a temporary in the
    // call expression does.
    static void Read(int (*reader)(CPacketReader*), const std::string& body) {
        CPacketReader packet(static_cast<int>(body.size()), body.data());
        reader(&packet);
    }
    static std::vector<std::string> Texts(const std::vector<Line>& lines) {
        std::vector<std::string> out;
        for (const Line& l : lines) out.push_back(l.text);
        return out;
    }

    testsupport::FlatEntityWorld world;
    TempDir dir;
    std::vector<std::string> levelTexts;
    std::unique_ptr<CTextTable> textTable;
    CTextTable* savedTexts = nullptr;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    std::unique_ptr<LearningPlayer> player;
    // Owned by the player, so it is no longer valid once TearDown has reset the player.
    CSkillSlotManager* skills = nullptr;
    std::vector<Sent> sent;
    std::vector<uint16_t> removedIcons;
    // Starts at -1, a value no test stores, so a count that was never delivered can't be mistaken
    // for 0 points.
    int32_t guildPoints = -1;
    int guildRefreshes = 0;
    int sendResult = 0;
};

// Each case changes one condition against the first, which passes them all. The strike is not
// learned yet, so its level record 0 applies and needs player level 10: level 20 passes and level
// 9 is refused.
TEST_F(SkillLearningTest, ALearnRequestGoesOutOnlyWithPointsPrerequisitesAndNothingPending) {
    struct Case {
        const char* what;
        uint16_t skill;
        uint16_t points;
        uint8_t playerLevel;
        int sendResult;
        bool sent;
    } cases[] = {
        {"a new skill", kStrike, 3, 20, 0, true},
        {"no points left", kStrike, 0, 20, 0, false},
        {"below the level's required level", kStrike, 3, 9, 0, false},
        {"not in the class's trees", kBanner, 3, 20, 0, false},
        {"a send that fails", kStrike, 3, 20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // A result other than 0 is a refusal, and it still ends the pending state. Without this,
        // the first case's successful request would make every later case fail for the wrong
        // reason.
        skills->HandleLearnResult(1, 0, 0, 0, 0);  // clears the pending byte
        player->GetStats()->m_SkillPoints = c.points;
        player->GetStats()->m_Level = c.playerLevel;
        sendResult = c.sendResult;
        const bool went = skills->LearnSkill(c.skill);
        // A failed send counts as not learned and leaves nothing pending, since no reply would
        // ever come to clear it.
        EXPECT_EQ(went, c.sent && c.sendResult == 0);
        EXPECT_EQ(skills->IsLearnRequestPending(), went) << "pending only when the request went out";
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, 0x1601);
            EXPECT_EQ(sent[0].body, fixtures::LearnRequestBody(c.skill));
        } else if (c.sendResult == 0) {
            // Checked only when the send was set to succeed. In the failing case the seam has
            // already recorded the attempt, so `sent` is not empty there.
            EXPECT_TRUE(sent.empty());
        }
    }
    // A pending request holds further learning until its reply.
    sendResult = 0;
    // Starts again with nothing pending, so that the refusal checked below follows from the one
    // request made here.
    skills->HandleLearnResult(1, 0, 0, 0, 0);
    player->GetStats()->m_Level = 20;
    ASSERT_TRUE(skills->LearnSkill(kStrike));
    sent.clear();
    EXPECT_FALSE(skills->LearnSkill(kAura));
    EXPECT_TRUE(sent.empty());
}

TEST_F(SkillLearningTest, TheLearnReplyIsTheRegisteredReaderAndRaisesTheSkillOrReportsTheRefusal) {
    // Registration also fills in the Unflat_ function pointers that Read is given, so it has to
    // come before the first Read.
    EXPECT_EQ(RegisterSkillLearnMessages(), 4);
    Learn(kStrike, 1);
    ASSERT_TRUE(skills->LearnSkill(kStrike));
    EXPECT_EQ(sent.back().body, fixtures::LearnRequestBody(kStrike));

    // A cut reply is applied with its missing tail as zeros: 258 points arrive as their low byte.
    Read(Unflat_1601, fixtures::LearnReplyBody({0, kStrike, 2, 0, 258}).substr(0, 9));
    EXPECT_FALSE(skills->IsLearnRequestPending());
    EXPECT_EQ(skills->FindSkill(kStrike)->m_Level, 2);
    // 258 is 0x0102. The cut after nine bytes keeps only its low byte 0x02, and the missing bytes
    // read as zero, so 2 points are stored.
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 2);

    Read(Unflat_1601, fixtures::LearnReplyBody({0, kStrike, 2, 0, 2}));
    EXPECT_FALSE(skills->IsLearnRequestPending());
    EXPECT_EQ(skills->FindSkill(kStrike)->m_Level, 2);
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 2);

    // A skill learned for the first time is created; a negative count is no count of points.
    Read(Unflat_1601, fixtures::LearnReplyBody({0, kAura, 0, 0, -4}));
    ASSERT_NE(skills->FindSkill(kAura), nullptr);
    EXPECT_EQ(skills->FindSkill(kAura)->m_Level, 0);
    // The -4 ends up as 0 instead of wrapping round to a large unsigned number of points.
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 0);

    // A refusal is reported and changes nothing.
    ASSERT_TRUE(chat.lines.empty());
    // The refused reply carries level 4 and 9 points on purpose: both differ from the current 2
    // and 0, so the checks below would notice if either were applied.
    Read(Unflat_1601, fixtures::LearnReplyBody({-5, kStrike, 4, 0, 9}));
    EXPECT_EQ(chat.kinds, std::vector<int>{10});
    EXPECT_EQ(skills->FindSkill(kStrike)->m_Level, 2);
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 0);
}

TEST_F(SkillLearningTest, AGuildSkillReplyGoesToTheGuildPointsWithTheGuildFeatureOn) {
    RegisterSkillLearnMessages();
    player->GetStats()->m_SkillPoints = 3;
    Read(Unflat_1601, fixtures::LearnReplyBody({0, kBanner, 3, 1, 9}));
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 9) << "feature 98 off: an ordinary skill";
    // RemoveLearnedSkill hands the entry back to the caller, who must delete it. The skill is
    // removed so that the second half creates it anew under the guild rules.
    delete skills->RemoveLearnedSkill(kBanner);

    world.SetFeature(98, true);
    player->GetStats()->m_SkillPoints = 3;
    Read(Unflat_1601, fixtures::LearnReplyBody({0, kBanner, 3, 1, 9}));
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 3);
    EXPECT_EQ(guildPoints, 9);
    EXPECT_EQ(guildRefreshes, 1);
    const LearnedSkill* banner = skills->FindSkill(kBanner);
    ASSERT_NE(banner, nullptr);
    // The same reply is now read differently. Its 3 does not become the skill's level: a guild
    // skill is created at level 0 with m_NextLevel 1, and the 9 goes to the guild window while the
    // player's own 3 points stay.
    EXPECT_EQ(banner->m_Level, 0);
    EXPECT_EQ(banner->m_NextLevel, 1);
    EXPECT_EQ(banner->m_Enabled, 1);

    // 0x160C answers the guild skill reset: a refusal is ignored; flag 1 takes the guild skills (and only
    // them) away, and the remaining points are stored.
    Learn(kStrike, 1);
    // The arguments are the result, the flag and the remaining points. Result 1 refuses, so
    // neither the flag nor the 40 takes effect and the earlier 9 points remain.
    Read(Unflat_160C, fixtures::GuildSkillAnswerBody(1, 1, 40));
    EXPECT_EQ(guildPoints, 9);
    EXPECT_NE(skills->FindSkill(kBanner), nullptr);
    Read(Unflat_160C, fixtures::GuildSkillAnswerBody(0, 0, 30));
    EXPECT_EQ(guildPoints, 30);
    EXPECT_NE(skills->FindSkill(kBanner), nullptr) << "flag 0 keeps them";
    std::vector<uint32_t> removed;
    GetSkillRequestHooks().skillRemoved = [&removed](const LearnedSkill& s) {
        removed.push_back(s.m_SkillId);
    };
    Read(Unflat_160C, fixtures::GuildSkillAnswerBody(0, 1, 40));
    // The hook writes to a local vector and TearDown does not reset this set of hooks, so it is
    // cleared as soon as the message has been handled.
    GetSkillRequestHooks().skillRemoved = nullptr;
    EXPECT_EQ(guildPoints, 40);
    EXPECT_EQ(skills->FindSkill(kBanner), nullptr);
    EXPECT_NE(skills->FindSkill(kStrike), nullptr);
    EXPECT_EQ(removed, std::vector<uint32_t>{kBanner}) << "its quick-slot entries go with it";
}

TEST_F(SkillLearningTest, EnablingGuildSkillsMarksOnlyGuildSkillsAndRedrawsTheirIcons) {
    int iconRefreshes = 0;
    GetSkillWindowHooks().refreshGuildSkillIcons = [&iconRefreshes] { ++iconRefreshes; };
    // Both skills are switched off by hand first, so that an m_Enabled of 1 afterwards can only
    // come from the call under test.
    Learn(kBanner, 0)->m_Enabled = 0;
    Learn(kStrike, 1)->m_Enabled = 0;
    skills->EnableGuildSkills();
    EXPECT_EQ(iconRefreshes, 1);
    EXPECT_EQ(skills->FindSkill(kBanner)->m_Enabled, 1);
    EXPECT_EQ(skills->FindSkill(kStrike)->m_Enabled, 0) << "an ordinary skill is no guild skill";
}

TEST_F(SkillLearningTest, ABonusLevelMessageSetsTheBonusAndClearsItsExpiry) {
    RegisterSkillLearnMessages();
    LearnedSkill* strike = Learn(kStrike, 1);
    // A non-zero value, so that the 0 expected at the end shows the accepted message cleared it.
    strike->m_Value = 123456;
    Read(Unflat_1615, fixtures::BonusLevelBody(3, 2, kStrike));
    EXPECT_EQ(strike->m_BonusLevel, 0) << "a refusal";
    Read(Unflat_1615, fixtures::BonusLevelBody(0, 2, kStrike));
    EXPECT_EQ(strike->m_BonusLevel, 2);
    EXPECT_EQ(strike->m_Value, 0u);
}

// The second argument of LowerSkillLevel chooses the mode: -1 only asks whether the skill is at
// level 0 with a bonus and changes nothing, 0 does the lowering. Each successful lowering gives
// back one skill point, including the one that removes the skill.
TEST_F(SkillLearningTest, LoweringGivesAPointBackAndAtLevelZeroTakesTheSkillAway) {
    player->GetStats()->m_SkillPoints = 0;
    LearnedSkill* strike = Learn(kStrike, 2);
    EXPECT_FALSE(skills->LowerSkillLevel(kStrike, -1)) << "asking: not at level 0 with a bonus";
    EXPECT_TRUE(skills->LowerSkillLevel(kStrike, 0));
    EXPECT_EQ(strike->m_Level, 1);
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 1);
    EXPECT_TRUE(removedIcons.empty());

    Learn(kRush, 0, 2);
    // Level 0 with a bonus of 2 makes the question true. The entry must survive it, since the next
    // call still finds the skill and removes it, along with its bonus, its icons and one "bonus
    // gone" line.
    EXPECT_TRUE(skills->LowerSkillLevel(kRush, -1));
    EXPECT_TRUE(skills->LowerSkillLevel(kRush, 0));
    EXPECT_EQ(skills->FindSkill(kRush), nullptr);
    EXPECT_EQ(removedIcons, std::vector<uint16_t>{kRush});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"bonus gone"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});
    EXPECT_EQ(player->GetStats()->m_SkillPoints, 2);
    EXPECT_FALSE(skills->LowerSkillLevel(kRush, 0)) << "no longer learned";

    // A level-0 skill that others in its tree still need cannot be lowered; the refusal is said once.
    chat.lines.clear();
    chat.kinds.clear();
    Learn(kStrike, 0);
    EXPECT_TRUE(skills->CanLowerSkillWithMessage(kStrike)) << "no dependent learned";
    EXPECT_FALSE(skills->CanLowerSkillWithMessage(kBanner));
    EXPECT_TRUE(chat.lines.empty()) << "not learned: refused without a line";
    // The tree makes the aura depend on the strike, so learning it is the one change that turns
    // the answer above from true to false.
    Learn(kAura, 1);
    EXPECT_FALSE(skills->CanLowerSkillWithMessage(kStrike));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"cannot lower"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});
}

// Kind 1 clears tree 1, the base tree with the strike and the aura. Kind 2 clears tree 2, the
// class's own tree with the rush. Kind 3 is neither and leaves skills, queue and icons as they
// were.
TEST_F(SkillLearningTest, TheResetKindsTakeTheBaseTreeOrTheClassTree) {
    struct Case {
        int kind;
        std::vector<uint16_t> kept;
    } cases[] = {{1, {kRush}}, {2, {kStrike, kAura}}, {3, {kStrike, kAura, kRush}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (uint16_t id : {kStrike, kAura, kRush}) Learn(id, 1);
        ASSERT_EQ(skills->UseSkill(kStrike), 1) << "a use waits in the queue";
        removedIcons.clear();
        skills->ResetSkills(c.kind);
        std::vector<uint16_t> kept;
        for (uint16_t id : {kStrike, kAura, kRush})
            if (skills->FindSkill(id)) kept.push_back(id);
        EXPECT_EQ(kept, c.kept);
        // The queue is emptied by both real resets, not just when the queued skill is lost: kind 2
        // keeps the strike, yet its waiting use is dropped. Kind 3 leaves the use queued, and no
        // further case follows it.
        EXPECT_EQ(skills->GetFirstQueuedSkill() == -1, c.kind != 3);
        EXPECT_EQ(removedIcons.empty(), c.kind == 3) << "every reset takes the icons off the quick slots";
    }
}

// Without erasing, an ordinary skill stays in the manager at level 0; with erasing, its entry is
// gone. The guild skill survives both, so clearing it needs its own path, such as the reset
// answered by 0x160C.
TEST_F(SkillLearningTest, ClearingAllSkillsErasesOrKeepsThemAtLevelZero) {
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        Learn(kStrike, 3);
        Learn(kBanner, 0);
        skills->ClearAllSkills(erase);
        const LearnedSkill* strike = skills->FindSkill(kStrike);
        EXPECT_EQ(strike == nullptr, erase);
        if (strike) {
            EXPECT_EQ(strike->m_Level, 0);
        }
        EXPECT_NE(skills->FindSkill(kBanner), nullptr) << "guild skills are not ordinary skills";
    }
}

TEST_F(SkillLearningTest, TheSkillTooltipListsItsLinesInOrder) {
    // Level 2 and bonus 1 select level record 3. The title counts from one and says 4lv, the
    // required level is 10 + 5 * 3 = 25, the text is "does 3" and the next one "does 4". Range 500
    // is shown as 5m, and 1200 ms is cut to 1 sec.
    Learn(kStrike, 2, 1);
    const LearnedSkill* shown = skills->FindSkill(kStrike);
    const std::vector<Line> lines = skills->ComposeSkillTooltip(kStrike, shown);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                                "Strike   4lv",
                                " ",
                                "Mana:40",
                                "Lasts:15 sec   Reach:5m",
                                "Cast:1 sec   Cool:3 sec",
                                "Needs : 25",
                                "does 3",
                                "Next : does 4",
                            }));
    EXPECT_EQ(lines[5].colour, CSkillSlotManager::kTooltipUnmet) << "level 20 is below 25";
    player->GetStats()->m_Level = 25;
    EXPECT_EQ(skills->ComposeSkillTooltip(kStrike, shown)[5].colour, CSkillSlotManager::kTooltipPlain);

    // An upkeep skill shows its cost in place of the empty line; a skill without duration and reach
    // shows no such line; an unknown skill gives nothing.
    const std::vector<std::string> aura = Texts(skills->ComposeSkillTooltip(kAura, nullptr));
    ASSERT_GE(aura.size(), 3u);
    EXPECT_EQ(aura[0], "Aura   1lv");
    EXPECT_EQ(aura[1], "Upkeep:7");
    EXPECT_TRUE(skills->ComposeSkillTooltip(4000, nullptr).empty());
}

// Level and bonus add up to a record index that is capped at 6. Level 5 with bonus 3 gives 8,
// becomes 6 and is shown as 7lv. Level 4 is shown as 5lv without a "Next" line although records 5
// and 6 exist, so that line stops before the table ends.
TEST_F(SkillLearningTest, TheTooltipLevelNeverPassesTheHighestLevelRecord) {
    struct Case {
        uint8_t level, bonus;
        std::string title;
        bool nextLevel;
    } cases[] = {{3, 0, "Strike   4lv", true}, {4, 0, "Strike   5lv", false}, {5, 3, "Strike   7lv", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LearnedSkill* strike = Learn(kStrike, c.level, c.bonus);
        const std::vector<std::string> lines = Texts(skills->ComposeSkillTooltip(kStrike, strike));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.title);
        const bool hasNext = std::any_of(lines.begin(), lines.end(),
                                         [](const std::string& l) { return l.rfind("Next : ", 0) == 0; });
        EXPECT_EQ(hasNext, c.nextLevel);
        // The description is the capped level's, never read past the seventh record.
        if (c.level + c.bonus >= 6) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "does 6"), lines.end());
        }
    }
}

// The 32-bit millisecond counter wraps 7296 ms after this start. At 8000 the elapsed time is 7296
// + 8000 = 15296, which leaves 4704 ms and shows 4 sec. At 20000 it is 27296, past the 20000 ms
// duration, so 0 is shown. A time 10 seconds before the start is held to the full 20 sec.
TEST_F(SkillLearningTest, TheEffectTooltipClampsItsRemainingTime) {
    SkillEffectRecord effect;
    effect.skillId = kStrike;
    effect.level = 1;
    effect.startTime = 4'294'960'000u;  // the tick count wraps during the effect
    effect.durationMs = 20000;
    effect.kind = 8;
    struct Case {
        uint32_t now;
        std::string left;
    } cases[] = {{4'294'965'000u, "Left : 15 sec"},
                 {8000u, "Left : 4 sec"},
                 {20000u, "Left : 0 sec"},  // run out: 0, not about 49 days
                 {4'294'950'000u, "Left : 20 sec"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const std::vector<std::string> lines =
            Texts(CSkillSlotManager::ComposeSkillEffectTooltip(effect, c.now));
        EXPECT_EQ(lines, (std::vector<std::string>{"Lv2 Strike", c.left, "effect 1"}));
    }
    // An effect of this kind has no "Left" line at all, so the current time passed in does not
    // matter.
    effect.kind = 144;
    EXPECT_EQ(Texts(CSkillSlotManager::ComposeSkillEffectTooltip(effect, 0)),
              (std::vector<std::string>{"Lv2 Strike", "effect 1"}));
    effect.skillId = kBanner;
    effect.level = 9;  // no such level: a guild skill falls back to level 0
    // Level 9 is beyond the seven records, so the text comes from record 0. The guild skill's
    // title also has no "Lv" prefix.
    EXPECT_EQ(Texts(CSkillSlotManager::ComposeSkillEffectTooltip(effect, 0)),
              (std::vector<std::string>{"Banner", "effect 0"}));
}

TEST_F(SkillLearningTest, GuildSkillsAreLearnedWithMoneyThenLevelAndPoints) {
    // The table is never passed to the manager, yet its checks read this record, so the object has
    // to stay alive until the last of them.
    CGuildSkillInfoTable table;
    TableRecordBuilder record(CGuildSkillInfoTable::kRecordSize);
    // id, guild points, guild level, items, money a use costs, learn cost
    record.U32(0, kBanner).U32(4, 10).U32(8, 5).U32(12, 3).U32(16, 50).U32(20, 1000);
    table.AddRecord(reinterpret_cast<const uint8_t*>(record.Bytes().data()),
                    CGuildSkillInfoTable::kRecordSize);
    int guildLevel = 4;
    int64_t points = 0;
    // Both hooks read the local variables at the time of the call, so changing guildLevel or
    // points below changes what the next check sees.
    GetSkillUseCheckHooks().guildLevel = [&] { return guildLevel; };
    GetSkillUseCheckHooks().guildSkillPoints = [&] { return points; };

    // Not learned yet: the learn cost alone.
    player->GetStats()->m_Money = 999;
    EXPECT_FALSE(skills->LearnGuildSkill(kBanner));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"not enough money"});
    // Having exactly the cost is enough: 999 is refused and 1000 goes through. The guild level is
    // still 4 here, below the record's 5, which shows that it isn't asked for before the skill is
    // learned.
    player->GetStats()->m_Money = 1000;
    ASSERT_TRUE(skills->LearnGuildSkill(kBanner));
    EXPECT_EQ(sent.back().id, 0x1601);
    EXPECT_EQ(sent.back().body, fixtures::LearnRequestBody(kBanner));
    EXPECT_FALSE(skills->LearnGuildSkill(kBanner)) << "pending";

    // Learned and usable: the guild level (this skill needs no points); learned but not usable: no.
    LearnedSkill* banner = Learn(kBanner, 0);
    banner->m_Enabled = 0;
    chat.lines.clear();
    EXPECT_FALSE(skills->CanLearnGuildSkill(kBanner));
    EXPECT_TRUE(chat.lines.empty());
    banner->m_Enabled = 1;
    EXPECT_FALSE(skills->CanLearnGuildSkill(kBanner));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"guild level too low"});
    guildLevel = 5;
    // Level 5 now meets the requirement, but the loaded trees are only 1 and 2 and neither holds
    // the banner, so the answer is still no.
    EXPECT_FALSE(skills->CanLearnGuildSkill(kBanner)) << "not in the guild tree";

    chat.lines.clear();
    EXPECT_TRUE(skills->CheckGuildPoints(kBanner));
    // This id has no record in the table, and a single guild point is enough for it. The banner's
    // record says 10 points, yet it passes with none. The single "no guild points" line comes from
    // the one refusal.
    EXPECT_FALSE(skills->CheckGuildPoints(36880));
    points = 1;
    EXPECT_TRUE(skills->CheckGuildPoints(36880));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"no guild points"});
    // Reset before the locals that the hooks refer to go out of scope.
    GetSkillUseCheckHooks() = SkillUseCheckHooks{};
}

// For a member, the guildSkillUsable hook decides between the costs of use and the learn cost. For
// the master, the skill's own m_Enabled decides, as the last case shows with the hook answering
// no.
TEST_F(SkillLearningTest, TheGuildSkillTooltipShowsCostsWhenUsableElseTheLearnCost) {
    CGuildSkillInfoTable table;
    TableRecordBuilder record(CGuildSkillInfoTable::kRecordSize);
    record.U32(0, kBanner).U32(4, 10).U32(8, 5).U32(12, 3).U32(16, 2500).U32(20, 1234567);
    table.AddRecord(reinterpret_cast<const uint8_t*>(record.Bytes().data()),
                    CGuildSkillInfoTable::kRecordSize);
    bool memberMayUse = false;
    GetSkillWindowHooks().guildSkillUsable = [&](uint16_t) { return memberMayUse; };
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        bool master, enabled, memberMayUse;
        uint64_t money;
        V lines;
        int32_t costColour;
    } cases[] = {
        {"a member the guild lets use it", false, false, true, 0,
         V{"Banner", "Guild level:5", "Points:10", "Items:3 pcs", "Costs:2,500 gold", "Lasts:15 sec",
           "Cast:1 sec   Cool:3 sec", "does 0"},
         CSkillSlotManager::kTooltipPlain},
        {"another member", false, false, false, 99999999,
         V{"Banner", "Learn for:1,234,567 gold", "Lasts:15 sec", "Cast:1 sec   Cool:3 sec", "does 0"},
         CSkillSlotManager::kTooltipUnusable},
        {"the master short of money", true, false, false, 1000,
         V{"Banner", "Learn for:1,234,567 gold", "Lasts:15 sec", "Cast:1 sec   Cool:3 sec", "does 0"},
         CSkillSlotManager::kTooltipUnmet},
        {"the master with the skill usable", true, true, false, 0,
         V{"Banner", "Guild level:5", "Points:10", "Items:3 pcs", "Costs:2,500 gold", "Lasts:15 sec",
           "Cast:1 sec   Cool:3 sec", "does 0"},
         CSkillSlotManager::kTooltipPlain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 7 matches the number in the local player's id and makes it the master; 9 belongs to
        // somebody else.
        player->SetGuild(c.master ? 7 : 9, "Boars");
        Learn(kBanner, 0)->m_Enabled = c.enabled ? 1 : 0;
        memberMayUse = c.memberMayUse;
        player->GetStats()->m_Money = c.money;
        const std::vector<Line> lines = skills->ComposeGuildSkillTooltip(kBanner);
        EXPECT_EQ(Texts(lines), c.lines);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].colour, c.costColour);
    }
    EXPECT_TRUE(skills->ComposeGuildSkillTooltip(kStrike).empty()) << "not a guild skill";
}

TEST_F(SkillLearningTest, TheGuildMapSkillGoesOutFromTheMasterInAWarZone) {
    // Builds the expected 13 bytes: the skill id at 0, the first value at 2, the second at 6 and
    // the flag at 10. The last two bytes stay zero.
    auto body = [](int32_t first, int32_t second, uint8_t flag) {
        std::string b(13, '\0');
        const uint16_t id = 36935;
        std::memcpy(&b[0], &id, 2);
        std::memcpy(&b[2], &first, 4);
        std::memcpy(&b[6], &second, 4);
        b[10] = static_cast<char>(flag);
        return b;
    };
    // No region system exists yet, so no war zone can be found. The zone is checked before the
    // guild master, because this player is not the master either and yet gets the zone message.
    skills->UseGuildMapSkill(5, 7);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"not in a war zone"});
    EXPECT_TRUE(sent.empty());

    // A war-zone tile (tile 4, area 181) under the player.
    TempDir regions;
    regions.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(181); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    // The x coordinate lies a little way into tile 4 and z just inside tile 0, which matches the
    // name 4-0.rdf. The file gives every cell area 181, so the exact cell doesn't matter.
    player->SetPosition(D3DXVECTOR3(4 * CRegionAttrMap::kTileSize + 10 * 512.0f + 1, 0.0f, 1.0f));
    chat.lines.clear();
    skills->UseGuildMapSkill(5, 7);
    EXPECT_TRUE(sent.empty()) << "not the guild master";
    EXPECT_TRUE(chat.lines.empty());

    player->SetGuild(7, "Boars");
    // Two positive values are sent with flag 1 and two zeros with flag 0. A positive value with a
    // zero is refused with a message, and a negative value is dropped without one.
    struct Case {
        int32_t first, second;
        const char* refusal;
        int flag;  // -1: nothing sent
    } cases[] = {{5, 7, nullptr, 1}, {5, 0, "give both", -1}, {0, 0, nullptr, 0}, {-1, 3, nullptr, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        sent.clear();
        chat.lines.clear();
        skills->UseGuildMapSkill(c.first, c.second);
        EXPECT_EQ(chat.lines.empty(), c.refusal == nullptr);
        if (c.flag < 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x160B);
        EXPECT_EQ(sent[0].body, body(c.first, c.second, static_cast<uint8_t>(c.flag)));
    }
    // The region system is global and TearDown does not remove it, so it is destroyed here before
    // the next test can find itself in a war zone.
    DestroyRegionSystem();
}

// A text body takes 12 bytes plus the text: 12 + 160 = 172 for 0x9007 and 12 + 30 = 42 for 0x900A.
// One character over the limit makes the writer return 1 and write nothing. Skill 36935 has a
// fixed 13-byte body, so its length of 999 is ignored.
TEST_F(SkillLearningTest, TheGuildSkillWriterSizesTextBodiesWithinTheirLimits) {
    struct Case {
        uint16_t skill;
        uint16_t textLength;
        int written;  // -1: refused
    } cases[] = {{36935, 999, 13}, {0x9007, 160, 172}, {0x9007, 161, -1}, {0x900A, 30, 42}, {0x900A, 31, -1}};
    // 200 bytes are more than the longest accepted body of 172, so the writer never reads past the
    // payload. The filler is not zero, so the fields that matter have to be set explicitly in each
    // case.
    std::vector<uint8_t> payload(200, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        std::memcpy(&payload[0], &c.skill, 2);
        std::memcpy(&payload[3], &c.textLength, 2);
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        EXPECT_EQ(Flat_160B(&writer, payload.data()), c.written < 0 ? 1 : 0);
        EXPECT_EQ(writer.Length(), c.written < 0 ? 0 : c.written);
    }
}

TEST_F(SkillLearningTest, FormatThousandsPutsACommaBeforeEveryGroupOfThree) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
    for (const auto& [value, text] : cases) {
        // The string starts with other text to show that the result replaces it instead of being
        // appended. The last case is the largest 32-bit value, whose ten digits need three commas.
        std::string out = "old";
        CSkillSlotManager::FormatThousands(value, out);
        EXPECT_EQ(out, text);
    }
}

}  // namespace skill_learning_test
