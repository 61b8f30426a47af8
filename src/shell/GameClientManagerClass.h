#pragma once
// The object that creates every long-lived manager of the client in a fixed, logged order, starts the
// 3D engine, and runs the main loop until the client quits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "shell/MemoryBudgets.h"

class CConsignWebBrowser;
class CEntityMessageRouter;
class CEntityScriptTable;
class CGameOptionStore;
class CMouseCursor;
class CVoicePlayer;
class EntityMessagePool;
class Halix3DClass;
class InitScreenSheet;

// What the manager needs of subsystems built after the shell, installed by the composition root.
struct GameClientManagerHooks {
    // The window manager re-lays out its windows for a new screen size.
    Hook<std::function<void(int width, int height)>> relayoutWindows{
        "GameClientManagerHooks.relayoutWindows"};
};

class GameClientManagerClass {
public:
    static GameClientManagerHooks& Hooks();

    // The dispatcher's datagram port (the socket is never read: a second client failing to bind it
    // changes nothing).
    static constexpr int kDisposerPort = 27001;

    GameClientManagerClass();
    // Frees what the constructor created, newest first. The game itself never gets here: the shutdown
    // ends the process; start-up's failure paths and tests do.
    ~GameClientManagerClass();
    GameClientManagerClass(const GameClientManagerClass&) = delete;
    GameClientManagerClass& operator=(const GameClientManagerClass&) = delete;

    static GameClientManagerClass* GetInstance();
    static void SetInstance(GameClientManagerClass* manager);

    // Start-up runs the main loop only when the manager is ready.
    bool IsReady() const { return m_Ready != 0; }

    // Runs the loop; after it, Shutdown ends the process.
    void Run();
    bool CheckDevice();
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    void Display(double elapsed);
    // WINDOWMODE changes only with a successful change; a failed reset puts the old mode back.
    // keepDesktopWhenRefused: a full-screen size the display refuses still gets its borderless window on the
    // desktop as it is, as at start-up (going back to the size the client started with).
    bool ChangeDisplayMode(bool windowed, int width, int height, int depth,
                           bool keepDesktopWhenRefused = false);
    void Shutdown();

    // Builds, registers and keeps the handles of the default console variables.
    static void RegisterCVariable();

    void SetPendingWarp(float x, float y, float z);
    void GetPendingWarp(float* x, float* y, float* z) const;
    void ReleaseUserCtrlManager();
    // Voice clips, each kept from repeating within its delay: the channel, or -1 when nothing played.
    // name: "SystemVoice\sys_voiceNN.wav".
    int PlaySystemVoice(const char* name);
    // The voice the text table links to this text (the chat window's system lines).
    int PlayMessageVoice(const char* text);
    // The voice of a text id (the one the text table remembered when a voiced text was fetched).
    int PlayTextVoice(int32_t textId);
    void BuildSystemVoiceTable();
    void BuildMessageVoiceTable();

    bool GetVoicesOn() const { return m_VoicesOn != 0; }
    void SetVoicesOn(bool on) { m_VoicesOn = on ? 1 : 0; }

    const MemoryBudgets& GetBudgets() const { return m_Budgets; }
    int32_t GetWindowMode() const { return m_WindowMode; }
    bool IsGemConfigFound() const { return m_GemFound; }
    bool GetNtFlag() const { return m_NtFlag; }
    bool IsOldSystem() const { return m_OldSystem; }
    Halix3DClass* GetEngine() const { return m_pEngine; }
    CEntityScriptTable* GetEntityTableSet() const { return m_pEntityTables; }
    InitScreenSheet* GetInitScreen() const { return m_pInitScreen.get(); }
    CEntityMessageRouter* GetEntityMessageRouter() const { return m_pMessageRouter; }

private:
    class Stages;

    // Keeps object to be freed with the manager; null stays null.
    template <typename T>
    T* Own(T* object) {
        if (object) m_Owned.emplace_back([object] { delete object; });
        return object;
    }
    void Construct();
    void ChooseWindowMode();
    void ApplyFullScreenSetting();
    void MakeBorderless();
    void CarryOutPendingWarp();
    std::string ProgramFolder() const;
    CVoicePlayer& Voices();

    float m_PendingWarp[3] = {0.0f, 0.0f, 0.0f};
    std::unique_ptr<InitScreenSheet> m_pInitScreen;
    uint8_t m_Ready = 1;
    uint8_t m_VoicesOn = 0;

    MemoryBudgets m_Budgets;
    int32_t m_WindowMode = 0;
    bool m_GemFound = false;
    bool m_NtFlag = false;
    bool m_OldSystem = false;
    std::string m_ProgramFolder;
    Halix3DClass* m_pEngine = nullptr;
    CEntityScriptTable* m_pEntityTables = nullptr;
    std::unique_ptr<CMouseCursor> m_pMouseCursor;
    std::unique_ptr<CGameOptionStore> m_pOptionStore;
    std::unique_ptr<CVoicePlayer> m_pVoices;
    std::unique_ptr<CConsignWebBrowser> m_pConsignBrowser;
    std::unique_ptr<EntityMessagePool> m_pMessagePool;
    CEntityMessageRouter* m_pMessageRouter = nullptr;
    std::vector<std::function<void()>> m_Owned;
    // The file system and resource manager the 3D start-up made, freed after it.
    bool m_EngineMadeFiles = false;
    bool m_EngineMadeResources = false;
};
