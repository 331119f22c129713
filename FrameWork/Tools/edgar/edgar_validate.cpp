// The EDGAR ASCII check: the frame every file check shares (log, header,
// summary, tab) and the walk over a document's lines that tests characters,
// line lengths, the EDGAR ASCII tag structure and the NAME, CIK and CCC values.
#include "FrameWork/Support/ui/icon_file.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"

namespace {

// Both limits are inclusive: outside a table 80 characters pass and 81 are reported.
constexpr int ASCII_LINE_LIMIT = 80;
constexpr int TABLE_LINE_LIMIT = 132;

std::atomic<int> ascii_tab_number{0};

// Guards ev_icon, which is loaded on first use and then shared by the later calls.
std::mutex ev_icon_lock;
HANDLE ev_icon = nullptr;

// A 16 x 16 icon file for the tab of an own log: an amber square with a
// dark border and a white "E", put once in the module's image table.
std::vector<unsigned char> ev_icon_file() {
  return icon_file(16, [](int x, int y) {
    // The E is a two-pixel stem and three two-pixel bars. The middle bar stops at column 9, so
    // (10, 3) belongs to the letter and (10, 7) does not.
    const bool stem = x >= 4 && x <= 5 && y >= 3 && y <= 12;
    const bool arm = x >= 4 && x <= 11 && (y == 3 || y == 4 || y == 7 || y == 8 || y == 11 || y == 12);
    const bool letter = stem || (arm && !(x > 9 && (y == 7 || y == 8)));
    const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
    if (letter) return icon_pixel_s{255, 255, 255};
    return edge ? icon_pixel_s{0, 70, 120} : icon_pixel_s{0, 160, 240};
  });
}

// The document of a mode-0 check: the edit manager's when the file is open
// in a window, else the file mapped read-only into the check's own.
int open_checked_file(const char* name, mapped_data* own, mapped_data** document) {
  // Returns 0 when the document belongs to the edit manager, 1 when the file was mapped into own,
  // or a negative error. The caller must close the mapping only for 1. An entry without mapped
  // data falls through to the mapping.
  dll_control_s* record = support::app();
  auto* manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  if (manager != nullptr && edit_manager::is_valid_class(manager)) {
    const int entry = manager->find_entry(name);
    if (entry >= 0) {
      if (mapped_data* open = manager->get_mapped_data(entry)) {
        *document = open;
        return 0;
      }
    }
  }
  // The walk warns about tab characters, so the mapping asks for them to be kept.
  if (const int r = own->map_file(name, MD_MAP_READ_ONLY | MD_MAP_SILENT | MD_MAP_KEEP_TABS); r < 0) return r;
  *document = own;
  return 1;
}

// Strips blanks and tabs only. Text made up of nothing else gives an empty string, which the value
// checks accept.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string upper(std::string text) {
  // The cast is needed because toupper is undefined for negative char values other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Cuts the text to size - 1 characters and always terminates it; size must be the full size of the
// target.
void copy_text(char* to, size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// Every finding of the checks ends here. The counts go up before the log is tested, so they are
// right even without a log. Severity 1 is a warning, every other value an error.
int write_entry(ev_control_s* control, const char* text, bool from_table) {
  const bool warning = control->severity == 1;
  if (warning) ++control->warnings; else ++control->errors;
  if (control->log == nullptr) return 0;
  iv_index_entry_s entry{};
  entry.start_column = entry.end_column = static_cast<int32_t>(control->position);
  entry.start_line = entry.end_line = static_cast<int32_t>(control->line);
  entry.type = warning ? IV_TYPE_WARNING : IV_TYPE_FATAL;
  entry.field = control->field_name;
  entry.value = control->value;
  entry.target = control->document_name;
  entry.reserved_2 = control->document_owner;
  // Findings whose text comes by id carry the ANSI file type; text passed in directly carries 0.
  entry.file_type = from_table ? static_cast<int32_t>(FT_ANSI) : 0;
  // The prefix and the text joined here: one formatting per finding, cut
  // where the log's own formatting would cut it.
  std::string line = warning ? "Warning: " : "Error: ";
  line += text;
  // Leaves one place for the terminator within FORMAT_SIZE.
  if (line.size() >= static_cast<size_t>(info_view_log::FORMAT_SIZE)) line.resize(info_view_log::FORMAT_SIZE - 1);
  control->log->add_string(&entry, line.c_str());
  return 0;
}

std::string vformat(const char* format, va_list args) {
  // Longer results are cut at 2047 characters; vsnprintf still terminates them.
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

// Declared apart from the definition to carry the attribute, with which the compiler checks the
// arguments against the format.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformat(format, args);
  va_end(args);
  return out;
}

// Leaves message 1001 with a reason in the control.
int fail_value(ev_control_s* control, int reason) {
  // Writes to the control and not to the log; finish_value then logs the text as message 1018. A
  // CIK of "12A" leaves: Value for "CIK" is invalid. "12A" must contain only digits.
  std::snprintf(control->message, sizeof control->message, edgar_validate::message_text(1001), control->field_name,
                control->value, edgar_validate::reason_text(reason));
  return ERROR_SYNTAX;
}

// The blocks of the EDGAR ASCII structure, each with where it opened.
struct open_block {
  // One record per kind of block, so there is no nesting depth: opening the same kind again
  // replaces the remembered place, and a single closing tag clears it.
  bool open = false;
  int line = 0, position = 0;
};

// The walk of one ASCII check over the lines of a document.
class ascii_walk {
 public:
  // Neither pointer is owned. The control must outlive the walk, and a null report means no
  // progress and no cancel.
  ascii_walk(ev_control_s* control, progress* report) : control(control), report(report) {}

  // Reads the lines in order into one shared buffer and passes each to walk_line, then reports the
  // blocks still open. A cancel or a read error returns at once, so blocks left open by the early
  // stop are not reported.
  int run(mapped_data* document) {
    if (document->is_unicode_file() && (document->state & MD_STATE_ENCODING_UNICODE)) error_at(0, 0, 1024);
    if (document->does_file_contain_unicode()) error_at(0, 0, 1022);
    std::vector<char> buffer;
    const int lines = document->get_total_lines();
    int percent = -1;
    for (int line = 0; line < lines; ++line) {
      // The progress in whole percent; a cancel ends the check.
      if (report != nullptr) {
        const int now = static_cast<int>(int64_t{line} * 100 / lines);
        // Calls the window only when the percentage changes, at most 100 times a run. Starting
        // from -1 makes the first line count as a change.
        if (now != percent) {
          percent = now;
          if (report->update(now) == ERROR_CANCEL || (report->get_state() & progress::PS_CANCEL)) return ERROR_CANCEL;
        }
      }
      int size = 0, attributes = 0;
      document->get_native_data_size(line, &size, &attributes);
      const size_t need = static_cast<size_t>(std::max(size, 0)) * 4 + 16;
      // The buffer only grows and is reused, so the view given to walk_line is valid just until
      // the next line is read.
      if (buffer.size() < need) buffer.resize(need);
      int length = 0;
      if (const int r = document->read_line(line, buffer.data(), &length); r < 0) return r;
      walk_line(line, std::string_view(buffer.data(), static_cast<size_t>(std::clamp(length, 0, static_cast<int>(buffer.size())))));
    }
    end_of_file();
    return 0;
  }

 private:
  // Line and position count from 0 in the control, while the line numbers in the texts count from
  // 1, so callers pass line + 1 as an argument. The arguments must match the conversions of the
  // message in type and order.
  void error_at(int line, int position, int id, ...) {
    va_list args;
    va_start(args, id);
    const std::string text = vformat(edgar_validate::message_text(id), args);
    va_end(args);
    control->severity = 0;
    control->line = static_cast<uint32_t>(line);
    control->position = static_cast<uint32_t>(position);
    write_entry(control, text.c_str(), true);
  }
  // Same as error_at, but severity 1 makes write_entry count a warning.
  void warning_at(int line, int position, int id, ...) {
    va_list args;
    va_start(args, id);
    const std::string text = vformat(edgar_validate::message_text(id), args);
    va_end(args);
    control->severity = 1;
    control->line = static_cast<uint32_t>(line);
    control->position = static_cast<uint32_t>(position);
    write_entry(control, text.c_str(), true);
  }

  // Works as a small state machine: outside a tag, collecting a tag between < and >, or collecting
  // the value after one. Tags and values end with the line, whereas open blocks, the seen flags
  // and tab_seen carry over to later lines.
  void walk_line(int line, std::string_view text) {
    line_has_sc = line_has_other = line_other_tag = false;
    collecting_tag = false;
    // Stays true once a table was open anywhere on the line, so the lines with the opening and the
    // closing TABLE tag both get the wider limit.
    bool inside_table = table.open;
    for (size_t i = 0; i < text.size(); ++i) {
      // Plain text outside a tag or value: only whether it holds more than
      // blanks matters, so the run is passed over at once.
      if (!collecting_tag && !value_kind) {
        // The run stops at <, > and anything outside 32 to 126. In "Total <S>" it covers "Total ",
        // notes other text and stops at index 6, where the tag handling takes over.
        size_t k = i;
        bool other = false;
        while (k < text.size()) {
          const unsigned char p = static_cast<unsigned char>(text[k]);
          if (p < 33 || p > 126 || p == '<' || p == '>') {
            if (p != ' ') break;
          } else {
            other = true;
          }
          ++k;
        }
        line_has_other = line_has_other || other;
        // The rest of the line was plain; only the loop ends, and the checks after it still run.
        if (k == text.size()) break;
        i = k;
      }
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int at = static_cast<int>(i);
      if (c != '\t' && !edgar_validate::is_valid_edgar_char(c)) {
        const std::string shown = c < 32 ? format("0x%02X", c) : std::string(1, static_cast<char>(c));
        const std::string message = format("Character '%s', value %d, is invalid. (Line %d, Character %d)",
                                           shown.c_str(), c, line + 1, at + 1);
        control->severity = 0;
        control->line = static_cast<uint32_t>(line);
        control->position = static_cast<uint32_t>(at);
        write_entry(control, message.c_str(), true);
      }
      // Warns once per document, not per line or tab.
      if (c == '\t' && !tab_seen) {
        tab_seen = true;
        warning_at(line, at, 1012, line + 1);
      }
      if (c == '<') {
        // Must come before tag_position changes: text after MODULE or SEGMENT is reported at the
        // position of that earlier tag. A second < inside a tag drops what was collected and
        // starts again.
        if (value_kind) finish_value(line);
        collecting_tag = true;
        tag.clear();
        tag_position = at;
        continue;
      }
      if (c == '>' && collecting_tag) {
        collecting_tag = false;
        act_on_tag(line, upper(tag));
        // Looked at after the tag has acted, so a table opened on this line counts.
        inside_table = inside_table || table.open;
        continue;
      }
      if (collecting_tag) {
        // Characters past the 31st of a tag or the 63rd of a value are read but not stored.
        if (tag.size() < 31) tag += static_cast<char>(c);
      } else {
        if (value_kind && value.size() < 63) value += static_cast<char>(c);
        // A > outside a tag also arrives here and counts as text, as do the characters of a value.
        if (c != ' ' && c != '\t') line_has_other = true;
      }
    }
    if (value_kind) finish_value(line);
    if (collecting_tag) {
      // A tag cut at the line end.
      const std::string name = trimmed(tag);
      // Only known names are reported, so a plain "a < b" in the text causes no error.
      if (edgar_validate::is_valid_edgar_tag(name.c_str())) error_at(line, tag_position, 1021, upper(name).c_str(), line + 1);
    }
    // A line with S or C may hold nothing else but blanks and tabs: text, any other tag or a tag
    // cut at the end brings the warning.
    if (line_has_sc && (line_has_other || line_other_tag || collecting_tag)) warning_at(line, 0, 1023, line + 1);
    const int limit = inside_table ? TABLE_LINE_LIMIT : ASCII_LINE_LIMIT;
    // The position given is the limit itself, which is the index of the first character too many.
    if (static_cast<int>(text.size()) > limit) error_at(line, limit, 1010, line + 1, limit);
  }

  // The first open block of the list, or null.
  const char* first_open(bool with_table) const {
    // The order decides which block message 1014 names when several are open. FN passes false
    // because it belongs inside a table.
    if (module.open) return "MODULE";
    if (segment.open) return "SEGMENT";
    if (fn.open) return "FN";
    if (with_table && table.open) return "TABLE";
    return nullptr;
  }

  // Relies on tag_position still being that of the tag acted on; end_of_file reports an unclosed
  // block at this place.
  void open(open_block& block, int line) { block = open_block{true, line, tag_position}; }

  void close(open_block& block, const char* name, int line) {
    // An unmatched closing tag is reported, and the block is marked closed either way.
    if (!block.open) error_at(line, tag_position, 1017, name, line + 1);
    block.open = false;
  }

  // Takes the tag in upper case without its brackets and compares it exactly, so "<s>" works as S
  // but "< TABLE >" falls to the last branch. Structure errors do not stop the walk: the state is
  // updated after the report, so later tags are judged against it.
  void act_on_tag(int line, const std::string& full) {
    // Compared as a view: the tests run for every tag of the file.
    const std::string_view name(full);
    const bool sc = name == "S" || name == "C";
    if (sc) line_has_sc = true; else line_other_tag = true;
    if (name == "MODULE" || name == "SEGMENT" || name == "TABLE") {
      // The block is opened even after a nesting error, so that its own closing tag is not
      // reported as unmatched.
      if (const char* outer = first_open(true)) error_at(line, tag_position, 1014, full.c_str(), outer);
      if (name == "TABLE") {
        open(table, line);
        // Each table starts its own count of S and C tags, which its closing tag tests.
        sc_count = 0;
      } else {
        open(name == "MODULE" ? module : segment, line);
        // Starts a value that is expected to be blank: finish_value reports text following the tag
        // on the same line.
        value_kind = name == "MODULE" ? 'M' : 'G';
        value.clear();
      }
    } else if (name == "FN") {
      if (const char* outer = first_open(false)) error_at(line, tag_position, 1014, "FN", outer);
      if (!table.open) error_at(line, tag_position, 1015, "FN", "TABLE");
      open(fn, line);
    } else if (name == "/MODULE" || name == "/SEGMENT") {
      // The + 1 skips the slash, so "/MODULE" is reported as "MODULE".
      close(name == "/MODULE" ? module : segment, full.c_str() + 1, line);
      // NAME, CIK and CCC may each occur once per block; the closing tag lets the next block use
      // them again.
      seen_name = seen_cik = seen_ccc = false;
    } else if (name == "/FN") {
      close(fn, "FN", line);
    } else if (name == "/R") {
      close(r, "R", line);
    } else if (name == "/TABLE") {
      if (!table.open) error_at(line, tag_position, 1017, "TABLE", line + 1);
      if (fn.open) error_at(line, tag_position, 1016, "FN");
      // One tag is too few: the count must have reached 2 before the closing tag.
      if (sc_count < 2) error_at(line, tag_position, 1019, line + 1);
      table.open = false;
    } else if (name == "R") {
      if (r.open) error_at(line, tag_position, 1014, "R", "R");
      open(r, line);
    } else if (name == "NAME" || name == "CIK" || name == "CCC") {
      // Binds to the flag of the tag at hand, so the test and the update below serve all three.
      bool& seen = name == "NAME" ? seen_name : name == "CIK" ? seen_cik : seen_ccc;
      if (seen) warning_at(line, tag_position, 1013, full.c_str(), module.open ? "MODULE" : "SEGMENT");
      seen = true;
      // The value runs from the next character to the next < or the line end, and a repeated tag
      // has its value checked as well.
      value_kind = name == "NAME" ? 'N' : name == "CIK" ? 'K' : 'C';
      value.clear();
    } else if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])) &&
               (name.size() == 2 || std::isdigit(static_cast<unsigned char>(name[2])))) {
      // Reached by F and one or two digits, such as F1 or F12, which belong inside FN.
      if (!fn.open) error_at(line, tag_position, 1015, full.c_str(), "FN");
    } else if (name == "CAPTION") {
      if (!table.open) error_at(line, tag_position, 1015, "CAPTION", "TABLE");
    } else if (sc) {
      if (table.open) ++sc_count; else error_at(line, tag_position, 1015, full.c_str(), "TABLE");
    } else if (name == "PAGE") {
    } else {
      // The known tags were handled above in their exact form. A name known only after trimming
      // has stray blanks or tabs and is an error; any other name is only a warning.
      const std::string bare = trimmed(full);
      if (edgar_validate::is_valid_edgar_tag(bare.c_str()))
        error_at(line, tag_position, 1021, bare.c_str(), line + 1);
      else
        warning_at(line, tag_position, 1020, full.c_str(), line + 1);
    }
  }

  void finish_value(int line) {
    const char kind = value_kind;
    // Cleared first, so that the value is finished once, whether a < or the line end closes it.
    value_kind = 0;
    const std::string text = trimmed(value);
    value.clear();
    if (kind == 'M' || kind == 'G') {
      if (!text.empty()) error_at(line, tag_position, 1021, kind == 'M' ? "MODULE" : "SEGMENT", line + 1);
      return;
    }
    copy_text(control->field_name, sizeof control->field_name, kind == 'N' ? "Name" : kind == 'K' ? "CIK" : "CCC");
    copy_text(control->value, sizeof control->value, text);
    // Emptied so that the message of an earlier value is not logged again below.
    control->message[0] = 0;
    control->line = static_cast<uint32_t>(line);
    int r = 0;
    if (kind == 'N') r = edgar_validate::validate_module_name(control);
    else if (kind == 'K') r = edgar_validate::validate_cik(control);
    else r = edgar_validate::validate_ccc(control);
    // Two ways of reporting meet here: the CIK and CCC checks leave a message and return a
    // negative code, while validate_module_name writes its length and character errors itself and
    // returns 0.
    if (r < 0 && control->message[0]) {
      const std::string message = control->message;
      error_at(line, 0, 1018, message.c_str(), line + 1);
    }
  }

  void end_of_file() {
    // Reports in this fixed order, not by line, and each at the place where the block was opened.
    const std::pair<open_block*, const char*> blocks[] = {
        {&table, "TABLE"}, {&module, "MODULE"}, {&fn, "FN"}, {&r, "R"}, {&segment, "SEGMENT"}};
    for (const auto& [block, name] : blocks)
      if (block->open) error_at(block->line, block->position, 1016, name);
  }

  ev_control_s* control;
  progress* report;
  open_block module, segment, table, fn, r;
  bool seen_name = false, seen_cik = false, seen_ccc = false;
  int sc_count = 0;
  bool line_has_sc = false, line_has_other = false, line_other_tag = false;
  bool collecting_tag = false;
  std::string tag;
  int tag_position = 0;
  char value_kind = 0;  // M MODULE, G SEGMENT, N NAME, K CIK, C CCC
  std::string value;
  bool tab_seen = false;
};

}  // namespace

