#include "effect/EmitterSystemPartTemplate.h"

EmitterSystemPartTemplate::~EmitterSystemPartTemplate() = default;
