/*
 * Creates the interface fonts at startup and turns text calls into requests to the shared
 * UI2DBatcher, with measuring, name checks and string helpers beside them. The constructor's order
 * matters: the word filter reads the code page, and the fonts read the face name, charset and
 * width. Formatting calls write to a bounded buffer, then pass through QueueText, or go straight
 * to the batcher in DrawTextDirect. A font index is a slot of m_Faces, looked up through GetFace.
 * Text is code page bytes in which a set high bit starts a two-byte character, so loops that cut
 * or check text step by character.
 */
#include "ui/FontClass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/HalixException.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixSpriteQueue.h"
#include "tables/CTextTable.h"
#include "ui/UI2DBatcher.h"

namespace {

constexpr UINT kFontCodePage = 949;
constexpr int32_t kFontFailureTextId = 80;

// The Direct3D font of one index, measuring in its own code page.
class D3DXUIFontFace final : public UIFontFace {
public:
    // Takes over the caller's reference without adding one. The destructor gives it back, and
    // copying is deleted so that it is released only once.
    explicit D3DXUIFontFace(ID3DXFont* font) : m_Font(font) {}
    ~D3DXUIFontFace() override {
        if (m_Font) m_Font->Release();
    }
    D3DXUIFontFace(const D3DXUIFontFace&) = delete;
    D3DXUIFontFace& operator=(const D3DXUIFontFace&) = delete;

