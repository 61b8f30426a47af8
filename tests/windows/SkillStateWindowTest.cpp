// The skill state window (24) as the client builds it: the sample's layouts, the game window wiring and
// the real window manager. Faked: the screen (recording batcher), the clock, the chat, what is sent
// (the send seam), the gathering state (its hooks) and the notices (the window's hooks).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Time.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CUIGauge.h"
#include "windows/hud/CUISkillStateMgr.h"

namespace skill_state_test {

namespace sk = testsupport::skills;
using testsupport::FlatEntityWorld;

// The pitch of the grid in both directions. Cell n of a row, counted from 0, has its left edge at
// kStatusX - kCell * (n + 1), and each further row lies kCell lower than the one before, so the
// positions expected below are built from this and the status window's corner.
constexpr int kCell = CUISkillStateMgr::kCell;
constexpr int kStatusX = 800, kStatusY = 10;
constexpr uint16_t kToggle = 700;     // kind 5: an effect icon while switched on, no picture
constexpr uint16_t kFirstBuff = 600;  // kind 200 (display class 1), 600-609 with pictures
constexpr uint16_t kCurse = 500;      // kind 8 (display class 0), with a picture
constexpr uint16_t kAnnounced = CUISkillStateMgr::kAnnouncedSkill;

// A player whose id and position are fixed at construction, since the fixture adds it to the graph
// and then names the same id as the local player's key. The tests use ForceState to reach refused
// or dead states without going through a state change.
class StatePlayer : public CPlayer {
public:
    StatePlayer() {
        m_ID = HalixID2(0x30001, 7);
        m_Position = D3DXVECTOR3(1000.0f, FlatEntityWorld::kGround, 1000.0f);
    }
    // The state as it stands, without running its handlers.
    void ForceState(uint32_t state) { m_CurState = StateID(state); }
};

class SkillStateWindowTest : public ::testing::Test {
protected:
    // The order counts. Layout files, tables and window classes must be there before CUIWindowMgr
    // is constructed, because the window is looked up right after that. The slot hooks come before
    // the player, whose skill manager is fetched a few lines on.
    SkillStateWindowTest() {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        LoadTables();
        // Window classes are static and outlive a fixture, so they are emptied before the wiring
        // registers its own and once more in the destructor.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        InstallSkillSlotHooks();
        player = std::make_unique<StatePlayer>();
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        skills = player->GetSkillSlotManager();
        windows = std::make_unique<CUIWindowMgr>();
        // Over the chat services the window manager's chat windows put in.
        chat = std::make_unique<testsupport::RecordingChat>();
        // When a message box manager already exists it is used as it is; `boxes` then stays null
        // and its reset in the destructor does nothing.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        // The cast gives null both when no window has this id and when it is of another type,
        // which is why each test first asserts that `window` is set.
        window = dynamic_cast<CUISkillStateMgr*>(windows->FindWindowById(CUISkillStateMgr::kWindowId));
        if (CUIBase* status = windows->FindWindowById(CUISkillStateMgr::kStatusWindowId))
            status->SetRect(kStatusX, kStatusY, 150, 150);
        // Records the message id with the first two payload bytes, read low byte first, as the
        // skill. Skill 601 arrives as 0x59 0x02 and gives 0x0259. A null payload is recorded as
        // skill 0. The 0 returned reports the message as gone out.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            const auto* bytes = static_cast<const uint8_t*>(payload);
            sent.push_back({id, bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : uint16_t{0}});
            return 0;
        };
        // Both gathering hooks work on the fixture's one `gathering` number, so a test can set a
        // phase and read back what the window made of it.
        GetNetEntityStateHooks().gatheringPhase = [this](const NetEntityClass2*) { return gathering; };
        GetNetEntityStateHooks().setGatheringPhase = [this](NetEntityClass2*, int phase) {
            gathering = phase;
        };
        CUISkillStateMgrHooks& hooks = CUISkillStateMgr::Hooks();
        hooks.showCenterNotice = [this](const std::string& text) { notices.push_back(text); };
        // The fade switch goes into the same list as the notice texts, as a marker, so that a test
        // can check the order of the two and not just that both happened.
        hooks.setNoticeNoFade = [this](bool on) { notices.push_back(on ? "<no fade>" : "<fade>"); };
    }
    // The windows go while the player, the hooks and the tables are still in place, then the
    // player leaves the graph before it is freed. After that the static hooks, sources and tables
    // are emptied, so nothing that captured this fixture stays behind for the next test.
    ~SkillStateWindowTest() override {
        chat.reset();
        boxes.reset();
        windows.reset();
        world.graph.RemoveEntity(player.get());
        player.reset();
        CBiotic::SetSkillSlotHooks({});
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        CUISkillStateMgr::Hooks() = CUISkillStateMgrHooks{};
        CUIMsgBox::ClearKindAnswers();
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
        CUITextureMgr::Registrar() = nullptr;
        CUITextureMgr::SetSkillIconSource(nullptr);
        LoadSkillTables(nullptr, nullptr);
        // The global must let go of the fixture's own table here, since the member `textTable` is
        // freed as soon as this body ends.
        g_pTextTable = savedTexts;
    }

