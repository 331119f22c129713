// Writing a built tag into a string pool, with an optional line break
// before and after it and an indentation of spaces.
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace xString {

namespace {
constexpr int TAG_SIZE = 0x10000;
constexpr int MOST_SPACES = 510;
}  // namespace

int sgml_write_tag(sgml_writer_s* writer, xStringPool* pool, unsigned long flags) {
  if (writer == nullptr || pool == nullptr) return ERROR_PARAMETER;
  std::vector<char> tag(TAG_SIZE);
  int result = sgml_create_tag(writer, tag.data(), TAG_SIZE);
  if (result < 0) {
    if ((static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
    mb::internal("data_sheet::export_sheet_tag", 1, result);
    return ERROR_CONDITION;
  }
  if ((flags & 0x40000000ul) != 0 && (result = pool->append_string_line_ending()) < 0) return result;
  int spaces = static_cast<int>(flags & 0xFFF);
  if (spaces > MOST_SPACES) spaces = MOST_SPACES;
  if (spaces > 0 && (result = pool->append_pad(spaces)) < 0) return result;
  if ((result = pool->append_string(tag.data())) < 0) return result;
  if ((flags & 0x80000000ul) != 0 && (result = pool->append_string_line_ending()) < 0) return result;
  return 0;
}

}  // namespace xString
