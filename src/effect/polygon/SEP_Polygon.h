#pragma once
// The programmatic polygon parts: a textured cylinder, quad or ellipsoid shell drawn from device
// buffers shared through the shape cache, or a lightning bolt's jagged path. They start after the
// template's delay, follow its keys, and are prepared (world matrix, colour, depth) and drawn by the
// effect lists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effect/ProgramaticPart.h"
#include "effect/polygon/SEP_Data.h"

class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
struct PolyData;

// The texture matrix that shows the animation's current cell (by its running time); false for a
// single cell or no interval.
bool ComputeFrameCellMatrix(const TextureFrameAnimation& animation, D3DXMATRIX* cell);

class SEP_Polygon : public ProgramaticPart {
public:
    SEP_Polygon(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Polygon() override;

    bool Update(float dt) override;
    void Prepare() override;
    void Draw() override;
    void Rebuild() override;

    virtual void LoadGeometryData(const uint8_t* data, size_t size) = 0;
    virtual void BuildGeometry() = 0;
    // Gets the shape's buffers from the cache or makes and registers them.
    virtual void BuildBuffers() {}

    const D3DXMATRIX& GetWorldMatrix() const { return WorldMatrix; }
    uint32_t GetPackedColour() const { return PackedColour; }
    uint32_t GetShapeKind() const { return ShapeKind; }
    uint32_t GetVertexCount() const { return VertexCount; }
    uint32_t GetTriangleCount() const { return TriangleCount; }
    const PolyData* GetGeometryRecord() const { return GeometryRecord; }
    bool HasBufferFailed() const { return BufferFailed != 0; }
    const D3DXVECTOR3& GetBoundPoint(int i) const { return BoundPoints[i & 7]; }

protected:
    // Rotations from x, y and z matrices (the solid shapes) or from yaw, pitch and roll.
    virtual bool UsesAxisRotations() const { return false; }
    virtual void ComputeWorldMatrix(const D3DXMATRIX& anchor);
    // The view-space depths of the shape under WorldMatrix times the view.
    virtual void ComputeDepths(const D3DXMATRIX&) {}
    // A x B x anchor, the template's fixed rotation turned by extraYaw about y.
    D3DXMATRIX ComposeWorld(const D3DXMATRIX& anchor, float extraYaw) const;
    // Creates, fills and keeps both buffers; false (and nothing kept) when none are made.
    bool CreateDeviceBuffers(const std::vector<PolyVertex>& vertices);
    // The cached entry's buffers, or the new buffers registered (registerBuffers returns the entry).
    template <class Find, class Build, class Register>
    void GetOrMakeBuffers(Find find, Build build, Register registerBuffers);
    void PackColour();
    // The largest scale of WorldMatrix's axes, for radii in view space.
    float LargestScale() const;

    uint8_t UsesQuads = 1;
    std::vector<uint32_t> QuadIndices;
    std::vector<uint32_t> TriangleIndices;
    PolyData* GeometryRecord = nullptr;
    IDirect3DVertexBuffer9* VertexBuffer = nullptr;
    IDirect3DIndexBuffer9* IndexBuffer = nullptr;
    uint32_t VertexCount = 0;
    uint32_t TriangleCount = 0;
    D3DXMATRIX WorldMatrix;
    uint32_t PackedColour = 0;
    uint32_t ShapeKind = 0;
    D3DXVECTOR3 BoundPoints[8] = {};
    uint8_t m_Flag = 1;
    uint8_t BufferFailed = 0;
    // Buffers made while there was no cache to hand them to.
    bool m_OwnsBuffers = false;
};

#include "effect/polygon/PolyDataCache.h"

template <class Find, class Build, class Register>
void SEP_Polygon::GetOrMakeBuffers(Find find, Build build, Register registerBuffers) {
    PolyDataCache* cache = PolyDataCache::GetInstance();
    PolyData* entry = cache ? find(*cache) : nullptr;
    if (entry && entry->vertexBuffer && entry->indexBuffer) {
        cache->AcquireBuffers(entry, &VertexBuffer, &IndexBuffer, &VertexCount, &TriangleCount);
        GeometryRecord = entry;
        return;
    }
    if (!CreateDeviceBuffers(build())) return;
    if (!cache) {
        m_OwnsBuffers = true;
        return;
    }
    GeometryRecord = registerBuffers(*cache);
    if (!GeometryRecord) {
        // The cache released them.
        VertexBuffer = nullptr;
        IndexBuffer = nullptr;
        VertexCount = TriangleCount = 0;
    }
}
