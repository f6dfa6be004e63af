// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for "norvix --serve BOOK --port N" in the teacher's window tests. It writes its
// arguments to BOOK/standin-arguments.txt and, as NORVIX_STANDIN says, announces itself and
// waits for SIGTERM (then writes BOOK/standin-ended.txt), or fails as a busy port does.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char *argv[])
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    if (argc < 5)
        return 2;
    const std::string book = argv[2];
    {
        std::ofstream arguments(book + "/standin-arguments.txt");
        for (int i = 1; i < argc; ++i)
            arguments << argv[i] << '\n';
    }
    const char *mode = std::getenv("NORVIX_STANDIN");
    if (mode && std::string(mode) == "busy") {
        std::fprintf(stderr, "QStandardPaths: XDG_RUNTIME_DIR not set\n");
        std::fprintf(stderr,
                     "norvix: アドレス 0.0.0.0 のポート %s で待ち受けできません"
                     "（使用中か、このマシンのアドレスではありません）\n",
                     argv[4]);
        return 1;
    }
    // The class code first, then the address line in two pieces with a pause between: the
    // reader must not take the port before its last digits came.
    std::printf("クラスコード: 4821\nhttp://192.0.2.10:%.1s", argv[4]);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::printf("%s/\n", argv[4] + 1);
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    std::ofstream(book + "/standin-ended.txt") << "SIGTERM\n";
    return 0;
}
