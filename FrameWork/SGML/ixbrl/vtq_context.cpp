// The context form of VTQ parameters (dates and dimension/member pairs)
// and the escapes of QNames and member names inside an id text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// The high bit makes these codes negative as int, which the result < 0 test in context_to_data
// relies on. The pair code has the pair's index added, so a fault in the second pair gives
// 0x84001004.
constexpr int context_start_error = static_cast<int>(0x84001001u);
constexpr int context_end_error = static_cast<int>(0x84001002u);
constexpr int context_pair_error = static_cast<int>(0x84001003u);
constexpr size_t max_context_part = 4096;
constexpr const char* encoded_member = "pqenc:";

// Checks the shape only, eight digits; the calendar is not consulted here. iso_date depends on
// this length for its fixed positions.
bool is_eight_digits(const std::string& part) {
  if (part.size() != 8) return false;
  for (char c : part)
    if (!vtq_detail::is_ascii_digit(c)) return false;
  return true;
}

std::string iso_date(const std::string& compact) {
  return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2);
}

// "YYYY-MM-DD" naming a day of the calendar.
bool is_iso_calendar_date(const char* text) {
  // The length is tested first, so the fixed positions read after it are inside the text.
  if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!vtq_detail::is_ascii_digit(text[i])) return false;
  const int year = std::atoi(std::string(text, 4).c_str());
  const int month = std::atoi(std::string(text + 5, 2).c_str());
  const int day = std::atoi(text + 8);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February gains its day only in a leap year: 2024-02-29 passes with 28 + 1, while 2023-02-29
  // and 1900-02-29 fail against 28.
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string compact_date(const char* iso) { return std::string(iso, 4) + std::string(iso + 5, 2) + (iso + 8); }

int colon_count(const char* text) {
  int count = 0;
  for (const char* p = text; *p; ++p) count += *p == ':';
  return count;
}

// Whether a name written with ":" as "--" reads back as itself: no "--" of
// its own and no "-" beside a ":".
bool survives_colon_escape(const char* text) {
  // In "a-:b" the colon would give "a---b", which read_part takes from the left as "a:-b".
  // Refusing such names keeps the escape reversible.
  return !std::strstr(text, "--") && !std::strstr(text, "-:") && !std::strstr(text, ":-");
}

// A member that the in-id form may write as it is: ASCII letters, digits,
// "-", "." and ":", reading back as itself and not looking like an encoded
// member; "_" would end it.
bool is_plain_member(const char* text, int in_id) {
  // A plain name that begins like an encoded one would be decoded on reading, so it counts as not
  // plain and gets encoded itself.
  if (in_id && (!survives_colon_escape(text) || std::strncmp(text, encoded_member, 6) == 0)) return false;
  for (const char* p = text; *p; ++p) {
    if (vtq_detail::is_ascii_alnum(*p) || *p == '-' || *p == '.' || *p == ':') continue;
    if (*p == '_' && !in_id) continue;
    return false;
  }
  return true;
}

std::string base32_of(const char* text) {
  const int count = static_cast<int>(std::strlen(text));
  // Base32 turns 5 bytes into 8 characters; the extra 16 leave room for rounding up and the
  // terminator. The surplus is cut off at the first null afterwards.
  std::string code(static_cast<size_t>(count) * 8 / 5 + 16, '\0');
  encoding::base32_encode(reinterpret_cast<const uint8_t*>(text), count, code.data(), static_cast<int>(code.size()));
  code.resize(std::strlen(code.c_str()));
  return code;
}

// Reads a context part up to "_" or the end, "--" made ":". False when it
// reaches max_context_part characters.
bool read_part(const char*& p, std::string* part) {
  part->clear();
  // Leaves p on the "_" or on the terminator, never past it, so callers can test *p to see whether
  // another part follows. Pairs of "-" are taken from the left.
  while (*p && *p != '_') {
    if (part->size() >= max_context_part) return false;
    if (p[0] == '-' && p[1] == '-') {
      *part += ':';
      p += 2;
    } else {
      *part += *p++;
    }
  }
  return true;
}

int fail(char* message, const char* text, uint32_t code) {
  if (message) std::strcpy(message, text);
  return static_cast<int>(code);
}

}  // namespace

