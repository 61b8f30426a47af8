#pragma once
// The particles of the effect engine: records queued through the frame, drawn once after the
// opaque scene back to front with the particle shader, in as few indexed batches as possible.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;

struct ParticleQuadVertex {
    D3DXVECTOR3 position;
    uint32_t colour = 0;
    float u = 0.0f, v = 0.0f;
    // In-plane offset from the centre; billboards are expanded by it towards the camera.
    float offsetX = 0.0f, offsetY = 0.0f;
};

// One quad handed to the particle queue. The queue writes ViewPosition itself and copies the rest,
// so a sender may refill its record at once.
struct ParticleQuadRequest {
    enum QuadKind : int32_t { kBillboard = 1, kYFixed = 2, kWorld = 3, kTriangle = 4 };
    enum Blend : int32_t { kAlpha = 1, kAdditive = 10 };

    D3DXVECTOR3 ViewPosition{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Centre{0.0f, 0.0f, 0.0f};
    ParticleQuadVertex Vertices[4];
    ResHandle TextureHandle;
    int32_t BlendCode = kAdditive;
    int32_t QuadType = kBillboard;
};

// Where the effect engine queues its quads: the renderer's particle queue, or a test's recorder.
class ParticleQuadQueue {
public:
    virtual ~ParticleQuadQueue() = default;
    virtual void AddQuad(ParticleQuadRequest& request) = 0;
};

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

class HalixParticleRender final : public ParticleQuadQueue {
public:
    static constexpr int kBatchLimit = 2000;

    explicit HalixParticleRender(Halix3DClass* owner);
    void AddRecord(const ParticleDrawRecord& source);
    // Billboards (kinds 1 and 2) are expanded here along the camera's axes; the record keeps the
    // offsets in its second coordinate pair.
    void AddQuad(ParticleQuadRequest& request) override;
    // Draws the frame's records back to front and empties the queue.
    void Flush();
    static std::string KindName(int kind);

    size_t QueuedCount() const { return m_Queue.size(); }
    int FramesRendered() const { return m_Frames; }

private:
    void DrawBatch(int indexCount, int vertexCount, unsigned passes);

    std::vector<ParticleDrawRecord*> m_Queue;
    uint16_t m_QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    Halix3DClass* m_Owner;
    int m_Frames = 0;
};
