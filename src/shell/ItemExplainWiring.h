#pragma once
// The item explain window (window 42) in the running client: its window class.
void InstallItemExplainWiring();
