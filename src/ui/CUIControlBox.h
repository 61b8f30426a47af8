#pragma once
// A plain rectangle from a layout: it draws nothing and reacts to no mouse event (a window never
// draws it, nor its children).
#include "ui/CUIControlBase.h"

class CUIControlBox : public CUIControlBase {
public:
    CUIControlBox() : CUIControlBase(kUIControlBox) {}
    explicit CUIControlBox(const CUIControlBox& tmpl) : CUIControlBase(kUIControlBox) { CopyFrom(tmpl); }
};
