#include "skill/RandomHelper.h"

#include <ctime>

#include "platform/win32/Crt.h"

RandomHelper::RandomHelper() {
    s_pInstance = this;
    win32::CrtSrand(static_cast<uint32_t>(std::time(nullptr)));
}

RandomHelper::~RandomHelper() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int RandomHelper::Next() const {
    return win32::CrtRand();
}
