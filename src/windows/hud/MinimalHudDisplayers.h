#pragma once
// The screen-wide displayers the main interface owns: the region name, the centre-screen notices,
// the guild messages and the interface effects. Minimal for now: each keeps what it is given (the
// notice pictures) and draws nothing; the first call of each logs once, so a player-facing gap shows
// in the log. The HUD subsystem's own displayers replace these.
#include <string>

#include "ui/CUIBase.h"

class CRegionNameDisplayer {
public:
    void Update(float elapsedSeconds);
    void Draw();
};

class CQuestItemDisplayer {
public:
    void Update(float elapsedSeconds);
    void Draw();
    void ShowItemImage(const char* first, const char* second);

    const std::string& GetFirstImage() const { return m_FirstImage; }
    const std::string& GetSecondImage() const { return m_SecondImage; }

private:
    std::string m_FirstImage;
    std::string m_SecondImage;
};

class CGuildMsgDisplayer {
public:
    void Update(float elapsedSeconds);
    void Draw();
};

class CUIEffectMgr : public CUIBase {
public:
    // Not a window of the table: it has no id of its own.
    static constexpr int32_t kNoWindowId = -1;

    CUIEffectMgr() : CUIBase(kNoWindowId) {}
    void Update(float elapsedSeconds) override;
    void Draw() override;
};
