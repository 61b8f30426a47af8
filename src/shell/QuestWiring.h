#pragma once
// The quests as the running client drives them: what the item slots and the walk to an NPC tell the
// quest manager.
void InstallQuestWiring();
