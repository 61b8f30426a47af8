#pragma once
// The guild-founding window (127): opened by the guild NPC, it takes the new guild's name, asks with the
// founding fee and sends 0x1C01 (0x2101 with feature 93, which adds the active guild quest). The reply
// belongs to the guild data.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIWindowMgr;

class CUINpcGuildManager : public CUIBase {
public:
    static constexpr int32_t kWindowId = 127;
    static constexpr int kControlCount = 3;
    static constexpr int kRegister = 0, kClose = 1, kNameEdit = 2;
    static constexpr int kNameLimit = 14;
    static constexpr size_t kNameField = 18;
    static constexpr uint16_t kFoundRequest = 0x1C01;
    static constexpr uint16_t kFoundQuestRequest = 0x2101;
    static constexpr int64_t kUnknownFee = -1;

    explicit CUINpcGuildManager(CUIWindowMgr* windows);
    ~CUINpcGuildManager() override;

    void SetNpcKey(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpcKey() const { return m_Npc; }
    // Reserved value (14, 21); kUnknownFee when the table is missing.
    int64_t GetFee() const { return m_Fee; }
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

    void OpenConfirmDialog();
    // True when a request went out.
    bool SubmitGuildName();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    std::string NameText() const;

    CUIWindowMgr* m_pWindows;
    HalixID2 m_Npc;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    int64_t m_Fee = kUnknownFee;
};

// The founding request bodies (name cut to 17 bytes in an 18-byte zero-filled field).
std::string BuildGuildFoundBody(const std::string& name, const HalixID2& npc);
std::string BuildGuildFoundQuestBody(const std::string& name, const HalixID2& npc, int32_t questId);
void RegisterGuildFoundMessages();
