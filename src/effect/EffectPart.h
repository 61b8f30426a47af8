#pragma once
// The base of every run-time part of an effect instance: its start after the template's delay, the
// key-frame step over the three key tracks, and its place in the world (owner, point, shifted beside
// the owner, a bone, or from one bone towards another).
#include <cstdint>
#include <string>

#include "effect/EffectPartKey.h"
#include "platform/d3d9/D3DXMath.h"

class EffectPartTemplate;
class EffectInstance;

class EffectPart {
public:
    EffectPart(const EffectPartTemplate* part, EffectInstance* instance);
    virtual ~EffectPart();
    EffectPart(const EffectPart&) = delete;
    EffectPart& operator=(const EffectPart&) = delete;

    virtual void LoadResources() = 0;
    virtual void ReleaseResources() = 0;
    // To the end keys; the key time runs on.
    virtual void Stop();
    // Whether the part lives on.
    virtual bool Update(float dt);
    virtual void Render() {}

    bool TryStart();
    bool AnimateKeys(float dt);
    bool IsFinished() const;

    void ComputeTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position, bool positionOnly);
    void ComputePlacementTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position);
    void ComputeBoneTraceTransform(D3DXMATRIX* matrix, D3DXVECTOR3* position);
    void GetStartBonePosition(D3DXVECTOR3* position);
    void GetOwnerAnchor(D3DXVECTOR3* position);

    int32_t GetTrack() const { return m_Track; }
    int32_t GetKeyIndex() const { return m_KeyIndex; }
    const EffectColour& GetColour() const { return m_Colour; }
    const D3DXVECTOR3& GetScale() const { return m_Scale; }
    const D3DXVECTOR3& GetRotation() const { return m_Rotation; }
    const D3DXVECTOR3& GetTranslation() const { return m_Translation; }
    float GetScrollSpeedU() const { return m_ScrollSpeedU; }
    float GetScrollSpeedV() const { return m_ScrollSpeedV; }
    const std::string& GetName() const { return m_Name; }
    const EffectPartTemplate* GetTemplate() const { return m_pTemplate; }
    EffectInstance* GetInstance() const { return m_pInstance; }
    bool IsStarted() const { return m_bStarted != 0; }
    float GetStartTime() const { return m_StartTime; }
    float GetKeyTime() const { return m_KeyTime; }
    float GetTotalTime() const { return m_TotalTime; }
    const D3DXVECTOR3& GetStartPosition() const { return m_StartPosition; }

protected:
    int32_t m_Track = 0;
    int32_t m_KeyIndex = 0;
    EffectColour m_Colour;
    D3DXVECTOR3 m_Scale{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Rotation{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Translation{0.0f, 0.0f, 0.0f};
    float m_ScrollSpeedU = 0.0f;
    float m_ScrollSpeedV = 0.0f;
    std::string m_Name;
    const EffectPartTemplate* m_pTemplate;
    EffectInstance* m_pInstance;
    uint8_t m_bStarted = 0;
    float m_StartTime = 0.0f;
    float m_KeyTime = 0.0f;
    float m_TotalTime = 0.0f;
    D3DXVECTOR3 m_StartPosition{0.0f, 0.0f, 0.0f};

private:
    // A bone point, through the instance's struck-point caches for the "Struck_bone" names.
    void ResolveBone(const std::string& bone, void* entity, D3DXVECTOR3* out);
};
