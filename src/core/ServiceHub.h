#pragma once
// The service hub: one slot per later subsystem's top-level manager, for the calls that earlier
// libraries make into subsystems above them. Each slot holds an abstract interface listing what the
// callers need; the composition root installs the subsystem (or its stand-in) at start-up. A slot
// asked for while empty answers with a null service that logs the slot's name once and does nothing.
#include <string>
#include <vector>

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

class ServiceHub {
public:
    static ServiceHub& Get();

    SoundServices& Sound();
    ChatServices& Chat();
    // The installed services (null when empty); a test's fake puts the previous one back with them.
    SoundServices* InstalledSound() const { return m_pSound; }
    ChatServices* InstalledChat() const { return m_pChat; }
    void SetSound(SoundServices* service) { m_pSound = service; }
    void SetChat(ChatServices* service) { m_pChat = service; }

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
};

inline ServiceHub& Services() {
    return ServiceHub::Get();
}
