#pragma once
// A submesh instance's texture animations: the material's texture sequence and a constant-speed
// texture scroll set from game code.
#include <cstdint>
#include <memory>

class HalixSubmesh;
class HalixTextureSequencePlayer;

class HalixUvAnimation {
public:
    HalixUvAnimation(float uSpeed, float vSpeed);
    void SetSpeeds(float uSpeed, float vSpeed) {
        m_USpeed = uSpeed;
        m_VSpeed = vSpeed;
    }
    void GetShift(float& u, float& v) const;
    float GetStartTime() const { return m_StartTime; }

private:
    float m_StartTime;
    float m_USpeed;
    float m_VSpeed;
};

class CRenderControl {
public:
    explicit CRenderControl(HalixSubmesh* owner);
    ~CRenderControl();
    CRenderControl(const CRenderControl&) = delete;
    CRenderControl& operator=(const CRenderControl&) = delete;

    void SetBasicUvShift(float uSpeed, float vSpeed);
    // (0, 0) unless the shift is on and an animation exists.
    void GetUvShift(float& u, float& v) const;

    bool HasSequence() const { return m_HasSequence != 0; }
    bool IsUvShiftOn() const { return m_UvShiftOn != 0; }
    // Null without a sequence, and when the material's sequence failed to load.
    HalixTextureSequencePlayer* GetSequencePlayer() const { return m_SequencePlayer.get(); }
    HalixUvAnimation* GetUvAnimation() const { return m_UvAnimation.get(); }

private:
    HalixSubmesh* m_Owner;
    uint8_t m_HasSequence = 0;
    uint8_t m_UvShiftOn = 0;
    std::unique_ptr<HalixTextureSequencePlayer> m_SequencePlayer;
    std::unique_ptr<HalixUvAnimation> m_UvAnimation;
};
