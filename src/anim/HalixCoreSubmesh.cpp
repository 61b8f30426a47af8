/*
 * Holds the vertices, texture coordinates and faces of one submesh while its mesh loads, and turns
 * them into static vertices by posing each one with the skeleton's bones. reserve sizes the
 * arrays, and the setters then fill them by index. The static builders and fillFaceIndices read
 * those arrays, so they have to run before freeLoadData empties them. The render chunks are
 * separate: they are owned here per level, and bindChunkBones gives them their bone ids.
 */
#include "anim/HalixCoreSubmesh.h"

#include <cmath>
#include <cstdio>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreSkeleton.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"

HalixMeshChunk::HalixMeshChunk(int boneCapacity) : m_BoneCapacity(boneCapacity > 0 ? boneCapacity : 0) {
    // An id stays -1 until bindChunkBones finds its name. Capacity 0 makes a chunk without a
    // palette, which binding skips.
    m_BoneNames.assign(static_cast<size_t>(m_BoneCapacity), HalixCoreBone::kNoParent);
    m_BoneIds.assign(static_cast<size_t>(m_BoneCapacity), -1);
}

void HalixMeshChunk::freeArrays() {
    // The pointer looks into bytes that the chunk does not own, so it is only dropped.
    m_FileVertices = nullptr;
    m_Indices = {};
}

HalixCoreSubmesh::~HalixCoreSubmesh() {
    deleteChunks();
}

void HalixCoreSubmesh::deleteChunks() {
    for (auto& level : m_Chunks) {
        for (HalixMeshChunk* chunk : level) delete chunk;
        // Emptied so that the destructor, or a second call, does not delete the same chunks again.
        level.clear();
    }
}

// Overwrites whatever was stored before and treats negative counts as 0. For 4 vertices, 2 sets
// and 2 faces it makes 4 vertices, two arrays of 8 floats and 6 indices.
void HalixCoreSubmesh::reserve(int vertexCount, int setCount, int faceCount) {
    m_VertexCount = vertexCount > 0 ? vertexCount : 0;
    m_SetCount = setCount > 0 ? setCount : 0;
    m_FaceCount = faceCount > 0 ? faceCount : 0;
    m_Vertices.assign(static_cast<size_t>(m_VertexCount), HalixLoadVertex());
    m_TextureCoordinates.assign(static_cast<size_t>(m_SetCount),
                                std::vector<float>(static_cast<size_t>(m_VertexCount) * 2, 0.0f));
    m_Faces.assign(static_cast<size_t>(m_FaceCount) * 3, 0);
}

bool HalixCoreSubmesh::setVertex(int index, const HalixLoadVertex& vertex) {
    if (index < 0 || index >= m_VertexCount) return false;
    m_Vertices[static_cast<size_t>(index)] = vertex;
    return true;
}

bool HalixCoreSubmesh::setTextureCoordinate(int vertex, int set, float u, float v) {
    if (vertex < 0 || vertex >= m_VertexCount || set < 0 || set >= m_SetCount) return false;
    // u and v alternate: vertex 3 uses elements 6 and 7.
    std::vector<float>& coordinates = m_TextureCoordinates[static_cast<size_t>(set)];
    coordinates[static_cast<size_t>(vertex) * 2] = u;
    coordinates[static_cast<size_t>(vertex) * 2 + 1] = v;
    return true;
}

bool HalixCoreSubmesh::setFace(int index, const uint16_t face[3]) {
    if (index < 0 || index >= m_FaceCount) return false;
    for (int i = 0; i < 3; ++i) m_Faces[static_cast<size_t>(index) * 3 + static_cast<size_t>(i)] = face[i];
    return true;
}

// The counts keep their values, so m_VertexCount no longer describes m_Vertices afterwards.
void HalixCoreSubmesh::freeLoadData() {
    m_Vertices = {};
    m_TextureCoordinates = {};
    m_Faces = {};
}

void HalixCoreSubmesh::bindChunkBones(const HalixCoreSkeleton* skeleton) {
    for (auto& level : m_Chunks) {
        for (HalixMeshChunk* chunk : level) {
            if (chunk->m_BoneCapacity == 0) continue;
            // The name and id arrays have m_BoneCapacity entries, so a larger count would index
            // past them. The whole chunk is skipped and its ids are left as they were.
            if (chunk->m_BoneCount > chunk->m_BoneCapacity) {
                char text[1400];
                std::snprintf(text, sizeof text, "%s bone %d max %d", GetCurrentModelName().c_str(),
                              chunk->m_BoneCount, chunk->m_BoneCapacity);
                SendBugReport(0, "bone exceed maxsize", text);
                continue;
            }
            for (int32_t i = 0; i < chunk->m_BoneCount; ++i) {
                const std::string& name = chunk->m_BoneNames[static_cast<size_t>(i)];
                const HalixCoreBone* bone = skeleton ? skeleton->getCoreBoneByName(name) : nullptr;
                if (bone) {
                    chunk->m_BoneIds[static_cast<size_t>(i)] = bone->m_Id;
                } else {
                    char subject[1100];
                    std::snprintf(subject, sizeof subject, "%s notfound bonename",
                                  GetCurrentModelName().c_str());
                    SendBugReport(0, subject, name);
                }
            }
        }
    }
}

