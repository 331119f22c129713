// The content-stream and CMap readers and the operator entries they add.
#include "FrameWork/Translate/pdf/pdf_stream_readers.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace {

// By operator code; both lists end with an empty word.
const char* const operator_table[] = {
    "K",  "k",  "SC", "sc", "G",  "g",   "SCN", "scn", "RG", "rg", "CS", "cs", "BX", "EX", "cm",
    "gs", "q",  "Q",  "Do", "BI", "EI",  "ID",  "d",   "J",  "j",  "w",  "DP", "MP", "BMC", "EMC",
    "BDC", "T*", "Td", "TD", "sh", "re", "W",   "W*",  "h",  "s",  "b",  "b*", "c",  "y",  "v",
    "n",  "f",  "F",  "f*", "l",  "m",   "S",   "B",   "B*", "Tj", "Tc", "BT", "ET", "TJ", "Tz",
    "TL", "Tm", "'",  "Tr", "Ts", "Tw",  "\"",  "d0",  "d1", "i",  "Tf", "M",  "ri", ""};
// An operator's code is its position in the table, so a word added or dropped in the middle shifts
// the code of each word after it. The + 1 counts the empty end word; the check covers the number
// of words, not their order.
static_assert(sizeof(operator_table) / sizeof(operator_table[0]) == PDF_OPERATOR_COUNT + 1,
              "one word per operator code");

// Position is the code here too: "beginbfrange" stands at index 2, and the order has to match
// pdf_cmap_code.
const char* const cmap_table[] = {"begincodespacerange", "endcodespacerange", "beginbfrange",
                                  "endbfrange",          "beginbfchar",       "endbfchar",
                                  ""};

// Token-table indexes the readers treat apart.
constexpr int TOKEN_F = 4;
constexpr int TOKEN_FALSE = 5;
constexpr int TOKEN_N = 6;
constexpr int TOKEN_TRUE = 11;

// The tables grow with the input, so that a hostile stream stays within a
// multiple of its own size.
void size_limits_by_input(pdf_to_objects* reader) {
  // file_size is raised here and not lowered: a failed size query or an input smaller than the
  // present value leaves it as it was.
  int size = 0;
  if (reader->input->get_size(&size) >= 0 && size > reader->file_size) reader->file_size = size;
}

// Shared body of both load methods. The loop stops at the first negative result, which stands for
// the end of the input as well as for an error, so a load_object that skips a word must return 0
// or more to keep the reading going.
int read_all(pdf_to_objects* reader, const char* name) {
  if (!reader->input) {
    mb::internal(name, 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  // Has to come before the first load_object, because entries and heap bytes are added from then
  // on.
  size_limits_by_input(reader);
  while (reader->load_object() >= 0) {
  }
  return 0;
}

}  // namespace

int pdf_to_objects::word_to_pdf_operator(const char* word) { return xString::scan_list(operator_table, word); }

int pdf_to_objects::word_to_cmap_operator(const char* word) { return xString::scan_list(cmap_table, word); }

// The caller's buffer comes without a size. The longest operator has three letters, so "unknown"
// with its terminator, 8 bytes, is the most that is written.
int pdf_to_objects::pdf_operator_to_word(int code, char* buffer) {
  if (code < 0 || code >= PDF_OPERATOR_COUNT) {
    std::strcpy(buffer, "unknown");
    return ERROR_EOD;
  }
  std::strcpy(buffer, operator_table[code]);
  return 0;
}

int pdf_to_objects::process_operater_object(const char* word) {
  return add_operator_entry(word, word_to_pdf_operator(word));
}

int pdf_to_objects::process_cmap_object(const char* word) {
  return add_operator_entry(word, word_to_cmap_operator(word));
}

// Adds one entry for a keyword. A negative code means that the word was not in the list; only then
// is its text stored in the heap, while a known operator keeps offset and length 0.
int pdf_to_objects::add_operator_entry(const char* word, int code) {
  int32_t offset = 0, length = 0;
  if (code < 0) {
    code = PDF_OP_UNKNOWN;
    length = int32_t(std::strlen(word));
    offset = add_to_dat(word, length);
    // The heap is filled before an entry is placed, so a failure here leaves no entry without its
    // word in the table.
    if (offset < 0) return offset;
  }
  int index = 0;
  if (const int result = place_value(PDF_OPERATOR, &index); result < 0) return result;
  pdf_obj_s* entry = obj(index);
  // The code is held in eight bits of flags; the 73 operator codes fit, and a longer table must
  // stay within that range.
  entry->flags = uint8_t(code);
  entry->value.data.data_offset = offset;
  entry->value.data.data_length = length;
  return finish_entry(index);
}

pdfstr_to_cmds::pdfstr_to_cmds() { references_only = true; }
pdfstr_to_cmds::~pdfstr_to_cmds() = default;

int pdfstr_to_cmds::load() { return read_all(this, "pdfstr_to_cmds::load"); }

int pdfstr_to_cmds::load_object() {
  char word[PDF_WORD_SIZE];
  if (const int result = get_next_word(word); result < 0) return result;
  // True means that the word was taken as a value, and result then holds the outcome, good or bad.
  // Only the remaining words are looked up as tokens and then as operators.
  if (int result = 0; load_value_word(word, &result)) return result;
  const int token = word_to_pdf_token(word);
  if (token == TOKEN_FALSE || token == TOKEN_TRUE) return process_boolean_object(token == TOKEN_TRUE);
  // "f" and "n" are painting operators here; the other tokens (null
  // included) have no place in a content stream.
  if (token >= 0 && token != TOKEN_F && token != TOKEN_N) {
    // The word is logged and dropped without an entry, and the 0 lets the loop in read_all go on
    // with the next word.
    log_error(6000, word);
    return 0;
  }
  return process_operater_object(word);
}

int pdfstr_to_cmds::command_get_name_obj_name(const pdf_obj_s* entries, int index, char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  const pdf_obj_s& entry = entries[index];
  if (entry.kind != PDF_NAME || size <= 0) return ERROR_EOD;
  const int length = entry.value.data.data_length;
  // One byte is kept for the terminator. A name of 7 bytes with size 5 gives min(7, 4) = 4 bytes,
  // a zero at buffer[4] and ERROR_OVERFLOW, so a caller that accepts the overflow still has a
  // terminated string.
  const int copied = std::min(length, size - 1);
  if (copied > 0) std::memcpy(buffer, heap() + entry.value.data.data_offset, size_t(copied));
  buffer[copied] = 0;
  return copied < length ? ERROR_OVERFLOW : 0;
}

pdfstr_to_cmap::pdfstr_to_cmap() { references_only = true; }
pdfstr_to_cmap::~pdfstr_to_cmap() = default;

int pdfstr_to_cmap::load() { return read_all(this, "pdfstr_to_cmap::load"); }

// Works as in pdfstr_to_cmds, except that "f" and "n" get no exception and are logged like the
// other tokens. A word in neither table is not logged; it becomes a PDF_OP_UNKNOWN entry with its
// text in the heap.
int pdfstr_to_cmap::load_object() {
  char word[PDF_WORD_SIZE];
  if (const int result = get_next_word(word); result < 0) return result;
  if (int result = 0; load_value_word(word, &result)) return result;
  const int token = word_to_pdf_token(word);
  if (token == TOKEN_FALSE || token == TOKEN_TRUE) return process_boolean_object(token == TOKEN_TRUE);
  if (token >= 0) {
    log_error(6000, word);
    return 0;
  }
  return process_cmap_object(word);
}
