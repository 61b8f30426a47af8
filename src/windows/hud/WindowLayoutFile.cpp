/*
 * Turns a window layout into a flat run of 32-bit integers and back. Write emits the version and
 * then four counted lists in a fixed order: windows, bars, slots, icons. Read walks the same order
 * through a Cursor, so a change to a record's fields must be made in both and in the integer count
 * passed to Count.
 */
#include "windows/hud/WindowLayoutFile.h"

#include <cstring>

namespace windowlayout {

namespace {

// The low byte goes first, so the version 0x3FFAE148 is stored as 48 E1 FA 3F. The shifts work on
// an unsigned copy, so negative values keep their bit pattern.
void PutInt(std::string& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Int(int32_t* value) {
        // The position moves only after this test, so it never passes the size and the unsigned
        // subtraction cannot wrap. A failed read leaves both the position and the target value
        // alone.
        if (m_Size - m_Pos < 4) return false;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_Data[m_Pos + static_cast<size_t>(i)];
        m_Pos += 4;
        *value = static_cast<int32_t>(v);
        return true;
    }
    bool UInt(uint32_t* value) {
        int32_t v = 0;
        if (!Int(&v)) return false;
        *value = static_cast<uint32_t>(v);
        return true;
    }
    // A count of records of `recordInts` integers each: not negative, within `limit`, and fitting the
    // bytes that are left.
    bool Count(int32_t* count, int32_t limit, size_t recordInts) {
        if (!Int(count)) return false;
        if (*count < 0 || *count > limit) return false;
        // Dividing the bytes left avoids an overflowing product. With 60 bytes left and 7 integers
        // a record, 60 / 28 allows 2 records, so a count of 3 fails.
        return static_cast<size_t>(*count) <= (m_Size - m_Pos) / (recordInts * 4);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};

bool Fail(std::string* fault, const char* what) {
    if (fault) *fault = what;
    return false;
}

}  // namespace

std::string Write(const File& file) {
    std::string out;
    PutInt(out, file.version);
    PutInt(out, static_cast<int32_t>(file.windows.size()));
    for (const WindowRecord& w : file.windows)
        for (int32_t v : {static_cast<int32_t>(w.type), w.id, w.x, w.y, w.width, w.height, w.open})
            PutInt(out, v);
    PutInt(out, static_cast<int32_t>(file.bars.size()));
    for (const BarRecord& b : file.bars)
        for (int32_t v : {b.bar, b.x, b.y, b.variant, b.visible, b.pinned}) PutInt(out, v);
    PutInt(out, static_cast<int32_t>(file.slots.size()));
    for (const SlotRecord& s : file.slots)
        for (int32_t v : {static_cast<int32_t>(s.type), static_cast<int32_t>(s.id), s.bar, s.slot})
            PutInt(out, v);
    PutInt(out, static_cast<int32_t>(file.icons.size()));
    for (const IconRecord& i : file.icons)
        for (int32_t v : {static_cast<int32_t>(i.type), i.windowId, i.x, i.y}) PutInt(out, v);
    return out;
}

bool Read(const uint8_t* data, size_t size, File* out, std::string* fault) {
    *out = File{};
    // Null data is read as a file of size 0 and ends with the fault "no version".
    Cursor in(data ? data : reinterpret_cast<const uint8_t*>(""), data ? size : 0);
    int32_t count = 0;
    if (!in.Int(&out->version)) return Fail(fault, "no version");
    if (!in.Count(&count, kLastLayoutWindow + 1, 7)) return Fail(fault, "bad window count");
    for (int32_t i = 0; i < count; ++i) {
        WindowRecord w;
        // The results of the field reads can be ignored because Count has already proved that all
        // the records fit in the remaining bytes.
        in.UInt(&w.type);
        in.Int(&w.id);
        in.Int(&w.x);
        in.Int(&w.y);
        in.Int(&w.width);
        in.Int(&w.height);
        in.Int(&w.open);
        // The record is applied by its id whatever its type word; a window the file does not keep is
        // passed over: the record has its fixed size, so the rest still reads.
        if (w.id < 0 || w.id > kLastLayoutWindow) {
            ++out->skippedWindows;
            continue;
        }
        out->windows.push_back(w);
    }
    if (!in.Count(&count, kBarCount, 6)) return Fail(fault, "bad bar count");
    for (int32_t i = 0; i < count; ++i) {
        BarRecord b;
        for (int32_t* v : {&b.bar, &b.x, &b.y, &b.variant, &b.visible, &b.pinned}) in.Int(v);
        if (b.bar < 0 || b.bar >= kBarCount) {
            ++out->skippedBars;
            continue;
        }
        out->bars.push_back(b);
    }
    if (!in.Count(&count, kBarCount * kSlotsPerBar, 4)) return Fail(fault, "bad slot count");
    for (int32_t i = 0; i < count; ++i) {
        SlotRecord s;
        in.UInt(&s.type);
        in.UInt(&s.id);
        in.Int(&s.bar);
        in.Int(&s.slot);
        if (s.bar < 0 || s.bar >= kBarCount || s.slot < 0 || s.slot >= kSlotsPerBar) {
            ++out->skippedSlots;
            continue;
        }
        out->slots.push_back(s);
    }
    // Icons are bounded by the file's size alone: the player may place as many as fit on the screen.
    if (!in.Count(&count, INT32_MAX, 4)) return Fail(fault, "bad icon count");
    for (int32_t i = 0; i < count; ++i) {
        IconRecord r;
        in.UInt(&r.type);
        in.Int(&r.windowId);
        in.Int(&r.x);
        in.Int(&r.y);
        // Unlike the three lists above, an icon out of range ends the read; the icons before it
        // stay in the output.
        if (r.windowId < 0 || r.windowId > kLastIconWindow) return Fail(fault, "bad icon record");
        out->icons.push_back(r);
    }
    return true;
}

}  // namespace windowlayout
