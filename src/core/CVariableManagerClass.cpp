/*
 * Keeps named text variables in a locked map and hands out direct pointers to the default ones.
 * The config file is read word by word, and its entries go through the same RegisterVariable as
 * the defaults, where the first registration of a name wins. LoadConfigFile therefore has to run
 * before RegisterDefaultCVariables for the file's text to take effect. Look-ups by name convert
 * the stored text, while the default handles read a cached float, so the two can differ. The
 * handles live in one process-wide record tied to the manager that last filled it.
 */
#include "core/CVariableManagerClass.h"

#include <locale.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "platform/win32/Paths.h"

namespace {

std::atomic<CVariableManagerClass*> g_VariableManager{nullptr};
CDefaultCVariables g_Defaults;
// The manager whose records the handles point at; they are dropped with it.
const CVariableManagerClass* g_DefaultsOwner = nullptr;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// strtod_l takes the decimal point from this locale, so "1.5" converts alike where the process
// locale uses a comma. It is created on the first call and kept for the whole run.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

constexpr size_t kMaxWord = 1023;
// config.cfg holds a few dozen short entries; anything past this is not a settings file.
constexpr size_t kMaxConfigBytes = 1 << 20;

bool IsConfigWordBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the next word of text from *pos, at most kMaxWord bytes; the rest of a longer word is
// skipped. A word ends for good at a NUL byte, as the C string it used to be.
bool ReadConfigWord(std::string_view text, size_t* pos, std::string& word, std::string_view path) {
    word.clear();
    size_t i = *pos;
    while (i < text.size() && IsConfigWordBreak(text[i])) ++i;
    // Only blanks were left, so there is no word. A word that begins with a NUL byte is different:
    // it returns true with an empty string.
    if (i == text.size()) {
        *pos = i;
        return false;
    }
    bool cut = false;
    bool overlong = false;
    for (; i < text.size() && !IsConfigWordBreak(text[i]); ++i) {
        // Bytes after a NUL are still consumed, just not stored: "ab\0cd" yields "ab", and the
        // next read starts after the "d".
        if (text[i] == '\0') cut = true;
        if (cut) continue;
        if (word.size() == kMaxWord) {
            overlong = true;
            continue;
        }
        word.push_back(text[i]);
    }
    *pos = i;
    if (overlong)
        ClientLogOnce("config.cfg.word", "config file %.*s: a word longer than %zu bytes was cut",
                      static_cast<int>(path.size()), path.data(), kMaxWord);
    return true;
}

}  // namespace

// Measures by hand the longest plain decimal prefix and passes only that to strtod_l, which would
// otherwise also accept hexadecimal, infinity and NaN. "12abc" gives 12 and "0x10" gives 0,
// because the scan stops at the "x".
double CrtAtof(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point are enough, so ".5" and "5." convert, while "-", "." and
    // "inf" give 0.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // An exponent counts only when a digit follows it: "2e3" is 2000, but "2e+" ends before
        // the "e" and gives 2.
        if (e < text.size() && IsDigit(text[e])) {
            i = e;
            while (i < text.size() && IsDigit(text[i])) ++i;
        }
    }
    // The copy supplies the terminating NUL that strtod_l needs; a string_view need not have one.
    std::string number(text.substr(start, i - start));
    return strtod_l(number.c_str(), nullptr, CLocale());
}

CVariable::CVariable(std::string_view name, std::string_view text) : m_Name(name) {
    SetText(text);
}

// Sets text and cached float together. SetValue changes only the float, so GetFloat and GetString
// don't see what it wrote.
void CVariable::SetText(std::string_view text) {
    m_Text.assign(text);
    m_Value = static_cast<float>(CrtAtof(m_Text));
}

CVariableManagerClass::~CVariableManagerClass() {
    if (g_DefaultsOwner == this) {
        g_Defaults = CDefaultCVariables();
        g_DefaultsOwner = nullptr;
    }
    CVariableManagerClass* self = this;
    // Clears the process-wide pointer only if it still names this manager; one installed since
    // then stays.
    g_VariableManager.compare_exchange_strong(self, nullptr);
}

