// Another program beside the game: holds SQLite's write lock on a store file until its
// standard input closes, so the tests of the command can see what a store that refuses
// writes does. Prints "locked" once it holds the lock.
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: sqlite_write_locker FILE\n", stderr);
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[1], &db) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite_write_locker: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  std::puts("locked");
  std::fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}