int vtq_support::context_to_value(const vtq_param_s* slot, char* output) {
  if (!slot || !output) return ERROR_PARAMETER;
  output[0] = 0;
  const char* text = slot->text;
  // A plain slot holds the id form, whose leading "c" is required and removed; a slot of another
  // kind is copied whole.
  if (slot->kind == VTQ_PARAM_PLAIN) {
    if (text[0] != 'c') return ERROR_SYNTAX;
    ++text;
  }
  std::strcpy(output, text);
  return 0;
}

int vtq_support::value_to_context(const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 'c';
  std::strcpy(output + 1, text ? text : "");
  return 0;
}

// Removes the leading "c" of a plain slot and leaves the parsing to the overload for text, which
// expects to start at the first digit of the date.
int vtq_support::context_to_data(const vtq_param_s* slot, vtq_c_context_s* context, xStringPool* pool) {
  if (!slot) return ERROR_PARAMETER;
  const char* text = slot->text;
  if (slot->kind == VTQ_PARAM_PLAIN) {
    if (text[0] != 'c') {
      if (context) std::memset(context, 0, sizeof *context);
      return ERROR_SYNTAX;
    }
    ++text;
  }
  return context_to_data(text, context, pool);
}

int vtq_support::context_to_data(const char* text, vtq_c_context_s* context, xStringPool* pool) {
  if (!context) return ERROR_PARAMETER;
  // Cleared before the other checks, and the pointers are filled in only after everything is
  // stored, so a failure leaves them all null.
  std::memset(context, 0, sizeof *context);
  if (!text || !pool) return ERROR_PARAMETER;
  const char* p = text;
  std::string part;
  if (!vtq_detail::is_ascii_digit(*p) || !read_part(p, &part) || !is_eight_digits(part)) return context_start_error;
  std::string start = iso_date(part), end;
  std::string dimensions[VTQ_MAX_CONTEXT_PAIRS], members[VTQ_MAX_CONTEXT_PAIRS];
  int pairs = 0, result = 0;
  // A digit after "_" means an end date, since an XML name cannot begin with a digit.
  // "20240101_20241231" is a period; "20240101" alone leaves end null.
  if (*p == '_' && vtq_detail::is_ascii_digit(p[1])) {
    ++p;
    if (!read_part(p, &part) || !is_eight_digits(part)) return context_end_error;
    end = iso_date(part);
  }
  for (int j = 0; j < VTQ_MAX_CONTEXT_PAIRS && *p; ++j) {
    ++p;  // the "_" before the dimension
    // A dimension that runs to the end of the text has no member, so it is an error even though it
    // was read whole.
    if (!read_part(p, &dimensions[j]) || !*p) {
      result = context_pair_error + j;
      break;
    }
    ++p;
    if (!read_part(p, &members[j])) {
      result = context_pair_error + j;
      break;
    }
    // The id form writes the mark as "pqenc--", which read_part has already turned into "pqenc:",
    // so one comparison covers both spellings. A member that does not decode is kept as it was
    // read.
    if (members[j].compare(0, 6, encoded_member) == 0) {
      std::string bytes(members[j].size(), '\0');
      const int count = encoding::base32_decode(members[j].c_str() + 6, reinterpret_cast<uint8_t*>(bytes.data()),
                                                static_cast<int>(bytes.size()));
      if (count >= 0) members[j] = bytes.substr(0, static_cast<size_t>(count)).c_str();
    }
    pairs = j + 1;
  }
  if (result < 0) return result;
  // The pool may move while it grows: offsets first, addresses at the end.
  int start_at = -1, end_at = -1, dimension_at[VTQ_MAX_CONTEXT_PAIRS], member_at[VTQ_MAX_CONTEXT_PAIRS];
  const auto store = [pool](const std::string& value, int* offset) {
    return pool->put_string(value.c_str(), static_cast<int>(value.size()), offset) >= 0;
  };
  if (!store(start, &start_at) || (!end.empty() && !store(end, &end_at))) return ERROR_OVERFLOW | 0x1003;
  for (int j = 0; j < pairs; ++j)
    if (!store(dimensions[j], &dimension_at[j]) || !store(members[j], &member_at[j]))
      return ERROR_OVERFLOW | (0x1003 + j);
  // These addresses point into the pool, so the context is usable only while the pool lives and
  // nothing more is added to it.
  context->start = pool->get_string_pointer(start_at);
  if (end_at >= 0) context->end = pool->get_string_pointer(end_at);
  for (int j = 0; j < pairs; ++j) {
    context->dimensions[j] = pool->get_string_pointer(dimension_at[j]);
    context->members[j] = pool->get_string_pointer(member_at[j]);
  }
  return 0;
}

