/*
 * Answers a message box from a queued answer if there is one, else from a real SDL box when the
 * display is on, else with the type's default button. The queue, the history and the environment
 * flag share one mutex, which is not held while a box waits, so other threads can still use them.
 * The functions that work on the queue first read ZERAV_MSGBOX_ANSWERS, once, so its answers come
 * before pushed ones. Each answer MessageBox returns is added to the history, which grows until it
 * is cleared.
 */
#include "platform/win32/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/win32/CodePage.h"
#include "platform/win32/Display.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

struct Button {
    int id;
    const char* label;
};

struct ButtonSet {
    Button buttons[3];
    // Only the first count buttons are filled in; the rest have a null label.
    int count;
};

ButtonSet ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 2};
        case MB_ABORTRETRYIGNORE:
            return {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, 3};
        case MB_YESNOCANCEL:
            return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, 3};
        case MB_YESNO:
            return {{{IDYES, "Yes"}, {IDNO, "No"}}, 2};
        case MB_RETRYCANCEL:
            return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, 2};
        default:
            return {{{IDOK, "OK"}}, 1};
    }
}

bool HasButton(const ButtonSet& set, int id) {
    for (int i = 0; i < set.count; ++i)
        if (set.buttons[i].id == id) return true;
    return false;
}

std::mutex g_MessageBoxMutex;
std::deque<int> g_Answers;
std::vector<MessageBoxRecord> g_History;
bool g_EnvironmentRead = false;

// On false, out may already hold the words before the bad one, so callers parse into a local
// vector and queue nothing from a bad list.
bool ParseAnswers(std::string_view list, std::vector<int>& out) {
    static const struct {
        const char* word;
        int id;
    } kWords[] = {{"ok", IDOK},         {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
                  {"ignore", IDIGNORE}, {"yes", IDYES},       {"no", IDNO}};
    size_t pos = 0;
    // pos ends one past the size, after the last word. The equal case covers a trailing comma:
    // "yes," gives one more, empty word, which is skipped.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string word(list.substr(pos, comma - pos));
        pos = comma + 1;
        while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
        size_t lead = word.find_first_not_of(" \t");
        word = lead == std::string::npos ? std::string() : word.substr(lead);
        if (word.empty()) continue;
        for (char& c : word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        int id = 0;
        for (const auto& w : kWords)
            if (word == w.word) id = w.id;
        // A plain number works too, if it lies between IDOK and IDNO. Fewer than three digits
        // keeps atoi far from overflow.
        if (id == 0 && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 3) {
            id = std::atoi(word.c_str());
            if (id < IDOK || id > IDNO) id = 0;
        }
        if (id == 0) return false;
        out.push_back(id);
    }
    return true;
}

// Called with g_MessageBoxMutex held.
void ReadEnvironmentOnce() {
    if (g_EnvironmentRead) return;
    // Set before parsing, so an unreadable value is reported once and not tried again.
    g_EnvironmentRead = true;
    const char* env = std::getenv("ZERAV_MSGBOX_ANSWERS");
    if (!env || !*env) return;
    std::vector<int> answers;
    if (!ParseAnswers(env, answers)) {
        std::fprintf(stderr, "ZERAV_MSGBOX_ANSWERS: cannot read \"%s\"; expected words like yes,no,ok\n",
                     env);
        return;
    }
    g_Answers.insert(g_Answers.end(), answers.begin(), answers.end());
}

const char* AnswerName(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return "?";
    }
}

