/*
 * Builds whole models from small files and checks what LoadComplete makes of them. The tests write
 * their files first and then request them with Line; the skeleton is loaded before the meshes
 * because their requests carry a pointer to it. LoadComplete then matches materials to submeshes
 * by name, drops the creation references and settles which meshes are ready. The last test runs
 * the same sequence on two threads beside a third that loads broken files.
 */
#include <gtest/gtest.h>

#include <thread>

#include "anim/AnimTestSupport.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixCoreTrack.h"
#include "fixtures/CafWriter.h"
#include "fixtures/CmfWriter.h"
#include "fixtures/CrfWriter.h"
#include "fixtures/CsfWriter.h"
#include "fixtures/SmallModelFiles.h"
#include "support/BugReportCapture.h"

namespace {

using animtest::AnimWorld;

// Both submeshes share one geometry and differ in the material name. The tests load no material
// called cloth, so the second submesh is the one LoadComplete cannot bind.
std::string ModelMesh(bool withCloth = true) {
    fixtures::CmfSubmesh skin = fixtures::SmallModelSkin();
    fixtures::CmfSubmesh cloth = skin;
    cloth.material = "cloth";
    return fixtures::WriteCmf(1100, withCloth ? std::vector<fixtures::CmfSubmesh>{skin, cloth}
                                              : std::vector<fixtures::CmfSubmesh>{skin});
}

// Unlike AnimWorld::Request this writes nothing, so it can also ask for a file that does not
// exist.
ResourceRequest Line(AnimWorld& world, const std::string& name, int kind, const std::string& text = {}) {
    ResourceRequest r;
    r.path = world.dir.Join(name);
    r.kind = kind;
    r.text = text;
    return r;
}

TEST(CoreModelTest, LoadCompleteBindsMeshesMaterialsAndAnimations) {
    AnimWorld world;
    world.dir.Write("am.gsf", fixtures::SmallModelSkeleton());
    world.dir.Write("body.gmf", ModelMesh());
    world.dir.Write("c_am_hair01.gmf", ModelMesh(false));
    world.dir.Write("c_am_face01.gmf", ModelMesh(false));
    world.dir.Write("broken.gmf", "CMF\0\x4c\x04\0\0garbage");
    world.dir.Write("skin.crf", fixtures::SmallModelMaterial());
    world.dir.Write("walk.gaf", fixtures::SmallModelAnimation("Bip01 Spine"));
    world.dir.Write("run.gaf", fixtures::SmallModelAnimation("Bip01 Pelvis"));
    // Of the two kind-20 parts only the hair is listed, and it is the listing, done before
    // LoadComplete, that lets one become ready and not the other.
    HalixResourceManager::RegisterPartName("C_AM_HAIR01.GMF");
    testsupport::BugReportCapture reports;

    HalixCoreModel model;
    model.SetName("am");
    ASSERT_TRUE(model.loadCoreSkeleton(Line(world, "am.gsf", 10)));
    HalixCoreSkeleton* skeleton = model.GetCoreSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetRefCount(), 1) << "the model keeps its reference";
    EXPECT_EQ(model.loadCoreMaterial(Line(world, "skin.crf", 20)), 1);
    ResourceRequest body = Line(world, "body.gmf", 10);
    body.skinned = true;
    body.skeleton = skeleton;
    // The two corners given here become the mesh's bounds; the check on GetBounds()[1].y further
    // down reads the 2 of the second corner.
    EXPECT_EQ(model.loadCoreMesh(D3DXVECTOR3(-1, -2, -3), D3DXVECTOR3(1, 2, 3), body), 1);
    for (const char* part : {"c_am_hair01.gmf", "c_am_face01.gmf"}) {
        ResourceRequest r = Line(world, part, 20);
        r.skinned = true;
        r.skeleton = skeleton;
        EXPECT_EQ(model.loadCoreMesh(r), 1);
    }
    EXPECT_EQ(model.loadCoreMesh(Line(world, "broken.gmf", 10)), 1) << "registered, empty";
    // The result tells a missing file (0) from one that exists but cannot be read as a mesh (1),
    // so a result of 1 does not prove that the mesh holds data.
    EXPECT_EQ(model.loadCoreMesh(Line(world, "absent.gmf", 10)), 0);
    EXPECT_EQ(model.loadCoreAnimation(Line(world, "walk.gaf", 30, "Walk")), 1);
    // The repeated request adds a second entry with the same handle. That is why Run gets id 2,
    // while a search for walk finds the first entry, 0.
    EXPECT_EQ(model.loadCoreAnimation(Line(world, "walk.gaf", 30, "Walk")), 1);
    EXPECT_EQ(model.loadCoreAnimation(Line(world, "run.gaf", 30, "Run")), 1);
    model.LoadComplete();

