#pragma once
// Wraps angles into one turn; the player command handler turns the camera through it.
class AngleHelper {
public:
    AngleHelper();
    ~AngleHelper();
    AngleHelper(const AngleHelper&) = delete;
    AngleHelper& operator=(const AngleHelper&) = delete;

    static AngleHelper* GetInstance() { return s_pInstance; }
    // The angle in radians brought into [0, 2 pi).
    static float Wrap(float angle);

private:
    inline static AngleHelper* s_pInstance = nullptr;
};
