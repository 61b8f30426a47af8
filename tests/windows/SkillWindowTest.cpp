// The skill window as the client builds it: the race windows the window manager makes from the player's
// type word, their class pages from the sample's layouts, and what the pages do with the mouse. Fakes:
// sound and chat, the send seam, the screen (recording batcher) and the world (a flat scene).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/SkillWindowLayouts.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/skill/CUIClassSkillPages.h"
#include "windows/skill/CUIRaceSkillWindows.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace {

using testsupport::FlatEntityWorld;
using testsupport::SkillPageInfo;
namespace sk = testsupport::skills;

// Type words as they go into the player's id. RefreshLocalRaceSkillWindow chooses the window class
// by them, and so they decide which page ids a test can expect.
constexpr uint32_t kKnight = 0x30104;
constexpr uint32_t kGiant = 0x31024;
constexpr uint32_t kDarkElf = 0x3202C;
constexpr uint32_t kDekan = 0x380B8;
constexpr uint32_t kElf = 0x3020C;
// Slots of the knight's first page (147): 139 is slot 4, 156 slot 5, 129 slot 6, 130 slot 7, 136 slot 8;
// its enchant slots begin 156, 129, 130, 136.
constexpr int32_t kLearnable = 139, kStepTwo = 156, kStepOne = 129, kPlain = 130, kUnlearned = 136;

class WindowPlayer : public CPlayer {
public:
    WindowPlayer(uint32_t type, const D3DXVECTOR3& at) {
        m_ID = HalixID2(type, 7);
        m_Position = at;
    }
    // Changes the id itself, by which the graph knows the player. Take the player out of the graph
    // before the call, then add it again and set the local player key anew.
    void SetType(uint32_t type) { m_ID = HalixID2(type, 7); }
};

