#pragma once
// Projected shadows of large static objects (kind 7). A shadow texture is rendered when its object
// becomes visible and reused while the object stays in view or waits in the previous map; the display
// pass projects them onto the terrain. Entities standing under such an object are its receivers.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixProjectedShadow;
class SceneGraphEntity;

class CStaticProjectShadowManager {
public:
    static constexpr int kShadowObjects = 20;
    static constexpr float kMinRadius = 300.0f;
    static constexpr float kMaxDistance = 15000.0f;

    explicit CStaticProjectShadowManager(Halix3DClass* system);
    ~CStaticProjectShadowManager();
    CStaticProjectShadowManager(const CStaticProjectShadowManager&) = delete;
    CStaticProjectShadowManager& operator=(const CStaticProjectShadowManager&) = delete;

    static CStaticProjectShadowManager* GetInstance() { return s_pInstance; }

    void BeginFrame();
    bool Register(SceneGraphEntity* entity);
    void EndFrame();
    // The scene graph's end of the frustum test: the three steps over its visible list.
    void RegisterVisible(const std::vector<SceneGraphEntity*>& visible);
    void DrawShadows();
    bool IsReceiver(const SceneGraphEntity* entity) const;
    void ClearRegistered() { m_Registered.clear(); }

    // The shadow size of a collision radius.
    static float ShadowSize(float radius) { return radius > 3000.0f ? radius * 0.0025f : radius * 0.005f; }

    void SetEnabled(bool on) { m_Enabled = on; }
    bool IsEnabled() const { return m_Enabled; }
    size_t GetFreeCount() const { return m_Free.size(); }
    size_t GetActiveCount() const { return m_Active.size(); }
    size_t GetPreviousCount() const { return m_Previous.size(); }
    const std::vector<SceneGraphEntity*>& GetRegistered() const { return m_Registered; }
    // Silhouette passes rendered since construction.
    int GetRenderedCount() const { return m_Rendered; }
    // Receiver draws of the last display pass.
    int GetDrawnCount() const { return m_Drawn; }

private:
    struct Entry {
        HalixProjectedShadow* shadow = nullptr;
        D3DXMATRIX world;
        float size = 0.0f;
        int cacheId = 0;
    };

    bool Skip() const;
    bool RenderShadow(SceneGraphEntity* entity, Entry* entry, float radius);
    void GiveBack(HalixProjectedShadow* shadow);
    void CollectReceivers(SceneGraphEntity* entity);

    inline static CStaticProjectShadowManager* s_pInstance = nullptr;
    Halix3DClass* m_System;
    // This frame's registrations; the display pass draws those still in the scene graph's visible list.
    std::vector<SceneGraphEntity*> m_Registered;
    std::vector<std::unique_ptr<HalixProjectedShadow>> m_Shadows;
    std::vector<HalixProjectedShadow*> m_Free;
    bool m_Enabled = true;
    // Compared, never dereferenced.
    std::set<const SceneGraphEntity*> m_Receivers;
    std::map<HalixID2, Entry> m_Active;
    std::map<HalixID2, Entry> m_Previous;
    int m_Rendered = 0;
    int m_Drawn = 0;
};
