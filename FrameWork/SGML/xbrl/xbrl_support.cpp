// File groups and the precision and scale choices of the XBRL dialogs.
#include "FrameWork/SGML/xbrl/xbrl_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/control_wrappers.h"

namespace {

// The common steps of three come first, the rest after a dashed row. The dashed rows are ordinary
// entries: one passed to text_to_scale has no digits after its first dash, so it ends in
// ERROR_SYNTAX.
const char* const precision_list[] = {
    "0 (Ones)", "-3 (Thousands)", "-6 (Millions)", "-9 (Billions)", "-----------------------", "-1 (Tens)",
    "-2 (Hundreds)", "-4 (Ten Thousands)", "-5 (Hundred Thousands)", "-7 (Ten Millions)", "-8 (Hundred Millions)",
    "-----------------------", "1 (Tenths)", "2 (Hundredths)", "3 (Thousandths)", "4 (Ten Thousandths)",
    "5 (Hundred Thousandths)", "6 (Millionths)", "7 (Ten Millionths)", "8 (Hundred Millionths)", "9 (Billionths)", ""};

// The signs run opposite to the precision list: thousands are 3 here and -3 there.
const char* const scale_list[] = {
    "0 (As Entered)", "3 (Thousands)", "6 (Millions)", "9 (Billions)", "-----------------------", "1 (Tens)",
    "2 (Hundreds)", "4 (Ten Thousands)", "5 (Hundred Thousands)", "7 (Ten Millions)", "8 (Hundred Millions)",
    "-----------------------", "-1 (Tenths)", "-2 (Hundredths)", "-3 (Thousandths)", "-4 (Ten Thousandths)",
    "-5 (Hundred Thousandths)", "-6 (Millionths)", "-7 (Ten Millionths)", "-8 (Hundred Millionths)",
    "-9 (Billionths)", ""};

// By value + 9 for -9 to 9.
const char* const scale_names[] = {"Billions",   "Hundred Millions", "Ten Millions",   "Millions",
                                   "Hundred Thousands", "Ten Thousands", "Thousands", "Hundreds",
                                   "Tens",       "Ones",             "Tenths",         "Hundredths",
                                   "Thousandths", "Ten Thousandths", "Hundred Thousandths", "Millionths",
                                   "Ten Millionths", "Hundred Millionths", "Billionths"};

// The number of an optionally negative run of digits within -limit to
// limit, or false.
bool whole_number(const char* text, int limit, int* value) {
  const char* digits = text[0] == '-' ? text + 1 : text;
  // A lone "-", a plus sign, a blank or trailing text fails here. The six-digit cap counts leading
  // zeros too and keeps atoi within the range of int, where its result is defined.
  if (*digits == 0 || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 6) return false;
  *value = std::atoi(text);
  // An out-of-range number has already been stored in *value, so callers use it only after a true
  // result.
  return *value >= -limit && *value <= limit;
}

// Zero-filling empties the paths, but a zero handle or number is not the unused mark, so both are
// set to -1 afterwards.
void reset_group(xbrl_group_s* group) {
  std::memset(group, 0, sizeof *group);
  for (xbrl_group_slot_s& slot : group->slots) {
    slot.handle = INVALID_HANDLE_VALUE;
    slot.number = -1;
  }
}

}  // namespace

// ---- File groups ----

xbrl_file_group::xbrl_file_group() { reset_group(&files); }

xbrl_file_group::~xbrl_file_group() { close_file_set(nullptr); }

// Closes nothing: handles still held by the group are overwritten, so a group in use goes through
// close_file_set first.
int xbrl_file_group::initialize_group(xbrl_group_s* group) {
  reset_group(group ? group : &files);
  return 0;
}

// Paths and numbers stay in place after closing; only the handle tells that a slot is closed. The
// destructor passes null and so covers the object's own set, while a group supplied by a caller
// has to be closed by that caller.
int xbrl_file_group::close_file_set(xbrl_group_s* group) {
  xbrl_group_s* set = group ? group : &files;
  for (xbrl_group_slot_s& slot : set->slots) {
    // A handle counts as open only together with a path; a slot with an empty path is skipped and
    // keeps its handle.
    if (slot.handle != INVALID_HANDLE_VALUE && slot.handle != nullptr && slot.path[0]) {
      file::close(slot.handle);
      slot.handle = INVALID_HANDLE_VALUE;  // never closed twice
    }
  }
  return 0;
}

