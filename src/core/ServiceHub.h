#pragma once
// The service hub: one slot per later subsystem's top-level manager, for the calls that earlier
// libraries make into subsystems above them. Each slot holds an abstract interface listing what the
// callers need; the composition root installs the subsystem (or its stand-in) at start-up. A slot
// asked for while empty answers with a null service that logs the slot's name once and does nothing.
#include <cstdint>
#include <string>
#include <vector>

class SheetClass;

// What every service says of itself: a stand-in is a minimal body for a subsystem not built yet.
class ServiceBase {
public:
    virtual ~ServiceBase() = default;
    virtual bool IsStandIn() const { return false; }
};

// The sound system (HalixSoundSystem and the music players) as the interface, front-end, item and
// shell code reach it.
class SoundServices : public ServiceBase {
public:
    // Plays a 2D interface sound once (file under the interface sound folder, or "SystemVoice\..."):
    // its channel, -1 when it cannot play.
    virtual int PlayInterfaceSound(const char* fileName, int flag = 0, int unused = 0) = 0;
    // Stops an interface sound's channel, fading over the given seconds when above 0.
    virtual void StopInterfaceSound(int channel, float fadeSeconds) = 0;
    // A system voice clip of a message box.
    virtual void PlaySystemVoice(const char* fileName) = 0;
    // The front-end screens' music: start, ask, stop at once; and stop every sound.
    virtual void PlayMusic(const char* fileName) = 0;
    virtual bool IsMusicPlaying(const char* fileName) = 0;
    virtual void StopMusic(const char* fileName) = 0;
    virtual void StopAllSounds() = 0;
    // Switches the world's background music to the named file.
    virtual void ChangeBackgroundMusic(const char* fileName) = 0;
};

// The chat window set as the shell, items and entities reach it.
class ChatServices : public ServiceBase {
public:
    // A system line in the chat windows (kind 0: debug channel lines, 12: debug prints).
    virtual void AddSystemMessage(const char* text, int kind) = 0;
    // Puts the chat window in its input state and gives its input line the focus.
    virtual void OpenInput() = 0;
    // Processes a line as if typed into the chat window's input; false when there is no chat window.
    virtual bool ProcessInputText(const char* text) = 0;
};

// The frame manager's screens as the network and the front end reach them: the current frame and
// sheet, the sheets of the current front-end frame, and the gate frame's login error box and loading
// sheet (the step the map-login chain waits for, and its failure).
class ScreenServices : public ServiceBase {
public:
    // 0 when there is none.
    virtual int32_t CurrentFrameId() = 0;
    virtual int32_t CurrentSheetId() = 0;
    // A sheet of the current system or gate frame by id, current or not; null when there is none.
    virtual SheetClass* FindSheet(int32_t sheetId) = 0;
    virtual bool GameFrameExists() = 0;
    // The gate's login error box for a gate error code; codes without a text show nothing.
    virtual void ShowLoginErrorBox(int32_t code) = 0;
    // The loading sheet, when the current frame has one: waits for `step` (0: answered) ...
    virtual void SetLoginStep(int32_t step) = 0;
    // ... or reports a failed login step (protocol 100: the step's time-out).
    virtual void ReportLoginFail(int32_t protocol, int32_t result) = 0;
};

class ServiceHub {
public:
    static ServiceHub& Get();

    SoundServices& Sound();
    ChatServices& Chat();
    ScreenServices& Screens();
    // The installed services (null when empty); a test's fake puts the previous one back with them.
    SoundServices* InstalledSound() const { return m_pSound; }
    ChatServices* InstalledChat() const { return m_pChat; }
    ScreenServices* InstalledScreens() const { return m_pScreens; }
    void SetSound(SoundServices* service) { m_pSound = service; }
    void SetChat(ChatServices* service) { m_pChat = service; }
    void SetScreens(ScreenServices* service) { m_pScreens = service; }

    struct Slot {
        std::string name;
        bool installed = false;
        bool standIn = false;
    };
    // Every slot, for the wiring check.
    std::vector<Slot> Census() const;

private:
    SoundServices* m_pSound = nullptr;
    ChatServices* m_pChat = nullptr;
    ScreenServices* m_pScreens = nullptr;
};

inline ServiceHub& Services() {
    return ServiceHub::Get();
}
