/*
 * Keeps the latest RandomHelper as the instance and draws numbers from a replaceable source or the
 * C runtime.
 */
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

Hook<std::function<int()>>& RandomHelper::Source() {
    static Hook<std::function<int()>> s_Source{"RandomHelper.source", HookSeam{}};
    return s_Source;
}

int RandomHelper::Next() const {
    return Draw();
}

int RandomHelper::Draw() {
    const Hook<std::function<int()>>& source = Source();
    // The mask holds a replacement source to 0 to 32767; 32768 becomes 0.
    return source ? source() & 0x7FFF : win32::CrtRand();
}