class SkillWindowTest : public ::testing::Test {
protected:
    // Makes neither player nor windows. Which pages exist is settled when the window is built, so
    // a test first sets its features and files and then calls Build.
    SkillWindowTest() {
        testsupport::WriteSkillWindowLayouts(env.dir.Path());
        testsupport::tables::WriteTextTable(
            env.dir.Join("Text.bin"),
            {{CUISkillCommon::kNoPointsText, "No points."}, {CUISkillCommon::kPrisonText, "Not in prison."}});
        env.dir.Write("UIText.bin", "");
        m_Texts = std::make_unique<CTextTable>(env.dir.Path().c_str());
        m_SavedTexts = g_pTextTable;
        g_pTextTable = m_Texts.get();
        // Notes the message id and the first 16-bit value of the payload, or 0 without a payload.
        // The message is recorded even when `sendResult` tells the caller that it did not go out,
        // so a test of a failed send has to clear the list afterwards.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            sent.push_back({id, payload ? *static_cast<const uint16_t*>(payload) : uint16_t{0}});
            return sendResult;
        };
        CUIWindowMgr::ClearWindowClasses();
        InstallSkillWindows();
    }
    // Windows go first, then the player, which must leave the graph before it is freed. `player`
    // may be null, as not every test has to build one.
    ~SkillWindowTest() override {
        windows.reset();
        if (player) world.graph.RemoveEntity(player.get());
        player.reset();
        CBiotic::SetSkillSlotHooks({});
        LoadSkillTables(nullptr, nullptr);
        LoadSkillTree(nullptr);
        CUITextureMgr::Registrar() = nullptr;
        CUITextureMgr::SetSkillIconSource(nullptr);
        CUIWindowMgr::ClearWindowClasses();
        // Tests set these hooks to lambdas that capture their locals by reference, so the hooks
        // must not live on into the next test.
        CUISkillBase::Hooks() = {};
        GetNetEntityStateHooks().send = nullptr;
        // Puts the old table back before the member `m_Texts` is freed at the end of this body.
        g_pTextTable = m_SavedTexts;
    }

    // Skills of the knight's first page (level 0 needs character level 1, tree 0 without prerequisites),
    // icon of skill n the interface texture 100 + n % 100.
    void LoadPageSkills() {
        const std::vector<int32_t> ids = {kLearnable, kStepTwo, kStepOne, kPlain, kUnlearned};
        std::vector<testsupport::TableRecordBuilder> records, levels, tree;
        for (int32_t id : ids) {
            sk::SkillFields fields;
            fields.id = static_cast<uint16_t>(id);
            fields.kind = 8;
            records.push_back(sk::SkillRecord(fields));
            sk::SkillLevelFields level;
            level.requiredLevel = 1;
            levels.push_back(sk::SkillLevelRecord(static_cast<uint32_t>(id), level));
            // Four of the five skills get a tree record. The one left out stands for a skill the
            // player cannot learn, which the drawing test expects to be dimmed.
            if (id != kUnlearned) tree.push_back(sk::TreeRecord(0, static_cast<uint16_t>(id), 0));
        }
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
        ASSERT_TRUE(LoadSkillTree(
            testsupport::items::WriteRecords(env.dir.Path(), "skilltree.bin", kSkillTreeRecordSize, tree)
                .c_str()));
        CUITextureMgr::Registrar() = [](const ResourceRequest& request) {
            // A path without an underscore makes find_last_of return npos; plus 1 this is 0, and
            // the whole path is tested as the number.
            const size_t digits = request.path.find_last_of('_') + 1;
            const std::string number = request.path.substr(digits);
            // Other windows' pictures (the maps' arrows) are no icons.
            if (number.empty() || number[0] < '0' || number[0] > '9') return ResHandle::Null();
            return ResHandle{0x320032, static_cast<uint32_t>(std::stoul(number))};
        };
        // Copies `ids`, since the source is kept and may be asked again after this function has
        // ended.
        CUITextureMgr::SetSkillIconSource([ids](const CUITextureMgr::SkillIconVisitor& visit) {
            for (int32_t id : ids) {
                // The five ids all lie between 100 and 199, so the texture number equals the skill
                // id: 139 gives 100 + 39 = 139. SpritesOf is later asked with the same formula.
                const std::string icons[4] = {"icon_" + std::to_string(100 + id % 100), "", "", ""};
                visit(static_cast<uint32_t>(id), icons);
            }
        });
        env.textures->LoadSkillIcons();
    }

    // The local player of that type word (its skill manager the skill library's) and the window manager
    // with the skill window of its race.
    void Build(uint32_t type, const D3DXVECTOR3& at = {1000, FlatEntityWorld::kGround, 1000}) {
        // The slot hooks must be in before the player is made, and the player must be the local
        // one before the skill window is chosen. Before a second Build, reset `windows` and take
        // the old player out of the graph, because the assignment below frees it.
        InstallSkillSlotHooks();
        player = std::make_unique<WindowPlayer>(type, at);
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        // Level 10 is well above the required level 1 of the page's skills, so the character's
        // level never stands in the way of learning.
        player->GetStats()->m_Level = 10;
        windows = std::make_unique<CUIWindowMgr>();
        RefreshLocalRaceSkillWindow(*windows);
        // Null when the player's type word has no skill window.
        window = dynamic_cast<CUISkillBase*>(windows->FindWindowById(CUISkillBase::kWindowId));
    }
    CSkillSlotManager* Skills() const { return player->GetSkillSlotManager(); }
    // `level` counts from 0 and `step` is the reinforcement on top. The page shows level + 1 +
    // step: level 0 with step 2 reads "3", level 2 with step 1 reads "4".
    void Learn(int32_t id, uint8_t level, uint8_t step) {
        Skills()->AddLearnedSkill(new LearnedSkill(static_cast<uint16_t>(id), level, step));
    }
    // Asks the window each time, so after a tab switch it gives the new page, while a pointer kept
    // from before still names the old one.
    CUISkillCommon* Page() const { return window->GetCurrentPage(); }
    // Aims one pixel inside the control's corner. The mouse stays there, and Click relies on this
    // for the release.
    bool Press(const CUIControlBase* control) {
        env.MoveMouse(control->m_X + 1, control->m_Y + 1);
        return window->OnLButtonDown();
    }
    // Returns what the release gave; the result of the press is dropped. Use Press where the
    // answer to the button going down matters.
    bool Click(const CUIControlBase* control) {
        Press(control);
        return window->OnLButtonUp();
    }
    // Counts over all that was drawn since the batcher was last cleared, so clear it before the
    // draw to be checked.
    std::vector<uitest::Sprite> SpritesOf(int32_t textureId) const {
        std::vector<uitest::Sprite> out;
        for (const uitest::Sprite& s : env.batcher.sprites)
            if (env.IdOf(s.texture) == textureId) out.push_back(s);
        return out;
    }

    struct Sent {
        uint16_t id;
        uint16_t body;
        // Lets a whole list of messages be compared at once, which checks their number and order
        // too.
        bool operator==(const Sent&) const = default;
    };

    uitest::UiEnv env;
    FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    std::unique_ptr<WindowPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    // Owned by `windows`. It dangles once the manager is reset or the race window is made again
    // for another type word.
    CUISkillBase* window = nullptr;
    std::vector<Sent> sent;
    // 0 means the message went out; a test sets another value to play a failed send.
    int sendResult = 0;

