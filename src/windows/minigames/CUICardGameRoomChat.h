#pragma once
// The room log of a card table: the lines the rules and the result report write, in a list over the
// layout's chat rectangle. Minimal: the room's own chat input (typing to the table) is not built.
#include <cstdint>
#include <memory>
#include <string>

class CUIControlListBox;

class CUICardGameRoomChat {
public:
    CUICardGameRoomChat(int x, int y, int width, int height);
    ~CUICardGameRoomChat();

    void SetRect(int x, int y, int width, int height);
    void AddChatLine(const std::string& text, int32_t colour);
    void Clear();
    void TakeInput();
    void ReleaseInput();
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnMouseMove();
    bool OnMouseWheel(int delta);
    void Update(float) {}
    void Draw();

    int LineCount() const;
    std::string LineText(int index) const;
    int32_t m_ChatKind = 23;

private:
    std::unique_ptr<CUIControlListBox> m_pList;
};