    bool GetTextExtent(const char* text, int count, SIZE* size) override {
        return m_Font->GetTextExtentA(text, count, size) != 0;
    }
    ID3DXFont* GetD3DXFont() const override { return m_Font; }
    void OnLostDevice() override { m_Font->OnLostDevice(); }
    void OnResetDevice() override { m_Font->OnResetDevice(); }

private:
    ID3DXFont* m_Font;
};

// The factory used when none is installed. The caller gets either a face or a failure code: a
// success code that comes without a font is turned into E_FAIL.
std::unique_ptr<UIFontFace> CreateD3DXFace(const D3DXFONT_DESCA& desc, HRESULT* result) {
    Halix3DClass* engine = Halix3DClass::Get();
    HalixD3DDevice* device = engine ? engine->GetDevice() : nullptr;
    ID3DXFont* font = nullptr;
    *result = D3DXCreateFontIndirectA(device ? device->GetD3DDevice() : nullptr, &desc, &font);
    if (FAILED(*result) || !font) {
        if (SUCCEEDED(*result)) *result = E_FAIL;
        return nullptr;
    }
    return std::make_unique<D3DXUIFontFace>(font);
}

// Built on first use, so the check can be set at any time. It is empty until then, and
// HasBadSingleByteChar tests for that before calling it.
std::function<bool()>& FontChannelServerCheck() {
    static std::function<bool()> s_Check;
    return s_Check;
}

// One row per font. The index is the slot in m_Faces and is unrelated to the row's position; no
// row has index 5. Each row sets exactly one of name and message, and FontFailureMessage picks its
// wording by that.
struct FontSpec {
    int index;
    int height;
    // True takes the FontWidth variable as the character width; false passes 0, which leaves the
    // width to the font mapper.
    bool usesFontWidth;
    UINT weight;
    BYTE quality;
    const char* name;     // the name in the result-dependent messages
    // Used as a format string with an unsigned code, the face name and the height, so a new
    // message must keep %u, %s and %d in that order.
    const char* message;  // the one message of the fonts that have no result-dependent ones
};

// In creation order.
constexpr FontSpec kFontSpecs[] = {
    {1, 13, true, FW_DONTCARE, ANTIALIASED_QUALITY, "Middle", nullptr},
    {7, 12, false, FW_NORMAL, NONANTIALIASED_QUALITY, "Middle", nullptr},
    {8, 12, false, FW_NORMAL, NONANTIALIASED_QUALITY, "Middle", nullptr},
    {12, 14, false, FW_NORMAL, NONANTIALIASED_QUALITY, "14", nullptr},
    {13, 15, false, FW_NORMAL, NONANTIALIASED_QUALITY, "15", nullptr},
    {9, 16, false, FW_NORMAL, NONANTIALIASED_QUALITY, "16", nullptr},
    {10, 18, false, FW_NORMAL, NONANTIALIASED_QUALITY, "25", nullptr},
    {11, 20, false, FW_NORMAL, NONANTIALIASED_QUALITY, "25", nullptr},
    {0, 50, true, FW_EXTRABOLD, DEFAULT_QUALITY, "Large", nullptr},
    {2, 11, true, FW_NORMAL, DEFAULT_QUALITY, nullptr, "Create Small Font error:%u, font:%s, height:%d\n"},
    {4, 13, true, FW_SEMIBOLD, DEFAULT_QUALITY, nullptr,
     "Create Middle bold Font error:%u, font:%s, height:%d\n"},
    {3, 11, true, FW_SEMIBOLD, DEFAULT_QUALITY, nullptr,
     "Create Small bold Font error:%u, font:%s, height:%d\n"},
    {6, 30, true, FW_BOLD, DEFAULT_QUALITY, nullptr, "Create 30 bold Font error:%u, font:%s, height:%d\n"},
    {14, 20, true, FW_BOLD, DEFAULT_QUALITY, nullptr, "Create 20 bold Font error:%u, font:%s, height:%d\n"},
};

std::string FontFailureMessage(const FontSpec& spec, HRESULT result, const D3DXFONT_DESCA& desc) {
    char text[512];
    const unsigned code = static_cast<unsigned>(result);
    const char* face = desc.FaceName;
    // Tested first because rows with their own message leave name null, and the branches for
    // single error codes below print name.
    if (spec.message) {
        std::snprintf(text, sizeof(text), spec.message, code, face, desc.Height);
    } else if (result == E_OUTOFMEMORY) {
        std::snprintf(text, sizeof(text), "E_OUTOFMEMORY  Create %s Font error:%u, font:%s, height:%d\n",
                      spec.name, code, face, desc.Height);
    } else if (result == D3DERR_INVALIDCALL) {
        std::snprintf(text, sizeof(text),
                      spec.index == 7 ? "D3DERR_INVLIDCALL  Create %s Font error:%u, font:%s, height:%d\n"
                                      : "D3DERR_INVALIDCALL  Create %s Font error:%u, font:%s, height:%d\n",
                      spec.name, code, face, desc.Height);
    } else if (result == D3DXERR_INVALIDDATA) {
        std::snprintf(text, sizeof(text), "D3DXERR_INVALIDDATA Create %s Font Error:%u, font:%s, height:%d\n",
                      spec.name, code, face, desc.Height);
    } else {
        std::snprintf(
            text, sizeof(text),
            "D3DXCreateFont Error:%u, font:%s, height:%d width:%d, bold:%d, charset:%d, fontname:%s \n", code,
            face, desc.Height, static_cast<int>(desc.Width), static_cast<int>(desc.Weight),
            static_cast<int>(desc.CharSet), face);
    }
    return text;
}

std::string FontProgramFolder() {
    // Without an engine the folder comes from the module itself, so the word filter path can still
    // be built.
    Halix3DClass* engine = Halix3DClass::Get();
    return engine ? std::string(engine->GetModulePath()) : win32::GetModuleFolder();
}

// The sample texts of the height measures, in code page 949.
const std::string& FontHeightSample() {
    // Converted once and then shared. The target is 949 whatever code page the system uses.
    static const std::string s_Sample = win32::Utf8ToCodePage("qQyY뿔", kFontCodePage);
    return s_Sample;
}

const std::string& FontLineSample() {
    static const std::string s_Sample = win32::Utf8ToCodePage("qQ가빪뿖", kFontCodePage);
    return s_Sample;
}

// Bytes of the character at text[i]: 2 for a lead byte with a trail byte after it, else 1.
size_t FontCharBytes(const char* text, size_t i, size_t length) {
    const bool lead = (static_cast<unsigned char>(text[i]) & 0x80) != 0;
    // A lead byte that ends the string counts as one byte, so a loop stepping by this result lands
    // on the terminator and never beyond it.
    return lead && i + 1 < length ? 2 : 1;
}

// Replaces whatever out held. The input must end in a zero unit, as no length is passed.
void FontUtf16ToUtf8(const char16_t* text, std::string& out) {
    out.clear();
    for (size_t i = 0; text[i]; ++i) {
        uint32_t c = text[i];
        // Looking at text[i + 1] stays inside the string: after a high surrogate in last place it
        // reads the terminator, which fails the range test. The pair D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Half of a surrogate pair has no UTF-8 form, so it becomes a question mark and still
            // counts as one character in the measured width.
            c = '?';
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+AC00 becomes EA B0 80.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

}  // namespace

// A factory installed here replaces CreateD3DXFace. CreateFonts reads it while the constructor
// runs, so it has to be in place before the FontClass is built to affect those fonts.
Hook<FontClass::FaceFactory>& FontClass::FaceFactorySeam() {
    static Hook<FaceFactory> s_Factory{"FontClass.faceFactory", HookSeam{}};
    return s_Factory;
}

void FontClass::SetChannelServerCheck(std::function<bool()> check) {
    FontChannelServerCheck() = std::move(check);
}

FontClass::FontClass(int32_t languageIndex) : m_LanguageIndex(languageIndex) {
    s_pInstance = this;
    const bool koreanSystem = win32::GetACP() == kFontCodePage;
    // The interface text is 949 bytes even where the system code page differs, so there the code
    // page is stated here and to the sprite queue. This has to come before LoadWordFilter, which
    // hands m_CodePage to the filter.
    if (!koreanSystem) {
        m_CodePage = kFontCodePage;
        if (Halix3DClass* engine = Halix3DClass::Get())
            if (HalixSpriteQueue* queue = engine->GetSpriteQueue()) queue->SetTextCodePage(kFontCodePage);
    }

    LoadWordFilter(FontProgramFolder() + "\\data\\curse.cdf");

    std::string tableFace = GameText(0);
    // Text 0 of the game table names the face, with a built-in fallback for most indices when it
    // is empty. Index 3 ignores the table, and an index outside 0 to 5 takes the table's name even
    // if empty. Only indices 2 and 4 change the charset, and only off a 949 system.
    switch (languageIndex) {
        case 0:
        case 1:
            m_FaceName = tableFace.empty() ? win32::Utf8ToCodePage("굴림", kFontCodePage) : tableFace;
            break;
        case 2:
            m_FaceName = tableFace.empty() ? "MS UI Gothic" : tableFace;
            if (!koreanSystem) m_CharSet = SHIFTJIS_CHARSET;
            break;
        case 3:
            m_FaceName = "zeravV3";
            break;
        case 4:
            m_FaceName = tableFace.empty() ? "PMingLiU" : tableFace;
            if (!koreanSystem) m_CharSet = CHINESEBIG5_CHARSET;
            break;
        case 5:
            m_FaceName = tableFace.empty() ? "Tahoma" : tableFace;
            break;
        default:
            m_FaceName = tableFace;
            break;
    }

    float fontWidth = 0.0f;
    if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance())
        fontWidth = variables->GetFloat("FontWidth");
    // The fraction is cut, so 6.9 gives 6. A missing variable manager, zero or a negative value
    // gives 0, the mapper's own choice of width.
    m_FontWidth = fontWidth > 0.0f ? static_cast<int>(fontWidth) : 0;

    m_AllCreated = CreateFonts();
    // After a failure the edit font stays undescribed; CreateOneFont has by then told the player
    // and raised g_bQuitGame.
    if (!m_AllCreated) return;

    // The hidden edit windows draw with the interface's own text code, so the GDI font is only
    // described here; there is nothing to fail.
    m_SmallFont.charSet = m_CharSet;
    m_SmallFont.face = m_FaceName;
}

FontClass::~FontClass() {
    for (auto& face : m_Faces) face.reset();
    m_pWordFilter.reset();
    m_Pending.clear();
    // Cleared last, and only if no newer FontClass has taken the pointer over.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Stops at the first font that fails, so the player sees one message box instead of one per font.
// The slots not reached stay null, and GetFace returns null for them.
bool FontClass::CreateFonts() {
    const Hook<FaceFactory>& seam = FaceFactorySeam();
    FaceFactory factory = seam ? static_cast<const FaceFactory&>(seam) : FaceFactory(CreateD3DXFace);
    for (const FontSpec& spec : kFontSpecs)
        if (!CreateOneFont(spec.index, factory)) return false;
    return true;
}

bool FontClass::CreateOneFont(int index, const FaceFactory& factory) {
    const FontSpec* spec = nullptr;
    for (const FontSpec& candidate : kFontSpecs)
        if (candidate.index == index) spec = &candidate;
    // An index without a row fails quietly, with no report and no quit flag.
    if (!spec) return false;

    D3DXFONT_DESCA desc;
    desc.Height = spec->height;
    desc.Width = spec->usesFontWidth ? static_cast<UINT>(m_FontWidth) : 0;
    desc.Weight = spec->weight;
    desc.MipLevels = 0;
    desc.Italic = 0;
    desc.CharSet = static_cast<BYTE>(m_CharSet);
    desc.OutputPrecision = 0;
    desc.Quality = spec->quality;
    desc.PitchAndFamily = 0;
    std::strncpy(desc.FaceName, m_FaceName.c_str(), sizeof(desc.FaceName) - 1);

    HRESULT result = E_FAIL;
    std::unique_ptr<UIFontFace> face = factory(desc, &result);
    if (face && SUCCEEDED(result)) {
        m_Faces[index] = std::move(face);
        return true;
    }
    // An installed factory may return no face and still leave a success code; the report below
    // needs a failure code to print.
    if (SUCCEEDED(result)) result = E_FAIL;
    std::string message = FontFailureMessage(*spec, result, desc);
    ClientLog("fonts: %s", message.c_str());
    SendBugReport(0, "create font failed", message);
    // The player sees game text 80, while the detailed message goes only to the log and the bug
    // report. The box blocks, so the quit flag is raised once it is closed.
    win32::MessageBox(g_hWnd, GameText(kFontFailureTextId), "Font Create", MB_OK);
    g_bQuitGame = true;
    return false;
}

// Direct3D can't reset a device while fonts still hold their video memory, so this must reach
// every face before the reset and OnResetDevice after it. Empty slots are skipped, but the call is
// counted even when no face exists.
void FontClass::OnLostDevice() {
    ++m_LostCalls;
    for (auto& face : m_Faces)
        if (face) face->OnLostDevice();
}

void FontClass::OnResetDevice() {
    ++m_ResetCalls;
    for (auto& face : m_Faces)
        if (face) face->OnResetDevice();
}

// Returns null for an index out of range, for the reserved kNoFontIndex and for a slot whose font
// was not created, so callers need only one test. m_Faces keeps ownership; don't delete the
// result.
UIFontFace* FontClass::GetFace(int fontIndex) const {
    if (fontIndex < 0 || fontIndex >= kFontSlots || fontIndex == kNoFontIndex) return nullptr;
    return m_Faces[fontIndex].get();
}

ID3DXFont* FontClass::GetFont(int fontIndex) const {
    UIFontFace* face = GetFace(fontIndex);
    return face ? face->GetD3DXFont() : nullptr;
}

// Sets the colour that GetColor packs for DrawTextDirect. The queued calls take theirs as an
// argument and ignore this one.
void FontClass::SetColor(int alpha, int red, int green, int blue) {
    m_ColorA = alpha;
    m_ColorR = red;
    m_ColorG = green;
    m_ColorB = blue;
}

uint32_t FontClass::GetColor() const {
    // Only the low eight bits of each part count, so 256 wraps to 0 instead of being clamped.
    // Alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000.
    return (static_cast<uint32_t>(m_ColorA & 0xFF) << 24) | (static_cast<uint32_t>(m_ColorR & 0xFF) << 16) |
           (static_cast<uint32_t>(m_ColorG & 0xFF) << 8) | static_cast<uint32_t>(m_ColorB & 0xFF);
}

// There is one saved colour, not a stack: a second push before the pop overwrites the first.
// PopColor leaves the saved values in place, so popping twice restores the same colour.
void FontClass::PushColor() {
    m_SavedA = m_ColorA;
    m_SavedR = m_ColorR;
    m_SavedG = m_ColorG;
    m_SavedB = m_ColorB;
}

void FontClass::PopColor() {
    m_ColorA = m_SavedA;
    m_ColorR = m_SavedR;
    m_ColorG = m_SavedG;
    m_ColorB = m_SavedB;
}

void FontClass::LoadWordFilter(const std::string& path) {
    m_pWordFilter = std::make_unique<CCurseFilter>();
    // Set before Load so that the filter knows the code page when it reads the file. A failed load
    // is reported through HalixException with the path.
    m_pWordFilter->SetCodePage(m_CodePage);
    if (!m_pWordFilter->Load(path)) HalixException(10, path, "no function info", "Text/Fontcls", 3527);
}

// Takes a reference that can be written to, so a caller that needs its text unchanged passes a
// copy, as ValidateNameWithLimit does. Without a filter no word counts as a curse.
bool FontClass::IsCurseWord(std::string& text) const {
    return m_pWordFilter && m_pWordFilter->Check(text) != 0;
}

// Turns the callers' alignment keys into DrawText flags. Key 8 and unknown keys both come to 0,
// because DT_TOP and DT_LEFT are zero: top left, without wrapping.
uint32_t FontClass::GetFormatFlags(int alignKey) {
    switch (alignKey) {
        case 1:
            return DT_VCENTER;
        case 2:
            return DT_VCENTER | DT_SINGLELINE;
        case 3:
        case 6:
            return DT_CENTER | DT_VCENTER | DT_WORDBREAK;
        case 4:
            return DT_CENTER | DT_SINGLELINE;
        case 5:
            return DT_WORDBREAK | DT_EDITCONTROL;
        case 7:
            return DT_RIGHT | DT_VCENTER;
        case 8:
            return DT_TOP | DT_LEFT;
        default:
            return 0;
    }
}

// The common end of the queued rectangle calls. A missing face or null text drops the request
// without a report.
void FontClass::QueueText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                          uint32_t drawFlags, const char* text, bool checkShadowVariable) {
    UIFontFace* face = GetFace(fontIndex);
    if (!face || !text) return;
    if (checkShadowVariable) {
        // Only a value of exactly 1 switches the shadow on, and it then replaces the caller's
        // drawFlags outright. Any other value leaves them as passed.
        if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance())
            if (variables->GetFloat("FontShadow") == 1.0f) drawFlags = kDrawShadow;
    }
    GetUI2DBatcher().AddText(face, text, colour, rect, GetFormatFlags(alignKey), drawFlags, layer);
}

