// The quick-slot bars as the client builds them: the sample's bar layouts and Time.ui, the program's
// own installation of window 11 and window 79, the real window manager and skill slot manager. Fakes:
// sound and chat, the screen (recording batcher), the skill and item use at the far end of an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SetLayoutWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/PlayerItemHooks.h"
#include "item/SkillTables.h"
#include "platform/win32/Module.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "shell/QuickSlotWiring.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillWindowHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildSkillLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUICoolingTimeImage.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIQuickSlot.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/hud/WindowLayoutFile.h"
#include "windows/market/InventoryWindowServices.h"
#include "world/SceneGraphClass.h"

namespace quickslot_test {

using Ids = testsupport::QuickSlotTextureIds;
using G = testsupport::QuickSlotGeometry;

constexpr uint16_t kSkill = 610;
constexpr uint16_t kOtherSkill = 611;
constexpr uint32_t kSkillType = LearnedSkill::kIdentityTypeBase + kSkill;
constexpr uint32_t kPotionType = 0x180001;
constexpr int kCoolDownMs = 3000;

// Records the uses that reach the skills and the item windows.
struct UsedSkills : testsupport::FakeSkills {
    void UseSkill(int32_t id) override { used.push_back(id); }
    std::vector<int32_t> used;
};
struct UsedItems : testsupport::FakeItemWindows {
    void UseItem(HalixItem* item) override { used.push_back(item); }
    std::vector<HalixItem*> used;
};

class QuickSlotTest : public ::testing::Test {
protected:
    QuickSlotTest() {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteQuickSlotLayouts(env.dir.Path());
        for (int i = 0; i < 52; ++i) Register(Ids::kFirstSweep + i);
        LoadSkills();
        InstallSkillSlotHooks();
        InstallPlayerItemHooks();
        player = std::make_unique<CPlayer>();
        HalixID2 id((3u << 16) | 0x80 | 0x100, 1);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        player->Setup(&id, "p", &zero, &zero, &one, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        Learn(kSkill);
        CUIWindowMgr::ClearWindowClasses();
        InstallQuickSlotWiring();
        CUIQuickSlotMgr::Hooks().saveSettings = [this] { ++saves; };
        windows = std::make_unique<CUIWindowMgr>();
        slots = dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId));
    }
    ~QuickSlotTest() override {
        windows.reset();
        world.graph.RemoveEntity(player.get());
        player.reset();
        // The player, item and skill hooks go with the player, so no later test's players use them.
        GetPlayerHooks() = {};
        CBiotic::SetSkillSlotHooks({});
        GetItemSlotHooks().dropQuickSlotItem = nullptr;
        GetItemSlotHooks().replaceQuickSlotItem = nullptr;
        GetSkillRequestHooks().skillRemoved = nullptr;
        GetSkillWindowHooks().removeSkillIcons = nullptr;
        CUIQuickSlotMgr::Hooks() = {};
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
        LoadSkillTables(nullptr, nullptr);
    }

    void LoadSkills() {
        namespace sk = testsupport::skills;
        std::vector<testsupport::TableRecordBuilder> skills, levels;
        for (uint16_t id : {kSkill, kOtherSkill}) {
            sk::SkillFields fields;
            fields.id = id;
            fields.kind = 8;
            skills.push_back(sk::SkillRecord(fields));
            sk::SkillLevelFields level;
            level.coolDown = kCoolDownMs;
            levels.push_back(sk::SkillLevelRecord(id, level));
        }
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
    }
    LearnedSkill* Learn(uint16_t id) {
        LearnedSkillRecord r;
        r.skillId = id;
        r.level = 1;
        player->GetSkillSlotManager()->AddLearnedSkillFromEntry(r);
        return player->GetSkillSlotManager()->FindSkill(id);
    }
    HalixItem* Carry(uint32_t type, uint32_t id, int slot, int kind) {
        auto* item = new HalixItem(HalixID2(type, id), nullptr);
        item->SetAttribute(0, kind);
        EXPECT_NE(player->GetItemSlots()->PutItem(1, slot, item), 0);
        return item;
    }
    void Register(int32_t id) {
        const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
        (*env.textures)[id] = handle;
        m_Textures.push_back(std::make_unique<HalixTexture>());
        env.batcher.AddTexture(handle, m_Textures.back().get());
        m_Ids[m_Textures.back().get()] = id;
    }
    // The interface textures drawn at (x, y), by id.
    std::vector<int32_t> DrawnAt(int x, int y) const {
        std::vector<int32_t> ids;
        for (const auto& s : env.batcher.sprites)
            if (s.x == x && s.y == y && m_Ids.count(s.texture)) ids.push_back(m_Ids.at(s.texture));
        return ids;
    }
    CUIQuickSlot* Bar(int index) const { return slots->FindBar(index); }
    const CUIControlBase* Frame(int bar, int slot) const {
        return Bar(bar)->GetControl(CUIQuickSlot::kFirstSlotFrame + slot);
    }
    void MoveOver(const CUIControlBase* control) { env.MoveMouse(control->m_X + 5, control->m_Y + 5); }
    HalixID2 Key(int bar, int slot) const {
        const CIconBase* icon = slots->GetSlotIcon(bar, slot);
        return icon ? icon->GetKey() : HalixID2();
    }

