/*
 * Loads CMF mesh files and turns their submeshes into shared vertex and index buffers. Create and
 * Recreate open the file; Load parses it through LoadSubmeshes and then builds either skin buffers
 * from the file's ready-made chunks or static buffers from the load data. Chunk vertices are not
 * copied while parsing: each chunk points into the open file until the buffer is filled, so
 * parsing, building and clearing those pointers must all happen before the file is closed. The
 * mesh owns its submeshes and buffers, and ReleaseData drops them together. The device description
 * taken at the start of a parse decides which chunk list is kept and which vertex layout is built.
 */
#include "anim/HalixCoreMesh.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixVertexBuffer.h"

namespace {

constexpr const char* kCoreMeshSource = "Actor/coremesh";

void CoreMeshReport(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kCoreMeshSource, line);
}

// One chunk vertex (68 bytes, or 80 from version 1100) in the shader layout. The file's
// little-endian fields are the host's, so runs of them are copied as they are.
static_assert(std::endian::native == std::endian::little);
// Needs 68 readable bytes at p, or 80 with the extra fields; the caller checks that. In the longer
// form bytes 40 to 43 and 52 to 59 are passed over, so the texture coordinates come from offset 44
// and the bone data from offset 60.
HalixSkinVertex68 CopyCoreMeshChunkVertex(const uint8_t* p, bool extraFields) {
    HalixSkinVertex68 v;
    std::memcpy(&v, p, 40);  // position, colour, normal, tangent
    p += extraFields ? 44 : 40;
    std::memcpy(v.uv, p, 8);
    p += extraFields ? 16 : 8;
    std::memcpy(&v.boneIndices, p, 20);  // bone indices, weights
    return v;
}

// Copied with memcpy because names of any length come before these fields, so p need not be
// aligned.
int32_t LoadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Walks over vertices of which nothing is kept, checking what the walk relies on; the fault, or null.
// One pointer walk: these runs are most of a skinned mesh file.
const char* SkipLoadVertices(ByteReader& r, int32_t vertexCount, int version, bool secondUv,
                             int32_t setCount) {
    // Bytes before a vertex's influence count: position and normal, colour, second texture pair,
    // two ids, then 8 per texture set. Version 800 with one set gives 24 + 3 + 0 + 8 + 8 = 43.
    const size_t fixed = (version >= 800 ? 24u : 0u) + (version >= 701 ? 3u : 0u) + (secondUv ? 8u : 0u) +
                         8u + 8u * static_cast<size_t>(setCount);
    const uint8_t* p = r.Current();
    const uint8_t* const end = p + r.Remaining();
    for (int32_t i = 0; i < vertexCount; ++i) {
        // The 4 extra bytes are the influence count read just below.
        if (static_cast<size_t>(end - p) < fixed + 4) return "influence count does not fit the file";
        p += fixed;
        const int32_t influences = LoadI32(p);
        p += 4;
        // An influence takes at least 32 bytes: a 4-byte name length plus 28 for weight, position
        // and normal. The product is formed in 64 bits so a huge count cannot wrap.
        if (influences < 0 || int64_t{influences} * 32 > end - p)
            return "influence count does not fit the file";
        for (int32_t k = 0; k < influences; ++k) {
            if (end - p < 4) return "bad influence bone name";
            const int32_t length = LoadI32(p);
            p += 4;
            if (length < 0 || length > 1023) return "bad influence bone name";
            // The length was limited to 0 to 1023 above, so this sum cannot overflow. Comparing
            // against the bytes left also avoids forming a pointer past the end.
            if (static_cast<size_t>(end - p) < static_cast<size_t>(length) + 28u)
                return "file ends inside a vertex";
            p += static_cast<size_t>(length) + 28u;
        }
    }
    // The reader moves only when the whole run was sound; on a fault it still stands at the first
    // vertex.
    r.Skip(static_cast<size_t>(p - r.Current()));
    return nullptr;
}

// A run of chunk vertices into the shader layout: the older files hold it as it is.
void CopyCoreMeshChunkVertices(uint8_t* to, const uint8_t* p, int32_t count, bool extraFields) {
    if (!extraFields) {
        std::memcpy(to, p, static_cast<size_t>(count) * sizeof(HalixSkinVertex68));
        return;
    }
    // The same offsets as in CopyCoreMeshChunkVertex, written straight to the target: 40 + 8 + 20
    // bytes kept out of each 80.
    for (int32_t k = 0; k < count; ++k, p += 80, to += sizeof(HalixSkinVertex68)) {
        std::memcpy(to, p, 40);
        std::memcpy(to + 40, p + 44, 8);
        std::memcpy(to + 48, p + 60, 20);
    }
}

