#pragma once
// One source of particles of an emitter-driven particle system. The kinds differ in where a new particle
// starts and, for a few, how its direction is chosen. Emitters belong to a template shared by every
// running system made from it: a system writes its position and direction into the emitter right before
// the emitter initialises that system's new particles, so an emitter holds configuration and scratch only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ResHandle.h"
#include "effect/EffectColour.h"
#include "effect/EffectTypeName.h"
#include "effect/EmitterPath.h"
#include "render/HalixVector3.h"

struct EmitterParticle;

class ParticleEmitter {
public:
    explicit ParticleEmitter(std::string typeName);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    virtual ~ParticleEmitter();

    virtual void PickDirection(HalixVector3* out);
    virtual void ApplySpeed(HalixVector3* inOut);
    virtual float PickLifetime();
    virtual void PickColour(EffectColour* out);
    virtual float GetQuarterTurnRate() const;
    virtual float GetUnitScale() const;
    // Once per emission tick before any particle is made.
    virtual void OnEmitTick() {}

    virtual void SetPosition(const HalixVector3& position) { m_Position = position; }
    virtual void GetPosition(HalixVector3* out) const { *out = m_Position; }
    // Normalised; up becomes the normalised perpendicular of the new direction.
    virtual void SetDirection(const HalixVector3& direction);
    virtual const HalixVector3& GetDirection() const { return m_Direction; }
    // Degrees in and out, radians inside.
    virtual void SetAngle(float degrees);
    virtual float GetAngle() const;
    virtual void SetSpeedRange(float minSpeed, float maxSpeed);
    virtual void SetSpeed(float speed);
    virtual void SetMinSpeed(float speed) { m_MinSpeed = speed; }
    virtual void SetMaxSpeed(float speed) { m_MaxSpeed = speed; }
    virtual float GetMinSpeed() const { return m_MinSpeed; }
    virtual float GetMaxSpeed() const { return m_MaxSpeed; }
    virtual void SetEmissionRate(float rate) { m_EmissionRate = rate; }
    virtual float GetEmissionRate() const { return m_EmissionRate; }
    virtual void SetLifetimeRange(float minLifetime, float maxLifetime);
    virtual void SetLifetime(float lifetime);
    virtual void SetMinLifetime(float lifetime) { m_MinLifetime = lifetime; }
    virtual void SetMaxLifetime(float lifetime) { m_MaxLifetime = lifetime; }
    virtual float GetMinLifetime() const { return m_MinLifetime; }
    virtual float GetMaxLifetime() const { return m_MaxLifetime; }
    virtual void SetColourRange(const EffectColour& start, const EffectColour& end);
    virtual void SetColour(const EffectColour& colour);
    virtual void SetColourStart(const EffectColour& colour) { m_ColourStart = colour; }
    virtual void SetColourEnd(const EffectColour& colour) { m_ColourEnd = colour; }
    virtual const EffectColour& GetColourStart() const { return m_ColourStart; }
    virtual const EffectColour& GetColourEnd() const { return m_ColourEnd; }
    virtual uint8_t GetParticleFlagA() const { return m_ParticleFlagA; }
    virtual void SetParticleFlagA(uint8_t flag) { m_ParticleFlagA = flag; }
    virtual uint8_t GetParticleFlagB() const { return m_ParticleFlagB; }
    virtual void SetParticleFlagB(uint8_t flag) { m_ParticleFlagB = flag; }

    // Fills a particle the system took from the pool (in use, width and height already set).
    virtual void InitParticle(EmitterParticle* particle, float tickTime) = 0;
    // emissionRate + (secondEmissionRate - emissionRate) x fraction plus the carried remainder, whole
    // particles out; the fractional rest is carried in one remainder shared by every emitter.
    virtual int GetEmissionCount(float fraction) = 0;

    // The four kind values of the emitter record; each kind says which it uses.
    void SetKindValue1(float value) { OnKindValue(1, value); }
    void SetKindValue2(float value) { OnKindValue(2, value); }
    void SetKindValue3(float value) { OnKindValue(3, value); }
    void SetKindValue4(float value) { OnKindValue(4, value); }

    EffectTypeName GetTypeName() const { return EffectTypeName(m_TypeName); }
    const std::string& TypeName() const { return m_TypeName; }

