#pragma once
// Minimal for now: the loading sheet (sheet 11) of the Gate frame with its id and frame only; it draws
// nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include "frontend/SheetClass.h"

class CLoadingSheet : public SheetClass {
public:
    CLoadingSheet(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
