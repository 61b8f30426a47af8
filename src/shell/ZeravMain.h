#pragma once
// The program's entry, called from main().
int ZeravMain(int argc, char** argv);

// Ctrl+C and TERM: during start-up they end the process at once (kStartUpInterruptedBase + signal);
// once the main loop runs they end the game as closing its window does.
void InstallQuitSignals();
