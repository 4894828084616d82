/*
 * Runs a small HTTP server on a loopback socket so tests can exercise real connections. The
 * constructor opens the listening socket and starts run() on a thread, which takes one connection
 * at a time, reads the request, asks the handler for a reply, records the request and then answers
 * or holds the connection. Waits for connections and request data go through waitReadable(), which
 * also watches a pipe that the destructor writes to when the thread must end. The recorded
 * requests are shared under the mutex; the held connections belong to the thread until it is
 * joined.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace velmora::testing {

namespace {
// Port and address are stored in network byte order. Port 0 lets the system pick a free one, which
// boundPort() then reads back.
sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

std::uint16_t boundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) throw std::runtime_error("getsockname failed");
  return ntohs(a.sin_port);
}

std::string lower(std::string s) {
  // Takes an unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  // A copy, since the view points into the receive buffer of the request.
  return std::string(s);
}
}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int pipeFds[2];
  if (listenFd_ < 0 || pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("no socket for the test server");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  const sockaddr_in a = loopback(0);
  if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(listenFd_, 16) != 0)
    throw std::runtime_error("the test server cannot listen");
  port_ = boundPort(listenFd_);
  // Started last, as run() uses the descriptors set above. The socket is already listening, so a
  // client may connect as soon as the constructor returns.
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  const char stop = 'x';
  // The byte is never read, so the pipe stays readable and each later wait ends at once too.
  [[maybe_unused]] const auto written = write(wakeWrite_, &stop, 1);
  // The thread may still be polling these descriptors or adding to held_, so nothing is closed
  // before it has ended. A handler that is still running delays this until it returns.
  thread_.join();
  for (int fd : held_) close(fd);
  close(listenFd_);
  close(wakeRead_);
  close(wakeWrite_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::uint16_t LoopbackServer::closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = loopback(0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("no socket for a closed port");
  const std::uint16_t port = boundPort(fd);
  close(fd);  // bound but never listening: connections to it are refused
  return port;
}

// True when `fd` has data; false when the server is being stopped.
bool LoopbackServer::waitReadable(int fd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) return false;
    // Checked first, so stopping wins over data that is ready at the same time.
    if (fds[1].revents) return false;
    // Also true when the peer has hung up or the socket has an error; the recv() or accept4() that
    // follows then reports it.
    if (fds[0].revents) return true;
  }
}

void LoopbackServer::run() {
  for (;;) {
    if (!waitReadable(listenFd_)) return;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ReceivedRequest request;
    // A connection that ends before its request is complete never reaches the handler and is not
    // recorded.
    if (!readRequest(fd, request)) {
      close(fd);
      continue;
    }
    // Runs without the lock, so a handler may call received(); the current request is not in that
    // list yet.
    const ServerReply reply = handler_(request);
    {
      std::lock_guard lock(mutex_);
      // Recorded before the answer goes out, so a client that has its reply will find its request
      // in received().
      received_.push_back(std::move(request));
    }
    if (reply.neverAnswer) {
      // Stays open until the destructor, so the client sees neither data nor a close.
      held_.push_back(fd);
      continue;
    }
    answer(fd, reply);
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }
}

bool LoopbackServer::readRequest(int fd, ReceivedRequest& out) {
  std::string data;
  char buffer[4096];
  std::size_t headerEnd = std::string::npos;
  std::size_t contentLength = 0;
  for (;;) {
    // The 4 is the blank line's "\r\n\r\n". With the headers ending at 40 and a body of 5 bytes,
    // the request is complete at 49 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    if (!waitReadable(fd)) return false;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
    // The headers are parsed once, when their end first appears; later reads only add to the body.
    // Searching all the data finds an end that was split between two reads.
    if (headerEnd != std::string::npos || (headerEnd = data.find("\r\n\r\n")) == std::string::npos) continue;
    std::string_view head(data.data(), headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4,
    // "/a".
    const std::size_t sp1 = requestLine.find(' ');
    const std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    out.method = std::string(requestLine.substr(0, sp1));
    out.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    // The last header has no line break left in head, so lineEnd becomes npos there and the loop
    // ends after that line.
    while (lineEnd != std::string_view::npos) {
      const std::size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      out.headers[lower(std::string(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    }
    // Without this header the length stays 0 and the request is complete at the blank line.
    if (auto it = out.headers.find("content-length"); it != out.headers.end())
      contentLength = std::strtoul(it->second.c_str(), nullptr, 10);
  }
  out.body = data.substr(headerEnd + 4, contentLength);
  return true;
}

void LoopbackServer::answer(int fd, const ServerReply& reply) {
  std::string text = reply.raw;
  if (text.empty()) text = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
  if (reply.raw.empty()) {
    text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    text += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers) text += name + ": " + value + "\r\n";
    text += "\r\n";
    text += reply.body;
  }
  std::size_t sent = 0;
  // send() may take only part of the text, so the rest is offered again from where it stopped.
  while (sent < text.size()) {
    // MSG_NOSIGNAL turns a connection closed by the client into an error return; otherwise SIGPIPE
    // would end the test program.
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace velmora::testing
