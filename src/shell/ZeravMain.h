#pragma once
// The program's entry, called from main().
int ZeravMain(int argc, char** argv);