    // The world's manual clock drives the elapsed-time clock the skills use.
    testsupport::FlatEntityWorld world;
    testsupport::ManualClock& clock = world.clock;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIQuickSlotMgr* slots = nullptr;
    int saves = 0;

private:
    std::vector<std::unique_ptr<HalixTexture>> m_Textures;
    std::map<const HalixTexture*, int32_t> m_Ids;
};

TEST_F(QuickSlotTest, SixBarsLoadTheirLayoutAndBarZeroIsShownAndCurrent) {
    ASSERT_NE(slots, nullptr);
    EXPECT_TRUE(slots->m_Openable);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(Bar(i), nullptr);
        EXPECT_EQ(Bar(i)->GetControlCount(), CUIQuickSlot::kControlCount);
        EXPECT_EQ(Bar(i)->GetOrientation(), 0);
    }
    EXPECT_EQ(slots->GetCurrentBar(), 0);
    EXPECT_EQ(slots->GetVisibleBars(), std::vector<CUIQuickSlot*>{Bar(0)});
    // The horizontal layout's own place: at the bottom, right of the centre.
    EXPECT_EQ(Bar(0)->m_X, (1024 - G::kBarLength) / 2 + G::kBarOffsetX);
    EXPECT_EQ(Bar(0)->m_Y, 768 - G::kBottomOffset - G::kBarThickness);
    EXPECT_EQ(slots->FindBar(6), nullptr);
    EXPECT_FALSE(slots->IsBarVisible(6));

    // A bar of a broken layout leaves window 11 unopenable.
    env.dir.Write("bitmaps/interface4/UI/QuickSlot_Vertical.ui", "no layout");
    Bar(3)->SetOrientation(1);
    EXPECT_FALSE(slots->m_Openable);
    Bar(4)->SetOrientation(2);
    EXPECT_EQ(Bar(4)->GetOrientation(), 0);
}

// A bar shown for the first time stacks on the previous visible bar in index order; once shown it keeps
// its own place.
TEST_F(QuickSlotTest, AFirstShownBarStacksOnThePreviousVisibleBar) {
    struct Case {
        const char* what;
        int previousX, previousY, previousOrientation;
        int expectedX, expectedY;
    };
    const int w = G::kBarLength, h = G::kBarThickness;
    const Case cases[] = {
        {"above a horizontal bar", 300, 600, 0, 300, 600 - h},
        {"below a horizontal bar at the top", 300, 20, 0, 300, 20 + h},
        {"right of a vertical bar", 200, 100, 1, 200 + h, 100},
        {"left of a vertical bar at the right edge", 1024 - h, 100, 1, 1024 - h - w, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows = std::make_unique<CUIWindowMgr>();
        slots = dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId));
        ASSERT_NE(slots, nullptr);
        Bar(1)->SetOrientation(c.previousOrientation);
        slots->ShowBar(1);
        Bar(1)->SetPosition(c.previousX, c.previousY);
        Bar(0)->SetPosition(10, 300);
        // Shift+3: bar 2 hidden until now.
        slots->ShowBar(2);
        EXPECT_EQ(slots->GetCurrentBar(), 2);
        EXPECT_EQ(Bar(2)->m_X, c.expectedX);
        EXPECT_EQ(Bar(2)->m_Y, c.expectedY);
        EXPECT_TRUE(Bar(2)->WasShownBefore());
    }
    // Hidden and shown again, the bar keeps where it was put.
    Bar(2)->SetPosition(500, 500);
    slots->HideBar(2);
    slots->ShowBar(2);
    EXPECT_EQ(Bar(2)->m_X, 500);
    EXPECT_EQ(Bar(2)->m_Y, 500);
}

TEST_F(QuickSlotTest, HidingSelectingAndTheLastVisibleBar) {
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    slots->ShowBar(3);
    slots->ShowBar(5);
    slots->ShowBar(-1);  // wraps to 5: already shown, made current and put on top
    EXPECT_EQ(slots->GetCurrentBar(), 5);
    EXPECT_EQ(slots->GetVisibleBars().back(), Bar(5));
    slots->SelectNextBar();
    EXPECT_EQ(slots->GetCurrentBar(), 0);
    slots->SelectPreviousBar();
    slots->SelectPreviousBar();
    EXPECT_EQ(slots->GetCurrentBar(), 3);
    // Hiding the current bar makes the next visible one after it current.
    slots->HideBar(3);
    EXPECT_FALSE(Bar(3)->IsVisible());
    EXPECT_EQ(slots->GetCurrentBar(), 5);
    slots->HideBar(5);
    EXPECT_EQ(slots->GetCurrentBar(), 0);
    // The last visible bar closes window 11 instead and stays listed; reopening shows it again.
    slots->HideBar(0);
    EXPECT_FALSE(windows->IsWindowOpen(CUIQuickSlotMgr::kWindowId));
    EXPECT_EQ(slots->GetVisibleBars(), std::vector<CUIQuickSlot*>{Bar(0)});
    EXPECT_FALSE(Bar(0)->IsVisible());
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    EXPECT_TRUE(Bar(0)->IsVisible());
}

