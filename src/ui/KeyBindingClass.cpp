/*
 * Turns window key messages into the client's own key numbers and hands pressed keys to the edit
 * text pool. MapKey takes the scan code out of a message's lParam; KeyEvent takes a key number,
 * records down state and repeats, applies shift and passes the key on. The constructor fills the
 * lookup tables before it publishes the instance, so whoever gets the instance finds them ready.
 */
#include "ui/KeyBindingClass.h"

#include <cstdio>

#include "core/DebugTrace.h"
#include "ui/EditTextInputPoolClass.h"

namespace {

struct KeyName {
    const char* name;
    int32_t key;
};

// The null name at the end stops the search in KeyNumToString and must stay last.
const KeyName* KeyBindingNames() {
    static const KeyName names[] = {
        {"TAB", 9},        {"ENTER", 13},       {"ESCAPE", 27},     {"SPACE", 32},       {"BACKSPACE", 127},
        {"UPARROW", 128},  {"DOWNARROW", 129},  {"LEFTARROW", 130}, {"RIGHTARROW", 131}, {"ALT", 132},
        {"CTRL", 133},     {"SHIFT", 134},      {"F1", 135},        {"F2", 136},         {"F3", 137},
        {"F4", 138},       {"F5", 139},         {"F6", 140},        {"F7", 141},         {"F8", 142},
        {"F9", 143},       {"F10", 144},        {"F11", 145},       {"F12", 146},        {"INS", 147},
        {"DEL", 148},      {"PGDN", 149},       {"PGUP", 150},      {"HOME", 151},       {"END", 152},
        {"MOUSE1", 200},   {"MOUSE2", 201},     {"MOUSE3", 202},    {"JOY1", 203},       {"JOY2", 204},
        {"JOY3", 205},     {"JOY4", 206},       {"NUMLOCK", 207},   {"CAPS", 208},       {"AUX3", 209},
        {"AUX4", 210},     {"AUX5", 211},       {"AUX6", 212},      {"AUX7", 213},       {"AUX8", 214},
        {"AUX9", 215},     {"AUX10", 216},      {"AUX11", 217},     {"AUX12", 218},      {"AUX13", 219},
        {"AUX14", 220},    {"AUX15", 221},      {"AUX16", 222},     {"AUX17", 223},      {"AUX18", 224},
        {"AUX19", 225},    {"AUX20", 226},      {"AUX21", 227},     {"AUX22", 228},      {"AUX23", 229},
        {"AUX24", 230},    {"AUX25", 231},      {"AUX26", 232},     {"AUX27", 233},      {"AUX28", 234},
        {"AUX29", 235},    {"AUX30", 236},      {"AUX31", 237},     {"AUX32", 238},      {"PAUSE", 255},
        {"MWHEELUP", 239}, {"MWHEELDOWN", 240}, {"SEMICOLON", 59},  {nullptr, 0},
    };
    return names;
}

// Scan codes 0-127 of set 1 to key numbers.
const uint8_t* KeyBindingScanMap() {
    // 0 marks a scan code without a key. Both shift keys, 0x2A and 0x36, give 134, so they share
    // one down state.
    static const uint8_t map[128] = {
        0,   27,  '1', '2', '3', '4', '5', '6', '7',  '8', '9', '0',  '-', '=', 127, 9,    // 0x00
        'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o',  'p', '[', ']',  13,  133, 'a', 's',  // 0x10
        'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 134, '\\', 'z', 'x', 'c', 'v',  // 0x20
        'b', 'n', 'm', ',', '.', '/', 134, '*', 132,  ' ', 208, 135,  136, 137, 138, 139,  // 0x30
        140, 141, 142, 143, 144, 207, 0,   151, 128,  150, '-', 130,  '5', 131, '+', 152,  // 0x40
        129, 149, 147, 148, 0,   0,   0,   145, 146,  0,   0,   0,    0,   0,   0,   0,    // 0x50
        0,   0,   0,   0,   0,   0,   0,   0,   0,    0,   0,   0,    0,   0,   0,   0,    // 0x60
        0,   0,   0,   0,   0,   0,   0,   0,   0,    0,   0,   0,    0,   0,   0,   0,    // 0x70
    };
    return map;
}

}  // namespace

