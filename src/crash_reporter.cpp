// The crash reporter the client's crash capture starts (fork and exec) to mail a crash dump home.
#include "platform/win32/CrashCapture.h"

int main(int argc, char** argv) {
    return win32::RunCrashReporter(argc, argv);
}
