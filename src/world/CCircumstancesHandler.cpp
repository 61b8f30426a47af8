/*
 * Publishes the newest instance; a destructor clears only its own pointer.
 */
#include "world/CCircumstancesHandler.h"

CCircumstancesHandler::CCircumstancesHandler() {
    s_pInstance = this;
}

CCircumstancesHandler::~CCircumstancesHandler() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
