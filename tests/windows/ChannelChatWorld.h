#pragma once
// The chat windows as the client builds them: the composition root's slash and channel-window wiring,
// a real window manager over the sample's channel layouts and text table, and a local player in a
// flat world. Faked: the game frame's basic actions (a recording keyboard partner) and the chat
// window set's sending (the slash-command processor's seam records what would leave).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/TableWriter.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "shell/CompositionRoot.h"
#include "support/ChatLayouts.h"
#include "support/ChatSample.h"
#include "support/FlatEntityWorld.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/KeyBindingClass.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/chat/CChannelChatWindows.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"

namespace chattest {

struct SentChat {
    uint16_t kind;
    std::string text;
    std::string second;
    CUIChatBaseWindow* window;
    bool operator==(const SentChat&) const = default;
};

// The headless main window, key bindings and edit pool the input lines' text windows hang from.
struct HeadlessMainWindow {
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return win32::DefWindowProc(window, message, wParam, lParam);
    }
    HeadlessMainWindow() {
        win32::ResetMessageQueue();
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &Proc;
        cls.lpszClassName = "ChatTestMain";
        win32::RegisterClass(cls);
        main = win32::CreateWindowEx(0, "ChatTestMain", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
        g_hWnd = main;
        win32::SetFocus(main);
        keys = std::make_unique<KeyBindingClass>();
        pool = std::make_unique<EditTextInputPoolClass>();
    }
    ~HeadlessMainWindow() {
        pool.reset();
        keys.reset();
        win32::DestroyWindow(main);
        g_hWnd = nullptr;
        win32::ResetMessageQueue();
    }
    HWND main = nullptr;
    std::unique_ptr<KeyBindingClass> keys;
    std::unique_ptr<EditTextInputPoolClass> pool;
};

struct RecordingPartner : CKeyboardGamePartner {
    void DoBasicAction(int32_t action) override { actions.push_back(action); }
    std::vector<int32_t> actions;
};

struct ChatWorldOptions {
    std::set<uint32_t> features = {84, 85};
    // Records written before the sample's, so they win for their ids.
    std::vector<std::pair<int32_t, std::string>> texts;
    bool layouts = true;
    int partyControls = 16;
    // More of the program's installation, and more files, before the window manager is made.
    std::function<void(const std::string& folder)> beforeWindows;
};

class ChatTestWorld {
    static ChatWorldOptions WithFeatures(const std::set<uint32_t>& features) {
        ChatWorldOptions options;
        options.features = features;
        return options;
    }

public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    explicit ChatTestWorld(const std::set<uint32_t>& features) : ChatTestWorld(WithFeatures(features)) {}
    explicit ChatTestWorld(const ChatWorldOptions& options = {}) {
        const std::set<uint32_t>& features = options.features;
        g_UIScreenWidth = kScreenWidth;
        g_UIScreenHeight = kScreenHeight;
        for (uint32_t feature : {16u, 84u, 85u, 189u, 191u})
            world.SetFeature(feature, features.count(feature) > 0);
        for (uint32_t feature : features) world.SetFeature(feature, true);
        testsupport::TableWriter table(CTextTable::kTextRecordSize);
        for (const auto& [id, text] : options.texts)
            table.AppendRecord(testsupport::tables::TextRecord(id, text));
        for (const auto& [id, text] : testsupport::SampleSlashCommandTexts())
            table.AppendRecord(testsupport::tables::TextRecord(id, text));
        table.WriteTo(env.dir.Path() + "/data/Text.bin");
        m_Texts = std::make_unique<CTextTable>((env.dir.Path() + "/data").c_str());
        m_SavedTexts = g_pTextTable;
        g_pTextTable = m_Texts.get();
        if (options.layouts) {
            // The main window's layouts carry the filter and line-count popups every chat window uses.
            testsupport::WriteChatLayouts(env.dir.Path());
            testsupport::WriteChannelChatLayouts(env.dir.Path());
        }
        if (options.partyControls != 16)
            env.dir.Write(
                "bitmaps/interface4/UI/Chatting_Party.ui",
                fixtures::WriteUiLayout(testsupport::ConversationChatLayout(options.partyControls)));

        const HalixID2 key(0x30100, 1);
        const D3DXVECTOR3 position(1000, FlatEntityWorld::kGround, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, "Hero", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
        world.graph.SetLocalPlayerKey(key);

        CSlashCommandMgr::SendChatSeam() = [this](uint16_t kind, const char* text, const char* second,
                                                  CUIChatBaseWindow* window) {
            sent.push_back({kind, text, second, window});
        };
        CKeyboardGamePartner::Set(&partner);
        InstallSlashWiring();
        // The chat window set comes with the chat wiring; where that is not installed, it is made here.
        if (!CUIWindowMgr::Hooks().createChatWindows.IsSet()) m_OwnChatSet = std::make_unique<CChatWindows>();
        if (options.beforeWindows) options.beforeWindows(env.dir.Path());
        manager = std::make_unique<CUIWindowMgr>();
    }
    ~ChatTestWorld() {
        manager.reset();
        m_OwnChatSet.reset();
        CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
        CUIWindowMgr::ClearWindowClasses();
        CKeyboardGamePartner::Set(nullptr);
        CSlashCommandMgr::SendChatSeam() = nullptr;
        world.graph.RemoveEntity(&player);
        g_pTextTable = m_SavedTexts;
    }
    ChatTestWorld(const ChatTestWorld&) = delete;
    ChatTestWorld& operator=(const ChatTestWorld&) = delete;

    bool Run(std::string_view line, CUIChatBaseWindow* window = nullptr) {
        return CSlashCommandMgr::GetInstance()->ExecuteCommand(std::string(line).c_str(), window);
    }
    template <class W>
    W* Window(int32_t id) const {
        return dynamic_cast<W*>(manager->FindWindowById(id));
    }
    // The rows of a channel window's chat list, oldest first.
    std::vector<std::string> Rows(int32_t id) const {
        std::vector<std::string> rows;
        auto* window = Window<CChannelChatWindow>(id);
        if (CUIControlListBox* list = window ? window->GetListBox() : nullptr)
            for (int i = 0; i < list->GetRowCount(); ++i) rows.emplace_back(list->GetRowText(i));
        return rows;
    }

    uitest::UiEnv env;
    HeadlessMainWindow mainWindow;
    testsupport::FlatEntityWorld world;
    CPlayer player;
    RecordingPartner partner;
    std::vector<SentChat> sent;
    std::unique_ptr<CUIWindowMgr> manager;

private:
    using FlatEntityWorld = testsupport::FlatEntityWorld;
    std::unique_ptr<CTextTable> m_Texts;
    CTextTable* m_SavedTexts = nullptr;
    std::unique_ptr<CChatWindows> m_OwnChatSet;
};

}  // namespace chattest
