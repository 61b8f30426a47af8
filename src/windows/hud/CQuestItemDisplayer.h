#pragma once
// One centre-screen notice line (quest progress, tutorial hints, system notices, game results) that
// fades in and out, optionally over a two-part banner picture.
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "platform/win32/WinDefs.h"

class CQuestItemDisplayer {
public:
    static constexpr float kDefaultDuration = 4.0f;
    static constexpr int32_t kDefaultFont = 7;
    static constexpr int32_t kReplacedFont = 15;
    static constexpr int kBannerHalfWidth = 512;
    static constexpr int kBannerRise = 20;

    CQuestItemDisplayer() = default;
    virtual ~CQuestItemDisplayer() = default;
    CQuestItemDisplayer(const CQuestItemDisplayer&) = delete;
    CQuestItemDisplayer& operator=(const CQuestItemDisplayer&) = delete;

    // A notice of the default font and 4 seconds; an empty text is ignored.
    void SetText(const std::string& text);
    void ShowText(const std::string& text, float duration, int32_t font);
    // The two banner halves from the tutorial pictures folder; a missing one ends the loading.
    void SetBackgroundImages(const char* leftFile, const char* rightFile);
    void Update(float elapsedSeconds);
    void Draw();

    // Row -1 is a fifth down the screen; alignment 0 left, 1 centre, 2 right.
    void SetPlacement(int32_t row, int32_t xOffset, int32_t alignment) {
        m_Row = row;
        m_XOffset = xOffset;
        m_Alignment = alignment;
    }
    void SetOpaque(bool opaque) { m_bOpaque = opaque; }
    void SetColour(int32_t red, int32_t green, int32_t blue) {
        m_Red = red;
        m_Green = green;
        m_Blue = blue;
    }
    void SetFontOverride(bool on, int32_t font) {
        m_bFontOverride = on;
        m_FontOverride = font;
    }

    bool IsShowing() const { return m_bShowing; }
    const std::string& GetText() const { return m_Text; }
    float GetElapsed() const { return m_Elapsed; }
    float GetDuration() const { return m_Duration; }
    int32_t GetFont() const { return m_Font; }
    const RECT& GetTextRect() const { return m_TextRect; }
    bool HasBanner() const { return !m_BannerHandle.IsNull(); }

private:
    std::string m_Text;
    bool m_bShowing = false;
    float m_Elapsed = 0.0f;
    float m_Duration = kDefaultDuration;
    int32_t m_Font = kDefaultFont;
    int32_t m_Row = -1;
    int32_t m_XOffset = 0;
    int32_t m_Alignment = 1;
    bool m_bOpaque = false;
    RECT m_TextRect{};
    int32_t m_Red = 241;
    int32_t m_Green = 239;
    int32_t m_Blue = 45;
    bool m_bFontOverride = false;
    int32_t m_FontOverride = 0;
    ResHandle m_Banner[2];
    ResHandle m_BannerHandle;
};
