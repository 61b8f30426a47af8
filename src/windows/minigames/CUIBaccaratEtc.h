#pragma once
// The baccarat table's picture sheet: never shown as a window, it holds the pictures of chips, history
// marks, score and countdown digits and the seven timed effects, and draws them on request.
#include <cstdint>

#include "ui/CUIBase.h"

class CBaccaratPageHost;

class CUIBaccaratEtc : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kControlCount = 39;
    static constexpr int kEffects = 7;
    static constexpr float kEffectSeconds = 2.5f;
    static constexpr const char* kLayoutFile = "Bakara_Etc.ui";

    // table: the game table whose rectangle centres the effects; host: the hands' scores.
    CUIBaccaratEtc(CUIBase* table, CBaccaratPageHost* host);

    void StartEffect(int n);
    void StopEffect(int n);
    bool IsEffectOn(int n) const { return n >= 0 && n < kEffects && m_Effects[n] != 0; }
    void SetChipUnit(int64_t unit) { m_ChipUnit = unit; }
    int64_t GetChipUnit() const { return m_ChipUnit; }

    void DrawChip(int kind, int x, int y);
    void DrawHistoryMark(int kind, int x, int y);
    void DrawChipPile(int64_t amount, int x, int y);
    void DrawScoreDigit(int value, int x, int y, int alpha);
    void DrawScores();
    void DrawCountdownDigit(int seconds);

    bool OnMouseMove() override { return false; }
    void Update(float elapsedSeconds) override { m_Elapsed = elapsedSeconds; }
    void Draw() override;

    // The chip kinds a pile of n chip units shows, left to right (at most three).
    struct PileKinds {
        int count = 0;
        int kinds[3] = {};
    };
    static PileKinds PileFor(int n, bool positive);

private:
    void DrawPicture(int control, int x, int y);
    void DrawCentred(int control);

    CUIBase* m_Owner;
    CBaccaratPageHost* m_Host;
    int64_t m_ChipUnit = 0;
    float m_ChipStep = 0.0f;
    float m_Elapsed = 0.0f;
    uint8_t m_Effects[kEffects] = {};
};
