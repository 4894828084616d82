/*
 * Keeps the sandbox's billing account, the next order number and the purchases owned, in a JSON
 * file beside the store. load() reads the file and hands its text to parse(), and a file that
 * parse() refuses is renamed out of the way so that a new account can start. save() writes what
 * toText() produces and puts it in place with a rename. The key names in toText() and parse() must
 * stay the same, or a saved account is refused at the next load.
 */
#include "app/SandboxAccount.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace velmora::cli {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Adds to the whole name, keeping any extension, so the result stays in the same directory and a
// rename between the two never crosses file systems.
fs::path withSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

// Tries ".damaged", then ".damaged-1", ".damaged-2" and so on until a name is free. The search
// matters because a POSIX rename replaces an existing target, which would lose a file set aside
// earlier.
bool setAside(const fs::path& file, fs::path& aside, std::string& error) {
  std::error_code ec;
  for (int n = 0;; ++n) {
    aside = withSuffix(file, n == 0 ? ".damaged" : ".damaged-" + std::to_string(n));
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(file, aside, ec);
  if (ec) error = ec.message();
  return !ec;
}

// False when the key is absent or holds something other than a string; `out` is then left as it
// was.
bool textField(const Json& o, const char* key, std::string& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

fs::path SandboxAccount::pathFor(const fs::path& store) { return withSuffix(store, ".sandbox.json"); }

// `out` is assigned only once the whole text has passed, and one bad purchase refuses the whole
// account. `why` may be null and is written only on failure.
bool SandboxAccount::parse(const std::string& text, SandboxAccount& out, std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = what;
    return false;
  };
  // With exceptions off, malformed text comes back as a discarded value, which the next line
  // tests.
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  auto billing = doc.find("billing");
  if (billing == doc.end() || !billing->is_object()) return fail("no \"billing\" object");
  // Checked as a long long before it is narrowed to int: 2147483647 passes and 2147483648 is
  // refused. 5.0 is refused too, since JSON numbers with a decimal point are not integers here.
  auto next = billing->find("nextOrderNumber");
  if (next == billing->end() || !next->is_number_integer() || next->get<long long>() < 1 ||
      next->get<long long>() > std::numeric_limits<int>::max())
    return fail("\"nextOrderNumber\" is not a whole number from 1 up");
  auto owned = billing->find("owned");
  if (owned == billing->end() || !owned->is_array()) return fail("\"owned\" is not a list");
  SandboxAccount account;
  account.nextOrderNumber = next->get<int>();
  for (const Json& p : *owned) {
    Purchase purchase;
    if (!p.is_object() || !textField(p, "productId", purchase.productId) ||
        !textField(p, "orderId", purchase.orderId) || !textField(p, "purchaseToken", purchase.purchaseToken) ||
        purchase.productId.empty())
      return fail("an owned purchase lacks its productId, orderId or purchaseToken");
    account.owned.push_back(std::move(purchase));
  }
  out = std::move(account);
  return true;
}

std::string SandboxAccount::toText() const {
  Json owned = Json::array();
  // The local `owned` hides the member of that name, hence `this->`.
  for (const Purchase& p : this->owned)
    owned.push_back({{"productId", p.productId}, {"orderId", p.orderId}, {"purchaseToken", p.purchaseToken}});
  // The library reads a braced list of pairs that each start with a string as an object, so these
  // braces make nested objects, not arrays.
  const Json doc = {{"billing", {{"nextOrderNumber", nextOrderNumber}, {"owned", std::move(owned)}}}};
  return doc.dump(2) + "\n";
}

SandboxAccount::Loaded SandboxAccount::load(const fs::path& file) {
  Loaded out;
  std::error_code ec;
  if (!fs::exists(file, ec)) return out;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // An empty file leaves `in` good, since only its buffer is read, and parse() then refuses the
  // empty text as "not JSON".
  if (in) text << in.rdbuf();
  std::string why;
  if (in && parse(text.str(), out.account, &why)) return out;
  if (!in) why = "cannot be read";
  out.account = {};
  fs::path aside;
  std::string error;
  // The unreadable file is still in its place, and a later save() would rename over it, so the
  // caller is told through `ok` not to go on.
  if (!setAside(file, aside, error)) {
    out.ok = false;
    out.message = file.string() + ": " + why + ", and it could not be set aside (" + error + "); nothing was played";
    return out;
  }
  out.message = file.string() + ": " + why + "; set aside as " + aside.string() +
                "; billing starts a new sandbox account (its purchases are no longer owned)";
  return out;
}

// A kill at any moment leaves either the old account or the new one: the new one is
// written whole beside it, synced, and only then renamed over it.
bool SandboxAccount::save(const fs::path& file, std::string* error) const {
  const fs::path temporary = withSuffix(file, ".tmp");
  // Reads errno at the moment it is called, so the clean-up on each failing path saves errno first
  // and puts it back.
  auto failed = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  // O_TRUNC clears a temporary file left by a save that was killed midway.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot write " + temporary.string());
  const std::string text = toText();
  size_t done = 0;
  while (done < text.size()) {
    // One write may take only part of the text: if 4096 of 10000 bytes go, the next starts at byte
    // 4096.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the message.
      if (n == 0) errno = EIO;
      const int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = saved;
      return failed("cannot write " + temporary.string());
    }
    done += static_cast<size_t>(n);
  }
  // Without the sync, a power cut after the rename could leave the real name on incomplete data.
  // Closing is checked as well because some file systems report a write error only then.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return failed("cannot write " + temporary.string());
  }
  // If this fails, the old account is still whole under its own name, and only the temporary file
  // is removed.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return failed("cannot replace " + file.string());
  }
  return true;
}

}  // namespace velmora::cli
