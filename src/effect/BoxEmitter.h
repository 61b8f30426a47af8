/*
 * The sizes are full lengths, and the axes kept beside them are what InitParticle works with, so
 * that no spawn has to derive them again.
 */
#pragma once
// Places particles at random in a box centred on the emitter position.
#include "effect/ParticleEmitter.h"

class BoxEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Box";
    BoxEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    void SetDirection(const HalixVector3& direction) override;

    // Each recomputes the half-extent axes.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetDepth(float depth);
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetDepth() const { return m_Depth; }
    void UpdateAxes();

private:
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Depth = 0.0f;
    // Derived from the three sizes; code that changes a size directly must call UpdateAxes
    // afterwards. While they are zero, each particle starts exactly at the emitter position.
    HalixVector3 m_XAxis{0.0f, 0.0f, 0.0f};
    HalixVector3 m_YAxis{0.0f, 0.0f, 0.0f};
    HalixVector3 m_ZAxis{0.0f, 0.0f, 0.0f};
};