void FontClass::DrawTextInRect(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                               uint32_t drawFlags, const char* text) {
    if (!m_Enabled || !text) return;
    const size_t length = std::strlen(text);
    // Empty text and text over kMaxTextBytes are dropped whole, not shortened.
    if (length < 1 || length > kMaxTextBytes) return;
    QueueText(fontIndex, rect, alignKey, colour, layer, drawFlags, text, true);
}

void FontClass::DrawTextInRectARGB(int fontIndex, const char* text, const RECT& rect, int alpha, int red,
                                   int green, int blue, int alignKey, int layer, uint32_t drawFlags) {
    const uint32_t colour = (static_cast<uint32_t>(alpha & 0xFF) << 24) |
                            (static_cast<uint32_t>(red & 0xFF) << 16) |
                            (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF);
    // Passing false keeps the caller's drawFlags whatever FontShadow says. This path also goes
    // around DrawTextInRect, so m_Enabled and the length limit don't apply to it.
    QueueText(fontIndex, rect, alignKey, colour, layer, drawFlags, text, false);
}

void FontClass::PutStringToRectFormatted(int fontIndex, const RECT& rect, int alignKey, uint32_t colour,
                                         int layer, const char* format, va_list args) {
    if (!m_Enabled || !format || !*format) return;
    // The limit is on the format itself, before expansion. A format over it is not drawn: its
    // first 255 expanded bytes go into a bug report. Each path uses args only once, as a va_list
    // can't be read again after vsnprintf.
    if (std::strlen(format) > kMaxTextBytes) {
        char body[256];
        std::vsnprintf(body, sizeof(body), format, args);
        SendBugReport(472, "PutStringToRect Err", body);
        return;
    }
    // The member buffer is shared with PutStringToRectText and overwritten by the next call, so no
    // argument may point into it.
    std::vsnprintf(m_FormatBuffer, sizeof(m_FormatBuffer), format, args);
    DrawTextInRect(fontIndex, rect, alignKey, colour, layer, kDrawShadow, m_FormatBuffer);
}

