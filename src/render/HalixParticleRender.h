#pragma once
// The particles of the effect engine: records queued through the frame, drawn once after the
// opaque scene back to front with the particle shader, in as few indexed batches as possible.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;

struct ParticleDrawRecord {
    D3DXVECTOR3 viewPosition;
    D3DXVECTOR3 worldPosition;
    uint8_t vertices[4 * 32] = {};  // four 32-byte vertices: position, colour, two uv pairs
    ResHandle texture;
    int renderMode = 0;
    int kind = 0;  // 1 Billboard, 2 YFixed, 3 Free, 4 Triangle
};

// Free records shared by every frame; it only grows.
class ParticleRecordPool {
public:
    static ParticleRecordPool& Instance();
    ParticleRecordPool();
    ~ParticleRecordPool();
    ParticleRecordPool(const ParticleRecordPool&) = delete;
    ParticleRecordPool& operator=(const ParticleRecordPool&) = delete;

    ParticleDrawRecord* Take();
    void Give(ParticleDrawRecord* record);
    int FreeCount() const { return m_FreeCount; }

private:
    std::vector<ParticleDrawRecord*> m_Free;
    int m_FreeCount = 0;
    std::vector<ParticleDrawRecord*> m_All;
};

class HalixParticleRender {
public:
    static constexpr int kBatchLimit = 2000;

    explicit HalixParticleRender(Halix3DClass* owner);
    void AddRecord(const ParticleDrawRecord& source);
    void Render();
    static std::string KindName(int kind);

    size_t QueuedCount() const { return m_Queue.size(); }
    int FramesRendered() const { return m_Frames; }

private:
    void DrawBatch(int indexCount, int vertexCount, unsigned passes);

    std::vector<ParticleDrawRecord*> m_Queue;
    uint16_t m_QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    Halix3DClass* m_Owner;
    int m_Frames = 0;
    std::set<ResHandle> m_Reported;
};
