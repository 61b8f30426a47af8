#pragma once
// Minimal for now: the connect sheet (sheet 3) of the Gate frame with its id and frame only; it draws nothing
// and keeps every slot's base behaviour. Its screen comes with its own issue.
#include "frontend/SheetClass.h"

class ConnectGameSheetClass2 : public SheetClass {
public:
    ConnectGameSheetClass2(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