    // Builds the skills from one list of id and kind, which drives the records, the level records,
    // the icons and the textures alike; a skill added to the list gets all of them. It is a
    // separate void function because the ASSERT macros cannot be used in a constructor.
    void LoadTables() {
        std::vector<std::pair<uint16_t, uint8_t>> kinds = {{kToggle, 5}, {kCurse, 8}, {kAnnounced, 200}};
        for (uint16_t id = kFirstBuff; id < kFirstBuff + 10; ++id) kinds.push_back({id, 200});
        std::vector<testsupport::TableRecordBuilder> records, levels;
        for (const auto& [id, kind] : kinds) {
            sk::SkillFields s;
            s.id = id;
            s.kind = kind;
            s.textA = id == kAnnounced ? "Sigil" : "Buff";
            records.push_back(sk::SkillRecord(s));
            sk::SkillLevelFields f;
            f.requiredLevel = 1;
            // The two cast times add up to 1500 ms, the value behind the cast gauge test, which
            // expects the fraction to be dropped and the gauge to run 1.0 s.
            f.castTime = 1200;
            f.castTime2 = 300;
            levels.push_back(sk::SkillLevelRecord(id, f));
        }
        // Both paths are temporary strings. Their c_str() pointers hold until this whole call has
        // returned, which is as long as they are needed.
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
        // Every skill but the toggle has a picture: skill n's first icon is interface texture n.
        CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
            // Without an underscore find_last_of returns npos, and adding 1 wraps to 0, so the
            // whole path is then taken as the number and its first character decides.
            const size_t digits = request.path.find_last_of('_') + 1;
            const std::string number = request.path.substr(digits);
            // Other windows' pictures (the maps' arrows) are no icons.
            if (number.empty() || number[0] < '0' || number[0] > '9') return ResHandle::Null();
            // stoul stops at the first character that is no digit, so a file ending after the
            // number does no harm: "a_600" and "a_600.x" both give texture 600.
            return ResHandle{0x320032, static_cast<uint32_t>(std::stoul(number))};
        };
        // The list is captured by copy because the source stays installed after this function has
        // returned and its local `kinds` is gone.
        CUITextureMgr::SetSkillIconSource([kinds](const CUITextureMgr::SkillIconVisitor& visit) {
            for (const auto& [id, kind] : kinds) {
                if (id == kToggle) continue;
                // The last three icons all resolve to texture 0, which is no skill's id, so CellOf
                // cannot mistake one of them for a skill's picture.
                const std::string icons[4] = {"a_" + std::to_string(id), "b_0", "c_0", "d_0"};
                visit(id, icons);
            }
        });
        // Runs after the registrar and the icon source are both set, as the pictures come from the
        // two together.
        env.textures->LoadSkillIcons();
        // Gives each icon handle a texture of its own and notes the way back from texture to
        // skill, which is how CellOf reads the drawn sprites. The textures are held by pointer, so
        // their addresses stay the same while the vector grows.
        for (const auto& [id, kind] : kinds) {
            const ResHandle handle{0x320032, id};
            m_Textures.push_back(std::make_unique<HalixTexture>());
            env.batcher.AddTexture(handle, m_Textures.back().get());
            m_Ids[m_Textures.back().get()] = id;
        }
        // In the first two texts {0} takes the skill's name and {1} the number; the third is the
        // line the chat shows when cancelling is refused.
        testsupport::tables::WriteTextTable(
            env.dir.Join("Text.bin"),
            {{100101, "{0} ends in {1} min"}, {100102, "{0} ends in {1} s"}, {721, "not now"}});
        env.dir.Write("UIText.bin", "");
        textTable = std::make_unique<CTextTable>(env.dir.Path().c_str());
        savedTexts = g_pTextTable;
        g_pTextTable = textTable.get();
    }

    // An effect with `leftMs` to run (of 3 hours) now.
    void Insert(uint16_t id, uint32_t leftMs = 60'000, uint32_t durationMs = 3 * 3'600'000) {
        // Backdates the start so that exactly `leftMs` remain: with the defaults the effect
        // started 10,800,000 - 60,000 = 10,740,000 ms ago. The values are unsigned, so `leftMs`
        // must not be larger than `durationMs`. The id must be one from LoadTables, since the
        // skill's info is used without a null check.
        SkillEffectRecord effect;
        effect.skillId = id;
        effect.durationMs = durationMs;
        effect.startTime = win32::timeGetTime() - (durationMs - leftMs);
        effect.kind = FindSkillInfo(id)->kind;
        ASSERT_EQ(skills->InsertSkillEffect(effect), 1);
    }
    // The state is set before the skill is handed over. For the active list the skill is looked up
    // again, so that the entry put there is the one the manager itself finds under this id.
    void SwitchOnToggle() {
        auto* toggle = new LearnedSkill(kToggle, 0, 0);
        toggle->m_State = LearnedSkill::kUsed;
        skills->AddLearnedSkill(toggle);
        skills->AddToActiveList(skills->FindSkill(kToggle));
    }
    // Where the picture of a skill was drawn; (-1, -1) when it was not drawn once.
    std::pair<int, int> CellOf(uint16_t id) const {
        // A skill drawn twice gives (-1, -1) just like one not drawn at all, so a comparison with
        // a real cell fails in both cases.
        std::vector<std::pair<int, int>> at;
        for (const auto& s : env.batcher.sprites)
            if (m_Ids.count(s.texture) && m_Ids.at(s.texture) == id) at.push_back({s.x, s.y});
        return at.size() == 1 ? at[0] : std::make_pair(-1, -1);
    }
    // Empties the record first, so sprites and texts belong to this one draw. A pointer from
    // TextIn points into that record and must not be used after the next call.
    void DrawOnly() {
        env.batcher.Clear();
        window->Draw();
    }
    // Finds the remaining time of the cell at (x, y) by its exact rectangle: 2 to 30 pixels across
    // and 20 to 30 down from the cell's corner. Null means that no text was drawn there.
    const testsupport::Recording2DBatcher::Text* TextIn(int x, int y) const {
        for (const auto& t : env.batcher.texts)
            if (t.rect.left == x + 2 && t.rect.top == y + 20 && t.rect.right == x + 30 &&
                t.rect.bottom == y + 30)
                return &t;
        return nullptr;
    }
    bool Hit(int x, int y) {
        env.MoveMouse(x, y);
        return window->IsMouseOver();
    }

    struct Sent {
        uint16_t id;
        uint16_t skill;
    };

    // `env` stands first, so it is constructed before the other members and destroyed after them;
    // the constructor body already writes its files into env.dir.
    uitest::UiEnv env;
    FlatEntityWorld world;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CTextTable> textTable;
    CTextTable* savedTexts = nullptr;
    std::unique_ptr<StatePlayer> player;
    CSkillSlotManager* skills = nullptr;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    // Belongs to `windows`, as `skills` belongs to the player; neither is freed here, and neither
    // may be used once its owner is reset.
    CUISkillStateMgr* window = nullptr;
    std::vector<Sent> sent;
    std::vector<std::string> notices;
    int gathering = 0;