void FontClass::PutStringToRect(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                                const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutStringToRectFormatted(fontIndex, rect, alignKey, colour, layer, format, args);
    va_end(args);
}

void FontClass::PutWholeStringToRect(int fontIndex, const RECT& rect, int alignKey, int layer,
                                     const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutStringToRectFormatted(fontIndex, rect, alignKey, kWhite, layer, format, args);
    va_end(args);
}

void FontClass::PutStringToRectText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                                    const char* text) {
    if (!m_Enabled || !text || !*text) return;
    // Copied through "%s", so a percent sign in the text is drawn as it stands and needs no
    // escaping.
    std::snprintf(m_FormatBuffer, sizeof(m_FormatBuffer), "%s", text);
    DrawTextInRect(fontIndex, rect, alignKey, colour, layer, kDrawShadow, m_FormatBuffer);
}

// Expects finished text, not a format. It builds a 20-pixel-high line from x to the right edge of
// the viewport, clips it and draws it in white through DrawTextInRect.
void FontClass::PutStringFormatted(int fontIndex, int x, int y, int layer, const char* text) {
    m_LastFontIndex = fontIndex;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const float viewportWidth = batcher.GetViewportWidth();
    const float viewportHeight = batcher.GetViewportHeight();
    RECT rect{x, y, static_cast<LONG>(viewportWidth), y + 20};
    // Leaves early for a line wholly above the viewport; the next test does the same for one that
    // starts past the right or bottom edge.
    if (rect.right + 1 <= 0 || y + 21 <= 0) return;
    if (!(static_cast<float>(x) < viewportWidth) || !(static_cast<float>(y) < viewportHeight)) return;
    if (static_cast<float>(rect.right + 1) >= viewportWidth - 1.0f)
        rect.right = static_cast<LONG>(viewportWidth) - 2;
    // Keeps the rectangle inside the viewport. With a height of 600, y = 590 gives a bottom of
    // 610; 611 is not below 599, so the bottom becomes 598.
    if (static_cast<float>(y + 21) >= viewportHeight - 1.0f)
        rect.bottom = static_cast<LONG>(viewportHeight) - 2;
    // Moves the start to the edge instead of cutting glyphs: text placed at x = -30 begins at 0.
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    if (rect.left < rect.right && rect.top < rect.bottom)
        DrawTextInRect(fontIndex, rect, 1, kWhite, layer, kDrawShadow, text);
}

