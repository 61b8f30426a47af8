#pragma once
// The full-screen success and failure flashes that result windows (composition, enchant, point reset,
// steal) add when their result arrives: each runs through its pictures in the screen centre for its
// lifetime and is then removed. One manager, owned by the main interface and reached through
// GetInstance; it is not a window of the table.
#include <cstdint>
#include <list>
#include <memory>

#include "ui/CUIBase.h"

class CUIEffect {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kFailure = 1;

    explicit CUIEffect(int32_t kind) : m_Kind(kind) {}
    virtual ~CUIEffect() = default;

    int32_t m_Kind;
    float m_Elapsed = 0.0f;   // seconds
    float m_Lifetime = 0.5f;  // seconds
};

// Holds the pictures: 0-13 success, 14-35 failure. The layout is read when the first flash is added.
class CUIEffect1 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 36;
    static constexpr int kSuccessPictures = 14;
    static constexpr int kFailurePictures = 22;

    CUIEffect1();
    void Load();

private:
    bool m_bLoaded = false;
};

class CUIEffectMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;

    CUIEffectMgr();
    ~CUIEffectMgr() override;
    CUIEffectMgr(const CUIEffectMgr&) = delete;
    CUIEffectMgr& operator=(const CUIEffectMgr&) = delete;

    static CUIEffectMgr* GetInstance() { return s_pInstance; }

    CUIEffect* AddEffect(int32_t kind);
    void SetEffectsLifetime(float seconds);
    // The picture an effect shows now (-1: none).
    static int PictureOf(const CUIEffect& effect);

    void Update(float elapsedSeconds) override;
    void Draw() override;

    const std::list<std::unique_ptr<CUIEffect>>& GetEffects() const { return m_Effects; }
    CUIEffect1& GetPictures() { return m_Pictures; }

private:
    std::list<std::unique_ptr<CUIEffect>> m_Effects;
    CUIEffect1 m_Pictures;

    inline static CUIEffectMgr* s_pInstance = nullptr;
};