int edgar_validate::show_in_pane(info_view_log* log, const char* tab_name) { return log->display_tab(tab_name, nullptr); }

// The checks show an own log through this pointer, so the way it is displayed can be replaced
// without changing them.
int (*edgar_validate::display)(info_view_log* log, const char* tab_name) = edgar_validate::show_in_pane;

int edgar_validate::load_tab_icon(intptr_t* icon) {
  // Held for the whole load, so two threads cannot both find the handle null and load it twice.
  std::lock_guard<std::mutex> hold(ev_icon_lock);
  if (ev_icon == nullptr) {
    static std::once_flag added;
    // The resource is added once even if loading the icon fails; a later call then tries only the
    // load again.
    std::call_once(added, [] {
      const std::vector<unsigned char> file = ev_icon_file();
      win::add_icon_resource(html_tools::instance(), "EV_TAB_ICON", file.data(), file.size());
    });
    ev_icon = win::LoadImageA(html_tools::instance(), "EV_TAB_ICON", win::IMAGE_ICON, 16, 16, 0);
  }
  *icon = reinterpret_cast<intptr_t>(ev_icon);
  return ev_icon != nullptr ? 0 : ERROR_CONDITION;
}

int edgar_validate::validate_pdf_pages(void*) { return 0; }

// Accepts tab, form feed and 32 to 126. Carriage return, line feed, 127 and bytes above it give 0.
int edgar_validate::is_valid_edgar_char(int character) {
  return character == 9 || character == 12 || (character >= 32 && character <= 126) ? 1 : 0;
}

