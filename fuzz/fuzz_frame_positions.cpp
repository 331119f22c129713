// Fuzz target: the kept frame and cascade positions. The input is a value
// of "Frame Position" and "Cascade Position" (first byte: which), written to
// a private settings file and read back; the numbers' reader is also run on
// the bytes as they are. A read either changes no field or sets them from
// six (four) numbers that it could read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"

namespace {

std::string settings_file() {
  static std::string name = [] {
    auto folder = std::filesystem::temp_directory_path() / ("fuzz_frame_positions_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "app.ini").string();
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  int numbers[6];
  int read = frame_detail::parse_numbers(text.c_str(), numbers, 6);
  if (read < 0 || read > 6) __builtin_trap();
  // Values hold no line breaks or NULs in a settings file.
  std::string value;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != 0) value += c;
  if (value.size() > 1000) value.resize(1000);
  dll_control_s* record = support::app();
  std::snprintf(record->ini_name, sizeof record->ini_name, "%s", settings_file().c_str());
  const char* key = (data[0] & 1) ? "Cascade Position" : "Frame Position";
  ini::put_single_entry(record->ini_name, "Persistent Data", key, value.c_str());
  if (data[0] & 1) {
    int x = 7, y = 7, w = 7, h = 7;
    int result = frame::get_last_cascade_position(&x, &y, &w, &h);
    if (result < 0 && (x != 7 || y != 7 || w != 7 || h != 7)) __builtin_trap();
  } else {
    frame_window_s f{};
    f.x = f.y = f.width = f.height = f.maximized = 7;
    int result = frame::get_last_frame_position(&f);
    if (result < 0 && (f.x != 7 || f.y != 7 || f.width != 7 || f.height != 7 || f.maximized != 7)) __builtin_trap();
    if (!(f.flags & FW_SAVE_POSITION)) __builtin_trap();
  }
  return 0;
}
