// The parsers of single objects: the dispatch of one word, numbers with
// their look-ahead for obj and R, strings, names, arrays, dictionaries,
// streams, indirect objects, references and comments.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

bool is_digits_and_stops(const char* word) {
  if (!*word) return false;
  for (const char* p = word; *p; p++)
    if (!((*p >= '0' && *p <= '9') || *p == '.')) return false;
  return true;
}

double word_to_real(const char* word) {
  const char* p = word;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Signs doubled by careless writers are read as one.
  while (*p == '-' || *p == '+') p++;
  double value = 0;
  const char* end = p + std::strlen(p);
  std::from_chars(p, end, value, std::chars_format::fixed);
  return negative ? -value : value;
}

// The keyword that ends stream data, found across reads by its prefix
// table.
constexpr char END_STREAM[] = "endstream";
constexpr int END_STREAM_LENGTH = 9;

int advance_end_stream(int state, char c) {
  if (c == END_STREAM[state]) return state + 1;
  // On a mismatch the only prefix that can still be matched is the "e"
  // just read (after "endstre") or the current character itself.
  if (state == 7 && c == 'n') return 2;
  return c == 'e' ? 1 : 0;
}

// Collects bytes for the heap in pieces, so that the heap is checked once
// per piece rather than once per byte.
class heap_writer {
 public:
  explicit heap_writer(pdf_to_objects* store) : store_(store) {}
  int put(char c) {
    buffer_[count_++] = c;
    if (count_ == int(sizeof(buffer_))) return flush();
    return 0;
  }
  int flush() {
    if (count_ == 0) return 0;
    const int result = store_->add_to_dat(buffer_, count_);
    if (result < 0) return result;
    if (first_ < 0) first_ = result;
    total_ += count_;
    count_ = 0;
    return 0;
  }
  // The heap offset of the first byte (the heap's end when none was put).
  int first() const { return first_ >= 0 ? first_ : store_->data_heap.acd.used; }
  int total() const { return total_; }

 private:
  pdf_to_objects* store_;
  char buffer_[4096];
  int count_ = 0;
  int first_ = -1;
  int total_ = 0;
};

}  // namespace

int pdf_to_objects::load_object() {
  char word[PDF_WORD_SIZE];
  if (const int result = get_next_word(word); result < 0) return result;
  if (int result = 0; load_value_word(word, &result)) return result;
  // Step 4: keywords.
  switch (word_to_pdf_token(word)) {
    case 0: return process_indirect_object();
    case 1:
      flags &= ~PDF_IN_OBJECT;
      current_object = 0;
      return 0;
    case 3: return 0;
    case 2: return process_stream_object();
    case 5: return process_boolean_object(0);
    case 11: return process_boolean_object(1);
    case 7: return process_null_object();
    case 8: return process_reference_object();
    case 9: return ERROR_SYNTAX;
    case 10: {
      std::memset(&trailer, 0, sizeof(trailer));
      const int result = process_trailer();
      if (IsSevere(result) && trailer_table.is_allocated() && trailer_table.acd.used > 0)
        trailer = static_cast<pdf_trailer_s*>(trailer_table.acd.pointer)[trailer_table.acd.used - 1];
      return result;
    }
    case 12: return process_xref();
    default: break;
  }
  // Step 5: anything else is reported and passed over.
  log_error(6000, word);
  return 0;
}

int pdf_to_objects::load_value_word(const char* word, int* result) {
  // Step 1: delimiters.
  if (word[1] == 0) {
    switch (word[0]) {
      case '%': *result = process_comment(); return 1;
      case '(': *result = process_string_object(0); return 1;
      case '<': *result = process_string_object(1); return 1;
      case '/': *result = process_name_object(); return 1;
      case '[': *result = process_array_object(); return 1;
      case ']': *result = PDF_CLOSE_ARRAY; return 1;
      default: break;
    }
  } else if (word[0] == '<' && word[1] == '<' && word[2] == 0) {
    *result = process_dictionary_object();
    return 1;
  } else if (word[0] == '>' && word[1] == '>' && word[2] == 0) {
    *result = PDF_CLOSE_DICTIONARY;
    return 1;
  }
  // Steps 2 and 3: numbers.
  if (word[0] == '+' || word[0] == '-') {
    *result = process_number_object(word, std::strchr(word, '.') != nullptr);
    return 1;
  }
  if (is_digits_and_stops(word)) {
    // Integers take the look-ahead at an object's top level as well, so
    // that an object whose whole body is a reference loads.
    *result = std::strchr(word, '.') ? process_number_object(word, 1) : process_possible_number(word);
    return 1;
  }
  return 0;
}

