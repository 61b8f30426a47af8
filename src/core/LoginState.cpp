/*
 * Defines the single login record shared by code including the header.
 */
#include "core/LoginState.h"

LoginState g_LoginState;
