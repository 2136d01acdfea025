#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/analytics/JsonLinesWriter.h"
#include "support/RunBinary.h"

namespace st {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Ten-byte lines ("event-NNN" and the newline) against a 35-byte limit: three lines a file.
TEST(JsonLinesWriter, AFullFileMovesAsideAndTheNewestLinesAreKeptInOrder) {
    struct Case {
        const char* name;
        int earlierLines;  // left in the file by an earlier run
        int lines;
        std::vector<int> current, previous;  // line numbers expected in the file and in <file>.1
    };
    const std::vector<Case> cases{
        {"fits", 0, 3, {0, 1, 2}, {}},
        {"one over", 0, 4, {3}, {0, 1, 2}},
        {"twice over: the oldest file is dropped", 0, 7, {6}, {3, 4, 5}},
        {"an earlier run left it full", 3, 1, {3}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir("jsonl");
        const std::string path = dir / "events.jsonl";
        auto line = [](int i) {
            const std::string n = std::to_string(i);
            return "event-" + std::string(3 - n.size(), '0') + n;
        };
        {
            std::ofstream earlier(path);
            for (int i = 0; i < c.earlierLines; ++i) earlier << line(i) << "\n";
        }
        {
            JsonLinesWriter w(path, 35);
            for (int i = c.earlierLines; i < c.earlierLines + c.lines; ++i) {
                w.Append(line(i));
                w.Flush();  // one line a batch, as events come one a frame
            }
            EXPECT_FALSE(w.failed());
        }
        std::vector<std::string> current, previous;
        for (int i : c.current) current.push_back(line(i));
        for (int i : c.previous) previous.push_back(line(i));
        EXPECT_EQ(ReadLines(path), current);
        EXPECT_EQ(ReadLines(path + ".1"), previous);
        EXPECT_LE(fs::file_size(path), 35u);
    }
}

}  // namespace
}  // namespace st
