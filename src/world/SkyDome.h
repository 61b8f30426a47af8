#pragma once
// The sky dome around the camera (the "skydome.x" mesh drawn with the camera's rotation only, fog off,
// its own short projection) and the scene's lens flare. Made by the world's terrain holder.
#include <memory>
#include <string>

#include "world/LensFlareClass.h"

class Halix3DClass;
class HalixPixelTexture;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
struct XTextMesh;

class SkyDome {
public:
    // programFolder ends with a backslash.
    SkyDome(Halix3DClass* system, const std::string& programFolder, const std::string& worldFolder);
    ~SkyDome();
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    void LoadMeshes();
    void Render(float dt);
    // Returns whether the dome mesh was drawn.
    bool Draw();
    void RenderLensFlare();

    // The dome's file positions: y and z swapped, scaled by 100, y by 1.2 more, then lowered by 60.
    static void TransformDomeVertices(XTextMesh& mesh);

    bool HasDome() const { return m_DomeVertices != nullptr; }
    int GetDomeTriangles() const { return m_DomeTriangles; }
    bool HasCloudMesh() const { return m_CloudVertexCount > 0; }
    const LensFlareClass& GetLensFlare() const { return m_LensFlare; }

private:
    bool LoadMesh(const std::string& path, bool dome);

    Halix3DClass* m_System;
    LensFlareClass m_LensFlare;
    std::string m_ProgramFolder;
    std::string m_WorldFolder;
    IDirect3DVertexBuffer9* m_DomeVertices = nullptr;
    IDirect3DIndexBuffer9* m_DomeIndices = nullptr;
    int m_DomeVertexCount = 0;
    int m_DomeTriangles = 0;
    int m_CloudVertexCount = 0;
    std::unique_ptr<HalixPixelTexture> m_CloudTexture;
};
