// The services the gate frame gives the character sheets: dressing a preview with its listed items,
// the style part index, the launcher token and the sheets' volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/ClientLaunchSettings.h"
#include "fixtures/ItemTableWriter.h"
#include "frontend/PreviewWorld.h"
#include "item/CEquipManager.h"
#include "item/HalixItemManager.h"
#include "shell/CGameOptionStore.h"
#include "shell/GateDocFrameClass2.h"
#include "support/TempDir.h"
#include "tables/EntityScript.h"

namespace {

constexpr uint32_t kHookLook = 0x30490;  // a look the preview world has no script for
constexpr uint32_t kHookSword = 0x10077;
constexpr uint32_t kHookOdd = 0x10078;  // a record of a kind no equipment slot takes

struct GateHookWorld {
    GateHookWorld() {
        auto player = std::make_unique<PlayerScript>();
        player->m_Type = kHookLook;
        player->m_ModelCode = 0x170480;
        player->m_Text4 = "model_player";
        world.scripts.RegisterScript(kHookLook, std::move(player));
        world.model.m_ModelMeshes = {"W_HOOK_SWORD.GMF"};
        using testsupport::items::ItemRecord;
        testsupport::TableRecordBuilder sword = ItemRecord(ItemFile::Weapon, kHookSword, "sword", "Sword");
        sword.I32(108, 1);
        for (size_t i = 0; i < 20; ++i) sword.Text(248 + 50 * i, 50, "w_hook_sword.gmf");
        testsupport::TableRecordBuilder odd = ItemRecord(ItemFile::Weapon, kHookOdd, "odd", "Odd");
        odd.I32(108, 250);
        testsupport::items::WriteItemFile(dir.Path(), ItemFile::Weapon, {sword, odd});
        items = std::make_unique<HalixItemManager>(dir.Path(), std::string(),
                                                   [](const std::string&) { return ResHandle::Null(); });
        equip = std::make_unique<CEquipManager>(dir.Path());
        GateDocFrameClass2::InstallGateSheetHooks();
    }

    frontendtest::PreviewWorld world;
    testsupport::TempDir dir;
    std::unique_ptr<HalixItemManager> items;
    std::unique_ptr<CEquipManager> equip;
};

TEST(GateSheetHooks, ListedItemsPutTheirMeshesOnThePreview) {
    GateHookWorld w;
    PlayerDisplayClass preview(D3DXVECTOR3(0, 0, 0), &w.world.scene);
    GateCharacterSlot::Equipment equipment[GateCharacterSlot::kEquipmentSlots] = {};
    equipment[5] = {kHookSword, 7};
    equipment[9] = {kHookOdd, 8};      // no equipment slot: skipped
    equipment[12] = {0x7FFF0001u, 9};  // unknown to the catalogue: skipped
    preview.UpdatePlayer(HalixID2(kHookLook, 0), equipment);
    testsupport::FakeActorModel::Inst* inst = frontendtest::PreviewWorld::Inst(preview);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(std::count(inst->calls.begin(), inst->calls.end(), "attach W_HOOK_SWORD.GMF"), 1);
    EXPECT_EQ(inst->meshes.count("W_HOOK_SWORD.GMF"), 1u);
    // The preview's animation choices only straighten the spine; the set-up's refresh puts nothing on.
    const auto meshCalls = std::count_if(inst->calls.begin(), inst->calls.end(), [](const std::string& call) {
        return call.rfind("bone ", 0) != 0 && call != "refresh meshes";
    });
    EXPECT_EQ(meshCalls, 1) << "nothing else was put on";
}

TEST(GateSheetHooks, StylePartsTokenAndVolumes) {
    GateHookWorld w;
    const GateSheetHooks& hooks = GetGateSheetHooks();
    ASSERT_TRUE(hooks.stylePartIndex);
    const std::pair<int, int> parts[] = {{1, 0}, {2, 1},  {3, 2},  {4, 3},   {5, 0},
                                         {6, 0}, {0, -1}, {7, -1}, {255, -1}};
    for (const auto& [kind, part] : parts) EXPECT_EQ(hooks.stylePartIndex(kind), part) << "kind " << kind;

    const int32_t savedFlag = g_ClientLaunchSettings.m_VideoFlag;
    g_ClientLaunchSettings.m_VideoFlag = 1;
    ASSERT_TRUE(hooks.launcherToken);
    EXPECT_EQ(hooks.launcherToken(), 1);
    g_ClientLaunchSettings.m_VideoFlag = savedFlag;

    // Without loaded options the sheet's defaults go to the volumes.
    ASSERT_TRUE(hooks.applySoundOptions && hooks.setVolumes);
    EXPECT_FALSE(hooks.applySoundOptions());
    hooks.setVolumes(1.0f, 0.36f, 1.0f);
    EXPECT_FLOAT_EQ(GateDocFrameClass2::GetGateVolumes().music, 0.36f);
    // Loaded options apply in percent; a muted channel is silent.
    CGameOptionStore options(false);
    options.m_Loaded = 1;
    options.m_SoundVolume = 80;
    options.m_MusicVolume = 50;
    options.m_MusicOn = 0;
    options.m_MasterVolume = 60;
    EXPECT_TRUE(hooks.applySoundOptions());
    const GateDocFrameClass2::GateVolumes volumes = GateDocFrameClass2::GetGateVolumes();
    EXPECT_FLOAT_EQ(volumes.effect, 0.8f);
    EXPECT_FLOAT_EQ(volumes.music, 0.0f);
    EXPECT_FLOAT_EQ(volumes.master, 0.6f);
}

}  // namespace
