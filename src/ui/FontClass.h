#pragma once
// The client's one text service: fourteen fonts of fixed pixel sizes (font index 0 to 14, no font at
// 5), the queued drawing of byte strings in code page 949 through the 2D batcher, measuring, money
// formatting, percent escaping, the font index for a nominal size and the check of player-chosen
// names. Main thread only; the formatting calls share buffers and are not reentrant.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClientLog.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"
#include "ui/CCurseFilter.h"
#include "ui/UIFontFace.h"

class HalixTexture;

// A text waiting for FlushQueuedStrings.
struct HalixText {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
};

// Texts handed by value to PutQueuedString and PutQueuedStringLayer.
struct FontTextEntry {
    int32_t fontIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
};

struct FontTextLayerEntry {
    int32_t fontIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 3;
    std::string text;
};

// The GDI font of the hidden edit windows: height 11, fixed pitch, the fonts' face and character set.
struct FontSmallGdiDesc {
    int height = 11;
    int charSet = DEFAULT_CHARSET;
    int pitchAndFamily = 0x31;
    std::string face;
};

class FontClass {
public:
    static constexpr int kFontCount = 14;
    static constexpr int kFontSlots = 15;  // indexes 0 to 14; 5 has no font
    static constexpr int kNoFontIndex = 5;
    static constexpr int kSmallGdiFontIndex = 2;
    static constexpr size_t kTextBufferSize = 1024;
    static constexpr size_t kMaxTextBytes = 1023;
    static constexpr size_t kMaxMeasureBytes = 2048;
    static constexpr size_t kEscapeBufferSize = 2048;
    static constexpr uint32_t kWhite = 0xFFFFFFFF;

    // Draw flags (the style).
    static constexpr uint32_t kDrawShadow = 1;
    static constexpr uint32_t kDrawOutline = 2;
    static constexpr uint32_t kDrawHalfSize = 4;

    // ValidateName results.
    enum NameResult {
        kNameOk = 0,
        kNameTooShort = 1,
        kNameTooLong = 2,
        kNameCurseWord = 3,
        kNameBadDoubleByte = 4,
        kNameBadSingleByte = 5,
        kNameAllDigits = 6,
        kNameNull = 7,
    };

    // Makes the face of one font from its description; result gets the creation's HRESULT.
    using FaceFactory =
        std::function<std::unique_ptr<UIFontFace>(const D3DXFONT_DESCA& desc, HRESULT* result)>;

    // languageIndex 0 and 1 Korean, 2 Japanese, 3 the private face, 4 Chinese, 5 other.
    explicit FontClass(int32_t languageIndex);
    virtual ~FontClass();
    FontClass(const FontClass&) = delete;
    FontClass& operator=(const FontClass&) = delete;

    static FontClass* GetInstance() { return s_pInstance; }

    // The font creation; empty: Direct3D's (through the system's font faces). Read by the constructor.
    static Hook<FaceFactory>& FaceFactorySeam();
    // Whether the chosen server is a channel of its group (the login state installs it); names may
    // then carry an "@server" suffix in the world.
    static void SetChannelServerCheck(std::function<bool()> check);

    // Device loss and reset of all fonts.
    void OnLostDevice();
    void OnResetDevice();
    int32_t GetLostCalls() const { return m_LostCalls; }
    int32_t GetResetCalls() const { return m_ResetCalls; }

    // None for index 5 and indexes outside 0-14.
    ID3DXFont* GetFont(int fontIndex) const;
    UIFontFace* GetFace(int fontIndex) const;
    // Whether every font was created (a failure stops the main loop).
    bool AllFontsCreated() const { return m_AllCreated; }
    const std::string& GetFaceName() const { return m_FaceName; }
    int GetCharSet() const { return m_CharSet; }
    // 949 when the system's ANSI code page differs, else 0 (the system's, then 949).
    UINT GetCodePage() const { return m_CodePage; }
    const FontSmallGdiDesc& GetSmallFontDesc() const { return m_SmallFont; }
    // A font as the hidden edit windows take it with WM_SETFONT: they measure with the drawing fonts,
    // so the handle is the font index + 1 (0 measures every byte 6 pixels wide).
    static WPARAM EditWindowFont(int fontIndex) { return static_cast<WPARAM>(fontIndex + 1); }
    // The GDI font of the hidden edit windows: the height-11 drawing font in the same face stands for
    // it; 0 when that font was not made.
    WPARAM GetSmallGdiFont() const {
        return GetFace(kSmallGdiFontIndex) ? EditWindowFont(kSmallGdiFontIndex) : 0;
    }
    int32_t GetLanguageIndex() const { return m_LanguageIndex; }

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsDoubleSize() const { return m_DoubleSize; }

    void SetColor(int alpha, int red, int green, int blue);
    uint32_t GetColor() const;
    void PushColor();
    void PopColor();
    void PushFontIndex() { m_SavedFontIndex = m_LastFontIndex; }
    void PopFontIndex() { m_LastFontIndex = m_SavedFontIndex; }
    int32_t GetLastFontIndex() const { return m_LastFontIndex; }

    void LoadWordFilter(const std::string& path);
    CCurseFilter* GetWordFilter() const { return m_pWordFilter.get(); }
    // True when the filter found a listed word; the text then comes back masked.
    bool IsCurseWord(std::string& text) const;