// After a display-mode change the visible bars go to the bottom-right corner of the new screen.
TEST_F(QuickSlotTest, APositionResetPutsTheVisibleBarsInTheBottomRightCorner) {
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    windows->SetUIActive(true);
    Bar(2)->SetOrientation(1);
    slots->ShowBar(2);
    g_UIScreenWidth = 1280;
    g_UIScreenHeight = 1024;
    windows->RecentreFixedWindows();
    EXPECT_EQ(slots->m_X, 1230);
    EXPECT_EQ(slots->m_Y, 974);
    // (1230, 974) snapped: an edge that would pass the screen's last ten pixels comes back inside.
    EXPECT_EQ(Bar(0)->m_X, 1280 - G::kBarLength);
    EXPECT_EQ(Bar(0)->m_Y, 974);
    EXPECT_EQ(Bar(2)->m_X, 1230);
    EXPECT_EQ(Bar(2)->m_Y, 1024 - G::kBarLength);
    // A hidden bar stays where it was.
    EXPECT_EQ(Bar(4)->m_X, Bar(5)->m_X);
}

// What SetEntry builds by the key's kind, and what it refuses; what using the slot then does.
TEST_F(QuickSlotTest, EntriesAreBuiltByKindAndUsedByTheirSlot) {
    UsedSkills skills;
    UsedItems items;
    HalixItem* potion = Carry(kPotionType, 77, 0, 24);
    slots->SetEntry(0, 3, kSkillType, 0);
    slots->SetEntry(0, 4, kPotionType, 77);
    slots->SetEntry(0, 5, CUIQuickSlotMgr::kActionType, 2);
    slots->SetEntry(0, 6, CUIQuickSlotMgr::kWindowType, CUIQuickSlotMgr::kWindowId);
    EXPECT_NE(dynamic_cast<CSkillIcon*>(slots->GetSlotIcon(0, 3)), nullptr);
    ASSERT_NE(dynamic_cast<CItemIcon*>(slots->GetSlotIcon(0, 4)), nullptr);
    EXPECT_EQ(dynamic_cast<CItemIcon*>(slots->GetSlotIcon(0, 4))->m_pItem, potion);
    EXPECT_NE(dynamic_cast<CActionIcon*>(slots->GetSlotIcon(0, 5)), nullptr);
    EXPECT_NE(dynamic_cast<CUIIcon*>(slots->GetSlotIcon(0, 6)), nullptr);
    // The icon sits on its slot frame.
    EXPECT_EQ(slots->GetSlotIcon(0, 3)->m_X, Frame(0, 3)->m_X);
    EXPECT_EQ(slots->GetSlotIcon(0, 3)->m_Y, Frame(0, 3)->m_Y);

    // Gone things are skipped and the slot keeps its entry; nothing lands outside the ten slots.
    const struct {
        const char* what;
        int bar, slot;
        uint32_t type, id;
    } refused[] = {
        {"unlearned skill", 0, 3, LearnedSkill::kIdentityTypeBase + 999, 0},
        {"item not carried", 0, 4, kPotionType, 78},
        {"missing window", 0, 6, CUIQuickSlotMgr::kWindowType, 4000},
        {"slot 10", 0, 10, kSkillType, 0},
        {"slot -1", 0, -1, kSkillType, 0},
        {"bar 6", 6, 0, kSkillType, 0},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const HalixID2 before = Key(r.bar, r.slot);
        slots->SetEntry(r.bar, r.slot, r.type, r.id);
        EXPECT_EQ(Key(r.bar, r.slot), before);
    }
    EXPECT_EQ(Key(0, 3), HalixID2(kSkillType, 0));

    // Keys 4 and 5 of the current bar.
    slots->UseSlot(3);
    slots->UseSlot(4);
    slots->UseSlot(7);   // empty
    slots->UseSlot(10);  // no such slot
    EXPECT_EQ(skills.used, std::vector<int32_t>{kSkill});
    EXPECT_EQ(items.used, std::vector<HalixItem*>{potion});
    // An item that left the inventories by a path that told nobody is neither used nor drawn.
    player->GetItemSlots()->RemoveItem(1, 0);
    delete potion;
    slots->UseSlot(4);
    EXPECT_EQ(items.used.size(), 1u);
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    windows->SetUIActive(true);
    windows->Draw();
    // The keys act on the current bar only.
    slots->ShowBar(1);
    slots->UseSlot(3);
    EXPECT_EQ(skills.used.size(), 1u);
}

