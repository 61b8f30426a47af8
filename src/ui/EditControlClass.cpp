/*
 * Draws a text field with the game's fonts while a hidden edit window holds its text, selection
 * and caret. Each draw asks that window for its state by messages, reads the unfinished
 * input-method composition when the field has focus, and turns byte offsets into pixel positions
 * by measuring pieces of text. The pieces pass through buffers shared by all fields, so drawing is
 * for one thread at a time and a buffer's content holds only until its next use. The hidden window
 * is given the same font measurements, which is why its caret position can be used for the drawn
 * text.
 */
#include "ui/EditControlClass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/ime/Imm.h"
#include "platform/win32/EditWindow.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "ui/CUIIMEManager.h"
#include "ui/FontClass.h"
#include "ui/InputLocale.h"

namespace {

// These are the Windows primary language ids; simplified and traditional Chinese share 0x04.
constexpr uint16_t kEditChinese = 0x04;
constexpr uint16_t kEditJapanese = 0x11;
constexpr uint16_t kEditKorean = 0x12;

// The drawing's shared buffers, refilled on every draw.
char g_EditDrawText[EditControlClass::kDrawBytes];
// Filled by ReadEditComposition, and empty when nothing is being composed, so its width can then
// be added as 0.
char g_EditDrawComposition[EditControlClass::kDrawBytes];
char g_EditDrawReading[EditControlClass::kDrawBytes];
// The unmasked text of a password field; the asterisk count, the selection and the caret are
// worked out from it.
char g_EditDrawReal[EditControlClass::kDrawBytes];
// The single result slot of EditDrawSlice: the next slice, including one made inside WidthOf,
// overwrites it.
char g_EditDrawPiece[EditControlClass::kLineBytes];

// A lead byte at the very end counts as one byte, so stepping by this result does not run past
// length.
size_t EditDrawCharBytes(const char* text, size_t i, size_t length) {
    return win32::IsDbcsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
}

// pos moved back to the start of the character it falls in.
size_t EditDrawBoundary(const char* text, size_t length, size_t pos) {
    pos = std::min(pos, length);
    // The walk has to begin at the start of the text, because a trail byte can have the value of a
    // lead byte and pos alone does not tell which it is. For one single-byte character followed by
    // a double-byte one, pos 2 gives next = 3 and the result 1.
    size_t i = 0;
    while (i < pos) {
        const size_t next = i + EditDrawCharBytes(text, i, length);
        if (next > pos) return i;
        i = next;
    }
    return pos;
}

// Counts the characters that begin before the given byte offset, so a double-byte character cut by
// it counts in full.
size_t EditDrawCharCount(const char* text, size_t bytes) {
    const size_t length = std::strlen(text);
    bytes = std::min(bytes, length);
    size_t count = 0;
    for (size_t i = 0; i < bytes; i += EditDrawCharBytes(text, i, length)) ++count;
    return count;
}

// Appends whole characters of add while they fit the buffer with its terminator.
void EditDrawAppend(char* buffer, size_t capacity, const char* add) {
    size_t used = std::strlen(buffer);
    const size_t length = std::strlen(add);
    for (size_t i = 0; i < length;) {
        const size_t bytes = EditDrawCharBytes(add, i, length);
        // The 1 is for the terminator. With a capacity of 8 and 6 bytes used, a double-byte
        // character would need 9, so the copy ends there instead of leaving half of it.
        if (used + bytes + 1 > capacity) break;
        std::memcpy(buffer + used, add + i, bytes);
        used += bytes;
        i += bytes;
    }
    buffer[used] = 0;
}

// The bytes [start, end) of text into the piece buffer.
const char* EditDrawSlice(const char* text, size_t start, size_t end) {
    // The start must not lie beyond the end, as the difference is unsigned. A range longer than
    // the buffer is cut to fit.
    const size_t n = std::min(end - start, sizeof(g_EditDrawPiece) - 1);
    std::memcpy(g_EditDrawPiece, text + start, n);
    g_EditDrawPiece[n] = 0;
    return g_EditDrawPiece;
}

// The hidden windows measure with the drawing's fonts: WM_SETFONT carries font index + 1.
void InstallEditFontMetrics() {
    static std::once_flag s_Once;
    // The metrics are set once for the process, by the first field constructed. The callbacks look
    // up the font object on each call instead of keeping a pointer, so it may appear or go away
    // later.
    std::call_once(s_Once, [] {
        win32::EditTextMetrics metrics;
        metrics.width = [](WPARAM font, std::string_view text) {
            FontClass* fonts = FontClass::GetInstance();
            // Without a font the estimate is 6 pixels a byte, so three bytes measure 18.
            if (font == 0 || !fonts) return static_cast<int>(text.size()) * 6;
            if (text.empty()) return 0;
            // A string view need not end in a zero, which the font class needs, so the text is
            // copied and terminated first.
            char buffer[FontClass::kMaxMeasureBytes];
            const size_t n = std::min(text.size(), sizeof(buffer) - 1);
            std::memcpy(buffer, text.data(), n);
            buffer[n] = 0;
            return std::max(0, fonts->GetTextWidth(buffer, static_cast<int>(font) - 1));
        };
        metrics.lineHeight = [](WPARAM font) {
            FontClass* fonts = FontClass::GetInstance();
            if (font == 0 || !fonts) return 12;
            return fonts->GetFontHeight(static_cast<int>(font) - 1);
        };
        win32::SetEditTextMetrics(std::move(metrics));
    });
}

}  // namespace

