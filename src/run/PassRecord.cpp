#include "run/PassRecord.h"

#include <deque>

namespace {

struct Store {
  std::deque<PassRecord::Fields> all;  // a deque: records stay where they are as it grows
  PassRecord::Fields* free = nullptr;
};

// Never destroyed: an engine that outlives the statics still gives its items' records back.
Store& store() {
  static Store* const s = new Store;
  return *s;
}

}  // namespace

PassRecord::PassRecord() {
  Store& s = store();
  if (s.free) {
    fields_ = s.free;
    s.free = fields_->nextFree;
    fields_->nextFree = nullptr;
  } else {
    fields_ = &s.all.emplace_back();
  }
}

PassRecord::~PassRecord() {
  fields_->where.release();
  fields_->runner = nullptr;
  Store& s = store();
  fields_->nextFree = s.free;
  s.free = fields_;
}
