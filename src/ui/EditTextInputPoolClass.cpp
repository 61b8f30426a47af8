#include "ui/EditTextInputPoolClass.h"

EditTextInputPoolClass::EditTextInputPoolClass() {
    s_pInstance = this;
}

EditTextInputPoolClass::~EditTextInputPoolClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