TEST_F(QuickSlotTest, UsedUpItemsAndRemovedSkillsLeaveTheirSlots) {
    HalixItem* potion = Carry(kPotionType, 77, 0, 24);
    HalixItem* other = Carry(kPotionType, 78, 1, 24);
    slots->SetEntry(0, 1, kPotionType, 77);
    slots->SetEntry(2, 9, kPotionType, 77);
    slots->SetEntry(0, 3, kSkillType, 0);
    slots->SetEntry(4, 0, kSkillType, 0);
    // The hooks the item slot manager calls as an item leaves its slot: the other stack takes the slots
    // over; the last stack's slots empty.
    ItemSlotHooks& hooks = GetItemSlotHooks();
    hooks.replaceQuickSlotItem(potion, other);
    EXPECT_EQ(Key(0, 1), HalixID2(kPotionType, 78));
    EXPECT_EQ(Key(2, 9), HalixID2(kPotionType, 78));
    EXPECT_EQ(dynamic_cast<CItemIcon*>(slots->GetSlotIcon(2, 9))->m_pItem, other);
    hooks.dropQuickSlotItem(potion);
    EXPECT_NE(slots->GetSlotIcon(0, 1), nullptr);
    hooks.dropQuickSlotItem(other);
    EXPECT_EQ(slots->GetSlotIcon(0, 1), nullptr);
    EXPECT_EQ(slots->GetSlotIcon(2, 9), nullptr);
    // Forgetting the learned skill in the skill manager empties its slots on every bar.
    player->GetSkillSlotManager()->ForgetSkill(kSkill);
    EXPECT_EQ(slots->GetSlotIcon(0, 3), nullptr);
    EXPECT_EQ(slots->GetSlotIcon(4, 0), nullptr);
}

// The skill manager's own removals (a skill reset that keeps the records, a skill lowered below level
// 1) take the skill off every bar too.
TEST_F(QuickSlotTest, ResetAndLoweredSkillsLeaveTheBars) {
    const std::function<void(CSkillSlotManager&)> removals[] = {
        [](CSkillSlotManager& skills) { skills.ClearAllSkills(false); },
        [](CSkillSlotManager& skills) {
            skills.LowerSkillLevel(kSkill, 0);
            skills.LowerSkillLevel(kSkill, 0);
        },
    };
    for (size_t i = 0; i < std::size(removals); ++i) {
        if (!player->GetSkillSlotManager()->FindSkill(kSkill)) Learn(kSkill);
        slots->SetEntry(0, 3, kSkillType, 0);
        slots->SetEntry(4, 0, kSkillType, 0);
        ASSERT_NE(slots->GetSlotIcon(0, 3), nullptr) << i;
        removals[i](*player->GetSkillSlotManager());
        EXPECT_EQ(slots->GetSlotIcon(0, 3), nullptr) << i;
        EXPECT_EQ(slots->GetSlotIcon(4, 0), nullptr) << i;
    }
}

// Dragging an entry: to another slot (the target is overwritten, the source emptied), onto its own slot
// (nothing changes), onto the world (removed). Each drop onto a slot saves the settings.
TEST_F(QuickSlotTest, EntriesAreDraggedBetweenSlotsAndOntoTheWorld) {
    Learn(kOtherSkill);
    slots->SetEntry(0, 3, kSkillType, 0);
    slots->SetEntry(0, 5, LearnedSkill::kIdentityTypeBase + kOtherSkill, 0);
    auto drag = [&](int fromSlot, const CUIControlBase* to) {
        MoveOver(Frame(0, fromSlot));
        EXPECT_TRUE(slots->OnLButtonDown());
        EXPECT_EQ(Bar(0)->GetPressedSlot(), fromSlot);
        env.MoveMouse(Frame(0, fromSlot)->m_X + 7, Frame(0, fromSlot)->m_Y + 7);
        slots->OnMouseMove();
        EXPECT_TRUE(env.mouse.IsQuickSlotEntryHeld());
        if (to) {
            MoveOver(to);
            EXPECT_TRUE(slots->OnLButtonUp());
        }
    };
    drag(3, Frame(0, 3));
    EXPECT_EQ(Key(0, 3), HalixID2(kSkillType, 0));
    EXPECT_TRUE(env.mouse.IsEmpty());
    EXPECT_EQ(saves, 1);

    drag(3, Frame(0, 5));
    EXPECT_EQ(Key(0, 5), HalixID2(kSkillType, 0));
    EXPECT_EQ(slots->GetSlotIcon(0, 3), nullptr);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(sound.sounds.back(), "pickup.wav");

    // Let go over the world, as the game frame does.
    drag(5, nullptr);
    CUIQuickSlotMgr::RemoveHeldEntry();
    EXPECT_EQ(slots->GetSlotIcon(0, 5), nullptr);
    EXPECT_EQ(saves, 2);
}