    // Materials are shared through the table: a second model gets the same handle.
    HalixCoreModel other;
    EXPECT_EQ(other.loadCoreMaterial(Line(world, "skin.crf", 20)), 1);
    EXPECT_EQ(other.GetMaterials().at(0), model.GetMaterials().at(0));
    EXPECT_EQ(world.table->GetMaterialCount(), 1u);
    const ResHandle skin = model.GetMaterialHandle("skin");
    EXPECT_EQ(skin, model.GetMaterials()[0]);
    EXPECT_EQ(model.GetMaterialCount(), 1);
    EXPECT_NE(model.GetCoreMaterial(0), nullptr);
    EXPECT_EQ(model.GetCoreMaterial(1), nullptr);

    // Mesh names are kept in upper case: body.gmf is looked up, reported and listed as BODY.GMF.
    const ResHandle bodyHandle = model.GetMeshHandle("BODY.GMF");
    auto* mesh = dynamic_cast<HalixCoreMesh*>(world.manager->FindResource(bodyHandle));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetRefCount(), 0) << "LoadComplete dropped the creation reference";
    EXPECT_EQ(mesh->GetBounds()[1].y, 2.0f);
    EXPECT_EQ(mesh->getCoreSubmesh(0)->GetMaterialHandle(), skin);
    EXPECT_TRUE(mesh->getCoreSubmesh(1)->GetMaterialHandle().IsNull());
    EXPECT_EQ(mesh->getCoreSubmesh(0)->m_Chunks[0][0]->m_BoneIds[0], 1) << "chunk bones bound by name";
    EXPECT_EQ(reports.Count("am : There is no cloth Material in the BODY.GMF"), 1u);

    // Ready: the body and the listed part; the broken mesh and the unlisted part are mapped only.
    ASSERT_EQ(model.GetReadyMeshCount(), 2);
    // Despite its name this returns a file name, and an empty string past the last ready mesh. The
    // ready meshes keep the order in which they were loaded.
    EXPECT_EQ(model.getCoreMeshHandle(0), "BODY.GMF");
    EXPECT_EQ(model.getCoreMeshHandle(1), "C_AM_HAIR01.GMF");
    EXPECT_EQ(model.getCoreMeshHandle(2), "");
    EXPECT_FALSE(model.GetMeshHandle("BROKEN.GMF").IsNull());
    EXPECT_FALSE(model.GetMeshHandle("C_AM_FACE01.GMF").IsNull());
    EXPECT_EQ(reports.Count("loadcompletedisposed"), 1u);
    EXPECT_EQ(reports.Count("loadcompletelockcountminus"), 1u) << "the broken mesh held no reference to drop";
    EXPECT_TRUE(world.manager->FindResource(model.GetMeshHandle("C_AM_FACE01.GMF"))->IsUnloaded())
        << "kind-20 meshes hold no data until they are next fetched";

    // Ids are positions in the animation list, found without regard to case. An unknown name gives
    // -1, which GetAnimationHandleAt turns into a null handle.
    EXPECT_EQ(model.GetAnimationId("WALK"), 0);
    EXPECT_EQ(model.GetAnimationId("run"), 2);
    EXPECT_EQ(model.GetAnimationId("swim"), -1);
    EXPECT_EQ(model.GetAnimations().size(), 3u);
    EXPECT_TRUE(model.GetAnimationHandleAt(-1).IsNull());
    EXPECT_EQ(model.GetAnimationHandleAt(1), model.GetAnimationHandle("Walk"));
    auto* walk =
        dynamic_cast<HalixCoreAnimation*>(world.manager->FindResource(model.GetAnimationHandle("walk")));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetCoreSkeleton(), skeleton);
    // The first use reads the file and binds the tracks to the model's skeleton.
    ASSERT_EQ(world.manager->FindOrReloadResource(walk->GetHandle()), walk);
    EXPECT_EQ(walk->GetTracks().at("Bip01 Spine")->m_BoneId, 1);

    model.AddReplacement("cloth", "skin");
    // After both calls the first entry stands and one report has been sent. GetReplacement answers
    // null until SetHasReplacements turns the lookup on, even though the entry exists.
    model.AddReplacement("cloth", "other");
    EXPECT_EQ(reports.Count("Replace Error!"), 1u);
    EXPECT_TRUE(model.GetReplacement("cloth").IsNull());
    model.SetHasReplacements(1);
    EXPECT_EQ(model.GetReplacement("cloth"), skin);
    EXPECT_TRUE(model.GetReplacement("hat").IsNull());
}

