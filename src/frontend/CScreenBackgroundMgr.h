#pragma once
// The gate loading picture: a list of full-screen backgrounds read from "<program>\data\<list>.rsi",
// one chosen at random when the gate loading thread is built. A background is four 512x512
// quarters, each its own texture.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"

class CScreenBackground {
public:
    static constexpr int kQuarters = 4;

    CScreenBackground() = default;
    virtual ~CScreenBackground() = default;

    // Kept when the index is 0 to 3 and the path longer than 4 characters.
    void SetImagePath(const std::string& path, int index);
    // Lower-cases each path in place and takes its texture handle (kind 50, load mode 1).
    void LoadTextures();
    // Begins a white frame, queues the quarters that have a texture, presents.
    void Draw();

    const std::string& GetPath(int index) const { return m_Paths[static_cast<size_t>(index)]; }
    ResHandle GetTexture(int index) const { return m_Textures[static_cast<size_t>(index)]; }

private:
    std::array<std::string, kQuarters> m_Paths;
    std::array<ResHandle, kQuarters> m_Textures{};
};

class CScreenBackgroundMgr {
public:
    static constexpr int kFeatureEventList = 30;
    static constexpr int kLongestLine = 499;

    // Reads "EventLoadingImage.rsi" when feature 30 is on, else "DefaultLoadingImage.rsi"; a missing
    // file leaves the list empty.
    CScreenBackgroundMgr();
    // An empty manager for a list read on demand.
    explicit CScreenBackgroundMgr(bool readDefaultList);
    virtual ~CScreenBackgroundMgr() = default;
    CScreenBackgroundMgr(const CScreenBackgroundMgr&) = delete;
    CScreenBackgroundMgr& operator=(const CScreenBackgroundMgr&) = delete;

    static const char* ListName();
    // The program folder without a trailing separator.
    static std::string ProgramFolder();
    // Appends the entries of "<program>\data\<listName>"; false when it cannot be opened.
    bool ReadList(const std::string& listName);

    // Chooses entry (tick count mod count) and loads its textures; nothing when the list is empty.
    void ChooseRandom();
    void ChooseIndex(size_t index);
    // Draws the chosen background; nothing (no frame either) when none is chosen.
    void DrawCurrent();

    size_t Count() const { return m_Backgrounds.size(); }
    const CScreenBackground* Get(size_t index) const { return m_Backgrounds[index].get(); }
    const CScreenBackground* GetChosen() const { return m_pChosen; }

private:
    std::vector<std::unique_ptr<CScreenBackground>> m_Backgrounds;
    CScreenBackground* m_pChosen = nullptr;
};
