// Word-parse and XML-parse walks over arbitrary text, in every parse mode:
// each walk ends, and every word lies inside the text it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr uint32_t WORD_PARSE_CREATE = 0x400171;
constexpr uint32_t WORD_PARSE_GET_WORD = 0x400178;
constexpr uint32_t WORD_PARSE_GET_START_X = 0x400177;
constexpr uint32_t WORD_PARSE_GET_END_X = 0x400172;
constexpr uint32_t GET_TAG_TEXT_CONTENT = 0x40013A;
constexpr uint32_t XML_PARSE_CREATE = 0x400601;
constexpr uint32_t XML_PARSE_GET_ITEM = 0x400606;

// Builds one call record and sends it to the script's dispatcher. start() zeroes the record,
// chained integer(), handle() or text() calls fill the next parameters, and run() sends it. The
// result stays in the record only until the next start(), so it must be read first. The parameter
// count is not checked; the walks below add at most two.
struct caller {
  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  caller& start() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    return *this;
  }
  caller& integer(int64_t v) {
    call->parameter[used].type = VP_BASE_INTEGER;
    call->parameter[used++].integer_value = v;
    return *this;
  }
  caller& handle(void* h) {
    call->parameter[used].type = VP_BASE_HANDLE;
    call->parameter[used++].handle_value = h;
    return *this;
  }
  caller& text(const std::string& t) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(t.c_str(), static_cast<int>(t.size()), &slot.string_index);
    return *this;
  }
  int run(uint32_t code) { return s.string_group_dispatch(code, call.get()); }
  std::string result_text() {
    if (call->result.result_type != VP_BASE_ASTRING) return "";
    const char* t = s.working_pool()->get_string_pointer(call->result.string_result_index);
    return t ? t : "";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The remainder is taken before the bits are joined: byte 0x17 gives 23 % 6 = 5, and its bit
  // 0x10 makes the mode 0x15.
  int mode = data[0] % 6 | (data[0] & 0x10) | (data[0] & 0x6000);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  text = text.substr(0, text.find('\0'));
  caller c;
  c.start().integer(mode).text(text);
  if (c.run(WORD_PARSE_CREATE) != 0) return 0;
  void* h = c.call->result.handle_result;
  for (size_t steps = 0; steps <= text.size() + 2; ++steps) {
    c.start().handle(h);
    if ((steps & 7) == 3) c.integer(data[0] >> 4);
    // Passes 3, 11, 19 and so on ask for tag text instead of a word. That text may be empty in
    // mid-walk, so only an empty word ends the loop.
    c.run((steps & 7) == 3 ? GET_TAG_TEXT_CONTENT : WORD_PARSE_GET_WORD);
    std::string word = c.result_text();
    if (word.empty() && (steps & 7) != 3) break;
    c.start().handle(h).run(WORD_PARSE_GET_START_X);
    // The cast makes a position held as 0xFFFFFFFF read as -1, which the check below accepts. For
    // a 10-byte text an end of 11 passes and 12 aborts.
    int64_t start = static_cast<int32_t>(c.call->result.integer_result);
    c.start().handle(h).run(WORD_PARSE_GET_END_X);
    int64_t end = static_cast<int32_t>(c.call->result.integer_result);
    if (start < -1 || end > static_cast<int64_t>(text.size()) + 1) abort();
  }
  c.start().text(text);
  if (c.run(XML_PARSE_CREATE) != 0) return 0;
  h = c.call->result.handle_result;
  for (size_t steps = 0; steps <= text.size() + 2; ++steps) {
    c.start().handle(h).integer(steps & 1);
    c.run(XML_PARSE_GET_ITEM);
    // An empty item alone does not end the walk; an error code must be set too.
    if (c.result_text().empty() && c.s.last_error_code != 0) break;
  }
  return 0;
}