EditControlClass::EditControlClass(int fontIndex, int x, int y, int width, int height, int limit,
                                   uint32_t style)
    : EditTextInputClass(x, y, width, height, limit, style), m_FontIndex(fontIndex) {
    m_DrawWidth = width;
    m_BlinkTimer.Init(4, 4);
    InstallEditFontMetrics();
    FontClass* fonts = FontClass::GetInstance();
    // The base constructor has already run, so m_hWnd can be tested here. The font is sent only if
    // its face exists; otherwise the hidden window gets no font from this class.
    if (m_hWnd && fonts && fonts->GetFace(fontIndex))
        win32::SendMessage(m_hWnd, WM_SETFONT, FontClass::EditWindowFont(fontIndex), 0);
}

EditControlClass::~EditControlClass() = default;

void EditControlClass::SetTextColor(int alpha, int red, int green, int blue) {
    m_Alpha = alpha;
    m_Red = red;
    m_Green = green;
    m_Blue = blue;
}

// Packs the colour as 0xAARRGGBB: alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000. The
// masks keep an out-of-range value from spilling into the neighbouring channel.
uint32_t EditControlClass::GetTextColor() const {
    return static_cast<uint32_t>(m_Alpha & 0xFF) << 24 | static_cast<uint32_t>(m_Red & 0xFF) << 16 |
           static_cast<uint32_t>(m_Green & 0xFF) << 8 | static_cast<uint32_t>(m_Blue & 0xFF);
}

// A null label, or one that would not fit a draw buffer, clears the label instead of being cut.
void EditControlClass::SetLabel(const char* label) {
    if (label && std::strlen(label) < kDrawBytes)
        m_Label = label;
    else
        m_Label.clear();
}

void EditControlClass::MoveCaretToEnd() {
    if (!m_hWnd) return;
    char text[kLineBytes];
    const int length = GetText(text);
    // Equal start and end offsets make an empty selection, which places the caret without marking
    // text.
    win32::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(length), length);
}

// Doubles as a hit test: with the mouse outside, the focus and the caret stay as they are and the
// result is false.
bool EditControlClass::FocusAndMoveCaretToEnd() {
    if (!MouseInside()) return false;
    SetFocus();
    MoveCaretToEnd();
    return true;
}

void EditControlClass::Draw() {
    if (IsMultiline())
        DrawMultiLine();
    else
        DrawSingleLine();
}

// The result is not negative, and is 0 for null or empty text or without fonts, so callers can add
// and subtract it unchecked.
int EditControlClass::Width(const char* text) const {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !text || !*text) return 0;
    return std::max(0, fonts->GetTextWidth(text, m_FontIndex));
}

