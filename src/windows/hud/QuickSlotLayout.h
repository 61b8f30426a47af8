#pragma once
// What the layout file needs of the quick-slot manager (window 11): its six bars (position, layout
// variant, visible and pinned flags) and the content of their ten slots. The quick-slot manager
// implements it.
#include <cstdint>

#include "core/HalixID2.h"

class QuickSlotLayout {
public:
    struct Bar {
        int32_t x = 0, y = 0;
        int32_t variant = 0;  // 0 or 1
        bool visible = false;
        bool pinned = false;  // a pinned bar keeps its position when its variant changes
    };

    virtual ~QuickSlotLayout() = default;
    // False when the bar does not exist.
    virtual bool GetBar(int32_t bar, Bar* out) const = 0;
    // The saved values of an existing bar; `positionLast` sets the position after the other values. A
    // visible bar is shown; an invisible one is not hidden.
    virtual void ApplyBar(int32_t bar, const Bar& values, bool positionLast) = 0;
    // False when the slot is empty.
    virtual bool GetSlot(int32_t bar, int32_t slot, HalixID2* content) const = 0;
    virtual void SetSlot(int32_t bar, int32_t slot, const HalixID2& content) = 0;
};