// Builds the id form that context_to_data reads back from a plain slot. The dates 2024-01-01 and
// 2024-12-31 with no pairs give "c20240101_20241231". Output is written only when the whole text
// is valid and fits VTQ_MAX_ID, so it must hold that many characters and a null.
int vtq_support::data_to_context(const vtq_c_context_s* context, char* output, char* message) {
  if (message) message[0] = 0;
  if (!context || !output) return ERROR_PARAMETER;
  output[0] = 0;
  const char* start = context->start;
  if (!start || std::strlen(start) != 10) return fail(message, "missing or Bad 'data_a'", 0xC6000001u);
  if (!is_iso_calendar_date(start)) return fail(message, "syntax error in 'data_a'", 0xC6000001u);
  std::string text = "c" + compact_date(start);
  if (context->end && context->end[0]) {
    if (std::strlen(context->end) != 10) return fail(message, "bad 'data_b'", 0xC6000002u);
    if (!is_iso_calendar_date(context->end)) return fail(message, "syntax error in 'data_b'", 0xC6000002u);
    text += "_" + compact_date(context->end);
  }
  for (int j = 0; j < VTQ_MAX_CONTEXT_PAIRS; ++j) {
    const char* dimension = context->dimensions[j] ? context->dimensions[j] : "";
    const char* member = context->members[j] ? context->members[j] : "";
    // The first slot with neither name ends the list, so pairs must be filled from index 0 without
    // gaps.
    if (!dimension[0] && !member[0]) break;
    if (!dimension[0] || !member[0]) return fail(message, "dimension/member must be in pairs", 0xC6000002u);
    char name[1024];
    // A "_" would end the part early on reading, and dimensions have no encoded form to fall back
    // on, so such names are refused. Under 512 characters, the escaped name fits in 1024.
    if (std::strlen(dimension) >= 512 || std::strchr(dimension, '_') || !survives_colon_escape(dimension) ||
        encode_element(dimension, name) < 0)
      return fail(message, "syntax error in 'qname'", 0xC6000003u);
    // Sized for the worse of both forms: a 10-byte member gets 36 bytes, and its encoded form
    // needs 7 for the mark, 16 for the code and a null.
    std::string encoded(std::strlen(member) * 2 + 16, '\0');
    if (encode_member(member, encoded.data(), 1) < 0) return fail(message, "syntax error in 'qname'", 0xC6000003u);
    text += std::string("_") + name + "_" + encoded.c_str();
  }
  if (text.size() > static_cast<size_t>(VTQ_MAX_ID)) return fail(message, "syntax error in 'qname'", 0xC6000003u);
  std::strcpy(output, text.c_str());
  return 0;
}

int vtq_support::encode_element(const char* text, char* output) {
  if (!text || !output) return ERROR_PARAMETER;
  output[0] = 0;
  // A QName has at most one colon, between prefix and local name. "us-gaap:Assets" becomes
  // "us-gaap--Assets", and element_to_value turns it back.
  if (colon_count(text) > 1) return ERROR_SYNTAX;
  std::string name = text;
  vtq_detail::replace_all(name, ":", "--");
  std::strcpy(output, name.c_str());
  return 0;
}

int vtq_support::element_to_value(const vtq_param_s* slot, char* output) {
  if (!slot || !output) return ERROR_PARAMETER;
  std::string name = slot->text;
  vtq_detail::replace_all(name, "--", ":");
  std::strcpy(output, name.c_str());
  return 0;
}

// Writes a member as it is when it can be read back unchanged, otherwise as base32 behind a mark.
// With in_id equal to 1 the colon is escaped, in the name and in the mark alike; otherwise both
// keep ":" and "_" is allowed.
int vtq_support::encode_member(const char* text, char* output, int in_id) {
  if (!text || !output) return ERROR_PARAMETER;
  output[0] = 0;
  std::string member;
  if (is_plain_member(text, in_id == 1)) {
    if (in_id == 1 && colon_count(text) > 1) return ERROR_SYNTAX;
    member = text;
    if (in_id == 1) vtq_detail::replace_all(member, ":", "--");
  } else {
    member = std::string(in_id == 1 ? "pqenc--" : encoded_member) + base32_of(text);
  }
  std::strcpy(output, member.c_str());
  return 0;
}
