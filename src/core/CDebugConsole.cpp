/*
 * Runs a text console on its own reader thread: while shown, it prompts, reads a line and hands it
 * to the command list, which runs the command whose name matches the first word. Console and
 * command list are created on first use, and building the list brings up the console too. The
 * reader's waits also watch a stop event, so closing can signal it and join the thread. The prompt
 * and printed text share one lock, which keeps them from mixing on the output.
 */
#include "core/CDebugConsole.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/win32/Thread.h"

namespace {

std::unique_ptr<CDebugConsole>& ConsoleInstance() {
    static std::unique_ptr<CDebugConsole> instance;
    return instance;
}

std::mutex& ConsoleInstanceLock() {
    static std::mutex lock;
    return lock;
}

class ExitConsoleCommand final : public ShellCommand {
public:
    ExitConsoleCommand() : ShellCommand("exit_console", "exit console.. in fact, hide console") {}
    int Execute(const std::vector<std::string>&) override {
        CDebugConsole::GetInstance()->Show(0);
        return 0;
    }
};

class HelpCommand final : public ShellCommand {
public:
    HelpCommand() : ShellCommand("help", "show all commands which was registed") {}
    int Execute(const std::vector<std::string>&) override {
        CShellCommandList::GetInstance()->PrintCommandList();
        return 0;
    }
};

// Never destroyed: the console's thread may still run a command while the process ends.
CShellCommandList*& CommandListInstance() {
    static CShellCommandList* instance = nullptr;
    return instance;
}

}  // namespace

CSimpleThread::CSimpleThread() = default;

CSimpleThread::~CSimpleThread() {
    Stop();
}