private:
    std::vector<std::unique_ptr<HalixTexture>> m_Textures;
    std::map<const HalixTexture*, uint16_t> m_Ids;
};

TEST_F(SkillStateWindowTest, TheWindowManagerBuildsItAndOpensItAtStartUp) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->m_Openable);
    EXPECT_EQ(window->GetControlCount(), CUISkillStateMgr::kModeButtonCount);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(window->GetControl(i)->m_Visible);
    windows->OpenStartupWindows();
    EXPECT_TRUE(windows->IsWindowOpen(CUISkillStateMgr::kWindowId));
    EXPECT_FALSE(window->OnLButtonDown()) << "single clicks fall through to the world";
}

// Ids are inserted in rising order, so the eighth buff ends up at kStatusX - 8 * kCell and the
// ninth returns to the first column one row down. The curse has the other display class and opens
// a third row instead of sitting beside the ninth buff.
TEST_F(SkillStateWindowTest, NineEffectsFillARowOfEightLeftwardsAndTheRowBelowTakesTheRest) {
    ASSERT_NE(window, nullptr);
    for (uint16_t id = kFirstBuff; id < kFirstBuff + 9; ++id) Insert(id);
    Insert(kCurse);
    DrawOnly();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CellOf(kFirstBuff + i), std::make_pair(kStatusX - kCell * (i + 1), kStatusY)) << i;
    EXPECT_EQ(CellOf(kFirstBuff + 8), std::make_pair(kStatusX - kCell, kStatusY + kCell));
    // The row below starts again at the status window; its count goes on from the first row's.
    EXPECT_EQ(CellOf(kCurse), std::make_pair(kStatusX - kCell, kStatusY + 2 * kCell));
    // After the draw the window's own x is the left edge of the first column, although the top row
    // reaches eight cells to the left.
    EXPECT_EQ(window->m_X, kStatusX - kCell);
}