TEST(CoreModelTest, ObjectPoolsHoldTheCoreClasses) {
    AnimWorld world;
    using M = HalixResourceManager;
    const struct {
        int pool;
        size_t count;
    } pools[] = {{M::kPoolCoreSkeleton, 200}, {M::kPoolCoreMesh, 200},      {M::kPoolCoreBone, 1000},
                 {M::kPoolCoreTrack, 200},    {M::kPoolCoreAnimation, 200}, {M::kPoolCoreMaterial, 1000},
                 {M::kPoolCoreSubmesh, 200}};
    for (const auto& p : pools) EXPECT_EQ(world.manager->PoolAvailable(p.pool), p.count) << p.pool;
    world.dir.Write("am.gsf", fixtures::SmallModelSkeleton());
    ASSERT_FALSE(world.manager->FindHandle(Line(world, "am.gsf", 10)).IsNull());
    // FindHandle alone takes the objects, since a kind-10 skeleton is read on creation: one
    // skeleton leaves 200 - 1 = 199, and its two bones leave 1000 - 2 = 998.
    EXPECT_EQ(world.manager->PoolAvailable(M::kPoolCoreSkeleton), 199u);
    EXPECT_EQ(world.manager->PoolAvailable(M::kPoolCoreBone), 998u);
}

// Loader threads build models at the same time: every good resource loads with its buffers, every
// broken one fails without harm.
TEST(CoreModelTest, LoadsOnTwoLoaderThreads) {
    AnimWorld world;
    world.dir.Write("skin.crf", fixtures::SmallModelMaterial());
    constexpr int kModels = 12;
    for (int i = 0; i < kModels; ++i) {
        const std::string n = std::to_string(i);
        world.dir.Write("am" + n + ".gsf", fixtures::SmallModelSkeleton());
        world.dir.Write("body" + n + ".gmf", ModelMesh());
        world.dir.Write("flat" + n + ".gmf", ModelMesh(false));
        world.dir.Write("walk" + n + ".gaf", fixtures::SmallModelAnimation("Bip01 Spine"));
    }
    std::atomic<int> ready{0};
    // Takes every second model, so one thread does 0, 2 and so on to 10 and the other 1, 3 and so
    // on to 11, and they never load the same model files. skin.crf is the exception: both ask for
    // it, and one shared material must come out. A failure is not asserted here; it leaves ready
    // below 12.
    auto build = [&](int first) {
        for (int i = first; i < kModels; i += 2) {
            const std::string n = std::to_string(i);
            HalixCoreModel model;
            if (!model.loadCoreSkeleton(Line(world, "am" + n + ".gsf", 10))) continue;
            model.loadCoreMaterial(Line(world, "skin.crf", 20));
            ResourceRequest body = Line(world, "body" + n + ".gmf", 10);
            body.skinned = true;
            body.skeleton = model.GetCoreSkeleton();
            model.loadCoreMesh(body);
            // skinned stays unset here, so each model also loads an unskinned mesh beside its
            // skinned body.
            ResourceRequest flat = Line(world, "flat" + n + ".gmf", 10);
            flat.skeleton = model.GetCoreSkeleton();
            model.loadCoreMesh(flat);
            model.loadCoreAnimation(Line(world, "walk" + n + ".gaf", 30, "Walk"));
            model.LoadComplete();
            HalixResource* walk = world.manager->FindOrReloadResource(model.GetAnimationHandle("walk"));
            if (model.GetReadyMeshCount() == 2 && walk && !walk->IsUnloaded()) ready.fetch_add(1);
            world.manager->ReleaseResourceOf(walk);
        }
    };
    // Broken files fail on a loader thread too: each resource stays registered and empty.
    const std::string mesh = ModelMesh(), walk = fixtures::SmallModelAnimation("Bip01 Spine");
    world.dir.Write("cutmesh.gmf", mesh.substr(0, mesh.size() / 2));
    // The file header takes 20 bytes, so a cut at 22 leaves two of the four bytes of that length.
    world.dir.Write("cutwalk.gaf", walk.substr(0, 22));  // inside the first track's name length
    world.dir.Write("magic.gsf", "CSG");
    std::atomic<int> empty{0};
    // Adds one for each of three outcomes. The mesh is read on creation, so FindResource is
    // enough; the animation is read on fetch and needs FindOrReloadResource to meet the cut. The
    // skeleton differs from both: it gets no handle at all.
    auto broken = [&] {
        ResourceRequest m = Line(world, "cutmesh.gmf", 10);
        m.skinned = true;
        HalixResource* r = world.manager->FindResource(world.manager->FindHandle(m));
        empty += r && r->IsUnloaded();
        r = world.manager->FindOrReloadResource(world.manager->FindHandle(Line(world, "cutwalk.gaf", 30)));
        empty += r && r->IsUnloaded();
        empty += world.manager->FindHandle(Line(world, "magic.gsf", 10)).IsNull();
    };
    std::thread a(build, 0), b(build, 1), c(broken);
    // The threads use world and the counters by reference, so all three are joined before the
    // counters are checked and before anything goes out of scope.
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(ready.load(), kModels);
    EXPECT_EQ(empty.load(), 3);
    EXPECT_EQ(world.table->GetMaterialCount(), 1u);
}

}  // namespace