// A right click on an entry opens its explain window: an item's, or for a socketed item the socket
// window, which waits with its values while the server is asked for the socket record. A window shortcut
// ends the search even when its window is gone; a basic action lets the next slot answer.
TEST_F(QuickSlotTest, ARightClickOpensTheEntrysExplainWindow) {
    windows.reset();
    for (const char* name : {"CItemExplain", "CItemSocketExplain"})
        CUIWindowMgr::RegisterWindowClass(
            name, [](CUIWindowMgr&, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return new CUIBase(id);
            });
    std::vector<const HalixItem*> asked;
    bool socketKnown = false;
    CUIQuickSlotMgr::Hooks().socketInfoReady = [&](const HalixItem*) { return socketKnown; };
    CUIQuickSlotMgr::Hooks().requestSocketInfo = [&](const HalixItem* item) { asked.push_back(item); };
    windows = std::make_unique<CUIWindowMgr>();
    slots = dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId));
    ASSERT_NE(slots, nullptr);
    constexpr int32_t kItemExplain = 42, kSocketExplain = 341;
    CUIBase* itemExplain = windows->FindWindowById(kItemExplain);
    CUIBase* socketExplain = windows->FindWindowById(kSocketExplain);
    ASSERT_NE(itemExplain, nullptr);
    ASSERT_NE(socketExplain, nullptr);

    HalixItem* potion = Carry(kPotionType, 77, 2, 24);
    HalixItem* socketed = Carry(kPotionType, 78, 3, 24);
    socketed->SetOption(75, 1);
    for (HalixItem* item : {potion, socketed}) item->SetInven(1);
    potion->SetSlot(2);
    socketed->SetSlot(3);
    slots->SetEntry(0, 0, kPotionType, 77);
    slots->SetEntry(0, 1, kPotionType, 78);
    slots->SetEntry(0, 2, CUIQuickSlotMgr::kWindowType, CUIQuickSlotMgr::kWindowId);
    auto rightClick = [&](int slot) {
        MoveOver(Frame(0, slot));
        slots->OnRButtonDown();
        return slots->OnRButtonUp();
    };

    EXPECT_TRUE(rightClick(0));
    EXPECT_TRUE(windows->IsWindowOpen(kItemExplain));
    EXPECT_EQ(itemExplain->m_Values[0], 1);
    EXPECT_EQ(itemExplain->m_Values[1], 2);
    EXPECT_EQ(sound.sounds.back(), "openwindow.wav");

    sound.sounds.clear();
    EXPECT_TRUE(rightClick(1));
    EXPECT_FALSE(windows->IsWindowOpen(kSocketExplain)) << "the socket record is not known yet";
    EXPECT_EQ(asked, std::vector<const HalixItem*>{socketed});
    EXPECT_EQ(socketExplain->m_Values[0], 1);
    EXPECT_EQ(socketExplain->m_Values[1], 3);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "openwindow.wav"), 1);
    socketKnown = true;
    EXPECT_TRUE(rightClick(1));
    EXPECT_TRUE(windows->IsWindowOpen(kSocketExplain));
    EXPECT_EQ(asked.size(), 1u);

    // Window 44 does not exist here: the shortcut opens nothing, still answers and plays its click.
    sound.sounds.clear();
    EXPECT_TRUE(rightClick(2));
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    // An empty slot opens nothing and still answers.
    sound.sounds.clear();
    EXPECT_TRUE(rightClick(7));
    EXPECT_TRUE(sound.sounds.empty());
}

TEST_F(QuickSlotTest, HeldItemsSkillsAndActionsDropOntoASlot) {
    g_pTextTable = nullptr;
    HalixItem* potion = Carry(kPotionType, 77, 0, 24);
    HalixItem* refused = Carry(0x180002, 5, 1, CUIQuickSlot::kRefusedItemKind);
    slots->SetEntry(0, 2, CUIQuickSlotMgr::kActionType, 1);

    MoveOver(Frame(0, 2));
    env.mouse.SetHeldItem(potion);
    EXPECT_TRUE(slots->OnLButtonUp());
    EXPECT_EQ(Key(0, 2), HalixID2(kPotionType, 77));
    // An item of kind 81 is refused; the slot keeps its entry and the mouse lets go.
    env.mouse.SetHeldItem(refused);
    EXPECT_TRUE(slots->OnLButtonUp());
    EXPECT_EQ(Key(0, 2), HalixID2(kPotionType, 77));
    EXPECT_TRUE(env.mouse.IsEmpty());
    env.mouse.SetHeldSkill(kSkill);
    EXPECT_TRUE(slots->OnLButtonUp());
    EXPECT_EQ(Key(0, 2), player->GetSkillSlotManager()->FindSkill(kSkill)->m_Identity);
    env.mouse.SetHeldAction(4);
    EXPECT_TRUE(slots->OnLButtonUp());
    EXPECT_EQ(Key(0, 2), HalixID2(CUIQuickSlotMgr::kActionType, 4));
    EXPECT_EQ(saves, 3);
    // Outside every bar nothing is taken.
    env.MoveMouse(5, 5);
    env.mouse.SetHeldAction(6);
    EXPECT_FALSE(slots->OnLButtonUp());
    EXPECT_EQ(env.mouse.GetHeldActionIndex(), 6);
}

TEST_F(QuickSlotTest, TheBarButtonsStepHideAndTurnTheBar) {
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    auto click = [&](int bar, int control) {
        MoveOver(Bar(bar)->GetControl(control));
        slots->OnLButtonDown();
        slots->OnLButtonUp();
    };
    click(0, CUIQuickSlot::kNextBar);
    EXPECT_EQ(slots->GetCurrentBar(), 1);
    click(1, CUIQuickSlot::kPreviousBar);
    EXPECT_EQ(slots->GetCurrentBar(), 0);
    click(0, CUIQuickSlot::kPreviousBar);
    EXPECT_EQ(slots->GetCurrentBar(), 5);
    click(5, CUIQuickSlot::kOrientationButton);
    EXPECT_EQ(Bar(5)->GetOrientation(), 1);
    EXPECT_EQ(Bar(5)->m_Width, G::kBarThickness);
    click(5, CUIQuickSlot::kClose);
    EXPECT_FALSE(slots->IsBarVisible(5));
    EXPECT_EQ(sound.sounds.back(), "click.wav");
}

