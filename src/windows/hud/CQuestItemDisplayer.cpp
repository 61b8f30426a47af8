/*
 * Times and draws a single line of text, with an optional banner behind it. SetText and ShowText
 * replace the running notice and restart its clock, Update advances the clock until the duration
 * is passed, and Draw works out position and alpha afresh from the stored settings. Nothing is
 * queued, so a new text cuts off the old one.
 */
#include "windows/hud/CQuestItemDisplayer.h"

#include <cmath>

#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "windows/hud/NoticeFade.h"

namespace {

constexpr const char* kNoticeBannerFolder = "\\bitmaps\\interface4\\Tutorial\\";
constexpr int kNoticeAlignKey = 3;
constexpr int kNoticeLayer = 3;
constexpr int kNoticeBannerLayer = 2;

HalixTexture* NoticePicture(ResHandle handle) {
    return handle.IsNull() ? nullptr : GetUI2DBatcher().GetTexture(handle);
}

}  // namespace

void CQuestItemDisplayer::SetText(const std::string& text) {
    if (text.empty()) return;
    // The font override is not consulted here; only ShowText applies it.
    m_Font = kDefaultFont;
    m_bShowing = true;
    m_Text = text;
    m_Elapsed = 0.0f;
    m_Duration = kDefaultDuration;
}

void CQuestItemDisplayer::ShowText(const std::string& text, float duration, int32_t font) {
    if (text.empty()) return;
    m_bShowing = true;
    m_Text = text;
    // A NaN or infinite duration would never be exceeded in Update and the notice would stay up,
    // so the default of 4 seconds replaces it.
    m_Duration = std::isfinite(duration) ? duration : kDefaultDuration;
    m_Elapsed = 0.0f;
    // The override wins over the caller's font, including the swap of font 15 for 7.
    if (m_bFontOverride)
        m_Font = m_FontOverride;
    else
        m_Font = font == kReplacedFont ? kDefaultFont : font;
}

void CQuestItemDisplayer::SetBackgroundImages(const char* leftFile, const char* rightFile) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return;
    const char* files[2] = {leftFile, rightFile};
    for (int i = 0; i < 2; ++i) {
        if (!files[i]) return;
        const ResHandle handle = textures->LoadTexture(
            textures->GetProgramFolder() + kNoticeBannerFolder + files[i], CUITextureMgr::kLoadParameter);
        m_BannerHandle = handle;
        // Stops at the first half that has no texture. Draw needs both halves, so a left one alone
        // shows no banner.
        if (!NoticePicture(handle)) return;
        m_Banner[i] = handle;
    }
}

void CQuestItemDisplayer::Update(float elapsedSeconds) {
    // A NaN step would stick in the elapsed time and the notice would never end.
    if (!m_bShowing || !std::isfinite(elapsedSeconds)) return;
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed > m_Duration) m_bShowing = false;
}

void CQuestItemDisplayer::Draw() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_bShowing || !fonts) return;
    SIZE size{};
    if (!fonts->MeasureText(m_Text.c_str(), &size, m_Font)) return;
    const int width = g_UIScreenWidth;
    int x = 0;
    // The offset moves the text right when left-aligned and left otherwise. On a width of 1024
    // with text 200 wide and offset 10, x is 10, 402 or 814; other alignments centre it and ignore
    // the offset.
    switch (m_Alignment) {
        case 0:
            x = m_XOffset;
            break;
        case 1:
            x = (width - size.cx) / 2 - m_XOffset;
            break;
        case 2:
            x = width - m_XOffset - size.cx;
            break;
        default:
            x = (width - size.cx) / 2;
            break;
    }
    const int y = m_Row < 0 ? g_UIScreenHeight / 5 : m_Row;
    m_TextRect = RECT{x, y, x + size.cx, y + size.cy};

    HalixTexture* left = NoticePicture(m_Banner[0]);
    HalixTexture* right = NoticePicture(m_Banner[1]);
    if (!m_BannerHandle.IsNull() && left && right) {
        const int centre = width / 2;
        const int top = y - kBannerRise;
        UI2DBatcher& batcher = GetUI2DBatcher();
        for (int pass = 0; pass < 2; ++pass) {
            batcher.DrawTextureColor(left, centre - kBannerHalfWidth, top, 255, 255, 255, 255,
                                     kNoticeBannerLayer);
            batcher.DrawTextureColor(right, centre, top, 255, 255, 255, 255, kNoticeBannerLayer);
        }
    }

    int alpha = 0;
    uint32_t effect = 0;
    // The last second is the fade-out: a 4-second notice switches at 3.0, losing its outline and
    // ignoring m_bOpaque. A notice of one second or less is in this phase from the start.
    if (m_Elapsed < m_Duration - 1.0f) {
        alpha = m_bOpaque ? 255 : noticefade::FadeInAlpha(m_Elapsed);
        effect = FontClass::kDrawOutline;
    } else {
        alpha = noticefade::FadeOutAlpha(m_Duration, m_Elapsed);
    }
    fonts->DrawTextInRectARGB(m_Font, m_Text.c_str(), m_TextRect, alpha, m_Red, m_Green, m_Blue,
                              kNoticeAlignKey, kNoticeLayer, effect);
}
