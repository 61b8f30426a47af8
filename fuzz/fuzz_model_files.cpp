// The model files through their own loaders in the model-layer test world (null device, real resource
// manager and material table): the first byte picks skeleton (.gsf), skinned or static mesh (.gmf),
// animation (.gaf), material (.crf) or model configuration (.gbf, whose lines load the fixture files
// of a small model beside it); the rest is the file.
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "anim/AnimTestSupport.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreSkeleton.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/CafWriter.h"
#include "fixtures/CmfWriter.h"
#include "fixtures/CrfWriter.h"
#include "fixtures/CsfWriter.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/SmallModelFiles.h"
#include "platform/win32/MessageBox.h"

namespace {

// Feeds one file per input to the loader its first byte selects. Skeletons, meshes, animations and
// materials go through LoadCore, which writes the bytes to disk and parses them into a fresh core;
// a model configuration is loaded by constructing an actor core. All inputs share the one World,
// whose small model supplies the files that configuration lines name. kKinds must stay last, since
// it is the modulus for the first byte.
enum Kind : uint8_t { kSkeleton, kSkinnedMesh, kStaticMesh, kAnimation, kMaterial, kModel, kKinds };

std::string Model() {
    fixtures::GbfModel m;
    m.flags = 0x10000000u | 0xFu;
    // These names match the files World writes, and the events, kinds and marks below repeat them.
    // Rename them together, or the seed stops reaching the nested loaders.
    m.lines = {"skeleton = am.gsf", "mesh = body.gmf", "material = skin.crf",
               "animation = walk.gaf : ani_walk"};
    m.events = {{"walk.gaf", {fixtures::GbfEvent{}}}};
    m.replacements = {"skin", "cloth"};
    m.animationKinds = {{"walk.gaf", 1}};
    m.meshMarks = {{"body.gmf", 2}};
    m.bounds = {fixtures::GbfBounds{}};
    return fixtures::WriteGbf(m);
}

animtest::AnimWorld& World() {
    // Built on first use and never deleted, so later inputs reuse the same device and fixture
    // files.
    static animtest::AnimWorld* world = [] {
        fuzzsupport::ScratchDir();
        auto* w = new animtest::AnimWorld();
        SetModelScrambleKey(fixtures::kTestGbfKey);
        w->dir.Write("Skeleton/am.gsf", fixtures::SmallModelSkeleton());
        w->dir.Write("Mesh/body.gmf", fixtures::WriteCmf(1100, {fixtures::SmallModelSkin()}));
        w->dir.Write("Material/skin.crf", fixtures::SmallModelMaterial());
        w->dir.Write("Animation/walk.gaf", fixtures::SmallModelAnimation("Bip01 Spine"));
        return w;
    }();
    return *world;
}

std::string Tagged(Kind kind, const std::string& bytes) {
    return std::string(1, static_cast<char>(kind)) + bytes;
}

std::vector<std::string> Seeds() {
    // One mesh serves both mesh kinds, which differ only in the SetSkinned call made before
    // loading.
    const std::string mesh = fixtures::WriteCmf(1100, {fixtures::SmallModelSkin()});
    return {Tagged(kSkeleton, fixtures::SmallModelSkeleton()),
            Tagged(kSkinnedMesh, mesh),
            Tagged(kStaticMesh, mesh),
            Tagged(kAnimation, fixtures::SmallModelAnimation("Bip01 Spine")),
            Tagged(kMaterial, fixtures::SmallModelMaterial()),
            Tagged(kModel, Model())};
}

// The core is named after the file's path before it parses. Load results are ignored, because a
// refused file is an ordinary outcome here.
template <typename Core>
void LoadCore(Core& core, const std::string& bytes, const char* name) {
    EngineMemoryFile file;
    file.Load(World().dir.Write(name, bytes));
    core.SetName(file.GetPath());
    core.Load(&file, 0);
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_model_files, Seeds) {
    // An empty input has no kind byte, and size - 1 below would wrap around.
    if (size < 1) return 0;
    animtest::AnimWorld& world = World();
    // The process outlives each input, so boxes recorded for earlier ones are dropped first.
    win32::ClearMessageBoxHistory();
    // Any byte picks a kind: 8 % 6 is 2, a static mesh.
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (kind) {
        case kSkeleton: {
            HalixCoreSkeleton skeleton;
            LoadCore(skeleton, bytes, "f.gsf");
            break;
        }
        case kSkinnedMesh:
        case kStaticMesh: {
            HalixCoreMesh mesh;
            mesh.SetSkinned(kind == kSkinnedMesh);
            LoadCore(mesh, bytes, "f.gmf");
            break;
        }
        case kAnimation: {
            HalixCoreAnimation animation;
            LoadCore(animation, bytes, "f.gaf");
            break;
        }
        case kMaterial: {
            HalixCoreMaterial material;
            LoadCore(material, bytes, "f.crf");
            break;
        }
        // Only kModel gets here, as the modulus rules out kKinds.
        default: {
            // The file is written under bin/, while the constructor gets the bare name and the
            // root folder.
            world.dir.Write("bin/f.gbf", bytes);
            HalixActorCoreClass core("f.gbf", world.dir.Path(), HalixActorCoreClass::TextureList{}, nullptr,
                                     10, false, 1);
            break;
        }
    }
    return 0;
}