// Measures through the piece buffer, so a slice that is still needed must be taken after this
// call, not before it.
int EditControlClass::WidthOf(const char* text, int bytes) const {
    if (bytes <= 0) return 0;
    return Width(EditDrawSlice(text, 0, static_cast<size_t>(bytes)));
}

void EditControlClass::PutText(const RECT& rect, uint32_t colour, int layer, const char* text) const {
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->PutStringToRectText(m_FontIndex, rect, 1, colour, layer, text);
}

// The call itself advances the timer. Both drawing paths test it last in their conditions, so it
// is stepped only when the caret could show; a second call in one frame would alter the blinking.
bool EditControlClass::CaretBlinkOn() {
    m_BlinkTimer.Update();
    return m_BlinkTimer.GetTickCount() != 0;
}

namespace {

// The composition string of the focused window into the shared buffer; its length, and the cursor's
// byte offset clamped to it.
int ReadEditComposition(HWND window, int* cursor) {
    g_EditDrawComposition[0] = 0;
    *cursor = 0;
    ime::HIMC context = ime::ImmGetContext(window);
    if (!context) return 0;
    const LONG n = ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, g_EditDrawComposition,
                                                EditControlClass::kDrawBytes - 1);
    // The input method reports errors as negative numbers, which become length 0 here. It also
    // does not terminate the string, so that is done by hand from this length.
    const int length = std::clamp(static_cast<int>(n), 0, EditControlClass::kDrawBytes - 1);
    g_EditDrawComposition[length] = 0;
    const LONG at = ime::ImmGetCompositionString(context, ime::GCS_CURSORPOS, nullptr, 0);
    *cursor = std::clamp(static_cast<int>(at), 0, length);
    ime::ImmReleaseContext(window, context);
    return length;
}

}  // namespace

