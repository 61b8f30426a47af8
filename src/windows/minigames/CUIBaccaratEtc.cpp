/*
 * Draws the baccarat table's loose pictures from a layout whose controls serve as a store of
 * textures and sizes. Callers pass a kind or value and a position, and the methods turn it into a
 * control index and draw that picture. Update just stores the frame time and Draw adds it to the
 * timers of the running effects, so Update has to come before Draw in each frame. Effects and
 * scores are centred on the owner table, not on this sheet.
 */
#include "windows/minigames/CUIBaccaratEtc.h"

#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CBaccaratPageHost.h"

namespace {

constexpr int kEtcLayer = 2;
constexpr int kEtcScoreBox = 12;
constexpr int kEtcEffect6Picture = 38;
// The picture control of effects 0-5.
constexpr int kEtcEffectPicture[6] = {11, 6, 7, 8, 9, 10};
// Seconds each effect has been drawn so far. The array is file-wide, so two sheets would share it;
// effect 6 has no entry because it runs untimed.
float g_EtcEffectTimers[6] = {};

HalixTexture* EtcTextureOf(const CUIControlBase* control) {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!control || !textures) return nullptr;
    const ResHandle handle = textures->GetTexture(control->GetImageTextureId());
    return handle.IsNull() ? nullptr : GetUI2DBatcher().GetTexture(handle);
}

}  // namespace

CUIBaccaratEtc::CUIBaccaratEtc(CUIBase* table, CBaccaratPageHost* host)
    : CUIBase(kPageId), m_Owner(table), m_Host(host) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // Chips in a pile are spaced by the first chip picture's width; when the layout fails to load,
    // the step stays 0.
    if (const CUIControlBase* chip = GetControl(0)) m_ChipStep = static_cast<float>(chip->m_Width);
}

void CUIBaccaratEtc::StartEffect(int n) {
    if (n >= 0 && n < kEffects) m_Effects[n] = 1;
}

void CUIBaccaratEtc::StopEffect(int n) {
    if (n >= 0 && n < kEffects) m_Effects[n] = 0;
}

void CUIBaccaratEtc::DrawPicture(int control, int x, int y) {
    const CUIControlBase* c = GetControl(control);
    HalixTexture* texture = EtcTextureOf(c);
    if (!texture) return;
    const RECT source{0, 0, c->m_Width, c->m_Height};
    GetUI2DBatcher().DrawTextureRect(texture, &source, x, y, kEtcLayer);
}

void CUIBaccaratEtc::DrawCentred(int control) {
    const CUIControlBase* c = GetControl(control);
    if (!c || !m_Owner) return;
    // With a table at x 100, 800 wide, and a picture 200 wide, x is 100 + 400 - 100 = 400.
    DrawPicture(control, m_Owner->m_X + m_Owner->m_Width / 2 - c->m_Width / 2,
                m_Owner->m_Y + m_Owner->m_Height / 2 - c->m_Height / 2);
}

void CUIBaccaratEtc::DrawChip(int kind, int x, int y) {
    if (kind >= 0 && kind <= 2) DrawPicture(kind, x, y);
}

void CUIBaccaratEtc::DrawHistoryMark(int kind, int x, int y) {
    if (kind >= 0 && kind <= 2) DrawPicture(3 + kind, x, y);
}

// A positive amount below two units still shows one chip of kind 0, so a small bet stays visible,
// while zero gives an empty pile.
CUIBaccaratEtc::PileKinds CUIBaccaratEtc::PileFor(int n, bool positive) {
    // Chip kinds left to right for n = 2 to 20 chip units; -1 ends a pile.
    static constexpr int kPiles[19][3] = {{0, 0, -1}, {0, 0, 0},  {1, -1, -1}, {1, 0, -1},  {1, 0, 0},
                                          {1, 1, -1}, {1, 1, 0},  {1, 1, 1},   {2, -1, -1}, {2, 0, -1},
                                          {2, 0, 0},  {2, 1, -1}, {2, 1, 0},   {2, 1, 1},   {2, 2, -1},
                                          {2, 2, 0},  {2, 2, 1},  {2, 2, 2},   {2, 2, 2}};
    PileKinds pile;
    if (n <= 1) {
        if (positive) pile.kinds[pile.count++] = 0;
        return pile;
    }
    // The table starts at n = 2, hence the offset: n = 7 reads entry 5 and gives kinds 1, 1.
    // Anything above 20 shows the pile of 20.
    for (int kind : kPiles[(n > 20 ? 20 : n) - 2])
        if (kind >= 0) pile.kinds[pile.count++] = kind;
    return pile;
}

void CUIBaccaratEtc::DrawChipPile(int64_t amount, int x, int y) {
    // Finds the largest n up to 20 whose units fit the amount: with a unit of 500, 3500 gives 7.
    // With a positive unit, a negative amount ends at -1 and draws nothing.
    int n = 20;
    while (n >= 0 && static_cast<int64_t>(n) * m_ChipUnit > amount) --n;
    if (n < 0) return;
    const PileKinds pile = PileFor(n, amount > 0);
    float px = static_cast<float>(x);
    for (int i = 0; i < pile.count; ++i) {
        DrawChip(pile.kinds[i], static_cast<int>(px), y);
        px = static_cast<float>(static_cast<int>(px + m_ChipStep));
    }
}

void CUIBaccaratEtc::DrawScoreDigit(int value, int x, int y, int alpha) {
    // Values 1 to 9 use controls 13 to 21, 0 uses 22 and 10 uses 12; other values draw nothing.
    int control = -1;
    if (value == 0)
        control = 22;
    else if (value >= 1 && value <= 9)
        control = 12 + value;
    else if (value == 10)
        control = kEtcScoreBox;
    const CUIControlBase* c = GetControl(control);
    HalixTexture* texture = control >= 0 ? EtcTextureOf(c) : nullptr;
    if (!texture) return;
    const RECT source{0, 0, c->m_Width, c->m_Height};
    GetUI2DBatcher().DrawTextureRectColorEx(texture, &source, x, y, alpha, 255, 255, 255, kEtcLayer, 0.0f,
                                            1.0f);
}

void CUIBaccaratEtc::DrawScores() {
    const CUIControlBase* box = GetControl(kEtcScoreBox);
    if (!m_Owner || !m_Host || !box) return;
    const int cx = m_Owner->m_X + m_Owner->m_Width / 2 - box->m_Width / 2;
    const int cy = m_Owner->m_Y + m_Owner->m_Height / 2 - box->m_Height / 2;
    DrawScoreDigit(m_Host->GetHandScore(0), cx - 90, cy - 200, 255);
    DrawScoreDigit(m_Host->GetHandScore(1), cx + 90, cy - 200, 255);
}

void CUIBaccaratEtc::DrawCountdownDigit(int seconds) {
    // Digits 1 to 9 are controls 29 to 37; 10 has no picture here.
    if (seconds >= 1 && seconds <= 9) DrawCentred(28 + seconds);
}

void CUIBaccaratEtc::Draw() {
    for (int n = 0; n < 6; ++n) {
        if (!m_Effects[n]) continue;
        g_EtcEffectTimers[n] += m_Elapsed;
        if (g_EtcEffectTimers[n] > kEffectSeconds) {
            m_Effects[n] = 0;
            g_EtcEffectTimers[n] = 0.0f;
            continue;
        }
        DrawCentred(kEtcEffectPicture[n]);
    }
    // Effect 6 has no time limit and stays until StopEffect(6).
    if (m_Effects[6]) DrawCentred(kEtcEffect6Picture);
}