TEST(CoolingTimePicture, SweepAndClosingPictures) {
    struct Case {
        float total, elapsed;
        bool sweepingBefore;
        int picture;
        bool sound;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {3000, 0, false, 0, false},    {3000, 1250, false, 18, false}, {3000, 2499, false, 35, false},
        {3000, 2501, true, 51, true},  {3000, 2501, false, 51, false}, {3000, 2999, true, 36, true},
        {3000, 3000, true, -1, false}, {3000, 4000, true, -1, false},  {400, 100, false, 45, false},
        {nan, 10, true, -1, false},    {3000, nan, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.elapsed));
        bool sweeping = c.sweepingBefore;
        bool sound = false;
        EXPECT_EQ(CUICoolingTimeImage::PictureFor(c.total, c.elapsed, &sweeping, &sound), c.picture);
        EXPECT_EQ(sound, c.sound);
    }
}

// A cooling skill's slot shows the sweep of the time gone, then the closing flash with one "gentime.wav".
TEST_F(QuickSlotTest, ACoolingSkillSlotShowsTheSweepOfTheManualClock) {
    ClientSkillServices realSkills;
    SkillServices* previous = Services().InstalledSkills();
    Services().SetSkills(&realSkills);
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    slots->SetEntry(0, 3, kSkillType, 0);
    LearnedSkill* skill = player->GetSkillSlotManager()->FindSkill(kSkill);
    skill->SetState(LearnedSkill::kCooling, 0);
    skill->m_fCoolDownStart = static_cast<float>(world.system.GetElapsedTime());
    const int x = Frame(0, 3)->m_X, y = Frame(0, 3)->m_Y;
    ASSERT_EQ(skill->GetSkillCoolTime(), static_cast<uint32_t>(kCoolDownMs));
    auto drawnPicture = [&] {
        env.batcher.Clear();
        windows->Draw();
        for (int32_t id : DrawnAt(x, y))
            if (id >= Ids::kFirstSweep && id < Ids::kFirstSweep + 52) return id - Ids::kFirstSweep;
        return -1;
    };
    EXPECT_EQ(drawnPicture(), 0);
    clock.Advance(1.25);
    EXPECT_EQ(drawnPicture(), 18);
    clock.Advance(1.3);  // 450 ms left
    EXPECT_EQ(drawnPicture(), 36 + 14);
    clock.Advance(0.2);
    EXPECT_EQ(drawnPicture(), 36 + 8);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "gentime.wav"), 1);
    clock.Advance(0.3);
    EXPECT_EQ(drawnPicture(), -1);
    Services().SetSkills(previous);
}

// The guild skill tab sweeps its icons only for the master, and only a learned skill that cools down.
TEST_F(QuickSlotTest, AGuildSkillIconSweepsItsCoolDownForTheMasterOnly) {
    env.dir.Write("bitmaps/interface4/UI/Guild_3_a.ui",
                  fixtures::WriteUiLayout(testsupport::GuildSkillIconLayout()));
    CUIGuildSkillIcon icon(nullptr, {0, 0, kSkill});
    ASSERT_TRUE(icon.IsUsable());
    icon.SetPosition(300, 200);
    icon.Show();
    icon.SetState(2);
    const CUIControlBase* picture = icon.GetControl(0);
    ASSERT_NE(picture, nullptr);
    LearnedSkill* skill = player->GetSkillSlotManager()->FindSkill(kSkill);
    const auto sweep = [&](bool master) {
        env.batcher.Clear();
        icon.DrawIcon(master);
        for (int32_t id : DrawnAt(picture->m_X, picture->m_Y))
            if (id >= Ids::kFirstSweep && id < Ids::kFirstSweep + 52) return id - Ids::kFirstSweep;
        return -1;
    };
    EXPECT_EQ(sweep(true), -1) << "not cooling";
    skill->SetState(LearnedSkill::kCooling, 0);
    skill->m_fCoolDownStart = static_cast<float>(world.system.GetElapsedTime());
    clock.Advance(1.25);
    EXPECT_EQ(sweep(false), -1) << "a member";
    EXPECT_EQ(sweep(true), 18);
    icon.SetState(1);
    EXPECT_EQ(sweep(true), -1) << "not usable yet";
}