void EditControlClass::DrawSingleLine() {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    g_EditDrawText[0] = g_EditDrawComposition[0] = g_EditDrawReading[0] = g_EditDrawReal[0] = 0;
    GetText(g_EditDrawText);
    const size_t typedBytes = std::strlen(g_EditDrawText);
    const bool focused = IsFocused();
    const uint16_t language = GetInputLocale().GetPrimaryLanguage();
    int cursor = 0;
    const int compositionLength = focused ? ReadEditComposition(m_hWnd, &cursor) : 0;
    const bool composing = compositionLength > 0;

    // The selection in the hidden window's bytes, translated below to the display text.
    DWORD selStart = 0, selEnd = 0;
    if (focused)
        win32::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                           reinterpret_cast<LPARAM>(&selEnd));
    // An unfocused field keeps both offsets at 0 and so draws no selection.
    size_t displayStart = std::min<size_t>(selStart, typedBytes);
    size_t displayEnd = std::min<size_t>(selEnd, typedBytes);

    // In a password field the composition joins the text before masking, so it is not drawn in the
    // clear; the other fields draw it separately further down.
    if (IsPassword() && composing) EditDrawAppend(g_EditDrawText, kDrawBytes, g_EditDrawComposition);
    if (IsNumeric()) {
        // An empty field parses as 0 and shows the money text of 0, except under Japanese, where a
        // value of 0 shows nothing.
        const long long value = std::strtoll(g_EditDrawText, nullptr, 10);
        std::string money;
        FontClass::FormatMoney(money, value);
        g_EditDrawText[0] = 0;
        if (!(language == kEditJapanese && value == 0))
            EditDrawAppend(g_EditDrawText, kDrawBytes, money.c_str());
    }
    if (IsPassword()) {
        std::memcpy(g_EditDrawReal, g_EditDrawText, sizeof(g_EditDrawReal));
        size_t stars = EditDrawCharCount(g_EditDrawReal, kDrawBytes);
        // While composing there is one asterisk fewer than characters: two typed and one composed
        // give 3 - 1 = 2.
        if (composing && stars > 0) --stars;
        stars = std::min<size_t>(stars, kDrawBytes - 1);
        std::memset(g_EditDrawText, '*', stars);
        g_EditDrawText[stars] = 0;
        // Each character became one asterisk, so byte offsets turn into character counts: an
        // offset of 4 behind two double-byte characters becomes 2.
        displayStart = EditDrawCharCount(g_EditDrawReal, displayStart);
        displayEnd = EditDrawCharCount(g_EditDrawReal, displayEnd);
    }

    const int height = m_WindowHeight;
    const int labelWidth = Width(m_Label.c_str());
    const int right = m_X + m_DrawWidth;
    PutText(RECT{m_X, m_Y, right, m_Y + height}, FontClass::kWhite, 2, m_Label.c_str());
    const int textLeft = m_X + labelWidth;
    const int room = m_DrawWidth - labelWidth;

    // A text wider than the room shows its tail, never half a double-byte character.
    const size_t displayBytes = std::strlen(g_EditDrawText);
    size_t dropped = 0;
    // Ten characters of 8 pixels in a room of 50 lose four, leaving 48. The first test ends the
    // loop when a wide label leaves no room and the whole text is dropped.
    while (dropped < displayBytes && Width(g_EditDrawText + dropped) > room)
        dropped += EditDrawCharBytes(g_EditDrawText, dropped, displayBytes);
    const char* shown = g_EditDrawText + dropped;
    const size_t shownBytes = displayBytes - dropped;
    const int droppedWidth = WidthOf(g_EditDrawText, static_cast<int>(dropped));
    PutText(RECT{textLeft, m_Y, right, m_Y + height}, GetTextColor(), 2, shown);

    if (focused && displayStart < displayEnd) {
        // Offsets are moved to the shown tail: with 4 bytes dropped, a selection from 2 to 7
        // becomes 0 to 3. The comparison comes before the subtraction because these are unsigned
        // and would wrap.
        const size_t a =
            EditDrawBoundary(shown, shownBytes, displayStart > dropped ? displayStart - dropped : 0);
        const size_t b = EditDrawBoundary(shown, shownBytes, displayEnd > dropped ? displayEnd - dropped : 0);
        if (a < b) {
            // The left edge is measured before the slice is taken, as both use the piece buffer.
            // The selected part is then drawn over the same text in its own colour.
            const int left = textLeft + WidthOf(shown, static_cast<int>(a));
            PutText(RECT{left, m_Y, right, m_Y + height}, kSelectionColour, 2, EditDrawSlice(shown, a, b));
        }
    }

    POINT caret{0, 0};
    if (focused) win32::GetCaretPos(&caret);
    // The hidden window's caret counts from the start of the full text, so the width of the
    // dropped part comes off. A password field keeps the raw position, which the caret code below
    // compares with the real character widths.
    const int caretX = IsPassword() ? caret.x : std::max(0, static_cast<int>(caret.x) - droppedWidth);
    const int barWidth = Width("|");
    if (!IsPassword()) {
        if (language == kEditChinese && focused) {
            const int at = textLeft + caretX - barWidth;
            // A reading string takes precedence over the composition and goes on the line above
            // the field.
            if (GetInputLocale().GetReadingString(g_EditDrawReading, kDrawBytes) > 0) {
                const int top = m_Y - fonts->GetFontHeight(m_FontIndex) - 1;
                PutText(RECT{at, top, right, top + height}, kReadingColour, 3, g_EditDrawReading);
            } else if (composing) {
                PutText(RECT{at, m_Y, right, m_Y + height}, kCompositionColour, 2, g_EditDrawComposition);
            }
        } else if (language == kEditKorean && focused) {
            // The hidden window does not hold the syllable being composed: it shows at the caret.
            if (composing)
                PutText(RECT{textLeft + caretX, m_Y, right, m_Y + height}, GetTextColor(), 2,
                        g_EditDrawComposition);
        } else if (composing) {
            PutText(RECT{textLeft + Width(shown), m_Y, right, m_Y + height}, kCompositionColour, 2,
                    g_EditDrawComposition);
        }
    }

    if (focused && CaretBlinkOn()) {
        const int compositionWidth = Width(g_EditDrawComposition);
        int x;
        if (IsPassword()) {
            // Characters of the typed text before the caret, each shown as one asterisk.
            int sum = 0, passed = 0;
            // The hidden window placed its caret by the real characters, whose widths differ from
            // an asterisk's. The loop adds real widths until they reach the caret, with one pixel
            // of tolerance: widths 8 and 5 with the caret at 13 pass two characters, and the bar
            // then goes behind two asterisks. Stopping at typedBytes leaves the appended
            // composition out.
            for (size_t i = 0; i < typedBytes && sum < caret.x - 1; ++passed) {
                const size_t bytes = EditDrawCharBytes(g_EditDrawReal, i, typedBytes);
                sum += WidthOf(g_EditDrawReal + i, static_cast<int>(bytes));
                i += bytes;
            }
            x = labelWidth + m_X + passed * Width("*") + (language == kEditKorean ? 4 : 2) - barWidth;
        } else {
            // A numeric field puts its caret after the shown (money-formatted) text, then takes the
            // language's case like any other field.
            const int base = IsNumeric() ? Width(shown) : caretX;
            // Chinese moves the caret only as far as the cursor inside the composition; the other
            // languages put it behind the whole composition.
            if (language == kEditChinese) {
                x = textLeft + base - barWidth + WidthOf(g_EditDrawComposition, cursor);
            } else {
                const int extra = language == kEditJapanese ? 2 : language == kEditKorean ? 3 : 0;
                x = textLeft + compositionWidth + base - barWidth + extra;
            }
        }
        // A long composition can push the caret past the field, so it is held at the right edge.
        x = std::min(x, right);
        const uint32_t colour = IsComposing() ? kComposingCaretColour : FontClass::kWhite;
        PutText(RECT{x, m_Y + caret.y, x + 10, m_Y + caret.y + height}, colour, 2, "|");
    }

    if (!focused) {
        CUIIMEManager* manager = CUIIMEManager::GetInstance();
        if (manager && manager->IsCandidateShown()) manager->Hide();
    }
}