    // Record members the running system reads.
    void SetTextureName(std::string name) { m_TextureName = std::move(name); }
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetTextureHandle(ResHandle handle) { m_TextureHandle = handle; }
    ResHandle GetTextureHandle() const { return m_TextureHandle; }
    void SetBoneName(std::string name) { m_BoneName = std::move(name); }
    const std::string& GetBoneName() const { return m_BoneName; }
    void SetTargetBoneName(std::string name) { m_TargetBoneName = std::move(name); }
    const std::string& GetTargetBoneName() const { return m_TargetBoneName; }
    void SetOffset(const HalixVector3& offset) { m_Offset = offset; }
    const HalixVector3& GetOffset() const { return m_Offset; }
    void SetEmitDirection(const HalixVector3& direction) { m_EmitDirection = direction; }
    const HalixVector3& GetEmitDirection() const { return m_EmitDirection; }
    void SetPathFileName(std::string name) { m_PathFileName = std::move(name); }
    const std::string& GetPathFileName() const { return m_PathFileName; }
    void SetPathTimeOffset(float offset) { m_PathTimeOffset = offset; }
    float GetPathTimeOffset() const { return m_PathTimeOffset; }
    void SetEndingPhaseFraction(float fraction) { m_EndingPhaseFraction = fraction; }
    float GetEndingPhaseFraction() const { return m_EndingPhaseFraction; }
    void SetIndex(int32_t index) { m_Index = index; }
    int32_t GetIndex() const { return m_Index; }
    void SetBurst(uint32_t count, uint32_t size) { m_BurstCount = count, m_BurstSize = size; }
    uint32_t GetBurstCount() const { return m_BurstCount; }
    uint32_t GetBurstSize() const { return m_BurstSize; }
    void SetSecondEmissionRate(float rate) { m_SecondEmissionRate = rate; }
    float GetSecondEmissionRate() const { return m_SecondEmissionRate; }
    void SetLifetimeBySystemAge(bool on) { m_LifetimeBySystemAge = on; }
    bool GetLifetimeBySystemAge() const { return m_LifetimeBySystemAge; }
    void SetSubImageCount(uint32_t count) { m_SubImageCount = count; }
    uint32_t GetSubImageCount() const { return m_SubImageCount; }
    void SetBlend(int32_t normal, int32_t ending) { m_BlendNormal = normal, m_BlendEnding = ending; }
    int32_t GetBlendNormal() const { return m_BlendNormal; }
    int32_t GetBlendEnding() const { return m_BlendEnding; }
    void SetFrameAnimation(int32_t columns, int32_t rows, int32_t firstFrame, int32_t lastFrame,
                           float interval);
    int32_t GetFrameColumns() const { return m_FrameColumns; }
    int32_t GetFrameRows() const { return m_FrameRows; }
    int32_t GetFirstFrame() const { return m_FirstFrame; }
    int32_t GetLastFrame() const { return m_LastFrame; }
    float GetFrameInterval() const { return m_FrameInterval; }
    // Record words the engine keeps without reading (A to E in record order).
    void SetReserved(int32_t a, uint8_t b, int32_t c, int32_t d, int32_t e);
    const HalixVector3& GetUp() const { return m_Up; }

    // Reads the path file named by the record from the effect picture folder under the program folder
    // (once) and builds its curve (kinds 0 to 2) or key table (kind 3).
    void LoadPath(std::string_view programFolder);
    // The path's point at t: the curve's, else the table's; false when the emitter has neither.
    bool GetPathPosition(float t, HalixVector3* out) const;
    const EmitterPath& GetPath() const { return m_Path; }
    const EffectNaturalSpline* GetPathCurve() const { return m_PathCurve.get(); }
    const EmitterPathTable* GetPathTable() const { return m_PathTable.get(); }

    // The remainder GetEmissionCount carries; tests start from 0.
    static void ResetEmissionRemainder() { s_EmissionRemainder = 0.0f; }

protected:
    // Steps of the common initialisation, in their order; kinds call those they take.
    void PlaceAt(EmitterParticle* particle, const HalixVector3& start) const;
    void CopyFlags(EmitterParticle* particle) const;
    void PickHeadingAndVelocity(EmitterParticle* particle);
    void StoreLifetime(EmitterParticle* particle, float lifetime) const;
    // Emitter index, sub-image, frame animation and phase.
    void FinishParticle(EmitterParticle* particle) const;
    // Position, flags, colour, heading, velocity, lifetime, then FinishParticle.
    void InitCommon(EmitterParticle* particle, const HalixVector3& start);
    int SharedEmissionCount(float fraction) const;
    virtual void OnKindValue(int /*slot*/, float /*value*/) {}

    HalixVector3 m_Position{0.0f, 0.0f, 0.0f};
    float m_EmissionRate = 10.0f;
    std::string m_TypeName;
    HalixVector3 m_Direction{1.0f, 0.0f, 0.0f};
    HalixVector3 m_Up{0.0f, 0.0f, 1.0f};
    float m_Angle = 0.0f;
    float m_MinSpeed = 1.0f;
    float m_MaxSpeed = 1.0f;
    float m_MinLifetime = 5.0f;
    float m_MaxLifetime = 5.0f;
    uint8_t m_ParticleFlagA = 0;
    uint8_t m_ParticleFlagB = 0;
    EffectColour m_ColourStart;
    EffectColour m_ColourEnd;
    std::string m_TextureName;
    ResHandle m_TextureHandle{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::string m_BoneName;
    HalixVector3 m_Offset{0.0f, 0.0f, 0.0f};
    std::string m_TargetBoneName;
    HalixVector3 m_EmitDirection{0.0f, 0.0f, 0.0f};
    std::string m_PathFileName;
    EmitterPath m_Path;
    std::unique_ptr<EffectNaturalSpline> m_PathCurve;
    std::unique_ptr<EmitterPathTable> m_PathTable;
    float m_PathTimeOffset = 0.0f;
    int32_t m_ReservedA = 0;
    float m_EndingPhaseFraction = 0.0f;
    uint8_t m_ReservedB = 0;
    int32_t m_Index = 0;
    int32_t m_ReservedC = 0;
    uint32_t m_BurstCount = 0;
    uint32_t m_BurstSize = 0;
    float m_SecondEmissionRate = 0.0f;
    bool m_LifetimeBySystemAge = false;
    int32_t m_ReservedD = 0;
    uint32_t m_SubImageCount = 0;
    int32_t m_BlendNormal = 0;
    int32_t m_ReservedE = 0;
    int32_t m_BlendEnding = 0;
    int32_t m_FrameColumns = 1;
    int32_t m_FrameRows = 1;
    int32_t m_FirstFrame = 0;
    int32_t m_LastFrame = 0;
    float m_FrameInterval = 1.0f;

private:
    inline static float s_EmissionRemainder = 0.0f;
};