// Drops the colour (4 bytes) and tangent (12 bytes), which takes the 68-byte vertex down to 52.
HalixSkinVertex52 CompactCoreMeshVertex(const HalixSkinVertex68& v) {
    HalixSkinVertex52 c;
    for (int i = 0; i < 3; ++i) {
        c.position[i] = v.position[i];
        c.normal[i] = v.normal[i];
    }
    c.uv[0] = v.uv[0];
    c.uv[1] = v.uv[1];
    c.boneIndices = v.boneIndices;
    for (int i = 0; i < 4; ++i) c.weights[i] = v.weights[i];
    return c;
}

}  // namespace

HalixCoreMesh::~HalixCoreMesh() {
    ReleaseData();
}

// Holds a replaceable source for the device description. The static lives inside the function, so
// it is built on first use, whatever the order in which other statics are initialized.
Hook<std::function<HalixMeshDevice()>>& HalixCoreMesh::MeshDeviceSeam() {
    static Hook<std::function<HalixMeshDevice()>> s_Device{"HalixCoreMesh.meshDevice", HookSeam{}};
    return s_Device;
}

HalixMeshDevice HalixCoreMesh::GetMeshDevice() {
    // An installed hook replaces the whole description; nothing is then asked of the 3D system.
    if (const auto& seam = MeshDeviceSeam()) return seam();
    HalixMeshDevice d;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    // Without a device or resources the default description goes back. Parsing can go on with it,
    // and the buffer builders check for missing factories themselves.
    if (!device || !resources) return d;
    // Shader model 2 alone is not enough: one card model is sent down the compact path even though
    // it may report support.
    d.shaderPath = device->SupportsShaderModel2() && !device->IsGeForceFX5200();
    d.skin68 = resources->GetVertexFactorySm2();
    d.skin52 = resources->GetVertexFactoryFixed();
    d.static36 = resources->GetVertexFactoryNarrow();
    d.static44 = resources->GetVertexFactoryWide();
    d.indices = resources->GetIndexBufferFactory();
    return d;
}

// ---- resource slots ----

bool HalixCoreMesh::Create(ResHandle handle, const ResourceRequest& request) {
    if (!HalixResource::Create(handle, request)) {
        CoreMeshReport(8, request.path, "HalixCoreMesh::Create", __LINE__);
        return false;
    }
    // Both must be set before the load: m_Skinned picks which data is kept and which buffers are
    // built, and m_Skeleton is handed to the static vertex build.
    m_Skinned = request.skinned;
    m_Skeleton = request.skeleton;
    // Keeps what follows the last separator or drive colon, in ASCII capitals: "mesh\arm.cmf"
    // becomes "ARM.CMF". A path without any separator is kept whole.
    size_t slash = request.path.find_last_of("\\/:");
    m_UpperName = slash == std::string::npos ? request.path : request.path.substr(slash + 1);
    for (char& c : m_UpperName)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    EngineMemoryFile file;
    // The header-only request builds no buffers and, unlike the full load below, is not registered
    // when its load fails.
    if (request.kind == kHeaderOnlyKind) {
        if (!file.Load(HalixResource::GetName()))
            CoreMeshReport(10, "HalixCoreMesh::Create", "no function info", __LINE__);
        const bool loaded = LoadHeaderOnly(&file, 0);
        file.Close();
        if (!loaded || !manager || !manager->AddResource(handle, this)) return false;
        AddRef();
        return true;
    }
    if (!file.Load(HalixResource::GetName()))
        CoreMeshReport(10, "HalixCoreMesh::Create - " + HalixResource::GetName(), "no function info",
                       __LINE__);
    const bool loaded = Load(&file, 0);
    file.Close();
    if (!loaded) ReleaseData();
    // A mesh that failed stays registered, empty, and is read again on its next use.
    if (!manager || !manager->AddLoadedResource(handle, this)) return false;
    // The result is true for a failed load too, as long as registering worked; only a loaded mesh
    // takes the extra reference.
    if (loaded) AddRef();
    return true;
}

// Goes further than ReleaseData, which keeps the skinned flag, name and bounds so that Recreate
// can work from them. The skeleton pointer stays set here as well.
void HalixCoreMesh::Destroy() {
    ReleaseData();
    m_Skinned = false;
    m_Version = -1;
    m_UpperName.clear();
    m_Bounds[0] = m_Bounds[1] = D3DXVECTOR3(0, 0, 0);
}

// Reads the file again under the lock, using the skinned flag and skeleton that Create stored.
// Load and ReleaseData do not lock, so they can be called from here.
bool HalixCoreMesh::Recreate() {
    std::lock_guard lock(m_Lock);
    EngineMemoryFile file;
    if (!file.Load(HalixResource::GetName()))
        CoreMeshReport(10, "HalixCoreMesh::Recreate() - " + HalixResource::GetName(), "no function info",
                       __LINE__);
    const bool loaded = Load(&file, 0);
    file.Close();
    if (!loaded) {
        ReleaseData();
        return false;
    }
    // The load made new chunks that carry bone names only, so they have to be bound to the
    // skeleton again. Create does not do this step.
    bindChunkBones();
    return true;
}

