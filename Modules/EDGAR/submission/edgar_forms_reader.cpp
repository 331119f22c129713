// The forms data file reader: one record per [form] section, counted at its
// Template line, with field lists, tabs, flags and a description built with
// its fee sentence; Section 16 forms only after "# Allow Legacy Section 16".
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

constexpr int read_limit = 0xFFFFF;
constexpr int list_room = 63;  // field numbers a list holds before its end mark

struct tab_letter {
  const char* letter;
  uint32_t bit;
};
constexpr tab_letter tab_letters[] = {
    {"D", edgar_tabs::D},   {"N", edgar_tabs::N},   {"R", edgar_tabs::R},   {"O", edgar_tabs::O},
    {"FA", edgar_tabs::FA}, {"FB", edgar_tabs::FB}, {"FC", edgar_tabs::FC}, {"FD", edgar_tabs::FD},
    {"FE", edgar_tabs::FE}, {"FF", edgar_tabs::FF}, {"C", edgar_tabs::C},   {"SA", edgar_tabs::SA},
    {"SB", edgar_tabs::SB}, {"SC", edgar_tabs::SC}, {"AC", edgar_tabs::AC},
};

bool is_section16_name(std::string_view name) {
  static constexpr const char* names[] = {"3", "3/A", "4", "4/A", "5", "5/A"};
  for (const char* n : names)
    if (qvxedgar_text::equal_nc(name, n)) return true;
  return false;
}

// The keys of a section, in lower case and sorted: the named keys (as codes
// below 0) and the field keys (as their field numbers). A forms data file
// names a key on most of its lines.
enum named_key : int {
  key_template = -1,
  key_ccfn = -2,
  key_ccsfn = -3,
  key_act = -4,
  key_category = -5,
  key_new_not_allowed = -6,
  key_description = -7,
  key_tabs = -8,
  key_unknown = -100,
};

// An open-addressed table of the keys by a hash of their lower-case form.
class key_index {
 public:
  key_index() {
    slots.fill(-1);
    for (int field = 0; field < qvxedgar_fields::field_count; ++field) add(edgar_field_keys[field], field);
    const std::pair<const char*, int> named[] = {
        {"Template", key_template}, {"CCFN", key_ccfn},         {"CCSFN", key_ccsfn},
        {"Act", key_act},           {"Category", key_category}, {"NewNotAllowed", key_new_not_allowed},
        {"Description", key_description}, {"Tabs", key_tabs}};
    for (const auto& [name, code] : named) add(name, code);
  }

  int find(std::string_view key) const {
    for (uint32_t slot = hash(key) & mask;; slot = (slot + 1) & mask) {
      int entry = slots[slot];
      if (entry < 0) return key_unknown;
      if (qvxedgar_text::equal_nc(key, names[entry])) return codes[entry];
    }
  }

 private:
  static constexpr uint32_t mask = 511;
  // The length and four letters (case folded) tell the keys well enough
  // apart; the probe compares the whole key.
  static uint32_t hash(std::string_view key) {
    if (key.empty()) return 0;
    auto at = [key](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(qvxedgar_text::lower(key[i]))); };
    size_t n = key.size();
    return static_cast<uint32_t>(n) * 2654435761u ^ at(0) * 97u ^ at(n - 1) * 7919u ^ at(n / 2) * 131u ^
           at(n - 2 < n ? n - 2 : 0) * 1543u;
  }
  void add(const char* name, int code) {
    // A key already present keeps its first meaning.
    if (find(name) != key_unknown) return;
    int entry = static_cast<int>(names.size());
    names.push_back(name);
    codes.push_back(code);
    uint32_t slot = hash(name) & mask;
    while (slots[slot] >= 0) slot = (slot + 1) & mask;
    slots[slot] = entry;
  }
  std::array<int, mask + 1> slots;
  std::vector<std::string_view> names;
  std::vector<int> codes;
};

int code_of_key(std::string_view key) {
  static const key_index index;
  return index.find(key);
}

void start_list(int16_t (&list)[64], std::initializer_list<int16_t> first) {
  std::fill(std::begin(list), std::end(list), int16_t(-1));
  std::copy(first.begin(), first.end(), list);
}

// One line of the data: the line reader's rules (CR, LF, CR LF, LF CR and FF
// end a line; a line longer than the read limit is cut and goes on as the
// next line; a NUL or the end of the data ends the data, the text before it
// being no line) without copying the text.
enum class line_end { line, data_end };

struct line_reader {
  const char* text;
  size_t size;
  size_t position = 0;

