#pragma once
// The skill window's item operations (reinforcement and return), automatic hunting (window 310) and the
// portal warp window (165) in the running client: their window classes, the replies' hooks, the skill
// request's warp scroll and the removals that empty automation slots.
void InstallSkillAutomationWiring();
