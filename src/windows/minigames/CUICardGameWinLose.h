#pragma once
// The end of a card game at the table: one line per finished player in the room log, the local player's
// win or lose sound and the result marks the table draws.
class CUICardGame;
class CUICardGamePlay;
class CCardGameRule;

class CUICardGameWinLose {
public:
    CUICardGameWinLose(CUICardGame* root, CUICardGamePlay* play) : m_pRoot(root), m_pPlay(play) {}
    virtual ~CUICardGameWinLose() = default;

    void ShowResult(CCardGameRule* rule);

private:
    CUICardGame* m_pRoot;
    CUICardGamePlay* m_pPlay;
    CCardGameRule* m_pRule = nullptr;
};
