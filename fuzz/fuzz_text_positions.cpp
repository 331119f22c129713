// The line, segment and position functions of group 3 over a document made
// from the fuzzer's bytes, with fuzzer-chosen lines, columns, counts, modes
// and tab sizes, in both the handle and the string forms: no call may crash,
// read or write outside the document, or leave the line count unlike the
// document's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

struct reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Mostly small values near the document, now and then any 32-bit value.
  int64_t integer() {
    uint8_t kind = byte();
    if (kind % 8 == 0) {
      int64_t v = 0;
      for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
      return static_cast<int32_t>(v);
    }
    return static_cast<int8_t>(byte());
  }
  std::string text() {
    size_t length = byte();
    std::string out;
    for (size_t i = 0; i < length && at < size; ++i) out.push_back(static_cast<char>(byte() | 1));
    return out;
  }
};

// Code and the number of integer parameters after the handle (or text).
struct function_s {
  uint32_t code;
  int integers;
  bool text_first;  // a text parameter right after the handle
  bool string_form;  // the first parameter is a line text, not a handle
};
constexpr function_s FUNCTIONS[] = {
    {0x300234, 0, false, false},  // GetLineCount
    {0x300235, 2, false, false},  // GetLineSize
    {0x300254, 1, true, false},   // InsertLine
    {0x300211, 2, false, false},  // DeleteLine
    {0x300288, 1, true, false},   // ReplaceLine
    {0x300255, 1, false, false},  // IsBlankLine
    {0x300274, 2, false, false},  // MoveToNonBlankLine
    {0x300284, 5, false, false},  // ReadSegment
    {0x3002A5, 4, true, false},   // WriteSegment
    {0x300218, 2, false, false},  // GetAbsoluteFilePosition
    {0x300275, 2, false, false},  // NativeToRealized
    {0x300285, 2, false, false},  // RealizedToNative
    {0x300275, 2, false, true},   // NativeToRealized of a text
    {0x300285, 1, false, true},   // RealizedToNative of a text
};

void put_text(script& s, sp_parameter_s& slot, const std::string& text) {
  slot.type = VP_BASE_ASTRING;
  s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
  slot.string_length = static_cast<int>(text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  reader in{data, size};
  script s;
  // The document: the first part of the input as its text.
  size_t text_size = in.byte() * 4u;
  std::string text;
  for (size_t i = 0; i < text_size && in.at < size; ++i) text.push_back(static_cast<char>(in.byte() | 1));
  auto call = std::make_unique<sp_call_s>();
  std::memset(call.get(), 0, sizeof(sp_call_s));
  put_text(s, call->parameter[0], text);
  require(s.file_group_dispatch(0x300207, call.get()) == 0);
  void* handle = call->result.handle_result;
  require(handle != nullptr);
  mapped_data* document = s.find_mapped_text_object(handle);
  require(document != nullptr);

  for (int number = 0; number < 8 && in.at < size; ++number) {
    const function_s& f = FUNCTIONS[in.byte() % std::size(FUNCTIONS)];
    std::memset(call.get(), 0, sizeof(sp_call_s));
    int n = 0;
    if (f.string_form) {
      std::string line = in.text();
      // Tabs and fill bytes are what the string forms are about.
      for (char& c : line)
        if ((c & 7) == 1) c = (c & 8) ? '\t' : 0x08;
      put_text(s, call->parameter[n++], line);
    } else {
      call->parameter[n].type = VP_BASE_HANDLE;
      call->parameter[n++].handle_value = handle;
      if (f.text_first) put_text(s, call->parameter[n++], in.text());
    }
    int integers = f.integers - (in.byte() % 3 == 0 ? in.byte() % (f.integers + 1) : 0);
    for (int i = 0; i < integers; ++i) {
      call->parameter[n].type = VP_BASE_INTEGER;
      call->parameter[n++].integer_value = in.integer();
    }
    int result = s.file_group_dispatch(f.code, call.get());
    require(result >= 0 || (static_cast<uint32_t>(result) & 0xFFFFF000u) == 0x80000000u);
    if (call->result.result_type == VP_BASE_ASTRING) {
      const char* out = s.working_pool()->get_string_pointer(call->result.string_result_index);
      require(out != nullptr && std::strlen(out) <= 0x1FFFFF);
    }
    require(document->line_count >= 0);
  }
  std::memset(call.get(), 0, sizeof(sp_call_s));
  call->parameter[0].type = VP_BASE_HANDLE;
  call->parameter[0].handle_value = handle;
  require(s.file_group_dispatch(0x300234, call.get()) == 0);
  require(call->result.integer_result == document->line_count);
  return 0;
}