// Gives the entry a value lands in: the indirect object's own entry at an
// object's top level, else a new entry at the end of the table.
int pdf_to_objects::place_value(uint8_t kind, int* index) {
  if (flags & PDF_IN_OBJECT) {
    pdf_obj_s* entry = obj(current_object);
    if (entry->children) {
      std::free(entry->children);
      entry->children = nullptr;
    }
    entry->child_count = 0;
    entry->kind = kind;
    entry->flags = 0;
    entry->value.real = 0;
    *index = current_object;
    return 0;
  }
  if (const int result = test_realloc_obj(1); result < 0) return result;
  *index = object_table.acd.used;
  obj(*index)->kind = kind;
  return 0;
}

// Completes an entry that place_value made new.
int pdf_to_objects::finish_entry(int index) {
  if (index == object_table.acd.used) return start_next_object();
  return 0;
}

int pdf_to_objects::process_null_object() {
  if (const int result = test_realloc_obj(1); result < 0) return result;
  return start_next_object();
}

int pdf_to_objects::process_boolean_object(int value) {
  int index = 0;
  if (const int result = place_value(PDF_BOOLEAN, &index); result < 0) return result;
  obj(index)->value.integer = value ? 1 : 0;
  return finish_entry(index);
}

int pdf_to_objects::process_number_object(const char* word, int is_real) {
  int index = 0;
  if (const int result = place_value(is_real ? PDF_REAL : PDF_INTEGER, &index); result < 0) return result;
  if (is_real)
    obj(index)->value.real = word_to_real(word);
  else
    obj(index)->value.integer = pdf_syntax::word_to_int(word);
  return finish_entry(index);
}

// The first word alone is an integer: its entry is added and the input
// goes back to the character after it.
int pdf_to_objects::look_ahead_fails(const char* word, int at) {
  pending_count = 0;
  if (const int result = process_number_object(word, 0); result < 0) return result;
  return input->set_position(at);
}

int pdf_to_objects::process_possible_number(const char* word) {
  const int at = char_position;
  char second[PDF_WORD_SIZE];
  if (get_next_word(second) < 0 || !is_digits_and_stops(second)) return look_ahead_fails(word, at);
  pending_number = pdf_syntax::word_to_int(word);
  pending_generation = pdf_syntax::word_to_int(second);
  pending_count = 2;
  char third[PDF_WORD_SIZE];
  if (get_next_word(third) < 0) return look_ahead_fails(word, at);
  object_start = at - int(std::strlen(word));
  if (!references_only && std::strcmp(third, "obj") == 0) return process_indirect_object();
  if (std::strcmp(third, "R") == 0) return process_reference_object();
  return look_ahead_fails(word, at);
}

int pdf_to_objects::process_indirect_object() {
  if (pending_count != 2) {
    log_error(6007);
    return ERROR_SYNTAX;
  }
  if (flags & PDF_IN_OBJECT) {
    log_error(6008);
    return ERROR_SYNTAX;
  }
  if (const int result = test_realloc_obj(1); result < 0) return result;
  const int index = object_table.acd.used;
  pdf_obj_s* entry = obj(index);
  entry->number = pending_number;
  entry->generation = pending_generation;
  entry->position = object_start;
  current_object = index;
  flags |= PDF_IN_OBJECT;
  pending_count = 0;
  return start_next_object();
}

int pdf_to_objects::process_reference_object() {
  if (pending_count != 2) {
    log_error(6009);
    return ERROR_SYNTAX;
  }
  if (const int result = test_realloc_obj(1); result < 0) return result;
  pdf_obj_s* entry = obj(object_table.acd.used);
  entry->kind = PDF_REFERENCE;
  entry->number = pending_number;
  entry->generation = pending_generation;
  entry->position = object_start;
  pending_count = 0;
  return start_next_object();
}