// Returns 0 when no box could be shown.
int ShowOnDisplay(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    ButtonSet set = ButtonsOf(type);
    int defaultId = DefaultMessageBoxAnswer(type);
    // Escape means Cancel, or the only button of a one-button box. Yes/No and Abort/Retry/Ignore
    // have neither, so no button gets the Escape key.
    int escapeId = HasButton(set, IDCANCEL) ? IDCANCEL : (set.count == 1 ? set.buttons[0].id : 0);
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < set.count; ++i) {
        buttons[i].flags = 0;
        if (set.buttons[i].id == defaultId) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (set.buttons[i].id == escapeId) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[i].buttonid = set.buttons[i].id;
        buttons[i].text = set.buttons[i].label;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            flags = SDL_MESSAGEBOX_ERROR;
            break;
        case MB_ICONEXCLAMATION:
            flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
    }
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = static_cast<SDL_Window*>(GetNativeWindow(owner));
    data.title = caption.c_str();
    // SDL gets only pointers here; the strings and the buttons array live until the blocking call
    // returns.
    data.message = text.c_str();
    data.numbuttons = set.count;
    data.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // The failure is printed once per process, though later boxes still try to show.
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            std::fprintf(stderr, "message box: cannot show a box (%s); answering with the default\n",
                         SDL_GetError());
        return 0;
    }
    // Closing the box without a button is Escape.
    if (pressed < 0) return escapeId ? escapeId : defaultId;
    return pressed;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
    ButtonSet set = ButtonsOf(type);
    // The default button's number sits in bits 8 and up: 0x100 gives index 1, which is No in a
    // Yes/No box. Index 2 is past that box's two buttons and falls back to Yes.
    int index = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (index >= set.count) index = 0;
    return set.buttons[index].id;
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    ButtonSet set = ButtonsOf(type);
    std::string utf8Caption = CodePageToUtf8(caption);
    std::string utf8Text = CodePageToUtf8(text);
    int answer = 0;
    bool scripted = false;
    {
        // The lock covers only the queue and ends with this block, before a box can wait for the
        // user.
        std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
        ReadEnvironmentOnce();
        if (!g_Answers.empty()) {
            answer = g_Answers.front();
            g_Answers.pop_front();
            scripted = true;
        }
    }
    // The answer has already left the queue, so one that does not fit is used up and does not
    // shift to the next box.
    if (scripted && !HasButton(set, answer)) {
        std::fprintf(
            stderr, "message box \"%s\": the queued answer %s is not one of its buttons; using the default\n",
            utf8Caption.c_str(), AnswerName(answer));
        answer = DefaultMessageBoxAnswer(type);
    }
    if (!scripted && !IsHeadless()) {
        // Logged before it waits, so whoever watches the client sees what it waits on.
        std::fprintf(stderr, "[message box] %s: %s (waiting for an answer)\n", utf8Caption.c_str(),
                     utf8Text.c_str());
        std::fflush(stderr);
        answer = ShowOnDisplay(owner, utf8Text, utf8Caption, type);
    }
    // 0 marks no answer: headless with an empty queue, or a box that could not be shown.
    if (answer == 0) answer = DefaultMessageBoxAnswer(type);
    if (scripted || IsHeadless()) {
        std::fprintf(stderr, "[message box] %s: %s -> %s\n", utf8Caption.c_str(), utf8Text.c_str(),
                     AnswerName(answer));
    }
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    // Keeps the caption and text in the caller's code page, not the UTF-8 copies.
    g_History.push_back({std::string(caption), std::string(text), type, answer});
    return answer;
}

void PushMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    ReadEnvironmentOnce();
    // Not checked here; whether the answer fits is known only when a box takes it.
    g_Answers.push_back(answer);
}

bool PushMessageBoxAnswers(std::string_view list) {
    std::vector<int> answers;
    if (!ParseAnswers(list, answers)) return false;
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    ReadEnvironmentOnce();
    g_Answers.insert(g_Answers.end(), answers.begin(), answers.end());
    return true;
}

void ClearMessageBoxAnswers() {
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    // Reading first lets the clear drop the environment's answers too, which would otherwise turn
    // up at the next call.
    ReadEnvironmentOnce();
    g_Answers.clear();
}

size_t PendingMessageBoxAnswers() {
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    ReadEnvironmentOnce();
    return g_Answers.size();
}

std::vector<MessageBoxRecord> MessageBoxHistory() {
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    // Returns a copy, so the caller can go through it without the lock.
    return g_History;
}

void ClearMessageBoxHistory() {
    std::lock_guard<std::mutex> lock(g_MessageBoxMutex);
    g_History.clear();
}

}  // namespace win32
