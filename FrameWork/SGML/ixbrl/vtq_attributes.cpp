// VTQ texts outside codes: a table's summary and class attribute texts, the
// escape of parameter values that hold "--", continuation ids and the
// display name of a taxonomy parameter.
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

namespace {

// Nine characters long. class_to_data compares and strips exactly 9, so a change here has to be
// made there too.
constexpr const char* phnt_mark = "vtq_phnt_";
// 693 less the nine of the mark leaves 684 Base64 characters, or 171 groups of four. Those can
// decode to as many as 513 bytes, so the limit on decoded bytes is still needed after this one.
constexpr size_t max_phnt_word = 693;
constexpr size_t max_phnt_bytes = 510;  // decoded, NUL included
// Longest text without its NUL: 1048575 is 2 to the 20th less one, so a decode buffer needs
// 1048576 bytes.
constexpr size_t special_buffer = 1048575;
// The value escape encodes 80-byte pieces; each piece's code is 108
// characters.
constexpr size_t special_piece = 80;
// 80 bytes make 26 groups of three with two bytes left over, so 27 groups of four characters, 108.
// A full piece therefore ends in padding, and the decoder has to cut at every 108 characters
// before it decodes.
constexpr size_t special_piece_code = 108;

// The Base64 form of attribute texts: "+" as ".", "/" as "-", "=" as "_".
std::string to_attribute_form(std::string code) {
  // Standard Base64 uses none of the three replacement characters itself, so the exchange can be
  // undone without loss.
  for (char& c : code) c = c == '+' ? '.' : c == '/' ? '-' : c == '=' ? '_' : c;
  return code;
}
std::string from_attribute_form(std::string code) {
  for (char& c : code) c = c == '.' ? '+' : c == '-' ? '/' : c == '_' ? '=' : c;
  return code;
}

}  // namespace

// Reads "name: value" pairs parted by ";" into a record that is zeroed first. A null text gives an
// empty record and 0. After an error the fields read before it stay filled.
int vtq_support::summary_to_data(const char* text, vtq_summary_s* summary) {
  if (!summary) return ERROR_PARAMETER;
  std::memset(summary, 0, sizeof *summary);
  if (!text) return 0;
  bool have_name = false, have_label = false;
  int position = 0;
  for (;;) {
    char name[32], value[512];
    const int rc = xString::split_parameter_value(text, name, value, &position, sizeof name, sizeof value, ";");
    if (rc < 0) return 0;  // the end, an overlong name or value
    if (std::strcmp(name, "vtq") == 0 || std::strcmp(name, "vtq_name") == 0) {
      // vtq and vtq_name are two spellings of one field and share this flag, so a text with one of
      // each is refused as a duplicate.
      if (have_name) return static_cast<int>(0x84004000u);
      have_name = true;
      vtq_detail::copy_cut(value, summary->name, sizeof summary->name);
    } else if (std::strcmp(name, "vtq_label") == 0) {
      if (have_label) return static_cast<int>(0x84004000u);
      have_label = true;
      vtq_detail::copy_cut(value, summary->label, sizeof summary->label);
    } else {
      return VTQ_ERROR_FIELD;
    }
  }
}