private:
    std::unique_ptr<CTextTable> m_Texts;
    CTextTable* m_SavedTexts = nullptr;
};

// Needs no fixture, as it only compares the page table with the sample's description of the
// layouts: equal in number, then page by page.
TEST(SkillPageTable, EveryPageHoldsItsSlotsAndEnchantSlotsInSlotOrder) {
    ASSERT_EQ(ClassSkillPageRows().size(), testsupport::SampleSkillPages().size());
    for (const SkillPageInfo& info : testsupport::SampleSkillPages()) {
        const ClassSkillPageRow* row = FindClassSkillPageRow(info.id);
        ASSERT_NE(row, nullptr) << info.id;
        EXPECT_STREQ(row->layout, info.layout);
        EXPECT_EQ(row->slotSkills.size(), static_cast<size_t>(info.slots)) << info.id;
        EXPECT_EQ(row->enchantableSkills.size(), static_cast<size_t>(info.enchantable)) << info.id;
        // The tabs lead to the race's two other pages.
        const std::set<int> pages = {CUISkillCommon::PageIndexOfId(info.id),
                                     CUISkillCommon::PageIndexOfId(row->tabs[0]),
                                     CUISkillCommon::PageIndexOfId(row->tabs[1])};
        // The page's own index together with those of its two tabs must give all three. A tab back
        // to the page itself, or two tabs to the same page, would leave the set short.
        EXPECT_EQ(pages, (std::set<int>{0, 1, 2})) << info.id;
        // A set drops repeats, so equal sizes mean that no skill stands in two slots of the page.
        EXPECT_EQ(std::set<int32_t>(row->slotSkills.begin(), row->slotSkills.end()).size(),
                  row->slotSkills.size());
        // `at` is not reset between skills, so the slots are walked once from front to back. An
        // enchantable skill that stands before the last one found, or in no slot, runs `at` to the
        // end and fails.
        size_t at = 0;
        for (int32_t skill : row->enchantableSkills) {
            while (at < row->slotSkills.size() && row->slotSkills[at] != skill) ++at;
            EXPECT_LT(at, row->slotSkills.size()) << info.id << ": " << skill << " out of slot order";
            EXPECT_FALSE(skill >= 19073 && skill <= 19076) << info.id;
        }
    }
    EXPECT_EQ(FindClassSkillPageRow(147)->enchantableSkills.front(), 156);
    EXPECT_EQ(FindClassSkillPageRow(159)->enchantableSkills.front(), 16387);
    EXPECT_EQ(FindClassSkillPageRow(169)->enchantableSkills[1], 2084);
    // Ids in the same range that are no page: one has no row, the other no page index.
    EXPECT_EQ(FindClassSkillPageRow(165), nullptr);
    EXPECT_EQ(CUISkillCommon::PageIndexOfId(166), -1);
}