// Expects the name without brackets, ignores case and does not trim. The list must agree with the
// branches of act_on_tag: a tag added only here would be reported there as improperly formatted.
int edgar_validate::is_valid_edgar_tag(const char* text) {
  if (text == nullptr) return 0;
  static const char* const tags[] = {"MODULE", "/MODULE", "FN", "/FN", "SEGMENT", "/SEGMENT", "TABLE", "/TABLE", "R",
                                     "/R", "NAME", "CIK", "CCC", "CAPTION", "S", "C", "PAGE"};
  const std::string name = upper(text);
  for (const char* tag : tags)
    if (name == tag) return 1;
  const size_t n = name.size();
  // Accepts F with one or two digits: "f12" passes, "F" and "F123" do not.
  if ((n == 2 || n == 3) && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])) &&
      (n == 2 || std::isdigit(static_cast<unsigned char>(name[2]))))
    return 1;
  return 0;
}

// The text is not used as a format here, so a percent sign stays as it is.
int edgar_validate::write(const char* text, ev_control_s* control) { return write_entry(control, text, false); }

int edgar_validate::write(int id, ev_control_s* control, ...) {
  const char* text = message_text(id);
  // An unknown id is refused before anything is counted or logged.
  if (text == nullptr) return ERROR_PARAMETER;
  va_list args;
  va_start(args, control);
  const std::string message = vformat(text, args);
  va_end(args);
  return write_entry(control, message.c_str(), true);
}

