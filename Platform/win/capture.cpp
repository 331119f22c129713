#include "Platform/win/capture.h"

#include <algorithm>

#include "Platform/win/backend.h"
#include "Platform/win/window.h"

namespace win {

int window_picture::count(const RECT& area, uint32_t rgb) const {
  const int left = std::max<int>(area.left, 0), top = std::max<int>(area.top, 0);
  const int right = std::min<int>(area.right, width), bottom = std::min<int>(area.bottom, height);
  int found = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if ((at(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++found;
  return found;
}

bool capture_on_this_thread() {
  window_backend* backend = current_window_backend();
  return backend != nullptr && backend->toolkit_thread();
}

bool capture_window(HWND hwnd, window_picture* out) {
  if (out == nullptr) return false;
  *out = window_picture{};
  if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (top == nullptr) top = hwnd;
  window_backend* backend = load_window_backend();
  if (backend == nullptr || !backend->toolkit_thread()) return false;
  RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<uint32_t> whole;
  int width = 0, height = 0;
  if (!backend->grab(top, &whole, &width, &height)) return false;
  RECT top_rect{}, rect{};
  GetWindowRect(top, &top_rect);
  GetWindowRect(hwnd, &rect);
  // The part of the top-level picture the window covers.
  const int left = std::clamp<int>(rect.left - top_rect.left, 0, width);
  const int upper = std::clamp<int>(rect.top - top_rect.top, 0, height);
  const int right = std::clamp<int>(rect.right - top_rect.left, left, width);
  const int lower = std::clamp<int>(rect.bottom - top_rect.top, upper, height);
  out->width = right - left;
  out->height = lower - upper;
  out->pixels.reserve(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
  for (int y = upper; y < lower; ++y)
    for (int x = left; x < right; ++x) out->pixels.push_back(whole[static_cast<size_t>(y) * width + x] & 0xFFFFFF);
  return true;
}

}  // namespace win
