// File images: a read-only mapping per image, and one SIGBUS guard for the
// process that turns a read past the end of a file cut shorter meanwhile
// into zeros and a mark on the image.
#include "Platform/file_image.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// The guard reads the images' places from a signal handler: a fixed table
// of atomics, never freed.
constexpr int IMAGE_SLOTS = 64;
struct image_slot_s {
  std::atomic<int> used{0};
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<int> cut{0};
};
image_slot_s image_slots[IMAGE_SLOTS];

std::mutex image_guard_lock;
bool image_guard_installed = false;
struct sigaction image_guard_previous {};
uintptr_t image_page_size = 4096;

bool image_take_fault(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  for (image_slot_s& slot : image_slots) {
    if (slot.used.load(std::memory_order_acquire) == 0) continue;
    const uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (at < begin || at >= end) continue;
    const uintptr_t page = at & ~(image_page_size - 1);
    // Empty pages from the fault to the image's end: the reader finds
    // zeros there and the mark.
    void* zeros =
        ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    slot.cut.store(1, std::memory_order_release);
    return true;
  }
  return false;
}

void image_guard_on_bus(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (image_take_fault(info->si_addr)) {
    errno = saved_errno;
    return;
  }
  // Not an image's: the handler before the guard, or the default action
  // (the faulting read runs again and ends the process as it would have).
  const struct sigaction previous = image_guard_previous;
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
  // A signal sent rather than a fault does not come again by itself.
  if (info->si_code <= 0) ::raise(SIGBUS);
}

// Called with image_guard_lock held.
void image_guard_install() {
  struct sigaction action {};
  action.sa_sigaction = image_guard_on_bus;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  if (::sigaction(SIGBUS, &action, &previous) != 0) return;
  // Installed again over itself: keep what was before it.
  if (!((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction == image_guard_on_bus))
    image_guard_previous = previous;
  image_guard_installed = true;
}

}  // namespace

void file_image_keep_guard() {
  std::lock_guard<std::mutex> hold(image_guard_lock);
  if (image_guard_installed) image_guard_install();
}

bool file_image::map(HANDLE handle, uint64_t size) {
  unmap();
  const int fd = descriptor_of(handle);
  if (fd < 0 || size == 0 || size > static_cast<uint64_t>(SIZE_MAX)) {
    win_error::set_last(win_error::invalid_parameter);
    return false;
  }
  int claimed = -1;
  for (int i = 0; i < IMAGE_SLOTS && claimed < 0; ++i) {
    int expected = 0;
    if (image_slots[i].used.compare_exchange_strong(expected, 1)) claimed = i;
  }
  if (claimed < 0) {
    win_error::set_last(win_error::not_enough_memory);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(image_guard_lock);
    if (!image_guard_installed) {
      image_page_size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
      image_guard_install();
    }
  }
  void* mapping = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) {
    win_error::set_last_from_errno();
    image_slots[claimed].used.store(0);
    return false;
  }
  // Read ahead now, for a file that is not in the cache yet.
  ::madvise(mapping, static_cast<size_t>(size), MADV_WILLNEED);
  image_slot_s& s = image_slots[claimed];
  s.cut.store(0);
  s.begin.store(reinterpret_cast<uintptr_t>(mapping), std::memory_order_release);
  s.end.store(reinterpret_cast<uintptr_t>(mapping) + static_cast<uintptr_t>(size), std::memory_order_release);
  base = static_cast<const char*>(mapping);
  bytes = size;
  slot = claimed;
  return true;
}

void file_image::unmap() {
  if (!base) return;
  image_slot_s& s = image_slots[slot];
  s.begin.store(0, std::memory_order_release);
  s.end.store(0, std::memory_order_release);
  ::munmap(const_cast<char*>(base), static_cast<size_t>(bytes));
  s.cut.store(0);
  s.used.store(0, std::memory_order_release);
  base = nullptr;
  bytes = 0;
  slot = -1;
}

bool file_image::cut() const { return base && image_slots[slot].cut.load(std::memory_order_acquire) != 0; }

}  // namespace platform
