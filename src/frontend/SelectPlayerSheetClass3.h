#pragma once
// Minimal for now: the character selection sheet (sheet 6) of the Gate frame with its id and frame only; it
// draws nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include <cstdint>
#include <string>

#include "frontend/SheetClass.h"

class SelectPlayerSheetClass3 : public SheetClass {
public:
    SelectPlayerSheetClass3(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}

    // Minimal for now: the sheet's own issue replaces these.
    struct CharacterSlot {
        uint8_t m_Used = 0;
        int32_t m_CharacterId = 0;
        uint32_t m_LookId = 0;
        std::string m_Name;
        int16_t m_Level = 0;
        int32_t m_Status = 0;
        float m_Location[3] = {0.0f, 0.0f, 0.0f};
    };

    virtual const CharacterSlot& GetSlot(int /*index*/) const {
        static const CharacterSlot empty;
        return empty;
    }
    virtual int32_t GetSelectedSlot() const { return -1; }
    virtual bool AllSlotsUsed() const { return false; }
    virtual std::string GetSlotName(int index) const { return GetSlot(index).m_Name; }
    virtual void EnterGame() {}
    virtual void RequestDelete(int /*slotIndex*/) {}
    virtual void RequestSeal() {}
    virtual void RequestSealConfirm() {}
    virtual bool IsSealPendingSelected() const { return false; }
    virtual uint64_t GetSealPendingValue() const { return 0; }
    virtual void ShowGateError(int32_t /*code*/) {}
};
