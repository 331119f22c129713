// Sequence fields: the pass that numbers every Sequence field of a document
// in its sequence and style (Arabic, letters, Roman, words, legal section
// numbers), references to a sequence's current value, and the records and
// number texts it works with.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_case_change.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_number_words.h"
#include "FrameWork/Support/strings/xstring_roman.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"
#include "FrameWork/Support/ui/progress.h"

using namespace field_tokens;

namespace {

constexpr int STYLE_ARABIC = 0, STYLE_UPPER_LETTER = 1, STYLE_LOWER_LETTER = 2, STYLE_UPPER_ROMAN = 3,
              STYLE_LOWER_ROMAN = 4, STYLE_CARDINAL = 5, STYLE_UPPER_CARDINAL = 6, STYLE_LOWER_CARDINAL = 7,
              STYLE_LEGAL = 8, STYLE_REFERENCE = 9;

struct style_s {
  const char* name;
  const char* default_name;
};
constexpr style_s styles[] = {{"Arabic", "SequenceArabic"},
                              {"UpperLetter", "SequenceUpperLetter"},
                              {"LowerLetter", "SequenceLowerLetter"},
                              {"UpperRoman", "SequenceUpperRoman"},
                              {"LowerRoman", "SequenceLowerRoman"},
                              {"Cardinal", "SequenceCardinal"},
                              {"UpperCardinal", "SequenceUpperCardinal"},
                              {"LowerCardinal", "SequenceLowerCardinal"},
                              {"Legal", "SequenceLegal"},
                              {"Reference", "SequenceAuto"}};
constexpr int STYLE_COUNT = static_cast<int>(sizeof styles / sizeof styles[0]);

constexpr const char* sequence_kinds[] = {"Sequence", nullptr};

constexpr const char* reserved_names[] = {"PageNo", "ChapterNo", "SectionNo"};

bool is_reserved(const char* name) {
  for (const char* r : reserved_names)
    if (std::strcmp(r, name) == 0) return true;
  return false;
}

void upper(std::string* text) {
  for (char& c : *text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

// A decimal number of the whole text (blanks around allowed).
bool read_decimal(const char* text, int* value) {
  while (*text == ' ') ++text;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  if (*text < '0' || *text > '9') return false;
  long long n = 0;
  while (*text >= '0' && *text <= '9') {
    n = n * 10 + (*text++ - '0');
    if (n > 0x7FFFFFFF) return false;
  }
  while (*text == ' ') ++text;
  if (*text) return false;
  *value = static_cast<int>(negative ? -n : n);
  return true;
}

// The first word of a text and the name before "[n]" with its level.
void split_reference(const char* text, std::string* name, int* level) {
  *level = 0;
  *name = text;
  const size_t open = name->find('[');
  if (open == std::string::npos) return;
  const size_t close = name->find(']', open);
  int n = 0;
  if (close != std::string::npos && read_decimal(name->substr(open + 1, close - open - 1).c_str(), &n) && n >= 0 &&
      n <= 5)
    *level = n;
  name->resize(open);
}

}  // namespace

fld_sequence_s& html_field::sequence_choice() {
  static fld_sequence_s record = {"Arabic", "", "", "", 0};
  return record;
}

int& html_field::sequence_update_on_exit() {
  static int flag = 1;
  return flag;
}

const fld_seq_group_s* html_field::sequence_group(int index) const {
  return index >= 0 && index < FIELD_SEQUENCE_GROUPS ? &groups[index] : nullptr;
}

// ---- Small operations ----

int html_field::sequence_get_type(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < STYLE_COUNT; ++i) {
    const char* a = styles[i].name;
    const char* b = name;
    while (*a && *b && ((*a | 0x20) == (*b | 0x20))) ++a, ++b;
    if (!*a && !*b) return i;
  }
  return -1;
}

const char* html_field::sequence_get_default_name(int code) {
  return code >= 0 && code < STYLE_COUNT ? styles[code].default_name : "SequenceAuto";
}

int html_field::sequence_find_record(const char* name) {
  // The whole name keys the group: a long name is never cut to fit.
  const std::string_view key(name, strnlen(name, FIELD_SEQUENCE_NAME_SIZE));
  for (int i = 0; i < FIELD_SEQUENCE_GROUPS; ++i)
    if (groups[i].name[0] && key == groups[i].name) return i;
  for (int i = 0; i < FIELD_SEQUENCE_GROUPS; ++i)
    if (!groups[i].name[0] && groups[i].style == -1) {
      std::memcpy(groups[i].name, key.data(), key.size());
      groups[i].name[key.size()] = 0;
      return i;
    }
  return FIELD_SEQUENCE_GROUPS - 1;
}

int html_field::sequence_next(fld_seq_group_s* group, int level, const char* start) {
  const int code = group->style;
  if (start && *start) {
    int value = 0;
    switch (code) {
      case STYLE_ARABIC:
        group->level[0] = read_decimal(start, &value) ? value : 1;
        break;
      case STYLE_UPPER_LETTER:
      case STYLE_LOWER_LETTER:
        if (read_decimal(start, &value))
          group->level[0] = value;
        else if (xString::alpha_to_int(start, &value) >= 0)
          group->level[0] = value + 1;
        else
          group->level[0] = 1;
        break;
      case STYLE_UPPER_ROMAN:
      case STYLE_LOWER_ROMAN:
        if (read_decimal(start, &value))
          group->level[0] = value;
        else if (xString::roman_to_int(start, &value) >= 0)
          group->level[0] = value;
        else
          group->level[0] = 1;
        break;
      case STYLE_CARDINAL:
      case STYLE_UPPER_CARDINAL:
      case STYLE_LOWER_CARDINAL:
        if (read_decimal(start, &value))
          group->level[0] = value;
        else if (xString::cardinal_string_to_int(start, &value) >= 0)
          group->level[0] = value;
        else
          group->level[0] = 1;
        break;
      case STYLE_LEGAL: {
        group->level[0] = 1;
        for (int i = 1; i < 6; ++i) group->level[i] = 0;
        char templ[32];
        int values[8];
        const int levels = xString::create_section_number_template(start, templ, values);
        if (levels > 0) {
          const int used = levels > 6 ? 6 : levels;
          for (int i = 0; i < used; ++i) group->level[i] = values[i];
          group->depth = used;
        }
        break;
      }
      default: break;
    }
    return 0;
  }
  if (code >= 0 && code < STYLE_LEGAL) {
    ++group->level[0];
    return 0;
  }
  if (code != STYLE_LEGAL) return 0;
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  if (level == group->depth) {
    ++group->level[level - 1];
  } else if (level > group->depth) {
    for (int i = group->depth; i < level; ++i) group->level[i] = 1;
    group->depth = level;
  } else {
    ++group->level[level - 1];
    group->depth = level;
  }
  return 0;
}

int html_field::sequence_create_string(int code, int value, std::string* out) {
  char text[256] = {};
  out->clear();
  switch (code) {
    case STYLE_ARABIC:
    case STYLE_LEGAL: *out = std::to_string(value); return 0;
    case STYLE_UPPER_LETTER:
    case STYLE_LOWER_LETTER:
      if (value <= 0) {
        *out = std::to_string(value);
        return 0;
      }
      xString::int_to_alpha(value - 1, text);
      *out = text;
      if (code == STYLE_LOWER_LETTER)
        for (char& c : *out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      return 0;
    case STYLE_UPPER_ROMAN:
    case STYLE_LOWER_ROMAN:
      xString::int_to_roman(value, text);
      *out = text;
      if (code == STYLE_UPPER_ROMAN) upper(out);
      return 0;
    case STYLE_CARDINAL:
    case STYLE_UPPER_CARDINAL:
    case STYLE_LOWER_CARDINAL: {
      if (xString::int_to_cardinal_string(value, text) < 0) {
        *out = std::to_string(value);
        return 0;
      }
      *out = text;
      if (code == STYLE_UPPER_CARDINAL) upper(out);
      if (code == STYLE_CARDINAL) {
        char cased[256] = {};
        if (xString::case_change(text, cased, CASE_CHANGE_TITLE) >= 0) *out = cased;
      }
      return 0;
    }
    default: *out = "-bad type-"; return 0;
  }
}

int html_field::sequence_create_string(const fld_seq_group_s* group, const char* templ, std::string* out) {
  if (group->style != STYLE_LEGAL) return sequence_create_string(group->style, group->level[0], out);
  out->clear();
  if (!templ || !*templ) {
    // No template: the levels in use joined by points.
    const int depth = group->depth < 1 ? 1 : group->depth;
    for (int i = 0; i < depth; ++i) *out += (i ? "." : "") + std::to_string(group->level[i]);
    return 0;
  }
  int next = 0;
  for (const char* p = templ; *p;) {
    if (p[0] == '%' && p[1] == 'd') {
      *out += std::to_string(next < 6 ? group->level[next] : 0);
      ++next;
      p += 2;
    } else {
      *out += *p++;
    }
  }
  return 0;
}

int html_field::sequence_get_template(const char* text, int code, int* values, char* templ) {
  templ[0] = 0;
  if (code != STYLE_LEGAL || !text) return 0;
  std::string number = text;
  while (!number.empty() && (number.back() == ' ' || number.back() == '.')) number.pop_back();
  while (!number.empty() && number.front() == ' ') number.erase(number.begin());
  if (number.empty() || number.size() > 64) return 0;
  const int levels = xString::create_section_number_template(number.c_str(), templ, values);
  if (levels <= 0) {
    templ[0] = 0;
    return 0;
  }
  return levels;
}

int html_field::sequence_set(const fld_sequence_s* record) {
  field.reset(SGML_FIELD_NAME_SEQUENCE);
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_TYPE), record->style);
  if (record->value[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), record->value);
  if (record->name[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name);
  if (record->mode[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_MODE), record->mode);
  if (record->hidden) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), "Hidden");
  return 0;
}

