/*
 * Keeps integer settings in a map that answers reads at once, and writes changes to a PrefDatabase
 * in batches. Set updates the map and queues the changed entry, and CommitFrame later writes the
 * queue in one transaction, so a value reaches disk only at a commit. Open fills the map from the
 * file and decides what a bad file means: move it aside and start fresh, or carry on with the
 * database closed. In that memory-only state reads and writes work as usual and commits just empty
 * the queue. The static GetInt and SetInt forward to the store of the current ProfileSystem, if
 * there is one.
 */
#include "platform/prefs/PrefStore.h"
#include "platform/device/UserDirs.h"
#include "platform/prefs/ProfileSystem.h"

#include "platform/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace st {
namespace {
constexpr size_t kExpectedKeys = 128;  // the game's catalogue plus one lock key per car
}

int PrefStore::GetInt(std::string_view key, int defaultValue) {
    if (const PrefStore* store = Current()) return store->Get(key, defaultValue);
    Log::Warning("PrefStore: no game is running; \"" + std::string(key) + "\" read as its default");
    return defaultValue;
}

void PrefStore::SetInt(std::string_view key, int value) {
    if (PrefStore* store = Current()) return store->Set(key, value);
    Log::Warning("PrefStore: no game is running; \"" + std::string(key) + "\" not kept");
}

PrefStore* PrefStore::Current() {
    ProfileSystem* profile = ProfileSystem::Current();
    return profile ? &profile->store() : nullptr;
}

// Returns an empty path when there is no data directory; OpenDefault takes that as the signal to
// run in memory.
fs::path PrefStore::DefaultPath() {
    const fs::path base = UserDirs::Data();
    if (base.empty()) return {};
    return base / "stunttracks" / "profile.sqlite";
}

PrefStore::PrefStore() {
    values_.reserve(kExpectedKeys);
    dirty_.reserve(kExpectedKeys);
}

PrefStore::~PrefStore() { Close(); }

int PrefStore::Get(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.value;
}

void PrefStore::Set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The new slot starts clean and falls through to be queued below, so a key's first Set is
        // saved even when the value equals the caller's default.
        it = values_.emplace(std::string(key), Slot{value, false}).first;
    } else if (it->second.value == value) {
        return;  // nothing new to save
    }
    it->second.value = value;
    // The flag keeps an entry from being queued twice: Set to 5 and then 6 before a commit leaves
    // one queue item, and 6 is written. The queue holds pointers into the map, so an entry must
    // not be erased or moved while it is queued.
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

void PrefStore::CommitFrame() {
    if (dirty_.empty()) return;
    if (!db_.IsOpen()) {
        // In memory: the values are already where they live.
        for (Map::value_type* entry : dirty_) entry->second.dirty = false;
        dirty_.clear();
        return;
    }

    bool ok = db_.Begin();
    // Write binds the key without copying it; the key lives in the map entry, which outlasts the
    // transaction.
    for (size_t i = 0; ok && i < dirty_.size(); ++i) ok = db_.Write(dirty_[i]->first, dirty_[i]->second.value);
    if (ok) ok = db_.Commit();
    if (!ok) {
        // Rollback leaves LastError alone, so the alert below still reports the step that failed.
        db_.Rollback();
        // Alerts once per run of failures, not at each retry. The queue and its flags stay as they
        // are, so the next call tries again with the newest values.
        if (!commitFailing_) {
            commitFailing_ = true;
            Log::Alert(Log::Level::Error, "Could not save the profile " + path_.string() + " (" + db_.LastError() +
                                              "); keeping progress in memory and trying again");
        }
        return;
    }

    for (Map::value_type* entry : dirty_) entry->second.dirty = false;
    dirty_.clear();
    if (commitFailing_) {
        commitFailing_ = false;
        Log::Alert(Log::Level::Info, "Profile " + path_.string() + " saved again");
    }
}

// Leaves the loaded values in the map, so Get still answers afterwards; Reset is the call that
// also forgets them.
void PrefStore::Close() {
    if (!db_.IsOpen()) {
        path_.clear();
        return;
    }
    CommitFrame();
    // CommitFrame empties the queue on success, so anything left here means the last attempt
    // failed.
    if (!dirty_.empty()) {
        Log::Alert(Log::Level::Error, "Closing the profile " + path_.string() + " with " +
                                          std::to_string(dirty_.size()) +
                                          " unsaved values; they are lost when the game ends");
    }
    db_.Close();
    path_.clear();
    commitFailing_ = false;
}

