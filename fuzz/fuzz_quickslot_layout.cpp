// The quick-slot section of the per-character layout files (.set) through the layout reader and onto the
// six bars, as the layout loader applies it: no entry may land outside the ten slots of a bar, and every
// bar keeps an orientation of 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/SetLayoutWriter.h"
#include "ui/CIconBase.h"
#include "windows/hud/CUIQuickSlot.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/hud/WindowLayoutFile.h"

namespace {

// Reads a layout file from arbitrary bytes and applies its bar and slot records to one set of
// quick-slot bars kept across inputs. The slots are emptied first, then bars are placed and slots
// filled in file order. Afterwards every bar must exist with a valid orientation, and no more
// slots may be filled than there were slot records.
std::vector<std::string> Seeds() {
    fixtures::SetLayout layout;
    layout.windows = {{11, 974, 200, 40, 395, 1}};
    layout.bars = {{0, 300, 688, 0, 1, 1}, {3, 900, 100, 1, 1, 0}, {4, 10, 10, 2, 0, 1}, {7, 0, 0, 0, 1, 0}};
    layout.slots = {{0x210000, 0, 0, 0}, {0x210000, 1, 5, 9}, {0x210000, 3, 2, 10}, {0x210000, 4, -1, 0}};
    std::vector<std::string> seeds = {fixtures::WriteSetLayout(layout)};
    // Claims 60 slots while the list holds four. The override is reset before the bar count is
    // set, so each seed carries one wrong count.
    layout.slotCount = 60;
    seeds.push_back(fixtures::WriteSetLayout(layout));
    layout.slotCount.reset();
    layout.barCount = 0x7FFFFFFF;
    seeds.push_back(fixtures::WriteSetLayout(layout));
    // Places far off the screen.
    layout.barCount.reset();
    layout.bars = {{1, INT32_MAX, INT32_MIN, 1, 1, 0}, {2, INT32_MIN, INT32_MAX, 0, 1, 1}};
    seeds.push_back(fixtures::WriteSetLayout(layout));
    return seeds;
}

CUIQuickSlotMgr& Bars() {
    static std::unique_ptr<CUIQuickSlotMgr> s_Bars =
        std::make_unique<CUIQuickSlotMgr>(nullptr, 974, 200, 40, 395);
    return *s_Bars;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_quickslot_layout, Seeds) {
    windowlayout::File file;
    windowlayout::Read(data, size, &file, nullptr);
    CUIQuickSlotMgr& bars = Bars();
    // The bars outlive the input, so icons left from an earlier one would be counted below and
    // could push filled above applied.
    for (int32_t bar = 0; bar < CUIQuickSlotMgr::kBarCount; ++bar)
        for (int32_t slot = 0; slot < CUIQuickSlotMgr::kSlotCount; ++slot) bars.RemoveEntry(bar, slot);
    for (const windowlayout::BarRecord& r : file.bars) {
        QuickSlotLayout::Bar values;
        // Skips unknown bar numbers and loads the bar's current values, so a record with variant
        // 2, for example, keeps the variant the bar already had.
        if (!bars.GetBar(r.bar, &values)) continue;
        values.x = r.x;
        values.y = r.y;
        if (r.variant == 0 || r.variant == 1) values.variant = r.variant;
        values.pinned = r.pinned != 0;
        values.visible = r.visible != 0;
        // The lowest bit of x sets the last argument, so inputs reach both values: 300 gives
        // false, 301 true.
        bars.ApplyBar(r.bar, values, (r.x & 1) != 0);
    }
    size_t applied = 0;
    for (const windowlayout::SlotRecord& r : file.slots) {
        // Bar and slot go in unchecked, so SetSlot itself must turn away bad numbers. The counter
        // includes refused records, which makes it an upper limit.
        bars.SetSlot(r.bar, r.slot, HalixID2(r.type, r.id));
        ++applied;
    }
    size_t filled = 0;
    for (int32_t bar = 0; bar < CUIQuickSlotMgr::kBarCount; ++bar) {
        const CUIQuickSlot* b = bars.FindBar(bar);
        if (!b || (b->GetOrientation() != 0 && b->GetOrientation() != 1)) std::abort();
        for (int32_t slot = 0; slot < CUIQuickSlotMgr::kSlotCount; ++slot)
            if (bars.GetSlotIcon(bar, slot)) ++filled;
        // Tries the positions just before and just after the bar's slots; neither may yield an
        // icon.
        if (bars.GetSlotIcon(bar, -1) || bars.GetSlotIcon(bar, CUIQuickSlotMgr::kSlotCount)) std::abort();
    }
    // Each record fills one slot at most, and six bars of ten slots explain the limit of 60.
    if (filled > applied || file.slots.size() > 60 || bars.GetSlotIcon(CUIQuickSlotMgr::kBarCount, 0))
        std::abort();
    return 0;
}
