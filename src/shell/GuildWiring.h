#pragma once
// The guild store's answers to the entities, the item windows and the character window: relation
// questions, rank and grade names, the guild master's id and the guild points.
void InstallGuildWiring();
