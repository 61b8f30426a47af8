#pragma once
// Interface pictures of the map windows, named by their path below the program folder.
#include <string>

#include "core/ResHandle.h"

class HalixTexture;

std::string MapProgramFolder();
// The null handle when the picture cannot be had (or without the interface texture manager).
ResHandle LoadMapTexture(const std::string& pathBelowProgramFolder);
// Null for the null handle or a picture not loaded.
HalixTexture* GetMapTexture(ResHandle handle);
// The renderer's device is lost: the map pages neither follow the player nor draw.
bool IsMapDeviceLost();
