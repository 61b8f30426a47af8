#include "windows/hud/MinimalHudDisplayers.h"

#include "core/ClientLog.h"

namespace {

void FirstUse(const char* what) {
    ClientLogOnce(std::string("hud.minimal.") + what, "%s is minimal: it shows nothing yet", what);
}

}  // namespace

void CRegionNameDisplayer::Update(float) {
    FirstUse("CRegionNameDisplayer");
}

void CRegionNameDisplayer::Draw() {
    FirstUse("CRegionNameDisplayer");
}

void CQuestItemDisplayer::Update(float) {
    FirstUse("CQuestItemDisplayer");
}

void CQuestItemDisplayer::Draw() {
    FirstUse("CQuestItemDisplayer");
}

void CQuestItemDisplayer::ShowItemImage(const char* first, const char* second) {
    m_FirstImage = first ? first : "";
    m_SecondImage = second ? second : "";
}

void CGuildMsgDisplayer::Update(float) {
    FirstUse("CGuildMsgDisplayer");
}

void CGuildMsgDisplayer::Draw() {
    FirstUse("CGuildMsgDisplayer");
}

void CUIEffectMgr::Update(float) {
    FirstUse("CUIEffectMgr");
}

void CUIEffectMgr::Draw() {
    FirstUse("CUIEffectMgr");
}
