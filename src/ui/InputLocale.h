#pragma once
// What the interface keeps of the input method: keyboard layout, language and code page, the
// candidate list (the system's UTF-16 record, as the input-method context hands it over) and the
// reading string of the Chinese phonetic input methods, which the game draws itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ime/Imm.h"
#include "platform/win32/WinDefs.h"

class InputLocale {
public:
    InputLocale();
    ~InputLocale();
    InputLocale(const InputLocale&) = delete;
    InputLocale& operator=(const InputLocale&) = delete;

    // The main window on creation and the edit windows on WM_INPUTLANGCHANGE.
    void OnInputLanguageChange(HWND window, WPARAM charset, LPARAM layout);
    // WM_IME_NOTIFY of an edit window; true for the candidate commands it handled.
    bool OnImeNotify(HWND window, WPARAM command, LPARAM lParam);

    // Texts in the locale's code page; 0 when absent or too long for the buffer.
    int GetReadingString(char* buffer, int size) const;
    int GetCandidate(uint32_t index, char* buffer, int size) const;
    uint32_t GetCandidateCount() const;
    uint32_t GetCandidatePageStart() const;
    uint32_t GetCandidatePageSize() const;
    // Korean lists answer the count, so that no row looks selected.
    uint32_t GetCandidateSelection() const;

    ime::HKL GetKeyboardLayout() const { return m_Layout; }
    uint16_t GetLanguage() const { return m_Language; }
    uint16_t GetPrimaryLanguage() const { return m_Language & 0x3FF; }
    uint16_t GetCodePage() const { return m_CodePage; }
    bool IsUnicodeIme() const { return m_UnicodeIme; }
    bool IsVerticalReading() const { return m_VerticalReading; }
    bool GetIndicatorFlag() const { return m_IndicatorFlag; }
    int32_t GetImeState() const { return m_ImeState; }
    const char* GetIndicatorText() const { return m_IndicatorText; }
    uint32_t GetImeId() const { return m_ImeId; }
    uint32_t GetImeVersionFlags() const { return m_ImeVersionFlags; }

    void IdentifyIme();
    // The identification rules on their own: the layout, the input method's file name, whether it
    // exports GetReadingString, and its file version words (most, least significant). Answers the id
    // (0 for an input method that is not a known Chinese one) and the version flags.
    static uint32_t IdentifyImeFrom(ime::HKL layout, const std::string& fileName, bool hasReadingExport,
                                    uint32_t versionMs, uint32_t versionLs, uint32_t* versionFlags);
    void LoadImeReadingFunctions(HWND window);
    void UpdateReadingString(HWND window);
    bool IsReadingHorizontal() const;
    void UpdateIndicator(HWND window);

    // The reading string as UTF-16; no input method of this platform exports one.
    void SetReadingStringForTesting(const std::u16string& reading) { m_Reading = reading; }

private:
    bool ReadCandidateHeader(uint32_t* words) const;

    std::u16string m_Reading;
    std::vector<uint8_t> m_Candidates;
    ime::HKL m_Layout = 0;
    uint16_t m_Language = 0;
    uint16_t m_CodePage = 1252;
    bool m_UnicodeIme = false;
    bool m_VerticalReading = false;
    bool m_IndicatorFlag = false;
    int32_t m_ImeState = 0;
    const char* m_IndicatorText = "";
    uint32_t m_ImeId = 0;
    uint32_t m_ImeVersionFlags = 0;
    // Exports of the input method's module; no input-method module is loaded on this platform.
    void* m_GetReadingString = nullptr;
    void* m_ShowReadingWindow = nullptr;
};

InputLocale& GetInputLocale();

// UTF-16 to a code page: without a buffer the bytes needed; 0 when the buffer is too small.
int WideToMultiByte(UINT codePage, const uint16_t* text, int length, char* buffer, int size);
uint8_t LanguageToCharset(uint16_t language);
UINT CharsetToCodePage(uint8_t charset);

// The input-method functions that were loaded by name from the system folder's imm32.dll.
// No such library exists on this platform, so the four functions stay null and the private
// reading-string path of old Chinese input methods is not taken.
class ZeravIME_IMM {
public:
    virtual ~ZeravIME_IMM() = default;
    void LoadImm32() {}
    bool HasLockFunctions() const { return false; }
};