// Judged by the submesh list, so a mesh whose load failed and was released counts as unloaded.
bool HalixCoreMesh::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    return m_Submeshes.empty();
}

// Deletes the submeshes this mesh owns and gives back the buffers of both paths, whichever was
// used. The index buffers are shared between the skinned and static paths, so the level loop
// covers both.
bool HalixCoreMesh::ReleaseData() {
    for (HalixCoreSubmesh* submesh : m_Submeshes) delete submesh;
    m_Submeshes.clear();
    for (int level = 0; level < kLevels; ++level) {
        HalixVertexBuffer::Release(m_SkinBuffers68[level]);
        HalixVertexBuffer::Release(m_SkinBuffers52[level]);
        HalixIndexBufferFactory::ReleaseStaticIndexBuffer(m_IndexBuffers[level]);
    }
    HalixVertexBuffer::Release(m_StaticBuffer36);
    HalixVertexBuffer::Release(m_StaticBuffer44);
    m_SubmeshCount = 0;
    return true;
}

bool HalixCoreMesh::Load(EngineMemoryFile* file, int /*flag*/) {
    // The buffer builders add their bytes with AddSize, so without this reset a reload would count
    // the mesh twice.
    SetSize(0);
    // The buffers are built only after a complete parse, and for level 0 alone. The result is held
    // in a variable instead of returned at once, so that the file pointers below are cleared on
    // failure too.
    bool built = LoadSubmeshes(file, false) && (m_Skinned ? SetSkinBuffer(1) : SetStaticBuffer(1));
    // The chunks point into the file's bytes only while it is open.
    for (HalixCoreSubmesh* submesh : m_Submeshes)
        for (const auto& level : submesh->m_Chunks)
            for (HalixMeshChunk* chunk : level) chunk->m_FileVertices = nullptr;
    // A failed load leaves whatever was read so far in place; Create and Recreate call ReleaseData
    // for it.
    if (!built) return false;
    // Must come after the buffer build, because the static vertices and faces are taken from this
    // data.
    for (HalixCoreSubmesh* submesh : m_Submeshes) submesh->freeLoadData();
    return true;
}

// Parses the whole file with the same checks as a full load, but keeps no vertices, faces or
// chunks and builds no buffers. What remains is the submesh list.
bool HalixCoreMesh::LoadHeaderOnly(EngineMemoryFile* file, int /*flag*/) {
    if (!LoadSubmeshes(file, true)) return false;
    for (HalixCoreSubmesh* submesh : m_Submeshes) submesh->freeLoadData();
    return true;
}

bool HalixCoreMesh::LoadSubmeshes(EngineMemoryFile* file, bool headerOnly) {
    // Taken once per parse and kept, since the bone capacity and chunk list chosen while reading
    // must match the layout SetSkinBuffer builds later.
    m_Device = GetMeshDevice();
    char magic[4] = {};
    if (!file->Read(magic, 4) || magic[0] != 'C' || magic[1] != 'M' || magic[2] != 'F' || magic[3] != 0) {
        ShowDamagedDataBox();
        CoreMeshReport(9, "Invalid Handle", "HalixCoreMesh::Load", __LINE__);
        return false;
    }
    int32_t version = 0;
    if (!file->ReadInt(&version) || version < 600 || version > 1200) return false;
    m_Version = version;
    int32_t count = 0;
    if (!file->ReadInt(&count)) {
        CoreMeshReport(9, "Invalid Handle", "HalixCoreMesh::Load", __LINE__);
        return false;
    }
    // A submesh header takes at least 20 bytes.
    if (count <= 0 || count > file->Remaining() / 20) {
        CoreMeshReport(9, HalixResource::GetName(), "HalixCoreMesh::Load", __LINE__);
        return false;
    }
    // Old contents are dropped only once the header and count have passed, so an unusable header
    // does not clear them here.
    ReleaseData();
    m_SubmeshCount = count;
    // The reader works directly on the file's bytes, starting where the header reads stopped. The
    // file's own position is brought up to date on both ways out of the loop.
    ByteReader reader(file->GetData(), static_cast<size_t>(file->GetSize()));
    reader.Seek(static_cast<size_t>(file->GetPosition()));
    for (int32_t i = 0; i < count; ++i) {
        HalixCoreSubmesh* submesh = loadCoreSubmesh(reader, version, m_Skinned, headerOnly);
        // Submeshes added before the bad one stay in the list, so m_SubmeshCount can exceed its
        // length until the caller releases them.
        if (!submesh) {
            file->Seek(static_cast<int>(reader.Position()));
            return false;
        }
        addCoreSubmesh(submesh);
    }
    file->Seek(static_cast<int>(reader.Position()));
    return true;
}

