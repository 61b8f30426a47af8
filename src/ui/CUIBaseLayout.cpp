// The window layout reader: CUIBase::LoadUIFile (from the file or from its bytes read once) and the two
// body generations of a .ui file.
// Lengths, counts and nesting come from the file and are checked before use; a short or hostile
// file ends the load like the format's own failures (reported, the controls read so far kept).
#include <cstdio>
#include <memory>
#include <string>

#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBox.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlSlider.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIControlTree.h"

namespace {

const char kUiLayoutSource[] = "Interface3/UIBase";
// Smallest control record: type to second height and the child count (no type data).
constexpr int kUiLayoutMinRecord = 11 * 4;
// One background image of the old layout: eleven 4-byte integers, 44 bytes, with the texture id
// last.
constexpr int kUiLayoutShortImage = 11 * 4;
// Bounds the recursion of LoadControl. Top-level controls have depth 0, so depths 0 to 32 load and
// a control at depth 33 ends the load.
constexpr int kUiLayoutMaxDepth = 32;
constexpr int32_t kUiLayoutMaxString = 1023;
// Positions and sizes beyond any screen are clamped, so sums of nested offsets stay far inside int.
constexpr int32_t kUiLayoutMaxCoord = 1 << 16;

// Nothing is thrown here: control comes back, and the callers return false themselves.
void UiLayoutReport(const std::string& message, int line) {
    HalixException(10, message, "no function info", kUiLayoutSource, line);
}

std::string UiLayoutFormat(const char* format, const char* path, double value) {
    // snprintf cuts a message that does not fit, so a very long path shortens the report. A format
    // without %f simply ignores the value.
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, format, path, value);
    return buffer;
}

// Reads one layout into one window in a single forward pass. Every read helper returns false on
// failure, and that false travels up through TypeData, LoadControl and LoadRecords to the load
// function, so no read follows a failed one. Fields have no tags: each one present must be
// consumed in file order, even when its value is not used, or everything after it is misread. The
// window, file and path are only referenced and must outlive the reader.
class UiLayoutReader {
public:
    UiLayoutReader(CUIBase& window, EngineMemoryFile& file, const char* path)
        : m_Window(window), m_File(file), m_Path(path) {}

    bool LoadLayout14();
    bool LoadLayoutOld();

private:
    enum class Result { Ok, Stop };

    bool Int(int32_t& v) { return Ok(m_File.ReadInt(&v)); }
    bool UInt(uint32_t& v) { return Ok(m_File.ReadUInt(&v)); }
    bool Float(float& v) { return Ok(m_File.ReadFloat(&v)); }
    // A gap, offset or margin: read, then clamped like a position.
    bool Length(int32_t& v) {
        if (!Int(v)) return false;
        v = Coord(v);
        return true;
    }
    // A flag takes four bytes in the file although it is stored in one; any nonzero value becomes
    // 1.
    bool Flag(uint8_t& v) {
        int32_t i = 0;
        if (!Int(i)) return false;
        v = i != 0;
        return true;
    }
    // Passes the read result through, so helpers can read and report in one expression.
    bool Ok(bool read) {
        if (!read) Bad("the file ends inside a record");
        return read;
    }
    bool String(std::string& out);
    // A count the rest of the file can hold at minBytes per entry.
    bool Count(int32_t& n, int minBytes);
    bool Header();
    // A position or size from the file, clamped to the coordinate range (logged once per file).
    int32_t Coord(int32_t v);
    bool VisibilityPair(CUIControlBase& control);
    Result LoadControl(CUIControlBase* parent, bool background, int depth);
    // A count and that many records.
    bool LoadRecords(CUIControlBase* parent, bool background, int depth);
    void Place(CUIControlBase& control, const CUIControlBase* parent, const int32_t* fields);
    bool TypeData(CUIControlBase& control, float version);
    void Bad(const char* what) {
        // Only the first failure of a load is reported, because it is the one whose byte position
        // points at the cause.
        if (m_Failed) return;
        m_Failed = true;
        const std::string message = std::string(m_Path) + " load fail (" + what + " at byte " +
                                    std::to_string(m_File.GetPosition()) + ")";
        // The line number is the same for all failures that come through here; the text and the
        // byte position tell them apart.
        UiLayoutReport(message, __LINE__);
        ClientLogOnce(std::string("ui layout ") + m_Path, "%s", message.c_str());
    }

