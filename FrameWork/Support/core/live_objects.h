// live_objects: the set of the living objects of one class, so that an
// address handed over from elsewhere (a window's user pointer, a sheet a
// script names) is checked before anything is read through it.
#pragma once
#include <mutex>
#include <unordered_set>

class live_objects {
 public:
  // Made once and never destroyed: an object that is itself a static, or
  // one a thread still holds at exit, removes itself after every static
  // destructor has run.
  static live_objects& make() { return *new live_objects; }

  void add(const void* object) {
    std::lock_guard hold(lock);
    objects.insert(object);
  }
  void remove(const void* object) {
    std::lock_guard hold(lock);
    objects.erase(object);
  }
  bool holds(const void* object) const {
    return holds(object, [] { return true; });
  }
  // Whether object lives and passes test, which reads it while no other
  // thread can remove (and so destroy) it.
  template <class Test>
  bool holds(const void* object, Test test) const {
    if (object == nullptr) return false;
    std::lock_guard hold(lock);
    return objects.count(object) != 0 && test();
  }

 private:
  live_objects() = default;
  mutable std::mutex lock;
  std::unordered_set<const void*> objects;
};