bool CSimpleThread::Start() {
    if (IsRunning()) return true;
    if (!m_Stop.Valid()) return false;
    // A thread whose Run returned by itself is no longer running but still joinable, and assigning
    // over a joinable std::thread terminates the process.
    if (m_Thread.joinable()) m_Thread.join();
    // The event may still be set from an earlier Stop, which would end the new Run at its first
    // wait.
    m_Stop.Clear();
    // Set before the thread exists: a Run that ends quickly clears the flag itself, and storing
    // true after that would leave it stuck.
    m_bRunning = true;
    try {
        m_Thread = win32::StartThread([this] { ThreadProc(); });
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
    return true;
}

void CSimpleThread::Stop() {
    if (m_Thread.joinable()) {
        m_Stop.Set();
        m_Thread.join();
    }
    m_bRunning = false;
}

void CSimpleThread::ThreadProc() {
    OnBegin();
    m_nExitCode = Run();
    OnEnd();
    m_bRunning = false;
}

CDebugConsole::CDebugConsole(int inputFd, int outputFd)
    : m_InputFd(inputFd >= 0 ? inputFd : STDIN_FILENO),
      m_OutputFd(outputFd >= 0 ? outputFd : STDOUT_FILENO) {}

CDebugConsole::~CDebugConsole() {
    // The join has to happen here, because Run uses this class's members and they are already gone
    // when the base destructor calls Stop.
    Close();
}

CDebugConsole* CDebugConsole::GetInstance() {
    std::lock_guard<std::mutex> hold(ConsoleInstanceLock());
    std::unique_ptr<CDebugConsole>& console = ConsoleInstance();
    if (!console) {
        // The streams are asked for once per console, so a change to the hook counts only after
        // Destroy. A negative descriptor makes the constructor fall back to standard input or
        // output.
        const std::pair<int, int> streams = Streams() ? Streams()() : std::pair<int, int>(-1, -1);
        console.reset(new CDebugConsole(streams.first, streams.second));
        console->Open();
    }
    return console.get();
}

bool CDebugConsole::Exists() {
    std::lock_guard<std::mutex> hold(ConsoleInstanceLock());
    return ConsoleInstance() != nullptr;
}

void CDebugConsole::Destroy() {
    std::unique_ptr<CDebugConsole> console;
    {
        std::lock_guard<std::mutex> hold(ConsoleInstanceLock());
        console = std::move(ConsoleInstance());
    }
    // Deleted outside the lock, since the destructor joins the reader thread and a command running
    // there may be waiting for that same lock in GetInstance.
    console.reset();
}

Hook<std::function<std::pair<int, int>()>>& CDebugConsole::Streams() {
    static Hook<std::function<std::pair<int, int>()>> s_Streams{"CDebugConsole.streams", HookSeam{}};
    return s_Streams;
}

void CDebugConsole::Open() {
    m_bVisible = false;
    if (!Start()) ClientLog("developer console: its reader thread could not start");
}

void CDebugConsole::Close() {
    Stop();
    m_bVisible = false;
}

void CDebugConsole::Show(int flag) {
    // 0x100 hides the console because its low byte is zero; 0x101 shows it.
    m_bVisible = (flag & 0xFF) != 0;
}

bool CDebugConsole::Print(const char* format, ...) {
    if (!IsVisible() || !format) return false;
    std::lock_guard<std::mutex> hold(m_PrintLock);
    std::fill(std::begin(m_PrintBuffer), std::end(m_PrintBuffer), '\0');
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(m_PrintBuffer, sizeof m_PrintBuffer, format, args);
    va_end(args);
    if (length < 0) return false;
    // vsnprintf returns the length the whole text would have had, so a 1500-character message is
    // cut to the 1023 characters that fit before the NUL.
    const size_t size = std::min(static_cast<size_t>(length), sizeof m_PrintBuffer - 1);
    return win32::WriteAllTo(m_OutputFd, m_PrintBuffer, size);
}

int CDebugConsole::Run() {
    win32::ConsoleLineReader reader(m_InputFd);
    for (;;) {
        // While hidden, the loop does nothing but this wait and the one at its end, so a Show is
        // noticed after roughly 310 ms at most.
        if (StopEvent().Wait(kStopPollMs)) return 0;
        if (IsVisible()) {
            {
                std::lock_guard<std::mutex> hold(m_PrintLock);
                win32::WriteAllTo(m_OutputFd, "ES>>", 4);
            }
            std::string line;
            switch (reader.ReadLine(&line, kLineBufferSize - 1, StopEvent())) {
                case win32::ConsoleLineReader::Result::Line:
                    CShellCommandList::GetInstance()->Execute(line);
                    break;
                case win32::ConsoleLineReader::Result::Stopped:
                    return 0;
                case win32::ConsoleLineReader::Result::Closed:
                    // No more input: the console only waits for its stop from now on.
                    StopEvent().Wait(-1);
                    return 0;
            }
        }
        if (StopEvent().Wait(kPassSleepMs)) return 0;
    }
}

CShellCommandList::CShellCommandList() {
    // m_BuiltIn owns these two, while m_Commands holds plain pointers to them beside the commands
    // registered later.
    m_BuiltIn.push_back(std::make_unique<ExitConsoleCommand>());
    m_BuiltIn.push_back(std::make_unique<HelpCommand>());
    for (const auto& command : m_BuiltIn) m_Commands.push_back(command.get());
}

CShellCommandList* CShellCommandList::GetInstance() {
    CShellCommandList*& list = CommandListInstance();
    if (!list) {
        CDebugConsole::GetInstance();
        list = new CShellCommandList;
    }
    return list;
}

bool CShellCommandList::Exists() {
    return CommandListInstance() != nullptr;
}

void CShellCommandList::Register(ShellCommand* command) {
    // The pointer must stay valid until Unregister. Names are not checked for duplicates: a second
    // command of the same name is listed, but Execute stops at the first.
    if (command) m_Commands.push_back(command);
}

void CShellCommandList::Unregister(ShellCommand* command) {
    std::erase(m_Commands, command);
}

void CShellCommandList::PrintCommandList() const {
    CDebugConsole* console = CDebugConsole::GetInstance();
    console->Print("Command List ======================================================\n");
    for (size_t i = 0; i < m_Commands.size(); ++i)
        console->Print(" %d : %s\n", static_cast<int>(i), m_Commands[i]->GetName().c_str());
}

// Leading blanks are skipped and a run of blanks counts as one break: "  play  fire" gives
// {"play", "fire"}, "play " gives {"play", ""} and an empty line gives {""}. The last word is
// pushed even when empty, so front() has something to return.
void CShellCommandList::SplitWords(const std::string& line, std::string* first,
                                   std::vector<std::string>* words) {
    words->clear();
    std::string word;
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    for (; i < line.size(); ++i) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            if (!word.empty()) words->push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(line[i]);
        }
    }
    words->push_back(std::move(word));
    *first = words->front();
}

void CShellCommandList::Execute(const std::string& line) {
    std::string first;
    std::vector<std::string> words;
    SplitWords(line, &first, &words);
    for (ShellCommand* command : m_Commands) {
        if (command->GetName() == first) {
            command->Execute(words);
            // Leaving at once matters, as the command may have changed m_Commands and so
            // invalidated the loop's iterators.
            return;
        }
    }
    CDebugConsole::GetInstance()->Print("%s is not registed command!\n", first.c_str());
}
