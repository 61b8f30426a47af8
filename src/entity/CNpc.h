#pragma once
// The non-player character (kinds 5 and 51): its quest mark and quest menu, its shop built on first
// use, its own animation per state, the monster speed rule for kind 51 and the name plate while
// it is the selected target.
#include <cstdint>
#include <string>

#include "entity/NetEntityClass2.h"

class CNpcShopPages;

class CNpc : public NetEntityClass2 {
public:
    CNpc() = default;
    ~CNpc() override;

    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    float GetMoveSpeed() override;

    static int32_t NpcAnimationForState(uint32_t state, bool* loop, bool hasIdle);
    bool HasQuestMenu() const { return m_bHasQuestMenu != 0; }
    void SetHasQuestMenu(bool on) { m_bHasQuestMenu = on ? 1 : 0; }
    void OpenQuest(int32_t index);
    void RefreshQuestMark();
    void SetQuestMark(int32_t mark);
    int32_t GetQuestMark() const { return m_nQuestMark; }
    // Built on the first call; null when no shop service is installed.
    CNpcShopPages* GetShop();
    void SetShopValue(int32_t value) { m_nShopValue = value; }

protected:
    CNpcShopPages* m_pShop = nullptr;
    uint8_t m_bHasQuestMenu = 0;
    int32_t m_nQuestMark = -1;
    int32_t m_nSecondValue = -1;
    int32_t m_nShopValue = 0;
    int32_t m_nThirdValue = 0;
    std::string m_Text;
    uint8_t m_bShopBuilt = 0;
};