// Literal and hex strings share the escapes; a literal string counts its
// parentheses, a hex string ends at the first >.
int pdf_to_objects::process_string_object(int hex) {
  heap_writer out(this);
  int depth = 0;
  char c = 0;
  bool have_pending = false;
  int result = 0;
  for (;;) {
    if (!have_pending) {
      if (input->get_next_char(&c, &char_position) < 0) break;
    }
    have_pending = false;
    if (hex) {
      if (c == '>') break;
    } else if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (depth == 0) break;
      depth--;
    }
    if (c != '\\') {
      if ((result = out.put(c)) < 0) return result;
      continue;
    }
    char e = 0;
    if (input->get_next_char(&e, &char_position) < 0) {
      if ((result = out.put('\\')) < 0) return result;
      break;
    }
    char stored = 0;
    switch (e) {
      case 'b': stored = 8; break;
      case 'f': stored = 12; break;
      case 'n': stored = 10; break;
      case 'r': stored = 13; break;
      case 't': stored = 9; break;
      case '(':
      case ')':
      case '\\': stored = e; break;
      case '\r':
      case '\n': {
        // A line join: the line end and one more CR or LF are dropped.
        char next = 0;
        if (input->get_next_char(&next, &char_position) < 0) goto done;
        if (next != '\r' && next != '\n') {
          c = next;
          have_pending = true;
        }
        continue;
      }
      default:
        if (e >= '0' && e <= '7') {
          int value = e - '0';
          int digits = 1;
          char next = 0;
          bool ended = false;
          while (digits < 3) {
            if (input->get_next_char(&next, &char_position) < 0) {
              ended = true;
              break;
            }
            if (next < '0' || next > '7') {
              c = next;
              have_pending = true;
              break;
            }
            value = value * 8 + (next - '0');
            digits++;
          }
          if ((result = out.put(value > 255 ? '?' : char(value))) < 0) return result;
          if (ended) goto done;
          continue;
        }
        // Any other character: the backslash stays, the character is read
        // as it comes.
        if ((result = out.put('\\')) < 0) return result;
        c = e;
        have_pending = true;
        continue;
    }
    if ((result = out.put(stored)) < 0) return result;
  }
done:
  if ((result = out.flush()) < 0) return result;
  int index = 0;
  if ((result = place_value(PDF_STRING, &index)) < 0) return result;
  pdf_obj_s* entry = obj(index);
  entry->flags = hex ? PDF_OF_HEX : 0;
  entry->value.data.data_offset = out.first();
  entry->value.data.data_length = out.total();
  return finish_entry(index);
}

int pdf_to_objects::process_name_object() {
  heap_writer out(this);
  char c = 0;
  bool have_pending = false;
  int result = 0;
  for (;;) {
    if (!have_pending && input->get_next_char(&c, &char_position) < 0) break;
    have_pending = false;
    if (is_pdf_white_space(c)) break;
    if (is_pdf_delimiter(c)) {
      input->set_position(char_position);
      break;
    }
    if (c == '#') {
      char first = 0;
      if (input->get_next_char(&first, &char_position) < 0) {
        if ((result = out.put('#')) < 0) return result;
        break;
      }
      const int high = pdf_syntax::hex_value(uint8_t(first));
      if (high < 0) {
        if ((result = out.put('#')) < 0) return result;
        c = first;
        have_pending = true;
        continue;
      }
      char second = 0;
      if (input->get_next_char(&second, &char_position) < 0) {
        if ((result = out.put('#')) < 0 || (result = out.put(first)) < 0) return result;
        break;
      }
      const int low = pdf_syntax::hex_value(uint8_t(second));
      if (low < 0) {
        if ((result = out.put('#')) < 0 || (result = out.put(first)) < 0) return result;
        c = second;
        have_pending = true;
        continue;
      }
      if ((result = out.put(char(high * 16 + low))) < 0) return result;
      continue;
    }
    if ((result = out.put(c)) < 0) return result;
  }
  if ((result = out.flush()) < 0) return result;
  int index = 0;
  if ((result = place_value(PDF_NAME, &index)) < 0) return result;
  pdf_obj_s* entry = obj(index);
  entry->value.data.data_offset = out.first();
  entry->value.data.data_length = out.total();
  return finish_entry(index);
}

