#pragma once
// Floating strike numbers.
// Minimal for now: holds nothing.
class BitmapFont {
public:
    BitmapFont();
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    static BitmapFont* GetInstance() { return s_pInstance; }

private:
    inline static BitmapFont* s_pInstance = nullptr;
};
