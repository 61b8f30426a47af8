#include "skill/MinimalSkillServices.h"

#include <string>

#include "core/ClientLog.h"

void MinimalSkillServices::Unserved(const char* operation) {
    ClientLogOnce(std::string("skills.standin.") + operation,
                  "skills: %s asked; no skill system yet, nothing is used or shown", operation);
}