// Close has to come first: it commits the queue that Clear throws away.
void PrefStore::Reset() {
    Close();
    Clear();
}

void PrefStore::Clear() {
    values_.clear();
    dirty_.clear();
    commitFailing_ = false;
}

// Expects path_ to be set and the database to be closed already; it only reports and picks the
// result.
PrefStore::OpenResult PrefStore::CarryOnInMemory(const std::string& why) {
    Log::Alert(Log::Level::Warning, "Profile " + path_.string() + " cannot be used (" + why +
                                        "); progress will not be saved this session");
    return OpenResult::MemoryOnly;
}

PrefStore::OpenResult PrefStore::Open(const fs::path& path) {
    Close();
    Clear();
    path_ = path;

    PrefDatabase::Rows rows;
    PrefDatabase::OpenResult opened = db_.Open(path, rows);
    OpenResult result = OpenResult::Loaded;
    switch (opened.status) {
        case PrefDatabase::Status::Loaded: result = OpenResult::Loaded; break;
        case PrefDatabase::Status::Created: result = OpenResult::Created; break;
        case PrefDatabase::Status::CannotUse: result = CarryOnInMemory(opened.detail); break;
        case PrefDatabase::Status::InUse:
            // Both writing would lose one game's progress; this one reads what is there and keeps
            // its own progress in memory.
            Log::Alert(Log::Level::Error, "Profile " + path.string() + ": " + opened.detail +
                                              "; playing on from it without saving to it this session");
            result = OpenResult::MemoryOnly;
            break;
        case PrefDatabase::Status::ReadOnly:
            Log::Alert(Log::Level::Warning, "Profile " + path.string() + " cannot be written (" + opened.detail +
                                                "); playing on from it, progress will not be saved this session");
            result = OpenResult::MemoryOnly;
            break;
        case PrefDatabase::Status::ForeignDatabase:
            Log::Alert(Log::Level::Error, "Profile " + path.string() + " is not a profile (" + opened.detail +
                                              "); left it as it is, progress will not be saved this session");
            // Returns without moving or renaming anything, unlike the next case, because the file
            // is sound data of another program.
            return OpenResult::MemoryOnly;
        case PrefDatabase::Status::NotAProfile: {
            std::string error;
            // The failed Open has already closed its handle, so no connection of this store is on
            // the file while it is renamed.
            const auto aside = PrefDatabase::MoveAside(path, error);
            if (!aside) {
                // Writing into it would mix our progress into whatever it is; leave it alone.
                Log::Alert(Log::Level::Error, "Profile " + path.string() + " is not a readable profile (" +
                                                  opened.detail + ") and could not be moved aside (" + error +
                                                  "); progress will not be saved this session");
                return OpenResult::MemoryOnly;
            }
            Log::Alert(Log::Level::Error, "Profile " + path.string() + " is not a readable profile (" +
                                              opened.detail + "); moved it to " + aside->string() +
                                              " and starting from defaults");
            const PrefDatabase::OpenResult fresh = db_.Open(path, rows);
            // Only Created proves that a new file took the old one's place. Any other status, even
            // Loaded, closes the database and goes on in memory.
            if (fresh.status == PrefDatabase::Status::Created) return OpenResult::ReplacedUnreadable;
            db_.Close();
            rows.clear();
            return CarryOnInMemory(fresh.detail);
        }
    }
    // Also reached for InUse and ReadOnly, whose rows become starting values. Slots start clean
    // because these values came from the file and need no writing back.
    for (auto& [key, value] : rows) values_.emplace(std::move(key), Slot{value, false});
    return result;
}

PrefStore::OpenResult PrefStore::OpenDefault() {
    const fs::path path = DefaultPath();
    if (path.empty()) {
        // Open is not reached on this path, so the previous profile is saved and forgotten here.
        Reset();
        Log::Alert(Log::Level::Warning, "No home directory for the profile; progress will not be saved this session");
        return OpenResult::MemoryOnly;
    }
    return Open(path);
}

std::vector<std::pair<std::string, int>> PrefStore::Entries() const {
    std::vector<std::pair<std::string, int>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, slot] : values_) entries.emplace_back(key, slot.value);
    // Keys are unique, so this orders by key and makes the result independent of the map's own
    // order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace st
