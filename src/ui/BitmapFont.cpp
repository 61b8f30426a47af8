#include "ui/BitmapFont.h"

BitmapFont::BitmapFont() {
    s_pInstance = this;
}

BitmapFont::~BitmapFont() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
