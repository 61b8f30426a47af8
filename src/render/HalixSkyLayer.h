#pragma once
// The weather's view of the sky: whether the sky is clear, how far the fade between clear and
// cloudy has gone, and the weather's fog amount. The cloud dome is the one sky layer.

class HalixSkyLayer {
public:
    // clear: the sky the fade ends in is the clear one; progress 0-100. A finished fade leaves no
    // cloud amount, so the other shaders drop their cloud variant.
    void SetTransition(bool clear, float progress) {
        m_LayerEnabled = clear ? 1 : 0;
        m_LayerAmount = progress * 0.01f;
        if (m_LayerAmount >= 1.0f) m_LayerAmount = 0.0f;
    }
    bool IsClear() const { return m_LayerEnabled != 0; }
    // 0..1 of the fade.
    float GetLayerAmount() const { return m_LayerAmount; }
    // Percent; it moves the sky's own fog distances nearer.
    float GetWeatherFog() const { return m_FogShift; }
    void SetWeatherFog(float amount) { m_FogShift = amount; }

protected:
    HalixSkyLayer() = default;
    ~HalixSkyLayer() = default;

    float m_FogShift = 0.0f;
    unsigned char m_LayerEnabled = 1;
    float m_LayerAmount = 0.0f;
};
