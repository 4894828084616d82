#pragma once

#include "platform/engine/schedule/Routine.h"
#include "platform/net/WebResponse.h"

#include <memory>
#include <utility>

namespace velmora {

namespace detail {
// Shared by an awaiter and the client. The client holds it weakly, so a routine that was
// stopped (its frame, and with it the awaiter, destroyed) is never written to.
struct WebWait {
  bool done = false;
  WebResponse response;
  RoutineWaker waker;
};
}  // namespace detail

// `WebResponse r = co_await web.get(url);` inside a Routine. The request is already on
// its way when the awaiter is made, so its id can be kept for progress() before awaiting.
class WebAwaiter : public ExternalAwaiter<WebAwaiter> {
 public:
  WebAwaiter(WebRequestId id, std::shared_ptr<detail::WebWait> wait) : id_(id), wait_(std::move(wait)) {}

  WebRequestId id() const { return id_; }

  bool await_ready() const noexcept { return wait_->done; }
  void start(RoutineWaker waker) { wait_->waker = std::move(waker); }
  WebResponse await_resume() { return std::move(wait_->response); }

 private:
  WebRequestId id_;
  std::shared_ptr<detail::WebWait> wait_;
};

}  // namespace velmora