// Start and end are byte offsets within this line. Negative ones count as 0, and both move back to
// the start of a character so that no half character is drawn.
void EditControlClass::DrawLineSelection(const RECT& rect, const char* line, int start, int end) {
    if (!line || !*line) return;
    const size_t length = std::strlen(line);
    const size_t a = EditDrawBoundary(line, length, static_cast<size_t>(std::max(0, start)));
    const size_t b = EditDrawBoundary(line, length, static_cast<size_t>(std::max(0, end)));
    if (a >= b) return;
    const int left = rect.left + WidthOf(line, static_cast<int>(a));
    PutText(RECT{left, rect.top, rect.right, rect.bottom}, kSelectionColour, 2, EditDrawSlice(line, a, b));
}

void EditControlClass::DrawMultiLine() {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !m_hWnd) return;
    const bool focused = IsFocused();
    const uint16_t language = GetInputLocale().GetPrimaryLanguage();
    int cursor = 0;
    const int compositionLength = focused ? ReadEditComposition(m_hWnd, &cursor) : 0;
    const int lineHeight = fonts->GetFontHeight(m_FontIndex);
    const int lines = GetLineCount();
    POINT caret{0, 0};
    win32::GetCaretPos(&caret);
    // The answer packs two numbers: the character index in the low word and the line number in the
    // high word.
    const LRESULT at = win32::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y));
    const int caretLine = HIWORD(static_cast<DWORD>(at));
    DWORD selStart = 0, selEnd = 0;
    win32::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                       reinterpret_cast<LPARAM>(&selEnd));

    static char s_Line[kLineBytes];
    int top = m_Y;
    for (int i = 0; i < lines; ++i, top += lineHeight + m_LineSpacing) {
        const WORD room = kLineBytes - 1;
        // EM_GETLINE reads the buffer size from the first word of the buffer. The previous line's
        // text has overwritten it, so it is written again for each line; the reply is not
        // terminated either, hence the zero placed at n.
        std::memcpy(s_Line, &room, sizeof room);
        const int n = std::clamp(
            static_cast<int>(win32::SendMessage(m_hWnd, EM_GETLINE, i, reinterpret_cast<LPARAM>(s_Line))), 0,
            kLineBytes - 1);
        s_Line[n] = 0;
        const RECT rect{m_X, top, m_X + m_DrawWidth, top + lineHeight};
        PutText(rect, FontClass::kWhite, 2, s_Line);
        if (!focused) continue;
        // Selection offsets count the line breaks; each line takes its own part of the range.
        const LRESULT lineStart = win32::SendMessage(m_hWnd, EM_LINEINDEX, i, 0);
        if (selStart < selEnd && lineStart >= 0) {
            const long long a = static_cast<long long>(selStart) - lineStart;
            const long long b = static_cast<long long>(selEnd) - lineStart;
            if (b > 0 && a < n)
                DrawLineSelection(rect, s_Line, static_cast<int>(std::max(0LL, a)),
                                  static_cast<int>(std::min<long long>(b, n)));
        }
        if (i != caretLine || compositionLength == 0) continue;
        const int lineWidth = Width(s_Line);
        const int right = m_X + m_DrawWidth;
        // Korean draws the open syllable at the caret, whereas Japanese and Chinese put the
        // composition behind the end of the line's text.
        if (language == kEditKorean) {
            PutText(RECT{m_X + caret.x, top, right, top + lineHeight}, FontClass::kWhite, 2,
                    g_EditDrawComposition);
        } else if (language == kEditJapanese || language == kEditChinese) {
            const int after = m_X + lineWidth;
            if (language == kEditChinese &&
                GetInputLocale().GetReadingString(g_EditDrawReading, kDrawBytes) > 0) {
                // The reading string goes to the right of the composition, so the two do not
                // overlap.
                const int readingLeft = after + Width(g_EditDrawComposition);
                PutText(RECT{readingLeft, top, right, top + 20}, kReadingColour, 3, g_EditDrawReading);
            }
            PutText(RECT{after, top, right, top + 20}, kCompositionColour, 2, g_EditDrawComposition);
        }
    }
    DrawMultiLineCaret();
}