    // DrawText format flags of an alignment key 1-8; 0 for any other key.
    static uint32_t GetFormatFlags(int alignKey);

    // Drawing. Texts are byte strings in code page 949, drawn as they are.
    void DrawTextInRect(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                        uint32_t drawFlags, const char* text);
    void DrawTextInRectARGB(int fontIndex, const char* text, const RECT& rect, int alpha, int red, int green,
                            int blue, int alignKey, int layer, uint32_t drawFlags);
    // printf-formatting forms; the format must be the program's own, never a received text.
    void PutStringToRect(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                         const char* format, ...) ZERAV_PRINTF(7, 8);
    void PutWholeStringToRect(int fontIndex, const RECT& rect, int alignKey, int layer, const char* format,
                              ...) ZERAV_PRINTF(6, 7);
    // One white line with drop shadow at a screen position, clipped to the viewport.
    void PutString(int fontIndex, int x, int y, int layer, const char* format, ...) ZERAV_PRINTF(6, 7);
    void PrintfAt(int fontIndex, int x, int y, const char* format, ...) ZERAV_PRINTF(5, 6);
    void DrawTextDirect(int fontIndex, const RECT& rect, int alignKey, const char* format, ...)
        ZERAV_PRINTF(5, 6);
    // The same with a plain text (names, chat, anything received): no formatting.
    void PutStringToRectText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                             const char* text);
    void PutStringText(int fontIndex, int x, int y, int layer, const char* text);

    // Queued entries are drawn as plain text.
    void PutQueuedString(const FontTextEntry& entry);
    void PutQueuedStringLayer(const FontTextLayerEntry& entry);
    // Draws the pending texts (font 0, layer 1) and empties the list.
    void FlushQueuedStrings();
    size_t GetPendingCount() const { return m_Pending.size(); }

    // A text placed in the world, outlined.
    void DrawWorldText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour,
                       const D3DXVECTOR3& offset, const D3DXVECTOR3& position, const char* text,
                       HalixTexture* background);

    // Measuring; failures give -1 (GetFitCount 0).
    bool MeasureText(const char* text, SIZE* size, int fontIndex) const;
    int GetTextWidth(const char* text, int fontIndex) const;
    int GetStringWidth(int fontIndex, const char* text, int count) const;
    int GetWideTextWidth(const char16_t* text, int fontIndex) const;
    int GetFontHeight(int fontIndex) const;
    int GetLineHeight(int fontIndex) const;
    // The whole length when the text is no wider than width; otherwise the first byte count k whose
    // prefix reaches width (for a two-byte character at k the prefix with its lead byte is measured),
    // 0 when none does, for a null text or one of 1024 bytes or more.
    int GetFitCount(int fontIndex, const char* text, int width) const;
    // The whole length when the text is no wider than the limit; otherwise the shortest prefix that
    // reaches it, ending before a double-byte character that would reach it. 0 for an empty text or
    // one of 1024 bytes or more.
    int FitTextToWidth(int fontIndex, const char* text, int limit) const;

    // Text utilities.
    static int FormatMoney(std::string& out, int64_t amount);
    // Every '%' doubled in place; the text is cut (at a whole character) to what capacity holds with
    // its terminator. Texts of kEscapeBufferSize bytes or more are left as they are.
    static void EscapePercent(char* text, size_t capacity);
    static std::string EscapePercent(std::string_view text);
    static int GetFontIndexBySize(int sizeCode, bool bold);
    static bool HasSpace(const char* text);
    static bool IsAllDigits(const char* text);
    int ValidateName(const char* name) const;
    int ValidateLongName(const char* name) const;
    static bool HasBadSingleByteChar(const char* name);
    static bool HasBadDoubleByteChar(const char* name);

private:
    bool CreateFonts();
    bool CreateOneFont(int index, const FaceFactory& factory);
    int ValidateNameWithLimit(const char* name, size_t limit) const;
    void QueueText(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                   uint32_t drawFlags, const char* text, bool checkShadowVariable);
    void PutStringFormatted(int fontIndex, int x, int y, int layer, const char* text);
    void PutStringToRectFormatted(int fontIndex, const RECT& rect, int alignKey, uint32_t colour, int layer,
                                  const char* format, va_list args);

    inline static FontClass* s_pInstance = nullptr;

    std::vector<HalixText> m_Pending;
    std::unique_ptr<CCurseFilter> m_pWordFilter;
    bool m_Enabled = true;
    bool m_DoubleSize = false;
    std::unique_ptr<UIFontFace> m_Faces[kFontSlots];
    int m_ColorA = 124, m_ColorR = 233, m_ColorG = 233, m_ColorB = 233;
    int m_SavedA = 124, m_SavedR = 233, m_SavedG = 233, m_SavedB = 233;
    int32_t m_LastFontIndex = kNoFontIndex;
    int32_t m_SavedFontIndex = kNoFontIndex;
    int32_t m_LanguageIndex;
    FontSmallGdiDesc m_SmallFont;
    UINT m_CodePage = 0;
    std::string m_FaceName;
    int m_CharSet = DEFAULT_CHARSET;
    int m_FontWidth = 0;
    bool m_AllCreated = false;
    char m_FormatBuffer[kTextBufferSize] = {};
    char m_PrintfBuffer[kTextBufferSize] = {};
    int32_t m_LostCalls = 0;
    int32_t m_ResetCalls = 0;
};
