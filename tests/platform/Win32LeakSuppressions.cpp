// SDL's video start-up opens a D-Bus session connection that only SDL_Quit closes; the test
// processes end with it still open, which is not a leak of ours. fontconfig likewise keeps its parsed
// configuration until FcFini, which the font code never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
