/*
 * Picks one language window at construction and passes input, frame and placement calls on to it.
 * For an unmatched language the pointer stays null: forwarded calls do nothing and the queries
 * answer false. RefreshImeWindow finds the manager through the static instance.
 */
#include "ui/CUIIMEManager.h"

#include "core/CFeatureSwitch.h"
#include "ui/CUIIMEJapanese.h"
#include "ui/CUIIMEKorea.h"
#include "ui/CUIIMETaiwan.h"
#include "ui/InputLocale.h"

CUIIMEManager::CUIIMEManager() : m_Language(GetInputLocale().GetLanguage()) {
    s_pInstance = this;
    // The low ten bits of a Windows language id are the primary language, so the sublanguage plays
    // no part: 0x0404 and 0x0804 both give 0x04.
    switch (m_Language & 0x3FF) {
        case 0x04:
            m_pLanguageWindow = std::make_unique<CUIIMETaiwan>();
            break;
        case 0x11:
            m_pLanguageWindow = std::make_unique<CUIIMEJapanese>();
            break;
        case 0x12:
            m_pLanguageWindow = std::make_unique<CUIIMEKorea>();
            break;
        default:
            break;
    }
}

CUIIMEManager::~CUIIMEManager() {
    // A newer manager may have taken the slot, and the end of an older one must not clear it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CUIIMEManager::OnLButtonDown() {
    return m_pLanguageWindow && m_pLanguageWindow->OnLButtonDown();
}

bool CUIIMEManager::OnLButtonUp() {
    return m_pLanguageWindow && m_pLanguageWindow->OnLButtonUp();
}

bool CUIIMEManager::OnMouseMove() {
    return m_pLanguageWindow && m_pLanguageWindow->OnMouseMove();
}

void CUIIMEManager::Update(float elapsedSeconds) {
    if (m_pLanguageWindow) m_pLanguageWindow->Update(elapsedSeconds);
}

void CUIIMEManager::Draw() {
    if (m_pLanguageWindow) m_pLanguageWindow->Draw();
}

void CUIIMEManager::Show() {
    if (m_pLanguageWindow) m_pLanguageWindow->Show();
}

void CUIIMEManager::Hide() {
    if (m_pLanguageWindow) m_pLanguageWindow->Hide();
}

void CUIIMEManager::SetRect(int x, int y, int width, int height) {
    if (m_pLanguageWindow) m_pLanguageWindow->SetRect(x, y, width, height);
}

bool CUIIMEManager::IsMouseOver() {
    return m_pLanguageWindow && m_pLanguageWindow->IsMouseOver();
}

bool CUIIMEManager::IsCandidateShown() const {
    return m_pLanguageWindow && m_pLanguageWindow->IsVisible();
}

void RefreshImeWindow() {
    CUIIMEManager* manager = CUIIMEManager::GetInstance();
    if (!manager || !CFeatureSwitch::Instance().IsEnabled(2)) return;
    // Update comes first so that Draw sees the visibility of this frame. The language windows
    // ignore the elapsed time, so 0 is enough.
    manager->Update(0.0f);
    manager->Draw();
}