void FontClass::PutString(int fontIndex, int x, int y, int layer, const char* format, ...) {
    if (!m_Enabled || !format) return;
    // A local buffer, so an argument may point into m_FormatBuffer or m_PrintfBuffer. Longer
    // results are cut to fit.
    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    PutStringFormatted(fontIndex, x, y, layer, text);
}

void FontClass::PutStringText(int fontIndex, int x, int y, int layer, const char* text) {
    if (!m_Enabled || !text) return;
    char bounded[kTextBufferSize];
    std::snprintf(bounded, sizeof(bounded), "%s", text);
    PutStringFormatted(fontIndex, x, y, layer, bounded);
}

void FontClass::PrintfAt(int fontIndex, int x, int y, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_PrintfBuffer, sizeof(m_PrintfBuffer), format, args);
    va_end(args);
    // PutStringText copies the result with "%s", so percent signs produced by the formatting
    // aren't expanded a second time. It also makes the m_Enabled test.
    PutStringText(fontIndex, x, y, 3, m_PrintfBuffer);
}

void FontClass::DrawTextDirect(int fontIndex, const RECT& rect, int alignKey, const char* format, ...) {
    if (!m_Enabled || !format) return;
    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_LastFontIndex = fontIndex;
    const uint32_t flags = GetFormatFlags(alignKey);
    UIFontFace* face = GetFace(fontIndex);
    if (!face) return;
    // Goes to the batcher's DrawTextNow instead of its queue, with the colour from SetColor, and
    // has no layer to order it by.
    GetUI2DBatcher().DrawTextNow(face, text, rect, flags, GetColor());
}

