#pragma once
// Shader effects and their registry; the effect files and techniques come with a later issue.

class Halix3DClass;

class HalixShaderSystem {
public:
    explicit HalixShaderSystem(Halix3DClass* owner) : m_Owner(owner) {}
    void ResetDevice() { ++m_Resets; }
    void LostDevice() { ++m_Losses; }
    int ResetCount() const { return m_Resets; }
    int LostCount() const { return m_Losses; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    int m_Resets = 0;
    int m_Losses = 0;
};
