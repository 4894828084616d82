#pragma once

#include "platform/prefs/PrefValue.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

class PrefsDatabase;

// One entry as `entries()` lists it.
struct PrefEntry {
  std::string key;
  PrefValue value;

  PrefType type() const { return prefTypeOf(value); }
  std::string_view typeName() const { return prefTypeName(value); }
  std::string valueText() const { return prefValueToText(value); }
};

// One change, reported to the observer after memory (and the file) took it. The views
// and the pointer are valid until the observer returns.
struct PrefChange {
  std::string_view key;
  // "int", "float", "text", "int[]" or "text[]": the type written, or for a delete the
  // type of the entry removed; empty for a delete of a key that did not exist.
  std::string_view typeName;
  // The value written, or for a delete the value removed; null when nothing was there.
  const PrefValue* value = nullptr;
  bool deleted = false;
};

// The game's persistent key-value store. Keys are case-sensitive texts; an entry holds a
// 32-bit int, a 32-bit float, a text, an int array or a text array. Reading an entry as
// another type gives the default, so an entry written as the text "0" reads as the int
// default until an int is written over it.
//
// Reads are served from memory and never allocate for an int, a float or a comparison.
// A write changes memory and then goes straight to the file as its own transaction, so a
// killed process loses nothing written before. A write that the file refuses (disk full,
// file locked) keeps the value in memory, is reported once through the diagnostics sink
// and is caught up by a later write (at most one try a second) or by `save()`: the game
// itself never sees an error.
// One thread uses a store (the game's main thread).
class PrefsStore {
 public:
  struct OpenResult {
    std::unique_ptr<PrefsStore> store;  // null when no store could be opened or created
    std::string message;                // empty when all is well
  };

  // A store with no file, for tests and as a caller's fallback.
  static std::unique_ptr<PrefsStore> inMemory();
  // Opens or creates the store file and its folders. A file that is not a valid store is
  // renamed to "<file>.damaged-<UTC time>" and a fresh store is started, with a message
  // saying so; a store that cannot be created, or that is in use by another game or
  // command, read-only, a folder or not a regular file, gives null and the reason.
  static OpenResult openFile(const std::filesystem::path& file);
  ~PrefsStore();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  // The text of a text entry without a copy; valid until that key is next written.
  std::optional<std::string_view> findString(std::string_view key) const;
  // getString(key) == value, without building the string: a missing entry (or one of
  // another type) equals only "".
  bool stringEquals(std::string_view key, std::string_view value) const;
  // Empty when missing or of another type.
  std::vector<int> getIntArray(std::string_view key) const;
  std::vector<std::string> getStringArray(std::string_view key) const;
  // The entry of any type, or null; valid until that key is next written.
  const PrefValue* find(std::string_view key) const;
  bool hasKey(std::string_view key) const { return find(key) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  // Every entry, sorted by key.
  std::vector<PrefEntry> entries() const;

  // Each creates the entry or replaces its value and its type.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void setIntArray(std::string_view key, std::span<const int> values);
  void setStringArray(std::string_view key, std::span<const std::string> values);
  void deleteKey(std::string_view key);
  // Makes room for entries of these keys without writing them, so that the first write of
  // one later (a run's first key picked up, its first best distance) takes nothing from
  // the heap. A key made room for is still missing to every read, to size(), entries()
  // and the file until it is written; a text or an array written later may still need
  // room for what it holds.
  void reserveKeys(std::span<const std::string_view> keys);
  // Reports each removed entry to the observer, in key order.
  void deleteAll();

  // The writes made while a Batch lives reach the file as one transaction when the
  // outermost one ends, so a process killed in between leaves all of them or none (a
  // purchase's coins and the record that it was paid). Batches nest. A batch the file
  // refuses is caught up later, as a refused write is.
  class Batch {
   public:
    explicit Batch(PrefsStore& store) : store_(store) { store_.beginBatch(); }
    ~Batch() { store_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

  // Every write is already in the file; this catches up writes the file refused and
  // folds the log into the file, waiting for it (milliseconds: not for every frame).
  // True when the file holds everything.
  bool save();
  // Asks for the log to be folded into the file off the frame path and returns at once.
  // The store asks by itself when the log grows; a scene load is a good moment too.
  void checkpoint();

  void setObserver(std::function<void(const PrefChange&)> observer) { observer_ = std::move(observer); }
  // Receives a line when the file starts refusing writes and when it takes them again.
  void setDiagnostics(std::function<void(std::string_view)> sink) { diagnostics_ = std::move(sink); }

  // Empty for an in-memory store.
  std::filesystem::path file() const;
  // False while writes the file refused are still to be caught up.
  bool inSync() const { return pending_.empty() && !pendingAll_; }
  // False once the store's file has been removed or replaced by someone else while open;
  // true for an in-memory store.
  bool stillAtItsPath() const;
  // Why the file last refused a write; empty when it never did.
  std::string lastError() const;
  // Gives up the writes the file refused: they stay in memory only and are not tried
  // again, not even when the store closes. For a caller that has told its user the
  // change was not made and must keep it so.
  void dropUnsavedWrites() {
    pending_.clear();
    pendingAll_ = false;
  }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

  PrefsStore();
  void beginBatch();
  void endBatch();
  // A write of `key` that the file took or refused (`ok`); in a batch, noted for its end.
  // `what` names the kind of write for the message ("a write of").
  void tookWrite(std::string_view key, bool ok, std::string_view what);
  PrefValue& slot(std::string_view key, PrefType type);
  void written(std::string_view key, const PrefValue& value);
  void persist(std::string_view key);
  bool catchUp();
  void retryDue();
  void refused(std::string_view what);
  void recovered();
  void notify(const PrefChange& change) const;

  Map entries_;
  Map spare_;  // entries made room for and not yet written, seen by no read
  std::unique_ptr<PrefsDatabase> db_;
  std::set<std::string, std::less<>> pending_;  // keys whose last write the file refused
  bool pendingAll_ = false;                     // a refused deleteAll: rewrite everything
  bool failing_ = false;
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // the file's transaction of the outermost batch
  bool batchFailed_ = false;
  std::vector<std::string> batchKeys_;  // written in it, to catch up if it fails
  std::chrono::steady_clock::time_point retryAt_{};
  std::function<void(const PrefChange&)> observer_;
  std::function<void(std::string_view)> diagnostics_;
};

}  // namespace velmora
