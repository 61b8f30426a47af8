#include "world/PhysicsClass.h"

PhysicsClass::PhysicsClass() {
    s_pInstance = this;
}

PhysicsClass::~PhysicsClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
