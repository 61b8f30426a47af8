#pragma once
// A shared mesh resource read from a CMF file (".gmf" resources, category 20): its submeshes and,
// once loaded, the static or skin buffers they draw from.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixResource.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class ByteReader;
class EngineMemoryFile;
class HalixCoreSkeleton;
class HalixCoreSubmesh;
class HalixVertexBuffer;
class HalixVertexBufferFactory;
class HalixIndexBufferFactory;
class IDirect3DIndexBuffer9;

// What a mesh load needs of the device: the chunk path and the buffer factories.
struct HalixMeshDevice {
    bool shaderPath = false;  // 30-bone chunks in the 68-byte layout, else 20 bones in 52 bytes
    const HalixVertexBufferFactory* skin68 = nullptr;
    const HalixVertexBufferFactory* skin52 = nullptr;
    const HalixVertexBufferFactory* static36 = nullptr;
    const HalixVertexBufferFactory* static44 = nullptr;
    const HalixIndexBufferFactory* indices = nullptr;
    int BoneCapacity() const { return shaderPath ? 30 : 20; }
};

class HalixCoreMesh : public HalixResource {
public:
    static constexpr int kLevels = 3;
    static constexpr int kHeaderOnlyKind = 20;
    static constexpr int kMaxSkinVertices = 10000;
    static constexpr int kMaxSkinIndices = 40000;
    static constexpr int kMaxStaticVertices = 20000;
    static constexpr int kMaxStaticIndices = 50000;

    HalixCoreMesh() = default;
    ~HalixCoreMesh() override;

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    // The mesh's reset: unload, then skinned off, version -1, no name, zero bounds.
    void Destroy() override;
    bool Load(EngineMemoryFile* file, int flag) override;
    // Reads the submesh material names and second-UV flags only: no chunks, no buffers.
    bool LoadHeaderOnly(EngineMemoryFile* file, int flag);
    bool ReleaseData() override;
    bool Recreate() override;
    bool IsUnloaded() override;

    // Read from the memory file's bytes at its position; null / false for a submesh or chunk
    // list that does not fit the file or indexes outside itself.
    HalixCoreSubmesh* loadCoreSubmesh(ByteReader& reader, int version, bool skinned, bool headerOnly);
    bool loadCoreChunks(int version, int level, ByteReader& reader, int boneCapacity,
                        HalixCoreSubmesh* submesh, bool skinned, bool build);
    int addCoreSubmesh(HalixCoreSubmesh* submesh);
    HalixCoreSubmesh* getCoreSubmesh(int index) const;
    int getCoreSubmeshCount() const { return m_SubmeshCount; }
    void bindChunkBones();

    bool SetSkinBuffer(int levels);
    bool SetStaticBuffer(int levels);

    std::string GetName() const { return m_UpperName; }
    int32_t GetVersion() const { return m_Version; }
    bool IsSkinned() const { return m_Skinned; }
    // What Create takes from the creation record, for a mesh loaded without the factory.
    void SetSkinned(bool skinned) { m_Skinned = skinned; }
    void SetSkeleton(HalixCoreSkeleton* skeleton) { m_Skeleton = skeleton; }
    HalixCoreSkeleton* GetSkeleton() const { return m_Skeleton; }
    void SetBounds(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum) {
        m_Bounds[0] = minimum;
        m_Bounds[1] = maximum;
    }
    const D3DXVECTOR3* GetBounds() const { return m_Bounds; }
    bool GetMeshMark() const { return m_MeshMark; }
    void SetMeshMark(bool mark) { m_MeshMark = mark; }
    HalixVertexBuffer* GetSkinBuffer(int level, bool shaderLayout) const {
        return shaderLayout ? m_SkinBuffers68[level] : m_SkinBuffers52[level];
    }
    HalixVertexBuffer* GetStaticBuffer(bool twoUvSets) const {
        return twoUvSets ? m_StaticBuffer44 : m_StaticBuffer36;
    }
    IDirect3DIndexBuffer9* GetIndexBuffer(int level) const { return m_IndexBuffers[level]; }

    // The device the next loads use: the 3D system's, unless a test or bench fills the seam.
    static Hook<std::function<HalixMeshDevice()>>& MeshDeviceSeam();
    static HalixMeshDevice GetMeshDevice();

private:
    bool LoadSubmeshes(EngineMemoryFile* file, bool headerOnly);

    HalixVertexBuffer* m_SkinBuffers68[kLevels] = {};
    HalixVertexBuffer* m_SkinBuffers52[kLevels] = {};
    HalixVertexBuffer* m_StaticBuffer36 = nullptr;
    HalixVertexBuffer* m_StaticBuffer44 = nullptr;
    IDirect3DIndexBuffer9* m_IndexBuffers[kLevels] = {};
    int32_t m_Version = -1;
    std::vector<HalixCoreSubmesh*> m_Submeshes;
    std::string m_UpperName;
    bool m_Skinned = false;
    HalixCoreSkeleton* m_Skeleton = nullptr;
    D3DXVECTOR3 m_Bounds[2] = {{0, 0, 0}, {0, 0, 0}};
    int32_t m_SubmeshCount = 0;
    bool m_MeshMark = false;
    HalixMeshDevice m_Device;  // taken at the start of each load
};
