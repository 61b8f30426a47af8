#pragma once
// The scene's entity under an identity, as the entity classes see it: null without a scene, for the
// empty identity, or when the entity there is of another class. Looked up again on every call, since a
// later message may have taken the entity away.
#include "core/HalixID2.h"

class EntityObjectClass;
class NetEntityClass2;

EntityObjectClass* FindSceneEntity(const HalixID2& id);
NetEntityClass2* FindSceneNetEntity(const HalixID2& id);
