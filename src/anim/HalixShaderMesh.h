#pragma once
// Draws every model mesh of a frame with the effect shaders: actor instances submit their
// submeshes' render items during the frame; the opaque pass draws them sorted by shader type, core
// submesh and main texture, the alpha pass in submission order.
#include <cstdint>
#include <list>
#include <map>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"
#include "render/HalixShaderMeshQueue.h"

class Halix3DClass;
class HalixActorInst;
class HalixCoreMesh;
class HalixCoreSubmesh;
class HalixRenderItem;

class HalixShaderMesh : public HalixShaderMeshQueue {
public:
    static constexpr int kPaletteSize = 100;

    explicit HalixShaderMesh(Halix3DClass* system);
    ~HalixShaderMesh() override;
    HalixShaderMesh(const HalixShaderMesh&) = delete;
    HalixShaderMesh& operator=(const HalixShaderMesh&) = delete;

    // The shader meshes of a 3D system (its mesh queue, made by the model layer's start-up hook);
    // without an argument, of the process's 3D system.
    static HalixShaderMesh* GetInstance(const Halix3DClass* system = nullptr);

    int GetMaxBones() const;
    bool Submit(HalixActorInst* actor, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue,
                uint8_t flagA, int shaderType, int unused, uint8_t flagB, bool cull);
    bool IsCulled(HalixActorInst* actor, HalixCoreMesh* mesh) const;
    void Enqueue(HalixRenderItem* item, HalixCoreSubmesh* submesh);
    void RenderOpaque();
    void RenderAlpha();

    int GetTriangleCount() const { return m_TriangleCount; }
    // Matrices the last skinned chunk wrote into the shared palette.
    int GetLastPaletteCount() const { return m_LastPaletteCount; }
    size_t GetAlphaCount() const { return m_AlphaList.size(); }
    bool IsOpaqueQueueEmpty() const { return m_OpaqueQueue.empty(); }

private:
    bool ShaderPath() const;
    bool DeviceLost() const;
    int ChooseShaderType(int requested, bool skinned, bool secondUv) const;
    // Palette upload, UV shift, streams and the draws of one chunk list; returns the triangles.
    int DrawChunks(HalixRenderItem& item, HalixCoreSubmesh& submesh, unsigned passes, const void*& lastSkin68,
                   const void*& lastSkin52);

    using TextureLists = std::map<ResHandle, std::list<HalixRenderItem*>>;
    using SubmeshQueue = std::map<HalixCoreSubmesh*, TextureLists>;
    std::map<int32_t, SubmeshQueue> m_OpaqueQueue;
    std::list<HalixRenderItem*> m_AlphaList;
    int32_t m_TriangleCount = 0;
    int m_LastPaletteCount = 0;
    Halix3DClass* m_3D;
};