void FontClass::PutQueuedString(const FontTextEntry& entry) {
    PutStringText(entry.fontIndex, entry.x, entry.y, 3, entry.text.c_str());
}

void FontClass::PutQueuedStringLayer(const FontTextLayerEntry& entry) {
    PutStringText(entry.fontIndex, entry.x, entry.y, entry.layer, entry.text.c_str());
}

void FontClass::FlushQueuedStrings() {
    // Pending strings use font 0 on layer 1. The list is emptied even while drawing is disabled,
    // so old strings don't appear when it is enabled again.
    for (const HalixText& entry : m_Pending) PutStringText(0, entry.x, entry.y, 1, entry.text.c_str());
    m_Pending.clear();
}

void FontClass::DrawWorldText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour,
                              const D3DXVECTOR3& offset, const D3DXVECTOR3& position, const char* text,
                              HalixTexture* background) {
    // Checks only the face and the text; m_Enabled and the FontShadow variable play no part in
    // world text, which is outlined.
    UIFontFace* face = GetFace(fontIndex);
    if (!face || !text) return;
    GetUI2DBatcher().AddWorldText(face, text, colour, rect, rect.left, rect.top, GetFormatFlags(alignKey),
                                  offset, position, 0.0f, 1.0f, kDrawOutline, background);
}

bool FontClass::MeasureText(const char* text, SIZE* size, int fontIndex) const {
    if (!size) return false;
    // Both sides start at -1 and change only on success. GetTextWidth and the height methods
    // ignore the returned bool and rely on this to report failure as -1.
    size->cx = size->cy = -1;
    UIFontFace* face = GetFace(fontIndex);
    if (!text || !face) return false;
    const size_t length = std::strlen(text);
    if (length >= kMaxMeasureBytes) return false;
    // The face fills a local, so a measurement that fails halfway can't disturb the -1 values.
    SIZE measured{};
    if (!face->GetTextExtent(text, static_cast<int>(length), &measured)) return false;
    *size = measured;
    return true;
}

int FontClass::GetTextWidth(const char* text, int fontIndex) const {
    SIZE size;
    MeasureText(text, &size, fontIndex);
    return size.cx;
}

// The last parameter is ignored; this is GetTextWidth with the arguments in another order.
int FontClass::GetStringWidth(int fontIndex, const char* text, int) const {
    return GetTextWidth(text, fontIndex);
}

// Goes from UTF-16 through UTF-8 to code page bytes, because the faces measure bytes. Null text
// gives -1, like any other failure.
int FontClass::GetWideTextWidth(const char16_t* text, int fontIndex) const {
    if (!text) return -1;
    std::string utf8;
    FontUtf16ToUtf8(text, utf8);
    // m_CodePage can be 0, since the constructor assigns it only off a 949 system; 949 is then the
    // right target.
    std::string bytes = win32::Utf8ToCodePage(utf8, m_CodePage ? m_CodePage : kFontCodePage);
    if (bytes.size() >= kTextBufferSize) {
        // Whole characters that fit the conversion buffer.
        size_t kept = 0;
        while (kept < bytes.size()) {
            const size_t next = kept + FontCharBytes(bytes.c_str(), kept, bytes.size());
            // One byte stays free for the terminator. A two-byte character that would need that
            // byte is left out whole, so no lone lead byte is measured.
            if (next > kTextBufferSize - 1) break;
            kept = next;
        }
        bytes.resize(kept);
    }
    return GetTextWidth(bytes.c_str(), fontIndex);
}

