#include "skill/RandomHelper.h"

#include <ctime>
#include <utility>

#include "platform/win32/Crt.h"

RandomHelper::RandomHelper() {
    s_pInstance = this;
    win32::CrtSrand(static_cast<uint32_t>(std::time(nullptr)));
}

RandomHelper::~RandomHelper() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

namespace {
std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}
}  // namespace

int RandomHelper::Next() const {
    return Draw();
}

int RandomHelper::Draw() {
    const std::function<int()>& source = Source();
    return source ? source() & 0x7FFF : win32::CrtRand();
}

void RandomHelper::SetSource(std::function<int()> source) {
    Source() = std::move(source);
}