    CUIBase& m_Window;
    EngineMemoryFile& m_File;
    const char* m_Path;
    bool m_Failed = false;
};

// A 4-byte length, then that many characters without a terminator. The length is checked against
// the limit and the bytes left before the resize, so a bad length cannot cause a large allocation.
bool UiLayoutReader::String(std::string& out) {
    int32_t length = 0;
    if (!Int(length)) return false;
    if (length < 0 || length > kUiLayoutMaxString || length > m_File.Remaining()) {
        Bad("bad string length");
        return false;
    }
    out.resize(static_cast<size_t>(length));
    return length == 0 || Ok(m_File.Read(out.data(), length));
}

bool UiLayoutReader::Count(int32_t& n, int minBytes) {
    if (!Int(n)) return false;
    // Dividing avoids the overflow that count times size could cause. With 100 bytes left and 44
    // per entry, a count of 2 passes and 3 fails. Passing does not prove that the entries fit,
    // since they may be longer than the minimum, so later reads are still checked.
    if (n < 0 || n > m_File.Remaining() / minBytes) {
        Bad("bad count");
        return false;
    }
    return true;
}

// For example 70000 becomes 65536 and -70000 becomes -65536. A clamped value does not end the
// load.
int32_t UiLayoutReader::Coord(int32_t v) {
    if (v >= -kUiLayoutMaxCoord && v <= kUiLayoutMaxCoord) return v;
    ClientLogOnce(std::string("ui layout coordinate ") + m_Path, "%s: position or size %d clamped", m_Path,
                  static_cast<int>(v));
    return v < 0 ? -kUiLayoutMaxCoord : kUiLayoutMaxCoord;
}

// Six integers: x, y, width, height, anchor kind and flags. All are read before the window is
// touched, so a file that ends here leaves its rectangle as it was.
bool UiLayoutReader::Header() {
    int32_t v[6];
    for (int32_t& value : v)
        if (!Int(value)) return false;
    for (int i = 0; i < 4; ++i) v[i] = Coord(v[i]);
    m_Window.m_X = v[0];
    m_Window.m_Y = v[1];
    m_Window.m_Width = v[2];
    m_Window.m_Height = v[3];
    // x and y serve as anchor offsets too, and the size is kept apart from m_Width and m_Height so
    // that RestoreLayoutPlace can bring it back later.
    m_Window.m_AnchorOffsetX = v[0];
    m_Window.m_AnchorOffsetY = v[1];
    m_Window.m_LayoutWidth = v[2];
    m_Window.m_LayoutHeight = v[3];
    m_Window.m_LayoutFlags = v[5];
    // Needs the offsets and size set above, and must come before any record is read, because Place
    // adds the window's final position to the control offsets.
    m_Window.ApplyAnchor(v[4]);
    return true;
}

bool UiLayoutReader::VisibilityPair(CUIControlBase& control) {
    int32_t visible = 0, enabled = 0;
    if (!Int(visible) || !Int(enabled)) return false;
    control.SetVisible(visible != 0);
    control.SetEnable(enabled != 0);
    return true;
}