CVariableManagerClass* CVariableManagerClass::GetInstance() {
    return g_VariableManager.load();
}

void CVariableManagerClass::SetInstance(CVariableManagerClass* manager) {
    g_VariableManager.store(manager);
}

bool CVariableManagerClass::RegisterVariable(std::unique_ptr<CVariable> variable,
                                             std::unique_ptr<CVariable>* refused) {
    if (!variable) return false;
    std::lock_guard lock(m_Lock);
    auto it = m_Variables.find(variable->GetName());
    if (it != m_Variables.end()) {
        DebugTrace("Can't register variable %s, allready defined\n", variable->GetName().c_str());
        // Nothing has been moved out of the record yet, so it can go back whole. Without `refused`
        // it is destroyed on return, and raw pointers to it die with it.
        if (refused) *refused = std::move(variable);
        return false;
    }
    std::string name = variable->GetName();
    m_Variables.emplace(std::move(name), std::move(variable));
    return true;
}

// The lock covers the look-up only; what the caller does through the returned pointer runs outside
// it.
CVariable* CVariableManagerClass::FindVariable(std::string_view name) const {
    std::lock_guard lock(m_Lock);
    auto it = m_Variables.find(name);
    return it == m_Variables.end() ? nullptr : it->second.get();
}

float CVariableManagerClass::GetFloat(std::string_view name) const {
    std::lock_guard lock(m_Lock);
    auto it = m_Variables.find(name);
    return it == m_Variables.end() ? 0.0f : static_cast<float>(CrtAtof(it->second->m_Text));
}

std::string CVariableManagerClass::GetString(std::string_view name) const {
    std::lock_guard lock(m_Lock);
    auto it = m_Variables.find(name);
    return it == m_Variables.end() ? std::string() : it->second->m_Text;
}

void CVariableManagerClass::SetString(std::string_view name, std::string_view text) {
    std::lock_guard lock(m_Lock);
    auto it = m_Variables.find(name);
    if (it != m_Variables.end()) {
        // Changes the record in place rather than replacing it, so pointers from FindVariable and
        // the default handles stay valid.
        it->second->SetText(text);
        return;
    }
    m_Variables.emplace(std::string(name), std::make_unique<CVariable>(name, text));
}

void CVariableManagerClass::SetFloat(std::string_view name, float v) {
    // The longest finite float needs 47 characters here: a sign, 39 digits, the point and 6
    // decimals.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (ec != std::errc()) return;
    SetString(name, std::string_view(buf, static_cast<size_t>(end - buf)));
}

void CVariableManagerClass::LoadConfigFile(std::string_view path) {
    FILE* f = win32::OpenRegularFile(path);
    if (!f) return;
    // Read as it comes (a config file is a few hundred bytes), up to one byte past the limit.
    std::string text;
    char block[4096];
    size_t got = 0;
    while (text.size() <= kMaxConfigBytes && (got = std::fread(block, 1, sizeof block, f)) > 0)
        text.append(block, got);
    std::fclose(f);
    if (text.size() > kMaxConfigBytes) {
        ClientLogOnce("config.cfg.size", "config file %.*s is larger than %zu bytes; the rest is ignored",
                      static_cast<int>(path.size()), path.data(), kMaxConfigBytes);
        text.resize(kMaxConfigBytes);
    }
    std::string word, name, value;
    size_t pos = 0;
    while (ReadConfigWord(text, &pos, word, path)) {
        // Skips one word at a time until the keyword turns up, so stray words between entries do
        // no harm. The two words after it are taken as name and value whatever they are.
        if (word != "setvariable") continue;
        // An entry cut short by the end of the file is dropped.
        if (!ReadConfigWord(text, &pos, name, path) || !ReadConfigWord(text, &pos, value, path)) break;
        // If the file names a variable twice, the first entry stays, as the second is refused.
        RegisterVariable(std::make_unique<CVariable>(name, value));
    }
}