// ---- The pass ----

// Where a Sequence field's number ends when its line holds it the way the
// field code writes it: letters, digits and dots only, right after the
// opening comment and right before "<!-- Field: /Sequence -->". The parser
// reads such a number as one word and the close as the close. -1 for any
// other content (blanks, entities, markup, a close of another spelling or
// on a later line), which the parser reads. The number goes into `number`.
int html_field::plain_sequence_number_end(int column, int line, std::string* number) {
  constexpr std::string_view close = "<!-- Field: /Sequence -->";
  const char* text = nullptr;
  int length = 0;
  if (document->read_line_in_place(line, &text, &length) != 1 || column < 0 || column > length) return -1;
  int end = column;
  auto number_character = [](char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '.';
  };
  while (end < length && number_character(text[end])) ++end;
  if (static_cast<size_t>(length - end) < close.size() || std::memcmp(text + end, close.data(), close.size()) != 0)
    return -1;
  number->assign(text + column, static_cast<size_t>(end - column));
  return end;
}

int html_field::sequence_processor(int in_transaction) {
  // 1.
  if (progress_window) {
    progress_window->set_message("Sequence Fields");
    progress_window->set_submessage("%s", "");
  }
  bool opened = false;
  auto write = [&](const edit_area_s& area, const std::string& text, int* x, int* y) -> int {
    if (!in_transaction && !opened) {
      if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
      opened = true;
    }
    return write_area(area, text.c_str(), x, y);
  };
  auto finish = [&](int rc) {
    if (opened) {
      const int closed = exchange->transaction_close();
      if (rc >= 0 && closed < 0) rc = closed;
    }
    return rc < 0 ? rc : 0;
  };
  sgml_parse& parse = access.parse;
  int shown = -1;
  int token = next_field_at(0, 0, sequence_kinds);
  while (token > 0) {
    if (static_cast<uint32_t>(token) != SGML_FIELD_NAME_SEQUENCE) {
      token = next_field(sequence_kinds);
      continue;
    }
    report_progress(field.start_y, &shown);
    const int open_end_x = field.end_x, open_end_y = field.end_y;
    // 2-3.
    char name[FIELD_SEQUENCE_NAME_SIZE + 1] = {}, options[256] = {}, type[256] = {}, start[64] = {};
    field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name, sizeof name);
    field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options);
    int display = -1;
    {
      std::string word;
      for (const char* p = options;; ++p) {
        if (*p && *p != ' ') {
          word += *p;
          continue;
        }
        if (!word.empty() && display < 0 && word.size() < 64) display = sequence_get_type(word.c_str());
        word.clear();
        if (!*p) break;
      }
    }
    field.get_parameter(static_cast<int>(SGML_FIELD_PROP_TYPE), type, sizeof type);
    const int code = sequence_get_type(type);
    // 4. A reference shows a sequence's value between its comments.
    if (code == STYLE_REFERENCE) {
      sgml_field close;
      close.set_sgml_access(&access);
      const int next = close.get_next_field(-1, -1);
      if (next <= 0 || static_cast<uint32_t>(next) != (SGML_FIELD_NAME_SEQUENCE | SGML_FIELD_CLOSE)) {
        token = next_field_at(open_end_x, open_end_y, sequence_kinds);
        continue;
      }
      std::string sequence;
      int level = 0;
      split_reference(name, &sequence, &level);
      fld_seq_group_s& group = groups[sequence_find_record(sequence.c_str())];
      std::string text;
      if (display < 0 || display == STYLE_REFERENCE)
        text = "-bad type-";
      else
        sequence_create_string(display, group.level[level], &text);
      int x = 0, y = 0;
      const int rc = write({open_end_x, open_end_y, close.start_x, close.start_y}, text, &x, &y);
      if (rc < 0) return finish(rc);
      token = next_field_at(x, y, sequence_kinds);
      continue;
    }
    // 5. The current number: the text up to the closing comment, or the
    // one item after the opening comment.
    edit_area_s number{open_end_x, open_end_y, open_end_x, open_end_y};
    std::string current;
    if (const int plain_end = plain_sequence_number_end(open_end_x, open_end_y, &current); plain_end >= 0) {
      number.end_x = plain_end;
    } else {
      const int rc = parse.next_item();
      if (rc < 0) return finish(IsSevere(rc) ? rc : 0);
      if (parse.item_type == SPI_TYPE_TAG) {
        // Empty content: the number goes in before the tag.
      } else {
        number.end_x = parse.item_end_x;
        number.end_y = parse.item_end_y;
        current.assign(parse.item_buffer ? parse.item_buffer : "", static_cast<size_t>(parse.item_length));
        // Further words up to the closing comment belong to the number.
        sgml_parse_state guard;
        guard.push(&parse);
        std::string more;
        while (parse.next_item() == 0) {
          if (parse.item_type == SPI_TYPE_TAG) {
            if (access.element.data.element == T_COMMENT) {
              probe.sgml_element_to_field(&access.element);
              if (probe.name_token == (SGML_FIELD_NAME_SEQUENCE | SGML_FIELD_CLOSE)) {
                number.end_x = parse.item_start_x;
                number.end_y = parse.item_start_y;
                current += more;
              }
            }
            break;
          }
          more.append(parse.item_buffer ? parse.item_buffer : "", static_cast<size_t>(parse.item_length));
          if (more.size() > 4096) break;
        }
      }
    }
    char templ[64] = {};
    int values[8] = {};
    const int levels = code == STYLE_LEGAL ? sequence_get_template(current.c_str(), code, values, templ) : 0;
    const char* group_name = name[0] ? name : sequence_get_default_name(code < 0 ? STYLE_REFERENCE : code);
    if (is_reserved(group_name)) {
      token = next_field_at(open_end_x, open_end_y, sequence_kinds);
      continue;
    }
    fld_seq_group_s& group = groups[sequence_find_record(group_name)];
    if (code >= 0) group.style = code;
    field.get_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), start, sizeof start);
    sequence_next(&group, levels, start);
    // 6.
    std::string text;
    if (display >= 0 && display != STYLE_REFERENCE)
      sequence_create_string(display, group.level[0], &text);
    else
      sequence_create_string(&group, templ, &text);
    // 7.
    int x = 0, y = 0;
    if (const int rc = write(number, text, &x, &y); rc < 0) return finish(rc);
    ++fields_processed;
    token = next_field_at(x, y, sequence_kinds);
  }
  return finish(0);
}

int html_field::sequence_update(edit_data_exchange* given) {
  if (!exchange || given) {
    if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  }
  access.parse.set_data_range(0, 0, -1, -1);
  return sequence_processor(0);
}
