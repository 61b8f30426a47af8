#pragma once
// The D3DX sprite: textured quads collected between Begin and End and drawn in as few indexed
// draws as the textures allow. Screen-space sprites are transformed on the CPU into pre-transformed
// vertices; object-space and billboard sprites go through the world and view set with
// SetWorldViewLH and the device's projection.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 1u << 1;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 1u << 2;
constexpr DWORD D3DXSPRITE_BILLBOARD = 1u << 3;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 1u << 4;
constexpr DWORD D3DXSPRITE_SORT_TEXTURE = 1u << 5;
constexpr DWORD D3DXSPRITE_SORT_DEPTH_FRONTTOBACK = 1u << 6;
constexpr DWORD D3DXSPRITE_SORT_DEPTH_BACKTOFRONT = 1u << 7;

class ID3DXSprite : public D3D9Object {
public:
    explicit ID3DXSprite(IDirect3DDevice9* device);

    // COM style: the device gains a reference the caller releases.
    HRESULT GetDevice(IDirect3DDevice9** device) const;
    IDirect3DDevice9* GetDevice() const { return m_Device; }

    HRESULT GetTransform(D3DXMATRIX* transform) const;
    HRESULT SetTransform(const D3DXMATRIX* transform);
    HRESULT SetWorldViewLH(const D3DXMATRIX* world, const D3DXMATRIX* view);

    HRESULT Begin(DWORD flags);
    // Queues one quad: the source rectangle (null: the whole texture) placed with its top-left at
    // position - center, then moved by the current transform.
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR colour);
    HRESULT Flush();
    // Quads queued from here on sort after every quad queued before, as if drawn by a later batch;
    // runs of one texture across the boundary still share a draw.
    void CloseSortGroup() { ++m_SortGroup; }
    HRESULT End();
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    bool IsDrawing() const { return m_Drawing; }
    DWORD GetFlags() const { return m_Flags; }

    // What the sprite has done since it was made; tests and benchmarks read it.
    struct Counters {
        int begins = 0;
        int ends = 0;
        int quads = 0;    // quads queued by Draw
        int batches = 0;  // indexed draws issued
        RECT lastSource;  // of the last quad queued
        D3DCOLOR lastColour = 0;
    };
    const Counters& GetCounters() const { return m_Counters; }
    void ResetCounters() { m_Counters = {}; }

private:
    ~ID3DXSprite() override;

    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    struct ObjectVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    struct Quad {
        IDirect3DTexture9* texture;  // held in m_Held until the quad is drawn
        float depth;
        uint32_t group;  // see CloseSortGroup
    };
    // Quads [first, first + count) in queue order, with their place in the draw order: compared field by
    // field, the queue index last.
    struct Run {
        uint32_t depth;
        uint32_t group;
        uint32_t order;  // the texture's rank in order of first use within the group
        uint32_t first;
        uint32_t count;
    };

    void SaveAndSetStates();
    void RestoreStates();
    void ReleaseQuads();
    void SortRuns();
    void DrawPieces(size_t n, bool object);
    const D3DXMATRIX& ObjectTransform();

    IDirect3DDevice9* m_Device;
    DWORD m_Flags = 0;
    bool m_Drawing = false;
    bool m_SavedValid = false;
    uint32_t m_SortGroup = 0;
    D3DXMATRIX m_Transform;
    D3DXMATRIX m_World;
    D3DXMATRIX m_View;
    // The transform, world and view multiplied, kept while none of them changes.
    D3DXMATRIX m_ObjectTransform;
    bool m_ObjectTransformValid = false;
    std::vector<Quad> m_Quads;
    // The quads' corners, four a quad, in the batch's vertex kind.
    std::vector<Vertex> m_ScreenVertices;
    std::vector<ObjectVertex> m_ObjectVertices;
    std::vector<Run> m_Runs;
    std::vector<Run> m_Pieces;  // of one draw
    std::vector<Vertex> m_ScreenGathered;
    std::vector<ObjectVertex> m_ObjectGathered;
    std::vector<IDirect3DTexture9*> m_FirstUse;
    std::vector<IDirect3DTexture9*> m_Held;  // one reference each
    IDirect3DTexture9* m_LastHeld = nullptr;
    std::vector<uint16_t> m_Indices;  // the quad index pattern, grown as needed
    Counters m_Counters;

    struct Saved {
        std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> renderStates;
        std::vector<std::pair<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>, DWORD>> stageStates;
        std::vector<std::pair<D3DSAMPLERSTATETYPE, DWORD>> samplerStates;
        IDirect3DBaseTexture9* texture = nullptr;
        DWORD fvf = 0;
    } m_Saved;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out);
