// The codec library's start-up: it keeps the program's application record
// and registers its module object "JPEG Library".
#include <algorithm>
#include <cstring>

#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/module_path.h"

namespace {

constexpr const char* LIBRARY_FILE = "qvxcodec.dll";

// The library's module handle: the address of this mark.
const char module_mark = 0;

struct module_state {
  dll_control descriptor;
  dll_control_s* record = nullptr;
  bool registered = false;
};

// Cuts a longer text and still closes it: size 8 keeps 7 characters. size must be at least 1, or
// size - 1 wraps round.
void copy_text(char* target, size_t size, const char* text) {
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(target, text, length);
  target[length] = 0;
}

// Built on the first call and kept until the program ends, so the descriptor address given to
// register_dll stays valid.
module_state& state() {
  static module_state s;
  return s;
}

}  // namespace

int pji_dll::set_app_data(dll_control_s* record) {
  const int result = support::check_app_record(record, LIBRARY_FILE);
  // A refused record changes nothing: app() goes on returning the earlier one.
  if (result < 0) return result;
  module_state& s = state();
  s.record = record;
  copy_text(s.descriptor.name, sizeof s.descriptor.name, "JPEG Library");
  char file_name[4096];
  file::get_filename(platform::module_file_name(&module_mark).c_str(), file_name, sizeof file_name);
  copy_text(s.descriptor.file_name, sizeof s.descriptor.file_name, file_name);
  s.descriptor.instance = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  s.descriptor.set_version(DLL_VERSION_WORD);
  // A repeated start-up refreshes the record and the descriptor but does not register the same
  // address again.
  if (!s.registered) app_control::register_dll(&s.descriptor);
  s.registered = true;
  return 0;
}

dll_control_s* pji_dll::app() { return state().record; }