// Reads one submesh in file order: material name, counts, vertices, faces and, from version 900,
// chunk lists. Returns an object the caller has to own, or null after logging or reporting the
// reason. Parts that are not kept are still walked and checked, since the next submesh can only be
// found by reading past them.
HalixCoreSubmesh* HalixCoreMesh::loadCoreSubmesh(ByteReader& r, int version, bool skinned, bool headerOnly) {
    std::string material;
    ReadModelString(r, material);
    const int32_t vertexCount = r.I32();
    const int32_t faceCount = r.I32();
    r.I32();  // level-of-detail count
    const int32_t setCount = r.I32();
    // Every count is checked against the bytes left before anything is reserved for it.
    const int64_t vertexBytes = 12 + 8 * int64_t{setCount};
    // 12 bytes are the two ids and influence count that every version has, plus 8 per texture set;
    // later versions hold more, so this is a lower bound. 1000 vertices with one set need at least
    // 20000 bytes. Limiting setCount to 64 keeps the 64-bit product from overflowing.
    if (!r.Ok() || vertexCount < 0 || faceCount < 0 || setCount < 0 || setCount > 64 ||
        int64_t{vertexCount} * vertexBytes > int64_t(r.Remaining()) ||
        int64_t{faceCount} * 12 > int64_t(r.Remaining())) {
        ClientLogOnce("cmf-counts:" + HalixResource::GetName(), "mesh %s: submesh counts do not fit the file",
                      HalixResource::GetName().c_str());
        return nullptr;
    }
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixCoreSubmesh* submesh =
        manager ? manager->Take<HalixCoreSubmesh>(HalixResourceManager::kPoolCoreSubmesh) : nullptr;
    if (!submesh) {
        CoreMeshReport(9, "Invalid Handle", "HalixCoreMesh::loadCoreSubmesh", __LINE__);
        return nullptr;
    }
    // Used for every failure after the submesh was taken: logs the reason and deletes the object,
    // so no exit leaks it.
    auto fail = [&](const char* what) -> HalixCoreSubmesh* {
        ClientLogOnce("cmf-submesh:" + HalixResource::GetName(), "mesh %s: %s",
                      HalixResource::GetName().c_str(), what);
        delete submesh;
        return nullptr;
    };
    submesh->SetMaterialName(material);
    // Only a static mesh is posed from the load data; a skinned one draws its chunks.
    const bool keepLoadData = !headerOnly && !skinned;
    if (keepLoadData) submesh->reserve(vertexCount, setCount, faceCount);
    // The field exists in the file from version 1100 on; reading it for an older file would shift
    // everything after it.
    submesh->SetSecondUv(version >= 1100 ? r.I32() : 0);

    const bool secondUv = version >= 1100 && submesh->HasSecondUv();
    if (!keepLoadData) {
        if (const char* fault = SkipLoadVertices(r, vertexCount, version, secondUv, setCount))
            return fail(fault);
    }
    // One object serves all vertices, so fields that an older version lacks are reset in each
    // round and the influence vector can keep its storage.
    HalixLoadVertex vertex;
    for (int32_t i = 0; i < vertexCount && keepLoadData; ++i) {
        vertex.position = vertex.normal = D3DXVECTOR3(0, 0, 0);
        if (version >= 800) {
            vertex.position = ReadModelVector3(r);
            vertex.normal = ReadModelVector3(r);
        }
        // White stands in for files before version 701, which hold no vertex colour.
        vertex.red = vertex.green = vertex.blue = 255;
        if (version >= 701) {
            vertex.red = r.U8();
            vertex.green = r.U8();
            vertex.blue = r.U8();
        }
        vertex.uv2[0] = vertex.uv2[1] = 0.0f;
        if (secondUv) {
            vertex.uv2[0] = r.F32();
            vertex.uv2[1] = r.F32();
        }
        r.I32();  // collapse id
        r.I32();  // face collapse count
        for (int32_t set = 0; set < setCount; ++set) {
            const float u = r.F32();
            const float v = r.F32();
            submesh->setTextureCoordinate(i, set, u, v);
        }
        const int32_t influences = r.I32();
        // Checked before the resize, so a damaged count cannot ask for more influences than the
        // remaining bytes could hold at 32 each.
        if (!r.Ok() || influences < 0 || int64_t{influences} * 32 > int64_t(r.Remaining()))
            return fail("influence count does not fit the file");
        vertex.influenceCount = influences;
        vertex.influences.resize(static_cast<size_t>(influences));
        for (HalixMeshInfluence& influence : vertex.influences) {
            ReadModelString(r, influence.boneName);
            influence.weight = r.F32();
            influence.position = ReadModelVector3(r);
            influence.normal = ReadModelVector3(r);
        }
        if (!r.Ok()) return fail("file ends inside a vertex");
        // Packs the colour as opaque ARGB: red 255, green 128, blue 0 gives 0xFFFF8000.
        vertex.colour = 0xFF000000u | uint32_t{vertex.red} << 16 | uint32_t{vertex.green} << 8 | vertex.blue;
        submesh->setVertex(i, vertex);
    }
    // The face count was checked before the vertices were read; it has to be checked again against
    // what they left over.
    if (!r.Ok() || int64_t{faceCount} * 12 > int64_t(r.Remaining()))
        return fail("file ends inside the faces");
    const uint8_t* faces = r.Current();
    // Indices are stored in 16 bits, so with 70000 vertices only the first 65536 can be named by a
    // face.
    const int32_t indexLimit = std::min(vertexCount, 0x10000);
    for (int32_t i = 0; i < faceCount; ++i, faces += 12) {
        const int32_t a = LoadI32(faces), b = LoadI32(faces + 4), c = LoadI32(faces + 8);
        // The unsigned comparison also catches negative indices: -1 becomes 4294967295 and fails
        // the same test.
        if (static_cast<uint32_t>(a) >= static_cast<uint32_t>(indexLimit) ||
            static_cast<uint32_t>(b) >= static_cast<uint32_t>(indexLimit) ||
            static_cast<uint32_t>(c) >= static_cast<uint32_t>(indexLimit))
            return fail("face index outside the vertices");
        // The winding is reversed.
        const uint16_t face[3] = {static_cast<uint16_t>(a), static_cast<uint16_t>(c),
                                  static_cast<uint16_t>(b)};
        // Faces that are not kept have still been checked above, so a bad index fails the submesh
        // in every mode.
        if (keepLoadData) submesh->setFace(i, face);
    }
    r.Skip(static_cast<size_t>(faceCount) * 12);
    if (version >= 900) {
        const int capacity = m_Device.BoneCapacity();
        // Versions 1000 to 1199 hold chunk lists for three levels, the others from 900 on for one:
        // 1150 gives a last level of 2, while 950 and 1200 give 0.
        const int lastLevel = (version >= 1000 && version <= 1199) ? 2 : 0;
        for (int level = 0; level <= lastLevel; ++level) {
            // Each level holds two lists in a row, the first for the compact path and the second
            // for the shader path. Both must be read to stay in step with the file, but at most
            // one is built.
            if (!loadCoreChunks(version, level, r, capacity, submesh, skinned,
                                !headerOnly && !m_Device.shaderPath) ||
                !loadCoreChunks(version, level, r, capacity, submesh, skinned,
                                !headerOnly && m_Device.shaderPath))
                return fail("bad chunk list");
        }
    }
    return submesh;
}

