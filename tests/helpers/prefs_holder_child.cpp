// Started by the profile sharing tests: a running game that holds a profile.
//   prefs_holder_child <profile path> <value before> <value after>
// Opens the profile, saves "Saved" = <value before>, prints "ready" and waits for a line on stdin;
// then saves "Saved" = <value after>, closes the profile and prints "done".
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: prefs_holder_child <profile> <value before> <value after>\n");
        return 2;
    }
    st::Runtime rt;  // the profile store lives in a runtime
    st::PrefStore& store = *st::PrefStore::Current();
    const auto opened = store.Open(argv[1]);
    if (opened != st::PrefStore::OpenResult::Loaded && opened != st::PrefStore::OpenResult::Created) return 3;
    st::PrefStore::SetInt("Saved", std::atoi(argv[2]));
    store.CommitFrame();
    if (store.PendingWrites() != 0) return 4;
    std::printf("ready\n");
    std::fflush(stdout);

    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 5;
    st::PrefStore::SetInt("Saved", std::atoi(argv[3]));
    store.Close();
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
