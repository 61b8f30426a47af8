#pragma once
// The make-room windows of the lobbies: title (a random default offered), optional password, the most
// players (2 to 5) and the stake. The high-stakes window offers four tiers of millions, the lower
// window three small stakes that follow the manager's room type.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUICardGame;
class CUIControlCheckBox;
class CUIControlEditBox;
class CUIControlTextBox;
class EditControlClass;

class CUICardGameMakeRoom : public CUIBase {
public:
    static constexpr int kTitleLimit = 50;
    static constexpr int kPasswordLimit = 6;

    CUICardGameMakeRoom(CUICardGame* root, int32_t roomType);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float) override {}
    void Draw() override;
    void Show() override;
    void Hide() override;

    virtual void CenterOnScreen();
    virtual void SetupStakes() = 0;
    virtual void SelectStake(int32_t index);
    virtual void CheckStakeBox(int32_t index) = 0;
    virtual void SendMakeRoom();
    // The stake sent for the chosen index.
    virtual int32_t ChosenStake() const = 0;

    void PickDefaultTitle();
    void SetMaxPlayers(int32_t players);
    // The action of a clicked control.
    void Click(int index);

    void SetTitleText(const std::string& text);
    void SetPasswordText(const std::string& text);
    std::string TitleText() const;
    std::string PasswordText() const;
    const std::vector<std::string>& DefaultTitles() const { return m_DefaultTitles; }

    CUICardGame* m_pRoot;
    int32_t m_RoomType;
    CUIControlEditBox* m_pTitleEdit = nullptr;
    CUIControlEditBox* m_pPasswordEdit = nullptr;
    // Players 2, 3, 4, 5.
    CUIControlCheckBox* m_pPlayerBoxes[4] = {};
    EditControlClass* m_pTitleInput = nullptr;
    int32_t m_MaxPlayers = 5;
    int32_t m_StakeIndex = 0;

protected:
    // Binds the title, password and player controls of a loaded layout.
    void BindCommonControls();
    CUIControlTextBox* BackText(int index) const;

private:
    std::vector<std::string> m_DefaultTitles;
};

class CUICardGameMakeRoomHighRanking : public CUICardGameMakeRoom {
public:
    static constexpr int kControls = 14;
    static constexpr int64_t kStakes[4] = {1000000, 5000000, 10000000, 20000000};

    CUICardGameMakeRoomHighRanking(CUICardGame* root, int32_t roomType);

    void SetupStakes() override;
    void CheckStakeBox(int32_t index) override;
    int32_t ChosenStake() const override;

    CUIControlCheckBox* m_pStakeBoxes[4] = {};
    CUIControlTextBox* m_pStakeLabels[8] = {};
    int64_t m_Stakes[4] = {1000000, 5000000, 10000000, 20000000};
};

class CUICardGameMakeRoomLowerRanking : public CUICardGameMakeRoom {
public:
    static constexpr int kControls = 13;

    CUICardGameMakeRoomLowerRanking(CUICardGame* root, int32_t roomType);

    void SetupStakes() override;
    void CheckStakeBox(int32_t index) override;
    int32_t ChosenStake() const override;
    void Hide() override;

    CUIControlCheckBox* m_pStakeBoxes[3] = {};
    CUIControlTextBox* m_pStakeLabels[3] = {};
    int32_t m_Stakes[3] = {100, 300, 500};
};
