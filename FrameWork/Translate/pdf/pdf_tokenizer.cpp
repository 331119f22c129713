// The object store's life cycle, its table growth, the character classes,
// the word reader and the message log of the parser.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

// Character classes by byte: 1 white space, 2 delimiter, 0 regular.
struct char_class_table {
  uint8_t kind[256] = {};
  constexpr char_class_table() {
    for (int c : {0, 9, 10, 12, 13, 32}) kind[c] = 1;
    for (int c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) kind[c] = 2;
  }
};
constexpr char_class_table char_classes;

const char* const token_table[] = {"obj", "endobj", "stream", "endstream", "f", "false", "n",
                                   "null", "R", "startxref", "trailer", "true", "xref"};

}  // namespace

pdf_to_objects::pdf_to_objects() {
  // The security handler's table starts with the standard filter.
  std::strcpy(crypt_filters[0].name, "/STD/");
  crypt_filters[0].method = PDF_CFM_IDENTITY;
  crypt_filter_count = 1;
}

pdf_to_objects::~pdf_to_objects() {
  drop_child_lists();
  if (data_heap.is_allocated()) data_heap.release();
  if (object_table.is_allocated()) object_table.release();
  if (xref_table.is_allocated()) xref_table.release();
  if (trailer_table.is_allocated()) trailer_table.release();
}

void pdf_to_objects::drop_child_lists() {
  if (!object_table.is_allocated()) return;
  const int count = object_table.acd.allocated;
  for (int n = 0; n < count; n++) {
    pdf_obj_s* entry = obj(n);
    if (entry->children) std::free(entry->children);
    entry->children = nullptr;
  }
}

int pdf_to_objects::is_pdf_white_space(int c) { return char_classes.kind[c & 0xFF] == 1 ? 1 : 0; }
int pdf_to_objects::is_pdf_delimiter(int c) { return char_classes.kind[c & 0xFF] == 2 ? 1 : 0; }
int pdf_to_objects::is_pdf_eol(int c) { return c == 10 || c == 13 ? 1 : 0; }

int pdf_to_objects::word_to_pdf_token(const char* word) {
  for (int n = 0; n < int(sizeof(token_table) / sizeof(token_table[0])); n++)
    if (std::strcmp(word, token_table[n]) == 0) return n;
  return ERROR_EOD;
}

int pdf_to_objects::heap_limit_reached(int64_t more) const {
  const int64_t limit = std::min<int64_t>(INT32_MAX / 2, PDF_HEAP_ALLOWANCE + PDF_HEAP_BYTES_PER_FILE_BYTE * file_size);
  return int64_t(data_heap.acd.used) + more > limit ? 1 : 0;
}

int pdf_to_objects::object_limit_reached(int64_t more) const {
  const int64_t limit =
      std::min<int64_t>(INT32_MAX / 64, PDF_OBJECT_ALLOWANCE + PDF_OBJECTS_PER_FILE_BYTE * file_size);
  return int64_t(object_table.acd.used) + more > limit ? 1 : 0;
}

int pdf_to_objects::test_realloc_obj(int count) {
  if (count < 0) count = 1;
  // One spare entry past the end stays free for search keys.
  if (!object_table.is_allocated()) {
    object_table.acd.flags |= MEM_SILENT;
    const int result = object_table.alloc(sizeof(pdf_obj_s), "OBJ", "PDF", std::max(count + 1, 100));
    if (result < 0) return result;
  }
  if (object_limit_reached(count)) return ERROR_OVERFLOW;
  mem_acd_s& acd = object_table.acd;
  if (int64_t(acd.used) + count + 1 > acd.allocated) {
    // Half again as much each time rather than a share of the file: a page
    // count that parses a few thousand objects of a large file touches (and
    // zero fills) only what it uses, and a whole load still grows the table
    // a few dozen times.
    const int result = object_table.realloc(std::max(count + 1, acd.allocated / 2));
    if (result < 0) return result;
  }
  pdf_obj_s* entry = obj(acd.used);
  // A table whose count was set back to read again still owns the child
  // lists of the entries past its count.
  if (entry->children) std::free(entry->children);
  std::memset(static_cast<void*>(entry), 0, sizeof(*entry));
  entry->container = container;
  if (container == 0) entry->position = entry_position;
  return 0;
}

