// What a pass over a document found, kept process-wide for the last few
// documents passed over: a command makes its own readers, and what one of
// them found must outlive it. A pass takes its document's entry out while it
// runs (so that it reads it without the lock) and puts it back after; the
// entry put back last is the first one kept, and the oldest goes when more
// than `KEPT` documents are held. An entry is only looked up by its
// document's address, so one of a document that is gone is only ever found
// for a document at the same place, whose change count then tells its
// reader what still holds.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/locks.h"

class mapped_data;

// `T` has a `document` member (the `const mapped_data*` it was found in)
// and is empty when made by default.
template <typename T, size_t KEPT>
class kept_by_document {
 public:
  // The entry of `document`, taken out, or an empty one.
  T take(const mapped_data* document) {
    auto_mutex hold(&lock_);
    for (auto it = recent_.begin(); it != recent_.end(); ++it)
      if (it->document == document) {
        T taken = std::move(*it);
        recent_.erase(it);
        return taken;
      }
    return {};
  }

  // Keeps `entry` first, in place of any other of its document. Out of
  // memory, nothing is kept: the next pass starts over.
  void put(T&& entry) {
    auto_mutex hold(&lock_);
    try {
      for (auto it = recent_.begin(); it != recent_.end(); ++it)
        if (it->document == entry.document) {
          recent_.erase(it);
          break;
        }
      recent_.insert(recent_.begin(), std::move(entry));
      if (recent_.size() > KEPT) recent_.pop_back();
    } catch (const std::bad_alloc&) {
    }
  }

 private:
  mutex lock_;
  std::vector<T> recent_;  // the most recent first
};
