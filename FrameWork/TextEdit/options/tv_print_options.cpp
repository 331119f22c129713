// The section "Text Print": the faces, sizes and switches of printed text
// and code pages, read and written with the option sets.
#include "FrameWork/TextEdit/options/tv_print_options.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Moves the print settings between the "Text Print" section and two records, driven by one table
// that gives each setting name its record, byte offset and kind of value. Reading looks up every
// entry of the section in that table and writes the value through the offset; writing walks the
// same table from top to bottom. A setting added to the table is therefore both read and written.
// Fields whose names are absent from the text keep what they held, so the defaults have to be set
// before reading.
enum print_value { PRINT_NAME, PRINT_SIZE, PRINT_FLAG };
struct print_key {
  const char* key;
  // The kind also fixes the width of the field: PRINT_NAME fills TV_SET_NAME_SIZE characters, the
  // other two kinds copy exactly four bytes.
  print_value kind;
  int record;
  size_t offset;
};

// The offset may point at an array element such as words[1], so one record type serves both kinds
// of page although the element means something different in each.
#define TP_KEY(text, kind, record, field) {text, kind, record, offsetof(tv_print_option_s, field)}
const print_key print_keys[] = {
    TP_KEY("Text Font Name", PRINT_NAME, 1, font_name),
    TP_KEY("Text Font Size", PRINT_SIZE, 1, font_size),
    TP_KEY("Text as EDGAR Flag", PRINT_FLAG, 1, words[0]),
    TP_KEY("Text Revision Mode", PRINT_FLAG, 1, words[1]),
    TP_KEY("Text Table Font Size", PRINT_SIZE, 1, second_size),
    TP_KEY("Text Eject on Page Tag Flag", PRINT_FLAG, 1, more[0]),
    TP_KEY("Text Hide EDGAR Tags Flag", PRINT_FLAG, 1, more[1]),
    TP_KEY("Text Page Break Before Tag Flag", PRINT_FLAG, 1, more[2]),
    TP_KEY("Code Font Name", PRINT_NAME, 0, font_name),
    TP_KEY("Code Font Point Size", PRINT_SIZE, 0, font_size),
    TP_KEY("Code Print Keywords as Color Code", PRINT_FLAG, 0, words[0]),
    TP_KEY("Code Wrap Long Lines Tag Flag", PRINT_FLAG, 0, words[1]),
};
#undef TP_KEY

// Folds A to Z only, whatever the locale: 'Q' (81) becomes 'q' (113), and bytes above 127 stay as
// they are.
char fold_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_print_key(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (fold_case(*a) != fold_case(*b)) return false;
  // True only when both texts ended together. "Text Font" against "Text Font Name" leaves the loop
  // with a zero against a blank and is refused.
  return *a == *b;
}

// Sizes are hexadecimal with or without "0x"; reading stops at the first
// other character.
int32_t print_hex_value(const char* text) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  // Unsigned, so that digits shifted out at the top are simply lost: "180000320" ends as
  // 0x80000320.
  uint32_t value = 0;
  for (; *text; ++text) {
    int digit;
    if (*text >= '0' && *text <= '9') digit = *text - '0';
    else if (*text >= 'a' && *text <= 'f') digit = *text - 'a' + 10;
    else if (*text >= 'A' && *text <= 'F') digit = *text - 'A' + 10;
    else break;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  // Size words have the top bit set and come out negative: "0x80000320" is 8 points, 0x320 being
  // 800 hundredths.
  return static_cast<int32_t>(value);
}

int32_t print_decimal_value(const char* text) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  // Digits beyond the limit are passed over without being added, so the 64-bit value can't
  // overflow. "3000000000" then ends as INT32_MAX, "12abc" as 12 and a text without a leading
  // digit as 0.
  for (; *text >= '0' && *text <= '9'; ++text)
    if (value <= 0x80000000LL) value = value * 10 + (*text - '0');
  if (negative) return value >= 0x80000000LL ? INT32_MIN : static_cast<int32_t>(-value);
  return value > 0x7FFFFFFFLL ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