int FontClass::GetFontHeight(int fontIndex) const {
    SIZE size;
    // The sample mixes tall letters, descenders and a Hangul syllable, so the height covers both
    // scripts. The result is -1 if the font is missing.
    MeasureText(FontHeightSample().c_str(), &size, fontIndex);
    return size.cy;
}

int FontClass::GetLineHeight(int fontIndex) const {
    SIZE size;
    MeasureText(FontLineSample().c_str(), &size, fontIndex);
    return size.cy;
}

// The first prefix that reaches the width, not the longest that stays within it; a two-byte character
// is measured with its lead byte only.
int FontClass::GetFitCount(int fontIndex, const char* text, int width) const {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    if (length >= kTextBufferSize) return 0;
    UIFontFace* face = GetFace(fontIndex);
    if (!face) return 0;
    SIZE size{};
    if (!face->GetTextExtent(text, static_cast<int>(length), &size)) return 0;
    // Text that fits is returned whole, so the loop runs only for text wider than the limit.
    if (size.cx <= width) return static_cast<int>(length);
    // With 8 pixels per letter and a width of 20, "abcd" measures 0, 8, 16 and then 24, so the
    // result is 3. Starting over from the first byte each time makes the cost grow with the square
    // of the length.
    for (size_t k = 0; k < length;) {
        const bool lead = (static_cast<unsigned char>(text[k]) & 0x80) != 0;
        if (!face->GetTextExtent(text, static_cast<int>(lead ? k + 1 : k), &size)) return 0;
        if (size.cx >= width) return static_cast<int>(k);
        k += lead ? 2 : 1;
    }
    return 0;
}

// Whole characters only: a lead byte is never left without its trail byte.
int FontClass::FitTextToWidth(int fontIndex, const char* text, int limit) const {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    if (length == 0 || length >= kTextBufferSize) return 0;
    UIFontFace* face = GetFace(fontIndex);
    if (!face) return 0;
    SIZE size{};
    if (!face->GetTextExtent(text, static_cast<int>(length), &size)) return 0;
    if (size.cx <= limit) return static_cast<int>(length);
    // A single-byte character that reaches the limit is included, a two-byte one is not. With a
    // limit of 20, "abcd" at 8 pixels a letter gives 3, while two Hangul syllables of 16 pixels
    // give 2 bytes, the first syllable.
    for (size_t end = 0; end < length;) {
        const size_t bytes = FontCharBytes(text, end, length);
        // A measurement that fails partway returns the characters accepted so far instead of 0.
        if (!face->GetTextExtent(text, static_cast<int>(end + bytes), &size)) return static_cast<int>(end);
        if (size.cx >= limit) return static_cast<int>(bytes > 1 ? end : end + bytes);
        end += bytes;
    }
    return static_cast<int>(length);
}

// Writes the amount with a comma between thousands and returns the number of commas. Zero gives
// "0"; a negative amount leaves out empty, and both return 0.
int FontClass::FormatMoney(std::string& out, int64_t amount) {
    out.clear();
    if (amount <= 0) {
        if (amount == 0) out = "0";
        return 0;
    }
    int groups = 0;
    char piece[16];
    // Takes three digits at a time from the right and puts each piece in front. 1234567 gives
    // ",567", then ",234", then "1", so the text is "1,234,567" and the result 2. Inner groups are
    // padded with zeros, so 1005 becomes "1,005".
    while (amount > 0) {
        const int64_t quotient = amount / 1000;
        const int remainder = static_cast<int>(amount % 1000);
        if (quotient > 0) {
            std::snprintf(piece, sizeof(piece), ",%03d", remainder);
            ++groups;
        } else {
            std::snprintf(piece, sizeof(piece), "%d", remainder);
        }
        out.insert(0, piece);
        amount = quotient;
    }
    return groups;
}