TEST_F(SkillWindowTest, EachRaceWindowBuildsItsSecondAndThirdPagesOnlyWhileItsFeatureIsOn) {
    const struct {
        uint32_t type;
        uint32_t feature;
        bool on;
        std::array<int32_t, 3> pages;  // 0: not built
    } cases[] = {
        {kKnight, 20, true, {147, 148, 149}}, {kKnight, 20, false, {147, 0, 0}},
        {kGiant, 185, false, {167, 0, 0}},    {kGiant, 185, true, {167, 168, 169}},
        {kDarkElf, 99, false, {162, 0, 0}},   {kDekan, 20, true, {159, 160, 161}},
        {kElf, 20, true, {150, 151, 152}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.type << " feature " << std::dec << c.feature << " " << c.on);
        // Feature 20 is switched on first and the case's own feature second. In the rows for 20
        // the second call decides; in the others 20 stays on, so a missing page can only come from
        // the race's own feature.
        world.SetFeature(20, true);
        world.SetFeature(c.feature, c.on);
        Build(c.type);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetCurrentPage(), window->GetPage(0));
        for (int i = 0; i < 3; ++i) {
            const CUISkillCommon* page = window->GetPage(i);
            // A page that was not built counts as id 0, which matches the zeros in the table and
            // lets one check cover both outcomes.
            EXPECT_EQ(page ? page->GetId() : 0, c.pages[static_cast<size_t>(i)]) << "page " << i + 1;
            if (!page) continue;
            // The sample's layouts hold exactly the page's controls: every list is full.
            const SkillPageInfo* info = nullptr;
            for (const SkillPageInfo& s : testsupport::SampleSkillPages())
                if (s.id == page->GetId()) info = &s;
            ASSERT_NE(info, nullptr);
            // The count is worked out from the numbers of slots and enchant slots. If it is right
            // and each getter below returns a control, none was left over or put into the wrong
            // list.
            EXPECT_EQ(page->GetControlCount(), CUISkillCommon::ControlCount(info->slots, info->enchantable));
            for (int k = 0; k < info->slots; ++k)
                EXPECT_TRUE(page->GetSkillButton(k) && page->GetRaiseButton(k) && page->GetLevelText(k)) << k;
            for (int j = 0; j < info->enchantable; ++j) EXPECT_NE(page->GetEnchantButton(j), nullptr) << j;
            EXPECT_NE(page->GetApplyButton(), nullptr);
            EXPECT_EQ(page->m_X, window->m_X);
            EXPECT_EQ(page->m_Y, window->m_Y);
        }
        // Flush with the right edge: the layout puts page 1 one pixel in, and the window snaps to the edge.
        EXPECT_EQ(window->m_X, g_UIScreenWidth - 256);
        EXPECT_EQ(window->m_Y, 161);
        EXPECT_EQ(window->m_Width, 256);
        EXPECT_EQ(window->m_Height, 524);
        // Clears the way for the next Build in the order the fixture's destructor uses: windows,
        // graph entry, player.
        windows.reset();
        world.graph.RemoveEntity(player.get());
        player.reset();
    }
    // A first page whose layout cannot be read leaves a window that never opens.
    ASSERT_EQ(std::remove(env.dir.Join("bitmaps/interface4/UI/Skill_D_1.ui").c_str()), 0);
    Build(0x3081C);
    // The window object is still made, just without pages, so opening and clicking have to cope
    // with a null current page.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPage(0), nullptr);
    EXPECT_EQ(window->GetCurrentPage(), nullptr);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUISkillBase::kWindowId));
    EXPECT_FALSE(window->OnLButtonDown());
    windows.reset();
    world.graph.RemoveEntity(player.get());
    // A type word of no race has no skill window.
    Build(0x3100A);
    EXPECT_EQ(window, nullptr);
}

TEST_F(SkillWindowTest, TheWindowIsMadeAgainOnlyWhenThePlayersTypeWordChanges) {
    Build(kKnight);
    CUISkillBase* knight = window;
    ASSERT_NE(knight, nullptr);
    // With the type word unchanged a refresh keeps the very same window object, so a page or
    // position the player has chosen is not lost.
    RefreshLocalRaceSkillWindow(*windows);
    EXPECT_EQ(windows->FindWindowById(CUISkillBase::kWindowId), knight);

    // The player becomes an elf: the open knight window goes, the elf window comes, closed, on page 1.
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    // The id is the player's key in the graph, so it leaves under the old id and comes back under
    // the new one before the refresh reads the type.
    world.graph.RemoveEntity(player.get());
    player->SetType(kElf);
    world.graph.AddEntity(player.get());
    world.graph.SetLocalPlayerKey(player->GetID());
    RefreshLocalRaceSkillWindow(*windows);
    // From here on `knight` and the fixture's `window` point to the window that was replaced, so
    // the test goes on with the one it looks up again.
    auto* elf = dynamic_cast<CUIElfSkill*>(windows->FindWindowById(CUISkillBase::kWindowId));
    ASSERT_NE(elf, nullptr);
    EXPECT_EQ(elf->GetTypeWord(), kElf);
    EXPECT_EQ(elf->GetCurrentPage()->GetId(), 150);
    EXPECT_FALSE(windows->IsWindowOpen(CUISkillBase::kWindowId));
}

