#include "support/SampleEffects.h"

#include <array>
#include <cstdio>
#include <vector>

#include "fixtures/CrfWriter.h"
#include "fixtures/EffectFileWriter.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/ParticleDescWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/SampleModels.h"

namespace testsupport {
namespace {

// The model files' string key the client reads with.
constexpr std::array<uint8_t, 8> kEffectModelKey = {0x5A, 0x3C, 0x96, 0x0F, 0xA5, 0x69, 0xC3, 0x1E};

void WriteEffectFile(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) win32::CreateDirectories(path.substr(0, slash));
    if (FILE* file = win32::OpenFile(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

std::string SolidTexture(uint32_t argb) {
    return fixtures::GtxFromDds(fixtures::DdsArgb(16, 16, std::vector<uint32_t>(16 * 16, argb)));
}

// A block model of one solid colour under model\effect (its model, material, texture and mesh), from
// `low` to `high` in its own axes (z up).
void WriteEffectModel(const std::string& effect, const std::string& name, std::array<float, 3> low,
                      std::array<float, 3> high, uint32_t argb) {
    fixtures::GbfModel model;
    model.bounds = {{name + ".gmf", low, high}};
    model.lines = {"skeleton = sample.gsf", "mesh = " + name + ".gmf", "material = " + name + ".crf"};
    WriteEffectFile(effect + "/bin/" + name + ".gbf", fixtures::WriteGbf(model, kEffectModelKey));
    fixtures::CrfMaterial material;
    material.name = name;
    material.colours[0] = material.colours[1] = material.colours[2] = 0xFFFFFFFF;
    material.maps = {{1, name + ".tga"}};
    WriteEffectFile(effect + "/Material/" + name + ".crf", fixtures::WriteCrf(1000, material));
    WriteEffectFile(effect + "/Texture/" + name + ".gtx", SolidTexture(argb));
    WriteEffectFile(effect + "/Mesh/" + name + ".gmf", SampleBlockMeshFile(name, low, high));
}

// Golden sparks rising and fading around the owner, in a loop until the effect is stopped.
fixtures::EbfItem SampleSparks() {
    fixtures::ParticleDescFields d;
    d.rate = 24.0f;
    d.lifeMin = 0.8f;
    d.lifeMax = 1.4f;
    d.speedMin = 40.0f;
    d.speedMax = 90.0f;
    d.textureName = kSampleEffectPicture;
    d.startColour = {255, 230, 120, 255};
    d.midColour = {255, 200, 80, 220};
    d.endColour = {255, 120, 40, 0};
    d.startWidth = d.startHeight = 12.0f;
    d.endWidth = d.endHeight = 4.0f;
    d.directionSpread = 0.4f;
    d.directionWeight = 1.0f;
    d.positionSpread = 25.0f;
    fixtures::EbfItem item;
    item.base.name = "sparks";
    item.base.vector = {0.0f, 60.0f, 0.0f};
    item.particleDesc = fixtures::WriteParticleDesc(d);
    fixtures::EbfKey loop;
    loop.duration = 1.0f;
    item.keys[1] = {loop};
    return item;
}

// Motes of an emitter-driven system: a point inside the owner's head throws them down in a narrow cone
// and a strong lift turns them round, so only the affector brings them above the owner. Blended by their
// alpha, in a green nothing else in the sample shows.
fixtures::EbfItem SampleMotes() {
    fixtures::EbfItem item;
    item.headerName = "EmitterSystem";
    item.base.name = "motes";
    item.emitterSystem.systemName = "motes";
    item.emitterSystem.defaultWidth = item.emitterSystem.defaultHeight = 16.0f;
    item.emitterSystem.particleQuota = 60;
    fixtures::EbfKey loop;
    loop.duration = 1.0f;
    item.keys[1] = {loop};
    fixtures::EbfEmitter point;
    point.type = "Point";
    point.offset = {0.0f, kSampleMoteHeight, 0.0f};
    point.emissionRate = 30.0f;
    point.direction = {0.0f, -1.0f, 0.0f};
    point.angle = 20.0f;
    point.minSpeed = 20.0f;
    point.maxSpeed = 40.0f;
    point.minLife = 1.2f;
    point.maxLife = 1.8f;
    point.colourStart = {0, 255, 0, 255};
    point.colourEnd = {0, 255, 0, 255};
    point.texture = kSampleMotePicture;
    point.blendNormal = point.blendEnding = 1;
    point.endingPhase = 0.7f;
    point.frameColumns = point.frameRows = 1;
    point.frameInterval = 1.0f;
    item.emitters.push_back(point);
    fixtures::EbfAffector lift;
    lift.type = "LinearForce";
    // Added times the tick twice: about 150 units per second squared at 60 frames a second.
    lift.linearForce = {0.0f, 9000.0f, 0.0f};
    lift.linearApplication = 1;
    item.affectors.push_back(lift);
    return item;
}

// The target marker: the ring at its owner with golden sparks and rising motes over it, looping until
// the marker is stopped; and the sparks alone under the name an NPC with an open quest plays.
std::string SampleEffectFile() {
    fixtures::EbfItem ring;
    ring.headerName = "SEP_Model";
    ring.base.name = "ring";
    ring.programatic.modelName = kSampleEffectModel;
    fixtures::EbfKey key;
    key.duration = 1.0f;
    ring.keys[0] = {key};
    ring.keys[1] = {key};
    fixtures::EbfTemplate marker;
    marker.name = kSampleMarkerEffect;
    marker.items[0] = {ring};
    marker.items[1].push_back(SampleMotes());
    marker.items[4].push_back(SampleSparks());
    fixtures::EbfTemplate sparks;
    sparks.name = kSampleParticleEffect;
    sparks.items[4].push_back(SampleSparks());
    // A dying monster's last light: the same sparks and motes, without the ring.
    fixtures::EbfTemplate death;
    death.name = kSampleDeathEffect;
    death.items[1].push_back(SampleMotes());
    death.items[4].push_back(SampleSparks());
    fixtures::EbfItem groundRing = ring;
    groundRing.base.name = "ground";
    groundRing.programatic.modelName = kSampleGroundModel;
    fixtures::EbfTemplate ground;
    ground.name = kSampleGroundEffect;
    ground.items[0] = {groundRing};
    fixtures::EbfItem bolt = ring;
    bolt.base.name = "bolt";
    bolt.programatic.modelName = kSampleBoltModel;
    fixtures::EbfTemplate arrow;
    arrow.name = kSampleBoltEffect;
    arrow.items[0] = {bolt};
    fixtures::EbfFile file;
    file.templates = {marker, sparks, death, arrow, ground};
    return fixtures::WriteEbf(file);
}

std::string SampleGameEffects() {
    auto etc = [](uint32_t id, const char* subtype, const char* effect) {
        fixtures::GameEffectFileRecord r;
        r.effectId = id;
        r.type = "GAMEEFFECT_TYPE_ETC";
        r.subtype = subtype;
        r.effectName = effect;
        return r;
    };
    // The class change is asked for under owner 3.
    fixtures::GameEffectFileRecord classChange =
        etc(kSampleClassChangeId, "GAMEEFFECT_SUBTYPE_ETC_CHANGEJOB", kSampleDeathEffect);
    classChange.owner = 3;
    fixtures::GameEffectFileRecord bowShot;
    bowShot.effectId = kSampleBowShotId;
    bowShot.type = "GAMEEFFECT_TYPE_ITEM";
    bowShot.extra = "IT_WEAPON_BOW";
    bowShot.subtype = "GAMEEFFECT_SUBTYPE_ITEM_PROG_COMMON";
    bowShot.effectName = kSampleArrowDefinition;
    return fixtures::WriteGameEffectFile(
        {etc(kSampleMonsterMarkerId, "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY", kSampleMarkerEffect),
         etc(kSampleFriendMarkerId, "GAMEEFFECT_SUBTYPE_ETC_TARGETFRIENDS", kSampleMarkerEffect),
         etc(kSampleDeathEffectId, "GAMEEFFECT_SUBTYPE_ETC_BASIC_MONSTER_DIE", kSampleDeathEffect),
         classChange, etc(kSampleGroundMarkerId, "GAMEEFFECT_SUBTYPE_ETC_TARGETFIELD", kSampleGroundEffect),
         etc(kSampleNoAreaMarkerId, "GAMEEFFECT_SUBTYPE_ETC_TARGETNOFIELD", kSampleGroundEffect), bowShot});
}

}  // namespace

void WriteSampleEffectFile(const std::string& folder) {
    WriteEffectFile(folder + "/data/ZeravEffectFile.ebf", SampleEffectFile());
}

void WriteSampleEffects(const std::string& folder) {
    const std::string effect = folder + "/model/effect";
    const float r = kSampleRingHalfWidth, b = kSampleBoltHalfWidth;
    WriteEffectModel(effect, "e_sample_ring", {-r, -r, 0}, {r, r, 2}, kSampleRingColour);
    WriteEffectFile(effect + "/Skeleton/sample.gsf", SampleSkeletonFile());
    WriteEffectModel(effect, "e_sample_bolt", {-b, -b, -b}, {b, b, b}, kSampleBoltColour);
    WriteEffectModel(effect, "e_sample_ground", {-r, -r, 0}, {r, r, 2}, kSampleGroundColour);
    WriteSampleEffectFile(folder);
    fixtures::PefRecord arrow;
    arrow.name = kSampleArrowDefinition;
    arrow.text300 = kSampleBoltEffect;
    WriteEffectFile(folder + "/data/ZeravProgEffectFile.pef", fixtures::WritePef({arrow}));
    WriteEffectFile(folder + "/data/GameEffect.bin", SampleGameEffects());
    WriteEffectFile(folder + "/bitmaps/effect/" + kSampleEffectPicture, SolidTexture(0xFFFFE060));
    WriteEffectFile(folder + "/bitmaps/effect/" + kSampleMotePicture, SolidTexture(0xFFFFFFFF));
}

}  // namespace testsupport
