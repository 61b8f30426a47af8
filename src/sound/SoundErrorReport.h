#pragma once
// Sound load failures go out as bug reports; nothing is shown on screen.
#include <cstdint>
#include <string>

struct SoundErrorRecord {
    uint32_t code = 0;
    std::string description;
    std::string file;
    int32_t line = 0;
};

// "Err Code : <hex>  |  <description>  file : <file> line : <line>"
std::string FormatSoundError(const SoundErrorRecord& record);
void ReportSoundError(const SoundErrorRecord& record);
