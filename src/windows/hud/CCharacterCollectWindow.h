#pragma once
// The collecting-tool tab page: the collecting tool slots (18-22), the player's collecting type,
// grade and points, and a gauge of the way to the next grade.
#include "windows/hud/CCharacterTabPage.h"

class CCharacterCollectWindow : public CCharacterTabPage {
public:
    static constexpr const char* kLayout = "CharacterStatus4.ui";
    static constexpr int kControlCount = 10;
    static constexpr int kGauge = 5;
    static constexpr int32_t kToolText = 6489;
    static constexpr int32_t kTopGrade = 6;

    explicit CCharacterCollectWindow(CCharacterWindowManager* manager);

    // Works out the grade from the player's collecting points; sets the grade and the gauge.
    void UpdateGrade();
    int32_t GetGrade() const { return m_Grade; }
    int32_t GetGaugeWidth() const { return m_GaugeWidth; }

protected:
    bool AcceptsDrop(const HalixItem& item) const override;
    void FillTexts() override;

private:
    int32_t m_LayoutGaugeWidth = 0;
    int32_t m_GaugeWidth = 0;
    int32_t m_Grade = 0;
};
