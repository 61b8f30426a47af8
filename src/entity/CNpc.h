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
    void UpdateSceneQuestState() override { RefreshQuestMark(); }
    void SetQuestMark(int32_t mark);
    int32_t GetQuestMark() const { return m_nQuestMark; }
    // Built on the first call; null when no shop service is installed.
    CNpcShopPages* GetShop();
    // No message sets the shop value in the client: shops fill with 0.
    void SetShopValueForTesting(int32_t value) { m_nShopValue = value; }

    // The guild that owns the NPC (0: none), its name once the guild directory knows it, and the two
    // rates the owner sets with their previous values and the time of their last change (0: none).
    int32_t GetOwnerGuildId() const { return m_nOwnerGuildId; }
    void SetOwnerGuildId(int32_t id) { m_nOwnerGuildId = id; }
    std::string GetOwnerGuildName() const { return m_OwnerGuildName; }
    void SetOwnerGuildName(const std::string& name) { m_OwnerGuildName = name; }
    int32_t GetRateA() const { return m_nRateA; }
    int32_t GetRateB() const { return m_nRateB; }
    int32_t GetPreviousRateA() const { return m_nPreviousRateA; }
    int32_t GetPreviousRateB() const { return m_nPreviousRateB; }
    float GetRateChangeTime() const { return m_fRateChangeTime; }
    void SetRateChangeTime(float seconds) { m_fRateChangeTime = seconds; }
    void SetRates(int32_t a, int32_t b) {
        m_nRateA = a;
        m_nRateB = b;
    }
    // The current rates become the previous ones.
    void ChangeRates(int32_t a, int32_t b, float now) {
        m_nPreviousRateA = m_nRateA;
        m_nPreviousRateB = m_nRateB;
        m_nRateA = a;
        m_nRateB = b;
        m_fRateChangeTime = now;
    }

protected:
    CNpcShopPages* m_pShop = nullptr;
    uint8_t m_bHasQuestMenu = 0;
    int32_t m_nQuestMark = -1;
    int32_t m_nSecondValue = -1;
    int32_t m_nShopValue = 0;
    int32_t m_nThirdValue = 0;
    std::string m_Text;
    uint8_t m_bShopBuilt = 0;
    int32_t m_nOwnerGuildId = 0;
    std::string m_OwnerGuildName;
    int32_t m_nRateA = 0, m_nRateB = 0;
    int32_t m_nPreviousRateA = 0, m_nPreviousRateB = 0;
    float m_fRateChangeTime = 0.0f;
};
