#pragma once
// The developer console beside the game window ("Effect Console"): a reader thread shows the prompt
// "ES>>", reads typed lines and runs them through the command list; the effect engine registers its
// commands there and prints through the console. Its streams are standard input and output unless the
// platform hands it others (a pty). The reader's wait ends at once on stop, so closing never hangs on
// a console waiting for a line.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ClientLog.h"
#include "core/Hook.h"
#include "platform/win32/ConsoleStream.h"

class CSimpleThread {
public:
    CSimpleThread();
    virtual ~CSimpleThread();
    CSimpleThread(const CSimpleThread&) = delete;
    CSimpleThread& operator=(const CSimpleThread&) = delete;

    // True when a thread runs (already, or started now).
    bool Start();
    // Asks the thread to end and waits for it; the handles stay.
    void Stop();
    bool IsRunning() const { return m_bRunning.load(); }
    int GetExitCode() const { return m_nExitCode; }

protected:
    virtual int Run() = 0;
    virtual void OnBegin() {}
    virtual void OnEnd() {}
    const win32::StopSignal& StopEvent() const { return m_Stop; }

private:
    void ThreadProc();

    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
    win32::StopSignal m_Stop;
    int m_nExitCode = 0;
};

class CDebugConsole : public CSimpleThread {
public:
    static constexpr size_t kPrintBufferSize = 1024;
    static constexpr size_t kLineBufferSize = 256;
    static constexpr int kStopPollMs = 10;
    static constexpr int kPassSleepMs = 300;

    ~CDebugConsole() override;

    // Built (and opened, hidden) on first use.
    static CDebugConsole* GetInstance();
    static bool Exists();
    // Closes and deletes the console (the process end does the same).
    static void Destroy();
    // The terminal (input, output) the next console opens on; empty, or -1, keeps standard input or output.
    static Hook<std::function<std::pair<int, int>()>>& Streams();

    // The low byte of the flag shows (non-zero) or hides the console.
    void Show(int flag);
    bool IsVisible() const { return m_bVisible.load(); }
    // Formats into the shared buffer and writes it while the console is shown; false when hidden or the
    // write failed. Callable from any thread.
    bool Print(const char* format, ...) ZERAV_PRINTF(2, 3);
    void Close();

protected:
    int Run() override;

private:
    CDebugConsole(int inputFd, int outputFd);
    void Open();

    int m_InputFd;
    int m_OutputFd;
    std::atomic<bool> m_bVisible{false};
    std::mutex m_PrintLock;
    char m_PrintBuffer[kPrintBufferSize] = {};
};

class ShellCommand {
public:
    ShellCommand(std::string name, std::string description)
        : m_Name(std::move(name)), m_Description(std::move(description)) {}
    virtual ~ShellCommand() = default;
    // The words of the typed line, the command's name first.
    virtual int Execute(const std::vector<std::string>& words) = 0;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetDescription() const { return m_Description; }

private:
    std::string m_Name;
    std::string m_Description;
};

class CShellCommandList {
public:
    // Built on first use: opens the console, then registers "exit_console" and "help".
    static CShellCommandList* GetInstance();
    static bool Exists();

    // The list keeps the command but does not own it.
    void Register(ShellCommand* command);
    void Unregister(ShellCommand* command);
    void PrintCommandList() const;
    void Execute(const std::string& line);
    const std::vector<ShellCommand*>& GetCommands() const { return m_Commands; }

    // Words split at white space; a line ending in a blank (or an empty line) yields a final empty word.
    static void SplitWords(const std::string& line, std::string* first, std::vector<std::string>* words);

private:
    CShellCommandList();

    std::vector<ShellCommand*> m_Commands;
    std::vector<std::unique_ptr<ShellCommand>> m_BuiltIn;
};
