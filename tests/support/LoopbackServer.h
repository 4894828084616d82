#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct ServerReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool neverAnswer = false;  // read the request, then hold the connection silently
  std::string raw = {};      // when set, sent as it stands instead of the reply above (malformed answers)
};

// A small HTTP/1.1 server on 127.0.0.1 at a port the system picks, answering one
// connection at a time on its own thread through `handler` (which runs on that thread).
class LoopbackServer {
 public:
  using Handler = std::function<ServerReply(const ReceivedRequest&)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url(std::string_view path) const;
  std::vector<ReceivedRequest> received() const;

  // A loopback port with nothing listening on it.
  static std::uint16_t closedPort();

 private:
  void run();
  bool readRequest(int fd, ReceivedRequest& out);
  void answer(int fd, const ServerReply& reply);
  bool waitReadable(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace velmora::testing