int pdf_to_objects::test_realloc_ind(int count) {
  if (count < 0) count = 1;
  if (!xref_table.is_allocated()) {
    xref_table.acd.flags |= MEM_SILENT;
    const int result = xref_table.alloc(sizeof(pdf_iobj_s), "IOBJ", "PDF", std::max(count + 1, 100));
    if (result < 0) return result;
  }
  mem_acd_s& acd = xref_table.acd;
  if (int64_t(acd.used) + count + 1 > INT32_MAX / 64) return ERROR_OVERFLOW;
  if (int64_t(acd.used) + count + 1 > acd.allocated) {
    // Half again as much each time: a stream of 100,000 entries grows the
    // table a few dozen times, not thousands.
    const int result = xref_table.realloc(std::max(count + 1, acd.allocated / 2));
    if (result < 0) return result;
  }
  std::memset(iobj(acd.used), 0, sizeof(pdf_iobj_s));
  return 0;
}

int pdf_to_objects::test_realloc_dat(int count) {
  if (count < 0) count = 1;
  if (!data_heap.is_allocated()) {
    data_heap.acd.flags |= MEM_SILENT | MEM_NO_ZERO_FILL;
    const int result = data_heap.alloc(1, "DAT", "PDF", std::max(file_size, count + 1));
    if (result < 0) return result;
  }
  if (heap_limit_reached(count)) return ERROR_OVERFLOW;
  mem_acd_s& acd = data_heap.acd;
  if (int64_t(acd.used) + count > acd.allocated) {
    const int result = data_heap.realloc(count);
    if (result < 0) return result;
  }
  return 0;
}

int pdf_to_objects::add_to_dat(const char* bytes, int count) {
  if (const int result = test_realloc_dat(count); result < 0) return result;
  mem_acd_s& acd = data_heap.acd;
  const int offset = acd.used;
  if (count > 0) std::memcpy(static_cast<char*>(acd.pointer) + offset, bytes, size_t(count));
  acd.used += count;
  return offset;
}

int pdf_to_objects::start_next_object() {
  if (container == 0 && input) input->get_position(&entry_position);
  object_table.acd.used++;
  return 0;
}

int pdf_to_objects::get_next_word(char* word) {
  char c = 0;
  int at = 0;
  // Step 1: white space.
  for (;;) {
    const int result = input->get_next_char(&c, &at);
    if (result < 0) return result;
    char_position = at;
    if (char_classes.kind[uint8_t(c)] != 1) break;
  }
  int length = 0;
  word[length++] = c;
  // A delimiter is a word of its own; < and > may double.
  if (char_classes.kind[uint8_t(c)] == 2) {
    if (c == '<' || c == '>') {
      char next = 0;
      if (input->get_next_char(&next, &at) >= 0) {
        if (next == c) {
          word[length++] = c;
          char_position = at;
        } else {
          input->set_position(at);
        }
      }
    }
    word[length] = 0;
    return 0;
  }
  // Step 2: regular characters up to white space (consumed) or a delimiter
  // (set back). Characters past the buffer are read and dropped.
  for (;;) {
    const int result = input->get_next_char(&c, &at);
    if (result < 0) {
      // The end of the input ends the word; the next call answers ERROR_EOD.
      input->get_position(&char_position);
      break;
    }
    char_position = at;
    const uint8_t kind = char_classes.kind[uint8_t(c)];
    if (kind == 1) break;
    if (kind == 2) {
      input->set_position(at);
      break;
    }
    if (length < PDF_WORD_SIZE - 1) word[length++] = c;
  }
  word[length] = 0;
  return 0;
}

int pdf_to_objects::log_error(int id, ...) {
  va_list args;
  va_start(args, id);
  const int result = pdf_strings::add_to_log(message_log, id, args, log_indent);
  va_end(args);
  return result;
}
