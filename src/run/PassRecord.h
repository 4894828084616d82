#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"

// What a track item that waits on the runner (a coin set or an obstacle for it to pass, a
// coin under a magnet for it to come near) reads every frame apart from the item itself:
// where the item stands, and the runner it waits on when it keeps its own. The records of
// all items lie together in one store, so the update pass can ask of dozens of items a
// frame whether they have anything to do with a few lines of memory, not two apiece. A
// record is taken from the store as its item is made and goes back when the item goes;
// the store keeps what it once held, so items made again for the next scene take nothing
// from the heap.
class PassRecord {
 public:
  PassRecord();
  ~PassRecord();
  PassRecord(const PassRecord&) = delete;
  PassRecord& operator=(const PassRecord&) = delete;

  struct Fields {
    velmora::PositionCopy where;              // the item's own position
    velmora::Ref<velmora::Transform> runner;  // the runner, for an item that keeps its own
    Fields* nextFree = nullptr;
  };
  Fields* operator->() const { return fields_; }
  Fields& operator*() const { return *fields_; }

 private:
  Fields* fields_;
};
