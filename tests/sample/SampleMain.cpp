// zerav_sample FOLDER: writes the sample data into FOLDER, starts the scripted servers on 127.0.0.1 and
// writes FOLDER/sample.env (the launcher argument and the client's environment) once they listen. Runs
// until SIGINT or SIGTERM.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>

#include "support/SampleWorld.h"

namespace {

volatile std::sig_atomic_t g_SampleStop = 0;

void OnSampleSignal(int) {
    g_SampleStop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zerav_sample FOLDER\n");
        return 2;
    }
    std::signal(SIGINT, OnSampleSignal);
    std::signal(SIGTERM, OnSampleSignal);
    try {
        testsupport::SampleWorld world(argv[1]);
        const std::string envPath = std::string(argv[1]) + "/sample.env";
        {
            std::ofstream env(envPath + ".tmp", std::ios::trunc);
            env << world.EnvironmentFile();
        }
        std::rename((envPath + ".tmp").c_str(), envPath.c_str());
        std::printf("zerav_sample: login server on port %u, gates on ports %u and %u, data in %s\n",
                    static_cast<unsigned>(world.Login().Port()), static_cast<unsigned>(world.Gate(0).Port()),
                    static_cast<unsigned>(world.Gate(1).Port()), argv[1]);
        std::fflush(stdout);
        while (!g_SampleStop) sleep(1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zerav_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
