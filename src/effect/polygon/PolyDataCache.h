#pragma once
// The device buffers of the solid polygon shapes, shared between every part whose geometry record is
// the same. One per process, made last at effect-system start; entries nobody holds are swept.
#include <cstdint>
#include <map>
#include <memory>

#include "effect/polygon/SEP_Data.h"

class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;

struct PolyData {
    enum Kind : uint32_t { kCylinder = 0, kQuad = 1, kEllipse = 2 };

    PolyData() = default;
    ~PolyData();
    PolyData(const PolyData&) = delete;
    PolyData& operator=(const PolyData&) = delete;

    uint32_t kind = kCylinder;
    int32_t refCount = 1;
    float lastUse = 0.0f;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};

class PolyDataCache {
public:
    static constexpr uint32_t kMaxEntries = 50000;
    // Seconds an unheld entry is kept after its last acquisition.
    static constexpr float kKeepSeconds = 10.0f;

    PolyDataCache();
    ~PolyDataCache();
    PolyDataCache(const PolyDataCache&) = delete;
    PolyDataCache& operator=(const PolyDataCache&) = delete;

    static PolyDataCache* GetInstance() { return s_pInstance; }

    PolyData* FindCylinder(const SEP_DATA_Cylinder& key) const;
    PolyData* FindQuad(const SEP_DATA_Quad& key) const;
    PolyData* FindEllipse(const SEP_DATA_Ellipse& key) const;

    void AcquireBuffers(PolyData* entry, IDirect3DVertexBuffer9** vertexBuffer,
                        IDirect3DIndexBuffer9** indexBuffer, uint32_t* vertexCount, uint32_t* triangleCount);
    void Release(PolyData* entry);

    // The cache takes the buffers over. Null, with the buffers released, when every id is in use.
    PolyData* RegisterCylinderBuffers(const SEP_DATA_Cylinder& key, IDirect3DVertexBuffer9* vertexBuffer,
                                      IDirect3DIndexBuffer9* indexBuffer, uint32_t vertexCount,
                                      uint32_t triangleCount);
    PolyData* RegisterQuadBuffers(const SEP_DATA_Quad& key, IDirect3DVertexBuffer9* vertexBuffer,
                                  IDirect3DIndexBuffer9* indexBuffer, uint32_t vertexCount,
                                  uint32_t triangleCount);
    PolyData* RegisterEllipseBuffers(const SEP_DATA_Ellipse& key, IDirect3DVertexBuffer9* vertexBuffer,
                                     IDirect3DIndexBuffer9* indexBuffer, uint32_t vertexCount,
                                     uint32_t triangleCount);

    void GetMapSizes(int* cylinders, int* quads, int* ellipses) const;
    // Destroys every entry nobody holds whose last acquisition is more than 10 seconds old.
    void Sweep();

    size_t GetEntryCount() const { return m_Entries.size(); }

private:
    PolyData* Register(uint32_t kind, IDirect3DVertexBuffer9* vertexBuffer,
                       IDirect3DIndexBuffer9* indexBuffer, uint32_t vertexCount, uint32_t triangleCount,
                       uint32_t* id);

    inline static PolyDataCache* s_pInstance = nullptr;
    std::map<uint32_t, std::unique_ptr<PolyData>> m_Entries;
    std::map<uint32_t, SEP_DATA_Cylinder> m_Cylinders;
    std::map<uint32_t, SEP_DATA_Quad> m_Quads;
    std::map<uint32_t, SEP_DATA_Ellipse> m_Ellipses;
    uint32_t m_IdCounter = 0;
};
