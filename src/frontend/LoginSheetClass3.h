#pragma once
// Minimal stand-in for the login sheet (id 1) of the System frame: it has its id and frame and
// draws nothing. The login windows come with the front-end issue.
#include "frontend/SheetClass.h"

class LoginSheetClass3 : public SheetClass {
public:
    LoginSheetClass3(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}
};
