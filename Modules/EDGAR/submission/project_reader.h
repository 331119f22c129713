// Internal: the state one load of a submission shares between the project
// reader, the section readers and the embedded-document reader, and the
// small walking and value helpers they all use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"

class progress;

// Results of the value reading and the walks.
constexpr int LOAD_EMPTY_ELEMENT = static_cast<int>(0x81000000u);
constexpr int LOAD_HARD_LOCK = static_cast<int>(0x82100000u);
constexpr int LOAD_CANCELLED = static_cast<int>(0x82000000u);
constexpr int LOAD_KEEP_DISK_FILE = static_cast<int>(0x80000000u);
constexpr int LOAD_DECODE_ERROR = static_cast<int>(0x81000000u);
constexpr int LOAD_CREATE_ERROR = static_cast<int>(0x85000000u);

// Load flags: the encoding in the low twelve bits, and a character
// reference that could not be converted in the current value.
constexpr uint32_t LOAD_FLAG_ENCODING_MASK = 0xFFFu;
constexpr uint32_t LOAD_FLAG_ENTITY_ERROR = 0x400000u;

// Room of one value and the most of it that is kept.
constexpr int LOAD_TEXT_SIZE = 4096;
constexpr int LOAD_TEXT_KEPT = 4093;

struct qvxedgar_load_data_s {
  qvxedgar_load_data_s();
  sgml_access access;       // its tokenizer and element, over the submission DTD
  sgml_parse* parser;       // &access.parse
  sgml_element* element;    // &access.element
  char* item = nullptr;     // the parser's item buffer
  int item_size = 0;
  xStringPool pool{"EDGAR Load"};
  progress* progress_window = nullptr;
  info_view_log* log = nullptr;
  iv_index_entry_s log_entry{};
  uint32_t flags = 0;
  int file_type = EDGAR_FT_XML;
  int line_count = 1;
  std::string file_name;    // the loaded file, as the log entries name it
  std::string folder;       // its folder, with a closing "/" (empty: none)
  sgml_field field;         // the comment-coded field of the current comment
  // The current tag was read by a value and not taken by it: the next walk
  // step takes it instead of reading on.
  bool pending = false;
  bool ended = false;       // the parser reported the end of the data or an error
  size_t merger_count = 0;  // the counted entries of MerSer while mergers are read
};

namespace load_detail {

inline bool ld_is_end(int result) { return (static_cast<uint32_t>(result) & 0xFF000000u) != 0; }
inline bool ld_is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }
inline bool ld_is_cancel(int result) { return (static_cast<uint32_t>(result) >> 24) == 0x82u; }
// What ends a reader at once and goes up: a severe code or a cancellation.
inline bool ends_reader(int result) { return result < 0 && (ld_is_severe(result) || ld_is_cancel(result)); }

// The next item: the pending tag, or the parser's next one. The parser's
// end or error code, else 0.
int next(qvxedgar_load_data_s* ld);
// The current item's kind and token.
inline uint32_t token(const qvxedgar_load_data_s* ld) { return ld->element->data.element; }
bool is_tag(const qvxedgar_load_data_s* ld);
bool is_empty_element(const qvxedgar_load_data_s* ld);
bool is_comment(const qvxedgar_load_data_s* ld);
// A start tag, the vocabulary's or one it does not name; an end tag.
bool is_start_tag(const qvxedgar_load_data_s* ld);
bool is_end_tag(const qvxedgar_load_data_s* ld);
// The current tag's name without its prefix (or "/" and the name).
std::string local_name(const qvxedgar_load_data_s* ld);
// The current comment as a comment-coded data field ("Pseudo-Tag"): its id
// and value. False for any other comment.
bool data_field(qvxedgar_load_data_s* ld, std::string* id, std::string* value);
// Any comment-coded field (a data field or another kind).
bool is_coded_field(qvxedgar_load_data_s* ld);

// Passes over items up to the end tag of `section` (or the end of data).
int skip_to_end(qvxedgar_load_data_s* ld, uint32_t section);

