// Stands in for the desktop's URL opener in the OpenURL test: a browser that stays open.
//   url_opener_child <url>...
// Writes its pid, its argument count and its first argument to $STUNT_URL_OUT, then waits until
// $STUNT_URL_OUT.release exists (at most 20 s) and exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("STUNT_URL_OUT");
    if (!out) return 2;
    {
        std::ofstream f(std::string(out) + ".tmp", std::ios::binary);
        f << ::getpid() << "\n" << (argc - 1) << "\n" << (argc > 1 ? argv[1] : "");
    }
    std::filesystem::rename(std::string(out) + ".tmp", out);
    const std::string release = std::string(out) + ".release";
    for (int i = 0; i < 2000 && !std::filesystem::exists(release); ++i) usleep(10000);
    return 0;
}
