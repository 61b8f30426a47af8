#pragma once
// Predicts the local player's movement between server updates.
// Minimal for now: holds nothing.
class PlayerPredictionClass {
public:
    PlayerPredictionClass();
    virtual ~PlayerPredictionClass();
    PlayerPredictionClass(const PlayerPredictionClass&) = delete;
    PlayerPredictionClass& operator=(const PlayerPredictionClass&) = delete;

    static PlayerPredictionClass* GetInstance() { return s_pInstance; }

private:
    inline static PlayerPredictionClass* s_pInstance = nullptr;
};
