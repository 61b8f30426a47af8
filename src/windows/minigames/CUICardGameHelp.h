#pragma once
// The small windows of the card games: the rules of the lobby's game as a list of lines, the password
// question of a locked room and the banish confirmation. Each has a three-control layout.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUICardGame;
class CUICardGameLobby;
class CUIControlEditBox;
class CUIControlListBox;

class CUICardGameHelp : public CUIBase {
public:
    static constexpr int kControls = 3;

    explicit CUICardGameHelp(CUICardGame* root);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Hide() override;

    // Fills the list with the rules of the game of a lobby screen (2 to 7); other screens leave it empty.
    void FillForScreen(int32_t screenState);
    CUIControlListBox* GetList() const { return m_pList; }

private:
    CUICardGame* m_pRoot;
    CUIControlListBox* m_pList = nullptr;
};

class CUICardGamePass : public CUIBase {
public:
    static constexpr int kControls = 3;
    static constexpr int kMaxPassword = 6;

    explicit CUICardGamePass(CUICardGameLobby* owner);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int) override { return false; }
    void Draw() override;
    void Show() override;
    void Hide() override;

    void Submit();
    std::string GetPassword() const { return m_Password; }
    CUIControlEditBox* GetEdit() const { return m_pEdit; }

private:
    CUICardGameLobby* m_pOwner;
    CUIControlEditBox* m_pEdit = nullptr;
    std::string m_Password;
};

class CUICardGameBanish : public CUIBase {
public:
    static constexpr int kControls = 3;

    explicit CUICardGameBanish(CUICardGame* root);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    bool OnMouseWheel(int) override { return false; }
    void Draw() override;

private:
    CUICardGame* m_pRoot;
};
