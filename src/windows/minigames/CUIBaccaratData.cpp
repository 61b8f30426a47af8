#include "windows/minigames/CUIBaccaratData.h"

#include "core/ClientLog.h"

CUIBaccaratData::CUIBaccaratData() {
    s_pInstance = this;
}

CUIBaccaratData::~CUIBaccaratData() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

CUIBaccaratData* CUIBaccaratData::GetInstance() {
    if (!s_pInstance)
        ClientLogOnce("minigames.standin.baccarat", "CUIBaccaratData is a stand-in: no baccarat room data");
    return s_pInstance;
}

bool BaccaratRoomOutsideGameChannel() {
    const CUIBaccaratData* room = CUIBaccaratData::GetInstance();
    return room && !room->IsInGameChannel();
}
