#pragma once
// What the network code asks of the interface's message-box manager: the critical connection-error
// box, the protocol-error box, the busy flag (set once either was shown; the "network-error" flag
// is the same flag) and finding and closing boxes by kind. The interface's manager implements it
// and installs itself when it is created; with none installed the calls go to a recorder that
// keeps the boxes as records (logged, never drawn or answered), which the network tests read.
#include <cstdint>
#include <string>
#include <vector>

#include "core/HalixID2.h"

class CUIMsgBox;
class NetMessageBoxRecorder;

class NetMessageBoxes {
public:
    static constexpr int kCriticalWindow = 253;
    static constexpr int kCriticalKind = 7;
    // Key type of the connection-error boxes; the id is the error code.
    static constexpr uint32_t kErrorKeyType = 0x10000;

    NetMessageBoxes() = default;
    virtual ~NetMessageBoxes() = default;
    NetMessageBoxes(const NetMessageBoxes&) = delete;
    NetMessageBoxes& operator=(const NetMessageBoxes&) = delete;

    // The installed manager, else the recorder.
    static NetMessageBoxes& Instance();
    static NetMessageBoxRecorder& Recorder();
    // A manager installs itself; it uninstalls only itself.
    static void Install(NetMessageBoxes* boxes);
    static void Uninstall(NetMessageBoxes* boxes);

    // The critical box of a connection error (key: type 0x10000, the error code); ignored once the
    // client is busy or while a box with the same key is open; sets the busy flag.
    virtual void ShowNetworkError(const HalixID2& key, int extra) = 0;
    // The dispatcher's protocol-error box, without those two checks; sets the busy flag.
    virtual void ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) = 0;
    // An ordinary box with an OK button that closes itself after `lifetime` seconds, centred across the
    // screen a quarter of the way down; not busy.
    virtual void ShowTextBox(int windowId, int kind, const HalixID2& key, const std::string& text,
                             float lifetime) = 0;
    virtual bool IsBusy() const = 0;
    bool HasNetworkError() const { return IsBusy(); }
    virtual bool IsKindOpen(int kind) const = 0;
    // The oldest open box of the kind, or null; the recorder has no boxes, only records.
    virtual CUIMsgBox* FindBoxByKind(int kind) = 0;
    virtual void CloseBoxes(int windowId, int kind, bool all) = 0;
};

class NetMessageBoxRecorder : public NetMessageBoxes {
public:
    struct Box {
        int window = 0;
        int kind = 0;
        HalixID2 key;
        std::vector<std::string> texts;
        float lifetime = 0.0f;
    };

    void ShowNetworkError(const HalixID2& key, int extra) override;
    void ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) override;
    void ShowTextBox(int windowId, int kind, const HalixID2& key, const std::string& text,
                     float lifetime) override;
    bool IsBusy() const override { return m_bBusy; }
    bool IsKindOpen(int kind) const override { return FindRecordByKind(kind) != nullptr; }
    CUIMsgBox* FindBoxByKind(int) override { return nullptr; }
    void CloseBoxes(int windowId, int kind, bool all) override;

    const Box* FindRecordByKind(int kind) const;
    const std::vector<Box>& Boxes() const { return m_Boxes; }
    // Forgets every record and clears the busy flag.
    void Reset();

private:
    std::vector<Box> m_Boxes;
    bool m_bBusy = false;
};