// An item slot sweeps the cool-down its item's row names: a potion (class 43) its kind's group, a scroll
// (class 46) its own length from the last scroll use, a pet item (kind 66) its kind's length from its own
// last use; an item of none of the rows shows no sweep, even with its kind's group running.
TEST_F(QuickSlotTest, ItemSlotsSweepTheCoolDownOfTheirItemsRow) {
    InventoryWindowServices realItems;
    ItemWindowServices* previous = Services().InstalledItemWindows();
    Services().SetItemWindows(&realItems);
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    HalixItemSlotManager* items = player->GetItemSlots();
    HalixItemSlotManager* previousLocal = HalixItemSlotManager::GetLocal();
    HalixItemSlotManager::SetLocal(items);
    const struct {
        uint32_t type;
        int kind;
        int picture;  // after 1.25 s
    } cases[] = {
        {(43u << 16) | 1, 26, 18},                 // group of kind 26: 3000 ms
        {(46u << 16) | 1, 40, 18},                 // attribute 23: 3000 ms
        {(24u << 16) | 1, 66, 1250 * 36 / 59500},  // 60 s
        {(24u << 16) | 2, 86, -1},                 // kind 86 runs, but no row names this item
    };
    for (int i = 0; i < 4; ++i) {
        HalixItem* item = Carry(cases[i].type, 90 + static_cast<uint32_t>(i), i, cases[i].kind);
        if (cases[i].kind == 40) item->SetAttribute(23, 3000);
        if (cases[i].kind == 66) item->SetTimeStamp();
        slots->SetEntry(0, i, cases[i].type, 90 + static_cast<uint32_t>(i));
    }
    for (int kind : {26, 86}) {
        items->SetCoolTimeLength(kind, 3000);
        items->SetCoolTimeStart(kind, 0.0);
    }
    items->StartScrollCoolTime();
    clock.Advance(1.25);
    env.batcher.Clear();
    windows->Draw();
    for (int i = 0; i < 4; ++i) {
        int picture = -1;
        for (int32_t id : DrawnAt(Frame(0, i)->m_X, Frame(0, i)->m_Y))
            if (id >= Ids::kFirstSweep && id < Ids::kFirstSweep + 52) picture = id - Ids::kFirstSweep;
        EXPECT_EQ(picture, cases[i].picture) << "kind " << cases[i].kind;
    }
    HalixItemSlotManager::SetLocal(previousLocal);
    Services().SetItemWindows(previous);
}

// A pet item on a quick slot sweeps its minute from its own last use; a scroll runs on the scroll clock.
TEST_F(QuickSlotTest, PetItemAndScrollSlotsShowTheirOwnClocks) {
    InventoryWindowServices realItems;
    ItemWindowServices* previous = Services().InstalledItemWindows();
    Services().SetItemWindows(&realItems);
    HalixItemSlotManager::SetLocal(player->GetItemSlots());
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    constexpr uint32_t kPetFood = 0x300042, kScroll = 0x2E0001;
    HalixItem* food = Carry(kPetFood, 7, 2, 66);
    HalixItem* scroll = Carry(kScroll, 8, 3, 43);
    scroll->SetAttribute(23, 10000);
    slots->SetEntry(0, 4, kPetFood, 7);
    slots->SetEntry(0, 5, kScroll, 8);
    auto sweeping = [&](int slot) {
        env.batcher.Clear();
        windows->Draw();
        for (int32_t id : DrawnAt(Frame(0, slot)->m_X, Frame(0, slot)->m_Y))
            if (id >= Ids::kFirstSweep && id < Ids::kFirstSweep + 52) return true;
        return false;
    };
    clock.Advance(100.0);
    EXPECT_FALSE(sweeping(4)) << "never used";
    food->SetTimeStamp();
    player->GetItemSlots()->StartScrollCoolTime();
    EXPECT_TRUE(sweeping(4));
    EXPECT_TRUE(sweeping(5));
    clock.Advance(30.0);
    EXPECT_TRUE(sweeping(4)) << "half the minute";
    EXPECT_FALSE(sweeping(5)) << "the scroll's ten seconds are over";
    clock.Advance(31.0);
    EXPECT_FALSE(sweeping(4));
    HalixItemSlotManager::SetLocal(nullptr);
    Services().SetItemWindows(previous);
}

// The layout file's bar and entry records reach the real bars; records naming no bar or a slot outside
// 0-9 are passed over, and a count beyond the file stops the reading.
class QuickSlotLayoutFileTest : public QuickSlotTest {
protected:
    QuickSlotLayoutFileTest() {
        if (const char* root = std::getenv("ZERAV_DRIVE_ROOT")) savedRoot = root;
        setenv("ZERAV_DRIVE_ROOT", state.Path().c_str(), 1);
        win32::SetModuleFileNameForTesting(program.Join("zerav"));
        windows.reset();
        slots = nullptr;
    }
    ~QuickSlotLayoutFileTest() override {
        win32::SetModuleFileNameForTesting("");
        if (savedRoot.empty())
            unsetenv("ZERAV_DRIVE_ROOT");
        else
            setenv("ZERAV_DRIVE_ROOT", savedRoot.c_str(), 1);
    }
    CUIQuickSlotMgr* Slots(CMainInterface& ui) {
        return dynamic_cast<CUIQuickSlotMgr*>(ui.GetWindowMgr()->FindWindowById(CUIQuickSlotMgr::kWindowId));
    }

    testsupport::TempDir state;
    testsupport::TempDir program;
    std::string savedRoot;
};