// Reads one chunk list into the submesh, or only walks over it when build is false or the mesh is
// not skinned. False means the list is damaged; chunks already handed to the submesh stay with it.
bool HalixCoreMesh::loadCoreChunks(int version, int level, ByteReader& r, int boneCapacity,
                                   HalixCoreSubmesh* submesh, bool skinned, bool build) {
    r.I32();
    const int32_t count = r.I32();
    // A chunk needs at least 12 bytes, for its bone, index and vertex counts.
    if (!r.Ok() || count < 0 || int64_t{count} * 12 > int64_t(r.Remaining())) return false;
    const bool keep = build && skinned;
    const bool extraFields = version >= 1100;
    const size_t vertexBytes = extraFields ? 80 : 68;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t bones = r.I32();
        if (!r.Ok() || bones < 0 || int64_t{bones} * 4 > int64_t(r.Remaining())) return false;
        // Owned by this function until it is pushed to the submesh; every failure before that goes
        // through failChunk, which deletes it. Deleting null when nothing is kept does no harm.
        HalixMeshChunk* chunk = keep ? new HalixMeshChunk(boneCapacity) : nullptr;
        auto failChunk = [&]() {
            delete chunk;
            return false;
        };
        // Names past the palette's capacity are read but not kept; binding reports such a chunk.
        for (int32_t i = 0; i < bones; ++i) {
            if (chunk && i < boneCapacity) {
                if (!ReadModelString(r, chunk->m_BoneNames[static_cast<size_t>(i)])) return failChunk();
                continue;
            }
            const int32_t length = r.I32();
            if (!r.Ok() || length < 0 || length > 1023 || !r.Skip(static_cast<size_t>(length)))
                return failChunk();
        }
        const int32_t indexCount = r.I32();
        if (!r.Ok() || indexCount < 0 || int64_t{indexCount} * 2 > int64_t(r.Remaining())) return failChunk();
        if (chunk) {
            // Stores the file's full bone count, which may exceed the number of names kept, so
            // that the excess can still be seen at binding.
            chunk->m_BoneCount = bones;
            chunk->m_Indices.resize(static_cast<size_t>(indexCount));
            r.ReadBytes(chunk->m_Indices.data(), static_cast<size_t>(indexCount) * 2);
        } else {
            r.Skip(static_cast<size_t>(indexCount) * 2);
        }
        const int32_t vertexCount = r.I32();
        if (!r.Ok() || vertexCount < 0 || static_cast<uint64_t>(vertexCount) * vertexBytes > r.Remaining())
            return failChunk();
        if (!chunk) {
            r.Skip(static_cast<size_t>(vertexCount) * vertexBytes);
            continue;
        }
        // The largest index must be below the vertex count, so a chunk with indices but no
        // vertices fails. The empty test comes first because max_element would return the end
        // iterator, which must not be read.
        if (!chunk->m_Indices.empty() &&
            *std::max_element(chunk->m_Indices.begin(), chunk->m_Indices.end()) >= vertexCount)
            return failChunk();
        chunk->m_VertexCount = vertexCount;
        chunk->m_IndexCount = indexCount;
        // The whole run was checked against the bytes left above; the buffer build reads it from the file.
        chunk->m_FileVertices = r.Current();
        chunk->m_FileVerticesExtra = extraFields;
        r.Skip(static_cast<size_t>(vertexCount) * vertexBytes);
        // From here on the submesh holds the chunk, and the lambda above no longer applies to it.
        submesh->m_Chunks[level].push_back(chunk);
    }
    return r.Ok();
}

