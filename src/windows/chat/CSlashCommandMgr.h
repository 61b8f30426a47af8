#pragma once
// The slash-command processor: a line typed with a leading "/" runs a command by word, under the
// local player's authority grade. The window manager creates the one processor after its windows.
#include <cstdint>
#include <map>
#include <string>

class CUIChatBaseWindow;
class CUIWindowMgr;

class CSlashCommandMgr {
public:
    static constexpr int32_t kUnknownCommand = 117;

    explicit CSlashCommandMgr(CUIWindowMgr* manager);
    ~CSlashCommandMgr();

    static CSlashCommandMgr* GetInstance() { return s_pInstance; }

    // The line after the slash; window: the chat window it came from, or null.
    bool ExecuteCommand(const char* line, CUIChatBaseWindow* window);
    bool IsCommandAllowed(int32_t commandId) const;

    const std::map<std::string, int32_t>& GetCommandMap() const { return m_Commands; }

private:
    CUIWindowMgr* m_pWindowMgr;
    std::map<std::string, int32_t> m_Commands;
    inline static CSlashCommandMgr* s_pInstance = nullptr;
};