int pdf_to_objects::process_array_object() { return read_child_list(PDF_ARRAY, PDF_CLOSE_ARRAY); }

int pdf_to_objects::process_dictionary_object() { return read_child_list(PDF_DICTIONARY, PDF_CLOSE_DICTIONARY); }

// Arrays and dictionaries: the entry first, then its elements up to the
// closing word; a dictionary's values alternate between key and value.
int pdf_to_objects::read_child_list(uint8_t kind, int closing) {
  if (nesting >= PDF_MAX_NESTING) return ERROR_OVERFLOW;
  int index = 0;
  if (const int result = place_value(kind, &index); result < 0) return result;
  if (const int result = finish_entry(index); result < 0) return result;
  const uint32_t saved_in_object = flags & PDF_IN_OBJECT;
  const int saved_current = current_object;
  flags &= ~PDF_IN_OBJECT;

  const bool pairs = kind == PDF_DICTIONARY;
  int32_t local[256];
  int32_t* list = local;
  int capacity = 256;
  int used = 0;
  bool owned = false;
  int result = 0;
  nesting++;
  for (;;) {
    const int before = object_table.acd.used;
    result = load_object();
    if (result == closing) {
      result = 0;
      break;
    }
    if (result < 0) break;
    if (object_table.acd.used == before || (flags & PDF_IN_OBJECT)) continue;
    if (used == capacity) {
      const int grown = capacity + 256;
      auto* bigger = static_cast<int32_t*>(owned ? std::realloc(list, sizeof(int32_t) * size_t(grown))
                                                 : std::malloc(sizeof(int32_t) * size_t(grown)));
      if (!bigger) {
        result = ERROR_MEMORY;
        break;
      }
      if (!owned) std::memcpy(bigger, local, sizeof(local));
      list = bigger;
      owned = true;
      capacity = grown;
    }
    list[used++] = before;
  }
  nesting--;
  if (pairs) used &= ~1;  // a final key without its value is not a pair
  int32_t* children = nullptr;
  if (used > 0 && result >= 0) {
    if (owned) {
      children = list;
      owned = false;
    } else {
      children = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(used)));
      if (!children) result = ERROR_MEMORY;
      else std::memcpy(children, list, sizeof(int32_t) * size_t(used));
    }
  }
  if (owned) std::free(list);
  if (result < 0) {
    if (children) std::free(children);
    flags = (flags & ~PDF_IN_OBJECT) | saved_in_object;
    current_object = saved_current;
    return result;
  }
  pdf_obj_s* entry = obj(index);
  if (entry->children) std::free(entry->children);
  entry->children = children;
  entry->child_count = pairs ? used / 2 : used;
  flags = (flags & ~PDF_IN_OBJECT) | saved_in_object;
  current_object = saved_current;
  return 0;
}

int pdf_to_objects::process_stream_object() {
  if (!(flags & PDF_IN_OBJECT)) {
    log_error(6010);
    return ERROR_SYNTAX;
  }
  if (obj(current_object)->kind != PDF_DICTIONARY) {
    log_error(6011);
    return ERROR_SYNTAX;
  }
  // Parsed on request from the file, the stream's bytes stay there until
  // they are read; the definition ends here, as it would at endobj.
  if (parsing_on_request && input == file_input && file_input) {
    const int start = stream_bytes_start();
    if (start < 0) return start;
    pdf_obj_s* entry = obj(current_object);
    entry->kind = PDF_STREAM;
    entry->value.data.data_offset = data_heap.is_allocated() ? data_heap.acd.used : 0;
    entry->value.data.data_length = 0;
    stream_bytes_in_file[current_object] = start;
    flags &= ~PDF_IN_OBJECT;
    current_object = 0;
    return 0;
  }
  int offset = 0, length = 0;
  if (const int result = read_stream_bytes(&offset, &length); result < 0) return result;
  pdf_obj_s* entry = obj(current_object);
  entry->kind = PDF_STREAM;
  entry->value.data.data_offset = offset;
  entry->value.data.data_length = length;
  return 0;
}

