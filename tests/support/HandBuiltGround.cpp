/*
 * Sets up a small world for picking tests and keeps its entities, camera and cursor under the
 * test's control. The constructor installs its own variables, scene graph and window as the
 * process-wide ones, and the destructor takes them away again, so only one ground should be alive
 * at a time. Entities are owned here while the graph works with raw pointers to them, which is why
 * they leave the graph before they are freed. A test adds entities, places the camera with
 * LookFrom, then points the cursor, whose pixel depends on that camera.
 */
#include "support/HandBuiltGround.h"

#include <algorithm>
#include <cmath>

#include "core/ClientGlobals.h"
#include "platform/win32/Window.h"
#include "render/HalixCamera.h"
#include "support/SyntheticTerrain.h"
#include "world/TerrainPage.h"

namespace testsupport {

namespace {

LRESULT GroundWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

// The collision radius is half the ground diagonal, the bounding radius the whole diagonal in
// space. A 60 x 180 x 60 box gets about 42.4 and 199.
HandBuiltBox::HandBuiltBox(uint32_t kind, const D3DXVECTOR3& low, const D3DXVECTOR3& high)
    : EntityCollisionBase(kind), m_Low(low), m_High(high) {
    const D3DXVECTOR3 extent = high - low;
    m_fCollisionRadius = std::hypot(extent.x, extent.z) * 0.5f;
    m_fBoundingRadius = D3DXVec3Length(&extent);
}

// Tests only the stretch from start to end, and ignores the two unnamed corners in favour of the
// box's own. The outputs may be null and are written only on a hit. The box follows the entity,
// whose position is read at each call.
bool HandBuiltBox::IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3&,
                                const D3DXVECTOR3&, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                                D3DXVECTOR3* normal, float* distance) {
    if (entity == nullptr) return false;
    const D3DXVECTOR3& at = entity->GetScenePosition();
    const float lo[3] = {at.x + m_Low.x, at.y + m_Low.y, at.z + m_Low.z};
    const float hi[3] = {at.x + m_High.x, at.y + m_High.y, at.z + m_High.z};
    const float from[3] = {start.x, start.y, start.z};
    const float step[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
    // Slab test on the segment; the face crossed last on entry gives the normal.
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces cannot cross them: it misses when outside them,
        // and otherwise this axis sets no limit. This also avoids dividing by zero.
        if (step[i] == 0.0f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        // Fractions of the segment at which it meets the two faces. From x -130 to 70 against
        // faces at -30 and 30, they are 0.5 and 0.8, so it enters halfway with normal -1 on x.
        float t0 = (lo[i] - from[i]) / step[i];
        float t1 = (hi[i] - from[i]) / step[i];
        float face = -1.0f;
        // Going towards smaller values the high face comes first, so the normal points the
        // positive way.
        if (t0 > t1) {
            std::swap(t0, t1);
            face = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = face;
        }
        leave = std::min(leave, t1);
        // The segment has left one pair of faces before entering another, so it misses; equal
        // values still count as a touch.
        if (enter > leave) return false;
    }
    // The axis also stays unset when the start lies exactly on the entry face or the segment has
    // no length, and neither is a hit.
    if (axis < 0) return false;  // starts inside
    const D3DXVECTOR3 point = start + (end - start) * enter;
    D3DXVECTOR3 n(0, 0, 0);
    (&n.x)[axis] = sign;
    if (hit != nullptr) *hit = point;
    if (normal != nullptr) *normal = n;
    if (distance != nullptr) {
        const D3DXVECTOR3 travelled = point - start;
        *distance = D3DXVec3Length(&travelled);
    }
    return true;
}

HandBuiltGround::HandBuiltGround(float height) : HandBuiltGround([height](float, float) { return height; }) {}

HandBuiltGround::HandBuiltGround(const std::function<float(float x, float z)>& height) : m_Height(height) {
    terrain.SetCellSize(kCell);
    terrain.SetViewRange(16);
    terrain.SetPageCounts(16, 16);
    // Heights are sampled at cell corners: corner 3, 5 takes the height at x 300, z 500. GroundAt
    // asks the function itself, so between corners a curved field can differ from the terrain.
    terrain.SetPageInSlot(0, new TerrainPage(0, 0, kCell, SyntheticPageHeights([this](int i, int j) {
                                                 return m_Height(static_cast<float>(i) * kCell,
                                                                 static_cast<float>(j) * kCell);
                                             })));
    CVariableManagerClass::SetInstance(&variables);
    SceneGraphClass::SetInstance(&graph);
    engine.CreateCamera(0.785398f, kWidth, kHeight, 10.0f, 100000.0f);
    // The graph shares the engine's camera, so LookFrom moves the view for both; the camera has to
    // be created first.
    graph.SetCameraForTesting(engine.GetCamera());

    win32::WNDCLASS cls;
    cls.lpfnWndProc = &GroundWindowProc;
    cls.lpszClassName = "HandBuiltGroundMain";
    win32::RegisterClass(cls);
    m_Window =
        win32::CreateWindowEx(0, "HandBuiltGroundMain", "ground", 0, 0, 0, kWidth, kHeight, nullptr, nullptr);
    m_PreviousWindow = g_hWnd;
    g_hWnd = m_Window;
}

HandBuiltGround::~HandBuiltGround() {
    for (auto& e : m_Entities) graph.RemoveEntity(e.get());
    // The entities are destroyed while the graph and the variables are still the installed
    // instances.
    m_Entities.clear();
    g_hWnd = m_PreviousWindow;
    if (m_Window != nullptr) win32::DestroyWindow(m_Window);
    SceneGraphClass::SetInstance(nullptr);
    CVariableManagerClass::SetInstance(nullptr);
}

// With kind kNone the entity still joins the graph, only without a box. The returned pointer is
// valid until Remove or the end of the ground.
GroundEntity* HandBuiltGround::Add(uint32_t type, uint32_t serial, const D3DXVECTOR3& position,
                                   const D3DXVECTOR3& low, const D3DXVECTOR3& high, uint32_t collisionKind) {
    auto entity = std::make_unique<GroundEntity>(HalixID2(type, serial), position, "ground entity");
    if (collisionKind != EntityCollisionBase::kNone) entity->SetBox(collisionKind, low, high);
    GroundEntity* raw = entity.get();
    m_Entities.push_back(std::move(entity));
    graph.AddEntity(raw);
    return raw;
}

// The player's box is 60 wide and 180 high, with its base at the given position.
GroundPlayer* HandBuiltGround::AddPlayer(uint32_t serial, const D3DXVECTOR3& position, uint32_t type) {
    auto player = std::make_unique<GroundPlayer>(HalixID2(type, serial), position, "ground player");
    player->SetBox(EntityCollisionBase::kBox, D3DXVECTOR3(-30, 0, -30), D3DXVECTOR3(30, 180, 30));
    GroundPlayer* raw = player.get();
    m_Entities.push_back(std::move(player));
    graph.AddEntity(raw);
    return raw;
}

// An entity that was not added here is ignored; after a successful call the caller's pointer is
// dangling.
void HandBuiltGround::Remove(SceneGraphEntity* entity) {
    auto it =
        std::find_if(m_Entities.begin(), m_Entities.end(), [&](const auto& e) { return e.get() == entity; });
    if (it == m_Entities.end()) return;
    graph.RemoveEntity(entity);
    m_Entities.erase(it);
}

void HandBuiltGround::LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    engine.GetCamera()->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

// On false the cursor stays where it was.
bool HandBuiltGround::PointAt(const D3DXVECTOR3& point) {
    int x = 0, y = 0;
    if (!engine.GetCamera()->WorldToScreen(&point, &x, &y)) return false;
    PointAtPixel(x, y);
    return true;
}

void HandBuiltGround::PointAtPixel(int x, int y) {
    win32::SetCursorPos(x, y);
}

}  // namespace testsupport
