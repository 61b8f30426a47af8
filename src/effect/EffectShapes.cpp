/*
 * Builds circles, rectangles and boxes in a shared scratch array, moves them in place, and draws
 * them as lines or queues them as a textured quad. The usual path is a builder, then Transform,
 * then DrawLoop, DrawLine or QueueQuad. The composite shapes all build from index 0 and overwrite
 * what was there, so a shape must be drawn before the next is built. Lines go to the hook when one
 * is set, otherwise to the 3D system's line drawer.
 */
#include "effect/EffectShapes.h"

#include <cmath>

#include "core/ClientLog.h"
#include "effect/EffectEngine.h"
#include "effect/EffectQuadQueue.h"
#include "render/Halix3DClass.h"
#include "render/HalixMatrix.h"
#include "render/HalixMultiRender.h"
#include "render/HalixParticleRender.h"

namespace {

EffectShapeVertex g_Scratch[EffectShapes::kScratchSize];
ParticleQuadRequest g_ShapeRequest;

constexpr float kShapeTwoPi = 6.283185f;

// Rotation about X, then Y, then Z, then the move to position.
D3DXMATRIX Placement(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation) {
    // D3DX multiplies row vectors, so each later step goes on the right. The translation comes
    // last so that the rotations do not swing the position around the origin.
    HalixMatrix m;
    D3DXMATRIX turn;
    D3DXMatrixRotationX(&m, rotation.x);
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationY(&turn, rotation.y));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&turn, rotation.z));
    m.AddTranslation(position);
    return m;
}

}  // namespace

EffectShapeVertex* EffectShapes::Scratch() {
    return g_Scratch;
}

Hook<EffectShapes::LineDrawer>& EffectShapes::LineDrawerSeam() {
    // Being local to the function, the hook is constructed on the first call, even one made during
    // static initialisation.
    static Hook<LineDrawer> s_Drawer{"EffectShapes.lineDrawer", HookSeam{}};
    return s_Drawer;
}

bool EffectShapes::Fits(int first, int count) {
    // Subtracting first instead of adding count avoids integer overflow. From index 180 a shape of
    // 6 vertices fits, one of 7 does not.
    if (first >= 0 && count > 0 && count <= kScratchSize - first) return true;
    ClientLogOnce("effects.shapes.scratch",
                  "effects: a shape of %d vertices from %d does not fit the %d-vertex scratch array", count,
                  first, kScratchSize);
    return false;
}

int EffectShapes::BuildCircle(int first, int segments, uint32_t colour, float radius) {
    if (!Fits(first, segments)) return -1;
    for (int i = 0; i < segments; ++i) {
        // The angle never reaches the full turn, so the first vertex is not repeated and DrawLoop
        // has to close the ring. Four segments at radius 2 give about (2, 0, 0), (0, 0, 2), (-2,
        // 0, 0) and (0, 0, -2).
        const float angle = static_cast<float>(i) * kShapeTwoPi / static_cast<float>(segments);
        const float c = std::cos(angle), s = std::sin(angle);
        EffectShapeVertex& v = g_Scratch[first + i];
        v.position = D3DXVECTOR3(c * radius, 0.0f, s * radius);
        // The UVs are the bare cosine and sine, from -1 to 1, and do not depend on the radius.
        v.u = c;
        v.v = s;
        v.colour = colour;
    }
    return first + segments - 1;
}

// Lies flat at y = 0, centred on the origin. The corners go round the edge, the order DrawLoop and
// QueueQuad rely on.
int EffectShapes::BuildRect(int first, uint32_t colour, float width, float depth) {
    if (!Fits(first, 4)) return -1;
    const float w = width * 0.5f, d = depth * 0.5f;
    const float corners[4][4] = {{-w, d, 0, 0}, {w, d, 1, 0}, {w, -d, 1, 1}, {-w, -d, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EffectShapeVertex& v = g_Scratch[first + i];
        v.position = D3DXVECTOR3(corners[i][0], 0.0f, corners[i][1]);
        v.u = corners[i][2];
        v.v = corners[i][3];
        v.colour = colour;
    }
    return first + 3;
}

int EffectShapes::BuildBox(int first, uint32_t colour) {
    if (!Fits(first, 8)) return -1;
    const float face[4][4] = {
        {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1}};
    for (int i = 0; i < 8; ++i) {
        EffectShapeVertex& v = g_Scratch[first + i];
        // The same face is used twice: vertices 0 to 3 at y = -0.5 and 4 to 7 at y = 0.5, so
        // vertex k + 4 is directly above vertex k. DrawBox needs this pairing for its upright
        // edges.
        const float* f = face[i & 3];
        v.position = D3DXVECTOR3(f[0], i < 4 ? -0.5f : 0.5f, f[1]);
        v.u = f[2];
        v.v = f[3];
        v.colour = colour;
    }
    return first + 7;
}

// Takes last before first, and both ends are included. A last below first gives a count of zero or
// less, which Fits refuses.
void EffectShapes::Transform(const D3DXMATRIX& matrix, int last, int first) {
    if (!Fits(first, last - first + 1)) return;
    for (int i = first; i <= last; ++i) {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &g_Scratch[i].position, &matrix);
        g_Scratch[i].position = out;
    }
}

void EffectShapes::DrawLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t colour) {
    if (const Hook<LineDrawer>& seam = LineDrawerSeam()) {
        seam(a, b, colour);
        return;
    }
    Halix3DClass* system = GetEffect3DSystem();
    HalixMultiRender* lines = system ? system->GetMultiRender() : nullptr;
    if (!lines) return;
    // The packed colour is split from the top byte down into alpha, red, green and blue:
    // 0x80FF4000 becomes 128, 255, 64, 0.
    lines->DrawLine(a, b, static_cast<int>(colour >> 24), static_cast<int>((colour >> 16) & 0xFF),
                    static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF));
}