namespace tv_print_options {

void set_defaults(tv_print_option_s (&records)[2]) {
  for (tv_print_option_s& record : records) {
    // Clears the whole record first; the fields not named below, such as more[1] and more[2], rely
    // on this for their zero.
    record = tv_print_option_s{};
    std::snprintf(record.font_name, sizeof record.font_name, "%s", "Courier New");
    record.font_size = TV_FONT_SIZE_8PT;
  }
  records[CODE_PAGES].words[0] = 1;
  records[CODE_PAGES].words[1] = 1;
  records[TEXT_PAGES].words[0] = 1;
  records[TEXT_PAGES].words[1] = REVISION_MARGIN;
  // 0x2BC is 700 hundredths, so 7 points.
  records[TEXT_PAGES].second_size = static_cast<int32_t>(0x800002BCu);
  records[TEXT_PAGES].more[0] = 1;
}

int set_option_parameters(const char* text, tv_print_option_s (&records)[2]) {
  xStringPool pool("tvp:sop");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  int result = reader.find_section(&pool, SECTION);
  if (result < 0) return result;
  char name[256], value[1024];
  for (;;) {
    result = reader.get_next_entry(&pool, name, sizeof name, value, sizeof value);
    // An overflowing entry is still used, as far as the buffers hold it; any other negative code
    // ends the section and is not reported.
    if (result < 0 && result != ERROR_OVERFLOW) break;
    for (const print_key& key : print_keys) {
      if (!same_print_key(name, key.key)) continue;
      char* field = reinterpret_cast<char*>(&records[key.record]) + key.offset;
      if (key.kind == PRINT_NAME) {
        // Clears the full field, so that no tail of a longer old name stays behind the new
        // terminator.
        std::memset(field, 0, TV_SET_NAME_SIZE);
        std::snprintf(field, TV_SET_NAME_SIZE, "%s", value);
        // A face name cut inside the value loses the blanks the cut leaves
        // at its end, as the settings text would when read back.
        for (size_t end = std::strlen(field); end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\t'); --end)
          field[end - 1] = 0;
      } else {
        const int32_t number = key.kind == PRINT_SIZE ? print_hex_value(value) : print_decimal_value(value);
        // Copied as bytes because the field is only known by its offset, not by its type.
        std::memcpy(field, &number, sizeof number);
      }
      // Leaves the table search only. A name that occurs twice in the section is stored twice, and
      // the later value stays.
      break;
    }
  }
  return 0;
}

int get_option_parameters(xStringPool* pool, const tv_print_option_s (&records)[2]) {
  if (pool == nullptr) return ERROR_PARAMETER;
  ini writer;
  int result = writer.put_section(pool, SECTION);
  for (const print_key& key : print_keys) {
    // Tests the heading on the first pass and the previous entry on later ones, so nothing is
    // appended after a failure. The last entry is tested by the final return.
    if (result < 0) return result;
    const char* field = reinterpret_cast<const char*>(&records[key.record]) + key.offset;
    if (key.kind == PRINT_NAME) {
      char text[TV_SET_NAME_SIZE];
      // The precision stops the read inside the field even if its characters have no terminator.
      std::snprintf(text, sizeof text, "%.*s", TV_SET_NAME_SIZE - 1, field);
      result = writer.put_entry(pool, key.key, text);
      continue;
    }
    int32_t number;
    std::memcpy(&number, field, sizeof number);
    // The cast picks the overload. Sizes are read back as hexadecimal and flags as decimal, so the
    // two must not be swapped.
    result = key.kind == PRINT_SIZE ? writer.put_entry(pool, key.key, static_cast<uint32_t>(number))
                              : writer.put_entry(pool, key.key, static_cast<int>(number));
  }
  return result < 0 ? result : 0;
}

}  // namespace tv_print_options
