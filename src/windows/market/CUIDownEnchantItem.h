#pragma once
// The enchant point item window (284, feature 88): an item of kind 118 used from the bags opens it; an
// item of category 40, 41 or 56 dropped on its cell has its strength, dexterity and intelligence
// requirements lowered after a confirmation, a 4-second gauge and the result roll (window 217). The server
// consumes the point item. Both items are held by id; closing the window in any way lets them go.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIGameWindow.h"

class CUIChildDlg;
class CUIGauge;
class CUIWindowMgr;
class HalixItem;

// The 66-byte reply of 0x1441.
struct EnchantPointReplyRecord {
    static constexpr size_t kSize = 66;
    uint8_t result = 0;
    HalixID2 point;
    uint8_t pointInven = 0;
    uint8_t pointSlot = 0;
    HalixID2 target;
    int16_t strength = 0;
    int16_t dexterity = 0;
    int16_t intelligence = 0;
};
bool ReadEnchantPointReplyRecord(const std::vector<uint8_t>& body, EnchantPointReplyRecord& out);

class CUIDownEnchantItem : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 284;
    static constexpr int kControlCount = 6;
    static constexpr int kTitle = 0, kClose1 = 1, kEnchantButton = 2, kClose2 = 3, kCell = 4, kLabel = 5;
    static constexpr int32_t kDialogId = 131;
    static constexpr float kGaugeDuration = 4.0f;
    static constexpr uint16_t kRequestMessage = 0x1441;

    explicit CUIDownEnchantItem(CUIWindowMgr* windows);
    ~CUIDownEnchantItem() override;
    static CUIDownEnchantItem* Find();

    void StoreReply(const EnchantPointReplyRecord& record);
    bool SendRequest();
    void StartEnchant();
    void ProcessReply();
    void Reset();
    bool HasGauge() const { return m_pGauge != nullptr; }
    bool IsBusy() const override { return HasGauge(); }

    HalixItem* GetTargetItem() const;
    HalixItem* GetPointItem() const;
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }
    const std::string& GetLabel() const { return m_Label; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    bool Drop(int control);
    void OnButton(int control);
    void ApplyRecord(bool answersRequest);
    void ReleaseAll();
    void DeleteDialog();

    CUIWindowMgr* m_pWindows;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    HalixID2 m_Target;
    bool m_Hover = false;
    uint8_t m_Awaiting = 0;
    uint8_t m_Received = 0;
    EnchantPointReplyRecord m_Reply;
    std::unique_ptr<CUIGauge> m_pGauge;
    HalixID2 m_Point;
    std::string m_Label;
};

int Unflat_1441(CPacketReader* reader);
int RegisterEnchantPointMessages();