// The toggle takes the first cell, which moves the buffs to the second and third. If one pass
// skipped the cell without a picture, its cells would be one place off from the drawn ones, and a
// double click would cancel the wrong effect.
TEST_F(SkillStateWindowTest, DrawingHitTestAndDoubleClickWalkTheSameCells) {
    ASSERT_NE(window, nullptr);
    // The switched-on toggle has no picture: its cell stays empty, but it is a cell for every pass.
    SwitchOnToggle();
    Insert(kFirstBuff);
    Insert(kFirstBuff + 1);
    Insert(kCurse);
    DrawOnly();
    const auto buff0 = CellOf(kFirstBuff), buff1 = CellOf(kFirstBuff + 1), curse = CellOf(kCurse);
    EXPECT_EQ(buff0, std::make_pair(kStatusX - 2 * kCell, kStatusY));
    EXPECT_EQ(buff1, std::make_pair(kStatusX - 3 * kCell, kStatusY));
    EXPECT_EQ(curse, std::make_pair(kStatusX - kCell, kStatusY + kCell));

    for (const auto& cell : {buff0, buff1, curse, std::make_pair(kStatusX - kCell, kStatusY)})
        EXPECT_TRUE(Hit(cell.first + 16, cell.second + 16)) << cell.first << "," << cell.second;
    // The fourth column is still empty, and the second point lies inside the status window;
    // neither belongs to this window.
    EXPECT_FALSE(Hit(kStatusX - 4 * kCell + 16, kStatusY + 16));
    EXPECT_FALSE(Hit(kStatusX + 16, kStatusY + 16));

    // A double click cancels the effect drawn under the mouse, not its neighbour.
    env.MoveMouse(buff1.first + 5, buff1.second + 5);
    EXPECT_TRUE(window->OnLButtonDblClk());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1609);
    EXPECT_EQ(sent[0].skill, kFirstBuff + 1);
    // The toggle's cell and the row below cancel nothing.
    for (const auto& cell : {std::make_pair(kStatusX - kCell, kStatusY), curse}) {
        env.MoveMouse(cell.first + 5, cell.second + 5);
        EXPECT_FALSE(window->OnLButtonDblClk());
    }
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(SkillStateWindowTest, HoveringAnEffectOpensItsTooltipInTheInformationBox) {
    ASSERT_NE(window, nullptr);
    Insert(kFirstBuff, 59'400);
    // No mouse handler of the window is called here: it is the draw, finding the mouse over a
    // cell, that opens the box.
    env.MoveMouse(kStatusX - kCell + 10, kStatusY + 10);
    DrawOnly();
    EXPECT_TRUE(windows->IsWindowOpen(CUIInfoBox::kWindowId));
    auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->GetLines().empty());
    EXPECT_EQ(box->GetLines()[0]->text, "Lv1 Buff");
}

TEST_F(SkillStateWindowTest, CancellingAsksFirstWithTheFeatureOnAndNotInTheRefusedState) {
    ASSERT_NE(window, nullptr);
    Insert(kFirstBuff);
    const int x = kStatusX - kCell + 5, y = kStatusY + 5;
    env.MoveMouse(x, y);
    // The refusal is checked by its chat line and kind. That nothing went out either is covered by
    // the check on `sent` after the second double click.
    player->ForceState(0xE0001);
    EXPECT_FALSE(window->OnLButtonDblClk());
    EXPECT_EQ(chat->lines, std::vector<std::string>{"not now"});
    EXPECT_EQ(chat->kinds, std::vector<int>{6});
    player->ForceState(0x60006);

    // With this feature on the double click is taken, but it only opens a box. The box carries the
    // skill id in m_Extra until the answer, and the message goes out on kOk.
    world.SetFeature(127, true);
    EXPECT_TRUE(window->OnLButtonDblClk());
    EXPECT_TRUE(sent.empty());
    CUIMsgBox* box = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(CUISkillStateMgr::kCancelBoxKind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_Extra, kFirstBuff);
    box->OnAnswer(CUIMsgBox::kOk);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].skill, kFirstBuff);
}

