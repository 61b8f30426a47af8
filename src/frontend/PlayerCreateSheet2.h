#pragma once
// Minimal for now: the race and class choice sheet (sheet 10) of the Gate frame with its id and frame only;
// it draws nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include <cstdint>

#include "frontend/SheetClass.h"

class PlayerCreateSheet2 : public SheetClass {
public:
    PlayerCreateSheet2(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}

    // Minimal for now: the sheet's own issue replaces these.
    virtual void SetLook(uint32_t /*lookId*/) {}
    virtual void GoToAppearance() {}
    virtual void GoToCharacterSelect() {}
};
