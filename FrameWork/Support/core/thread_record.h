// A large record kept per thread, made on the heap at the thread's first use.
// A thread_local object of its own lies in every thread's static block, which
// the loader clears at the start of the process and of each thread, used or
// not: a few kilobytes of it are pages faulted in at every start. The record
// starts value-initialised (zero for a plain record, as a thread_local one
// would), lives until its thread ends and is made again if asked for after
// that (a static object's destructor at the end of the process).
#pragma once

template <class Record>
Record& thread_record() {
  // A plain pointer, readable to the end of the thread and after; the holder
  // gives the record back as the thread ends and leaves the pointer null.
  thread_local Record* record = nullptr;
  if (record == nullptr) [[unlikely]] {
    struct holder_s {
      Record** at;
      ~holder_s() {
        delete *at;
        *at = nullptr;
      }
    };
    record = new Record();
    thread_local holder_s holder{&record};
  }
  return *record;
}