// The position of a stream's first byte: after the keyword stream and a
// CR LF or LF right after it.
int pdf_to_objects::stream_bytes_start() {
  // The word reader consumed the character after the keyword: go back to it.
  int start = char_position;
  if (input->set_position(start) < 0) return ERROR_SYNTAX;
  char c = 0;
  int at = 0;
  if (input->get_next_char(&c, &at) >= 0) {
    if (c == '\n') {
      start = at + 1;
    } else if (c == '\r') {
      char next = 0;
      if (input->get_next_char(&next, &at) >= 0 && next == '\n') start = at + 1;
    }
  }
  return start;
}

// The bytes after the keyword stream up to the first endstream.
int pdf_to_objects::read_stream_bytes(int* offset, int* length) {
  const int start = stream_bytes_start();
  if (start < 0) return start;
  return copy_stream_bytes(start, offset, length);
}

// The bytes from `start` up to the first endstream, appended to the heap.
int pdf_to_objects::copy_stream_bytes(int start, int* offset, int* length) {
  if (input->set_position(start) < 0) return ERROR_SYNTAX;
  const int first = data_heap.is_allocated() ? data_heap.acd.used : 0;
  int total = 0;
  int state = 0;
  for (;;) {
    const char* span = nullptr;
    const int available = input->get_span(&span);
    if (available <= 0) break;
    int take = available;
    bool found = false;
    for (int n = 0; n < available; n++) {
      // Outside a partial match only an "e" can start one: skip to it.
      if (state == 0) {
        const void* e = std::memchr(span + n, 'e', size_t(available - n));
        if (!e) break;
        n = int(static_cast<const char*>(e) - span);
      }
      state = advance_end_stream(state, span[n]);
      if (state == END_STREAM_LENGTH) {
        take = n + 1;
        found = true;
        break;
      }
    }
    if (const int result = add_to_dat(span, take); result < 0) return result;
    input->skip(take);
    total += take;
    if (found) {
      total -= END_STREAM_LENGTH;
      data_heap.acd.used -= END_STREAM_LENGTH;
      break;
    }
  }
  input->get_position(&char_position);
  *offset = first;
  *length = total;
  return 0;
}

int pdf_to_objects::process_comment() {
  char piece[PDF_WORD_SIZE];
  bool first_piece = true;
  int piece_start = 0;
  input->get_position(&piece_start);
  for (;;) {
    // One piece of up to 255 characters of the line.
    int length = 0;
    char c = 0;
    int at = 0;
    bool line_ended = false;
    while (length < PDF_WORD_SIZE - 1) {
      if (input->get_next_char(&c, &at) < 0) {
        line_ended = true;
        break;
      }
      char_position = at;
      if (c == '\r' || c == '\n' || c == '\f') {
        // A CR LF or LF CR pair ends one line.
        char next = 0;
        int next_at = 0;
        if ((c == '\r' || c == '\n') && input->get_next_char(&next, &next_at) >= 0) {
          if (!((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))) input->set_position(next_at);
        }
        line_ended = true;
        break;
      }
      piece[length++] = c;
    }
    piece[length] = 0;
    if (first_piece && length >= 19 && std::strncmp(piece, "PaperPortPDFversion", 19) == 0) {
      return input->set_position(piece_start + 18) < 0 ? ERROR_SYNTAX : 0;
    }
    first_piece = false;
    if (!(flags & PDF_HEADER_SEEN)) {
      int cut = length;
      while (cut > 0) {
        const char last = piece[cut - 1];
        if (last == 8 || last == 9 || last == 10 || last == 12 || last == 13 || last == 32)
          cut--;
        else
          break;
      }
      piece[cut] = 0;
      if (cut == 7 && std::strncmp(piece, "PDF-", 4) == 0 && piece[5] == '.') {
        version_major = uint8_t(piece[4] - '0');
        version_minor = uint8_t(piece[6] - '0');
        log_error(6050, piece);
        flags |= PDF_HEADER_SEEN;
      }
    }
    if (line_ended) return 0;
  }
}