// The mesh takes ownership: ReleaseData deletes what is added here. Returns the new submesh's
// index.
int HalixCoreMesh::addCoreSubmesh(HalixCoreSubmesh* submesh) {
    m_Submeshes.push_back(submesh);
    return static_cast<int>(m_Submeshes.size()) - 1;
}

HalixCoreSubmesh* HalixCoreMesh::getCoreSubmesh(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Submeshes.size()) {
        CoreMeshReport(9, "Invalid Handle", "HalixCoreMesh::getCoreSubmesh", __LINE__);
        return nullptr;
    }
    return m_Submeshes[static_cast<size_t>(index)];
}

// Hands the current skeleton to each submesh, so it has to run after the skeleton is set and again
// after each reload.
void HalixCoreMesh::bindChunkBones() {
    for (HalixCoreSubmesh* submesh : m_Submeshes) submesh->bindChunkBones(m_Skeleton);
}

// ---- buffers ----

bool HalixCoreMesh::SetSkinBuffer(int levels) {
    // One vertex buffer and one index buffer are built per level for all submeshes. The chunks are
    // walked several times in the same order: to count, to assign places, to copy vertices and to
    // store the buffers.
    const bool shader = m_Device.shaderPath;
    const HalixVertexBufferFactory* factory = shader ? m_Device.skin68 : m_Device.skin52;
    const int vertexSize = shader ? 68 : 52;
    uint32_t total = 0;
    for (int level = 0; level < levels && level < kLevels; ++level) {
        // The limits are checked before anything is written.
        int64_t vertices = 0, indices = 0;
        for (HalixCoreSubmesh* submesh : m_Submeshes)
            for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) {
                vertices += chunk->m_VertexCount;
                indices += chunk->m_IndexCount;
            }
        // Both limits are tested before giving up, so a mesh that breaks both gets both reports.
        bool fits = true;
        if (vertices > kMaxSkinVertices) {
            CoreMeshReport(10, "vertexcounter<=10000", "no function info", __LINE__);
            if (shader) {
                char text[1400];
                std::snprintf(text, sizeof text, "%s anivertex size%d >10000 ", m_UpperName.c_str(),
                              static_cast<int>(vertices));
                CoreMeshReport(9, text, "HalixCoreMesh::SetSkinBuffer", __LINE__);
            }
            fits = false;
        }
        if (indices > kMaxSkinIndices) {
            CoreMeshReport(10, "indexcounter<=40000", "no function info", __LINE__);
            fits = false;
        }
        if (!fits) return false;
        // Also lets a mesh without chunks at this level succeed when there is no device.
        if (vertices == 0) continue;  // nothing to draw at this level
        if (!factory || !m_Device.indices) {
            ClientLogOnce("mesh-no-device", "mesh %s: no device to build its buffers", m_UpperName.c_str());
            return false;
        }

        std::vector<uint16_t> stagingIndices(static_cast<size_t>(indices));
        int v = 0, i = 0;
        for (HalixCoreSubmesh* submesh : m_Submeshes)
            for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) {
                // Indices count from their chunk's first vertex in the file and are moved to the
                // shared run. If the first chunk has 100 vertices and 300 indices, index 5 of the
                // second becomes 105 and that chunk starts at index 300.
                for (size_t k = 0; k < chunk->m_Indices.size(); ++k)
                    stagingIndices[static_cast<size_t>(i) + k] =
                        static_cast<uint16_t>(chunk->m_Indices[k] + v);
                chunk->m_StartIndex = i;
                chunk->m_FirstVertex = v;
                i += chunk->m_IndexCount;
                v += chunk->m_VertexCount;
            }
        // The chunks' vertices go from the file's bytes straight into the buffer, each at its first vertex.
        auto fill = [this, level, shader, vertexSize](void* vertices) {
            auto* out = static_cast<uint8_t*>(vertices);
            for (HalixCoreSubmesh* submesh : m_Submeshes)
                for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) {
                    const uint8_t* source = chunk->m_FileVertices;
                    if (source == nullptr) continue;
                    // Relies on m_FirstVertex, so places must be assigned before the buffer is
                    // created with this function.
                    uint8_t* to = out + static_cast<size_t>(chunk->m_FirstVertex) * vertexSize;
                    if (shader) {
                        CopyCoreMeshChunkVertices(to, source, chunk->m_VertexCount,
                                                  chunk->m_FileVerticesExtra);
                        continue;
                    }
                    // The compact path goes vertex by vertex through the 68-byte form, which
                    // leaves the two file strides as the only difference between versions.
                    const size_t stride = chunk->m_FileVerticesExtra ? 80 : 68;
                    for (int32_t k = 0; k < chunk->m_VertexCount; ++k, source += stride, to += vertexSize) {
                        const HalixSkinVertex52 c = CompactCoreMeshVertex(
                            CopyCoreMeshChunkVertex(source, chunk->m_FileVerticesExtra));
                        std::memcpy(to, &c, sizeof c);
                    }
                }
        };
        HalixVertexBuffer*& vertexBuffer = shader ? m_SkinBuffers68[level] : m_SkinBuffers52[level];
        const int baseVertex = factory->CreateStaticVertexBuffer(v, fill, &vertexBuffer);
        if (!vertexBuffer) return false;
        int startIndex = 0;
        // Chunks may have vertices but no indices; the level then gets no index buffer and that is
        // no failure.
        if (i > 0) {
            startIndex =
                m_Device.indices->CreateStaticIndexBuffer(i, stagingIndices.data(), &m_IndexBuffers[level]);
            if (!m_IndexBuffers[level]) return false;
        }
        for (HalixCoreSubmesh* submesh : m_Submeshes)
            for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) {
                (shader ? chunk->m_ShaderBuffer : chunk->m_CompactBuffer) = vertexBuffer;
                // The base vertex is the same for all chunks of the level; m_FirstVertex stays
                // relative to it.
                chunk->m_BaseVertexIndex = baseVertex;
                chunk->m_IndexBuffer = m_IndexBuffers[level];
                // Turns the start within this mesh into one within the buffer: start 300 in a
                // block placed at 1200 becomes 1500. This must happen once per chunk.
                chunk->m_StartIndex += startIndex;
                // The chunk's indices have been copied to the buffer by now, so its own arrays can
                // go.
                chunk->freeArrays();
            }
        // Bytes of vertices plus 2 per index: 1000 shader vertices and 3000 indices add 68000 +
        // 6000 = 74000.
        total += static_cast<uint32_t>(v * vertexSize + 2 * i);
    }
    AddSize(total);
    // Levels above those asked for were read from the file but get no buffers; their arrays are
    // freed here.
    for (int level = levels; level < kLevels; ++level)
        for (HalixCoreSubmesh* submesh : m_Submeshes)
            for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) chunk->freeArrays();
    return true;
}

