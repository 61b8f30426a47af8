/*
 * Checks how a core skeleton is read from generated bytes, linked by bone name, posed, and split
 * into lower and upper body. SmallSkeleton supplies a four-bone tree that the tests bend or break,
 * WriteCsf turns bones into bytes, and the bytes reach HalixCoreSkeleton either through the
 * resource manager or through LoadSkeleton, which calls the loader directly. Bone ids are
 * positions in the written list, so the expected parent and child ids follow from its order. Poses
 * are compared with a separate quaternion reference, and the lower-body tables with name lists
 * rebuilt here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/AnimTestSupport.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixSkeleton.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/CsfWriter.h"
#include "support/BugReportCapture.h"
#include "support/QuaternionReference.h"

namespace {

using animtest::AnimWorld;
using fixtures::CsfBone;
using testsupport::RefQuat;

// Pelvis (root) -> spine -> head, and a skirt bone under the pelvis.
std::vector<CsfBone> SmallSkeleton() {
    // Rotations are x, y, z, w. 0.38268343 and 0.92387953 are the sine and cosine of 22.5 degrees,
    // so the pelvis turns 45 degrees about z; the spine's pair belongs to 15 degrees, a turn of 30
    // degrees about x. With two different axes the product depends on its order, so a swapped
    // multiplication shows in the spine's absolute rotation.
    CsfBone pelvis{"Bip01 Pelvis", {1, 2, 3}, {0, 0, 0.38268343f, 0.92387953f}};
    pelvis.children = {"Bip01 Spine", "am_skirtbone07"};
    // A value other than zero lets the factory test tell a translation that was read from one left
    // at its default.
    pelvis.boneSpaceTranslation[0] = 5;
    CsfBone spine{"Bip01 Spine", {0, 4, 0}, {0.25881905f, 0, 0, 0.96592583f}};
    spine.parent = "Bip01 Pelvis";
    spine.children = {"Bip01 Head"};
    CsfBone head{"Bip01 Head", {1, 0, 0}, {0, 0, 0, 1}};
    head.parent = "Bip01 Spine";
    CsfBone skirt{"am_skirtbone07", {0, -1, 0}, {0, 0, 0, 1}};
    skirt.parent = "Bip01 Pelvis";
    // This order fixes the ids: pelvis 0, spine 1, head 2, skirt bone 3. The tests index the list
    // and compare ids by these positions, so a new bone belongs at the end.
    return {pelvis, spine, head, skirt};
}

// Goes round the resource manager, so a test sees Load's own result and can inspect the skeleton
// after a failure. The file on disk and the skeleton get the same name, because the base name
// decides the lower-body kind.
bool LoadSkeleton(HalixCoreSkeleton& skeleton, AnimWorld& world, const std::string& name,
                  const std::string& bytes) {
    EngineMemoryFile file;
    file.Load(world.dir.Write(name, bytes));
    skeleton.SetName(name);
    return skeleton.Load(&file, 0);
}

TEST(CoreSkeletonTest, LoadsThroughTheFactoryWithBonesLinkedByName) {
    // 800 and 801 stand on either side of the point where the bone-space translation begins to
    // count, and 1200 is the highest version taken: the next test expects 1201 to be refused.
    for (int version : {800, 801, 1200}) {
        // The factory names resources by bare file name: one world per version.
        AnimWorld world;
        ResourceRequest request = world.Request("am.gsf", fixtures::WriteCsf(version, SmallSkeleton()));
        const ResHandle handle = world.manager->FindHandle(request);
        ASSERT_FALSE(handle.IsNull()) << version;
        EXPECT_EQ(handle.Category(), 10u);
        // The manager returns a general resource, so the cast also proves that the .gsf name led
        // to a skeleton and not to some other class.
        auto* skeleton = dynamic_cast<HalixCoreSkeleton*>(world.manager->FindResource(handle));
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->GetRefCount(), 0) << "creation takes no reference";
        EXPECT_EQ(skeleton->GetVersion(), version);
        ASSERT_EQ(skeleton->GetBones().size(), 4u);
        const HalixCoreBone* pelvis = skeleton->getCoreBoneByName("Bip01 Pelvis");
        const HalixCoreBone* spine = skeleton->getCoreBoneByName("Bip01 Spine");
        const HalixCoreBone* head = skeleton->getCoreBoneByName("Bip01 Head");
        ASSERT_TRUE(pelvis && spine && head);
        EXPECT_EQ(spine->m_Id, 1);
        EXPECT_EQ(pelvis->m_ParentId, -1);
        EXPECT_EQ(spine->m_ParentId, 0);
        EXPECT_EQ(head->m_ParentId, 1);
        // Child names become ids in the order the pelvis lists them: the spine is 1 and the skirt
        // bone is 3.
        EXPECT_EQ(pelvis->m_ChildIds, (std::vector<int16_t>{1, 3}));
        EXPECT_TRUE(head->m_ChildIds.empty());
        EXPECT_EQ(skeleton->GetRootCount(), 1);
        EXPECT_EQ(skeleton->GetRootIds(), (std::vector<int16_t>{0}));
        EXPECT_EQ(pelvis->m_BoneSpaceTranslation.x, version > 800 ? 5.0f : 0.0f);
        // "am": the pelvis and the skirt bone are lower body, the spine is not.
        EXPECT_EQ(pelvis->m_LowerBodyMark, 0);
        EXPECT_EQ(skeleton->getCoreBoneByName("am_skirtbone07")->m_LowerBodyMark, 0);
        EXPECT_EQ(spine->m_LowerBodyMark, -1);

        // Root: absolute = relative; child: parent absolute x own, translation by conj(q) v q.
        EXPECT_EQ(pelvis->m_AbsoluteTranslation, pelvis->m_Translation);
        const RefQuat pq{0, 0, 0.38268343, 0.92387953}, sq{0.25881905, 0, 0, 0.96592583};
        // Parent first, then the bone's own rotation. The other order gives a different quaternion
        // for these two axes.
        const RefQuat spineAbs = testsupport::RefMultiply(pq, sq);
        // The conjugate form turns (0, 4, 0) by minus 45 degrees about z, giving about (2.83,
        // 2.83, 0). Adding the pelvis position (1, 2, 3) puts the spine near (3.83, 4.83, 3).
        const auto t = testsupport::RefRotateInverse(pq, {0, 4, 0});
        EXPECT_NEAR(spine->m_AbsoluteTranslation.x, t[0] + 1, 1e-5);
        EXPECT_NEAR(spine->m_AbsoluteTranslation.y, t[1] + 2, 1e-5);
        EXPECT_NEAR(spine->m_AbsoluteTranslation.z, t[2] + 3, 1e-5);
        // Walks the rotation as four floats in a row, which relies on x, y, z and w lying next to
        // each other in that order, the order RefQuat is indexed in.
        const float* q = &spine->m_AbsoluteRotation.x;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], spineAbs[static_cast<size_t>(i)], 1e-6);
        // The head's offset is turned by the spine's absolute rotation, not by its relative one,
        // so this fails if the pelvis's turn is lost on the way down the tree.
        const auto h = testsupport::RefRotateInverse(spineAbs, {1, 0, 0});
        EXPECT_NEAR(head->m_AbsoluteTranslation.x, spine->m_AbsoluteTranslation.x + h[0], 1e-5);
    }
}

TEST(CoreSkeletonTest, BadFilesFailCleanly) {
    AnimWorld world;
    const std::string good = fixtures::WriteCsf(900, SmallSkeleton());
    std::vector<CsfBone> loop = SmallSkeleton();
    loop[2].children = {"Bip01 NoSuchBone"};
    std::vector<CsfBone> noParentChild = SmallSkeleton();
    noParentChild[1].children = {"NoParent"};
    std::string negativeChildren = fixtures::WriteCsf(900, {CsfBone{"a"}});
    // A lone bone without children ends with its child count, so the last four bytes are that
    // count. Four 0xFF bytes make it -1.
    negativeChildren.replace(negativeChildren.size() - 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    std::string longName = fixtures::WriteCsf(900, {CsfBone{std::string(1024, 'x')}});
    std::string badMagic = good;
    // Changes one byte inside the leading magic and leaves the rest of the file valid, so the
    // magic alone causes the failure.
    badMagic[2] = 'G';
    const struct {
        const char* what;
        std::string bytes;
        // Whether the failure also shows a message box. Of these cases, only a wrong magic and a
        // file too short to hold one do; the other bad contents fail silently.
        bool box;
    } cases[] = {
        {"version 599", fixtures::WriteCsf(599, SmallSkeleton()), false},
        {"version 1201", fixtures::WriteCsf(1201, SmallSkeleton()), false},
        {"negative version", fixtures::WriteCsf(-800, SmallSkeleton()), false},
        {"no bones", fixtures::WriteCsf(900, {}), false},
        {"bone count beyond the file", fixtures::WriteCsf(900, SmallSkeleton(), 0x7FFFFFFF), false},
        {"child named NoParent", fixtures::WriteCsf(900, noParentChild), false},
        {"negative child count", negativeChildren, false},
        {"name of 1024 bytes", longName, false},
        {"magic", badMagic, true},
        {"three bytes", good.substr(0, 3), true},
    };
    for (const auto& c : cases) {
        // The history is shared by the whole process, so it is emptied before each case to make
        // the count below belong to that case.
        win32::ClearMessageBoxHistory();
        HalixCoreSkeleton skeleton;
        EXPECT_FALSE(LoadSkeleton(skeleton, world, "xx.gsf", c.bytes)) << c.what;
        EXPECT_TRUE(skeleton.IsUnloaded()) << c.what;
        EXPECT_EQ(win32::MessageBoxHistory().size(), c.box ? 1u : 0u) << c.what;
    }
    // Every cut of a good file fails on its own thread without touching memory it does not own.
    for (size_t n = 0; n < good.size(); n += 3) {
        HalixCoreSkeleton skeleton;
        // n grows by three and stays below the full size, so the complete file is not tried. The
        // cuts fall in different fields, in the middle of integers and names as well as between
        // them.
        EXPECT_FALSE(LoadSkeleton(skeleton, world, "cut.gsf", good.substr(0, n))) << n;
    }
    // Last cleared before the "three bytes" case, so the history holds at least that case's box,
    // followed by those of the cuts.
    const auto boxes = win32::MessageBoxHistory();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "Halix Notifications!");
    EXPECT_EQ(boxes.back().text, "Data file broken!! Reinstall it!!");
}

TEST(CoreSkeletonTest, UnresolvedNamesLoopsAndDuplicates) {
    AnimWorld world;
    testsupport::BugReportCapture reports;
    std::vector<CsfBone> bones = SmallSkeleton();
    bones[3].parent = "Bip01 Missing";     // names no bone
    bones[2].children = {"Bip01 Pelvis"};  // the head lists the root again: a loop
    // Becomes bone 4 and shares its name with bone 1. Its own translation and parent make the two
    // distinguishable after loading.
    CsfBone twin{"Bip01 Spine", {9, 9, 9}, {0, 0, 0, 1}};
    twin.parent = "Bip01 Head";
    bones.push_back(twin);
    HalixCoreSkeleton skeleton;
    // Loading has to succeed and to end: the walk from the pelvis reaches the head, whose child
    // list leads back to the pelvis.
    ASSERT_TRUE(LoadSkeleton(skeleton, world, "qq.gsf", fixtures::WriteCsf(900, bones)));
    ASSERT_EQ(skeleton.GetBones().size(), 5u);
    const HalixCoreBone* skirt = skeleton.GetBones()[3];
    EXPECT_EQ(skirt->m_ParentId, -1);
    // It stands as a root of its own.
    EXPECT_EQ(skirt->m_AbsoluteTranslation, skirt->m_Translation);
    EXPECT_EQ(skeleton.getCoreBoneByName("Bip01 Spine")->m_Id, 1) << "the first of two names";
    EXPECT_EQ(skeleton.GetBones()[4]->m_ParentId, 2) << "the second is linked too";
    EXPECT_EQ(skeleton.GetBones()[2]->m_ChildIds, (std::vector<int16_t>{0}));
    // The skirt bone also has parent id -1 now, but a parent name that matches nothing does not
    // add it to the counted roots.
    EXPECT_EQ(skeleton.GetRootCount(), 1);
    EXPECT_EQ(skeleton.GetBones()[0]->m_LowerBodyMark, -1) << "no kind for a base name of qq";
    // One report for the single name that matched no bone. The repeated name and the loop raise
    // none of this kind.
    EXPECT_EQ(reports.Count("Bone Name Invalid"), 1u);
}

// A chain of 20,000 bones (inside the 32,767 cap) is walked without a frame per bone, by the core
// skeleton at load and by an instance's skeleton every frame.
TEST(CoreSkeletonTest, ADeepChainIsWalkedWithoutExhaustingTheStack) {
    // Deep enough that one stack frame per bone would be a risk, while the ids still fit the
    // int16_t used for parents and children.
    constexpr int kDepth = 20000;
    std::vector<CsfBone> bones;
    bones.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
        // An offset of 1 along x without rotation makes the answer easy to state: bone i ends at x
        // = i + 1, since the root adds its own 1. Whole numbers of this size are exact in a float,
        // so the long sum gathers no rounding error.
        CsfBone bone{"b" + std::to_string(i), {1, 0, 0}, {0, 0, 0, 1}};
        if (i > 0) bone.parent = "b" + std::to_string(i - 1);
        if (i + 1 < kDepth) bone.children = {"b" + std::to_string(i + 1)};
        bones.push_back(bone);
    }
    AnimWorld world;
    HalixCoreSkeleton core;
    ASSERT_TRUE(LoadSkeleton(core, world, "chain.gsf", fixtures::WriteCsf(900, bones)));
    ASSERT_EQ(core.GetBones().size(), static_cast<size_t>(kDepth));
    EXPECT_FLOAT_EQ(core.GetBones().back()->m_AbsoluteTranslation.x, static_cast<float>(kDepth));

    HalixSkeleton instance;
    ASSERT_TRUE(instance.create(&core));
    // State is cleared first and then calculated, the order a frame needs: calculateState builds
    // the absolute transforms from the relative ones that clearState leaves.
    instance.clearState();
    instance.calculateState();
    EXPECT_FLOAT_EQ(instance.getBone(kDepth - 1)->m_AbsoluteTranslation.x, static_cast<float>(kDepth));
    // A bone halfway down shows that the walk filled in the middle of the chain and not just its
    // end: bone 10000 stands at 10001.
    EXPECT_FLOAT_EQ(instance.getBone(kDepth / 2)->m_AbsoluteTranslation.x,
                    static_cast<float>(kDepth / 2 + 1));
    instance.clear();
}

// A kind's lower-body names: the common fourteen and the kind's own list, spelt out from the table of
// names so a wrong or missing name fails, not only a wrong count.
std::vector<std::string> LowerBodyNames(const std::string& kind) {
    // Fourteen names shared by the kinds. The entry counts in the table test are these plus the
    // kind's own, so em and wm, which add nothing, have exactly 14.
    std::vector<std::string> names = {
        "Bip01 Pelvis",    "Bip01 L Thigh", "Bip01 L Calf", "Bip01 L Foot", "Bip01 L Toe0",
        "Bip01 L Toe0Nub", "Bip01 R Thigh", "Bip01 R Calf", "Bip01 R Foot", "Bip01 R Toe0",
        "Bip01 R Toe0Nub", "E_Etc_bone04",  "E_Etc_bone05", "Bip01"};
    // Adds numbered names with at least two digits, both ends included: run("Dummy", 1, 12,
    // "_skirt") gives Dummy01_skirt to Dummy12_skirt. Some runs start at 0 and others at 1, so the
    // bounds have to be checked kind by kind.
    auto run = [&](const char* prefix, int first, int last, const char* suffix = "") {
        for (int i = first; i <= last; ++i) {
            char text[64];
            std::snprintf(text, sizeof(text), "%s%02d%s", prefix, i, suffix);
            names.emplace_back(text);
        }
    };
    auto add = [&](std::initializer_list<const char*> list) {
        names.insert(names.end(), list.begin(), list.end());
    };
    // The am list is its twenty skirt bones alone: the spine stays with the upper body there too.
    const bool withSpine = kind != "am" && kind != "em" && kind != "wm" && kind != "zm" && kind != "zw";
    if (kind == "am") run("am_skirtbone", 0, 19);
    if (kind == "aw")
        for (const char* side : {"f", "k", "l", "r"})
            run((std::string("Bone_skirt_") + side + "_").c_str(), 1, 3);
    if (kind == "dd")
        add({"Bip01 L HorseLink", "pinna_Lleg_bone01", "pinna_Lleg_bone02", "Bip01 R HorseLink",
             "Bip01 R Toe01", "pinna_Rleg_bone01", "pinna_Rleg_bone02", "tail_bone01", "tail_bone02",
             "tail_bone03", "tail_bone04"});
    if (kind == "dm") {
        run("sk_B", 1, 3);
        run("sk_FL", 1, 4);
        run("sk_FR", 1, 4);
        run("sk_L", 1, 3);
        run("sk_R", 1, 3);
    }
    if (kind == "dw") run("sk_Bone", 1, 17);
    if (kind == "ew") {
        run("Bone_skirt_L", 1, 6);
        run("Bone_skirt_R", 1, 6);
        run("Dummy", 1, 12, "_skirt");
    }
    if (kind == "km")
        for (const char* side : {"sk_B", "sk_L", "sk_R"}) run(side, 0, 3);
    if (kind == "km") run("sk_f", 0, 2);
    if (kind == "zm") {
        for (const char* side : {"sk_B", "sk_L", "sk_R", "sk_f"}) run(side, 0, 2);
    }
    // The temporary string behind c_str() lives until run returns, and by then its text has been
    // copied into names.
    if (kind == "kw" || kind == "zw")
        for (const char* side : {"F", "L", "R", "k"}) run((std::string("Bone_skirt_") + side).c_str(), 1, 3);
    if (kind == "nm") run("Bone_skirt", 0, 5);
    if (kind == "nw") {
        add({"Bone_skirt_F01"});
        run("Bone_skirt_L", 1, 3);
        run("Bone_skirt_R", 1, 3);
        run("Bone_skirt_k", 1, 2);
    }
    if (kind == "ww") run("Bone_skirt", 0, 35);
    if (withSpine) names.emplace_back("Bip01 Spine");
    // Sorted because the test compares whole vectors, and the names read from the skeleton's table
    // come out in ascending order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CoreSkeletonTest, KindsAndLowerBodyTables) {
    const struct {
        const char* path;
        // The two lower-case letters of the base name in the top two bytes: 'a' is 0x61 and 'm' is
        // 0x6D, so am gives 0x616D0000. Folder, extension and letter case do not matter, as AW.gsf
        // shows. -1 stands for a base name that is no known kind, whether by length (a, amx) or by
        // letters (xy).
        int32_t kind;
        const char* name;  // the kind's base name, "" for none
        size_t entries;
    } cases[] = {
        {"c:\\m\\am.gsf", 0x616D0000, "am", 34},
        {"AW.gsf", 0x61770000, "aw", 27},
        {"x/dd.gsf", 0x64640000, "dd", 26},
        {"dm.gsf", 0x646D0000, "dm", 32},
        {"dw.gsf", 0x64770000, "dw", 32},
        {"em.gsf", 0x656D0000, "em", 14},
        {"ew.gsf", 0x65770000, "ew", 39},
        {"km.gsf", 0x6B6D0000, "km", 30},
        {"kw.gsf", 0x6B770000, "kw", 27},
        {"nm.gsf", 0x6E6D0000, "nm", 21},
        {"nw.gsf", 0x6E770000, "nw", 24},
        {"wm.gsf", 0x776D0000, "wm", 14},
        {"ww.gsf", 0x77770000, "ww", 51},
        {"zm.gsf", 0x7A6D0000, "zm", 26},
        {"zw.gsf", 0x7A770000, "zw", 26},
        {"a.gsf", -1, "", 0},
        {"amx.gsf", -1, "", 0},
        {"xy.gsf", -1, "", 0},
        {"am", 0x616D0000, "am", 34},
    };
    size_t total = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(HalixCoreSkeleton::getSkeletonKind(c.path), c.kind) << c.path;
        HalixCoreSkeleton skeleton;
        skeleton.buildLowerBodyTable(c.kind);
        skeleton.buildLowerBodyTable(c.kind);  // once per object
        std::vector<std::string> names;
        for (const auto& [name, value] : skeleton.GetLowerBodyTable()) {
            names.push_back(name);
            // The table's value is the mark a listed bone receives: 0 for lower body, against -1
            // for a bone that is not listed.
            EXPECT_EQ(value, 0) << name;
        }
        EXPECT_EQ(names.size(), c.entries) << c.path;
        if (c.kind == -1) {
            EXPECT_TRUE(names.empty()) << c.path;
            continue;
        }
        EXPECT_EQ(names, LowerBodyNames(c.name)) << c.path;
        // Adds up what the kinds have beyond the common fourteen. The bare "am" row repeats a kind
        // already counted and is left out.
        if (std::string(c.path) != "am") total += c.entries - 14;
    }
    // The kinds' own names come to 213; with the common fourteen counted once, that makes 227.
    EXPECT_EQ(total + 14, 227u);
    HalixCoreSkeleton kw;
    kw.buildLowerBodyTable(0x6B770000);
    EXPECT_EQ(kw.GetLowerBodyTable().count("Bone_skirt_K01"), 0u) << "case-sensitive";
}

}  // namespace
