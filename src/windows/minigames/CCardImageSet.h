#pragma once
// The textures the card tables draw by number: card faces (by card code) and effect images (bubbles,
// countdown digits, chips, marks). Loaded once; drawing only looks a key up.
#include <cstdint>
#include <map>
#include <string>

#include "core/ResHandle.h"

class CCardImageSet {
public:
    CCardImageSet();

    void AddPetImage(const std::string& file, int32_t key);
    void AddCardFace(const std::string& file, int32_t key);
    void AddEffectImage(const char* folder, const std::string& file, int32_t key);
    bool DrawCardFace(int x, int y, int32_t key) const;
    bool DrawEffect(int x, int y, int32_t key) const;

    // The file name of a card of a family ("Card_C" and number 1 gives "Card_C_A.gtx").
    static std::string CardFileName(const char* prefix, int32_t number);

    const std::map<int32_t, ResHandle>& CardFaces() const { return m_CardFaces; }
    const std::map<int32_t, ResHandle>& Effects() const { return m_Effects; }

private:
    void LoadPetCardFaces();
    void LoadCardFaces();
    void LoadEffectImages();
    static bool Add(std::map<int32_t, ResHandle>& map, const char* folder, const std::string& file,
                    int32_t key);
    static bool Draw(const std::map<int32_t, ResHandle>& map, int x, int y, int32_t key);

    std::map<int32_t, ResHandle> m_PetCardFaces;
    std::map<int32_t, ResHandle> m_CardFaces;
    std::map<int32_t, ResHandle> m_Effects;
};
