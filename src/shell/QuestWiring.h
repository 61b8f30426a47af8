#pragma once
// The quests as the running client drives them: the quest dialog host's window class, and what the
// item slots and the walk to an NPC tell the quest manager.
void InstallQuestWiring();