// Builds the buffers of an unskinned mesh from its load data, making one new chunk per submesh and
// level. The levels share one vertex run but have an index buffer each.
bool HalixCoreMesh::SetStaticBuffer(int levels) {
    if (levels < 1) return true;
    if (levels > kLevels) levels = kLevels;
    // One layout for the whole buffer: two UV sets when any submesh has them.
    bool twoUvSets = false;
    int64_t vertices = 0, faceIndices = 0;
    for (HalixCoreSubmesh* submesh : m_Submeshes) {
        twoUvSets = twoUvSets || submesh->HasSecondUv() != 0;
        vertices += submesh->GetVertexCount();
        faceIndices += 3 * int64_t{submesh->GetFaceCount()};
    }
    bool fits = true;
    if (vertices > kMaxStaticVertices) {
        CoreMeshReport(10, "vertexcounter<=20000", "no function info", __LINE__);
        char text[1400];
        std::snprintf(text, sizeof text, "%s ivertex size%d > 20000 ", m_UpperName.c_str(),
                      static_cast<int>(vertices));
        CoreMeshReport(9, text, "HalixCoreMesh::SetStaticBuffer", __LINE__);
        fits = false;
    }
    // The same face total is the upper limit for each level, so the report is repeated per level.
    if (faceIndices > kMaxStaticIndices) {
        for (int level = 0; level < levels; ++level) {
            char text[64];
            std::snprintf(text, sizeof text, "indexcounter[%d]<=50000", level);
            CoreMeshReport(10, text, "no function info", __LINE__);
        }
        fits = false;
    }
    if (!fits) return false;
    const HalixVertexBufferFactory* factory = twoUvSets ? m_Device.static44 : m_Device.static36;
    const int vertexSize = twoUvSets ? 44 : 36;
    // A mesh without vertices needs no device and goes on to the early success below.
    if (vertices > 0 && (!factory || !m_Device.indices)) {
        ClientLogOnce("mesh-no-device", "mesh %s: no device to build its buffers", m_UpperName.c_str());
        return false;
    }

    std::vector<HalixStaticVertex36> staging36;
    std::vector<HalixStaticVertex44> staging44;
    (twoUvSets ? (void)staging44.resize(static_cast<size_t>(vertices))
               : (void)staging36.resize(static_cast<size_t>(vertices)));
    std::vector<uint16_t> stagingIndices[kLevels];
    int indexCounts[kLevels] = {};
    // Room for all faces at each level; the counts actually filled are kept in indexCounts.
    for (int level = 0; level < levels; ++level)
        stagingIndices[level].resize(static_cast<size_t>(faceIndices));
    int v = 0;
    for (HalixCoreSubmesh* submesh : m_Submeshes) {
        HalixMeshChunk* first = nullptr;
        for (int level = 0; level < levels; ++level) {
            // Made with a bone capacity of 0, as static vertices are posed when built and need no
            // palette.
            auto* chunk = new HalixMeshChunk(0);
            chunk->m_StartIndex = indexCounts[level];
            submesh->m_Chunks[level].push_back(chunk);
            // Writes behind the indices of earlier submeshes. It is given v, the place of this
            // submesh's first vertex in the shared run, so v must not advance until all levels are
            // filled.
            chunk->m_IndexCount =
                submesh->fillFaceIndices(level, stagingIndices[level].data() + indexCounts[level], v);
            indexCounts[level] += chunk->m_IndexCount;
            if (level == 0) first = chunk;
        }
        first->m_FirstVertex = v;
        first->m_VertexCount = twoUvSets ? submesh->buildStaticVerticesUv2(staging44.data() + v, m_Skeleton)
                                         : submesh->buildStaticVertices(staging36.data() + v, m_Skeleton);
        // Further levels use the vertices built for level 0, so they copy its range instead of
        // building their own.
        for (int level = 1; level < levels; ++level) {
            HalixMeshChunk* chunk = submesh->m_Chunks[level].back();
            chunk->m_FirstVertex = first->m_FirstVertex;
            chunk->m_VertexCount = first->m_VertexCount;
        }
        v += first->m_VertexCount;
    }
    if (v == 0) return true;  // nothing to draw
    HalixVertexBuffer*& vertexBuffer = twoUvSets ? m_StaticBuffer44 : m_StaticBuffer36;
    const void* source = twoUvSets ? static_cast<const void*>(staging44.data()) : staging36.data();
    const int baseVertex = factory->CreateStaticVertexBuffer(v, source, &vertexBuffer);
    if (!vertexBuffer) return false;
    int startIndex[kLevels] = {};
    int64_t indexTotal = 0;
    for (int level = 0; level < levels; ++level) {
        // A level without faces gets no index buffer, and its start offset stays 0.
        if (indexCounts[level] == 0) continue;
        startIndex[level] = m_Device.indices->CreateStaticIndexBuffer(
            indexCounts[level], stagingIndices[level].data(), &m_IndexBuffers[level]);
        if (!m_IndexBuffers[level]) return false;
        indexTotal += indexCounts[level];
    }
    for (HalixCoreSubmesh* submesh : m_Submeshes)
        for (int level = 0; level < levels; ++level)
            for (HalixMeshChunk* chunk : submesh->m_Chunks[level]) {
                // Set after all buffers exist, because both the base vertex and the start offsets
                // come from creating them.
                chunk->m_BaseVertexIndex = baseVertex;
                (twoUvSets ? chunk->m_StaticBufferUv2 : chunk->m_StaticBuffer) = vertexBuffer;
                chunk->m_IndexBuffer = m_IndexBuffers[level];
                chunk->m_StartIndex += startIndex[level];
            }
    AddSize(static_cast<uint32_t>(int64_t{v} * vertexSize + 2 * indexTotal));
    return true;
}