// An empty name passes, as do up to 15 characters. Errors found here go straight to the log and
// the result stays 0, so callers cannot tell a bad name from the return value.
int edgar_validate::validate_module_name(ev_control_s* control) {
  const std::string name = control->value;
  if (name.empty()) return 0;
  control->severity = 0;
  if (name.size() >= 16) {
    write(1002, control, control->field_name, control->field_name, 15);
    return 0;
  }
  auto allowed = [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
  int reason = -1;
  // The first character is judged alone and first, so "1ab" is reported for its start and not for
  // its lowercase letters.
  if (!std::isupper(static_cast<unsigned char>(name[0]))) reason = REASON_NAME_START;
  else if (!std::all_of(name.begin() + 1, name.end(), allowed)) reason = REASON_NAME_CHARACTERS;
  if (reason >= 0) {
    write(1001, control, control->field_name, control->value, reason_text(reason));
    return 0;
  }
  return validate_characters(control);
}

// Needs exactly 8 characters with at least one digit and one of @, #, $ or *. "abc1234$" passes;
// "abcdefg1" fails for want of a special character. Only the first failure is left in the control.
int edgar_validate::validate_ccc(ev_control_s* control) {
  const std::string ccc = control->value;
  if (ccc.empty()) return 0;
  if (ccc.size() != 8) return fail_value(control, REASON_CCC_LENGTH);
  const bool digit = std::any_of(ccc.begin(), ccc.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  const bool special = ccc.find_first_of("@#$*") != std::string::npos;
  if (!digit || !special) return fail_value(control, REASON_CCC_CONTENT);
  return validate_characters(control);
}

// Accepts 1 to 10 digits and writes the value back padded with zeros: "12345" becomes
// "0000012345". An empty value is accepted and left alone.
int edgar_validate::validate_cik(ev_control_s* control) {
  std::string cik = control->value;
  if (cik.empty()) return 0;
  // Has to precede the padding, where 10 - size would wrap around to a huge count for a longer
  // value.
  if (cik.size() > 10) return fail_value(control, REASON_CIK_LENGTH);
  if (!std::all_of(cik.begin(), cik.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return fail_value(control, REASON_CIK_DIGITS);
  cik.insert(0, 10 - cik.size(), '0');
  copy_text(control->value, sizeof control->value, cik);
  return 0;
}

// Stops at the first bad character and leaves message 1004 in the control. Unlike
// is_valid_edgar_char it accepts carriage return and line feed but not form feed.
int edgar_validate::validate_characters(ev_control_s* control) {
  for (const char* p = control->value; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r') continue;
    std::snprintf(control->message, sizeof control->message, message_text(1004), control->field_name, c);
    return ERROR_SYNTAX;
  }
  return 0;
}

// Runs the walk on an open document (mode 1) or a named file (mode 0); other modes return 0.
// Findings do not change the result, which is negative only for bad parameters, a failed open or
// read, a cancel or a tab icon that does not load.
int edgar_validate::validate_text(int mode, void* source, info_view_log* given_log, progress* report, uint32_t) {
  if (mode != 0 && mode != 1) return 0;
  if (source == nullptr) return ERROR_PARAMETER;
  // Step 1: the log.
  std::unique_ptr<info_view_log> own_log;
  info_view_log* log = given_log;
  if (log == nullptr) {
    own_log = std::make_unique<info_view_log>();
    log = own_log.get();
  }
  if (!info_view_log::is_valid_class(log)) return ERROR_PARAMETER;
  // Taken before the walk, so that findings already in a given log are not blamed on this
  // document.
  const int32_t counters[] = {log->info_count, log->advisory_count, log->warning_count, log->error_count,
                              log->fatal_count};
  // Step 3: the document, or the file mapped read-only.
  mapped_data own_document;
  mapped_data* document = nullptr;
  std::string name;
  if (mode == 1) {
    document = static_cast<mapped_data*>(source);
    name = document->get_filename();
  } else {
    name = static_cast<const char*>(source);
  }
  // Step 2: the header.
  if (given_log) {
    log->add_printf("EDGAR ASCII Errors for: %s", name.c_str());
  } else {
    log->add_printf("EDGAR ASCII Error Check");
    log->add_printf("File: %s", name.c_str());
  }
  bool mapped_here = false;
  if (mode == 0) {
    const int r = open_checked_file(name.c_str(), &own_document, &document);
    if (r < 0) {
      log->add_printf("    Unable to open file: %s)", name.c_str());
      return r | static_cast<int>(0x80000000u);
    }
    // Remembers who opened the document: one from the edit manager must stay open after the check.
    mapped_here = r == 1;
  }
  // Step 5: the walk, indented.
  ev_control_s control{};
  control.log = log;
  // Points into the local name, which therefore must not change or go away while findings are
  // written.
  control.document_name = name.c_str();
  control.document_owner = document->owner_code;
  log->indent += 5;
  // Step 4: a progress window of the check's own when none is given.
  progress own_progress;
  if (report == nullptr) {
    own_progress.set_flags(256);
    own_progress.create("Validating ASCII ...", 500, nullptr, nullptr);
    own_progress.set_message("Checking Document");
    report = &own_progress;
  }
  const int r = ascii_walk(&control, report).run(document);
  own_progress.destroy();
  // Restored before the results are looked at, so a given log keeps its indent on the cancel and
  // error returns too.
  log->indent -= 5;
  if (mapped_here) own_document.map_close();
  if (r == ERROR_CANCEL) {
    mb::ok("|I||Validation canceled.");
    return r;
  }
  // A read error ends the check without a summary or a tab, though findings already written stay
  // in a given log.
  if (r < 0) return r;
  // Step 6: the summary.
  if (own_log) {
    log->add_error_summary(nullptr, 0, control.warnings, control.errors);
    if (load_tab_icon(&log->tab_icon) < 0) {
      mb::internal("edgar_validate::validate_text", 3, -1);
      return ERROR_CONDITION;
    }
    const int number = ++ascii_tab_number;
    char tab[64];
    std::snprintf(tab, sizeof tab, "ASCII Errors %d", number);
    display(log, tab);
    return 0;
  }
  const int32_t after[] = {log->info_count, log->advisory_count, log->warning_count, log->error_count,
                           log->fatal_count};
  // Compares all five counts of the log, so even a single new entry in one of them suppresses the
  // closing note.
  if (std::equal(std::begin(counters), std::end(counters), std::begin(after)))
    log->append_string(", completed with no errors");
  return 0;
}
