/*
 * Writes small mesh and skeleton files with the fixture writers, loads them as HalixCoreMesh and
 * compares the vertex and index buffers, byte counters and reports with values worked out by hand
 * or by the reference quaternion code. Static meshes are posed on the skeleton's rest pose into
 * one buffer; skinned ones have their chunks joined for one of two bone palettes, chosen by the
 * device path given to AnimWorld. CreateMesh loads through the resource manager, while
 * LoadMeshBytes calls Load directly to see its result. The byte counters are global, so tests
 * compare them with a value taken beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "anim/AnimTestSupport.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/CmfWriter.h"
#include "fixtures/CsfWriter.h"
#include "support/BugReportCapture.h"
#include "support/QuaternionReference.h"

namespace {

using animtest::AnimWorld;
using fixtures::CmfChunk;
using fixtures::CmfChunkVertex;
using fixtures::CmfInfluence;
using fixtures::CmfSubmesh;
using fixtures::CmfVertex;
using testsupport::RefQuat;
using testsupport::RefVec;

// Sine and cosine of 45 degrees. A quaternion holds half the angle, so this value in both z and w
// makes a turn of 90 degrees.
constexpr float kS45 = 0.70710678f;

// root at (10, 0, 0); arm under it at (0, 5, 0) turned 90 degrees about z.
std::unique_ptr<HalixCoreSkeleton> MeshSkeleton(AnimWorld& world) {
    // The root is given no rotation, so the arm's rest position is the plain sum (10, 0, 0) + (0,
    // 5, 0) = (10, 5, 0), the armAt of the static test. The root is written first, which gives it
    // id 0 and the arm id 1, the ids the binding checks expect.
    fixtures::CsfBone root{"root", {10, 0, 0}};
    root.children = {"arm"};
    fixtures::CsfBone arm{"arm", {0, 5, 0}, {0, 0, kS45, kS45}};
    arm.parent = "root";
    auto skeleton = std::make_unique<HalixCoreSkeleton>();
    EngineMemoryFile file;
    file.Load(world.dir.Write("meshbones.gsf", fixtures::WriteCsf(900, {root, arm})));
    // A failed load marks the test as failed but does not stop it: the skeleton is returned either
    // way, never null.
    EXPECT_TRUE(skeleton->Load(&file, 0));
    return skeleton;
}

// Position and normal are relative to the bone, not to the model: a vertex at x 1 on the root,
// which stands at x 10, ends at 11 before mirroring.
CmfInfluence Influence(const char* bone, float weight, RefVec p, RefVec n = {0, 0, 1}) {
    CmfInfluence i;
    i.bone = bone;
    i.weight = weight;
    for (int k = 0; k < 3; ++k) {
        i.position[k] = static_cast<float>(p[static_cast<size_t>(k)]);
        i.normal[k] = static_cast<float>(n[static_cast<size_t>(k)]);
    }
    return i;
}

// Vertices differ only in x, which is the tag plus the vertex number, so a position read back from
// a joined buffer tells where it came from: 400 is vertex 0 of the chunk tagged 400. The packed
// bone indices 0x100 hold 0 in the lowest byte and 1 in the next.
CmfChunk Chunk(std::vector<std::string> bones, int vertices, std::vector<uint16_t> indices, float tag) {
    CmfChunk c;
    c.bones = std::move(bones);
    c.indices = std::move(indices);
    for (int i = 0; i < vertices; ++i) {
        CmfChunkVertex v;
        v.position[0] = tag + static_cast<float>(i);
        v.colour = 0xFF112233;
        v.normal[1] = 1;
        v.uv[0] = 0.25f;
        v.uv[1] = 0.75f;
        v.boneIndices = 0x00000100;
        v.weights[0] = 0.75f;
        v.weights[1] = 0.25f;
        c.vertices.push_back(v);
    }
    return c;
}

// Submesh A: three vertices on the root; B: two influences, none, and one of weight 0.5.
std::vector<CmfSubmesh> StaticMeshSubmeshes(int32_t version) {
    CmfSubmesh a;
    a.material = "skin";
    // Only A asks for the second texture set, and only from version 1100 on. B stays without it,
    // so the static test can see how its vertices are filled up when the shared buffer has room
    // for both sets.
    a.secondUv = version >= 1100 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        CmfVertex v;
        v.rgb[0] = 10;
        v.rgb[1] = 20;
        v.rgb[2] = 30;
        v.uv2[0] = 0.5f;
        v.uv2[1] = 0.125f;
        v.uvs = {{0.25f, 0.75f}};
        // z runs 3, 4, 5 to tell the vertices apart. The single full weight on an unturned bone
        // keeps the sums exact, so the test can compare them with EXPECT_EQ.
        v.influences = {Influence("root", 1.0f, {1, 2, 3 + double(i)})};
        a.vertices.push_back(v);
    }
    a.faces = {{0, 1, 2}};
    // Chunks of a static mesh are read and dropped.
    a.chunks[0][0] = {Chunk({"root"}, 3, {0, 1, 2}, 100)};
    a.chunks[0][1] = {Chunk({"root"}, 3, {0, 1, 2}, 200)};
    CmfSubmesh b;
    b.material = "cloth";
    CmfVertex two, none, half;
    two.uvs = none.uvs = half.uvs = {{1, 1}};
    two.influences = {Influence("root", 0.5f, {1, 0, 0}, {1, 0, 0}),
                      Influence("arm", 0.5f, {0, 1, 0}, {0, 1, 0})};
    half.influences = {Influence("arm", 0.5f, {2, 0, 0}, {1, 0, 0})};
    // The order matters to the static test: A's vertices take 0 to 2 of the shared buffer, so
    // these three land at 3, 4 and 5 and are read from there.
    b.vertices = {two, none, half};
    b.faces = {{2, 1, 0}};
    return {a, b};
}

// The count is in floats, so the source must hold at least count * 4 bytes. Packed colours and
// bone indices come out as floats without meaning; the tests read those with a memcpy of their
// own.
std::vector<float> Floats(const uint8_t* bytes, size_t count) {
    std::vector<float> out(count);
    std::memcpy(out.data(), bytes, count * 4);
    return out;
}

// Size() is in bytes and an index takes two, so a buffer of 12 bytes gives six indices.
std::vector<uint16_t> Indices(IDirect3DIndexBuffer9* buffer) {
    std::vector<uint16_t> out(buffer->Size() / 2);
    std::memcpy(out.data(), buffer->Bytes(), buffer->Size());
    return out;
}

// Returns null when the manager gives no handle. A mesh whose load failed still comes back, so
// callers check IsUnloaded() as well. Kind 10 loads the whole mesh, kind 20 the header-only form.
// The request carries the skeleton as a raw pointer, so the caller keeps it alive while the mesh
// can still be loaded, reloaded or bound.
HalixCoreMesh* CreateMesh(AnimWorld& world, const std::string& name, const std::string& bytes, bool skinned,
                          HalixCoreSkeleton* skeleton, int kind = 10) {
    ResourceRequest request = world.Request(name, bytes, kind);
    request.skinned = skinned;
    request.skeleton = skeleton;
    const ResHandle handle = world.manager->FindHandle(request);
    if (handle.IsNull()) return nullptr;
    EXPECT_EQ(handle.Category(), 20u);
    return dynamic_cast<HalixCoreMesh*>(world.manager->FindResource(handle));
}

// Runs the same two submeshes through versions on both sides of the points where the expected
// result changes: 700 does not take the vertex colour but 800 does, and from 1100 on the second
// texture set widens the vertex.
TEST(CoreMeshTest, StaticMeshIsPosedOnceIntoOneBuffer) {
    for (int32_t version : {700, 800, 899, 900, 1000, 1100, 1199, 1200}) {
        SCOPED_TRACE(version);
        AnimWorld world;
        auto skeleton = MeshSkeleton(world);
        // Other live buffers may already be counted in these totals, so the checks use the
        // difference, and after Unload() the totals must be back at these values.
        const int64_t vertexBytes = StaticVertexBufferBytes.load(),
                      indexBytes = StaticIndexBufferBytes.load();
        HalixCoreMesh* mesh =
            CreateMesh(world, "body.gmf", fixtures::WriteCmf(version, StaticMeshSubmeshes(version)), false,
                       skeleton.get());
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->IsUnloaded());
        EXPECT_EQ(mesh->GetRefCount(), 1);
        EXPECT_EQ(mesh->GetName(), "BODY.GMF");
        ASSERT_EQ(mesh->getCoreSubmeshCount(), 2);
        const bool twoUv = version >= 1100;  // one submesh has the second set: the whole buffer takes it
        // A vertex is a position (12 bytes), normal (12), colour (4) and uv pair (8), 36 in all,
        // and a second pair makes 44. Seen as floats, 0 to 2 are the position, 3 to 5 the normal,
        // 6 the colour, 7 and 8 the uv, 9 and 10 the second uv.
        const int size = twoUv ? 44 : 36;
        HalixVertexBuffer* buffer = mesh->GetStaticBuffer(twoUv);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(mesh->GetStaticBuffer(!twoUv), nullptr);
        ASSERT_EQ(buffer->GetCapacity(), 6);
        // Both buffers count towards the size: 6 * 36 + 12 = 228 bytes with one texture set, 6 *
        // 44 + 12 = 276 with two.
        EXPECT_EQ(mesh->GetSize(), 6u * size + 2u * 6);
        EXPECT_EQ(StaticVertexBufferBytes.load() - vertexBytes, 6 * size);
        EXPECT_EQ(StaticIndexBufferBytes.load() - indexBytes, 12);
        const uint8_t* bytes = buffer->GetBuffer()->Bytes();
        auto vertex = [&](int i) {
            return Floats(bytes + static_cast<size_t>(i) * size, static_cast<size_t>(size) / 4);
        };
        uint32_t colour;
        std::memcpy(&colour, bytes + 24, 4);
        // The file's 10, 20, 30 become 0x0A, 0x14, 0x1E under full alpha. Of the versions tried,
        // only 700 falls back to white.
        EXPECT_EQ(colour, version >= 701 ? 0xFF0A141Eu : 0xFFFFFFFFu);
        const std::vector<float> a0 = vertex(0);
        // The file has (1, 2, 3) on the root at x 10: 1 + 10 = 11, then the sign of x flips. The v
        // coordinate changes sign too, from 0.75 to -0.75, while u stays.
        EXPECT_EQ(a0[0], -11.0f);  // x mirrored
        EXPECT_EQ(a0[1], 2.0f);
        EXPECT_EQ(a0[2], 3.0f);
        EXPECT_EQ(a0[5], 1.0f);
        EXPECT_EQ(a0[7], 0.25f);
        EXPECT_EQ(a0[8], -0.75f);
        if (twoUv) {
            EXPECT_EQ(a0[9], 0.5f);
            EXPECT_EQ(a0[10], 0.125f);
            EXPECT_EQ(vertex(3)[9], 0.0f) << "a submesh without the second set gets zeros";
        }
        // Two influences: weighted sum of both bones' rest poses, normal normalised.
        const RefQuat arm{0, 0, kS45, kS45};
        const RefVec armAt{10, 5, 0};
        const RefVec p = testsupport::RefRotateInverse(arm, {0, 1, 0});
        const std::vector<float> b0 = vertex(3);
        // The root's share is 0.5 * (1 + 10); the arm's is half of its turned point plus its rest
        // position. The mirroring comes after the sum. These checks allow a small difference
        // because kS45 is a rounded value.
        EXPECT_NEAR(b0[0], -(0.5 * 11 + 0.5 * (p[0] + armAt[0])), 1e-5);
        EXPECT_NEAR(b0[1], 0.5 * (p[1] + armAt[1]), 1e-5);
        const RefVec n = testsupport::RefRotateInverse(arm, {0, 1, 0});
        // The blend of two unit normals is shorter than 1 when they point different ways, hence
        // the division by its length. Bone positions play no part in normals; only the rotations
        // do.
        const double nx = 0.5 * 1 + 0.5 * n[0], ny = 0.5 * n[1], len = std::sqrt(nx * nx + ny * ny);
        EXPECT_NEAR(b0[3], -nx / len, 1e-5);
        EXPECT_NEAR(b0[4], ny / len, 1e-5);
        // No influence: the origin and a zero normal.
        const std::vector<float> b1 = vertex(4);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(b1[static_cast<size_t>(k)], 0.0f) << k;
        // One influence of weight 0.5: half the position, the whole rotated normal.
        const RefVec hp = testsupport::RefRotateInverse(arm, {2, 0, 0});
        const RefVec hn = testsupport::RefRotateInverse(arm, {1, 0, 0});
        const std::vector<float> b2 = vertex(5);
        // Weights are not scaled up to a sum of 1, so the position, arm offset included, shrinks
        // to half. The normal is halved as well, but normalising brings it back to full length.
        EXPECT_NEAR(b2[0], -0.5 * (hp[0] + armAt[0]), 1e-5);
        EXPECT_NEAR(b2[1], 0.5 * (hp[1] + armAt[1]), 1e-5);
        EXPECT_NEAR(b2[3], -hn[0], 1e-5);
        EXPECT_NEAR(b2[4], hn[1], 1e-5);
        // File faces (0, 1, 2) and (2, 1, 0) with the winding reversed, plus each submesh's first vertex.
        ASSERT_NE(mesh->GetIndexBuffer(0), nullptr);
        // Swapping the last two corners turns 0, 1, 2 into 0, 2, 1. The second face 2, 1, 0
        // becomes 2, 0, 1 and, with B's first vertex 3 added, 5, 3, 4.
        EXPECT_EQ(Indices(mesh->GetIndexBuffer(0)), (std::vector<uint16_t>{0, 2, 1, 5, 3, 4}));
        const HalixMeshChunk* second = mesh->getCoreSubmesh(1)->m_Chunks[0].at(0);
        // Both submeshes draw from the same two buffers, so B's chunk starts after A's three
        // vertices and three indices.
        EXPECT_EQ(second->m_FirstVertex, 3);
        EXPECT_EQ(second->m_VertexCount, 3);
        EXPECT_EQ(second->m_StartIndex, 3);
        EXPECT_EQ(second->m_IndexCount, 3);
        EXPECT_EQ(twoUv ? second->m_StaticBufferUv2 : second->m_StaticBuffer, buffer);
        EXPECT_TRUE(mesh->getCoreSubmesh(0)->GetVertices().empty()) << "load data is freed";
        EXPECT_EQ(mesh->getCoreSubmesh(1)->GetMaterialName(), "cloth");

        mesh->Unload();
        EXPECT_TRUE(mesh->IsUnloaded());
        EXPECT_EQ(StaticVertexBufferBytes.load(), vertexBytes);
        EXPECT_EQ(StaticIndexBufferBytes.load(), indexBytes);
    }
}

// The second chunk index picks the list: 0 is read on the compact path, 1 on the shader path. The
// lists differ in vertex count, indices and tag, so a load that takes the wrong one shows up in
// sizes and positions. Versions 1000 to 1199 fill three levels, the others one.
std::vector<CmfSubmesh> SkinnedSubmeshes(int32_t version) {
    CmfSubmesh a;
    a.material = "skin";
    CmfVertex v;
    v.uvs = {{0, 0}};
    v.influences = {Influence("root", 1, {0, 0, 0})};
    a.vertices = {v, v, v};
    a.faces = {{0, 1, 2}};
    // Copied before any chunk is filled in, so B shares A's material, vertices and faces but gets
    // chunks of its own below.
    CmfSubmesh b = a;
    const int levels = (version >= 1000 && version <= 1199) ? 3 : 1;
    for (int level = 0; level < levels; ++level) {
        a.chunks[level][0] = {Chunk({"root", "arm"}, 3, {0, 1, 2}, 100)};
        // MeshSkeleton has no bone called ghost. Only the shader list names it, so only the shader
        // runs can report it when binding.
        a.chunks[level][1] = {Chunk({"root", "arm", "ghost"}, 4, {0, 1, 2, 1, 2, 3}, 200)};
        b.chunks[level][0] = {Chunk({"arm"}, 2, {0, 1, 1}, 300)};
        b.chunks[level][1] = {Chunk({"arm"}, 3, {2, 1, 0}, 400)};
    }
    return {a, b};
}

// For each device path, the matching chunk list of both submeshes goes into one vertex buffer and
// one index buffer, in submesh order. The buffer for the other path must not exist.
TEST(CoreMeshTest, SkinnedMeshConcatenatesItsChunks) {
    for (bool shader : {true, false}) {
        for (int32_t version : {900, 1000, 1100, 1199, 1200}) {
            SCOPED_TRACE(std::to_string(version) + (shader ? " shader" : " compact"));
            AnimWorld world(shader);
            auto skeleton = MeshSkeleton(world);
            testsupport::BugReportCapture reports;
            HalixCoreMesh* mesh =
                CreateMesh(world, "skin.gmf", fixtures::WriteCmf(version, SkinnedSubmeshes(version)), true,
                           skeleton.get());
            ASSERT_NE(mesh, nullptr);
            ASSERT_FALSE(mesh->IsUnloaded());
            // On the shader path 7 vertices of 68 bytes and 9 indices make 494 bytes; on the
            // compact path 5 vertices of 52 bytes and 6 indices make 272.
            const int size = shader ? 68 : 52;
            const int firstCount = shader ? 4 : 3, secondCount = shader ? 3 : 2;
            HalixVertexBuffer* buffer = mesh->GetSkinBuffer(0, shader);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(mesh->GetSkinBuffer(0, !shader), nullptr);
            EXPECT_EQ(buffer->GetCapacity(), firstCount + secondCount);
            const int indexCount = shader ? 9 : 6;
            EXPECT_EQ(mesh->GetSize(),
                      static_cast<uint32_t>((firstCount + secondCount) * size + 2 * indexCount));
            const HalixMeshChunk* a = mesh->getCoreSubmesh(0)->m_Chunks[0].at(0);
            const HalixMeshChunk* b = mesh->getCoreSubmesh(1)->m_Chunks[0].at(0);
            EXPECT_EQ(b->m_FirstVertex, firstCount);
            EXPECT_EQ(b->m_StartIndex, shader ? 6 : 3);
            EXPECT_EQ(a->m_IndexBuffer, mesh->GetIndexBuffer(0));
            EXPECT_EQ(shader ? b->m_ShaderBuffer : b->m_CompactBuffer, buffer);
            EXPECT_TRUE(a->m_FileVertices == nullptr && a->m_Indices.empty());
            // B's shader indices 2, 1, 0 move up by A's four vertices to 6, 5, 4; its compact ones
            // 0, 1, 1 move up by three to 3, 4, 4. Unlike the faces of a static mesh, chunk
            // indices keep their winding.
            const std::vector<uint16_t> expected = shader ? std::vector<uint16_t>{0, 1, 2, 1, 2, 3, 6, 5, 4}
                                                          : std::vector<uint16_t>{0, 1, 2, 3, 4, 4};
            EXPECT_EQ(Indices(mesh->GetIndexBuffer(0)), expected);
            // The chunk vertices keep the file's values; the ignored fields of 1100 files are skipped.
            const uint8_t* bytes = buffer->GetBuffer()->Bytes() + static_cast<size_t>(firstCount) * size;
            const std::vector<float> v = Floats(bytes, static_cast<size_t>(size) / 4);
            EXPECT_EQ(v[0], shader ? 400.0f : 300.0f);
            // Positions counted in floats. The packed bone indices sit just before the weights, at
            // byte 48 (float 12) in the 68-byte vertex and byte 32 (float 8) in the 52-byte one.
            const size_t uv = shader ? 10 : 6, weights = shader ? 13 : 9;
            EXPECT_EQ(v[uv], 0.25f);
            EXPECT_EQ(v[uv + 1], 0.75f);
            EXPECT_EQ(v[weights], 0.75f);
            EXPECT_EQ(v[weights + 1], 0.25f);
            uint32_t packed;
            std::memcpy(&packed, bytes + (shader ? 48 : 32), 4);
            EXPECT_EQ(packed, 0x100u);
            if (shader) {
                EXPECT_EQ(v[4], 0.0f) << "normal x after the colour";
            }
            // Levels 1 and 2 are read for 1000 to 1199, never built, their arrays freed.
            const bool sixLists = version >= 1000 && version <= 1199;
            EXPECT_EQ(mesh->getCoreSubmesh(0)->m_Chunks[2].size(), sixLists ? 1u : 0u);
            if (sixLists) {
                EXPECT_TRUE(mesh->getCoreSubmesh(0)->m_Chunks[2][0]->m_Indices.empty());
            }

            // Loading leaves names only; this step looks them up in the skeleton and fills in the
            // ids, so m_BoneIds is checked only after it.
            mesh->bindChunkBones();
            EXPECT_EQ(a->m_BoneIds[0], 0);
            EXPECT_EQ(a->m_BoneIds[1], 1);
            EXPECT_EQ(a->m_BoneCapacity, shader ? 30 : 20);
            if (shader) {
                EXPECT_EQ(a->m_BoneIds[2], -1) << "a name the skeleton lacks stays unbound";
                // One report for each chunk that names ghost. Six-list versions have such a chunk
                // on all three levels, so binding goes through levels 1 and 2 too, although no
                // buffers are built from them.
                EXPECT_EQ(reports.Count("notfound bonename"), sixLists ? 3u : 1u);
            }
        }
    }
}

// The load succeeds without any chunk, so there is no skin buffer either: a loaded skinned mesh
// can still return null from GetSkinBuffer().
TEST(CoreMeshTest, OlderSkinnedMeshesHaveNoChunks) {
    AnimWorld world;
    auto skeleton = MeshSkeleton(world);
    HalixCoreMesh* mesh =
        CreateMesh(world, "old.gmf", fixtures::WriteCmf(899, SkinnedSubmeshes(899)), true, skeleton.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->IsUnloaded());
    EXPECT_TRUE(mesh->getCoreSubmesh(0)->m_Chunks[0].empty());
    EXPECT_EQ(mesh->GetSkinBuffer(0, true), nullptr);
    // The mesh has submeshes 0 and 1; an index past the end or below zero gives null.
    EXPECT_EQ(mesh->getCoreSubmesh(2), nullptr);
    EXPECT_EQ(mesh->getCoreSubmesh(-1), nullptr);
}

// A chunk naming more bones than the device's palette holds still loads; binding reports it and
// leaves its bones unbound, while the other chunks bind as usual.
TEST(CoreMeshTest, AChunkOverThePaletteLoadsAndStaysUnbound) {
    AnimWorld world(false);
    auto skeleton = MeshSkeleton(world);
    testsupport::BugReportCapture reports;
    std::vector<CmfSubmesh> submeshes = SkinnedSubmeshes(1100);
    // resize keeps root and arm and appends 23 more names, 25 against the 20 of the compact path.
    // List 0 is the one a device on that path reads.
    submeshes[0].chunks[0][0][0].bones.resize(25, "root");
    HalixCoreMesh* mesh =
        CreateMesh(world, "wide.gmf", fixtures::WriteCmf(1100, submeshes), true, skeleton.get());
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->IsUnloaded());
    HalixMeshChunk* wide = mesh->getCoreSubmesh(0)->m_Chunks[0].at(0);
    // The count keeps the file's value while the names stop at the capacity, so m_BoneCount can be
    // larger than m_BoneNames.size() and is no bound for walking the names.
    EXPECT_EQ(wide->m_BoneCount, 25);
    EXPECT_EQ(wide->m_BoneNames.size(), 20u) << "no more names than the palette holds";
    EXPECT_EQ(reports.Count("bone exceed maxsize"), 0u) << "reported when bound";
    mesh->bindChunkBones();
    EXPECT_EQ(reports.Count("bone exceed maxsize"), 1u);
    for (int32_t id : wide->m_BoneIds) EXPECT_EQ(id, -1);
    // The chunk after the oversized one is still bound: its only bone is the arm, id 1.
    EXPECT_EQ(mesh->getCoreSubmesh(1)->m_Chunks[0].at(0)->m_BoneIds[0], 1) << "arm";
}

TEST(CoreMeshTest, HeaderOnlyMeshesKeepMaterialNames) {
    AnimWorld world;
    const std::string bytes = fixtures::WriteCmf(1100, StaticMeshSubmeshes(1100));
    // Kind 20 poses and binds nothing, so the skeleton may be null.
    HalixCoreMesh* mesh = CreateMesh(world, "c_am_hair01.gmf", bytes, true, nullptr, 20);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetRefCount(), 1);
    // After a full load GetSize() is the sum of the buffer bytes; with no buffers built it is the
    // length of the file.
    EXPECT_EQ(mesh->GetSize(), bytes.size()) << "the file size stays";
    ASSERT_EQ(mesh->getCoreSubmeshCount(), 2);
    EXPECT_EQ(mesh->getCoreSubmesh(0)->GetMaterialName(), "skin");
    EXPECT_EQ(mesh->getCoreSubmesh(0)->HasSecondUv(), 1);
    EXPECT_TRUE(mesh->getCoreSubmesh(0)->m_Chunks[0].empty());
    EXPECT_EQ(mesh->GetStaticBuffer(true), nullptr);
}

// Goes around the manager, which would hand back a registered but empty mesh for a failed load,
// and returns Load's own answer. The skinned flag is set before Load because it decides how the
// body is read. No skeleton is given, and a good skinned file loads without one.
bool LoadMeshBytes(AnimWorld& world, const std::string& bytes, bool skinned) {
    HalixCoreMesh mesh;
    EngineMemoryFile file;
    file.Load(world.dir.Write("m.gmf", bytes));
    mesh.SetName(file.GetPath());
    mesh.SetSkinned(skinned);
    return mesh.Load(&file, 0);
}

TEST(CoreMeshTest, HostileAndTruncatedFilesFailCleanly) {
    AnimWorld world(false);
    auto reports = std::make_unique<testsupport::BugReportCapture>();
    const std::string good = fixtures::WriteCmf(1100, SkinnedSubmeshes(1100));
    // Starts from a sound file and lets edit damage one field, so a refusal comes from that field
    // and not from the rest.
    auto withSubmeshes = [](int32_t version, auto edit) {
        std::vector<CmfSubmesh> s = SkinnedSubmeshes(version);
        edit(s);
        return fixtures::WriteCmf(version, s);
    };
    std::string badMagic = good;
    badMagic[1] = 'X';
    // The box flag is set for the wrong magic alone, the one failure here that also raises a
    // message box. The face index 65536 is chosen with care: cut to 16 bits it would be 0, a valid
    // vertex, so the range check has to come before the narrowing.
    const struct {
        const char* what;
        std::string bytes;
        bool skinned;
        bool box;
    } cases[] = {
        {"version 599", fixtures::WriteCmf(599, SkinnedSubmeshes(599)), false, false},
        {"version 1201", fixtures::WriteCmf(1201, SkinnedSubmeshes(1201)), false, false},
        {"magic", badMagic, false, true},
        {"no submeshes", fixtures::WriteCmf(900, {}), false, false},
        {"submesh count beyond the file", fixtures::WriteCmf(900, SkinnedSubmeshes(900), 1 << 30), false,
         false},
        {"negative influence count",
         withSubmeshes(900, [](auto& s) { s[0].vertices[1].influenceCount = -1; }), false, false},
        {"influence count beyond the file",
         withSubmeshes(900, [](auto& s) { s[0].vertices[1].influenceCount = 1 << 28; }), false, false},
        // A skinned mesh walks over its vertices without keeping them: the same checks hold there.
        {"negative influence count, skinned",
         withSubmeshes(1100, [](auto& s) { s[0].vertices[1].influenceCount = -1; }), true, false},
        {"influence count beyond the file, skinned",
         withSubmeshes(1100, [](auto& s) { s[1].vertices[0].influenceCount = 1 << 28; }), true, false},
        {"influence bone name of 1024 bytes, skinned",
         withSubmeshes(1100, [](auto& s) { s[0].vertices[0].influences.at(0).bone.assign(1024, 'b'); }), true,
         false},
        {"face index past the vertices", withSubmeshes(900, [](auto& s) { s[1].faces[0][2] = 3; }), false,
         false},
        {"face index past the vertices, skinned",
         withSubmeshes(1100, [](auto& s) { s[0].faces[0][1] = 65536; }), true, false},
        {"negative face index", withSubmeshes(900, [](auto& s) { s[1].faces[0][0] = -1; }), false, false},
        {"chunk index past its vertices",
         withSubmeshes(1100, [](auto& s) { s[1].chunks[0][0][0].indices[1] = 2; }), true, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a box raised by the case before is not counted again.
        win32::ClearMessageBoxHistory();
        EXPECT_FALSE(LoadMeshBytes(world, c.bytes, c.skinned)) << c.what;
        EXPECT_EQ(win32::MessageBoxHistory().size(), c.box ? 1u : 0u) << c.what;
    }
    reports.reset();
    // A shader-path device takes the 30-bone variant of the same file.
    world.UsePath(true);
    EXPECT_TRUE(LoadMeshBytes(world, good, true));
    // Cuts fall at 4, 15, 26, 37 bytes and so on. As 11 is not a multiple of 2, they reach all
    // four byte offsets within a 4-byte field, and every such prefix must be refused.
    for (size_t n = 4; n < good.size(); n += 11)
        EXPECT_FALSE(LoadMeshBytes(world, good.substr(0, n), true)) << n;
    const std::string flat = fixtures::WriteCmf(1000, StaticMeshSubmeshes(1000));
    // The same for a static mesh, whose vertices, influences and faces are kept and not just
    // walked over; a step of 7 also reaches every byte offset.
    for (size_t n = 4; n < flat.size(); n += 7)
        EXPECT_FALSE(LoadMeshBytes(world, flat.substr(0, n), false)) << n;
}

TEST(CoreMeshTest, StagingLimitsAreCheckedBeforeAnythingIsWritten) {
    AnimWorld world;
    auto skeleton = MeshSkeleton(world);
    testsupport::BugReportCapture reports;
    CmfSubmesh big;
    CmfVertex v;
    v.influences = {Influence("root", 1, {0, 0, 0})};
    // One more than the 20000 vertices a static mesh may have. The single face keeps the rest of
    // the file valid.
    big.vertices.assign(20001, v);
    big.faces = {{0, 1, 2}};
    HalixCoreMesh* flat = CreateMesh(world, "big.gmf", fixtures::WriteCmf(900, {big}), false, skeleton.get());
    ASSERT_NE(flat, nullptr) << "a failed mesh stays registered, empty";
    EXPECT_TRUE(flat->IsUnloaded());
    EXPECT_EQ(reports.Count("vertexcounter<=20000"), 1u);
    EXPECT_EQ(reports.Count("BIG.GMF ivertex size20001 > 20000 "), 1u);

    CmfSubmesh skin;
    skin.vertices = {v};
    // The skinned limit counts chunk vertices, not those of the submesh: the submesh has one
    // vertex, but its shader list has 10001, one over the limit.
    skin.chunks[0][1] = {Chunk({"root"}, 10001, {0, 1, 2}, 0)};
    HalixCoreMesh* skinned =
        CreateMesh(world, "wide.gmf", fixtures::WriteCmf(900, {skin}), true, skeleton.get());
    ASSERT_NE(skinned, nullptr);
    EXPECT_TRUE(skinned->IsUnloaded());
    EXPECT_EQ(reports.Count("vertexcounter<=10000"), 1u);
    EXPECT_EQ(reports.Count("WIDE.GMF anivertex size10001 >10000 "), 1u);
}

TEST(CoreMeshTest, BufferFailuresFailTheMeshNotTheProcess) {
    AnimWorld world;
    auto skeleton = MeshSkeleton(world);
    testsupport::BugReportCapture reports;
    const int64_t before = StaticVertexBufferBytes.load();
    // Set only now, after the skeleton has loaded, so the mesh file itself is read and the failure
    // comes from creating the buffers.
    world.d3d->NullControl().failCreateBuffers = true;
    HalixCoreMesh* mesh =
        CreateMesh(world, "a.gmf", fixtures::WriteCmf(900, StaticMeshSubmeshes(900)), false, skeleton.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsUnloaded());
    EXPECT_EQ(StaticVertexBufferBytes.load(), before);
    EXPECT_EQ(reports.Count("fail to create staticbuffer"), 1u);
    // Once the device recovers, the next fetch reads the mesh again.
    world.d3d->NullControl().failCreateBuffers = false;
    // The same object is filled again, so pointers to the mesh stay usable. The reload needs the
    // file still in the world's folder and the skeleton still alive for posing.
    ASSERT_EQ(world.manager->FindOrReloadResource(mesh->GetHandle()), mesh);
    EXPECT_FALSE(mesh->IsUnloaded());
    EXPECT_GT(StaticVertexBufferBytes.load(), before);
}

TEST(StaticVertexBufferTest, CountsLocksAndCreation) {
    AnimWorld world;
    const int64_t before = StaticVertexBufferBytes.load();
    auto* buffer = new HalixVertexBuffer(*world.static36, 100);
    // 100 vertices of 36 bytes, counted when the buffer is made and not when it is locked.
    EXPECT_EQ(StaticVertexBufferBytes.load() - before, 3600);
    EXPECT_EQ(buffer->GetDesc().Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(buffer->GetDesc().Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY));
    EXPECT_EQ(buffer->GetDesc().FVF, 0x152u);
    int first = -1;
    // One vertex more than the buffer holds: the lock is refused with null and the buffer stays
    // unlocked, so no Unlock() is due.
    EXPECT_EQ(buffer->Lock(101, &first), nullptr);
    EXPECT_FALSE(buffer->IsLocked());
    EXPECT_NE(buffer->Lock(10, &first), nullptr);
    EXPECT_EQ(first, 0);
    buffer->Unlock();
    EXPECT_NE(buffer->Lock(20, &first), nullptr);
    EXPECT_EQ(first, 0) << "every lock starts at vertex 0";
    EXPECT_EQ(buffer->GetBuffer()->LastLockFlags(), D3DLOCK_NOSYSLOCK);
    HalixVertexBuffer::Release(buffer);
    EXPECT_EQ(StaticVertexBufferBytes.load(), before);

    std::vector<HalixSkinVertex68> data(3);
    // The last weight fills the final four of the 204 bytes, so the comparison notices a copy that
    // stops even one float short.
    data[2].weights[3] = 9.0f;
    HalixVertexBuffer* made = nullptr;
    EXPECT_EQ(world.skin68->CreateStaticVertexBuffer(3, data.data(), &made), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsLocked());
    EXPECT_EQ(std::memcmp(made->GetBuffer()->Bytes(), data.data(), 3 * 68), 0);
    HalixVertexBuffer::Release(made);
}

}  // namespace
