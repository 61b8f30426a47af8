/*
 * Draws the character status panel and the target panel into a recording batcher and reads back
 * the sprites, texts, sounds and chat lines. The fixture writes the layouts and registers one
 * texture per picture; Build then puts a player into a flat scene, creates the window manager and
 * looks both panels up in it. A test changes stats, the target or skill effects, draws one panel
 * and inspects that single frame. Skill tables have to be loaded before Build, because entities
 * receive their skill managers when they are made. Window classes, hooks and tables are global, so
 * they are put back afterwards. The face pictures are also tested without a window manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/SkillTables.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/RecordingServices.h"
#include "tables/CExpTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CCharacterMiniStatus.h"
#include "windows/hud/CFaceMgr.h"
#include "windows/hud/CTargetWindow.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace {

using Ids = testsupport::HudStatusTextureIds;
using testsupport::FlatEntityWorld;
using testsupport::FlatWorldEntity;

constexpr uint32_t kLocalType = 0x30288;  // elf, male
constexpr uint32_t kMonsterType = 0x40001;
constexpr uint32_t kOrange = 0xFFFF8000, kGreen = 0xFF00FF00;

// Stands in for the entities' targeting state: one current target, and what the windows set and clear.
struct Targeting : testsupport::FakeTargeting {
    // The asking entity is ignored: there is one target for the whole scene, which a test can set
    // directly through the field.
    HalixID2 GetTarget(const NetEntityClass2*) override { return target; }
    void SetTarget(NetEntityClass2*, const HalixID2& id) override { target = id; }
    void ClearTargets(NetEntityClass2*) override {
        target = HalixID2();
        ++clears;
    }
    // Counted apart from ClearTargets and without touching the target, so a test can tell which of
    // the two calls a window made.
    void ClearSelectedTarget(NetEntityClass2*) override { ++selectedClears; }
    HalixID2 target;
    int clears = 0;
    int selectedClears = 0;
};

// The panels as the client builds them: the sample's layouts, the HUD wiring and the real window
// manager. Fakes: sound and chat (outside this subsystem), the targeting state, the screen (recording
// batcher) and the world (a flat scene).
class HudStatusTest : public ::testing::Test {
protected:
    // Prepares what the windows read while they are created: layout files, pictures and window
    // classes. The windows themselves wait for Build, so a test can still load skills or replace
    // files in between.
    HudStatusTest() {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        for (int32_t id : {Ids::kPanel, Ids::kTitle, Ids::kHPBar, Ids::kMPBar, Ids::kExpBar, Ids::kMarker,
                           Ids::kMoney, Ids::kButton, Ids::kPortraitBack, Ids::kSmallPortraitBack})
            Register(id);
        for (int32_t id : Ids::kRacePictures) Register(id);
        for (int i = 0; i < 6; ++i) Register(Ids::kFirstFace + i);
        for (int i = 0; i < Ids::kHairColours; ++i) Register(Ids::kFirstHair + i);
        // Classes registered by an earlier test are dropped first, so the two wiring calls start
        // from an empty list.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallHudWiring();
    }
    // Undoes the global set-up in the reverse direction: windows, then entities with their skill
    // managers, then hooks and tables, then window classes.
    ~HudStatusTest() override {
        windows.reset();
        if (m_SkillsLoaded) {
            // The skill managers go before the hooks that made them.
            for (auto& e : world.entities) world.graph.RemoveEntity(e.get());
            world.entities.clear();
            CBiotic::SetSkillSlotHooks({});
            LoadSkillTables(nullptr, nullptr);
            CUITextureMgr::Registrar() = nullptr;
            // The icon source of the effect icon test refers to a local variable of the test body,
            // which has already ended here, so it must not stay installed for the next test.
            CUITextureMgr::SetSkillIconSource(nullptr);
        }
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
    }

    // Creates the player, makes it the local one and builds the windows, then fetches both panels
    // by id. Call it after LoadSkills when a test needs skill effects, or the player is made
    // without the skill library's manager.
    void Build(const D3DXVECTOR3& playerAt = {1000, FlatEntityWorld::kGround, 1000}) {
        player = world.Add(kLocalType, 8001, playerAt);
        world.SetLocalPlayer(player);
        windows = std::make_unique<CUIWindowMgr>();
        status =
            dynamic_cast<CCharacterMiniStatus*>(windows->FindWindowById(CCharacterMiniStatus::kWindowId));
        target = dynamic_cast<CTargetWindow*>(windows->FindWindowById(CTargetWindow::kWindowId));
        ASSERT_NE(status, nullptr);
        ASSERT_NE(target, nullptr);
    }
    // Links a picture id in three steps: id to handle in the interface textures, handle to texture
    // object in the batcher, and texture back to id in m_Ids, which is how Sprites recognises a
    // drawn picture.
    void Register(int32_t id) {
        const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
        (*env.textures)[id] = handle;
        // The vector may grow and move its pointers, but the textures stay where they are on the
        // heap, so the raw pointers kept in the batcher and in m_Ids remain valid.
        m_Textures.push_back(std::make_unique<HalixTexture>());
        env.batcher.AddTexture(handle, m_Textures.back().get());
        m_Ids[m_Textures.back().get()] = id;
    }
    // Returns the recorded sprites of one picture in the order they were drawn. Sprites with a
    // texture that was not registered here are passed over, and the count test comes first because
    // at() throws for an unknown key.
    std::vector<uitest::Sprite> Sprites(int32_t id) const {
        std::vector<uitest::Sprite> out;
        for (const auto& s : env.batcher.sprites)
            if (m_Ids.count(s.texture) && m_Ids.at(s.texture) == id) out.push_back(s);
        return out;
    }
    // The drawn length of a bar picture: -1 when it is not drawn.
    int BarLength(int32_t id) const {
        const auto sprites = Sprites(id);
        if (sprites.empty()) return -1;
        int length = 0;
        // Adds up the source widths, so a bar drawn in several pieces still gives its full length.
        // A sprite without a source rectangle adds nothing.
        for (const auto& s : sprites) length += s.hasSource ? s.source.right - s.source.left : 0;
        return length;
    }
    // Finds a text by the exact top left corner of its control and returns the first match, or
    // null when none was drawn there. The pointer leads into the batcher's list, so take it again
    // after every DrawOnly.
    const testsupport::Recording2DBatcher::Text* TextAt(const CUIControlBase* box) const {
        for (const auto& t : env.batcher.texts)
            if (t.rect.left == box->m_X && t.rect.top == box->m_Y) return &t;
        return nullptr;
    }
    // A skill table of these ids and kinds; each level record n of skill 1099 (the level-raising
    // effect) adds n + 2. The skill managers of entities made afterwards are the skill library's.
    void LoadSkills(const std::vector<std::pair<uint16_t, uint8_t>>& kinds) {
        namespace sk = testsupport::skills;
        std::vector<testsupport::TableRecordBuilder> skills, levels;
        for (const auto& [id, kind] : kinds) {
            sk::SkillFields fields;
            fields.id = id;
            fields.kind = kind;
            skills.push_back(sk::SkillRecord(fields));
            testsupport::TableRecordBuilder level = sk::SkillLevelRecord(id);
            // Writes seven level records, n from 0 to 6, with the values 2 to 8. An effect of
            // level 3 reads record 3 and so adds 5.
            for (int n = 0; n < 7; ++n) {
                sk::SkillLevelFields f;
                f.values[0] = static_cast<uint32_t>(n + 2);
                sk::SetLevel(level, n, f);
            }
            levels.push_back(level);
        }
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
        // The hooks decide which manager a new entity gets, so entities made before this line are
        // not served by the skill library.
        InstallSkillSlotHooks();
        // Tells the destructor that there are entities, hooks and tables to undo.
        m_SkillsLoaded = true;
    }
    // Forgets the earlier recording and draws this window directly, so that what is found
    // afterwards comes from one frame of one window.
    void DrawOnly(CUIBase* window) {
        env.batcher.Clear();
        window->Draw();
    }
    // Presses and releases one pixel inside the control. The position goes through the
    // environment's mouse, because the window's handlers take no coordinates.
    void Click(CUIBase* window, const CUIControlBase* control) {
        env.MoveMouse(control->m_X + 1, control->m_Y + 1);
        window->OnLButtonDown();
        window->OnLButtonUp();
    }

    uitest::UiEnv env;
    FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    Targeting targeting;
    std::unique_ptr<CUIWindowMgr> windows;
    // The player belongs to the world and the two panels to the window manager. These pointers are
    // valid from Build until the destructor.
    FlatWorldEntity* player = nullptr;
    CCharacterMiniStatus* status = nullptr;
    CTargetWindow* target = nullptr;

    std::vector<std::unique_ptr<HalixTexture>> m_Textures;

private:
    std::map<const HalixTexture*, int32_t> m_Ids;
    bool m_SkillsLoaded = false;
};

// Makes an experience record that is zero except for the level in bytes 0 and 1 and the two values
// at 24 and 28, low byte first. The value 400, or 0x190, becomes 90 01 00 00.
std::vector<uint8_t> ExpRecord(int16_t level, uint32_t at24, uint32_t at28) {
    std::vector<uint8_t> r(CExpTable::kRecordSize, 0);
    r[0] = static_cast<uint8_t>(level);
    r[1] = static_cast<uint8_t>(level >> 8);
    for (int i = 0; i < 4; ++i) {
        r[24 + i] = static_cast<uint8_t>(at24 >> (8 * i));
        r[28 + i] = static_cast<uint8_t>(at28 >> (8 * i));
    }
    return r;
}

TEST_F(HudStatusTest, TheRealManagerBuildsBothPanelsAndOpensTheStatusAtStartUp) {
    Build();
    EXPECT_TRUE(status->m_Openable);
    EXPECT_TRUE(target->m_Openable);
    EXPECT_TRUE(target->m_TargetNotice);
    EXPECT_EQ(status->GetControlCount(), CCharacterMiniStatus::kControlCount);
    EXPECT_EQ(status->GetControlIndexByName("CO_MPTEXT"), CCharacterMiniStatus::kMPText);
    // An unknown control name gives index 0, not a negative number.
    EXPECT_EQ(status->GetControlIndexByName("CO_NOSUCH"), 0);
    EXPECT_TRUE(status->GetFaceMgr().IsLoaded());
    // The target panel sits at the top centre of the screen.
    EXPECT_EQ(target->m_X, g_UIScreenWidth / 2 - 99);
    EXPECT_EQ(target->m_Y, 0);
    windows->OpenStartupWindows();
    EXPECT_TRUE(windows->IsWindowOpen(CCharacterMiniStatus::kWindowId));
    // At start-up the status panel opens by itself, while the target panel stays closed as there
    // is no target to show.
    EXPECT_FALSE(windows->IsWindowOpen(CTargetWindow::kWindowId));
}

TEST_F(HudStatusTest, AMonstersNameColourAndLevelFollowTheLevelDifference) {
    Build();
    // The experience values the close band compares: level 30's at byte 28 against the target's at 24.
    for (const auto& r : {ExpRecord(30, 0, 500), ExpRecord(35, 400, 0), ExpRecord(36, 600, 0)})
        target->m_pExpTable->AddRecord(r.data(), r.size());
    player->GetStats()->m_Level = 30;
    FlatWorldEntity* monster = world.Add(kMonsterType, 6001, {1100, FlatEntityWorld::kGround, 1000});
    targeting.target = monster->GetID();
    // The player is level 30. Ten levels below is grey, nine to four below green, three to one
    // below blue, equal white, one or two above yellow. Above that the experience values decide:
    // 400 for level 35 does not reach the 500 of level 30 and gives orange, 600 for level 36
    // passes it and gives red. From ten levels above the name is purple and the level becomes "?".
    const struct {
        int level;
        uint32_t colour;
        const char* levelText;
    } cases[] = {
        {20, 0xFF808080, "20"}, {21, 0xFF00FF00, "21"}, {26, 0xFF00FF00, "26"}, {27, 0xFF0000FF, "27"},
        {29, 0xFF0000FF, "29"}, {30, 0xFFFFFFFF, "30"}, {31, 0xFFFFFF00, "31"}, {32, 0xFFFFFF00, "32"},
        {35, kOrange, "35"},    {36, 0xFFFF0000, "36"}, {39, 0xFFFFFFFF, "39"}, {40, 0xFF800080, "?"},
        {60, 0xFF800080, "?"},
    };
    for (const auto& c : cases) {
        monster->GetStats()->m_Level = static_cast<uint8_t>(c.level);
        DrawOnly(target);
        const auto* name = TextAt(target->GetControl(CTargetWindow::kName));
        const auto* level = TextAt(target->GetControl(CTargetWindow::kLevelText));
        ASSERT_NE(name, nullptr) << c.level;
        ASSERT_NE(level, nullptr) << c.level;
        EXPECT_EQ(name->text, "flat");
        EXPECT_EQ(name->colour, c.colour) << c.level;
        EXPECT_EQ(level->text, c.levelText) << c.level;
    }
    // Level 39 has no experience record (nor has level 1): white. A stranger player's level is hidden.
    target->m_pExpTable->Clear();
    // With the table emptied neither level has a record, and a difference of three, which would
    // need both, falls back to white.
    EXPECT_EQ(target->GetLevelColor(30, 33), 0xFFFFFFFFu);
    // Another player, not a monster, so no level comparison takes place: the name is white and the
    // level reads "?".
    FlatWorldEntity* stranger = world.Add(0x30104, 8002, {1100, FlatEntityWorld::kGround, 1100});
    targeting.target = stranger->GetID();
    DrawOnly(target);
    ASSERT_NE(TextAt(target->GetControl(CTargetWindow::kLevelText)), nullptr);
    EXPECT_EQ(TextAt(target->GetControl(CTargetWindow::kLevelText))->text, "?");
    EXPECT_EQ(TextAt(target->GetControl(CTargetWindow::kName))->colour, 0xFFFFFFFFu);
}

TEST_F(HudStatusTest, TargetBarsAreClampedToTheirWidthAndNeedAMaximum) {
    Build();
    FlatWorldEntity* monster = world.Add(kMonsterType, 6001, {1100, FlatEntityWorld::kGround, 1000});
    targeting.target = monster->GetID();
    const int width = target->GetControl(CTargetWindow::kHPBar)->m_Width;
    // The cases cover half, above the maximum, empty, no maximum and exactly full. An empty bar
    // and one without a maximum are not drawn at all, which BarLength reports as -1; 150 of 100 is
    // cut to the full width.
    const struct {
        int32_t hp, maxHP;
        int length;
    } cases[] = {{50, 100, width / 2}, {150, 100, width}, {0, 100, -1}, {50, 0, -1}, {100, 100, width}};
    for (const auto& c : cases) {
        monster->SetMaxHP(c.maxHP);
        monster->SetHP(c.hp);
        DrawOnly(target);
        EXPECT_EQ(BarLength(Ids::kHPBar), c.length) << c.hp << "/" << c.maxHP;
    }
    EXPECT_EQ(CTargetWindow::BarFill(-5, 100, width), 0);

    // A player of grade 11-199 shows its name and level text only.
    CPlayer official;
    const HalixID2 id(0x30104, 8003);
    const D3DXVECTOR3 at(1100, FlatEntityWorld::kGround, 1100), rotation(0, 0, 0), scale(1, 1, 1);
    official.Setup(&id, "official", &at, &rotation, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&official);
    targeting.target = id;
    // The values sit on both sides of each limit: 10 and 200 draw the bar, 11 and 199 do not,
    // while name and level text appear for all four.
    for (uint8_t grade : {10, 11, 199, 200}) {
        official.SetGrade(grade);
        DrawOnly(target);
        ASSERT_NE(TextAt(target->GetControl(CTargetWindow::kLevelText)), nullptr);
        EXPECT_EQ(TextAt(target->GetControl(CTargetWindow::kName))->text, "official");
        EXPECT_EQ(BarLength(Ids::kHPBar) > 0, grade < 11 || grade > 199) << int{grade};
    }
    world.graph.RemoveEntity(&official);
    // A negative maximum is handled like a missing one and gives no length instead of a negative
    // one.
    EXPECT_EQ(CTargetWindow::BarFill(5, -100, width), 0);
}

TEST_F(HudStatusTest, LosingTheTargetClosesThePanelAndClosingClearsTheTarget) {
    Build();
    FlatWorldEntity* monster = world.Add(kMonsterType, 6001, {1100, FlatEntityWorld::kGround, 1000});
    targeting.target = monster->GetID();
    windows->OpenWindowById(CTargetWindow::kWindowId, 0);
    // Two updates are run here and again after the loss, so that a close which takes effect one
    // update later is seen too. With a living target the panel has to survive both.
    windows->Update(0.1f);
    windows->Update(0.1f);
    ASSERT_TRUE(windows->IsWindowOpen(CTargetWindow::kWindowId));
    EXPECT_EQ(targeting.clears, 0);

    // The id is not null but belongs to no entity, so the panel must notice the loss by looking
    // the target up in the scene.
    targeting.target = HalixID2(kMonsterType, 9999);  // no longer in the scene
    // Turned off by hand, so that finding it on again below shows that closing restored it.
    target->m_TargetNotice = false;
    windows->Update(0.1f);
    windows->Update(0.1f);
    EXPECT_FALSE(windows->IsWindowOpen(CTargetWindow::kWindowId));
    // One close clears the targets once, although a second update followed.
    EXPECT_EQ(targeting.clears, 1);
    EXPECT_EQ(targeting.selectedClears, 0) << "closing the panel leaves the selected target alone";
    EXPECT_TRUE(target->m_TargetNotice);

    // Its close button: a click sound, closed at once.
    targeting.target = monster->GetID();
    windows->OpenWindowById(CTargetWindow::kWindowId, 0);
    Click(target, target->GetControl(CTargetWindow::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CTargetWindow::kWindowId));
    // The list covers the whole test, so the single click also shows that neither opening the
    // panel by id nor its closing on a lost target made a sound.
    EXPECT_EQ(sound.sounds, (std::vector<std::string>{"click.wav"}));
}

TEST_F(HudStatusTest, TheKillCounterBlinksOneShortOfItsStepWithOneSound) {
    Build();
    // The blink phase outlives a panel, so without this reset the draw on which the colour flips
    // would depend on the tests that ran before.
    CCharacterMiniStatus::ResetBlinkPhaseForTesting();
    const auto* box =
        dynamic_cast<const CUIControlTextBox*>(status->GetControl(CCharacterMiniStatus::kKillText));
    ASSERT_NE(box, nullptr);
    // One kill short of 20: the counter arrives from 18 and blinks, flipping every fifth draw.
    player->GetStats()->m_MonsterKills = 18;
    // Drawn once at 18, so that the panel sees the count change to 19; the sound belongs to that
    // arrival.
    DrawOnly(status);
    EXPECT_EQ(box->m_Colour, kOrange);
    player->GetStats()->m_MonsterKills = 19;
    std::vector<uint32_t> colours;
    for (int frame = 0; frame < 15; ++frame) {
        DrawOnly(status);
        colours.push_back(box->m_Colour);
    }
    EXPECT_EQ(box->m_Text, "M.KILL x7 : 19 /20");
    // The fifth draw at 19 is the first green one, which gives four orange draws, then five green,
    // five orange and the start of the next green run.
    const std::vector<uint32_t> expected = {kOrange, kOrange, kOrange, kOrange, kGreen,
                                            kGreen,  kGreen,  kGreen,  kGreen,  kOrange,
                                            kOrange, kOrange, kOrange, kOrange, kGreen};
    EXPECT_EQ(colours, expected);
    // Fifteen blinking draws make one sound, so it is tied to reaching the count and not to each
    // flip.
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "killcount.wav"), 1);

    // Reaching 20 ends the blinking: the goal moves to 40, the factor to x10 and the colour
    // returns to orange even if the last draw was green.
    player->GetStats()->m_MonsterKills = 20;
    for (int frame = 0; frame < 10; ++frame) DrawOnly(status);
    EXPECT_EQ(box->m_Text, "M.KILL x10 : 20 /40");
    EXPECT_EQ(box->m_Colour, kOrange);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "killcount.wav"), 1);

    // The goal rises by 20 and the factor by 3 at each step: 7, 10, 13, 16, 19. Blinking belongs
    // to the last count before a goal, such as 39 or 99, and not to 98. At 100 there is no further
    // goal and the text is empty; a negative count is shown as 0.
    const struct {
        int32_t count;
        const char* text;
        bool blinking;
    } cases[] = {{0, "M.KILL x7 : 0 /20", false},
                 {39, "M.KILL x10 : 39 /40", true},
                 {59, "M.KILL x13 : 59 /60", true},
                 {79, "M.KILL x16 : 79 /80", true},
                 {98, "M.KILL x19 : 98 /100", false},
                 {99, "M.KILL x19 : 99 /100", true},
                 {100, "", false},
                 {-3, "M.KILL x7 : 0 /20", false}};
    for (const auto& c : cases) {
        // Starts as true, so the expected false has to be written by the function, also where it
        // returns an empty text.
        bool blinking = true;
        EXPECT_EQ(CCharacterMiniStatus::KillCounterText(c.count, &blinking), c.text) << c.count;
        EXPECT_EQ(blinking, c.blinking) << c.count;
    }
}

TEST_F(HudStatusTest, ExperienceShowsFullTenthsAsMarkersAndTheRestAsTheBar) {
    Build();
    player->GetStats()->m_ExperiencePercent = 57.3f;
    DrawOnly(status);
    // 57.3 percent holds five full tenths, one marker each. The remaining 7.3 of 10 fills 0.73 of
    // the bar, with the fraction of a pixel cut off.
    EXPECT_EQ(Sprites(Ids::kMarker).size(), 5u);
    const int width = status->GetControl(CCharacterMiniStatus::kExpImage)->m_Width;
    EXPECT_EQ(BarLength(Ids::kExpBar), static_cast<int>(width * 0.73));
    const auto* text =
        dynamic_cast<const CUIControlTextBox*>(status->GetControl(CCharacterMiniStatus::kExpText));
    EXPECT_EQ(text->m_Text, "57.3000%");

    player->GetStats()->m_ExperiencePercent = 100.0f;
    DrawOnly(status);
    EXPECT_EQ(Sprites(Ids::kMarker).size(), 10u);
    // At exactly 100 nothing is left after the tenth marker, so the bar is not drawn instead of
    // showing full.
    EXPECT_EQ(BarLength(Ids::kExpBar), -1);
    // Values outside 0 to 100 are limited before they are split up: 250 acts like 100 with ten
    // markers and an empty bar, -4 like 0.
    EXPECT_EQ(CCharacterMiniStatus::ExperienceFill(250.0f, 100), 0);
    EXPECT_EQ(CCharacterMiniStatus::MarkerCount(250.0f), 10);
    EXPECT_EQ(CCharacterMiniStatus::MarkerCount(-4.0f), 0);
}

TEST_F(HudStatusTest, TheHPBarShowsOnePointAtZeroButNothingForTheDead) {
    Build();
    const int width = status->GetControl(CCharacterMiniStatus::kHPImage)->m_Width;
    // The maximum equals the bar's width in pixels, so one point of HP is one pixel and the
    // expected lengths can be read straight from the cases.
    player->SetMaxHP(width);
    const struct {
        int32_t hp, maxHP;
        int length;
    } cases[] = {{width / 2, width, width / 2}, {0, width, 1}, {width * 3, width, width}, {10, 0, -1}};
    for (const auto& c : cases) {
        player->SetMaxHP(c.maxHP);
        player->SetHP(c.hp);
        DrawOnly(status);
        EXPECT_EQ(BarLength(Ids::kHPBar), c.length) << c.hp << "/" << c.maxHP;
    }
    // The HP is 0 again, as in the second case above, and what differs is the state the player
    // enters. The missing pixel therefore comes from being dead, while the text still shows 0 and
    // the maximum.
    player->SetMaxHP(width);
    player->SetHP(0);
    player->Enter(0x80001);
    DrawOnly(status);
    EXPECT_EQ(BarLength(Ids::kHPBar), -1) << "dead";
    const auto* hpText =
        dynamic_cast<const CUIControlTextBox*>(status->GetControl(CCharacterMiniStatus::kHPText));
    EXPECT_EQ(hpText->m_Text, "0 / " + std::to_string(width));
}

TEST_F(HudStatusTest, TheLevelShowsTheEffectiveLevelInItsOwnColour) {
    // Loaded before Build, so that the player is created with a skill manager which can take the
    // effect.
    LoadSkills({{1099, 1}});
    Build();
    player->GetStats()->m_Level = 30;
    const CUIControlBase* box = status->GetControl(CCharacterMiniStatus::kLevelText);
    DrawOnly(status);
    ASSERT_NE(TextAt(box), nullptr);
    EXPECT_EQ(TextAt(box)->text, "30");
    EXPECT_EQ(TextAt(box)->colour, dynamic_cast<const CUIControlTextBox*>(box)->m_Colour);

    SkillEffectRecord effect;
    effect.skillId = 1099;
    effect.level = 3;
    ASSERT_NE(player->GetSkillSlotManager(), nullptr);
    player->GetSkillSlotManager()->InsertSkillEffect(effect);
    DrawOnly(status);
    // The base level 30 plus 5, the value that level record 3 of skill 1099 holds. The stored
    // m_Level stays 30; the panel adds the bonus when it draws.
    EXPECT_EQ(TextAt(box)->text, "35");
    EXPECT_EQ(TextAt(box)->colour, CCharacterMiniStatus::kLevelBonusColour);
}

TEST_F(HudStatusTest, EffectIconsFillRowsUnderThePanelAndClassZeroStartsItsOwnRow) {
    // Kind 3 effects are of display class 0, kind 200 of class 1.
    std::vector<std::pair<uint16_t, uint8_t>> kinds = {{500, 3}};
    for (uint16_t id = 600; id < 610; ++id) kinds.push_back({id, 200});
    LoadSkills(kinds);
    // The fourth icon of skill n is interface texture n (a registered picture each).
    CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
        // Takes what follows the last underscore: "d_605" gives 605. With no underscore the search
        // result plus one wraps to 0, so the whole path is kept and is turned down below unless it
        // starts with a digit.
        const size_t digits = request.path.find_last_of('_') + 1;
        const std::string number = request.path.substr(digits);
        // Other windows' pictures (the maps' arrows) are no icons.
        if (number.empty() || number[0] < '0' || number[0] > '9') return ResHandle::Null();
        // This is the same handle Register makes for that id, which is how a drawn icon is traced
        // back to its skill.
        return ResHandle{0x320032, static_cast<uint32_t>(std::stoul(number))};
    };
    // Gives each skill four icon names, of which the fourth alone carries the skill's number; the
    // first three lead to id 0, which has no registered picture. The list is captured by reference
    // and must outlive every use of the source.
    CUITextureMgr::SetSkillIconSource([&kinds](const CUITextureMgr::SkillIconVisitor& visit) {
        for (const auto& [id, kind] : kinds) {
            const std::string n = std::to_string(id);
            const std::string icons[4] = {"a_0.gtx", "b_0.gtx", "c_0.gtx", "d_" + n};
            visit(id, icons);
        }
    });
    // Both the registrar and the source have to be installed by now, since this call brings them
    // together.
    env.textures->LoadSkillIcons();
    for (const auto& [id, kind] : kinds) Register(id);
    Build();
    FlatWorldEntity* monster = world.Add(kMonsterType, 6001, {1100, FlatEntityWorld::kGround, 1000});
    targeting.target = monster->GetID();
    CSkillSlotManager* skills = monster->GetSkillSlotManager();
    ASSERT_NE(skills, nullptr);
    auto insert = [&](uint16_t id) {
        SkillEffectRecord effect;
        effect.skillId = id;
        skills->InsertSkillEffect(effect);
    };
    // Gives an icon's place relative to the panel's corner. Anything other than exactly one sprite
    // becomes (-1, -1), so a missing or doubled icon cannot match a real cell.
    auto cellOf = [&](int32_t id) {
        const auto sprites = Sprites(id);
        return sprites.size() == 1 ? std::make_pair(sprites[0].x - target->m_X, sprites[0].y - target->m_Y)
                                   : std::make_pair(-1, -1);
    };
    const int top = target->m_Height, cell = CTargetWindow::kIconCell;

    // Only a class-0 effect: it still starts a row of its own below the (empty) first row.
    insert(500);
    DrawOnly(target);
    EXPECT_EQ(cellOf(500), std::make_pair(0, top + cell));

    // Ten class-1 effects: nine fit the panel's width, the tenth wraps; class 0 goes below them.
    for (uint16_t id = 600; id < 610; ++id) insert(id);
    DrawOnly(target);
    // Icon 600 + i sits i cells to the right. The ninth is the last to fit, and 609 starts again
    // at the left, one row down.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cellOf(600 + i), std::make_pair(i * cell, top)) << i;
    EXPECT_EQ(cellOf(609), std::make_pair(0, top + cell));
    // Effect 500 was inserted first and still comes last, so the rows go by class and not by
    // insertion. It moves from the second row to the third because class 1 now takes two.
    EXPECT_EQ(cellOf(500), std::make_pair(0, top + 2 * cell));
}

TEST_F(HudStatusTest, ThePortraitLayersFaceAndHairOrFallsBackToTheRacePicture) {
    Build();
    player->SetStyleNumber2(2);  // face
    player->SetStyleNumber(5);   // hair
    DrawOnly(status);
    const CUIControlBase* anchor = status->GetControl(CCharacterMiniStatus::kHuman);
    // The background, face and hair pictures must each be drawn once at the same anchor, lying
    // over each other. The hair picture is chosen by the number modulo the colour count.
    for (int32_t id : {Ids::kPortraitBack, Ids::kFirstFace + 2, Ids::kFirstHair + 5 % Ids::kHairColours}) {
        const auto sprites = Sprites(id);
        ASSERT_EQ(sprites.size(), 1u) << std::hex << id;
        EXPECT_EQ(sprites[0].x, anchor->m_X);
        EXPECT_EQ(sprites[0].y, anchor->m_Y);
    }
    for (int32_t race : Ids::kRacePictures) EXPECT_TRUE(Sprites(race).empty());

    // A hair number past the set: no hair, so the elf's race picture shows instead.
    player->SetStyleNumber(25);
    DrawOnly(status);
    // Index 1 is the race picture for the player's type, 0x30288; index 0 must stay undrawn, so
    // the fallback goes by race and is not simply the first picture.
    EXPECT_EQ(Sprites(Ids::kRacePictures[1]).size(), 1u);
    EXPECT_TRUE(Sprites(Ids::kRacePictures[0]).empty());
}

TEST_F(HudStatusTest, ThePvPButtonInPrisonOnlySaysSo) {
    // A prison tile (tile 5, area 124 everywhere) under the player, and the text table.
    testsupport::TempDir regions;
    // The callback ignores its coordinates and returns area 124 for the whole tile, so the
    // player's exact spot inside it does not matter.
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    testsupport::TableWriter texts(CTextTable::kTextRecordSize);
    texts.AppendRecord(
        testsupport::tables::TextRecord(CCharacterMiniStatus::kPrisonText, "No PvP in prison."));
    texts.WriteTo(regions.Join("Text.bin"));
    regions.Write("UIText.bin", "");
    CTextTable table(regions.Path().c_str());
    // The table is a local object, so the global pointer is put back before the test ends.
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &table;

    // The x coordinate lies ten 512-unit steps and one unit into tile 5, and z is 1, which puts
    // the player on the tile written as "5-0".
    Build({5 * CRegionAttrMap::kTileSize + 10 * 512.0f + 1, FlatEntityWorld::kGround, 1});
    windows->OpenStartupWindows();
    Click(status, status->GetControl(CCharacterMiniStatus::kPvPButton));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"No PvP in prison."}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{12}));
    // Opening the PvP window would make a click sound first. Its absence shows that the prison
    // test comes before anything else the button does.
    EXPECT_TRUE(sound.sounds.empty());
    EXPECT_FALSE(windows->IsWindowOpen(CCharacterMiniStatus::kPvPWindowId));

    g_pTextTable = saved;
    DestroyRegionSystem();
}

TEST_F(HudStatusTest, ThePvPButtonOutsideOpensThePvPWindowUnderThePanel) {
    Build();
    Click(status, status->GetControl(CCharacterMiniStatus::kPvPButton));
    EXPECT_TRUE(windows->IsWindowOpen(CCharacterMiniStatus::kPvPWindowId));
    // The order is part of the check: the click, the window opening, then the sound that comes
    // with the PvP window.
    EXPECT_EQ(sound.sounds, (std::vector<std::string>{"click.wav", "openwindow.wav", "koong01.wav"}));
    const CUIBase* pvp = windows->FindWindowById(CCharacterMiniStatus::kPvPWindowId);
    // The right edges line up: the PvP window starts its own width to the left of the status
    // panel's right edge, directly beneath it.
    EXPECT_EQ(pvp->m_X, status->m_X + status->m_Width - pvp->m_Width);
    EXPECT_EQ(pvp->m_Y, status->m_Y + status->m_Height);
    EXPECT_TRUE(chat.lines.empty());

    // The title bar makes the player its own target and opens the target panel.
    Click(status, status->GetControl(CCharacterMiniStatus::kTitleBar));
    // No target was set in this test, so the player's id can have come from the click on the title
    // bar alone.
    EXPECT_EQ(targeting.target, player->GetID());
    EXPECT_TRUE(windows->IsWindowOpen(CTargetWindow::kWindowId));
}

TEST(FaceMgrTest, PicturesByRaceSexAndNumber) {
    uitest::UiEnv env;
    testsupport::FlatEntityWorld world;  // the feature switches, off
    testsupport::WriteFrontEndLayouts(env.dir.Path());
    // Distinct sets to tell them apart: km faces and dw hair name their own textures.
    const std::string ui = "bitmaps/interface4/UI/";
    // The third argument is the texture of the first control and the others count up from it. Face
    // 2 of this set is therefore 142, and hair 7 of the set below, which starts at 160, is 167.
    env.dir.Write(ui + "Face_km_face.ui",
                  fixtures::WriteUiLayout(testsupport::PortraitSetLayout(6, 48, 140, 6)));
    env.dir.Write(ui + "Face_dw_hair.ui",
                  fixtures::WriteUiLayout(testsupport::PortraitSetLayout(20, 48, 160, 20)));
    env.dir.Write(ui + "Face_Halloween.ui",
                  fixtures::WriteUiLayout(testsupport::PortraitSetLayout(18, 48, 100, 18)));
    env.dir.Write(ui + "Face_glasses.ui",
                  fixtures::WriteUiLayout(testsupport::PortraitSetLayout(25, 48, 100, 25)));
    env.dir.Write(ui + "Face_eyeband.ui",
                  fixtures::WriteUiLayout(testsupport::PortraitSetLayout(6, 48, 100, 6)));
    CFaceMgr faces;
    ASSERT_TRUE(faces.IsLoaded());
    auto texture = [](const CUIControlBase* c) { return c ? c->GetImageTextureId() : -1; };

    // The type id carries the race and sex as bits: 0x100 for k, 0x200 for w, 0x8000 for d, and
    // 0x80 for male. 0x30380 has both k and w, and k wins.
    EXPECT_EQ(texture(faces.GetFaceControl(0x30180, 2, false)), 142) << "k, male: km";
    EXPECT_EQ(texture(faces.GetFaceControl(0x30380, 2, false)), 142) << "k before w";
    EXPECT_EQ(texture(faces.GetHairControl(0x38000, 7, false)), 167) << "d, female: dw";
    EXPECT_EQ(faces.GetFaceControl(0x40180, 2, false), nullptr) << "no player";
    EXPECT_EQ(faces.GetFaceControl(0x30080, 2, false), nullptr) << "no race bit";
    // Numbers count from 0, so face 6 in a set of six and hair 20 in a set of twenty are the first
    // ones past the end.
    EXPECT_EQ(faces.GetFaceControl(0x30180, 6, false), nullptr);
    EXPECT_EQ(faces.GetHairControl(0x38000, 20, false), nullptr);
    EXPECT_EQ(faces.GetFaceControl(0x30180, 2, true), nullptr) << "no small set in the sample";
    EXPECT_EQ(faces.GetStyleControl(0x30180, 1, 0, false), nullptr) << "styles are off";

    // This set starts at texture 100, so the expected value minus 100 is the control: 112 is
    // control 12. Number 22 leads to control 9 or 15 depending on the last argument, and 25 exists
    // for one of its two values.
    EXPECT_EQ(texture(faces.GetHalloweenControl(25, false, false)), 112);
    EXPECT_EQ(faces.GetHalloweenControl(25, false, true), nullptr);
    EXPECT_EQ(texture(faces.GetHalloweenControl(22, false, true)), 109);
    EXPECT_EQ(texture(faces.GetHalloweenControl(22, false, false)), 115);
    EXPECT_EQ(texture(faces.GetHalloweenControl(16, false, true)), 100);
    EXPECT_EQ(faces.GetHalloweenControl(28, false, false), nullptr);
    // The glasses set also starts at 100, so these are controls 9 and 10. A number or a third
    // argument outside the known ones gives null instead of a neighbouring picture.
    EXPECT_EQ(texture(faces.GetGlassesControl(10, false, 4, true)), 109);
    EXPECT_EQ(texture(faces.GetGlassesControl(1, false, 9, true)), 110);
    EXPECT_EQ(faces.GetGlassesControl(11, false, 4, true), nullptr);
    EXPECT_EQ(faces.GetGlassesControl(1, false, 5, true), nullptr);
    EXPECT_EQ(faces.GetEyeBandControl(11, false), nullptr) << "an eye-band set of 6 controls stays unloaded";

    // Works on the type id alone, without any loaded layout. An id that yields no pair of letters
    // gives an empty string.
    EXPECT_EQ(CFaceMgr::RaceSexLetters(0x178080), "dm");
    EXPECT_EQ(CFaceMgr::RaceSexLetters(0x170300), "");
}

TEST(FaceMgrTest, AWrongBackgroundCountLoadsNothing) {
    uitest::UiEnv env;
    testsupport::WriteFrontEndLayouts(env.dir.Path());
    fixtures::UiLayout back = testsupport::FaceBackLayout();
    // One control is removed and the file is written over the sample's before the manager is made.
    // The other layouts stay complete, so the wrong count in the background is the sole reason to
    // refuse.
    back.controls.pop_back();
    env.dir.Write("bitmaps/interface4/UI/Face_Back.ui", fixtures::WriteUiLayout(back));
    CFaceMgr faces;
    EXPECT_FALSE(faces.IsLoaded());
    EXPECT_FALSE(faces.m_Openable);
    // Face 0 of this set is available in the sample, so the null shows that the failed background
    // keeps the portrait sets from being used as well.
    EXPECT_EQ(faces.GetFaceControl(0x30180, 0, false), nullptr);
}

}  // namespace
