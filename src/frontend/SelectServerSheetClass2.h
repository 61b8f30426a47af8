#pragma once
// Minimal stand-in for the server selection sheet (id 8) of the System frame: it has its id and
// frame and draws nothing. The server list comes with the front-end issue.
#include "frontend/SheetClass.h"

class SelectServerSheetClass2 : public SheetClass {
public:
    SelectServerSheetClass2(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