TEST_F(SkillWindowTest, ATabToAPageThatWasNotBuiltLeavesTheWindowOnItsPage) {
    // Feature 20 lets the tabs work at all, but the giant's further pages hang on 185, which is
    // not set yet. The tab is therefore live while its page is missing.
    world.SetFeature(20, true);
    Build(kGiant);
    ASSERT_NE(window, nullptr);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    CUISkillCommon* first = Page();
    ASSERT_TRUE(first->IsVisible());
    EXPECT_TRUE(Click(first->GetTabButton(0)));
    EXPECT_EQ(Page(), first);
    EXPECT_TRUE(first->IsVisible());
    // The window still takes its clicks: its close button closes it.
    EXPECT_TRUE(Click(first->GetCloseButton()));
    EXPECT_FALSE(windows->IsWindowOpen(CUISkillBase::kWindowId));

    // With the pages built a tab switches; with feature 20 off the tabs take the click and do nothing.
    windows.reset();
    world.graph.RemoveEntity(player.get());
    // Has to be set before Build: the window made earlier would not gain its pages from a feature
    // switched on later.
    world.SetFeature(185, true);
    Build(kGiant);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    first = Page();
    // Tab 1 of the first page leads to page index 2, that is the third page, id 169.
    EXPECT_TRUE(Click(first->GetTabButton(1)));
    EXPECT_EQ(Page(), window->GetPage(2));
    EXPECT_EQ(Page()->GetId(), 169);
    EXPECT_TRUE(Page()->IsVisible());
    EXPECT_FALSE(first->IsVisible());
    // Unlike 185 this feature is looked at when the tab is clicked, so switching it off works on
    // the window already built.
    world.SetFeature(20, false);
    EXPECT_TRUE(Click(Page()->GetTabButton(0)));
    EXPECT_EQ(Page()->GetId(), 169);
}

TEST_F(SkillWindowTest, ADisabledEnchantSlotOrAStrayControlKeepsTheOtherSlotsOnTheirSkills) {
    // Skill_H_1.ui with a text box where the fourth icon stands and the third enchant slot disabled.
    fixtures::UiLayout layout = testsupport::SkillPageLayout(17, 12);
    constexpr int n = 17;
    layout.controls[CUISkillCommon::kFirstSlotControl + 3] = fixtures::UiTextBoxRecord(0, 0, 0, 10, 10, "");
    // Three groups of n controls, one control per slot in each, come before the enchant slots. The
    // third enchant slot is therefore 3 * 17 + 2 = 53 controls after the first slot control.
    layout.controls[CUISkillCommon::kFirstSlotControl + 3 * n + 2].enabled = 0;
    env.dir.Write("bitmaps/interface4/UI/Skill_H_1.ui", fixtures::WriteUiLayout(layout));
    Build(kKnight);
    CUISkillCommon* page = Page();
    ASSERT_NE(page, nullptr);
    // A control that is no button leaves a null in its slot instead of letting the later ones move
    // up, so slot 4 is still the fifth control.
    EXPECT_EQ(page->GetSkillButton(3), nullptr);
    EXPECT_EQ(page->GetSkillButton(4), page->GetControl(CUISkillCommon::kFirstSlotControl + 4));
    EXPECT_EQ(page->GetEnchantButton(2), nullptr);
    EXPECT_EQ(page->GetEnchantButton(3), page->GetControl(CUISkillCommon::kFirstSlotControl + 3 * n + 3));
    EXPECT_EQ(page->GetEnchantableSkill(3), kUnlearned);
    // The fourth enchant slot still belongs to its skill: clicking it takes back that skill's reinforcement.
    window->m_ReinforceSkill1 = kPlain;
    EXPECT_TRUE(Click(page->GetEnchantButton(3)));
    EXPECT_EQ(window->m_ReinforceSkill1, kPlain);
    window->m_ReinforceSkill1 = kUnlearned;
    EXPECT_TRUE(Click(page->GetEnchantButton(3)));
    EXPECT_EQ(window->m_ReinforceSkill1, 0);
}

