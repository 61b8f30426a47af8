/*
 * Draws nothing: the first Update or Draw logs one line, and both use the same log key.
 */
#include "windows/hud/MinimalHudDisplayers.h"

#include "core/ClientLog.h"

namespace {

void FirstUse(const char* what) {
    ClientLogOnce(std::string("hud.minimal.") + what, "%s is minimal: it shows nothing yet", what);
}

}  // namespace

void CUIEffectMgr::Update(float) {
    FirstUse("CUIEffectMgr");
}

void CUIEffectMgr::Draw() {
    FirstUse("CUIEffectMgr");
}