// Only the largest unit is shown, rounded down: 3,725,000 ms are 1 h 2 min 5 s and give "1h",
// 125,000 ms give "2m", and 59,400 ms give "59s".
TEST_F(SkillStateWindowTest, RemainingTimesAreWholeHoursMinutesOrSecondsAndNothingOnceRunOut) {
    ASSERT_NE(window, nullptr);
    struct Case {
        uint32_t leftMs;
        const char* text;
    } cases[] = {{3'725'000, "1h"}, {125'000, "2m"}, {59'400, "59s"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftMs);
        // The cases share one skill, so the effect of the case before is taken out first; in the
        // first round there is none to remove.
        skills->RemoveSkillEffect(kFirstBuff, 0, 0);
        if (c.leftMs == 0) {
            // Run out a second ago.
            Insert(kFirstBuff, 0, 10'000);
            // The effect was inserted with its 10 s just used up. One more second puts it at 11 s
            // of 10, clearly past its end.
            world.clock.Advance(1.0);
        } else {
            Insert(kFirstBuff, c.leftMs);
        }
        DrawOnly();
        const auto* text = TextIn(kStatusX - kCell, kStatusY);
        if (c.text) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

// The seconds are passed in directly, with no effect inserted. 600 uses the minute text with 600 /
// 60 = 10, while 30 and below use the seconds text. At 5 the fade is switched off before the
// notice; at 0 it comes back after it.
TEST_F(SkillStateWindowTest, TheAnnouncedSkillShowsItsNoticeAtTheListedSeconds) {
    ASSERT_NE(window, nullptr);
    const SkillInfo& sigil = *FindSkillInfo(kAnnounced);
    struct Case {
        uint32_t seconds;
        std::vector<std::string> notices;
    } cases[] = {
        {601, {}},
        {600, {"Sigil ends in 10 min"}},
        {45, {}},
        {30, {"Sigil ends in 30 s"}},
        {5, {"<no fade>", "Sigil ends in 5 s"}},
        {0, {"Sigil ends in 0 s", "<fade>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        notices.clear();
        window->AnnounceRemainingTime(sigil, c.seconds);
        EXPECT_EQ(notices, c.notices);
    }
    notices.clear();
    // 600 is a listed second for the announced skill, so the silence here can only come from the
    // skill's id.
    window->AnnounceRemainingTime(*FindSkillInfo(kFirstBuff), 600);
    EXPECT_TRUE(notices.empty()) << "only the one skill is announced";
}

TEST_F(SkillStateWindowTest, GaugesRunOnWholeSecondsAndGoAtTheirEndOrAtDeath) {
    ASSERT_NE(window, nullptr);
    // Gauges 0 and 1 are the ones used below; an index on either side of them is refused with
    // false.
    EXPECT_FALSE(window->CreateGauge(2, 1.0f));
    EXPECT_FALSE(window->RemoveGauge(-1));

    // The cast gauge takes the skill's cast time in whole seconds: 1.5 s runs 1 s.
    window->StartCastGauge(kFirstBuff);
    EXPECT_EQ(window->GetCastSkill(), 0) << "a skill the player does not know";
    skills->AddLearnedSkill(new LearnedSkill(kFirstBuff, 0, 0));
    window->StartCastGauge(kFirstBuff);
    EXPECT_EQ(window->GetCastSkill(), kFirstBuff);
    EXPECT_FLOAT_EQ(window->GetCastGauge()->m_Total, 1.0f);

    // Gathering ends with its gauge.
    gathering = 3;
    ASSERT_TRUE(window->CreateGauge(1, 2.5f));
    // After 2.0 of the 2.5 seconds asked for, the gauge and phase 3 still stand. The third step
    // brings the sum to 2.6, which removes the gauge and moves the phase on to 4.
    window->Update(1.0f);
    window->Update(1.0f);
    EXPECT_NE(window->GetGauge(1), nullptr);
    EXPECT_EQ(gathering, 3);
    window->Update(0.6f);
    EXPECT_EQ(window->GetGauge(1), nullptr);
    EXPECT_EQ(gathering, 4);

    // A gauge of an item use goes at the next draw once the player is dead.
    ASSERT_TRUE(window->CreateGauge(0, 5.0f));
    // The first draw shows that drawing alone does not remove the gauge. The second differs only
    // in the player's state, and no Update runs in between.
    DrawOnly();
    EXPECT_NE(window->GetGauge(0), nullptr);
    player->ForceState(0x80001);
    DrawOnly();
    EXPECT_EQ(window->GetGauge(0), nullptr);
}

}  // namespace skill_state_test
