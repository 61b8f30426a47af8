#pragma once
// The start-up step names the key-binding tables after the keyboard manager.
#include "ui/KeyBindingClass.h"

using KeyboardManagerClass = KeyBindingClass;