int xbrl_file_group::find_file_set(const char* name, xbrl_group_s* group) {
  (void)group;
  if (name == nullptr) return 0;
  char base[4096];
  file::get_filename_name(name, base);  // without folder and extension; nothing is searched yet
  return 0;
}

// ---- Precision and scale ----

int xbrl_support::cb_load_precision(HWND dialog, int id, int infinite, int with_default) {
  int result = cb::load_list(dialog, id, precision_list);
  if (result < 0) return result;
  // Both extras go in at position 0, so the later one ends on top: with both flags the box starts
  // "(default)", "Infinite", "0 (Ones)".
  if (infinite && (result = cb::insert_string(dialog, id, 0, "Infinite")) < 0) return result;
  if (with_default && (result = cb::insert_string(dialog, id, 0, "(default)")) < 0) return result;
  return 0;
}

int xbrl_support::cb_load_scale(HWND dialog, int id, int with_default) {
  int result = cb::load_list(dialog, id, scale_list);
  if (result < 0) return result;
  if (with_default && (result = cb::insert_string(dialog, id, 0, "(default)")) < 0) return result;
  return 0;
}

int xbrl_support::text_to_scale(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  // Setting bit 0x20 folds ASCII capitals to lower case, so a leading letter of either case
  // selects the name lookup and everything else is parsed as a number.
  if ((first | 0x20) >= 'a' && (first | 0x20) <= 'z') {
    for (int i = 0; i < 19; ++i) {
      if (xm_text::equal_nc(text, scale_names[i])) {
        // The names follow the precision signs: "Thousands" is entry 6 and gives "-3".
        std::snprintf(text, 128, "%d", i - 9);
        return 0;
      }
    }
    if (xm_text::equal_nc(text, "Infinite")) {
      // Infinite is represented by empty text, which scale_to_text turns back into the word.
      text[0] = 0;
      return 0;
    }
    return ERROR_EOD;
  }
  std::string number(text, strnlen(text, 128));
  // Cuts a choice text down to its number: "-3 (Thousands)" leaves "-3". "(default)" has no blank
  // before its parenthesis, stays whole and fails as ERROR_SYNTAX.
  const size_t open = number.find(" (");
  if (open != std::string::npos) number.resize(open);
  int value = 0;
  if (!whole_number(number.c_str(), 128, &value)) return ERROR_SYNTAX;
  std::snprintf(text, 128, "%d", value);
  return 0;
}

int xbrl_support::scale_to_text(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (text[0] == 0) {
    std::strcpy(text, "Infinite");
    return 0;
  }
  int value = 0;
  if (!whole_number(text, 128, &value)) return ERROR_EOD;
  // Numbers beyond -9 to 9 have no name and stay as they are, still with result 0. A text that is
  // already a choice, such as "3 (Thousandths)", was refused above and is left unchanged.
  if (value >= -9 && value <= 9) std::snprintf(text, 128, "%d (%s)", value, scale_names[value + 9]);
  return 0;
}

// The result is built as text, so no floating-point rounding enters. dst needs 19 bytes at most,
// for 16: "0.", fifteen zeros, "1" and the terminator. On an error dst is not written.
int xbrl_support::scale_to_value(const char* text, char* dst) {
  if (text == nullptr || dst == nullptr) return ERROR_PARAMETER;
  int value = 0;
  if (!whole_number(std::string(text, strnlen(text, 128)).c_str(), 16, &value)) return ERROR_SYNTAX;
  // 10 to the power -value, written in full.
  if (value <= 0) {
    // For -3 this gives "1" and three zeros, "1000"; for 0 just "1".
    std::string out = "1";
    out.append(static_cast<size_t>(-value), '0');
    std::strcpy(dst, out.c_str());
  } else {
    std::string out = "0.";
    // One zero fewer than the value, since the final 1 takes the last decimal place: 3 gives "0."
    // + "00" + "1".
    out.append(static_cast<size_t>(value - 1), '0');
    out += '1';
    std::strcpy(dst, out.c_str());
  }
  return 0;
}