  line_end next(std::string_view* line) {
    const size_t limit = read_limit - 8;
    size_t stop_at = std::min(size, position + limit);
    size_t end = position;
    // Every line-break byte is below 0x0E: one compare passes most bytes.
    while (end < stop_at) {
      unsigned char c = static_cast<unsigned char>(text[end]);
      if (c < 0x0E && (c == '\n' || c == '\r' || c == 0 || c == '\f')) break;
      ++end;
    }
    *line = std::string_view(text + position, end - position);
    if (end == stop_at && end < size) {  // cut at an ordinary character
      position = end;
      return line_end::line;
    }
    if (end >= size || text[end] == 0) return line_end::data_end;
    char stop = text[end++];
    if (stop == '\r' && end < size && text[end] == '\n') ++end;
    if (stop == '\n' && end < size && (text[end] == '\r' || text[end] == '\f')) ++end;
    position = end;
    return line_end::line;
  }
};

}  // namespace

// The state of one load; a friend of qvxedgar_man that writes its library.
class edgar_forms_reader {
 public:
  explicit edgar_forms_reader(qvxedgar_man& manager) : man(manager) {}

  int read(xStringPool& pool);

 private:
  void log_problem(const char* what, std::string_view detail);
  void drop_uncounted();
  void take_line(std::string_view line);
  void start_section(std::string_view name);
  void take_key(std::string_view key, std::string_view value);
  void take_template(std::string_view value);
  void take_description(std::string_view value);
  void take_tabs(std::string_view value);
  void take_field(int field, std::string_view value);

  qvxedgar_man& man;
  edgar_form_s* record = nullptr;  // the section being read, or null
  bool counted = false;            // its Template line has been read
  bool fee_note = false;
  bool skipping = false;  // inside a Section 16 section that is not let in
  int positions[3] = {};  // next free place in the required, optional, hidden lists
};

// A section without a Template line leaves no record: its slot is reused.
void edgar_forms_reader::drop_uncounted() {
  if (record && !counted) man.forms.pop_back();
  record = nullptr;
}

void edgar_forms_reader::log_problem(const char* what, std::string_view detail) {
  ++man.load_messages;
  support::log_print("EDGAR forms data: %s: %.*s", what, static_cast<int>(std::min<size_t>(detail.size(), 80)),
                     detail.data());
}

int edgar_forms_reader::read(xStringPool& pool) {
  int size = pool.get_pool_size();
  line_reader lines{size > 0 ? pool.get_string_pointer(0) : "", static_cast<size_t>(size > 0 ? size : 0)};
  std::string_view line;
  for (int line_number = 1; lines.next(&line) == line_end::line; ++line_number) {
    if (line.size() == read_limit - 8) log_problem("line cut at the read limit", line);
    if (line_number == 1) {
      if (line.size() < 32) qvxedgar_text::copy(man.forms_version, line);
      continue;
    }
    if (line_number == 2) continue;
    take_line(line);
  }
  drop_uncounted();
  std::stable_sort(man.forms.begin(), man.forms.end(), [](const edgar_form_s& a, const edgar_form_s& b) {
    return qvxedgar_man::compare_forms_by_name(&a, &b) < 0;
  });
  return 0;
}

void edgar_forms_reader::take_line(std::string_view line) {
  if (line.empty()) return;
  if (line[0] == '[' && line.size() > 2) {
    start_section(line.substr(1, line.size() - 2));
    return;
  }
  if (skipping) return;
  if (line[0] == '#') {
    if (qvxedgar_text::equal_nc(line, "# Allow Legacy Section 16")) man.allow_legacy_section16 = 1;
    return;
  }
  size_t equals = line.find('=');
  if (equals == std::string_view::npos || !record) return;
  take_key(line.substr(0, equals), line.substr(equals + 1));
}

void edgar_forms_reader::start_section(std::string_view name) {
  drop_uncounted();
  skipping = !man.allow_legacy_section16 && is_section16_name(name);
  if (skipping) return;
  if (name.size() > 63) log_problem("form name cut to 63 characters", name);
  // The slot after the last counted record; an uncounted one is reused.
  if (man.forms.size() == man.forms.capacity()) man.forms.reserve(man.forms.empty() ? 400 : man.forms.size() * 2);
  size_t slot = man.forms.size();
  man.forms.emplace_back();
  record = &man.forms[slot];
  std::memset(record, 0, sizeof *record);
  record->fee_type = 255;
  qvxedgar_text::copy(record->name, name);
  start_list(record->required_fields, {21});
  start_list(record->optional_fields, {});
  start_list(record->hidden_fields, {});
  positions[0] = 1;
  positions[1] = positions[2] = 0;
  counted = false;
  fee_note = false;
}