TEST_F(SkillWindowTest, LevelNumbersIconsAndStepMarksShowTheLearnedSkills) {
    LoadPageSkills();
    Build(kKnight);
    Learn(kStepTwo, 0, 2);
    Learn(kStepOne, 2, 1);
    Learn(kPlain, 0, 0);
    player->GetStats()->m_SkillPoints = 5;
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    // Leaves out what was drawn before, so that each icon can be expected exactly once.
    env.batcher.Clear();
    window->Draw();
    CUISkillCommon* page = Page();
    EXPECT_EQ(page->GetSkillPointText()->GetText(), "5");
    const struct {
        int slot;
        const char* text;
        uint32_t colour;
    } levels[] = {{5, "3", 0xFFFF0000}, {6, "4", 0xFFFFFF00}, {7, "1", 0xFFFFFFFF}, {8, "0", 0xFFFFFFFF}};
    for (const auto& l : levels) {
        EXPECT_EQ(page->GetLevelText(l.slot)->GetText(), l.text) << l.slot;
        EXPECT_EQ(page->GetLevelText(l.slot)->m_Colour, l.colour) << l.slot;
    }
    // Icons: learned plain; not learned but learnable plain; not learnable (no tree record) dimmed.
    const struct {
        int32_t skill;
        int slot;
        int alpha, red;
    } icons[] = {{kStepOne, 6, 255, 255}, {kLearnable, 4, 255, 255}, {kUnlearned, 8, 170, 100}};
    for (const auto& i : icons) {
        const std::vector<uitest::Sprite> drawn = SpritesOf(100 + i.skill % 100);
        ASSERT_EQ(drawn.size(), 1u) << i.skill;
        EXPECT_EQ(drawn[0].x, page->GetSkillButton(i.slot)->m_X);
        EXPECT_EQ(drawn[0].y, page->GetSkillButton(i.slot)->m_Y);
        EXPECT_EQ(drawn[0].alpha, i.alpha) << i.skill;
        EXPECT_EQ(drawn[0].red, i.red) << i.skill;
    }
    // The step marks stand on the enchant slots of the reinforced skills (156 first, 129 second).
    const CUIControlBase* step2Mark = page->GetControl(CUISkillCommon::ControlCount(17, 12) - 1);
    const CUIControlBase* step1Mark = page->GetControl(CUISkillCommon::ControlCount(17, 12) - 2);
    // The marks are moved to the slots when the window is drawn. 156 was learned with step 2 and
    // has enchant slot 0; 129 has step 1 and slot 1.
    EXPECT_EQ(step2Mark->m_X, page->GetEnchantButton(0)->m_X);
    EXPECT_EQ(step2Mark->m_Y, page->GetEnchantButton(0)->m_Y);
    EXPECT_EQ(step1Mark->m_X, page->GetEnchantButton(1)->m_X);
    EXPECT_EQ(step1Mark->m_Y, page->GetEnchantButton(1)->m_Y);
}

