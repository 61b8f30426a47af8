/*
 * Follows the input method of a window and holds its state for the interface to draw. A language
 * change stores layout, language and code page, which the later steps read; input-method
 * notifications refresh the candidate record, the reading string and the indicator. The candidate
 * record is kept as raw bytes and its header is decoded anew in each getter, while texts leave as
 * bytes of the current code page through WideToMultiByte. An input context is taken and released
 * within one method, so none is held between calls.
 */
#include "ui/InputLocale.h"

#include <cstring>

#include "platform/win32/CodePage.h"
#include "platform/win32/Crt.h"
#include "ui/CUIIMEManager.h"

namespace {

// Primary language ids, the low ten bits of a full id, as GetPrimaryLanguage gives them: 0x0412 &
// 0x3FF is 0x12.
constexpr uint16_t kLangChinese = 0x04;
constexpr uint16_t kLangJapanese = 0x11;
constexpr uint16_t kLangKorean = 0x12;
// The record starts with six 32-bit words (size, style, count, selection, page start, page size);
// the text offsets follow at byte 24.
constexpr size_t kCandidateHeaderWords = 6;

ZeravIME_IMM& InputLocaleImm() {
    static ZeravIME_IMM s_Imm;
    return s_Imm;
}

}  // namespace

InputLocale::InputLocale() {
    InputLocaleImm().LoadImm32();
    ime::InstallSdlTextInput();
}

InputLocale::~InputLocale() = default;

// The first call builds the object and so installs the SDL text input; later calls give the same
// object.
InputLocale& GetInputLocale() {
    static InputLocale s_Locale;
    return s_Locale;
}

// The low ten bits pick the charset; for Chinese the sublanguage above them decides too: 0x0404 >>
// 10 is 1 and gives 136, 0x0804 >> 10 is 2 and gives 134. An unlisted language gives 0, which
// CharsetToCodePage turns into 1252.
uint8_t LanguageToCharset(uint16_t language) {
    switch (language & 0x3FF) {
        case 0x01:
            return 178;
        case 0x02:
        case 0x19:
        case 0x22:
        case 0x23:
            return 204;
        case 0x04: {
            uint16_t sub = language >> 10;
            return sub == 1 ? 136 : sub == 2 ? 134 : 0;
        }
        case 0x05:
        case 0x0E:
        case 0x15:
        case 0x18:
        case 0x1A:
        case 0x1B:
        case 0x24:
        case 0x2F:
            return 238;
        case 0x08:
            return 161;
        case 0x0D:
            return 177;
        case 0x11:
            return 128;
        case 0x12:
            return 129;
        case 0x1E:
            return 222;
        case 0x1F:
            return 162;
        case 0x25:
        case 0x26:
        case 0x27:
            return 186;
        default:
            return 0;
    }
}

// Goes with LanguageToCharset: a charset added there needs a case here, or its texts are converted
// with 1252.
UINT CharsetToCodePage(uint8_t charset) {
    switch (charset) {
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 222:
            return 874;
        case 238:
            return 1250;
        default:
            return 1252;
    }
}

