#pragma once
// Minimal for now: the character selection sheet (sheet 6) of the Gate frame with its id and frame only; it
// draws nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include "frontend/SheetClass.h"

class SelectPlayerSheetClass3 : public SheetClass {
public:
    SelectPlayerSheetClass3(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