TEST_F(SkillWindowTest, PressingAnIconPicksUpALearnedSkillHoveringShowsItsTooltipAndRightClickExplainsIt) {
    LoadPageSkills();
    Build(kKnight);
    Learn(kStepOne, 1, 0);
    std::vector<std::pair<uint32_t, const LearnedSkill*>> tooltips;
    std::vector<std::pair<int32_t, int32_t>> explained;
    CUISkillBase::Hooks().buildSkillTooltip = [&](uint32_t id, const LearnedSkill* r) {
        tooltips.push_back({id, r});
    };
    CUISkillBase::Hooks().explainSkill = [&](int32_t id, int32_t level) {
        explained.push_back({id, level});
        return true;
    };
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    CUISkillCommon* page = Page();

    // The skill is picked up as the button goes down, with no release needed.
    Press(page->GetSkillButton(6));
    EXPECT_EQ(env.mouse.GetHeldKind(), CMouseHandler::kHeldSkill);
    EXPECT_EQ(env.mouse.m_HeldSkill, kStepOne);
    EXPECT_EQ(sound.sounds, (std::vector<std::string>{"pickup.wav"}));
    // Empties the mouse before the button comes up, so that the release is an ordinary one and not
    // a drop of the held skill on its own icon.
    env.mouse.ResetHeld();
    EXPECT_TRUE(window->OnLButtonUp());
    // The press is taken all the same, so the click does not go through the window to what lies
    // behind it.
    EXPECT_TRUE(Press(page->GetSkillButton(4)));
    EXPECT_TRUE(env.mouse.IsEmpty()) << "a skill not learned is not picked up";
    window->OnLButtonUp();

    // Hovering: the tooltip is built every frame with the learned record, and gone after the mouse leaves.
    env.MoveMouse(page->GetSkillButton(6)->m_X + 2, page->GetSkillButton(6)->m_Y + 2);
    // The move tells the page what the mouse is over; each draw then builds the tooltip, so two
    // draws make two calls.
    window->OnMouseMove();
    window->Draw();
    window->Draw();
    ASSERT_EQ(tooltips.size(), 2u);
    EXPECT_EQ(tooltips[0].first, static_cast<uint32_t>(kStepOne));
    // The same pointer the manager gives, not a copy: the tooltip sees the record as it is at that
    // moment.
    EXPECT_EQ(tooltips[0].second, Skills()->FindSkill(kStepOne));
    env.MoveMouse(window->m_X + 200, window->m_Y + 5);
    window->OnMouseMove();
    window->Draw();
    EXPECT_EQ(tooltips.size(), 2u);

    // A right click explains the skill: level 0 for one not learned.
    for (int slot : {6, 4}) {
        const CUIControlBase* icon = page->GetSkillButton(slot);
        env.MoveMouse(icon->m_X + 1, icon->m_Y + 1);
        EXPECT_TRUE(window->OnRButtonDown());
        EXPECT_TRUE(window->OnRButtonUp());
    }
    // The level is handed over as stored, counted from 0: the 1 given to Learn arrives as 1.
    EXPECT_EQ(explained, (std::vector<std::pair<int32_t, int32_t>>{{kStepOne, 1}, {kLearnable, 0}}));
    EXPECT_TRUE(windows->IsWindowOpen(CUISkillCommon::kExplainWindow));
    EXPECT_EQ(sound.sounds.back(), "openwindow.wav");
}

TEST_F(SkillWindowTest, ThePlusButtonAsksOnceForTheNextLevelAndOnlyWithPointsLeft) {
    LoadPageSkills();
    Build(kKnight);
    Learn(kStepOne, 0, 0);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    CUISkillCommon* page = Page();
    const CUIControlBase* raise = page->GetRaiseButton(6);

    // The player starts without skill points, so the click is used up by the notice and no message
    // goes out.
    EXPECT_TRUE(Click(raise));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"No points."}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{10}));

    player->GetStats()->m_SkillPoints = 2;
    // Plays a send that fails. If the request were marked as pending all the same, no answer would
    // ever come and the plus buttons would stay blocked.
    sendResult = 1;
    EXPECT_TRUE(Click(raise));
    EXPECT_FALSE(Skills()->IsLearnRequestPending()) << "a request that did not go out is not outstanding";
    sendResult = 0;
    // The failed attempt was recorded as well and would spoil the count below.
    sent.clear();
    EXPECT_TRUE(Click(raise));
    // Neither the second click nor the one on another skill sends anything: one request blocks
    // every plus button tried here until it is answered.
    EXPECT_TRUE(Click(raise));
    EXPECT_TRUE(Click(page->GetRaiseButton(4)));
    EXPECT_EQ(sent, (std::vector<Sent>{{0x1601, kStepOne}}));
    EXPECT_TRUE(Skills()->IsLearnRequestPending());
    EXPECT_EQ(sound.sounds.back(), "click.wav");
}

// An item dropped on a skill's icon: a return item (kind 131, feature 154 on) is taken from the mouse;
// anything the skill cannot take stays held for the next window.
TEST_F(SkillWindowTest, AReturnItemDroppedOnAnIconLeavesTheMouseAndOtherItemsStayHeld) {
    Build(kKnight);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    const CUIControlBase* icon = Page()->GetSkillButton(6);
    const struct {
        bool feature;
        int32_t kind;
        bool taken;
    } cases[] = {{true, 131, true}, {true, 52, false}, {false, 131, false}};
    // Each case changes one condition: the second has the wrong kind with the feature on, the
    // third the right kind with the feature off.
    for (const auto& c : cases) {
        world.SetFeature(CUISkillCommon::kReturnItemFeature, c.feature);
        HalixItem item(HalixID2(0x20001, 77), nullptr);
        item.SetAttribute(0, c.kind);
        env.mouse.SetHeldItem(&item);
        env.mouse.SetSourcePage(2);
        env.mouse.SetSourceSlot(5);
        sound.sounds.clear();
        env.MoveMouse(icon->m_X + 3, icon->m_Y + 3);
        // A drop is just the release over the icon, with no press before it. False leaves the
        // release, and the item, to other windows.
        EXPECT_EQ(window->OnLButtonUp(), c.taken) << c.kind << " " << c.feature;
        EXPECT_EQ(env.mouse.GetHeldItem() == nullptr, c.taken) << c.kind << " " << c.feature;
        EXPECT_EQ(sound.sounds, c.taken ? std::vector<std::string>{"click.wav"} : std::vector<std::string>{});
        // The mouse holds a plain pointer to the local `item`, so it must be emptied before the
        // item goes out of scope at the end of this round.
        env.mouse.ResetHeld();
    }
}

