#include "ui/CUIToolTipBox.h"

CUIToolTipBox::CUIToolTipBox() {
    s_pInstance = this;
}

CUIToolTipBox::~CUIToolTipBox() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