// No terminator is written, so the caller has to go by the returned count. A text that does not
// fit leaves the buffer untouched instead of being cut, which could split a double-byte character.
// An empty text also gives 0.
int WideToMultiByte(UINT codePage, const uint16_t* text, int length, char* buffer, int size) {
    if (!text || length < 0) return 0;
    std::string bytes = ime::Utf16ToCodePage(text, static_cast<size_t>(length), codePage);
    if (!buffer) return static_cast<int>(bytes.size());
    if (size < static_cast<int>(bytes.size())) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// Layout and language are stored first because the calls below read them. The low word of the
// layout is the language id: 0x04120412 gives 0x0412, then charset 129 and code page 949.
void InputLocale::OnInputLanguageChange(HWND window, WPARAM, LPARAM layout) {
    m_Layout = static_cast<ime::HKL>(layout);
    m_Language = LOWORD(static_cast<uintptr_t>(layout));
    m_CodePage = static_cast<uint16_t>(CharsetToCodePage(LanguageToCharset(m_Language)));
    m_UnicodeIme =
        (ime::ImmGetProperty(ime::GetKeyboardLayout(0), ime::IGP_PROPERTY) & ime::IME_PROP_UNICODE) != 0;
    UpdateIndicator(window);
    IdentifyIme();
    LoadImeReadingFunctions(window);
}

bool InputLocale::OnImeNotify(HWND window, WPARAM command, LPARAM) {
    switch (command) {
        case ime::IMN_OPENCANDIDATE:
            if (CUIIMEManager* manager = CUIIMEManager::GetInstance()) manager->Show();
            [[fallthrough]];
        case ime::IMN_CHANGECANDIDATE: {
            ime::HIMC context = ime::ImmGetContext(window);
            if (!context) return true;
            m_Reading.clear();
            // The first call only asks for the size, the second fetches the bytes. If the second
            // fails, the zero-filled buffer is dropped so that no getter takes it for a list.
            DWORD size = ime::ImmGetCandidateListW(context, 0, nullptr, 0);
            if (size > 0) {
                m_Candidates.assign(size, 0);
                if (ime::ImmGetCandidateListW(
                        context, 0, reinterpret_cast<ime::CANDIDATELIST*>(m_Candidates.data()), size) == 0)
                    m_Candidates.clear();
            }
            ime::ImmReleaseContext(window, context);
            return true;
        }
        case ime::IMN_CLOSECANDIDATE:
            m_Candidates.clear();
            if (CUIIMEManager* manager = CUIIMEManager::GetInstance()) manager->Hide();
            return true;
        case ime::IMN_SETCONVERSIONMODE:
        case ime::IMN_SETOPENSTATUS:
            UpdateIndicator(window);
            return false;
        case ime::IMN_PRIVATE:
            UpdateReadingString(window);
            return false;
        default:
            return false;
    }
}

int InputLocale::GetReadingString(char* buffer, int size) const {
    if (m_Reading.empty()) return 0;
    return WideToMultiByte(m_CodePage, reinterpret_cast<const uint16_t*>(m_Reading.data()),
                           static_cast<int>(m_Reading.size()), buffer, size);
}

// Needs all 24 header bytes. On false the caller's words stay unset, so the result must be tested
// before they are read; an empty record, as after a close, ends here and makes the counts 0.
bool InputLocale::ReadCandidateHeader(uint32_t* words) const {
    if (m_Candidates.size() < kCandidateHeaderWords * 4) return false;
    std::memcpy(words, m_Candidates.data(), kCandidateHeaderWords * 4);
    return true;
}

int InputLocale::GetCandidate(uint32_t index, char* buffer, int size) const {
    uint32_t header[kCandidateHeaderWords];
    if (!ReadCandidateHeader(header) || index >= header[2]) return 0;
    // The record comes from the input method: offsets and counts are checked against its size.
    size_t offsetAt = kCandidateHeaderWords * 4 + static_cast<size_t>(index) * 4;
    // For index 2 the offset stands at byte 24 + 2 * 4 = 32, so the record must hold at least 36
    // bytes.
    if (offsetAt + 4 > m_Candidates.size()) return 0;
    uint32_t offset;
    std::memcpy(&offset, m_Candidates.data() + offsetAt, 4);
    if (offset >= m_Candidates.size()) return 0;
    std::vector<uint16_t> text;
    // Offsets count bytes from the start of the record. The text ends at a zero unit or, without
    // one, at the record's end; testing at + 1 keeps both bytes of a unit inside.
    for (size_t at = offset; at + 1 < m_Candidates.size(); at += 2) {
        uint16_t unit;
        std::memcpy(&unit, m_Candidates.data() + at, 2);
        if (unit == 0) break;
        text.push_back(unit);
    }
    // A null buffer gives 0 here, not the needed size as in WideToMultiByte.
    if (!buffer) return 0;
    return WideToMultiByte(m_CodePage, text.data(), static_cast<int>(text.size()), buffer, size);
}

uint32_t InputLocale::GetCandidateCount() const {
    uint32_t header[kCandidateHeaderWords];
    return ReadCandidateHeader(header) ? header[2] : 0;
}

uint32_t InputLocale::GetCandidatePageStart() const {
    uint32_t header[kCandidateHeaderWords];
    return ReadCandidateHeader(header) ? header[4] : 0;
}

uint32_t InputLocale::GetCandidatePageSize() const {
    uint32_t header[kCandidateHeaderWords];
    return ReadCandidateHeader(header) ? header[5] : 0;
}

uint32_t InputLocale::GetCandidateSelection() const {
    uint32_t header[kCandidateHeaderWords];
    if (!ReadCandidateHeader(header)) return 0;
    return GetPrimaryLanguage() == kLangKorean ? header[2] : header[3];
}

// The id carries the version in its high word and the language in its low word: layout 0xE0080404
// with versionMs 0x00050001 gives 0x05010404. Without the reading export both file name and
// version must be on the lists; with it, a non-empty name and one of the three layouts are enough.
// The flags are 0 whenever the id is 0.
uint32_t InputLocale::IdentifyImeFrom(ime::HKL layout, const std::string& fileName, bool hasReadingExport,
                                      uint32_t versionMs, uint32_t versionLs, uint32_t* versionFlags) {
    if (versionFlags) *versionFlags = 0;
    if (layout != 0xE0080404u && layout != 0xE0090404u && layout != 0xE00E0804u) return 0;
    if (fileName.empty()) return 0;
    if (!hasReadingExport) {
        static const char* const kKnown[] = {"TINTLGNT.IME", "CINTLGNT.IME", "MSTCIPHA.IME", "PINTLGNT.IME",
                                             "MSSCIPYA.IME"};
        bool known = false;
        for (const char* name : kKnown) known = known || win32::CrtStricmp(fileName, name) == 0;
        if (!known) return 0;
    }
    uint32_t major = (versionMs >> 16) & 0xFF;
    uint32_t minor = versionMs & 0xFF;
    uint32_t version = major << 24 | minor << 16;
    uint16_t language = LOWORD(layout);
    if (!hasReadingExport) {
        auto is = [version](uint32_t a, uint32_t b) { return version == (a << 24 | b << 16); };
        bool accepted = false;
        if (language == 0x0404)
            accepted = is(4, 2) || is(4, 3) || is(4, 4) || is(5, 0) || is(5, 1) || is(5, 2) || is(6, 0);
        else if (language == 0x0804)
            accepted = is(4, 1) || is(4, 2) || is(5, 3);
        if (!accepted) return 0;
    }
    if (versionFlags) *versionFlags = versionLs & 0xFFFF;
    return language | version;
}

// The id is cleared first, so a layout without a file name ends with id 0. A null
// m_GetReadingString also leads to 0, because version 0.0 is on neither list.
void InputLocale::IdentifyIme() {
    m_ImeId = 0;
    m_ImeVersionFlags = 0;
    char fileName[1024] = {};
    if (ime::ImmGetIMEFileName(m_Layout, fileName, sizeof fileName - 1) == 0) return;
    // No version resources can be read for an input method here.
    m_ImeId = IdentifyImeFrom(m_Layout, fileName, m_GetReadingString != nullptr, 0, 0, &m_ImeVersionFlags);
}

// Both pointers are dropped before the layout is looked at, so none from an earlier layout stays.
void InputLocale::LoadImeReadingFunctions(HWND) {
    m_GetReadingString = nullptr;
    m_ShowReadingWindow = nullptr;
    char fileName[261] = {};
    if (ime::ImmGetIMEFileName(m_Layout, fileName, sizeof fileName - 1) == 0) return;
    // Input-method modules with reading-string exports do not exist on this platform.
}

// Identifies the input method again because the id decides whether a reading applies. With id 0 or
// no context the reading is cleared and m_VerticalReading keeps its value; a context that was
// obtained is released on that path too.
void InputLocale::UpdateReadingString(HWND window) {
    IdentifyIme();
    ime::HIMC context = ime::ImmGetContext(window);
    if (m_ImeId == 0 || !context) {
        m_Reading.clear();
        if (context) ime::ImmReleaseContext(window, context);
        return;
    }
    // Neither the export nor the private context data exist here: the reading string stays empty.
    m_Reading.clear();
    m_VerticalReading = !IsReadingHorizontal();
    ime::ImmReleaseContext(window, context);
}

// Two of the three layouts IdentifyImeFrom accepts are listed here, so of these only 0xE0080404
// with a known id gives false.
bool InputLocale::IsReadingHorizontal() const {
    if (m_Layout == 0xE00E0804u || m_Layout == 0xE0090404u || m_ImeId == 0) return true;
    // Traditional Chinese keeps its key mapping in the registry, which does not exist here.
    return false;
}

void InputLocale::UpdateIndicator(HWND window) {
    uint16_t primary = GetPrimaryLanguage();
    if (primary == kLangChinese) {
        bool simplified = (m_Language >> 10) == 2;
        m_IndicatorFlag = !simplified || m_ImeId == 0;
        m_IndicatorText = simplified ? "\xD6\xD0" : "\xA4\xA4";
    } else if (primary == kLangJapanese) {
        m_IndicatorFlag = true;
        m_IndicatorText = "\x82\xA0";
    } else if (primary == kLangKorean) {
        m_IndicatorFlag = false;
        m_IndicatorText = "\xC7\xD1";
    } else {
        m_IndicatorText = "En";
    }
    ime::HIMC context = ime::ImmGetContext(window);
    // Indicator text and flag are already done at this point; without a context only the state
    // falls back to 0.
    if (!context) {
        m_ImeState = 0;
        return;
    }
    bool isIme = ime::ImmIsIME(m_Layout);
    if (primary == kLangChinese) {
        DWORD conversion = 0, sentence = 0;
        ime::ImmGetConversionStatus(context, &conversion, &sentence);
        // For Chinese, 0 means no input method, 1 native conversion and 2 an input method outside
        // native conversion. The other languages use only 0 and 1, taken from the open status.
        m_ImeState = !isIme ? 0 : (conversion & ime::IME_CMODE_NATIVE) ? 1 : 2;
    } else {
        m_ImeState = isIme && ime::ImmGetOpenStatus(context) ? 1 : 0;
    }
    ime::ImmReleaseContext(window, context);
}