// A name alone uses the short form "vtq: X". A label alone still writes an empty vtq_name before
// it, and an empty record gives an empty text. No output size is passed: the caller needs room for
// both texts plus 23 bytes for the labels and the NUL.
int vtq_support::data_to_summary(const vtq_summary_s* summary, char* output) {
  if (!summary || !output) return ERROR_PARAMETER;
  std::string text;
  if (summary->name[0] && !summary->label[0]) {
    text = std::string("vtq: ") + summary->name;
  } else if (summary->name[0] || summary->label[0]) {
    text = std::string("vtq_name: ") + summary->name + ";vtq_label: " + summary->label;
  }
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

// Splits the attribute at white space. Words with the mark are decoded into phnt_text, and the
// rest are joined again with single blanks. The joined list is copied at the very end, so after an
// error return classes is empty.
int vtq_support::class_to_data(const char* text, vtq_class_s* data) {
  if (!data) return ERROR_PARAMETER;
  std::memset(data, 0, sizeof *data);
  std::string classes;
  for (const char* p = text ? text : ""; *p;) {
    while (*p && vtq_detail::is_word_space(*p)) ++p;
    const char* start = p;
    while (*p && !vtq_detail::is_word_space(*p)) ++p;
    const std::string word(start, p);
    if (word.empty()) break;
    if (word.compare(0, 9, phnt_mark) == 0) {
      if (word.size() > max_phnt_word) return ERROR_OVERFLOW;
      std::string bytes;
      if (!vtq_detail::base64_decode(from_attribute_form(word.substr(9)), &bytes)) return ERROR_SYNTAX;
      if (bytes.size() > max_phnt_bytes) return ERROR_OVERFLOW;
      // The encoder puts the NUL inside the coded bytes; passing a C string drops it here. If
      // several words carry the mark, the last one wins.
      vtq_detail::copy_cut(bytes.c_str(), data->phnt_text, sizeof data->phnt_text);
      continue;
    }
    const size_t grown = classes.size() + (classes.empty() ? 0 : 1) + word.size();
    // A word that would not fit with its blank is left out whole, never cut. Shorter words after
    // it can still be added.
    if (grown > sizeof data->classes - 1) continue;
    if (!classes.empty()) classes += ' ';
    classes += word;
  }
  std::memcpy(data->classes, classes.c_str(), classes.size() + 1);
  return 0;
}

int vtq_support::data_to_class(const vtq_class_s* data, char* output) {
  if (!data || !output) return ERROR_PARAMETER;
  std::string text;
  if (data->phnt_text[0]) {
    // The NUL is coded along with the text. For "A" the bytes are 41 00, the Base64 is QQA= and
    // the word becomes vtq_phnt_QQA_.
    const std::string bytes(data->phnt_text, std::strlen(data->phnt_text) + 1);
    text = phnt_mark + to_attribute_form(vtq_detail::base64_encode(bytes));
  }
  // The blank is written even when no marked word precedes it; class_to_data skips it when
  // reading. The caller provides the room for the output.
  if (data->classes[0]) text += std::string(" ") + data->classes;
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

// Leaves ordinary values as they are. Two hyphens stand for a colon inside an id, so a value that
// really holds them is coded: "a--b" becomes ":YS0tYg==".
int vtq_support::encode_special_param(const char* text, char* buffer) {
  if (!text || !buffer) return ERROR_PARAMETER;
  std::string value = text;
  // A value that begins with ":" is escaped too, or it would read as a code.
  if (value.find("--") != std::string::npos || (!value.empty() && value[0] == ':')) {
    std::string code = ":";
    // The pieces are coded one by one, each with its own padding, and not as one long run;
    // decode_special_param depends on these borders.
    for (size_t at = 0; at < value.size(); at += special_piece)
      code += vtq_detail::base64_encode(value.substr(at, special_piece));
    value = code;
  }
  // The limit applies to the coded text, which is about a third longer than the value.
  if (value.size() > special_buffer) return ERROR_OVERFLOW;
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return 0;
}

// The inverse of encode_special_param. A text without a leading ":" is copied as it is, and ":"
// alone gives an empty text. The buffer must hold 1048576 bytes, whatever the length of the text.
int vtq_support::decode_special_param(const char* text, char* buffer) {
  if (!text || !buffer) return ERROR_PARAMETER;
  const std::string given = text;
  std::string value = given;
  if (given[0] == ':') {
    std::string decoded, piece;
    for (size_t at = 1; at < given.size(); at += special_piece_code) {
      // One piece that does not decode, or that holds a NUL, means the text was not a code after
      // all. The pieces decoded so far are thrown away and the given text is returned unchanged,
      // colon included, with result 0.
      if (!vtq_detail::base64_decode(given.substr(at, special_piece_code), &piece) ||
          piece.find('\0') != std::string::npos) {
        decoded = given;
        break;
      }
      decoded += piece;
    }
    value = decoded;
  }
  vtq_detail::copy_cut(value, buffer, special_buffer + 1);
  return 0;
}

// Builds a prefix for the code, up to ten capital letters of the text, a hyphen and the capitals
// of a fresh unique id. Code 128 with "Basis of Presentation" starts "L1BP-". The output needs 32
// bytes.
int vtq_support::build_continuation_id(uint32_t code, const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  const char* prefix = "E";
  switch (code) {
    case 128: prefix = "L1"; break;
    case 132: prefix = "L2"; break;
    case 137: prefix = "L3"; break;
    case 144: prefix = "IF"; break;
    case 152: prefix = "BF"; break;
    case 168: prefix = "RB"; break;
    default: break;
  }
  std::string id = prefix;
  int letters = 0;
  // A null text counts as empty, which leaves the prefix directly before the hyphen.
  for (const char* p = text ? text : ""; *p && letters < 10; ++p) {
    if (*p >= 'A' && *p <= 'Z') {
      id += *p;
      ++letters;
    }
  }
  id += '-';
  char unique[16];
  make_unique_id(unique);
  for (const char* p = unique; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') id += *p;
  // The longest result is 2 + 10 + 1 + 15 = 28 characters, so the cut at 32 does not shorten an
  // id.
  vtq_detail::copy_cut(id, output, 32);
  return 0;
}

// Turns all hyphens into blanks, then restores those that belong to known names. Each replacement
// keeps the length, so the text can be rewritten in place when no output is given.
int vtq_support::fix_taxonomy_param(char* text, char* output) {
  if (!text) return ERROR_PARAMETER;
  std::string name = text;
  for (char& c : name)
    if (c == '-') c = ' ';
  vtq_detail::replace_all(name, "US GAAP", "US-GAAP");
  vtq_detail::replace_all(name, "User Defined Template", "User-Defined-Template");
  // "(Entry Point " and a word: the blank after the word becomes a hyphen,
  // as the pattern "\(Entry Point ([^ ]+) " replaced by "(Entry Point $1-".
  const std::string lead = "(Entry Point ";
  // "(Entry Point dep all 2023)" becomes "(Entry Point dep-all 2023)": just the first blank after
  // the word changes. The search then resumes at that blank, so later occurrences are handled too.
  for (size_t at = name.find(lead); at != std::string::npos; at = name.find(lead, at + 1)) {
    const size_t word = at + lead.size();
    const size_t blank = name.find(' ', word);
    // With no blank after the word, or an empty word, nothing is changed; the next search starts
    // one character further on, so the loop moves forward.
    if (blank == std::string::npos || blank == word) continue;
    name[blank] = '-';
    at = blank;
  }
  vtq_detail::copy_cut(name, output ? output : text, 512);
  return 0;
}
