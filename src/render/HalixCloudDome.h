#pragma once
// The cloud layer: the sky model "cloud.gbf" drawn around the viewer with the cloud shader and its
// own fog range, darkened with the sun; its layer values switch the cloud letter and textures of
// the other shaders. The model comes from the model layer through Halix3DHooks::createCloudModel
// (the dome draws nothing while no model layer is installed).
#include <memory>

#include "render/HalixSkyLayer.h"

class Halix3DClass;

// What the dome needs of a model instance (the model layer's actor core and instance).
class HalixCloudModel {
public:
    virtual ~HalixCloudModel() = default;
    virtual void Update(float x, float y, float z, float rx, float ry, float rz, int rebuild, float elapsed,
                        float timeScale, float scale) = 0;
    virtual void ApplyTextureToMeshes(const char* name, float a, float b) = 0;
    virtual void Render(int red, int green, int blue, int alpha, int flag, int shaderType, int f1, int f2,
                        int f3) = 0;
};

class HalixCloudDome : public HalixSkyLayer {
public:
    explicit HalixCloudDome(Halix3DClass* owner);
    ~HalixCloudDome();
    HalixCloudDome(const HalixCloudDome&) = delete;
    HalixCloudDome& operator=(const HalixCloudDome&) = delete;

    void LoadModel();
    // The sky layer's transition under the dome's own name.
    void SetLayer(bool enabled, float percent) { SetTransition(enabled, percent); }
    void Render();

    float GetModelHeight() const { return m_ModelHeight; }
    float GetLayerScale() const { return m_LayerScale; }
    float GetFogShift() const { return GetWeatherFog(); }
    void SetFogShift(float percent) { SetWeatherFog(percent); }
    float GetFogStart() const { return m_FogStart; }
    float GetFogEnd() const { return m_FogEnd; }
    bool IsLayerEnabled() const { return IsClear(); }
    float GetShade() const { return m_Shade; }
    HalixCloudModel* GetModel() const { return m_Model.get(); }

private:
    float m_ModelHeight = 120.0f;
    float m_LayerScale = 0.05f;
    std::unique_ptr<HalixCloudModel> m_Model;
    float m_FogStart = 27000.0f;
    float m_FogEnd = 30000.0f;
    float m_Shade = 0.0f;
    Halix3DClass* m_Owner;
};