// What a step of a walk answers.
enum step : int { STEP_DONE = 0, STEP_UNKNOWN = 1, STEP_END_READER = 2 };

// The common walk of a section's children up to its end tag: white space
// skipped, other text logged, comments given to `comment` (which answers a
// step), start tags to `tag`. An unknown tag or end tag logs "out of
// context". 0 at the end tag or the end of the data; a severe code or a
// cancellation from a step ends the walk and is returned.
// `also_end`, when given, is a second end tag that ends the walk; it is
// left for the walk of its own section.
template <typename Tag, typename Comment>
int walk(qvxedgar_load_data_s* ld, uint32_t section, const char* text_message, Tag tag, Comment comment,
         uint32_t also_end = 0);

// Messages of the readers.
extern const char* const EXTRANEOUS;
extern const char* const EXTRANEOUS_WITH_IN;
extern const char* const OUT_OF_CONTEXT;
extern const char* const INVALID_VALUE;
extern const char* const INVALID_TEXT;

int log_out_of_context(qvxedgar_load_data_s* ld);

// Value words.
int flag_word(const char* text);
int answer_word(const char* text);
int yn_word(const char* text);

// The value reading of qvxedgar::load_get_and_set_field; without the
// duplicate check for a scratch destination.
int read_field(qvxedgar_load_data_s* ld, char* destination, int size, bool check_duplicate);
// Reads the current element's value into a scratch text (the duplicate
// check does not apply); LOAD_EMPTY_ELEMENT for an empty-element tag.
int read_value(qvxedgar_load_data_s* ld, char (&text)[LOAD_TEXT_SIZE]);
// A text field: the value cut to the field and logged when longer.
template <size_t N>
int read_text(qvxedgar_load_data_s* ld, char (&field)[N]) {
  return qvxedgar::load_get_and_set_field(ld, field, static_cast<int>(N));
}
// A flag, answer or Y/N word into a field; the field is left when the
// value cannot be read.
int read_flag(qvxedgar_load_data_s* ld, int32_t* field);
int read_answer(qvxedgar_load_data_s* ld, int32_t* field);
int read_yn(qvxedgar_load_data_s* ld, int32_t* field);
// A code of list `first_id`: a non-empty text not in the list is logged
// with `message` and leaves the field.
int read_code(qvxedgar_load_data_s* ld, int first_id, int32_t* field, const char* message);
// A form by name, with the same rule.
int read_form(qvxedgar_load_data_s* ld, int32_t* field, const char* message);
// A comment value cut to a field, logged when longer.
void take_comment_value(qvxedgar_load_data_s* ld, char* field, size_t size, const std::string& value);
// An "EncryptedCCC: " comment's decoded text, or false.
bool encrypted_ccc(qvxedgar_load_data_s* ld, std::string* text);
// Decodes an encoded CCC text (Base64 over the reversible encoding).
bool decode_ccc(const std::string& text, std::string* out);

template <typename Tag, typename Comment>
int walk(qvxedgar_load_data_s* ld, uint32_t section, const char* text_message, Tag tag, Comment comment,
         uint32_t also_end) {
  const uint32_t end = elo_tag::end_of(section);
  bool in_text = false;
  for (;;) {
    const int read = next(ld);
    if (ld_is_end(read)) return 0;
    const int type = ld->parser->item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      // One message for a run of stray text.
      if (!in_text) qvxedgar::load_log_error(ld, text_message);
      in_text = true;
      continue;
    }
    in_text = false;
    const uint32_t t = token(ld);
    if (t == end) return 0;
    if (also_end && t == elo_tag::end_of(also_end)) {
      ld->pending = true;
      return 0;
    }
    int result = STEP_UNKNOWN;
    if (is_comment(ld)) {
      result = comment();
    } else if (is_start_tag(ld)) {
      result = tag(t);
    }
    if (result == STEP_END_READER) return 0;
    if (result == STEP_UNKNOWN) {
      log_out_of_context(ld);
      continue;
    }
    if (ends_reader(result)) return result;
  }
}

// Comments a reader without comment fields passes over.
inline int pass_comment() { return STEP_DONE; }

}  // namespace load_detail
