// Words for VTQ codes: the names of code kinds and parameter kinds, and a
// one-line description of a decoded code from its main parameters.
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/SGML/ixbrl/vtq_names.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"

namespace {

// The output buffer given to get_engram_description must hold this many bytes: longer text is cut
// to 4095 characters plus the terminator.
constexpr size_t description_size = 4096;
constexpr size_t dei_value_cut = 47;
constexpr size_t dei_trail = 32;

void put(char* output, const char* text) {
  if (output) std::strcpy(output, text);
}

// A compact date (YYYYMMDD) in the form "M j, Y"; what the date library
// writes for an empty date when the text is none.
std::string compact_date_text(const char* text) {
  SYSTEMTIME st{};
  // A failed parse puts the empty date back, so nothing it may have left in st gets formatted.
  if (date::compact_string_to_date(text, &st) < 0) st = SYSTEMTIME{};
  char out[128] = {};
  date::date_to_string(st, "M j, Y", out);
  return out;
}

// The value is decoded into a zero-filled megabyte, then shortened for display. A decoded value of
// 31 characters stays whole; one of 40 becomes its first 28 characters and "...", 31 in all.
std::string dei_value_text(const char* value) {
  std::string decoded(1048576, '\0');
  vtq_support::decode_special_param(value, decoded.data());
  decoded.resize(std::strlen(decoded.c_str()));
  if (decoded.size() > dei_value_cut) decoded.resize(dei_value_cut);
  if (decoded.size() >= dei_trail) decoded = decoded.substr(0, dei_trail - 4) + "...";
  return decoded;
}

// The kind alone is not enough: a first parameter with empty text does not count as a unique id.
bool first_is_unique_id(const vtq_data* record) {
  return record->params[0].text[0] && record->params[0].kind == VTQ_PARAM_UNIQUE_ID;
}

}  // namespace

// Styles 0 and 3 take the plain names; other styles take the level names where the row has them.
// Either output may be null, and an unknown code still fills both before ERROR_SOFT is returned.
int vtq_support::get_vtq_code_description(uint32_t code, char* long_name, char* short_name, int style) {
  const bool level_numbers = style == 0 || style == 3;
  for (int i = 0; i < vtq_names::code_name_count; ++i) {
    const vtq_names::code_name& row = vtq_names::code_names[i];
    if (row.code != code) continue;
    // long_level alone decides for both names, so a row that has it must have short_level too.
    const bool by_level = !level_numbers && row.long_level;
    put(long_name, by_level ? row.long_level : row.long_name);
    put(short_name, by_level ? row.short_level : row.short_name);
    return 0;
  }
  put(long_name, "Unknown Code");
  put(short_name, "Unknown");
  return ERROR_SOFT;
}

int vtq_support::get_vtq_parameter_description(int kind, char* output) {
  if (!output) return ERROR_PARAMETER;
  // The kind indexes parameter_names directly, so this check keeps the read inside the table,
  // which needs an entry for every kind up to VTQ_PARAM_CONTINUATION.
  if (kind < VTQ_PARAM_PRECISION || kind > VTQ_PARAM_CONTINUATION) {
    std::strcpy(output, "Unknown Code");
    return ERROR_SOFT;
  }
  std::strcpy(output, vtq_names::parameter_names[kind]);
  return 0;
}

int vtq_support::get_engram_description(const vtq_data* record, char* output) {
  if (!record || !output) return ERROR_PARAMETER;
  const char* first = record->params[0].text;
  // Parameters count from the first: when it is empty, the second is treated as empty whatever its
  // slot holds.
  const char* second = first[0] ? record->params[1].text : "";
  std::string text;
  switch (record->type) {
    case 2: case 6: case 8:
    case 64: case 65: case 66: case 67: case 72: case 73: case 74:
    case 128: case 132: case 136: case 137: case 144: case 145: case 152: case 160: case 165: case 168:
      text = first;
      break;
    case 3:
      text = second;
      break;
    case 4:
      text = compact_date_text(first);
      if (!text.empty()) text += " to ";
      text += compact_date_text(second);
      break;
    case 5:
      text = first;
      if (!text.empty()) text += " -> ";
      text += dei_value_text(second);
      break;
    case 7:
      text = first;
      if (!text.empty()) text += " -> ";
      text += second;
      break;
    case 17:
      // A unique id is a generated value with no meaning to a reader, so a fixed word replaces it
      // here and in case 75, and the text stays empty in cases 130, 134 and 139.
      text = first_is_unique_id(record) ? "None" : first;
      break;
    case 75:
      text = first_is_unique_id(record) ? "Total" : first;
      break;
    case 130: case 134: case 139:
      if (!first_is_unique_id(record)) text = first;
      break;
    // A type without a case gives an empty description and still returns 0.
    default:
      break;
  }
  vtq_detail::copy_cut(text, output, description_size);
  return 0;
}
