/*
 * Keeps typed entries in memory, answers reads from there and mirrors changes to an optional
 * database. A setter fills its slot(), then written() passes the value to the file and tells the
 * observer. Keys the file refused wait in pending_, or pendingAll_ marks the whole table, until
 * catchUp() replays them from memory. Between beginBatch() and the matching endBatch(), writes
 * share one transaction if it could be opened.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/PrefsDatabase.h"

#include <algorithm>

namespace velmora {

static_assert(sizeof(int) == sizeof(std::int32_t), "entries hold 32-bit ints");

PrefsStore::PrefsStore() = default;

// catchUp() may call diagnostics_, so whatever that callback uses must outlive the store.
PrefsStore::~PrefsStore() {
  // Last chance for writes the file refused earlier.
  if (db_ && !inSync()) catchUp();
}

// A store with no db_ keeps nothing on disk: each path to the file is skipped, and save() reports
// success.
std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

// Loaded entries go straight into the map, so they are neither written back nor announced to an
// observer. The message can be set even when the store opened.
PrefsStore::OpenResult PrefsStore::openFile(const std::filesystem::path& file) {
  PrefsDatabase::Opened opened = PrefsDatabase::open(file);
  OpenResult result;
  result.message = std::move(opened.message);
  if (!opened.db) return result;
  result.store.reset(new PrefsStore());
  result.store->db_ = std::move(opened.db);
  result.store->entries_.reserve(opened.entries.size());
  for (auto& [key, value] : opened.entries) result.store->entries_.emplace(std::move(key), std::move(value));
  return result;
}

std::filesystem::path PrefsStore::file() const { return db_ ? db_->file() : std::filesystem::path(); }

bool PrefsStore::stillAtItsPath() const { return !db_ || db_->stillAtItsPath(); }

std::string PrefsStore::lastError() const { return db_ ? db_->lastError() : std::string(); }

// The pointer leads into the live entry and is good only until that entry is removed or changes.
const PrefValue* PrefsStore::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// There is no conversion between types: a key holding the float 3.0 gives `def` here, just like a
// missing key. The other getters work the same way.
int PrefsStore::getInt(std::string_view key, int def) const {
  const PrefValue* v = find(key);
  const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
  const PrefValue* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

// The view points into the stored text, so a later write to the key or its deletion can leave it
// dangling; getString() returns a copy.
std::optional<std::string_view> PrefsStore::findString(std::string_view key) const {
  const PrefValue* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
  return std::string(findString(key).value_or(def));
}

// A missing key, or one of another type, compares as empty text, so testing it against "" gives
// true.
bool PrefsStore::stringEquals(std::string_view key, std::string_view value) const {
  return findString(key).value_or(std::string_view()) == value;
}

std::vector<int> PrefsStore::getIntArray(std::string_view key) const {
  const PrefValue* v = find(key);
  const auto* a = v ? std::get_if<std::vector<std::int32_t>>(v) : nullptr;
  return a ? *a : std::vector<int>();
}

std::vector<std::string> PrefsStore::getStringArray(std::string_view key) const {
  const PrefValue* v = find(key);
  const auto* a = v ? std::get_if<std::vector<std::string>>(v) : nullptr;
  return a ? *a : std::vector<std::string>();
}

std::vector<PrefEntry> PrefsStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(entries_.size());
  for (const auto& [key, value] : entries_) out.push_back({key, value});
  std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

// The entry's value, made to hold `type`; a rewrite of the same type reuses the storage
// already there, so overwriting a counter or a flag does not allocate.
PrefValue& PrefsStore::slot(std::string_view key, PrefType type) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (auto spare = spare_.find(key); spare != spare_.end()) {
      // The entry made room for: its node moves over, into buckets reserved for it.
      it = entries_.insert(spare_.extract(spare)).position;
    } else {
      it = entries_.emplace(std::string(key), PrefValue()).first;
    }
  }
  PrefValue& v = it->second;
  // The old value is dropped when the type changes: an int 5 becomes an empty text before
  // setString() fills it. This is why the std::get calls in the setters cannot throw.
  if (prefTypeOf(v) != type) {
    switch (type) {
      case PrefType::Int:
        v.emplace<std::int32_t>();
        break;
      case PrefType::Float:
        v.emplace<float>();
        break;
      case PrefType::Text:
        v.emplace<std::string>();
        break;
      case PrefType::IntArray:
        v.emplace<std::vector<std::int32_t>>();
        break;
      case PrefType::TextArray:
        v.emplace<std::vector<std::string>>();
        break;
    }
  }
  return v;
}

// Memory changes before the file is tried, so reads see the new value even if the file refuses it.
// An equal value is still written and announced.
void PrefsStore::setInt(std::string_view key, int value) {
  PrefValue& v = slot(key, PrefType::Int);
  std::get<std::int32_t>(v) = value;
  written(key, v);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  PrefValue& v = slot(key, PrefType::Float);
  std::get<float>(v) = value;
  written(key, v);
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  PrefValue& v = slot(key, PrefType::Text);
  std::get<std::string>(v).assign(value);
  written(key, v);
}

void PrefsStore::setIntArray(std::string_view key, std::span<const int> values) {
  PrefValue& v = slot(key, PrefType::IntArray);
  std::get<std::vector<std::int32_t>>(v).assign(values.begin(), values.end());
  written(key, v);
}

void PrefsStore::setStringArray(std::string_view key, std::span<const std::string> values) {
  PrefValue& v = slot(key, PrefType::TextArray);
  std::get<std::vector<std::string>>(v).assign(values.begin(), values.end());
  written(key, v);
}

void PrefsStore::written(std::string_view key, const PrefValue& value) {
  if (db_) {
    // While the file is behind, the key is queued first and the retry comes second, so a catch-up
    // that succeeds now includes it. Only the key is kept; the value is looked up in memory at
    // replay.
    if (!inSync() && !batchOpen_) {
      pending_.emplace(key);
      retryDue();
    } else {
      tookWrite(key, db_->write(key, value), "a write of");
    }
  }
  // Sent whether or not the file took the write. The change points at the live value, so an
  // observer must copy what it wants to keep.
  notify({key, prefTypeName(value), &value, false});
}

// The message is made only for a refusal: a write the file takes allocates nothing.
void PrefsStore::tookWrite(std::string_view key, bool ok, std::string_view what) {
  // Even accepted writes are noted, because a rollback at the end of the batch undoes them too.
  if (batchOpen_) {
    batchKeys_.emplace_back(key);
    batchFailed_ = batchFailed_ || !ok;
    return;
  }
  if (ok) return;
  pending_.emplace(key);
  refused(std::string(what) + " '" + std::string(key) + "'");
}

void PrefsStore::beginBatch() {
  // The depth is raised before the other tests, so every endBatch() has its match even when no
  // transaction opens. With two nested batches, the outer begin opens it and the outer end commits
  // it.
  if (batchDepth_++ > 0 || !db_ || !inSync()) return;
  // Refused now, the batch's writes join the catch-up list one by one as usual.
  if (!db_->begin()) {
    refused("a group of writes");
    return;
  }
  batchOpen_ = true;
  batchFailed_ = false;
  batchKeys_.clear();
}

void PrefsStore::endBatch() {
  // Inner ends stop here, and so does an outer end whose transaction was never opened.
  if (--batchDepth_ > 0 || !batchOpen_) return;
  batchOpen_ = false;
  // One failed write condemns the group. If the second of three is refused, there is no commit,
  // and all three keys go to pending_ for the next catch-up.
  if (!batchFailed_ && db_->commit()) {
    batchKeys_.clear();
    return;
  }
  // A failed commit can leave the transaction open, and the next BEGIN would then be refused.
  db_->rollback();
  for (std::string& key : batchKeys_) pending_.emplace(std::move(key));
  batchKeys_.clear();
  refused("a group of writes");
}

// Builds the map nodes ahead, so the first write of such a key needs no new node and no rehash: 10
// entries and 3 spare keys reserve room for 13. Spare keys stay invisible to find() and entries().
void PrefsStore::reserveKeys(std::span<const std::string_view> keys) {
  for (std::string_view key : keys)
    if (!entries_.contains(key) && !spare_.contains(key)) spare_.emplace(std::string(key), PrefValue());
  entries_.reserve(entries_.size() + spare_.size());
}

void PrefsStore::deleteKey(std::string_view key) {
  auto it = entries_.find(key);
  Map::node_type removed;
  // The node is taken out, not erased, so the old value is still there for the observer after the
  // entry has left the map.
  if (it != entries_.end()) removed = entries_.extract(it);
  if (db_) {
    if (!inSync() && !batchOpen_) {
      pending_.emplace(key);
      retryDue();
    } else {
      // The file is asked even when memory has no such key, since a row that could not be read at
      // opening may still be there.
      tookWrite(key, db_->erase(key), "the deletion of");
    }
  }
  if (removed)
    notify({key, prefTypeName(removed.mapped()), &removed.mapped(), true});
  else
    notify({key, {}, nullptr, true});
}

void PrefsStore::deleteAll() {
  // The swap empties the store at once and keeps the old values for the notices below.
  Map removed;
  removed.swap(entries_);
  if (db_) {
    // Whatever was pending is covered by clearing the table.
    pending_.clear();
    pendingAll_ = false;
    if (db_->eraseAll()) {
      recovered();
    } else {
      // Makes the next catch-up clear the table and write all that memory then holds, so entries
      // set after the refused clearing are kept.
      pendingAll_ = true;
      refused("clearing the store");
    }
  }
  if (!observer_) return;
  std::vector<const Map::value_type*> order;
  order.reserve(removed.size());
  for (const auto& e : removed) order.push_back(&e);
  // The map has no useful order; sorting by key makes the notices come in a repeatable one.
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* e : order) notify({e->first, prefTypeName(e->second), &e->second, true});
}

// Replays what the file refused, in one transaction, from what memory holds now.
bool PrefsStore::catchUp() {
  if (!db_->begin()) {
    refused("catching up earlier writes");
    return false;
  }
  bool ok = true;
  if (pendingAll_) {
    ok = db_->eraseAll();
    for (auto it = entries_.begin(); ok && it != entries_.end(); ++it) ok = db_->write(it->first, it->second);
  } else {
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      // A pending key no longer in memory was deleted, so its row goes. After a=1 was refused, a
      // set to 2 and b deleted, this writes a=2 and erases b.
      const PrefValue* v = find(*it);
      ok = v ? db_->write(*it, *v) : db_->erase(*it);
    }
  }
  if (ok) ok = db_->commit();
  if (!ok) {
    // The lists are cleared only after a commit, so a failure here loses nothing and the next try
    // replays everything.
    db_->rollback();
    refused("catching up earlier writes");
    return false;
  }
  pending_.clear();
  pendingAll_ = false;
  recovered();
  return true;
}

void PrefsStore::recovered() {
  // Speaks only after a reported refusal, since deleteAll() also comes here when nothing was
  // wrong.
  if (failing_ && diagnostics_)
    diagnostics_("The preference store '" + db_->file().string() + "' takes writes again; it is up to date.");
  failing_ = false;
}

// A file that refuses writes usually does so for a while (another program holds it, the
// disk is full), and each try can wait out the busy timeout; so writes made meanwhile
// only join the catch-up list, and the catch-up is tried again a second later.
void PrefsStore::retryDue() {
  // The steady clock keeps the wait right when the system time is changed.
  if (std::chrono::steady_clock::now() >= retryAt_) catchUp();
}

// Said once when the file starts refusing, not on every write of a run that cannot save.
void PrefsStore::refused(std::string_view what) {
  // Set before the early return, so each new refusal pushes the next try back, including those
  // that are not reported.
  retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  if (failing_) return;
  failing_ = true;
  if (diagnostics_)
    diagnostics_("The preference store '" + db_->file().string() + "' refused " + std::string(what) + " (" +
                 db_->lastError() + "); the game goes on with the value in memory, and the file is caught up later.");
}

void PrefsStore::notify(const PrefChange& change) const {
  if (observer_) observer_(change);
}

bool PrefsStore::save() {
  if (!db_) return true;
  // The replay comes before the checkpoint, so that the log folded into the file holds the late
  // writes too.
  if (!inSync() && !catchUp()) return false;
  if (!db_->checkpointAndWait()) {
    if (diagnostics_)
      diagnostics_("The preference store '" + db_->file().string() + "' could not fold its log into the file (" +
                   db_->lastError() + "); the log still holds every write.");
    return false;
  }
  return true;
}

// Only asks for the work and does not wait for it; unlike save(), it replays no pending writes.
void PrefsStore::checkpoint() {
  if (db_) db_->requestCheckpoint();
}

}  // namespace velmora
