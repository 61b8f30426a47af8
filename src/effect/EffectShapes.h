#pragma once
// Small shapes built into one process-wide scratch array of vertices, moved in place and drawn as
// coloured lines (debug displays, the fishing line) or queued as one textured quad.
#include <cstdint>
#include <functional>

#include "core/Hook.h"
#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

struct EffectShapeVertex {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float u = 0.0f, v = 0.0f;
    uint32_t colour = 0;
};

class EffectShapes {
public:
    static constexpr int kScratchSize = 186;
    // Two circles must fit the scratch array.
    static constexpr int kMaxCylinderSegments = kScratchSize / 2 - 1;

    // Each builder returns the index of the last vertex written, or -1 (nothing written) when the
    // shape would not fit the scratch array.
    static int BuildCircle(int first, int segments, uint32_t colour, float radius);
    static int BuildRect(int first, uint32_t colour, float width, float depth);
    static int BuildBox(int first, uint32_t colour);
    static void Transform(const D3DXMATRIX& matrix, int last, int first);
    static void DrawLoop(int first, int last);
    static void DrawLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t colour);
    static void QueueQuad(int first, ResHandle texture, bool cameraFacing, bool secondFlag);
    static void DrawCylinder(const D3DXVECTOR3& position, float radius, float height, int segments,
                             uint32_t colour, const D3DXVECTOR3& rotation);
    static void DrawBox(const D3DXVECTOR3& position, const D3DXVECTOR3& size, const D3DXVECTOR3& rotation,
                        uint32_t colour);
    static void DrawBillboard(const D3DXVECTOR3& position, float size, ResHandle texture, int alpha);

    static EffectShapeVertex* Scratch();
    // Where lines go; empty: the 3D system's line drawer.
    using LineDrawer = std::function<void(const D3DXVECTOR3&, const D3DXVECTOR3&, uint32_t)>;
    static Hook<LineDrawer>& LineDrawerSeam();

private:
    static bool Fits(int first, int count);
};
