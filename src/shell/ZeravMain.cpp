// Placeholder until the process start-up lands.
int ZeravMain(int, char**) { return 0; }
