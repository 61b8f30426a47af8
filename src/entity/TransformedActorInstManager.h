#pragma once
// Shared player model instances for transformed actors.
// Minimal for now: Start loads nothing.
class TransformedActorInstManager {
public:
    TransformedActorInstManager();
    virtual ~TransformedActorInstManager();
    TransformedActorInstManager(const TransformedActorInstManager&) = delete;
    TransformedActorInstManager& operator=(const TransformedActorInstManager&) = delete;

    static TransformedActorInstManager* GetInstance() { return s_pInstance; }
    void Start();
    bool IsStarted() const { return m_Started; }

private:
    inline static TransformedActorInstManager* s_pInstance = nullptr;
    bool m_Started = false;
};
