// What a frame pays for the preference store: a read is a lookup in memory, a write is
// that plus one SQLite transaction appended to the write-ahead log.
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store file in a folder of its own, removed afterwards.
struct FileStore {
  FileStore() {
    dir = fs::temp_directory_path() / ("velmora-prefs-bench-" + std::to_string(::getpid()));
    store = velmora::PrefsStore::openFile(dir / "prefs.db").store;
    // About as many entries as the game keeps.
    for (int i = 0; i < 60; ++i) store->setInt("entry" + std::to_string(i), i);
    store->setInt("totalcoins", 1000);
    store->setString("char2data", "true");
  }
  ~FileStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<velmora::PrefsStore> store;
};

void BM_GetInt(benchmark::State& state) {
  FileStore f;
  for (auto _ : state) benchmark::DoNotOptimize(f.store->getInt("totalcoins"));
}
BENCHMARK(BM_GetInt);

void BM_StringEquals(benchmark::State& state) {
  FileStore f;
  for (auto _ : state) benchmark::DoNotOptimize(f.store->stringEquals("char2data", "true"));
}
BENCHMARK(BM_StringEquals);

// Each write changes the value: SQLite skips writing a row that did not change.
void BM_SetIntFile(benchmark::State& state) {
  FileStore f;
  int v = 0;
  for (auto _ : state) f.store->setInt("totalcoins", ++v);
}
BENCHMARK(BM_SetIntFile)->UseRealTime();

void BM_SetIntFileUnchanged(benchmark::State& state) {
  FileStore f;
  for (auto _ : state) f.store->setInt("totalcoins", 5);
}
BENCHMARK(BM_SetIntFileUnchanged)->UseRealTime();

void BM_SetStringFile(benchmark::State& state) {
  FileStore f;
  bool flip = false;
  for (auto _ : state) f.store->setString("char2data", (flip = !flip) ? "true" : "false");
}
BENCHMARK(BM_SetStringFile)->UseRealTime();

void BM_SetIntMemory(benchmark::State& state) {
  auto store = velmora::PrefsStore::inMemory();
  int v = 0;
  for (auto _ : state) store->setInt("totalcoins", ++v);
}
BENCHMARK(BM_SetIntMemory);

}  // namespace
