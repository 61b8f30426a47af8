#pragma once
// What the display and diagnostic slash commands change in the game options and the user control
// manager, which the shell owns.
#include <functional>
#include <string>

#include "core/Hook.h"

struct SlashDisplayHooks {
    // The game options' frame-rate display flag toggled.
    Hook<std::function<void()>> toggleFrameRate{"SlashDisplayHooks.toggleFrameRate"};
    // Both key-movement flags of the game options set; false when there are no game options.
    Hook<std::function<bool(bool on)>> setOptionKeyMoving{"SlashDisplayHooks.setOptionKeyMoving"};
    // The user control manager's key-control flag set.
    Hook<std::function<void(bool on)>> setKeyControl{"SlashDisplayHooks.setKeyControl"};
    // The file name of the diagnostic logging library; empty: the client's own.
    Hook<std::function<std::string()>> logLibraryName{"SlashDisplayHooks.logLibraryName", HookSeam{}};
};
SlashDisplayHooks& GetSlashDisplayHooks();

// The diagnostic logging library of "/console": loaded by "console 1", unloaded by "console 0".
class CDiagnosticLogLibrary {
public:
    static constexpr const char* kDefaultFileName = "libzeravlog.so";
    // create(main window) -> log object; log(object, text); message(object) -> the next line typed in
    // the log window or null; variable(object, name, value); show-status(object, mode).
    using CreateFn = void* (*)(void* mainWindow);
    using LogFn = void (*)(void* object, const char* text);
    using MessageFn = const char* (*)(void* object);
    using VariableFn = void (*)(void* object, const char* name, const char* value);
    using ShowStatusFn = void (*)(void* object, int mode);

    static CDiagnosticLogLibrary& Instance();
    bool Load();
    void Unload();
    bool IsLoaded() const { return m_pLibrary != nullptr; }
    void* GetLogObject() const { return m_pLogObject; }
    // The next line the log window hands to the chat; null when none or not loaded.
    const char* NextMessage() const;

private:
    void* m_pLibrary = nullptr;
    void* m_pLogObject = nullptr;
    CreateFn m_Create = nullptr;
    LogFn m_Log = nullptr;
    MessageFn m_Message = nullptr;
    VariableFn m_Variable = nullptr;
    ShowStatusFn m_ShowStatus = nullptr;
};
