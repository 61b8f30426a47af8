#pragma once
// One concrete item: its place (inventory, slot), in-use mark, name and time values.
#include <cstdint>
#include <string>

#include "item/HalixItemBase.h"

class HalixItem : public HalixItemBase {
public:
    static constexpr int32_t kMissingScriptReport = 349;

    // Unplaced: indices -1 while attributes 12 and 13 stay 255.
    HalixItem(const HalixID2& id, const CItemScript* script);
    // Placed where the record says.
    HalixItem(const GR_Item& record, const CItemScript* script);
    ~HalixItem() override;

    int32_t GetInven() const { return m_Inven; }
    int32_t GetSlot() const { return m_Slot; }
    void SetInven(int32_t index);
    void SetSlot(int32_t index);

    // 1 while the item takes part in a pending request or an open trade, shop or crafting list.
    bool IsInUse() const { return m_InUse != 0; }
    void SetInUse(bool inUse) { m_InUse = inUse ? 1 : 0; }

    // The catalogue's script for the type; a miss is reported with the caller's file and line.
    const CItemScript* GetItemScript(int line, const char* file) const;
    // The script's name, else the item's own name.
    std::string GetItemName() const;
    void SetName(std::string name) { m_OwnName = std::move(name); }

    // Writes the stack; logs with a reason; recomputes the local player's carried weight.
    void SetCurStack(int32_t count, const char* reason);
    int32_t GetCurStack() const { return GetAttribute(kItemAttrStack); }

    void SetTimeStamp();
    double GetTimeStamp() const { return m_TimeStamp; }
    // The remaining lifetime of a time-limited item, once a message has told it (unknown until then).
    void SetExpiry(double seconds) {
        m_Expiry = seconds;
        m_ExpiryKnown = true;
    }
    double GetExpiry() const { return m_Expiry; }
    bool HasExpiry() const { return m_ExpiryKnown; }

private:
    int32_t m_Inven = -1;
    int32_t m_Slot = -1;
    uint8_t m_InUse = 0;
    std::string m_OwnName;
    double m_TimeStamp = 0.0;
    double m_Expiry = 0.0;
    bool m_ExpiryKnown = false;
};
