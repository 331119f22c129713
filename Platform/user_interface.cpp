// Headless message boxes: stderr plus a counter.
#include "Platform/user_interface.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {
// Records a box's text and raises a counter, prints the box to stderr unless quiet is set, and
// returns the caller's default answer without waiting.
std::atomic<uint64_t> box_count{0};
std::atomic<bool> quiet_boxes{false};
std::mutex last_text_lock;
std::string last_text;
}  // namespace

int ui_show_box(const ui_box& box) {
  {
    // The inner block releases the lock before the stderr write, so slow output does not block
    // readers.
    std::lock_guard<std::mutex> hold(last_text_lock);
    last_text = box.text;
  }
  ++box_count;
  if (!quiet_boxes.load()) {
    std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stderr);
  }
  return box.default_answer;
}

uint64_t ui_box_count() { return box_count.load(); }

const std::string& ui_last_box_text() {
  std::lock_guard<std::mutex> hold(last_text_lock);
  return last_text;
}

void ui_reset_box_count() { box_count = 0; }
void ui_set_quiet(bool quiet) { quiet_boxes = quiet; }

}  // namespace platform