// Reads the part of a record that depends on the control type. v is the version of this record,
// and each type has its own thresholds for when a field was added; in a 1.2 file v stays 0, so all
// fields tied to a higher record version are skipped. A button there has only its text, while one
// of version 1.2 has visibility, text and text id.
bool UiLayoutReader::TypeData(CUIControlBase& control, float v) {
    const float fileVersion = m_Window.m_LayoutVersion;
    switch (control.m_Type) {
        case kUIControlButton: {
            auto& button = static_cast<CUIControlButton&>(control);
            std::string text;
            int32_t textId = 0;
            if (v >= 1.2f && !VisibilityPair(control)) return false;
            // The string is read even when a text id follows and replaces it, since its bytes
            // stand in the way of the next field.
            if (!String(text)) return false;
            if (v >= 1.1f && !Int(textId)) return false;
            if (v >= 1.1f && textId != 0 && g_pTextTable)
                button.SetToolTip(g_pTextTable->GetUIText(textId), textId);
            else
                button.SetToolTip(text, v >= 1.1f ? textId : 0);
            return true;
        }
        case kUIControlImage:
            if (v >= 1.1f && !VisibilityPair(control)) return false;
            return Int(static_cast<CUIControlImage&>(control).m_TextureId);
        case kUIControlScrollBar:
            if (v >= 1.2f && !VisibilityPair(control)) return false;
            // A record below 1.1 has no orientation field, and having nothing to read counts as
            // success.
            return v < 1.1f || Int(static_cast<CUIControlScrollBar&>(control).m_Orientation);
        case kUIControlListBox: {
            auto& list = static_cast<CUIControlListBox&>(control);
            if (v >= 1.4f && !VisibilityPair(control)) return false;
            if (v >= 1.2f) {
                int32_t gap = 0;
                if (!Length(gap) || !Length(list.m_TopOffset) || !Length(list.m_LeftMargin) ||
                    !Length(list.m_RightMargin))
                    return false;
                list.SetRowGap(gap);
            }
            return v < 1.3f || Flag(list.m_LayoutFlag);
        }
        case kUIControlEditBox:
            if (v >= 1.2f && !VisibilityPair(control)) return false;
            return v < 1.1f || UInt(static_cast<CUIControlEditBox&>(control).m_EditStyle);
        case kUIControlTextBox: {
            auto& box = static_cast<CUIControlTextBox&>(control);
            std::string text;
            int32_t fontSize = 0, textId = 0;
            if (v >= 1.4f && !VisibilityPair(control)) return false;
            if (!String(text) || !UInt(box.m_Colour) || !UInt(box.m_HoverColour) ||
                !UInt(box.m_PressedColour) || !Int(fontSize))
                return false;
            // These three flags depend on the version of the file, not of the record, so they are
            // present even in a text box whose record version is low.
            if ((fileVersion == 1.3f || fileVersion == 1.4f) &&
                (!Flag(box.m_FirstFlag) || !Flag(box.m_BoldFlag) || !Flag(box.m_ThirdFlag)))
                return false;
            box.SetFont(fontSize);
            if (v >= 1.1f && !Int(box.m_Style)) return false;
            if (v >= 1.3f && !Int(textId)) return false;
            if (v >= 1.5f && !Int(box.m_AlignKey)) return false;
            // Also covers records below 1.5, which carry no alignment: a value outside 1 to 8 left
            // by the constructor becomes 3.
            if (box.m_AlignKey < 1 || box.m_AlignKey > 8) box.m_AlignKey = 3;
            if (textId != 0 && g_pTextTable) {
                box.m_TextId = textId;
                box.SetText(g_pTextTable->GetUIText(textId));
            } else {
                // Without a text table the id is still kept, and the text from the file is shown
                // in its place.
                box.m_TextId = textId;
                box.SetText(text);
            }
            return true;
        }
        case kUIControlItemListBox: {
            auto& list = static_cast<CUIControlItemListBox&>(control);
            int32_t gap = 0;
            if (!VisibilityPair(control) || !Length(gap) || !Length(list.m_TopOffset) ||
                !Int(list.m_LayoutValue1) || !Int(list.m_LayoutValue2))
                return false;
            list.SetRowGap(gap);
            if (v < 1.2f) return true;
            int32_t flags = 0;
            // Each flag takes 4 bytes, so the count is checked against a quarter of what remains.
            if (!Count(flags, 4)) return false;
            list.m_ColumnFlagCount = flags;
            for (int32_t i = 0; i < flags; ++i) {
                uint8_t flag = 0;
                if (!Flag(flag)) return false;
                list.AddColumnFlag(flag != 0);
            }
            return true;
        }
        default:  // combo box, check box, box, tree, slider
            return v < 1.1f || VisibilityPair(control);
    }
}