TEST_F(QuickSlotLayoutFileTest, BarsAndEntriesComeBackAndBadRecordsArePassedOver) {
    fixtures::SetLayout layout;
    layout.bars = {{0, 100, 600, 0, 0, 1},
                   {5, INT32_MAX, INT32_MIN, 0, 1, 1},
                   {3, 500, 200, 1, 1, 1},
                   {4, 50, 50, 2, 0, 0},
                   {9, 5, 5, 0, 1, 0}};
    layout.slots = {{kSkillType, 0, 3, 4},
                    {CUIQuickSlotMgr::kActionType, 7, 0, 12},
                    {CUIQuickSlotMgr::kActionType, 8, -1, 0},
                    {CUIQuickSlotMgr::kActionType, 1, 0, 9}};
    state.Write("layouts/1_7.set", fixtures::WriteSetLayout(layout));
    CMainInterface ui;
    CUIQuickSlotMgr* quick = Slots(ui);
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(ui.LoadWindowLayout(1, 7));
    // Bar 3 turned vertical, placed and shown; bar 0 not hidden by its record; bar 4 keeps its orientation.
    EXPECT_EQ(quick->FindBar(3)->GetOrientation(), 1);
    EXPECT_EQ(quick->FindBar(3)->m_X, 500);
    EXPECT_EQ(quick->FindBar(3)->m_Y, 200);
    EXPECT_TRUE(quick->IsBarVisible(3));
    EXPECT_TRUE(quick->IsBarVisible(0));
    EXPECT_EQ(quick->FindBar(0)->m_X, 100);
    EXPECT_EQ(quick->FindBar(4)->GetOrientation(), 0);
    EXPECT_FALSE(quick->IsBarVisible(4));
    EXPECT_EQ(quick->GetCurrentBar(), 3);
    // A place off the screen comes back onto it.
    EXPECT_EQ(quick->FindBar(5)->m_X, 1024 - G::kBarLength);
    EXPECT_EQ(quick->FindBar(5)->m_Y, 0);
    EXPECT_EQ(quick->GetSlotIcon(3, 4)->GetKey(), HalixID2(kSkillType, 0));
    // The three defaults of bar 0 stand; the file's slot 9 names the same action.
    EXPECT_EQ(quick->GetSlotIcon(0, 0)->GetKey(), HalixID2(CUIQuickSlotMgr::kActionType, 0));
    EXPECT_EQ(quick->GetSlotIcon(0, 1)->GetKey(), HalixID2(CUIQuickSlotMgr::kActionType, 2));
    EXPECT_EQ(quick->GetSlotIcon(0, 9)->GetKey(), HalixID2(CUIQuickSlotMgr::kActionType, 1));
    EXPECT_TRUE(ui.GetWindowMgr()->IsWindowOpen(CUIQuickSlotMgr::kWindowId));

    // Counts beyond the file: what came before stands, nothing after is read.
    for (int32_t count : {0x7FFFFFFF, 61, 5}) {
        SCOPED_TRACE(count);
        fixtures::SetLayout lying = layout;
        lying.slotCount = count;
        std::string bytes = fixtures::WriteSetLayout(lying);
        state.Write("layouts/1_8.set", bytes);
        CMainInterface again;
        ASSERT_TRUE(again.LoadWindowLayout(1, 8));
        EXPECT_EQ(Slots(again)->FindBar(3)->GetOrientation(), 1);
        EXPECT_EQ(Slots(again)->GetSlotIcon(3, 4), nullptr);
    }
    // A file cut anywhere in its bar and slot records reads what fits, without a fault.
    const std::string whole = fixtures::WriteSetLayout(layout);
    for (size_t cut = 8; cut < whole.size(); cut += 4) {
        state.Write("layouts/1_9.set", whole.substr(0, cut));
        CMainInterface cut_ui;
        EXPECT_TRUE(cut_ui.LoadWindowLayout(1, 9));
    }
}

// Bars 0 and 3 visible and one entry (bar 3, slot 4): after the window records, 6, six bar records,
// 1 and the one entry record.
TEST_F(QuickSlotLayoutFileTest, TheSavedQuickSlotSectionIsTheBarsThenTheFilledSlots) {
    {
        CMainInterface ui;
        CUIQuickSlotMgr* quick = Slots(ui);
        ASSERT_NE(quick, nullptr);
        quick->RemoveEntry(0, 0);
        quick->ShowBar(3);
        quick->SetEntry(3, 4, kSkillType, 0);
        ui.SaveWindowLayout(2, 4);
    }
    std::ifstream in(CMainInterface::LayoutPath(2, 4), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    windowlayout::File file;
    ASSERT_TRUE(
        windowlayout::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    fixtures::SetLayout expected;
    for (const windowlayout::WindowRecord& w : file.windows)
        expected.windows.push_back({w.id, w.x, w.y, w.width, w.height, w.open});
    for (int bar = 0; bar < 6; ++bar) {
        const windowlayout::BarRecord& b = file.bars.at(static_cast<size_t>(bar));
        EXPECT_EQ(b.visible, bar == 0 || bar == 3 ? 1 : 0) << bar;
        expected.bars.push_back({bar, b.x, b.y, 0, b.visible, b.pinned});
    }
    expected.slots = {{kSkillType, 0, 3, 4}};
    EXPECT_EQ(bytes, fixtures::WriteSetLayout(expected));
}

}  // namespace quickslot_test
