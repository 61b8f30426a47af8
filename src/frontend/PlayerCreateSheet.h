#pragma once
// Minimal for now: the character appearance and name sheet (sheet 9) of the Gate frame with its id and frame
// only; it draws nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include "frontend/SheetClass.h"

class PlayerCreateSheet : public SheetClass {
public:
    PlayerCreateSheet(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