// Asks the hidden window for the caret and the composition again instead of taking them from
// DrawMultiLine. It needs an active field, but counts a composition only for a focused one.
void EditControlClass::DrawMultiLineCaret() {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !m_hWnd || !IsActive() || !CaretBlinkOn()) return;
    int cursor = 0;
    const int compositionLength = IsFocused() ? ReadEditComposition(m_hWnd, &cursor) : 0;
    const int lineHeight = fonts->GetFontHeight(m_FontIndex);
    POINT caret{0, 0};
    win32::GetCaretPos(&caret);
    const DWORD at =
        static_cast<DWORD>(win32::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
    const int line = HIWORD(at);
    const LRESULT lineIndex = win32::SendMessage(m_hWnd, EM_LINEINDEX, line, 0);
    // The low word counts from the start of the whole text, so the line's start is taken off:
    // index 9 on a line starting at 7 is column 2. A line the window does not know gives -1, and
    // the caret then goes to the left edge.
    const long long column = lineIndex < 0 ? -1 : static_cast<long long>(LOWORD(at)) - lineIndex;
    const int top = m_Y + line * (lineHeight + m_LineSpacing);
    const int barWidth = Width("|");
    if (column < 0) {
        PutText(RECT{m_X - barWidth, top, m_X + 10, top + lineHeight}, FontClass::kWhite, 2, "|");
        return;
    }
    // The hidden window's caret does not include the composition, so the part before the
    // composition's cursor is added.
    const int compositionWidth = compositionLength > 0 ? WidthOf(g_EditDrawComposition, cursor) : 0;
    const int left = m_X + caret.x - barWidth + compositionWidth;
    const int right = m_X + caret.x + compositionWidth + 10;
    PutText(RECT{left, top, right, top + lineHeight},
            compositionLength > 0 ? kComposingCaretColour : FontClass::kWhite, 2, "|");
}