CVariable* CVariableManagerClass::KeepUnregistered(std::unique_ptr<CVariable> variable) {
    std::lock_guard lock(m_Lock);
    // Growing the vector moves the unique_ptrs, not the records they own, so pointers returned
    // earlier still hold.
    m_Unregistered.push_back(std::move(variable));
    return m_Unregistered.back().get();
}

CDefaultCVariables& DefaultCVariables() {
    return g_Defaults;
}

CDefaultCVariables& RegisterDefaultCVariables(CVariableManagerClass& manager) {
    // Gives the same text as SetFloat: 600 becomes "600.000000".
    auto fixed = [](float v) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
        return std::string(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    };
    struct Default {
        const char* name;
        std::string text;
        // Pointer to the member of CDefaultCVariables that receives this record's address.
        CVariable* CDefaultCVariables::*handle;
    };
    const Default defaults[] = {
        {"timeout", "65", &CDefaultCVariables::m_pTimeout},
        {"rate", "2500", &CDefaultCVariables::m_pRate},
        {"pushlatency", "-999", &CDefaultCVariables::m_pPushLatency},
        {"cl_nopred", "0", &CDefaultCVariables::m_pNoPred},
        {"cl_nodelta", "0", &CDefaultCVariables::m_pNoDelta},
        {"cl_upspeed", "200", &CDefaultCVariables::m_pUpSpeed},
        {"cl_forwardspeed", fixed(600.0f), &CDefaultCVariables::m_pForwardSpeed},
        {"cl_backspeed", fixed(160.0f), &CDefaultCVariables::m_pBackSpeed},
        {"cl_sidespeed", fixed(160.0f), &CDefaultCVariables::m_pSideSpeed},
        {"cl_movespeedkey", "1.5", &CDefaultCVariables::m_pMoveSpeedKey},
        {"cl_yawspeed", "50", &CDefaultCVariables::m_pYawSpeed},
        {"cl_pitchspeed", "50", &CDefaultCVariables::m_pPitchSpeed},
        {"cl_anglespeedkey", "0.5", &CDefaultCVariables::m_pAngleSpeedKey},
        {"softwaremode", "0", &CDefaultCVariables::m_pSoftwareMode},
        {"hardwaremode", "1", &CDefaultCVariables::m_pHardwareMode},
        {"multitexture", "0", &CDefaultCVariables::m_pMultiTexture},
        {"cameraclipenable", "1", &CDefaultCVariables::m_pCameraClipEnable},
        {"zfar", "11000", &CDefaultCVariables::m_pZFar},
        {"xsize", "800", &CDefaultCVariables::m_pXSize},
        {"ysize", "600", &CDefaultCVariables::m_pYSize},
        {"hangul.fnt", "1", &CDefaultCVariables::m_pHangulFnt},
        {"english.fnt", "1", &CDefaultCVariables::m_pEnglishFnt},
    };
    std::vector<std::unique_ptr<CVariable>> records;
    for (const Default& d : defaults) records.push_back(std::make_unique<CVariable>(d.name, d.text));

    for (size_t i = 0; i < records.size(); ++i) {
        const Default& d = defaults[i];
        // Taken before the move below, which leaves records[i] null.
        CVariable* record = records[i].get();
        std::unique_ptr<CVariable> refused;
        if (manager.RegisterVariable(std::move(records[i]), &refused))
            g_Defaults.*d.handle = record;
        else
            g_Defaults.*d.handle = manager.KeepUnregistered(std::move(refused));
    }
    manager.RegisterVariable(std::make_unique<CVariable>("WINDOWFULLSCREEN", "1"));
    // Lets this manager's destructor know that the handles point into it and must be reset.
    g_DefaultsOwner = &manager;
    return g_Defaults;
}