void EffectShapes::DrawLoop(int first, int last) {
    if (!Fits(first, last - first + 1)) return;
    // Each line takes the colour of its starting vertex; the closing line below takes that of the
    // first vertex.
    for (int i = first; i < last; ++i)
        DrawLine(g_Scratch[i].position, g_Scratch[i + 1].position, g_Scratch[i].colour);
    DrawLine(g_Scratch[first].position, g_Scratch[last].position, g_Scratch[first].colour);
}

void EffectShapes::QueueQuad(int first, ResHandle texture, bool cameraFacing, bool secondFlag) {
    if (!Fits(first, 4)) return;
    ParticleQuadQueue* queue = GetEffectQuadQueue();
    if (!queue) return;
    const EffectShapeVertex* v = g_Scratch + first;
    ParticleQuadRequest& r = g_ShapeRequest;
    r.Centre = (v[0].position + v[1].position + v[2].position + v[3].position) * 0.25f;
    const D3DXVECTOR3 side = v[3].position - v[0].position, top = v[1].position - v[0].position;
    const float a = D3DXVec3Length(&side) * 0.5f, b = D3DXVec3Length(&top) * 0.5f;
    const float offsets[4][2] = {{-a, b}, {a, b}, {a, -b}, {-a, -b}};
    for (int i = 0; i < 4; ++i) {
        ParticleQuadVertex& out = r.Vertices[i];
        // A camera-facing quad puts all four vertices on the centre, leaving its size to the
        // offsets alone; a world quad keeps its real corners.
        out.position = cameraFacing ? r.Centre : v[i].position;
        out.colour = v[i].colour;
        out.u = v[i].u;
        out.v = v[i].v;
        out.offsetX = offsets[i][0];
        out.offsetY = offsets[i][1];
    }
    r.TextureHandle = texture;
    // secondFlag counts only together with cameraFacing. A world quad ignores it and takes blend
    // code 0.
    if (cameraFacing && secondFlag) {
        r.BlendCode = ParticleQuadRequest::kAlpha;
        r.QuadType = ParticleQuadRequest::kYFixed;
    } else {
        r.BlendCode = 0;
        r.QuadType = cameraFacing ? ParticleQuadRequest::kBillboard : ParticleQuadRequest::kWorld;
    }
    queue->AddQuad(r);
}

void EffectShapes::DrawCylinder(const D3DXVECTOR3& position, float radius, float height, int segments,
                                uint32_t colour, const D3DXVECTOR3& rotation) {
    // The upper limit is 186 / 2 - 1 = 92, so both rings, 184 vertices at most, fit the scratch
    // array.
    if (segments < 1 || segments > kMaxCylinderSegments) {
        ClientLogOnce("effects.shapes.cylinder", "effects: a cylinder of %d segments is not drawn", segments);
        return;
    }
    const int top = BuildCircle(0, segments, colour, radius);
    const int bottom = BuildCircle(segments, segments, colour, radius);
    if (top < 0 || bottom < 0) return;
    // Only the first ring is raised, and before the transform, so position is the centre of the
    // base and the rotation turns about it. With 8 segments the raised ring is 0 to 7 and the base
    // 8 to 15.
    for (int i = 0; i < segments; ++i) g_Scratch[i].position.y += height;
    Transform(Placement(position, rotation), bottom, 0);
    DrawLoop(0, top);
    DrawLoop(segments, bottom);
    for (int i = 0; i < segments; ++i)
        DrawLine(g_Scratch[i].position, g_Scratch[segments + i].position, g_Scratch[i].colour);
}

void EffectShapes::DrawBox(const D3DXVECTOR3& position, const D3DXVECTOR3& size, const D3DXVECTOR3& rotation,
                           uint32_t colour) {
    BuildBox(0, colour);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, size.x, size.y, size.z);
    const D3DXMATRIX placement = Placement(position, rotation);
    D3DXMATRIX m;
    // Scaling comes before the rotation so that size applies along the box's own axes; the other
    // way round a turned box would be skewed.
    D3DXMatrixMultiply(&m, &scale, &placement);
    Transform(m, 7, 0);
    DrawLoop(0, 3);
    DrawLoop(4, 7);
    for (int k = 0; k < 4; ++k)
        DrawLine(g_Scratch[k].position, g_Scratch[k + 4].position, g_Scratch[k].colour);
    // Vertex 3 has the lowest x, y and z of the unscaled box. Its three edges, along the box's x,
    // y and z axes, are drawn again in red, green and cyan to show the orientation.
    DrawLine(g_Scratch[3].position, g_Scratch[2].position, 0xFFFF0000u);
    DrawLine(g_Scratch[3].position, g_Scratch[7].position, 0xFF00FF00u);
    DrawLine(g_Scratch[3].position, g_Scratch[0].position, 0xFF00FFFFu);
}

void EffectShapes::DrawBillboard(const D3DXVECTOR3& position, float size, ResHandle texture, int alpha) {
    // White, with the low byte of alpha on top: 128 gives 0x80FFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(alpha & 0xFF) << 24) | 0x00FFFFFFu;
    BuildRect(0, colour, size, size);
    D3DXMATRIX m;
    // Raised by half the size, so position marks the middle of the lower edge, not the centre.
    D3DXMatrixTranslation(&m, position.x, position.y + size * 0.5f, position.z);
    Transform(m, 3, 0);
    QueueQuad(0, texture, true, true);
}
