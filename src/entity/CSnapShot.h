#pragma once
// Snapshots of entity states from the server.
// Minimal for now: holds nothing.
class CSnapShot {
public:
    CSnapShot();
    virtual ~CSnapShot();
    CSnapShot(const CSnapShot&) = delete;
    CSnapShot& operator=(const CSnapShot&) = delete;

    static CSnapShot* GetInstance() { return s_pInstance; }

private:
    inline static CSnapShot* s_pInstance = nullptr;
};
