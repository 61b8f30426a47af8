#include <cstdio>

#include "item/HalixItemManager.h"

// Minimal until the tooltip lines are composed: each operation logs its first use and shows nothing.
namespace {
void TooltipUnserved(const char* operation, bool& logged) {
    if (logged) return;
    logged = true;
    std::fprintf(stderr, "HalixItemManager::%s: item tooltips are not composed yet\n", operation);
}
}  // namespace

void HalixItemManager::ShowItemToolTip(HalixItem*, int, int, int, int, int) {
    static bool logged = false;
    TooltipUnserved("ShowItemToolTip", logged);
}

void HalixItemManager::ShowItemTypeToolTip(uint32_t, int, uint32_t, uint32_t, HalixItem*, HalixItem*, int,
                                           double) {
    static bool logged = false;
    TooltipUnserved("ShowItemTypeToolTip", logged);
}

void HalixItemManager::ShowItemTimeToolTip(HalixItem*) {
    static bool logged = false;
    TooltipUnserved("ShowItemTimeToolTip", logged);
}

void HalixItemManager::ShowTextToolTip(const std::string&) {
    static bool logged = false;
    TooltipUnserved("ShowTextToolTip", logged);
}