// Returns null for an unknown type; the caller has to treat that as the end of the load.
std::unique_ptr<CUIControlBase> UiLayoutNewControl(int32_t type) {
    switch (type) {
        case kUIControlButton:
            return std::make_unique<CUIControlButton>();
        case kUIControlImage:
            return std::make_unique<CUIControlImage>();
        case kUIControlScrollBar:
            return std::make_unique<CUIControlScrollBar>();
        case kUIControlListBox:
            return std::make_unique<CUIControlListBox>();
        case kUIControlComboBox:
            return std::make_unique<CUIControlComboBox>();
        case kUIControlCheckBox:
            return std::make_unique<CUIControlCheckBox>();
        case kUIControlBox:
            return std::make_unique<CUIControlBox>();
        case kUIControlEditBox:
            return std::make_unique<CUIControlEditBox>();
        case kUIControlTree:
            return std::make_unique<CUIControlTree>();
        case kUIControlSlider:
            return std::make_unique<CUIControlSlider>();
        case kUIControlTextBox:
            return std::make_unique<CUIControlTextBox>();
        case kUIControlItemListBox:
            return std::make_unique<CUIControlItemListBox>();
        default:
            return nullptr;
    }
}

// Reads one control and, through LoadRecords, everything nested in it. The order in the file is
// version, ten common integers, type data, child count, children. Stop ends the whole load and not
// just this branch, because the position in the file is no longer known to be the start of a
// record.
UiLayoutReader::Result UiLayoutReader::LoadControl(CUIControlBase* parent, bool background, int depth) {
    if (depth > kUiLayoutMaxDepth) {
        Bad("controls nested too deep");
        return Result::Stop;
    }
    float version = 0.0f;
    // Files below 1.3 have no version per record, so reading one there would swallow the type
    // field.
    if (m_Window.m_LayoutVersion >= 1.3f && !Float(version)) return Result::Stop;
    int32_t f[10];  // type, id, absolute x and y, width, height, offsets, second size
    for (int32_t& value : f)
        if (!Int(value)) return Result::Stop;
    std::unique_ptr<CUIControlBase> control = UiLayoutNewControl(f[0]);
    if (!control) {
        UiLayoutReport("load fail pControl is NULL", __LINE__);
        // The length of an unknown type's data cannot be told, so there is no way to skip to the
        // next record.
        return Result::Stop;
    }
    // On failure the unique_ptr deletes the half-read control, and the window never sees it.
    if (!TypeData(*control, version)) return Result::Stop;

    control->m_RecordVersion = version;
    // Ownership leaves the unique_ptr here and passes to the parent or to one of the window's
    // lists below.
    CUIControlBase* placed = control.release();
    // Must come before the children are read, since they take their position from this control's
    // m_X and m_Y.
    Place(*placed, parent, f + 1);
    if (parent)
        parent->AddChild(placed);
    else if (background)
        m_Window.m_BackControls.push_back(placed);
    else
        m_Window.m_Controls.push_back(placed);
    // The control is already attached, so when a child fails, it stays in the window with the
    // children read before. The background argument has no effect for children, because a parent
    // is given.
    return LoadRecords(placed, false, depth + 1) ? Result::Ok : Result::Stop;
}

void UiLayoutReader::Place(CUIControlBase& control, const CUIControlBase* parent, const int32_t* fields) {
    // fields: id, two unused absolute values, width, height, offsets, second size.
    int32_t f[9] = {fields[0], fields[1], fields[2]};
    for (int i = 3; i < 9; ++i) f[i] = Coord(fields[i]);
    control.m_Id = f[0];
    const int baseX = parent ? parent->m_X : m_Window.m_X;
    const int baseY = parent ? parent->m_Y : m_Window.m_Y;
    // A parent at x 100 and an offset of 20 give 120. The offset itself is stored below, so
    // PlaceControl can repeat the sum whenever the window moves.
    control.SetPosition(baseX + f[5], baseY + f[6]);
    control.m_Width = f[3];
    control.m_Height = f[4];
    control.m_OffsetX = f[5];
    control.m_OffsetY = f[6];
    control.m_Width2 = f[7];
    control.m_Height2 = f[8];
}

