/*
 * Turns calls into short strings in a log that the test owns, so that a whole sequence can be
 * compared with one expected list. A test sets the manager's factory and calls ChangeTo, which
 * files a request and runs ProcessInput; that leads to CreateFrame, which asks the factory first.
 * Logs and flags are held as plain pointers and must outlive the frames and sheets that write to
 * them.
 */
#pragma once
// Frames, sheets and a frame manager for the window-procedure and frame tests: the frames and sheets
// record the calls they get, and the manager can build a recording frame for any id.
#include <functional>
#include <string>
#include <vector>

#include "frontend/SheetClass.h"
#include "net/ScreenChangeRequest.h"
#include "shell/DocFrameClass.h"
#include "shell/DocFrameManagerClass.h"

namespace frametest {

using CallLog = std::vector<std::string>;

// The text has no spaces, and expected strings must match it exactly: Call("OnMouseWheel", -3)
// gives "OnMouseWheel(-3)".
inline std::string Call(const char* name, long long a) {
    return std::string(name) + "(" + std::to_string(a) + ")";
}
inline std::string Call(const char* name, long long a, long long b) {
    return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

class RecordingFrame : public DocFrameClass {
public:
    RecordingFrame(int32_t id, CallLog* log, bool* deleted = nullptr) : m_Log(log), m_Deleted(deleted) {
        m_nFrameId = id;
    }
    // Lets a test see that the manager really deleted the frame. The flag is optional and is
    // written only here, so the test has to start it at false.
    ~RecordingFrame() override {
        if (m_Deleted) *m_Deleted = true;
    }
    void ProcessInput(double) override { m_Log->push_back("ProcessInput"); }
    void Update(double) override { m_Log->push_back("Update"); }
    // Counted and not logged, so display passes do not clutter the call sequence. The hook lets a
    // test act in the middle of a display.
    void Display(double) override {
        ++m_Displays;
        if (m_OnDisplay) m_OnDisplay();
    }
    void OnKeyDown(WPARAM k, LPARAM d) override { m_Log->push_back(Call("OnKeyDown", k, d)); }
    void OnKeyUp(WPARAM k, LPARAM d) override { m_Log->push_back(Call("OnKeyUp", k, d)); }
    void OnSysKey(WPARAM k, LPARAM d) override { m_Log->push_back(Call("OnSysKey", k, d)); }
    void OnKeyEvent6(WPARAM k, LPARAM d) override { m_Log->push_back(Call("OnKeyEvent6", k, d)); }
    void OnChar(WPARAM k, LPARAM d) override { m_Log->push_back(Call("OnChar", k, d)); }
    void OnLButtonDown() override { m_Log->push_back("OnLButtonDown"); }
    void OnLButtonUp() override { m_Log->push_back("OnLButtonUp"); }
    void OnLButtonDblClk() override { m_Log->push_back("OnLButtonDblClk"); }
    void OnRButtonDown() override { m_Log->push_back("OnRButtonDown"); }
    void OnRButtonUp() override { m_Log->push_back("OnRButtonUp"); }
    void OnRButtonDblClk() override { m_Log->push_back("OnRButtonDblClk"); }
    void OnMouseMove() override { m_Log->push_back("OnMouseMove"); }
    void OnMouseWheel(int32_t steps) override { m_Log->push_back(Call("OnMouseWheel", steps)); }

    int m_Displays = 0;
    std::function<void()> m_OnDisplay;

private:
    CallLog* m_Log;
    bool* m_Deleted;
};

// Unlike the frame, the sheet logs its id with the stage calls, which tells several sheets sharing
// one log apart. Its key handlers log just the first word and drop the second.
class RecordingSheet : public SheetClass {
public:
    RecordingSheet(int32_t id, CallLog* log) : SheetClass(id, nullptr), m_Log(log) {}
    void Enter() override { m_Log->push_back(Call("Enter", GetId())); }
    // Appears in the log as "Leave", so expected lists must use that word and not the method's
    // name.
    void Reserved1() override { m_Log->push_back(Call("Leave", GetId())); }
    void Process(double) override { m_Log->push_back(Call("Process", GetId())); }
    // The entry is written before the hook runs, so whatever the hook causes comes after it in the
    // log.
    void Update(double) override {
        m_Log->push_back(Call("Update", GetId()));
        if (m_OnUpdate) m_OnUpdate();
    }
    void Render(double) override {
        m_Log->push_back(Call("Render", GetId()));
        if (m_OnRender) m_OnRender();
    }
    void OnKeyDown(WPARAM k, LPARAM) override { m_Log->push_back(Call("OnKeyDown", k)); }
    void OnKeyUp(WPARAM k, LPARAM) override { m_Log->push_back(Call("OnKeyUp", k)); }
    void OnSysKey(WPARAM k, LPARAM) override { m_Log->push_back(Call("OnSysKey", k)); }
    void OnKeyMessage(WPARAM k, LPARAM) override { m_Log->push_back(Call("OnKeyMessage", k)); }
    void OnChar(WPARAM k, LPARAM) override { m_Log->push_back(Call("OnChar", k)); }
    void OnLButtonDown() override { m_Log->push_back("OnLButtonDown"); }
    void OnLButtonUp() override { m_Log->push_back("OnLButtonUp"); }
    void OnLButtonDblClk() override { m_Log->push_back("OnLButtonDblClk"); }
    void OnRButtonDown() override { m_Log->push_back("OnRButtonDown"); }
    void OnRButtonUp() override { m_Log->push_back("OnRButtonUp"); }
    void OnMouseMove() override { m_Log->push_back("OnMouseMove"); }
    void OnMouseWheel(int32_t steps) override { m_Log->push_back(Call("OnMouseWheel", steps)); }

    std::function<void()> m_OnRender;
    std::function<void()> m_OnUpdate;

private:
    CallLog* m_Log;
};

// A frame manager whose factory may build any frame; ids the factory leaves go to the real one.
class TestFrameManager : public DocFrameManagerClass {
public:
    std::function<DocFrameClass*(int32_t)> m_Factory;
    // Holds each id the manager asked for, in order, including those for which no frame came back.
    std::vector<int32_t> m_Built;

protected:
    // A factory that is unset or returns null falls through to the real manager, so a test can
    // replace one frame and keep the others.
    DocFrameClass* CreateFrame(int32_t frameId) override {
        m_Built.push_back(frameId);
        if (m_Factory)
            if (DocFrameClass* frame = m_Factory(frameId)) return frame;
        return DocFrameManagerClass::CreateFrame(frameId);
    }
};

// Makes the manager's current frame the one the request names, as the main loop's first pass does.
inline void ChangeTo(DocFrameManagerClass& manager, int32_t frameId) {
    // Goes through the same global request as the client does, so the old frame is deleted and a
    // missing frame is logged just as in a real change.
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, frameId);
    manager.ProcessInput(0.0);
}

}  // namespace frametest
