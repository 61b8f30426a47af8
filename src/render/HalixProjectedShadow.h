#pragma once
// A soft shadow by texture projection: the caster's silhouette is drawn from the sun into a small
// render target borrowed from the target pool, and the terrain cells under the caster are drawn again
// with that target projected onto them.
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"
#include "render/HalixShadowClass.h"

class Halix3DClass;

// The terrain cells under one caster, row by row (x fastest), heights raised above the ground.
struct HalixShadowReceiver {
    int id = -1;
    int width = 0;
    int height = 0;
    // World positions, written camera-relative; blocks of the projected shadows' pool.
    HalixShadowVertexBlocks vertices{PoolTemplateClass::ProjectedShadowPool()};
    // Every height came from the ground (none stood in for ground not yet there): only such a grid is
    // cached.
    bool complete = true;
};

struct HalixShadowReceiverRequest {
    const HalixShadowGround* terrain = nullptr;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    // The caster's own triangles (three vertices each, camera-relative).
    const HalixShadowVertex* extra = nullptr;
    int extraCount = 0;
    float size = 1.0f;
    bool cache = false;
    int* cacheId = nullptr;
    bool keep = false;
};

class HalixProjectedShadow {
public:
    static constexpr float kDefaultLightDistance = 16800.0f;
    static constexpr int kMaxVertices = 16384;
    static constexpr int kMaxIndices = 65000;
    static constexpr D3DCOLOR kClearColour = 0x00050505;

    HalixProjectedShadow() = default;
    virtual ~HalixProjectedShadow();
    HalixProjectedShadow(const HalixProjectedShadow&) = delete;
    HalixProjectedShadow& operator=(const HalixProjectedShadow&) = delete;

    bool AcquireTarget();
    void ReleaseTarget();
    // The render resources' reset path, which already holds their lock and forgets every object.
    void DropTargetLocked();
    bool HoldsSurface() const { return m_Texture != nullptr; }
    // The target holds a silhouette of the last pass: cleared when a pass begins and when the target goes
    // back, so receivers never take a stale or half-drawn picture.
    bool IsValid() const { return m_bValid; }
    // After a pass drew its silhouette: the timer runs on by dt and starts again past a fifteenth of a
    // second.
    void MarkValid(float dt);
    float GetTimer() const { return m_fTimer; }

    bool BeginShadowScene(const D3DXMATRIX& world, float x, float y, float z, unsigned alpha, unsigned red,
                          unsigned green, unsigned blue, float size);
    bool EndShadowScene();
    void BeginProjectPass(const D3DXMATRIX& world, float size);
    void DrawReceivers(const HalixShadowReceiverRequest& request);
    void Reset();

    // The light direction of a silhouette pass of this size under a sun shining along sun.
    static D3DXVECTOR3 LightDirection(const D3DXVECTOR3& sun, float size);

    float lightDistance = kDefaultLightDistance;
    uint8_t staticMarker = 0;

    void SetOwner(Halix3DClass* owner) { m_Owner = owner; }
    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    bool NeedsClear() const { return m_NeedsClear != 0; }
    const D3DXMATRIX& GetLightView() const { return m_LightView; }
    const D3DXMATRIX& GetLightProjection() const { return m_LightProjection; }
    const std::vector<std::shared_ptr<HalixShadowReceiver>>& GetReceivers() const { return m_Receivers; }
    // Indexed draws of the last DrawReceivers.
    int GetLastDraws() const { return m_LastDraws; }

private:
    Halix3DClass* System() const;
    bool Guard() const;
    bool FailScene(const char* body);
    std::shared_ptr<HalixShadowReceiver> TakeRecord();
    void GiveBack(std::shared_ptr<HalixShadowReceiver> record);
    bool CollectGrid(const HalixShadowReceiverRequest& request, HalixShadowReceiver* record) const;
    bool BeginBatch();
    void DrawBatch(const char* trace);
    int MarkShownCells(const HalixShadowReceiver& r, uint8_t* shown);
    void MarkShownTriangles(const HalixShadowVertex* vertices, int count);
    void ForgetReceivers();

    Halix3DClass* m_Owner = nullptr;
    IDirect3DSurface9* m_Surface = nullptr;
    IDirect3DTexture9* m_Texture = nullptr;
    D3DXMATRIX m_CasterWorld{};
    D3DXMATRIX m_LightView{};
    D3DXMATRIX m_LightProjection{};
    // The colour the silhouette in the target was drawn with (0..255 each): its receivers are tinted
    // with it, whatever caster drew last.
    D3DXCOLOR m_SilhouetteColour{0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t m_NeedsClear = 0;
    bool m_bValid = false;
    float m_fTimer = 0.0f;
    std::vector<std::shared_ptr<HalixShadowReceiver>> m_Receivers;
    // Records of earlier frames, reused so a steady frame allocates nothing.
    std::vector<std::shared_ptr<HalixShadowReceiver>> m_Spare;
    int m_UsedVertices = 0, m_UsedIndices = 0;
    int m_RemainingVertices = 0, m_RemainingIndices = 0;
    int m_BatchVertices = 0, m_BatchIndices = 0;
    uint16_t* m_IndexCursor = nullptr;
    HalixShadowVertex* m_VertexCursor = nullptr;
    D3DXVECTOR3 m_Eye{0.0f, 0.0f, 0.0f};
    int m_LastDraws = 0;
    // The last project pass's map from camera-relative positions to the target, when its receiving
    // effect turns every lookup outside the target's silhouette viewport into white: cells that map
    // wholly outside it would multiply the frame by one and are not drawn.
    D3DXMATRIX m_ProjectShadow{};
    bool m_CullOutsideTarget = false;
    // Scratch of DrawReceivers: per receiver cell whether it is drawn, per grid vertex which sides of
    // the target its lookup lies beyond.
    std::vector<uint8_t> m_CellShown, m_VertexOutside;
    // Scratch of DrawReceivers: the caster's extra triangles that reach into the target.
    std::vector<int> m_ExtraShown;
};
