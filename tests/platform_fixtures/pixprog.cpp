// A console program for the platform tests.
//   pixprog ARG...  prints "[ARG]" for each argument, then "done " without a
//                   line end on stderr; the exit status is the argument count
//   pixprog pwd     prints the current directory
//   pixprog env NAME...  prints "NAME=value" or "NAME unset" for each
//   pixprog wait    writes its process id to "pixprog.pid", prints
//                   "waiting" and waits for a signal (at most a minute)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "pwd") == 0) {
        char dir[4096];
        if (getcwd(dir, sizeof dir) == nullptr)
            return 1;
        std::printf("%s\n", dir);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "env") == 0) {
        for (int i = 2; i < argc; ++i) {
            const char* value = std::getenv(argv[i]);
            if (value != nullptr)
                std::printf("%s=%s\n", argv[i], value);
            else
                std::printf("%s unset\n", argv[i]);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
        FILE* f = std::fopen("pixprog.pid", "w");
        if (f == nullptr || std::fprintf(f, "%d\n", static_cast<int>(getpid())) < 0 ||
            std::fclose(f) != 0)
            return 1;
        std::printf("waiting\n");
        std::fflush(stdout);
        alarm(60);
        pause();
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    std::fflush(stdout);
    std::fprintf(stderr, "done ");
    return argc - 1;
}
