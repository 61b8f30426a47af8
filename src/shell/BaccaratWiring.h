#pragma once
// The baccarat tables: window 218's class.
void InstallBaccaratWiring();