void edgar_forms_reader::take_key(std::string_view key, std::string_view value) {
  auto truth = [value] { return xString::is_true(std::string(value).c_str()) ? 1 : 0; };
  int code = code_of_key(key);
  switch (code) {
    case key_template:
      take_template(value);
      break;
    case key_ccfn:
      record->ccfn = truth();
      break;
    case key_ccsfn:
      record->ccsfn = truth();
      break;
    case key_act:
      qvxedgar_text::copy(record->act, value.substr(0, 4));
      break;
    case key_category: {
      long number = 0;
      if (!value.empty()) {
        const char* begin = value.data();
        if (*begin == '+') ++begin;
        std::from_chars(begin, value.data() + value.size(), number);
      }
      record->category = value.empty() ? 255 : static_cast<uint8_t>(number & 0xFF);
      break;
    }
    case key_new_not_allowed:
      record->new_not_allowed = truth();
      break;
    case key_description:
      take_description(value);
      break;
    case key_tabs:
      take_tabs(value);
      break;
    case key_unknown:
      break;
    default:
      take_field(code, value);
      break;
  }
}

void edgar_forms_reader::take_template(std::string_view value) {
  if (value.size() > 63) log_problem("template name cut to 63 characters", value);
  qvxedgar_text::copy(record->template_name, value);
  // A second Template line in a section does not count the form again.
  if (!counted) counted = true;
  std::string_view name = record->name;
  fee_note = qvxedgar_text::contains_nc(value, "fee") || value == "CoReg_Serial";
  if (name.find("ABS-EE") != std::string_view::npos) fee_note = false;
  if (name.find("POS AM") != std::string_view::npos) fee_note = true;
}

void edgar_forms_reader::take_description(std::string_view value) {
  std::string text;
  std::string_view name = record->name;
  if (value.empty()) {
    if (name.find("/A") != std::string_view::npos)
      text = "Amendment to Form " + std::string(name.substr(0, name.size() >= 2 ? name.size() - 2 : 0));
    else
      text = "No Description available";
  } else {
    text = value;
  }
  static constexpr std::string_view removed = " *** Removed from EDGAR";
  for (size_t at = 0; (at = text.find(removed, at)) != std::string::npos;) {
    text.replace(at, removed.size(), ".\r\n\r\n*** Removed from EDGAR");
    at += removed.size() + 4;
  }
  text += ". \r\n\r\n\r\n";
  text += fee_note ? "This form type may have filing fees." : "There are no filing fees for this form type.";
  record->description = static_cast<int32_t>(man.descriptions.size());
  man.descriptions += text;
  man.descriptions += '\0';
}

void edgar_forms_reader::take_tabs(std::string_view value) {
  std::string record_text(value);
  csvString csv;
  csv.set_record(record_text.c_str());
  char letter[16];
  while (csv.get_field(letter, sizeof letter) >= 0) {
    for (const tab_letter& tab : tab_letters)
      if (qvxedgar_text::equal_nc(letter, tab.letter)) record->tabs |= tab.bit;
  }
}

void edgar_forms_reader::take_field(int field, std::string_view value) {
  char choice = value.empty() ? 0 : value[0];
  int kind = choice == 'R' ? 0 : choice == 'H' ? 2 : 1;
  int16_t* list = kind == 0 ? record->required_fields : kind == 1 ? record->optional_fields : record->hidden_fields;
  if (positions[kind] >= list_room) {
    log_problem("field list full, field dropped", edgar_field_keys[field]);
    return;
  }
  list[positions[kind]++] = static_cast<int16_t>(field);
  list[positions[kind]] = -1;
}

int qvxedgar_man::load_forms_text(const char* text, int length) {
  clear_forms_library();
  xStringPool pool("EDGAR Forms");
  int result = pool.reset_with(text ? text : "", text ? length : 0);
  if (result < 0) return result;
  edgar_forms_reader reader(*this);
  return reader.read(pool);
}

int qvxedgar_man::load_forms_library(const char* path) {
  clear_forms_library();
  xStringPool pool("EDGAR Forms");
  int result = path ? pool.append_from_file(path) : ERROR_PARAMETER;
  if (result < 0) {
    mb::ok(edgar_strings::instance(), 6001, path ? path : "");
    return ERROR_CONDITION;
  }
  edgar_forms_reader reader(*this);
  return reader.read(pool);
}

int qvxedgar_man::load_forms_library() {
  std::string folder = support::program_folder();
  std::string path = folder + "Templates/EDGAR/EDGARLink Forms.dat";
  if (!file::does_file_exist(path.c_str())) path = folder + "forms.dat";
  return load_forms_library(path.c_str());
}
