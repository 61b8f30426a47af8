#pragma once
// A core mesh's submesh: its load data (freed once the buffers are built), its material, and per
// level the render chunks the shader meshes draw; with the chunk and the four vertex layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class HalixCoreSkeleton;
class HalixVertexBuffer;
class IDirect3DIndexBuffer9;

// Vertex layouts, one stream, all fields 4 bytes wide.
struct HalixSkinVertex68 {
    float position[3];
    uint32_t colour;
    float normal[3];
    float tangent[3];
    float uv[2];
    uint32_t boneIndices;  // four palette indices packed as a D3DCOLOR
    float weights[4];
};
struct HalixSkinVertex52 {
    float position[3];
    float normal[3];
    float uv[2];
    uint32_t boneIndices;
    float weights[4];
};
struct HalixStaticVertex36 {
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv[2];
};
struct HalixStaticVertex44 {
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv[2];
    float uv2[2];
};
static_assert(sizeof(HalixSkinVertex68) == 68 && sizeof(HalixSkinVertex52) == 52);
static_assert(sizeof(HalixStaticVertex36) == 36 && sizeof(HalixStaticVertex44) == 44);

struct HalixMeshInfluence {
    std::string boneName;
    float weight = 0.0f;
    D3DXVECTOR3 position{0, 0, 0};  // in the bone's space
    D3DXVECTOR3 normal{0, 0, 0};
};

struct HalixLoadVertex {
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 normal{0, 0, 0};
    float uv2[2] = {0, 0};
    int32_t influenceCount = 0;
    std::vector<HalixMeshInfluence> influences;
    uint8_t red = 255, green = 255, blue = 255;
    uint32_t colour = 0xFFFFFFFF;
};

// A run of indexed triangles drawn with one bone palette (or, static, with none).
class HalixMeshChunk {
public:
    explicit HalixMeshChunk(int boneCapacity);
    virtual ~HalixMeshChunk() = default;
    HalixMeshChunk(const HalixMeshChunk&) = delete;
    HalixMeshChunk& operator=(const HalixMeshChunk&) = delete;

    void freeArrays();

    int32_t m_BoneCount = 0;
    std::vector<std::string> m_BoneNames;  // capacity entries, "NoParent" until read
    std::vector<int32_t> m_BoneIds;        // -1 until bound
    // While the mesh loads: the chunk's vertices in the file's bytes (checked to lie inside them), which the
    // buffer build converts straight into the vertex buffer; null once the buffers are built.
    const uint8_t* m_FileVertices = nullptr;
    bool m_FileVerticesExtra = false;  // the 80-byte vertices of 1100 files
    std::vector<uint16_t> m_Indices;
    // The mesh's buffer the chunk draws from (not owned; one is set).
    HalixVertexBuffer* m_CompactBuffer = nullptr;
    HalixVertexBuffer* m_ShaderBuffer = nullptr;
    HalixVertexBuffer* m_StaticBuffer = nullptr;
    HalixVertexBuffer* m_StaticBufferUv2 = nullptr;
    int32_t m_VertexCount = 0;
    int32_t m_BaseVertexIndex = 0;
    int32_t m_FirstVertex = 0;
    IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
    int32_t m_StartIndex = 0;
    int32_t m_IndexCount = 0;
    int32_t m_BoneCapacity = 0;
};

class HalixCoreSubmesh {
public:
    static constexpr int kLevels = 3;

    HalixCoreSubmesh() = default;
    virtual ~HalixCoreSubmesh();
    HalixCoreSubmesh(const HalixCoreSubmesh&) = delete;
    HalixCoreSubmesh& operator=(const HalixCoreSubmesh&) = delete;

    void reserve(int vertexCount, int setCount, int faceCount);
    bool setVertex(int index, const HalixLoadVertex& vertex);
    bool setTextureCoordinate(int vertex, int set, float u, float v);
    // face = (a, c, b) as stored
    bool setFace(int index, const uint16_t face[3]);
    // Binds every chunk's bone names to the skeleton's bone ids; reports what it cannot bind.
    void bindChunkBones(const HalixCoreSkeleton* skeleton);
    void freeLoadData();
    // Deletes the chunks of every level.
    void deleteChunks();

    // Writes the stored faces of a level (the level-0 faces for every level) plus firstVertex;
    // returns the number of indices written.
    int fillFaceIndices(int level, uint16_t* destination, int firstVertex) const;
    // Posed vertices with the skeleton's rest state; return the number written.
    int buildStaticVertices(HalixStaticVertex36* destination, const HalixCoreSkeleton* skeleton) const;
    int buildStaticVerticesUv2(HalixStaticVertex44* destination, const HalixCoreSkeleton* skeleton) const;

    std::string GetMaterialName() const { return m_MaterialName; }
    void SetMaterialName(const std::string& name) { m_MaterialName = name; }
    ResHandle GetMaterialHandle() const { return m_MaterialHandle; }
    void SetMaterialHandle(ResHandle handle) { m_MaterialHandle = handle; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetFaceCount() const { return m_FaceCount; }
    int32_t GetSetCount() const { return m_SetCount; }
    int32_t HasSecondUv() const { return m_SecondUv; }
    void SetSecondUv(int32_t flag) { m_SecondUv = flag; }
    const std::vector<HalixLoadVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint16_t>& GetFaces() const { return m_Faces; }

    std::vector<HalixMeshChunk*> m_Chunks[kLevels];

private:
    // Posed position, normal, colour and texture coordinate 0 of one vertex.
    void PoseVertex(int index, const HalixCoreSkeleton* skeleton, float position[3], float normal[3],
                    uint32_t* colour, float uv[2]) const;

    std::vector<HalixLoadVertex> m_Vertices;
    int32_t m_VertexCount = 0;
    std::vector<std::vector<float>> m_TextureCoordinates;  // per set: u, v per vertex
    int32_t m_SetCount = 0;
    std::vector<uint16_t> m_Faces;  // 3 per face
    int32_t m_FaceCount = 0;
    std::string m_MaterialName;
    ResHandle m_MaterialHandle = ResHandle::Null();
    int32_t m_SecondUv = 0;
};
