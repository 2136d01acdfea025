#include "platform/app/RunLog.h"

#include "platform/device/UserDirs.h"

namespace st {
namespace fs = std::filesystem;

fs::path RunLog::DefaultFolder() {
    const fs::path base = UserDirs::State();
    return base.empty() ? fs::path() : base / "stunttracks";
}

fs::path RunLog::File(const fs::path& folder, int age) {
    return folder / (age == 0 ? std::string("stunttracks.log") : "stunttracks." + std::to_string(age) + ".log");
}

fs::path RunLog::Rotate(const fs::path& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder for it (HOME is not set)";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        why = "cannot create " + folder.string() + (ec ? ": " + ec.message() : "");
        return {};
    }
    // Oldest first, so nothing is overwritten before it has moved. A log that is missing (or
    // was moved by a game starting at the same moment) is simply skipped.
    fs::remove(File(folder, kKept - 1), ec);
    for (int age = kKept - 2; age >= 0; --age) {
        const fs::path from = File(folder, age);
        if (fs::exists(from, ec)) fs::rename(from, File(folder, age + 1), ec);
    }
    return File(folder, 0);
}

}  // namespace st