// Doubles each percent sign so that the text survives one pass through a printf-style call: "50%"
// becomes "50%%". Comparing single bytes is enough, since '%' is below the trail byte range of
// code page 949.
std::string FontClass::EscapePercent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// Works in place; capacity is the size of the whole buffer, terminator included. Text with no
// terminator inside capacity, or of kEscapeBufferSize bytes or more, is left unchanged.
void FontClass::EscapePercent(char* text, size_t capacity) {
    if (!text || capacity == 0) return;
    const size_t length = strnlen(text, capacity);
    if (length >= kEscapeBufferSize || length >= capacity) return;
    // Twice the length limit, enough even for text made only of percent signs.
    char escaped[kEscapeBufferSize * 2];
    size_t used = 0;
    for (size_t i = 0; i < length;) {
        const size_t bytes = text[i] == '%' ? 1 : FontCharBytes(text, i, length);
        const size_t written = text[i] == '%' ? 2 : bytes;
        // Stops before a piece that wouldn't fit with the terminator, so neither an escape nor a
        // two-byte character is split. "50%" with a capacity of 4 needs 2 + 2 + 1 = 5 bytes at the
        // sign and ends as "50".
        if (used + written + 1 > capacity) break;
        if (text[i] == '%') {
            escaped[used++] = '%';
            escaped[used++] = '%';
        } else {
            std::memcpy(escaped + used, text + i, bytes);
            used += bytes;
        }
        i += bytes;
    }
    std::memcpy(text, escaped, used);
    text[used] = '\0';
}

// Maps a size code to a slot of kFontSpecs. Bold matters only up to 15 and at 20; codes 16, 18, 30
// and 50 have one font each, and an unlisted code gets the small font 2.
int FontClass::GetFontIndexBySize(int sizeCode, bool bold) {
    switch (sizeCode) {
        case 0:
        case 11:
        case 12:
            return bold ? 3 : 2;
        case 13:
        case 14:
        case 15:
            return bold ? 7 : 8;
        case 16:
            return 9;
        case 18:
            return 10;
        case 20:
            return bold ? 14 : 11;
        case 30:
            return 6;
        case 50:
            return 0;
        default:
            return 2;
    }
}

bool FontClass::HasSpace(const char* text) {
    return text && std::strchr(text, ' ') != nullptr;
}

// Empty text counts as all digits. ValidateNameWithLimit has already refused short names by the
// time it asks.
bool FontClass::IsAllDigits(const char* text) {
    if (!text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Looks only at single-byte characters, where ASCII letters and digits are allowed;
// HasBadDoubleByteChar judges the rest. True means the name is refused.
bool FontClass::HasBadSingleByteChar(const char* name) {
    if (!name || !*name) return false;
    const size_t length = std::strlen(name);
    const std::function<bool()>& channelCheck = FontChannelServerCheck();
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c & 0x80) {
            // Skips the trail byte too, which may have the value of an ASCII character and must
            // not be judged as one.
            ++i;
            continue;
        }
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) continue;
        // Outside the world, without an installed check, or when the check says no, an '@' is
        // refused like other punctuation.
        if (c == '@' && g_InWorldFlag && channelCheck && channelCheck()) return false;
        return true;
    }
    return false;
}

bool FontClass::HasBadDoubleByteChar(const char* name) {
    if (!name || !*name) return false;
    const size_t length = std::strlen(name);
    for (size_t i = 0; i < length; ++i) {
        const unsigned lead = static_cast<unsigned char>(name[i]);
        if (!(lead & 0x80)) continue;
        // A lead byte at the end of the name gets trail 0, which is below 0xA1 and so counts as
        // bad.
        const unsigned trail = i + 1 < length ? static_cast<unsigned char>(name[i + 1]) : 0;
        const unsigned code = lead * 256 + trail;
        // Accepts only the block of complete Hangul syllables, leads B0 to C8 with trails A1 to
        // FE. B0A1 passes; single Korean letters such as A4A1 do not.
        if ((code >= 0xA4A1 && code <= 0xA4FE) || lead < 0xB0 || lead > 0xC8 || trail < 0xA1 || trail > 0xFE)
            return true;
        ++i;
    }
    return false;
}

// Returns the code of the first check that fails, so the order decides which reason the player
// gets. Lengths are in bytes, and limit itself is still allowed.
int FontClass::ValidateNameWithLimit(const char* name, size_t limit) const {
    if (!name) return kNameNull;
    const size_t length = std::strlen(name);
    // Four bytes means four letters or two Hangul syllables.
    if (length < 4) return kNameTooShort;
    if (length > limit) return kNameTooLong;
    if (HasBadSingleByteChar(name)) return kNameBadSingleByte;
    // The filter takes a string it can write to, so it gets a copy and the later checks still see
    // the original name.
    std::string copy = name;
    if (IsCurseWord(copy)) return kNameCurseWord;
    if (HasBadDoubleByteChar(name)) return kNameBadDoubleByte;
    if (IsAllDigits(name)) return kNameAllDigits;
    return kNameOk;
}

int FontClass::ValidateName(const char* name) const {
    // 14 bytes hold seven Hangul syllables; ValidateLongName's 20 hold ten.
    return ValidateNameWithLimit(name, 14);
}

int FontClass::ValidateLongName(const char* name) const {
    return ValidateNameWithLimit(name, 20);
}
