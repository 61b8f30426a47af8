#include "support/SampleModels.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "fixtures/CafWriter.h"
#include "fixtures/CmfWriter.h"
#include "fixtures/CrfWriter.h"
#include "fixtures/CsfWriter.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/IefWriter.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/PortalFileWriter.h"
#include "fixtures/PrfWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/AreaWarLayouts.h"
#include "support/CompositionFixtures.h"
#include "support/ItemExplainLayouts.h"
#include "support/ListedPictures.h"
#include "support/MapLoginScript.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleCrafting.h"
#include "support/SampleFiles.h"
#include "support/SampleMap.h"
#include "tables/ItemFileRecords.h"

namespace testsupport {
namespace {

// The model files' string key the client reads with (not the tests' own key).
constexpr std::array<uint8_t, 8> kSampleModelKey = {0x5A, 0x3C, 0x96, 0x0F, 0xA5, 0x69, 0xC3, 0x1E};

constexpr size_t kSamplePlayerRecordSize = 732;
constexpr float kSampleBodyHalfWidth = 22.0f;
constexpr float kSampleBodyHalfDepth = 14.0f;
constexpr float kSampleBodyHeight = 175.0f;
constexpr float kSampleHeadHeight = 160.0f;

bool WriteSampleModelFile(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) win32::CreateDirectories(path.substr(0, slash));
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Models stand with z up; the root sits on the ground and the head bone carries the name label.
std::string SampleSkeleton() {
    fixtures::CsfBone root("Bip01", {0, 0, 0});
    root.children = {"Bip01 Head"};
    fixtures::CsfBone head("Bip01 Head", {0, 0, kSampleHeadHeight});
    head.boneSpaceTranslation = {0, 0, -kSampleHeadHeight};
    head.parent = "Bip01";
    return fixtures::WriteCsf(1000, {root, head});
}

struct SampleBox {
    std::array<float, 3> low, high;
};

// Blocks bound to the root bone, every face given in both windings so no culling rule hides them.
std::string SampleBlockMesh(const std::string& material, const SampleBox& box) {
    const float x0 = box.low[0], y0 = box.low[1], z0 = box.low[2];
    const float x1 = box.high[0], y1 = box.high[1], z1 = box.high[2];
    struct Face {
        std::array<std::array<float, 3>, 4> corners;
        std::array<float, 3> normal;
    };
    const Face faces[6] = {
        {{{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, {0, -1, 0}},
        {{{{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}}, {0, 1, 0}},
        {{{{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}}, {-1, 0, 0}},
        {{{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, {1, 0, 0}},
        {{{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 0, 1}},
        {{{{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}}, {0, 0, -1}},
    };
    fixtures::CmfSubmesh block;
    block.material = material;
    fixtures::CmfChunk chunk;
    chunk.bones = {"Bip01"};
    for (const Face& face : faces) {
        const auto base = static_cast<uint16_t>(block.vertices.size());
        for (int c = 0; c < 4; ++c) {
            const auto& p = face.corners[static_cast<size_t>(c)];
            fixtures::CmfVertex v;
            fixtures::CmfInfluence influence;
            influence.bone = "Bip01";
            for (int k = 0; k < 3; ++k) {
                v.position[k] = p[static_cast<size_t>(k)];
                v.normal[k] = face.normal[static_cast<size_t>(k)];
                influence.position[k] = v.position[k];
                influence.normal[k] = v.normal[k];
            }
            v.influences = {influence};
            const float u = (c == 1 || c == 2) ? 1.0f : 0.0f, t = c >= 2 ? 1.0f : 0.0f;
            v.uvs = {{u, t}};
            block.vertices.push_back(v);
            fixtures::CmfChunkVertex cv;
            for (int k = 0; k < 3; ++k) {
                cv.position[k] = v.position[k];
                cv.normal[k] = v.normal[k];
            }
            cv.uv[0] = u;
            cv.uv[1] = t;
            chunk.vertices.push_back(cv);
        }
        const uint16_t quad[2][3] = {
            {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)},
            {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)}};
        for (const auto& tri : quad) {
            block.faces.push_back({tri[0], tri[1], tri[2]});
            block.faces.push_back({tri[0], tri[2], tri[1]});
            for (uint16_t index : {tri[0], tri[1], tri[2], tri[0], tri[2], tri[1]})
                chunk.indices.push_back(index);
        }
    }
    block.chunks[0][0] = {chunk};
    block.chunks[0][1] = {chunk};
    return fixtures::WriteCmf(1100, {block});
}

// Stand keeps still, idle nods the head, run bobs the body; sitting down sinks the body to its sitting
// depth and dying to its lying depth, where sit and died hold it, and the resurrection lifts it from
// there; the use pose (an item's or a thief's) holds the body crouched; one second each.
constexpr float kSampleSitDepth = 70.0f;
constexpr float kSampleLieDepth = 130.0f;
constexpr float kSampleUseDepth = 40.0f;
std::string SampleAnimation(const std::string& kind) {
    auto key = [](float time, std::array<float, 3> t) {
        fixtures::CafKey k;
        k.time = time;
        for (int i = 0; i < 3; ++i) k.translation[i] = t[static_cast<size_t>(i)];
        return k;
    };
    const float bob = kind == "run" ? 8.0f : 0.0f;
    const float nod = kind == "idle" ? 6.0f : 0.0f;
    const float from = kind == "sit"                              ? -kSampleSitDepth
                       : kind == "died" || kind == "resurrection" ? -kSampleLieDepth
                       : kind == "use"                            ? -kSampleUseDepth
                                                                  : 0.0f;
    const float to = kind == "sit" || kind == "sitdown" ? -kSampleSitDepth
                     : kind == "died" || kind == "die"  ? -kSampleLieDepth
                     : kind == "use"                    ? -kSampleUseDepth
                                                        : 0.0f;
    fixtures::CafTrack root{
        "Bip01", {key(0, {0, 0, from}), key(0.5f, {0, 0, (from + to) / 2 + bob}), key(1, {0, 0, to})}};
    fixtures::CafTrack head{"Bip01 Head",
                            {key(0, {0, 0, kSampleHeadHeight}), key(0.5f, {0, nod, kSampleHeadHeight}),
                             key(1, {0, 0, kSampleHeadHeight})}};
    return fixtures::WriteCaf(1000, 1.0f, 0, {root, head});
}

// The bow: the body sinks to its sitting depth, holds there a while and comes back up, over three seconds.
std::string SampleBowAnimation() {
    auto key = [](float time, float depth, float head) {
        fixtures::CafKey k;
        k.time = time;
        k.translation[2] = depth + head;
        return k;
    };
    fixtures::CafTrack root{
        "Bip01",
        {key(0, 0, 0), key(0.5f, -kSampleSitDepth, 0), key(2.5f, -kSampleSitDepth, 0), key(3, 0, 0)}};
    fixtures::CafTrack head{
        "Bip01 Head",
        {key(0, 0, kSampleHeadHeight), key(1.5f, 0, kSampleHeadHeight), key(3, 0, kSampleHeadHeight)}};
    return fixtures::WriteCaf(1000, 3.0f, 0, {root, head});
}

// Body, sword and shield of the equipment; the sword and shield meshes stay off until an item puts
// them on.
constexpr SampleBox kSampleBody = {{-kSampleBodyHalfWidth, -kSampleBodyHalfDepth, 0},
                                   {kSampleBodyHalfWidth, kSampleBodyHalfDepth, kSampleBodyHeight}};
constexpr SampleBox kSampleSword = {{kSampleBodyHalfWidth + 2, -22, 30},
                                    {kSampleBodyHalfWidth + 12, -14, 150}};
constexpr SampleBox kSampleShield = {{-kSampleBodyHalfWidth - 20, -26, 50},
                                     {-kSampleBodyHalfWidth + 4, -18, 130}};
constexpr const char* kSampleSwordMesh = "w_sample_sword.gmf";
constexpr const char* kSampleShieldMesh = "w_sample_shield.gmf";

// The item pet's collar: a band around the body's middle, worn by its young look.
constexpr SampleBox kSamplePetCollar = {{-kSampleBodyHalfWidth - 8, -kSampleBodyHalfDepth - 8, 70},
                                        {kSampleBodyHalfWidth + 8, kSampleBodyHalfDepth + 8, 110}};
constexpr const char* kSamplePetCollarMesh = "c_sample_pet_collar.gmf";

// A mount: a block lower than a rider and longer than it is wide, so that the rider shows on it.
constexpr SampleBox kSampleMountBody = {{-30, -60, 0}, {30, 60, 80}};

// A creature is the body block alone (the players' body unless another is given), with the players'
// skeleton and animations. attacks: the trap's one attack animation besides.
std::string SampleCreatureModel(const std::string& name, const std::string& body, bool attacks = false,
                                const SampleBox& box = kSampleBody) {
    fixtures::GbfModel model;
    model.box1 = {box.low[0], box.low[2], box.low[1], box.high[0], box.high[2], box.high[1]};
    model.box2 = model.box1;
    model.bounds = {{body, box.low, box.high}};
    model.lines = {"skeleton = sample.gsf",
                   "mesh = " + body,
                   "material = " + name + ".crf",
                   "animation = sample_stand.gaf : ani_char_stand",
                   "animation = sample_idle.gaf : ani_char_idle",
                   "animation = sample_run.gaf : ani_char_run",
                   "animation = sample_die.gaf : ani_die1",
                   "animation = sample_died.gaf : ani_died1"};
    if (attacks) model.lines.push_back("animation = sample_attack.gaf : ani_attack1");
    return fixtures::WriteGbf(model, kSampleModelKey);
}

std::string SampleModel(const std::string& name, const std::string& body) {
    fixtures::GbfModel model;
    model.box1 = {kSampleBody.low[0], 0, kSampleBody.low[1], kSampleBody.high[0], kSampleBodyHeight,
                  kSampleBody.high[1]};
    model.box2 = model.box1;
    model.bounds = {{body, kSampleBody.low, kSampleBody.high},
                    {kSampleSwordMesh, kSampleSword.low, kSampleSword.high},
                    {kSampleShieldMesh, kSampleShield.low, kSampleShield.high}};
    model.lines = {"skeleton = sample.gsf",
                   "mesh = " + body,
                   "mesh = " + std::string(kSampleSwordMesh),
                   "mesh = " + std::string(kSampleShieldMesh),
                   "material = " + name + ".crf",
                   "material = sample_sword.crf",
                   "material = sample_shield.crf",
                   "animation = sample_stand.gaf : ani_char_stand",
                   "animation = sample_idle.gaf : ani_char_idle",
                   "animation = sample_run.gaf : ani_char_run",
                   "animation = sample_sitdown.gaf : ani_char_sitdown",
                   "animation = sample_sit.gaf : ani_char_set",
                   "animation = sample_die.gaf : ani_char_die",
                   "animation = sample_died.gaf : ani_char_died",
                   "animation = sample_resurrection.gaf : ani_char_resurrection",
                   "animation = sample_bow.gaf : ani_char_bow",
                   "animation = sample_use.gaf : ani_char_use"};
    return fixtures::WriteGbf(model, kSampleModelKey);
}

void WriteSampleMaterial(const std::string& player, const std::string& name, uint32_t argb) {
    fixtures::CrfMaterial material;
    material.name = name;
    material.colours[0] = material.colours[1] = material.colours[2] = 0xFFFFFFFF;
    material.maps = {{1, name + ".tga"}};
    WriteSampleModelFile(player + "/Material/" + name + ".crf", fixtures::WriteCrf(1000, material));
    const std::vector<uint32_t> pixels(16 * 16, argb);
    WriteSampleModelFile(player + "/Texture/" + name + ".gtx",
                         fixtures::GtxFromDds(fixtures::DdsArgb(16, 16, pixels)));
}

// The sword (kind 1), bow (kind 11) and shield (kind 18) items, their mesh named for every player model.
void WriteSampleItemTables(const std::string& folder) {
    const std::string data = folder + "/data";
    std::vector<TableRecordBuilder> swords, shields;
    for (uint32_t type : {SampleItems::kSwords[0], SampleItems::kSwords[1], SampleItems::kSwords[2],
                          SampleItems::kMainHandSword}) {
        TableRecordBuilder r = items::ItemRecord(ItemFile::Weapon, type, "sample_sword", "Sample sword");
        r.I32(108, 1).I32(244, type == SampleItems::kMainHandSword ? 1 : 0);
        if (type == SampleItems::kMainHandSword) r.Text(192, 52, "sample_sword.gtx");
        for (size_t i = 0; i < 20; ++i) r.Text(248 + 50 * i, 50, kSampleSwordMesh);
        swords.push_back(r);
    }
    TableRecordBuilder blade =
        items::ItemRecord(ItemFile::Weapon, SampleItems::kBlade, "sample_blade", "Rare blade");
    blade.I32(108, 1).I32(112, 3).Text(192, 52, "sample_blade.gtx");
    for (size_t i = 0; i < 20; ++i) blade.Text(248 + 50 * i, 50, kSampleSwordMesh);
    swords.push_back(blade);
    // The socketed blade: its packed number's first digit is its socket count.
    TableRecordBuilder socketed =
        items::ItemRecord(ItemFile::Weapon, SampleItems::kSocketBlade, "sample_socket", "Socketed blade");
    socketed.I32(108, 1).Text(192, 52, "sample_socket.gtx").I32(1812, SampleItems::kSocketBladeDigits);
    for (size_t i = 0; i < 20; ++i) socketed.Text(248 + 50 * i, 50, kSampleSwordMesh);
    swords.push_back(socketed);
    for (uint32_t type : SampleItems::kShields) {
        TableRecordBuilder r = items::ItemRecord(ItemFile::Shield, type, "sample_shield", "Sample shield");
        r.I32(108, 18);
        for (size_t i = 0; i < 16; ++i) r.Text(196 + 50 * i, 50, kSampleShieldMesh);
        shields.push_back(r);
    }
    TableRecordBuilder bow =
        items::ItemRecord(ItemFile::Weapon, SampleItems::kBow, "sample_bow", "Sample bow");
    bow.I32(108, SampleItems::kBowKind)
        .I32(180, SampleItems::kBowRange)
        .Text(192, 52, "sample_bow.gtx")
        .I32(244, 1);
    for (size_t i = 0; i < 20; ++i) bow.Text(248 + 50 * i, 50, kSampleSwordMesh);
    swords.push_back(bow);
    TableRecordBuilder arrows =
        items::ItemRecord(ItemFile::Etc, SampleItems::kArrows, "sample_arrows", "Sample arrows");
    arrows.I32(108, SampleItems::kArrowKind).I32(128, 250).Text(164, 52, "sample_arrows.gtx");
    const ItemFileInfo& weapon = GetItemFileInfo(ItemFile::Weapon);
    const ItemFileInfo& shield = GetItemFileInfo(ItemFile::Shield);
    const ItemFileInfo& etc = GetItemFileInfo(ItemFile::Etc);
    AppendSampleItemRecords(data, weapon.name, weapon.recordSize, swords);
    AppendSampleItemRecords(data, shield.name, shield.recordSize, shields);
    // The skill reinforcement and point reset items: kind, largest stack, icon.
    TableRecordBuilder reinforce =
        items::ItemRecord(ItemFile::Etc, SampleItems::kReinforceItem, "sample_reinforce", "Skill stone");
    reinforce.I32(108, SampleItems::kReinforceKind).I32(128, 1).Text(164, 52, "sample_reinforce.gtx");
    TableRecordBuilder reset =
        items::ItemRecord(ItemFile::Etc, SampleItems::kResetItem, "sample_reset", "Stat reset scroll");
    reset.I32(108, SampleItems::kResetKind).I32(128, 1).Text(164, 52, "sample_reset.gtx");
    TableRecordBuilder booster =
        items::ItemRecord(ItemFile::Etc, SampleItems::kBooster, "sample_booster", "Socket booster");
    booster.I32(108, SampleItems::kBoosterKind).I32(128, 10).Text(164, 52, "sample_booster.gtx");
    TableRecordBuilder gem =
        items::ItemRecord(ItemFile::Etc, SampleItems::kSocketGem, "sample_gem", "Sample gem");
    gem.I32(128, 10).Text(164, 52, "sample_gem.gtx");
    TableRecordBuilder ruby =
        items::ItemRecord(ItemFile::Socket, SampleItems::kSocketRuby, "sample_ruby", "Sample ruby");
    ruby.I32(128, 10).I32(132, 1).I32(144, SampleItems::kRubyStrength).Text(188, 52, "sample_gem.gtx");
    const ItemFileInfo& socketStones = GetItemFileInfo(ItemFile::Socket);
    AppendSampleItemRecords(data, socketStones.name, socketStones.recordSize, {ruby});
    TableRecordBuilder ring =
        items::ItemRecord(ItemFile::Etc, SampleItems::kLootRing, "sample_loot_ring", "Loot ring");
    ring.I32(128, 1).Text(164, 52, "sample_loot_ring.gtx");
    TableRecordBuilder charm =
        items::ItemRecord(ItemFile::Etc, SampleItems::kCardCharm, "sample_card_charm", "Lucky charm");
    charm.I32(108, SampleItems::kCardCharmKind)
        .I32(120, SampleItems::kCardCharmPrice)
        .I32(128, 1)
        .Text(164, 52, "sample_card_charm.gtx");
    TableRecordBuilder recovery =
        items::ItemRecord(ItemFile::Etc, SampleItems::kExpScroll, "sample_exp_scroll", "Recovery scroll");
    recovery.I32(108, SampleItems::kExpScrollKind).I32(128, 1).Text(164, 52, "sample_exp_scroll.gtx");
    // The pick: its tool type and use limit as attribute pairs (ids from 132, values from 148).
    TableRecordBuilder pick =
        items::ItemRecord(ItemFile::Etc, SampleItems::kPick, "sample_pick", "Mining pick");
    pick.I32(108, SampleItems::kPickKind).I32(128, 1).Text(164, 52, "sample_pick.gtx");
    pick.I32(132, 116)
        .I32(136, 129)
        .I32(148, SampleCreatures::kOreGatheringType)
        .I32(152, SampleItems::kPickUses);
    AppendSampleItemRecords(data, etc.name, etc.recordSize,
                            {arrows, booster, gem, ring, reinforce, reset, charm, recovery, pick});
    WriteIconPicture(folder + "/bitmaps/item", "sample_pick.gtx", SampleItems::kPickColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_bow.gtx", SampleItems::kBowIconColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_arrows.gtx", SampleItems::kArrowsIconColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_card_charm.gtx", SampleItems::kCardCharmColour);
    // The ticket: kind, largest stack, icon, the portal it leads to and the NPC kind that takes it.
    TableRecordBuilder ticket =
        items::ItemRecord(ItemFile::Scroll, SampleItems::kTicket, "sample_ticket", "Lamp ticket");
    ticket.I32(108, SampleItems::kTicketKind).I32(128, 10).Text(156, 52, "sample_ticket.gtx");
    ticket.Text(212, 50, SampleNpcMenu::kLampPortalName).I32(620, SampleNpcMenu::kTicketerMenuType);
    TableRecordBuilder warTicket =
        items::ItemRecord(ItemFile::Scroll, SampleItems::kWarTicket, "sample_war_ticket", "War-zone ticket");
    warTicket.I32(108, SampleItems::kTicketKind).I32(128, 10).Text(156, 52, "sample_war_ticket.gtx");
    warTicket.Text(212, 50, AreaWarZone::kGateName).I32(620, SampleNpcMenu::kTicketerMenuType);
    const ItemFileInfo& scroll = GetItemFileInfo(ItemFile::Scroll);
    AppendSampleItemRecords(data, scroll.name, scroll.recordSize, {ticket, warTicket});
    WriteIconPicture(folder + "/bitmaps/item", "sample_war_ticket.gtx", SampleItems::kWarTicketColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_socket.gtx", SampleItems::kSocketBladeColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_booster.gtx", SampleItems::kBoosterColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_ticket.gtx", SampleItems::kTicketColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_gem.gtx", SampleItems::kSocketGemColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_loot_ring.gtx", SampleItems::kLootRingColour);
    // The loot pet: kind, growth shown (27), ability 10 % a level (37-39), growth needed (40, 41, in
    // thousands), it eats (42), bonus 5 % a level (48-50), five rebirths (118); and its food (kind 72,
    // 10 minutes of satiety as attribute 45).
    TableRecordBuilder pet =
        items::ItemRecord(ItemFile::Pet, SampleItems::kLootPet, "sample_pet", "Loot pet");
    pet.I32(108, SampleItems::kLootPetKind).I32(124, 1).I32(128, 10).I32(132, 12).I32(136, 14);
    pet.I32(140, 2).I32(144, 3).I32(164, 1).I32(172, 5).I32(176, 6).I32(180, 7).I32(240, 5);
    pet.Text(244, 50, "sample_pet.gtx");
    const ItemFileInfo& pets = GetItemFileInfo(ItemFile::Pet);
    AppendSampleItemRecords(data, pets.name, pets.recordSize, {pet});
    TableRecordBuilder food =
        items::ItemRecord(ItemFile::Etc, SampleItems::kPetFood, "sample_food", "Pet food");
    food.I32(108, SampleItems::kPetFoodKind).I32(128, 10).I32(132, 45).I32(148, SampleItems::kPetFoodMinutes);
    food.Text(164, 52, "sample_food.gtx");
    AppendSampleItemRecords(data, etc.name, etc.recordSize, {food});
    WriteIconPicture(folder + "/bitmaps/item", "sample_pet.gtx", SampleItems::kLootPetColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_food.gtx", SampleItems::kPetFoodColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_reinforce.gtx", SampleItems::kReinforceColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_reset.gtx", SampleItems::kResetColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_exp_scroll.gtx", SampleItems::kExpScrollColour);
    // The potion: kind, then its lowest level (attribute 27) and its cool-down (attribute 23, ms), its
    // largest stack (attribute 10) and its icon.
    TableRecordBuilder potion =
        items::ItemRecord(ItemFile::Potion, SampleItems::kPotion, "sample_potion", "Healing potion");
    potion.I32(108, SampleItems::kPotionKind).I32(128, 1).I32(132, 100).I32(144, SampleItems::kPotionCoolMs);
    potion.I32(156, 20).Text(160, 52, "sample_potion.gtx");
    // What the explain window shows: its description and its script text file.
    potion.Text(316, 100, SampleItemExplain::kPotionDescription)
        .Text(466, 50, SampleItemExplain::kPotionScriptFile);
    const ItemFileInfo& potions = GetItemFileInfo(ItemFile::Potion);
    AppendSampleItemRecords(data, potions.name, potions.recordSize, {potion});
    WriteIconPicture(folder + "/bitmaps/item", "sample_potion.gtx", SampleItems::kPotionColour);
    // The vehicle: its riding kind, the classes it serves (every player's), its speed, its summoning time.
    TableRecordBuilder vehicle =
        items::ItemRecord(ItemFile::Riding, SampleItems::kVehicle, "sample_horse", "Sample horse");
    vehicle.I32(108, SampleItems::kVehicleKind)
        .I32(120, 0xFFFF)
        .I32(124, SampleItems::kVehicleSpeedPercent)
        .I32(144, SampleItems::kVehicleSummonMs);
    const ItemFileInfo& riding = GetItemFileInfo(ItemFile::Riding);
    AppendSampleItemRecords(data, riding.name, riding.recordSize, {vehicle});
    // The innkeeper's goods (ItemTrade.bin: shop id, item type, listing level): its potions.
    TableRecordBuilder goods(60);
    goods.I32(0, static_cast<int32_t>(SampleCreatures::kInnkeeper.typeWord))
        .I32(4, static_cast<int32_t>(SampleItems::kPotion))
        .U8(8, 0);
    items::WriteRecords(data, "ItemTrade.bin", 60, {goods});
    // The item mall's first page sells the potion under the first tab.
    items::WriteTradeTable(data, "ItemTradeMall.bin",
                           {{1, static_cast<int32_t>(SampleItems::kPotion), 1},
                            {1, static_cast<int32_t>(SampleItems::kCardCharm), 1}});
    // Mall shop 1 (the card-game mall) shows one page.
    TableRecordBuilder mallShop(108);
    mallShop.I32(0, 1).I32(104, 1);
    items::WriteRecords(data, "ItemMall.bin", 108, {mallShop});
    WriteIconPicture(folder + "/bitmaps/item", "sample_sword.gtx", SampleItems::kSwordIconColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_blade.gtx", SampleItems::kBladeColour);
    // The smith's one recipe: the blade of the potions (main A) and the spare sword (main B).
    WriteItemCombinationTable(
        folder, {{static_cast<int32_t>(SampleItems::kBlade), static_cast<int32_t>(SampleItems::kPotion),
                  static_cast<int32_t>(SampleItems::kMainHandSword)}});
}

// Player.bin: one record per look (type, model code, names, model file, collision box) and no animation
// entries.
void WriteSamplePlayerTable(const std::string& folder) {
    TableWriter players(kSamplePlayerRecordSize);
    for (const SampleLook& look : SampleLooks()) {
        players.Add()
            .U32(0, look.lookId)
            .I32(4, static_cast<int32_t>((look.lookId & ~0x7Fu) | 0x170000u))
            .Text(8, 50, "sample")
            .Text(58, 50, "Sample player")
            .Text(108, 50, look.model)
            // A box around the model, so the mouse can pick another player for its menu.
            .I32(160, 1);
        players.AppendI32(0);
    }
    players.WriteTo(folder + "/data/Player.bin");
}

// The creatures' templates (before the harmless one-record tables below, which then stay unwritten)
// and their models under model\monster and model\npc.
void WriteSampleCreatures(const std::string& folder) {
    const std::string data = folder + "/data/";
    std::vector<TableRecordBuilder> monsters, npcs, resources, traps;
    for (const SampleCreature& c :
         {SampleCreatures::kGuardWolf, SampleCreatures::kWanderingBoar, SampleCreatures::kInnkeeper,
          SampleCreatures::kFerryman, SampleCreatures::kBanker, SampleCreatures::kBroker,
          SampleCreatures::kOreNode, SampleCreatures::kTrap, SampleCreatures::kSmith,
          SampleCreatures::kEnchanter, SampleCreatures::kTicketer, SampleCreatures::kLootBox,
          SampleCreatures::kCrafter, SampleCreatures::kWarHerald, SampleCreatures::kWarGatekeeper,
          SampleCreatures::kGuildSteward, SampleCreatures::kRecaller}) {
        std::string kindFolder = folder + "/model/monster";
        if ((c.typeWord >> 16) == 65) {
            TableRecordBuilder r(212);
            r.U32(0, 0).U32(4, c.typeWord).Text(8, 50, "sample").Text(58, 50, c.name).Text(108, 50, c.model);
            // A box around the model, so the mouse can pick the trap.
            r.U16(158, 1);
            traps.push_back(r);
        } else if ((c.typeWord >> 16) == 76) {
            kindFolder = folder + "/model/item";
            // A box to pick it by, its gathering type and time.
            TableRecordBuilder r(376);
            r.U32(0, 0).U32(4, c.typeWord).Text(8, 50, "sample").Text(58, 50, c.name).Text(108, 50, c.model);
            r.I32(260, 1).F32(264, 40.0f);
            r.I32(300, SampleCreatures::kOreGatheringType).I32(304, SampleCreatures::kOreGatheringMs);
            resources.push_back(r);
        } else if ((c.typeWord >> 16) == 4) {
            TableRecordBuilder r(744);
            r.U32(0, 0).U32(4, c.typeWord).Text(8, 50, "sample").Text(58, 50, c.name);
            r.U16(108, SampleCreatures::kMonsterSpeed).Text(110, 50, c.model);
            // A box around the model, so the mouse can pick the creature.
            r.U16(210, 1);
            monsters.push_back(r);
        } else {
            kindFolder = folder + "/model/npc";
            TableRecordBuilder r(492);
            r.U32(0, c.typeWord).Text(4, 50, "sample").Text(54, 50, c.name).Text(104, 50, c.model);
            // A box around the model, so the mouse can pick the NPC for its menu.
            r.I32(156, 1);
            r.U8(237, 1);  // shown on the maps
            r.I32(176,
                  c.typeWord == SampleCreatures::kInnkeeper.typeWord   ? SampleNpcMenu::kInnkeeperMenuType
                  : c.typeWord == SampleCreatures::kBanker.typeWord    ? SampleNpcMenu::kBankerMenuType
                  : c.typeWord == SampleCreatures::kSmith.typeWord     ? SampleNpcMenu::kSmithMenuType
                  : c.typeWord == SampleCreatures::kBroker.typeWord    ? SampleNpcMenu::kBrokerMenuType
                  : c.typeWord == SampleCreatures::kEnchanter.typeWord ? SampleNpcMenu::kEnchanterMenuType
                  : c.typeWord == SampleCreatures::kTicketer.typeWord  ? SampleNpcMenu::kTicketerMenuType
                  : c.typeWord == SampleCreatures::kLootBox.typeWord   ? SampleNpcMenu::kLootBoxMenuType
                  : c.typeWord == SampleCreatures::kCrafter.typeWord   ? SampleCrafting::kMenuType
                  : c.typeWord == SampleCreatures::kWarHerald.typeWord ? SampleNpcMenu::kWarHeraldMenuType
                  : c.typeWord == SampleCreatures::kWarGatekeeper.typeWord
                      ? SampleNpcMenu::kWarGatekeeperMenuType
                  : c.typeWord == SampleCreatures::kGuildSteward.typeWord
                      ? SampleNpcMenu::kGuildStewardMenuType
                  : c.typeWord == SampleCreatures::kRecaller.typeWord ? SampleNpcMenu::kRecallerMenuType
                                                                      : SampleNpcMenu::kFerrymanMenuType);
            for (size_t at : {239u, 289u, 339u}) r.Text(at, 50, SampleNpcMenu::kGreetingFile);
            npcs.push_back(r);
        }
        std::string name = c.model;
        name = name.substr(2, name.size() - 6);  // "m_sample_wolf.gbf" -> "sample_wolf"
        const std::string body = "c_" + name + "_body.gmf";
        WriteSampleModelFile(kindFolder + "/Skeleton/sample.gsf", SampleSkeleton());
        for (const char* kind : {"stand", "idle", "run", "die", "died", "attack"})
            WriteSampleModelFile(kindFolder + "/Animation/sample_" + kind + ".gaf", SampleAnimation(kind));
        const bool trap = (c.typeWord >> 16) == 65;
        WriteSampleModelFile(kindFolder + "/bin/" + c.model, SampleCreatureModel(name, body, trap));
        WriteSampleModelFile(kindFolder + "/Mesh/" + body, SampleBlockMesh(name, kSampleBody));
        WriteSampleMaterial(kindFolder, name, c.argb);
    }
    // The loot pet's creature (PetAsItem.bin): type, names, model, the loot ability.
    {
        TableRecordBuilder r(224);
        r.U32(0, SampleItemPet::kTypeWord).Text(4, 50, "sample").Text(54, 50, "Sample pet");
        r.Text(104, 50, SampleItemPet::kModel).Text(172, 52, "ITEM_PET_LOOT");
        items::WriteRecords(data, "PetAsItem.bin", 224, {r});
        const std::string kindFolder = folder + "/model/monster";
        fixtures::GbfModel pet;
        pet.box1 = {kSampleBody.low[0], 0, kSampleBody.low[1], kSampleBody.high[0], kSampleBodyHeight,
                    kSampleBody.high[1]};
        pet.box2 = pet.box1;
        pet.bounds = {{"c_sample_pet_body.gmf", kSampleBody.low, kSampleBody.high},
                      {kSamplePetCollarMesh, kSamplePetCollar.low, kSamplePetCollar.high}};
        pet.lines = {"skeleton = sample.gsf",
                     "mesh = c_sample_pet_body.gmf",
                     std::string("mesh = ") + kSamplePetCollarMesh,
                     "material = sample_pet.crf",
                     "material = sample_pet_collar.crf",
                     "animation = sample_stand.gaf : ani_char_stand",
                     "animation = sample_idle.gaf : ani_char_idle",
                     "animation = sample_run.gaf : ani_char_run",
                     "animation = sample_die.gaf : ani_die1",
                     "animation = sample_died.gaf : ani_died1"};
        WriteSampleModelFile(kindFolder + "/bin/" + SampleItemPet::kModel,
                             fixtures::WriteGbf(pet, kSampleModelKey));
        WriteSampleModelFile(kindFolder + "/Mesh/c_sample_pet_body.gmf",
                             SampleBlockMesh("sample_pet", kSampleBody));
        WriteSampleModelFile(kindFolder + "/Mesh/" + kSamplePetCollarMesh,
                             SampleBlockMesh("sample_pet_collar", kSamplePetCollar));
        WriteSampleMaterial(kindFolder, "sample_pet", SampleItemPet::kArgb);
        WriteSampleMaterial(kindFolder, "sample_pet_collar", SampleItemPet::kCollarArgb);
    }
    // The mounts' models, which the client loads ahead at the start: one low block for them all.
    {
        const std::string kindFolder = folder + "/model/monster";
        for (const char* mount :
             {"m_v_horse.gbf", "m_v_unicon.gbf", "m_v_wolf.gbf", "m_v_lizard.gbf", "m_v_dragon.gbf",
              "m_v_tiger.gbf", "m_v_horse_all.gbf", "m_v_spider.gbf", "m_v_rhino.gbf"})
            WriteSampleModelFile(
                kindFolder + "/bin/" + mount,
                SampleCreatureModel("sample_mount", "c_sample_mount_body.gmf", false, kSampleMountBody));
        WriteSampleModelFile(kindFolder + "/Mesh/c_sample_mount_body.gmf",
                             SampleBlockMesh("sample_mount", kSampleMountBody));
        WriteSampleMaterial(kindFolder, "sample_mount", SampleItems::kMountColour);
    }
    items::WriteRecords(data, "Monster.bin", 744, monsters);
    items::WriteRecords(data, "NPC.bin", 492, npcs);
    items::WriteRecords(data, "CraftResource.bin", 376, resources);
    items::WriteRecords(data, "Trap.bin", 212, traps);
}

// ETC.bin lists the placed objects; their blocks stand under model\building and model\tree.
void WriteSamplePlacedObjects(const std::string& folder) {
    std::vector<TableRecordBuilder> records;
    for (const SamplePlacedObject& o : {SamplePlacedObjects::kHouse, SamplePlacedObjects::kTree}) {
        const bool house = (o.typeWord >> 16) == 6;
        TableRecordBuilder r(348);
        r.U32(0, o.typeWord).Text(4, 50, "sample").Text(54, 50, house ? "Sample house" : "Sample tree");
        r.Text(104, 50, o.model).I32(156, 1).F32(160, o.halfWidth).F32(164, o.height);
        records.push_back(r);
        WriteSampleBlockObject(folder + (house ? "/model/building" : "/model/tree"), o.model, o.argb,
                               o.halfWidth, o.height);
    }
    // The light has a record of its own: no model, no collision.
    TableRecordBuilder light(348);
    light.U32(0, SampleLight::kTypeWord).Text(4, 50, "sample").Text(54, 50, "Sample light");
    records.push_back(light);
    items::WriteRecords(folder + "/data/", "ETC.bin", 348, records);
}

// The world scripts the gate frame loads for its portal table, written only where the sample has
// none yet: one harmless record each, and the starting places as portals of the home list.
void WriteSampleWorldScripts(const std::string& folder) {
    const std::string data = folder + "/data/";
    auto missing = [&](const char* name) { return !win32::FileExists(data + name); };
    auto one = [&](const char* name, size_t size, uint32_t typeOffset, uint32_t type) {
        if (!missing(name)) return;
        TableRecordBuilder record(size);
        record.U32(typeOffset, type).Text(typeOffset + 54, 50, "sample");
        items::WriteRecords(data, name, size, {record});
    };
    one("Monster.bin", 744, 4, 0x40001);
    one("MagicBox.bin", 740, 4, 0x60001);
    one("CraftResource.bin", 376, 4, 0x2A0001);
    one("SiegeNpcGuard.bin", 376, 4, 0x2B0001);
    one("NPC.bin", 492, 0, 0x50001);
    one("Statue.bin", 292, 4, 0x470001);
    if (missing("Portal.bin")) {
        auto portal = [](int32_t id, const char* name) {
            TableRecordBuilder r(160);
            r.U32(0, 0x1D0000u | static_cast<uint32_t>(id)).Text(4, 50, "sample").Text(54, 50, "PORTAL");
            r.Text(104, 50, name).U8(155, 1);
            return r;
        };
        items::WriteRecords(data, "Portal.bin", 160,
                            {portal(kSampleStartPlace, "Harbour"), portal(6, "Old Town")});
    }
    // Where the portals stand (a count, then 64-byte names and x, y, z): the ferryman's lamp portal, on the
    // ground (a ticket's move looks for the ground just below its portal).
    const std::string region = folder + "/world/region";
    win32::CreateDirectories(region);
    const float lampX = MapLoginScript::kDefaultPosition[0] + SampleNpcMenu::kLampOffset[0];
    const float lampZ = MapLoginScript::kDefaultPosition[2] + SampleNpcMenu::kLampOffset[1];
    const std::string portals = fixtures::PortalFileBytes(
        {{SampleNpcMenu::kLampPortalName, lampX, SampleGroundHeight(lampX, lampZ), lampZ},
         {AreaWarZone::kGateName, AreaWarZone::kGateX, 0.0f, AreaWarZone::kGateZ}});
    WriteSampleFile(region + "/portals.ptl", portals);
}

// Equipment definitions of the sample's model codes: the face and hair styles the characters list
// (style list 4), without meshes of their own.
void WriteSampleStyleDefinitions(const std::string& folder) {
    struct Definition {
        uint32_t modelCode;
        const char* file;
    };
    const Definition definitions[] = {{0x170100, "kw.ief"},
                                      {0x170280, "wm.ief"},
                                      {0x170400, "aw.ief"},
                                      {0x170800, "nw.ief"},
                                      {0x170180, "km.ief"}};
    for (const Definition& definition : definitions) {
        fixtures::IefList styles;
        styles.number = 4;
        for (int32_t style = 1; style <= 6; ++style) {
            fixtures::IefRecord record;
            record.id = style;
            record.parts[0].name = "face";
            record.parts[1].name = "hair";
            styles.records.push_back(record);
        }
        fixtures::IefFile file;
        file.lists = {styles};
        WriteSampleModelFile(folder + "/model/player/ief/" + definition.file, fixtures::WriteIef(file));
    }
}

// The item pets' looks: one variant record per pet level (list 0), so a summoned pet finds the look of
// its level. The first is the young pet's collar; the others have no meshes of their own, so a pet that
// grows takes its collar off.
void WriteSamplePetDefinitions(const std::string& folder) {
    for (const char* file : {"p_cat.ief", "p_bear.ief", "p_rabbit.ief", "p_monkey.ief", "p_puma.ief",
                             "p_dragon.ief", "p_hawk.ief", "p_maid.ief", "p_duck.ief"}) {
        fixtures::IefList looks;
        looks.number = 0;
        for (int32_t level = 1; level <= 100; ++level) {
            fixtures::IefRecord record;
            record.id = level;
            record.parts[0].name = "body";
            if (level == 1) record.parts[0].meshes = {{kSamplePetCollarMesh, {"sample_pet_collar"}}};
            looks.records.push_back(record);
        }
        fixtures::IefFile definition;
        definition.lists = {looks};
        WriteSampleModelFile(folder + "/model/player/ief/" + file, fixtures::WriteIef(definition));
    }
}

// The seal button is offered only with its feature or this console variable; the sample turns it on.
void WriteSampleGateOptions(const std::string& folder) {
    SetSampleVariable(folder, "ZERAVSEAL_MODE", "1");
}

// The gate scene's light: full ambient and no sun, so a texture shows its own colour; fog far
// beyond the scene.
void WriteSampleScenePreference(const std::string& folder) {
    PrfFields prf;
    for (int i = 0; i < 3; ++i) {
        prf.ambientColour[i] = 1;
        prf.material[i] = 255;
    }
    prf.sunDirection[1] = -1.0f;
    prf.fogNear = 1.0e6f;
    prf.fogFar = 2.0e6f;
    prf.secondNear = 1.0e6f;
    prf.secondFar = 2.0e6f;
    SetDeviceDefaultSceneLighting(prf);
    WriteSampleModelFile(folder + "/world/pref/ui.prf", BuildPrf(prf, 2.0f));
}

}  // namespace

const std::vector<SampleLook>& SampleLooks() {
    static const std::vector<SampleLook> kLooks = {
        {0x30104, "m_sample_red.gbf", "c_am_body01.gmf", 0xFFC02818},
        // Indigo: the other player of the world must stand out from every shade of the grass, sky and water.
        {0x30288, "m_sample_indigo.gbf", "c_aw_body01.gmf", 0xFF6000E0},
        {0x30414, "m_sample_yellow.gbf", "c_km_body01.gmf", 0xFFE0C010},
        {0x3081C, "m_sample_violet.gbf", "c_kw_body01.gmf", 0xFF9020C0},
        {0x30180, "m_sample_cyan.gbf", "c_wm_body01.gmf", 0xFF10B0C8},
    };
    return kLooks;
}

const SampleLook* FindSampleLook(uint32_t lookId) {
    for (const SampleLook& look : SampleLooks())
        if (look.lookId == lookId) return &look;
    return nullptr;
}

void WriteSampleModels(const std::string& folder) {
    WriteSamplePlayerTable(folder);
    WriteSampleCreatures(folder);
    WriteSamplePlacedObjects(folder);
    WriteSampleWorldScripts(folder);
    WriteSampleItemTables(folder);
    WriteSampleScenePreference(folder);
    WriteSampleStyleDefinitions(folder);
    WriteSamplePetDefinitions(folder);
    WriteSampleGateOptions(folder);
    const std::string player = folder + "/model/player";
    WriteSampleModelFile(player + "/Skeleton/sample.gsf", SampleSkeleton());
    for (const char* kind : {"stand", "idle", "run", "sitdown", "sit", "die", "died", "resurrection", "use"})
        WriteSampleModelFile(player + "/Animation/sample_" + kind + ".gaf", SampleAnimation(kind));
    WriteSampleModelFile(player + "/Animation/sample_bow.gaf", SampleBowAnimation());
    WriteSampleModelFile(player + "/Mesh/" + kSampleSwordMesh, SampleBlockMesh("sample_sword", kSampleSword));
    WriteSampleModelFile(player + "/Mesh/" + kSampleShieldMesh,
                         SampleBlockMesh("sample_shield", kSampleShield));
    WriteSampleMaterial(player, "sample_sword", SampleItems::kSwordColour);
    WriteSampleMaterial(player, "sample_shield", SampleItems::kShieldColour);
    for (const SampleLook& look : SampleLooks()) {
        std::string name = look.model;
        name = name.substr(2, name.size() - 6);  // "m_sample_red.gbf" -> "sample_red"
        WriteSampleModelFile(player + "/bin/" + look.model, SampleModel(name, look.body));
        WriteSampleModelFile(player + "/Mesh/" + look.body, SampleBlockMesh(name, kSampleBody));
        WriteSampleMaterial(player, name, look.argb);
    }
    // The shared model of transformed players: the red look's body.
    WriteSampleModelFile(player + "/bin/dd_s.gbf", SampleModel("sample_red", SampleLooks()[0].body));
}

void WriteSampleBlockObject(const std::string& kindFolder, const std::string& modelFile, uint32_t argb,
                            float halfWidth, float height) {
    const std::string name =
        modelFile.substr(2, modelFile.size() - 6);  // "b_sample_house.gbf" -> "sample_house"
    const std::string mesh = name + ".gmf";
    const SampleBox box = {{-halfWidth, -halfWidth, 0}, {halfWidth, halfWidth, height}};
    fixtures::GbfModel model;
    model.box1 = {box.low[0], 0, box.low[1], box.high[0], height, box.high[1]};
    model.box2 = model.box1;
    model.bounds = {{mesh, box.low, box.high}};
    model.lines = {"skeleton = sample.gsf", "mesh = " + mesh, "material = " + name + ".crf"};
    WriteSampleModelFile(kindFolder + "/bin/" + modelFile, fixtures::WriteGbf(model, kSampleModelKey));
    WriteSampleModelFile(kindFolder + "/Skeleton/sample.gsf", SampleSkeleton());
    WriteSampleModelFile(kindFolder + "/Mesh/" + mesh, SampleBlockMesh(name, box));
    WriteSampleMaterial(kindFolder, name, argb);
}

std::string SampleSkeletonFile() {
    return SampleSkeleton();
}

std::string SampleBlockMeshFile(const std::string& material, const std::array<float, 3>& low,
                                const std::array<float, 3>& high) {
    return SampleBlockMesh(material, {low, high});
}

}  // namespace testsupport