KeyBindingClass::KeyBindingClass() {
    InitKeyTables();
    s_pInstance = this;
}

KeyBindingClass::~KeyBindingClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void KeyBindingClass::InitKeyTables() {
    for (int k = 32; k < 128; ++k) m_ConsoleKeys[k] = 1;
    for (int k : {13, 9, 130, 131, 128, 129, 127, 151, 152, 150, 149, 134, 239, 240}) m_ConsoleKeys[k] = 1;
    // Must follow the range loop above, which sets 96 and 126 to 1.
    m_ConsoleKeys[96] = 0;
    m_ConsoleKeys[126] = 0;

    m_MenuKeys[27] = 1;
    for (int k = 135; k <= 146; ++k) m_MenuKeys[k] = 1;

    // Every key first maps to itself, so keys without a shifted form pass through unchanged; the
    // lines below then overwrite single entries, such as 'a' (97) with 'A' (65).
    for (int k = 0; k < kKeyCount; ++k) m_Shifted[k] = k;
    for (int k = 'a'; k <= 'z'; ++k) m_Shifted[k] = k - 'a' + 'A';
    const char* digits = "1234567890";
    const char* shiftedDigits = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) m_Shifted[static_cast<unsigned char>(digits[i])] = shiftedDigits[i];
    const char pairs[][2] = {{'-', '_'},  {'=', '+'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {';', ':'},
                             {'\'', '"'}, {'[', '{'}, {']', '}'}, {'`', '~'}, {'\\', '|'}};
    for (const auto& pair : pairs) m_Shifted[static_cast<unsigned char>(pair[0])] = pair[1];
}

// Bits 16 to 23 hold the scan code: lParam 0x001E0001 gives 0x1E and so 'a'. The extended-key bit
// above them is dropped, so the arrow key and the keypad key with scan code 0x48 both give 128.
int32_t KeyBindingClass::MapKey(LPARAM lParam) {
    unsigned scan = (static_cast<uintptr_t>(lParam) >> 16) & 0xFF;
    return scan > 127 ? 0 : KeyBindingScanMap()[scan];
}

// A printable key comes back in a static buffer that the next such call overwrites, so the text
// must be used or copied before then. Space (32) and backspace (127) lie outside that range and
// get their names from the table.
const char* KeyBindingClass::KeyNumToString(int32_t key) {
    if (key == -1) return "<KEY NOT FOUND>";
    if (key > 32 && key < 127) {
        static char s_One[2];
        s_One[0] = static_cast<char>(key);
        s_One[1] = 0;
        return s_One;
    }
    for (const KeyName* entry = KeyBindingNames(); entry->name; ++entry)
        if (entry->key == key) return entry->name;
    return "<UNKNOWN KEYNUM>";
}

void KeyBindingClass::KeyEvent(HWND window, WPARAM, int32_t key, bool down) {
    // Key numbers come from the scan-code map, but a caller may pass anything: out of range does nothing.
    if (!InRange(key)) return;
    m_Down[key] = down ? 1 : 0;
    if (!down) m_Repeat[key] = 0;
    m_LastKey = key;
    // Ends the call before the counter would pass 0x7FFFFFFF.
    if (m_EventCount > 0x7FFFFFFE) return;
    ++m_EventCount;

    if (down) {
        ++m_Repeat[key];
        // A held key goes on only at its first press, since the release resets its count;
        // backspace (127), page down (149), page up (150) and pause (255) also go on at each
        // repeat.
        if (m_Repeat[key] > 1 && key != 127 && key != 149 && key != 150 && key != 255) return;
        // No key has a binding text in this client (nothing fills the table), so no binding line is
        // ever sent to the console.
        if (key > 199) DebugTrace("%s is unbound, hit F4 to set.\n", KeyNumToString(key));
    }
    // Stands before the return for releases, because letting go of shift has to clear the flag.
    if (key == 134) m_ShiftDown = down ? 1 : 0;
    if (!down) return;
    // Only the key handed to the pool is shifted. Down state and repeats stay under the plain
    // number, so releasing 'a' clears the right entry even if shift changed in between.
    if (m_ShiftDown) key = m_Shifted[key];
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->OnKey(window, key);
}
