#include "world/HCamera.h"

HCamera::HCamera(HalixID2 identity, HalixCamera* camera) : m_Identity(identity), m_pCamera(camera) {
    s_pInstance = this;
}

HCamera::~HCamera() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
