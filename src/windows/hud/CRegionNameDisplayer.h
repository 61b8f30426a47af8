#pragma once
// The name of the region just entered, in yellow a fifth down the screen for five seconds.
#include <string>

class CRegionNameDisplayer {
public:
    static constexpr float kDuration = 5.0f;
    static constexpr int kFont = 0;

    CRegionNameDisplayer() = default;
    virtual ~CRegionNameDisplayer() = default;
    CRegionNameDisplayer(const CRegionNameDisplayer&) = delete;
    CRegionNameDisplayer& operator=(const CRegionNameDisplayer&) = delete;

    // An empty name is ignored.
    void ShowRegionName(const std::string& name);
    void Update(float elapsedSeconds);
    void Draw();
    // The alpha of the name at the current time (0 once it is over).
    int CurrentAlpha() const;

    bool IsShowing() const { return m_bShowing; }
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
    bool m_bShowing = false;
    float m_Elapsed = 0.0f;
    float m_Duration = kDuration;
};
