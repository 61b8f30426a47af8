#pragma once
// The object that creates every long-lived manager of the client and runs the main loop.
// Minimal for now: it marks itself not ready, so start-up ends after creating it.

class GameClientManagerClass {
public:
    GameClientManagerClass();
    ~GameClientManagerClass();
    GameClientManagerClass(const GameClientManagerClass&) = delete;
    GameClientManagerClass& operator=(const GameClientManagerClass&) = delete;

    static GameClientManagerClass* GetInstance();
    static void SetInstance(GameClientManagerClass* manager);

    // Start-up runs the main loop only when the manager is ready.
    bool IsReady() const { return m_Ready != 0; }
    // True while the managers and the main loop are not built: not being ready is then no failure.
    bool IsPlaceholder() const { return true; }

    void Run();
    void ReleaseUserCtrlManager();

private:
    unsigned char m_Ready = 0;
};
