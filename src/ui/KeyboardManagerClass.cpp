/*
 * Registers the newest object as the shared instance until its destruction.
 */
#include "ui/KeyboardManagerClass.h"

KeyboardManagerClass::KeyboardManagerClass() {
    s_pInstance = this;
}

KeyboardManagerClass::~KeyboardManagerClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