bool UiLayoutReader::LoadRecords(CUIControlBase* parent, bool background, int depth) {
    int32_t count = 0;
    // Ten common integers and the child count make 44 bytes. From file version 1.3 the record
    // version adds 4, so the minimum holds for both generations.
    if (!Count(count, kUiLayoutMinRecord)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (LoadControl(parent, background, depth) == Result::Stop) return false;
    return true;
}

// Background controls come first in the file, then the normal ones; a failure in the first list
// leaves the second unread.
bool UiLayoutReader::LoadLayout14() {
    return Header() && LoadRecords(nullptr, true, 0) && LoadRecords(nullptr, false, 0);
}

// The older body has a plain list of background images in place of background records, then three
// counts that must be zero, then the normal controls.
bool UiLayoutReader::LoadLayoutOld() {
    if (!Header()) return false;
    int32_t count = 0;
    if (!Count(count, kUiLayoutShortImage)) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t v[11];
        for (int32_t& value : v)
            if (!Int(value)) return false;
        auto* image = new CUIControlImage();
        // Skips the leading type value, which is not checked; the nine values after it have the
        // layout Place expects.
        Place(*image, nullptr, v + 1);
        image->m_TextureId = v[10];
        m_Window.m_BackControls.push_back(image);
    }
    static const char* const kOldKinds[3] = {"it's old button in version 1.2 ui",
                                             "it's old box in version 1.2 ui",
                                             "it's old image in version 1.2 ui"};
    for (const char* message : kOldKinds) {
        int32_t old = 0;
        if (!Int(old)) return false;
        // Records of these three kinds are not decoded here, so a nonzero count ends the load
        // instead of misreading their bytes as controls.
        if (old != 0) {
            UiLayoutReport(message, __LINE__);
            return false;
        }
    }
    return LoadRecords(nullptr, false, 0);
}

// The reader over a file loaded whole; what both load paths share.
bool UiLayoutLoad(CUIBase& window, EngineMemoryFile& file, const char* path) {
    float version = 0.0f;
    if (!file.ReadFloat(&version)) {
        UiLayoutReport(UiLayoutFormat("%s load fail (fVer: %f)", path, 0.0), __LINE__);
        return false;
    }
    // Must be set before the reader runs, because LoadControl and TypeData choose fields by it. It
    // keeps the new value even when the version is then rejected.
    window.m_LayoutVersion = version;
    UiLayoutReader reader(window, file, path);
    bool complete;
    // The comparison is exact, so the file has to hold precisely the float value of the literal;
    // 1.25, for example, is rejected and not treated as 1.2.
    if (version == 1.2f || version == 1.3f)
        complete = reader.LoadLayoutOld();
    else if (version == 1.4f)
        complete = reader.LoadLayout14();
    else {
        file.Close();
        UiLayoutReport(UiLayoutFormat("%s load fail (fVer: %f)", path, version), __LINE__);
        return false;
    }
    file.Close();
    // Runs after a failed read as well, so the controls kept from a partial load are still
    // arranged. The result then remains false.
    window.ArrangeControls();
    return complete;
}

void UiLayoutReportUnread(const char* path) {
    UiLayoutReport(UiLayoutFormat("%s load fail (EngineMemoryFile::Load())", path, 0), __LINE__);
}

}  // namespace

bool CUIBase::LoadUIFile(const char* fileName) {
    // The old controls go before the file is opened, so a failed load does not bring them back:
    // the window is left empty or with what was read before the failure.
    ClearControls();
    const char* path = fileName ? fileName : "";
    EngineMemoryFile file;
    if (!file.Load(path)) {
        UiLayoutReportUnread(path);
        return false;
    }
    return UiLayoutLoad(*this, file, path);
}

bool CUIBase::LoadUIFileFromMemory(const void* data, size_t size, const char* fileName) {
    ClearControls();
    const char* path = fileName ? fileName : "";
    EngineMemoryFile file;
    if (!file.LoadFromMemory(data, size, path)) {
        UiLayoutReportUnread(path);
        return false;
    }
    return UiLayoutLoad(*this, file, path);
}

bool CUIBase::ReadUIFile(const char* fileName, std::vector<uint8_t>& bytes) {
    // Cleared first, so a failed read cannot leave the bytes of an earlier file for the caller to
    // load.
    bytes.clear();
    const char* path = fileName ? fileName : "";
    EngineMemoryFile file;
    if (!file.Load(path)) {
        UiLayoutReportUnread(path);
        return false;
    }
    // Copies the data out, because the file object ends with this function. The contents are not
    // examined here; version and structure are checked when LoadUIFileFromMemory parses them.
    bytes.assign(file.GetData(), file.GetData() + file.GetSize());
    return true;
}
