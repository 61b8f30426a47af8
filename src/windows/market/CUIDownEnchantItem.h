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
#include "windows/market/CDownEnchantWindow.h"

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

class CUIDownEnchantItem : public CDownEnchantWindow {
public:
    static constexpr int32_t kWindowId = 284;
    static constexpr int kControlCount = 6;
    static constexpr int kCell = 4, kLabel = 5;
    static constexpr uint16_t kRequestMessage = 0x1441;

    explicit CUIDownEnchantItem(CUIWindowMgr* windows);
    ~CUIDownEnchantItem() override;
    static CUIDownEnchantItem* Find();

    void StoreReply(const EnchantPointReplyRecord& record);
    bool SendRequest();
    void StartEnchant();
    void ProcessReply();
    void Reset() override;

    HalixItem* GetPointItem() const;
    const std::string& GetLabel() const { return m_Label; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;

private:
    void StartRequest() override { StartEnchant(); }
    bool Drop(int control) override;
    void OnButton(int control) override;
    bool IsHoverCell(int control) const override { return control == kCell; }
    void ApplyRecord(bool answersRequest);
    void ReleaseAll();

    EnchantPointReplyRecord m_Reply;
    HalixID2 m_Point;
    std::string m_Label;
};

int Unflat_1441(CPacketReader* reader);
int RegisterEnchantPointMessages();
