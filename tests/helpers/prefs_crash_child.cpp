// Started by the profile crash test, which kills it at random moments.
//   prefs_crash_child <profile path> [counters]
// Each "frame" sets every counter key to the frame number, commits, then prints the frame number
// and flushes: a printed frame has ended, so its values must survive the kill. Frames continue
// from what the profile already holds, so numbers keep rising across restarts.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: prefs_crash_child <profile> [counters]\n");
        return 2;
    }
    const int counters = argc > 2 ? std::atoi(argv[2]) : 16;
    st::Log::SetStderr(true);  // anything odd shows in the test's output

    st::Runtime rt;  // the profile store lives in a runtime
    st::PrefStore& store = *st::PrefStore::Current();
    const auto opened = store.Open(argv[1]);
    if (opened != st::PrefStore::OpenResult::Loaded && opened != st::PrefStore::OpenResult::Created) return 3;

    std::vector<std::string> keys;
    for (int i = 0; i < counters; ++i) keys.push_back("counter" + std::to_string(i));

    for (int frame = st::PrefStore::GetInt(keys[0]) + 1;; ++frame) {
        for (const std::string& key : keys) st::PrefStore::SetInt(key, frame);
        store.CommitFrame();
        if (store.PendingWrites() != 0) return 4;  // a commit that failed is not a finished frame
        std::printf("%d\n", frame);
        std::fflush(stdout);
    }
}
