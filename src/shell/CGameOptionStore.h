#pragma once
// The player's options (Option.cfg) and what applying them changes.
// Minimal for now: no option file is read or written; the store answers with its defaults, lists the
// refresh rates the desktop offers and keeps the current display mode.
#include <cstdint>

class CGameOptionStore {
public:
    explicit CGameOptionStore(bool oldSystem);
    ~CGameOptionStore();
    CGameOptionStore(const CGameOptionStore&) = delete;
    CGameOptionStore& operator=(const CGameOptionStore&) = delete;

    static CGameOptionStore* GetInstance() { return s_pInstance; }

    // Whether an option file was read (it may have set "WINDOWMODE").
    bool IsLoaded() const { return m_Loaded; }
    // 1 exactly when "WINDOWMODE" is not 0.
    int32_t ReadWindowMode() const;
    // The highest refresh rate the desktop lists for the size; 0 when it lists none.
    static int32_t GetMaxRefreshRate(int32_t width, int32_t height);

    bool GetVoicesOn() const { return m_VoicesOn != 0; }
    void SetVoicesOn(bool on);
    bool IsOldSystem() const { return m_OldSystem; }

    void SetWidth(int32_t width) { m_Width = width; }
    void SetHeight(int32_t height) { m_Height = height; }
    void SetDepth(int32_t depth) { m_Depth = depth; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetDepth() const { return m_Depth; }
    int32_t GetBloom() const { return m_Bloom; }
    void SetBloom(int32_t bloom) { m_Bloom = bloom; }

private:
    inline static CGameOptionStore* s_pInstance = nullptr;
    bool m_OldSystem;
    bool m_Loaded = false;
    uint8_t m_VoicesOn = 1;
    int32_t m_Width = 1024;
    int32_t m_Height = 768;
    int32_t m_Depth = 32;
    int32_t m_Bloom = 0;
};

// Gives the desktop its own display mode back (and its gamma ramp).
void RestoreDesktopDisplay();
