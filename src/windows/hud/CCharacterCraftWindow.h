#pragma once
// The craft-tool tab page: the craft tool slots (23-27), the player's craft type, level and progress
// towards the next level, and the button that asks for the recipe list.
#include <memory>

#include "windows/hud/CCharacterTabPage.h"

class CExpTable;

class CCharacterCraftWindow : public CCharacterTabPage {
public:
    static constexpr const char* kLayout = "CharacterStatus3.ui";
    static constexpr int kControlCount = 9;
    static constexpr int kRecipeButton = 5;
    static constexpr int32_t kToolText = 6490;
    static constexpr uint16_t kRecipeListRequest = 0x2307;
    static constexpr int32_t kNoCraftCode = 15;

    explicit CCharacterCraftWindow(CCharacterWindowManager* manager);
    ~CCharacterCraftWindow() override;

    // Percent of the way from the level's threshold to the next; 0 without a level.
    int32_t ProgressPercent(int32_t level, int32_t experience) const;
    int32_t ShownValue(int32_t level) const;

protected:
    bool AcceptsDrop(const HalixItem& item) const override;
    bool PressResult(bool) const override { return false; }
    void OnButton(int index) override;
    void FillTexts() override;

private:
    std::unique_ptr<CExpTable> m_pExpTable;
};