// destination needs room for three indices per face. The sum is cut to 16 bits, so firstVertex
// plus the largest index has to stay within 65535; index 5 with firstVertex 100 gives 105.
int HalixCoreSubmesh::fillFaceIndices(int /*level*/, uint16_t* destination, int firstVertex) const {
    // Faces are stored with the file's winding reversed; they go out as stored.
    for (size_t i = 0; i < m_Faces.size(); ++i)
        destination[i] = static_cast<uint16_t>(m_Faces[i] + firstVertex);
    return static_cast<int>(m_Faces.size());
}

void HalixCoreSubmesh::PoseVertex(int index, const HalixCoreSkeleton* skeleton, float position[3],
                                  float normal[3], uint32_t* colour, float uv[2]) const {
    const HalixLoadVertex& vertex = m_Vertices[static_cast<size_t>(index)];
    D3DXVECTOR3 p(0, 0, 0), n(0, 0, 0), lastNormal(0, 0, 0);
    // Each influence holds the vertex in its bone's space; rotated, moved and weighted, they add
    // up to the posed point. Posed x values 4 and 8 with weights 0.75 and 0.25 give 3 + 2 = 5,
    // written out as -5. Normals are directions, so they are rotated but not moved.
    for (const HalixMeshInfluence& influence : vertex.influences) {
        const HalixCoreBone* bone = skeleton ? skeleton->getCoreBoneByName(influence.boneName) : nullptr;
        if (!bone) {
            ClientLogOnce("mesh-pose-bone:" + influence.boneName, "static mesh influence names no bone: %s",
                          influence.boneName.c_str());
            continue;
        }
        const D3DXVECTOR3 rp = AnimQuatRotate(bone->m_AbsoluteRotation, influence.position);
        const D3DXVECTOR3 rn = AnimQuatRotate(bone->m_AbsoluteRotation, influence.normal);
        p += (rp + bone->m_AbsoluteTranslation) * influence.weight;
        n += rn * influence.weight;
        lastNormal = rn;
    }
    if (vertex.influences.size() >= 2) {
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Opposite normals can cancel to length 0, and the test avoids dividing by it.
        if (length > 0.0f) n /= length;
    } else {
        // One influence: its rotated normal, unweighted; none: a zero normal.
        n = lastNormal;
    }
    // Negating x mirrors the mesh and so flips the winding of its triangles, which the (a, c, b)
    // order of the stored faces offsets; change one only with the other.
    position[0] = -p.x;
    position[1] = p.y;
    position[2] = p.z;
    normal[0] = -n.x;
    normal[1] = n.y;
    normal[2] = n.z;
    *colour = vertex.colour;
    if (m_SetCount > 0) {
        const std::vector<float>& set0 = m_TextureCoordinates[0];
        uv[0] = set0[static_cast<size_t>(index) * 2];
        // v changes sign here, so a stored 0.25 goes out as -0.25.
        uv[1] = -set0[static_cast<size_t>(index) * 2 + 1];
    } else {
        uv[0] = uv[1] = 0.0f;
    }
}

int HalixCoreSubmesh::buildStaticVertices(HalixStaticVertex36* destination,
                                          const HalixCoreSkeleton* skeleton) const {
    for (int i = 0; i < m_VertexCount; ++i) {
        HalixStaticVertex36& out = destination[i];
        PoseVertex(i, skeleton, out.position, out.normal, &out.colour, out.uv);
    }
    return m_VertexCount;
}

int HalixCoreSubmesh::buildStaticVerticesUv2(HalixStaticVertex44* destination,
                                             const HalixCoreSkeleton* skeleton) const {
    for (int i = 0; i < m_VertexCount; ++i) {
        HalixStaticVertex44& out = destination[i];
        PoseVertex(i, skeleton, out.position, out.normal, &out.colour, out.uv);
        const HalixLoadVertex& vertex = m_Vertices[static_cast<size_t>(i)];
        // Comes from the vertex itself, not from texture coordinate set 1, and keeps its sign.
        // Without the flag zeros are written, so the field is not left unset.
        out.uv2[0] = m_SecondUv ? vertex.uv2[0] : 0.0f;
        out.uv2[1] = m_SecondUv ? vertex.uv2[1] : 0.0f;
    }
    return m_VertexCount;
}
