// Fuzzes the script loader's literal translators and operation lists: any
// word translates or fails with a literal error inside its length, and any
// working term array, however malformed, yields rules within the working
// arrays or an error, never a walk past them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_literals.h"
#include "Platform/user_interface.h"

namespace {

bool is_literal_error(int result, int first, int last) {
  int message = result & 0xFFFF;
  return result < 0 && message >= first && message <= last;
}

void check_literals(const uint8_t* data, size_t size) {
  // An exact-size block without a terminator for the length-taking readers.
  std::vector<char> word(data, data + size);
  int length = static_cast<int>(size);
  char detail[script_literal::DETAIL_SIZE];

  std::string text;
  int result = script_literal::translate_text(word.data(), length, &text, detail);
  require(result == 0 || is_literal_error(result, 4115, 4117));
  require(result < 0 || text.size() <= size);
  require(std::strlen(detail) < sizeof detail);

  std::u16string wide;
  result = script_literal::translate_wide_text(word.data(), length, &wide, detail);
  require(result == 0 || is_literal_error(result, 4115, 4117));
  require(result < 0 || wide.size() <= size);

  result = script_literal::translate_character(word.data(), length, detail);
  require((result >= 0 && result <= 255) || is_literal_error(result, 4115, 4118));

  std::string terminated(word.begin(), word.end());
  uint64_t integer = 0;
  double real = 0;
  result = script_literal::translate_number(terminated.c_str(), &integer, &real);
  require(result == SL_LITERAL_INTEGER || result == SL_LITERAL_REAL || is_literal_error(result, 4112, 4114));
}

void check_operations(const uint8_t* data, size_t size) {
  static script* object = new script;
  sl_program_s& program = object->program;
  program.reset_working();
  // Fill the working terms field by field from the input.
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  for (int index = 0; index < SL_MAX_TERMS && at < size; ++index) {
    sl_term_s& term = program.terms[index];
    term.type = next() % 17;
    term.value = static_cast<uint32_t>(next() % 8 + 3) << 8 | next() % 12;
    if (term.type == SL_TERM_KEYWORD) term.value = 0x20000u + next() % 18;
    term.group = next();
    for (uint8_t& byte : term.kind_bytes) byte = next();
    term.index = next();
    term.w_flags = next() & 0x03;
    term.w_orx = next();
  }
  program.terms[0].type = SL_TERM_CONTROL;
  int result = object->create_operation_list();
  if (result >= 0) result = object->setup_for_segments();
  require(program.rule_count >= 0 && program.rule_count <= SL_MAX_TERMS);
  require(program.data_count >= 0 && program.data_count <= SL_MAX_TERMS);
  for (int n = 0; n < program.data_count; ++n)
    require(program.data[n].term >= 0 && program.data[n].term < SL_MAX_TERMS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  check_literals(data, size);
  check_operations(data, size);
  return 0;
}