TEST_F(SkillWindowTest, InPrisonTheSkillSlotsOnlyPrintTheNoticeWhileTheFrameStillWorks) {
    LoadPageSkills();
    testsupport::TempDir regions;
    // Gives every cell of the region the same attribute, so the exact spot inside it does not
    // matter.
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    // x lies a little inside the sixth tile, index 5, and z inside the first, index 0, which
    // matches the region file's name 5-0.
    Build(kKnight, {5 * CRegionAttrMap::kTileSize + 10 * 512.0f + 1, FlatEntityWorld::kGround, 1});
    Learn(kStepOne, 0, 0);
    // With points to spend and the skill learned, both clicks would do something elsewhere, so the
    // region alone can be what stops them.
    player->GetStats()->m_SkillPoints = 2;
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    CUISkillCommon* page = Page();
    EXPECT_FALSE(Click(page->GetSkillButton(6)));
    EXPECT_FALSE(Click(page->GetRaiseButton(6)));
    EXPECT_TRUE(sent.empty());
    // Two clicks make two lines: a whole click prints the notice once, not once for the press and
    // once for the release.
    EXPECT_EQ(chat.lines, (std::vector<std::string>(2, "Not in prison.")));
    EXPECT_EQ(chat.kinds, (std::vector<int>{12, 12}));
    EXPECT_TRUE(Click(page->GetCloseButton()));
    EXPECT_FALSE(windows->IsWindowOpen(CUISkillBase::kWindowId));
    // The region system is global and not part of the fixture's clean-up, so the test that made it
    // also ends it.
    DestroyRegionSystem();
}

TEST_F(SkillWindowTest, TheMoveBarDragsTheWholeWindowSnappedToTheScreenEdges) {
    Build(kKnight);
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    CUISkillCommon* page = Page();
    const CUIControlBase* bar = page->GetMoveBar();
    // The grip is 20 across and 5 down from the bar's corner, which is also the window's corner.
    // While dragging, the window goes to the mouse position less this grip.
    env.MoveMouse(bar->m_X + 20, bar->m_Y + 5);
    EXPECT_TRUE(window->OnLButtonDown());
    const struct {
        int mouseX, mouseY;
        // (300, 200) less the grip gives (280, 195). (28, 13) gives (8, 8), near enough to the
        // corner to snap to (0, 0). The third would end below the bottom edge and the fourth 45
        // pixels from the right with a width of 256, so both are held at the edge.
        int x, y;
    } moves[] = {
        {300, 200, 280, 195},
        {28, 13, 0, 0},
        {400, 700, 380, g_UIScreenHeight - 524},
        {g_UIScreenWidth - 25, 150, g_UIScreenWidth - 256, 145},
    };
    for (const auto& m : moves) {
        env.MoveMouse(m.mouseX, m.mouseY);
        // Each place is worked out from the mouse and the first grip, not from where the window
        // was. After the snap to (0, 0) the next move still lands at x = 400 - 20 = 380.
        window->OnMouseMove();
        EXPECT_EQ(window->m_X, m.x) << m.mouseX;
        EXPECT_EQ(window->m_Y, m.y) << m.mouseY;
        EXPECT_EQ(page->m_X, m.x);
        // The page's controls must travel with it, or the buttons would be drawn in one place and
        // clicked in another; the close button stays 236 pixels from the left edge.
        EXPECT_EQ(page->GetCloseButton()->m_X, m.x + 236);
    }
    EXPECT_TRUE(window->OnLButtonUp());
}

}  // namespace
