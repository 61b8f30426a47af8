#pragma once
// The popups (window 274) that a guild skill acting on a member raises: a recall, a stat erase or a
// summons to accept or refuse, or the text of the guild slogan and the messenger. The skill slots ask
// for a popup when the effect starts on the local player and take it away when it ends; the answer goes
// out as 0x160B. Also the guild skill help page (278).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIGuildSkillMessageManager;

class CUIGuildSkillMessage : public CUIBase {
public:
    static constexpr int kTextLimit = 160;

    CUIGuildSkillMessage(CUIGuildSkillMessageManager* manager, int index);

    int GetIndex() const { return m_Index; }
    uint16_t GetSkillId() const { return m_SkillId; }
    bool HasTextInput() const { return m_Index >= 8; }
    std::string GetInputText() const;
    void SetInputText(const std::string& text);

    // Sends the answer (1 accept, 0 refuse); the popup stays until the effect ends.
    void Answer(int answer);
    // The 0x160B body: 13 bytes, or 12 + the text for the slogan and the messenger.
    static std::vector<uint8_t> BuildAnswer(uint16_t skillId, int index, int answer, const std::string& text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

private:
    CUIGuildSkillMessageManager* m_pManager;
    int m_Index;
    uint16_t m_SkillId;
    int m_DragX = 0, m_DragY = 0;
};

class CUIGuildSkillMessageManager : public CUIBase {
public:
    static constexpr int32_t kWindowId = 274;
    static constexpr int kPopupCount = 10;
    static constexpr uint16_t kAnswerMessage = 0x160B;

    explicit CUIGuildSkillMessageManager(CUIWindowMgr* windows);
    ~CUIGuildSkillMessageManager() override;
    static CUIGuildSkillMessageManager* Find() { return s_pInstance; }

    // -1 for a skill without a popup.
    static int FindPopupIndex(uint16_t skillId);
    static uint16_t SkillOfIndex(int index);

    void ShowPopup(uint16_t skillId);
    void HidePopup(uint16_t skillId);
    void BringToFront(CUIGuildSkillMessage* popup);
    CUIGuildSkillMessage* GetPopup(int index) const;
    // Front to back.
    const std::vector<CUIGuildSkillMessage*>& Listed() const { return m_Listed; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool IsMouseOver() override;
    void SetPosition(int x, int y) override;

private:
    static CUIGuildSkillMessageManager* s_pInstance;
    CUIWindowMgr* m_pWindows;
    std::vector<std::unique_ptr<CUIGuildSkillMessage>> m_Popups;
    std::vector<CUIGuildSkillMessage*> m_Listed;
};

class CUIGuildSkillHelp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 278;
    explicit CUIGuildSkillHelp(CUIWindowMgr* windows);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int m_DragX = 0, m_DragY = 0;
};
