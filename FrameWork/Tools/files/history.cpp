// The file history's tools: the dialog's filters and rows, the date
// ranges, the type and folder pages' choices, opening an entry, and the
// history as an HTML table for scripts.
#include "FrameWork/Tools/files/history.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/file_system.h"
#include "Platform/win_error.h"

namespace {

// Filters, formats and opens the entries of the file history. Entries are copied from the file::
// history into fh_item_s values, and the filter, row, choice and HTML functions work on those
// copies. Time stamps are digit strings that fh_parse_stamp turns into a SYSTEMTIME, while the
// date filters hold "yyyy-mm-dd" text, so dates can be compared as strings. Both ways of opening
// an entry first try to show a window that already has the file, then open it through the frame,
// and may offer to remove an entry that fails.
constexpr uint32_t FH_URL_MARK = 0xA0;
constexpr size_t FH_TYPES_SIZE = 64;
constexpr size_t FH_CONTAINS_SIZE = 127;
constexpr int FH_COLUMNS_SIZE = 32;
constexpr int FH_MASK_SIZE = 32;
constexpr int FH_CLASS_SIZE = 128;
// The leading "(" matters: fh_type_filter_text takes a text that starts with it as no filter, so
// picking this line from the list clears the types.
constexpr const char* FH_SEPARATOR = "(---------------------------------------------------)";

// Null stands for the default runner, which open_history looks up when it needs one.
fh_dialog_runner fh_runner = nullptr;

// The cast to unsigned char is required, because tolower is undefined for the negative values a
// plain char may hold.
std::string fh_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string fh_slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The folder (with its closing delimiter) and the name of a path.
void fh_split(const std::string& path, std::string* folder, std::string* name) {
  // Either delimiter ends the folder, whichever comes last. "C:/docs/a.txt" gives "C:/docs/" and
  // "a.txt"; a bare "a.txt" gives an empty folder.
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) {
    folder->clear();
    *name = path;
    return;
  }
  *folder = path.substr(0, cut + 1);
  *name = path.substr(cut + 1);
}

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz". A name with no dot, or
// with one only at its end, gives an empty text.
std::string fh_extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Reads year, month, day, hour, minute and second from the first 14 characters and ignores the
// rest: "20240515143000" is 15 May 2024, 14:30:00.
bool fh_parse_stamp(const std::string& stamp, SYSTEMTIME* st) {
  if (stamp.size() < 14) return false;
  // Checked before number runs, since stoi throws on a piece that does not start with a number.
  for (size_t i = 0; i < 14; ++i)
    if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  const auto number = [&stamp](size_t at, size_t length) { return std::stoi(stamp.substr(at, length)); };
  SYSTEMTIME parsed{};
  parsed.wYear = static_cast<WORD>(number(0, 4));
  parsed.wMonth = static_cast<WORD>(number(4, 2));
  parsed.wDay = static_cast<WORD>(number(6, 2));
  parsed.wHour = static_cast<WORD>(number(8, 2));
  parsed.wMinute = static_cast<WORD>(number(10, 2));
  parsed.wSecond = static_cast<WORD>(number(12, 2));
  // Through the tick form, which refuses impossible fields and gives the
  // weekday.
  FILETIME ticks;
  if (date::systemtime_to_filetime(&parsed, &ticks) < 0) return false;
  return date::filetime_to_systemtime(&ticks, st) >= 0;
}

// The zero padding makes text order equal date order, which fh_entry_passes and fh_store_dates
// rely on. The remainders keep each field within its width, so the ten characters fit the buffer.
std::string fh_iso_of(const SYSTEMTIME& st) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  return text;
}

// The weekday and the time stay 0, so the result must not be used where wDayOfWeek counts.
SYSTEMTIME fh_day(int year, int month, int day) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  return st;
}

// Zero days leaves the date alone; fh_range_dates needs that for a week that starts today.
SYSTEMTIME fh_minus(SYSTEMTIME st, int days) {
  if (days > 0) date::subtract_days(&st, days);
  return st;
}

std::string fh_picture(const SYSTEMTIME& st, const char* picture) {
  char text[128] = "";
  date::date_to_string(st, picture, text);
  return text;
}

// Quotes are escaped too, so the result fits a double-quoted attribute as well as element text.
// Each input character is handled once, so the "&" of an added entity is not escaped again.
void fh_append_pcdata(std::string* out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      default: *out += c;
    }
  }
}

// Missing parameters and failed lookups both give an empty text, which callers take as "use the
// default". The extra byte holds the terminator.
std::string fh_parameter(const char* parameters, const char* name, int size) {
  std::vector<char> value(static_cast<size_t>(size) + 1);
  if (parameters == nullptr || xString::get_parameter_value(parameters, name, value.data(), size + 1, ";") < 0)
    return {};
  return value.data();
}

// The mask is a comma-separated list of which one pattern has to match: "*.htm, *.txt" accepts
// "a.txt" on the second. Blanks around a pattern are dropped and empty pieces skipped, so a mask
// of commas alone matches nothing, unlike an empty mask.
bool fh_mask_passes(const std::string& mask, const std::string& name) {
  if (mask.empty()) return true;
  size_t at = 0;
  while (at <= mask.size()) {
    size_t end = mask.find(',', at);
    if (end == std::string::npos) end = mask.size();
    std::string one = mask.substr(at, end - at);
    one.erase(0, one.find_first_not_of(' '));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    // is_wild_match_nc reports a match with 0, the reverse of is_wild_list_match as
    // fh_entry_passes uses it.
    if (!one.empty() && xString::is_wild_match_nc(name.c_str(), one.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}

frame_window_s* fh_frame() { return static_cast<frame_window_s*>(support::app()->frame); }

edit_manager* fh_edit_manager() {
  auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
  return edit_manager::is_valid_class(manager) ? manager : nullptr;
}

// Has no null tests of its own; the callers check the frame and its callback first.
int fh_frame_open(const char* path, int file_type, int reserved) {
  frame_window_s* frame = fh_frame();
  return frame->open_file_callback(path, file_type, reserved);
}

// Asks 7110 about a path that did not open and removes it on Yes.
void fh_offer_removal(const char* path) {
  std::string folder, name;
  fh_split(path, &folder, &name);
  // The question shows the name alone, but the removal needs the full path as the history holds
  // it.
  if (mb::query_yes_no(file_tools::instance(), history_messages::REMOVE_FROM_HISTORY, name.c_str()) == mb::IDYES)
    file::fhl_delete_file(path);
}

// ERROR_EOD tells the callers that no window has the file and they should open it. Other results,
// failures included, end their work.
int fh_show_open(const char* path) {
  if (fh_edit_manager() == nullptr) return ERROR_EOD;
  edit_access access;
  if (!access.is_file_open(path)) return ERROR_EOD;
  return access.show_window(path);
}

}  // namespace

// One set for the whole process, so filters stay in force from one use to the next until they are
// changed or cleared.
fh_filters_s& fh_filters() {
  static fh_filters_s filters;
  return filters;
}

// Clears the five filter texts only; range_choice keeps its value.
void fh_clear_filters(fh_filters_s* filters) {
  filters->before.clear();
  filters->after.clear();
  filters->types.clear();
  filters->contains.clear();
  filters->folder.clear();
}

std::string fh_iso_date(const std::string& time_stamp) {
  SYSTEMTIME st;
  return fh_parse_stamp(time_stamp, &st) ? fh_iso_of(st) : std::string();
}

int fh_is_url(const std::string& path) {
  // A scheme is a letter and then letters, digits, "+", "-" or "." before
  // ":"; one letter is a drive.
  size_t i = 0;
  if (path.empty() || !std::isalpha(static_cast<unsigned char>(path[0]))) return 0;
  while (i < path.size() && (std::isalnum(static_cast<unsigned char>(path[i])) || path[i] == '+' || path[i] == '-' ||
                             path[i] == '.'))
    ++i;
  return (i >= 2 && i < path.size() && path[i] == ':') ? 1 : 0;
}

// An entry has to pass every filter that is set; an empty filter is not applied.
bool fh_entry_passes(const fh_item_s& item, const fh_filters_s& filters) {
  if (!filters.before.empty() || !filters.after.empty()) {
    const std::string day = fh_iso_date(item.time_stamp);
    // With either date filter set, an entry whose stamp cannot be read is left out instead of
    // being treated as old or new.
    if (day.empty()) return false;
    // Both limits are inclusive, so equal before and after dates select that single day.
    if (!filters.before.empty() && day > filters.before) return false;
    if (!filters.after.empty() && day < filters.after) return false;
  }
  if (!filters.types.empty() && !xString::is_wild_list_match(fh_lower(item.path).c_str(), fh_lower(filters.types).c_str()))
    return false;
  if (!filters.contains.empty() && fh_lower(item.path).find(fh_lower(filters.contains)) == std::string::npos)
    return false;
  if (!filters.folder.empty()) {
    std::string folder, name;
    fh_split(item.path, &folder, &name);
    // Folders compare as the file system does: with their case, either
    // delimiter standing for the other.
    const std::string wanted = fh_slashes(filters.folder);
    // A prefix comparison, so subfolders pass too. The closing delimiter that fh_folder_choices
    // leaves on its folders keeps "C:/docs/" from also taking "C:/docs2/".
    if (folder.empty() || fh_slashes(folder).compare(0, wanted.size(), wanted) != 0) return false;
  }
  return true;
}

// Builds four tab-separated columns: place, name, extension and time. The first character of the
// place is FH_URL_MARK for a URL, followed by the whole path, or a blank followed by the folder
// alone.
std::string fh_row_text(const fh_item_s& item) {
  std::string folder, name;
  fh_split(item.path, &folder, &name);
  std::string row;
  if (fh_is_url(item.path)) {
    row += static_cast<char>(FH_URL_MARK);
    row += item.path;
  } else {
    row += ' ';
    row += folder;
  }
  SYSTEMTIME st;
  row += '\t' + name + '\t' + fh_extension(name) + '\t';
  row += fh_parse_stamp(item.time_stamp, &st) ? fh_picture(st, "M d y h:i a") : std::string("(n/a)");
  return row;
}

std::string fh_filter_summary(const fh_filters_s& filters) {
  std::vector<std::string> items;
  if (!filters.before.empty()) items.push_back("before " + filters.before);
  if (!filters.after.empty()) items.push_back("after " + filters.after);
  if (!filters.types.empty()) items.push_back("type '" + filters.types + "'");
  if (!filters.contains.empty()) items.push_back("contains '" + filters.contains + "'");
  if (!filters.folder.empty()) items.push_back("path '" + filters.folder + "'");
  if (items.empty()) return {};
  std::string text = "Filters: ";
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
  return text;
}

// today must carry a correct wDayOfWeek, as the week ranges count back from it. Both results are
// inclusive days.
void fh_range_dates(int choice, const SYSTEMTIME& today, std::string* before, std::string* after) {
  const int weekday = today.wDayOfWeek;  // Sunday 0
  SYSTEMTIME b{}, a{};
  switch (choice) {
    case FH_RANGE_TODAY: b = a = today; break;
    case FH_RANGE_YESTERDAY: b = a = fh_minus(today, 1); break;
    case FH_RANGE_THIS_WEEK:
      b = today;
      // Weeks start on Sunday. For Wednesday 2024-05-15 the weekday is 3, which gives 2024-05-12;
      // on a Sunday it gives today.
      a = fh_minus(today, weekday);
      break;
    case FH_RANGE_LAST_WEEK:
      // Goes back to the Saturday before this week. From Wednesday 2024-05-15 that is 4 days, to
      // 2024-05-11, and 6 more days reach Sunday 2024-05-05.
      b = fh_minus(today, weekday + 1);
      a = fh_minus(b, 6);
      break;
    case FH_RANGE_THIS_MONTH:
      b = today;
      a = fh_day(today.wYear, today.wMonth, 1);
      break;
    case FH_RANGE_LAST_MONTH:
      // The day before the first of this month is the last of the previous one, whatever its
      // length and across a year's end: from January 2024 it is 2023-12-31, and the start becomes
      // 2023-12-01.
      b = fh_minus(fh_day(today.wYear, today.wMonth, 1), 1);
      a = fh_day(b.wYear, b.wMonth, 1);
      break;
    case FH_RANGE_THIS_YEAR:
      b = today;
      a = fh_day(today.wYear, 1, 1);
      break;
    case FH_RANGE_LAST_YEAR:
      b = fh_day(today.wYear - 1, 12, 31);
      a = fh_day(today.wYear - 1, 1, 1);
      break;
    // Any other choice means no date limits, so both texts are emptied.
    default:
      before->clear();
      after->clear();
      return;
  }
  *before = fh_iso_of(b);
  *after = fh_iso_of(a);
}

int fh_type_filter_text(const std::string& input, std::string* filter) {
  std::string text = input.substr(0, FH_TYPES_SIZE);
  text.erase(0, text.find_first_not_of(' '));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || text[0] == '(') {
    filter->clear();
    return 0;
  }
  // Completes a bare extension: "txt" becomes "*txt" here and "*.txt" on the next line, while
  // ".txt" is complete after this step.
  if (text.find('*') == std::string::npos) text.insert(0, "*");
  if (text.size() < 2 || (text[1] != '.' && text.find('.') == std::string::npos)) text.insert(1, ".");
  // The refusal is a message number, and the caller's filter is left unchanged.
  if (!xString::is_wild_string(text.c_str())) return history_messages::TYPE_NOT_WILD;
  *filter = text;
  return 0;
}

int fh_store_dates(const std::string& before, const std::string& after, int choice, fh_filters_s* filters) {
  // The texts compare as dates because they are "yyyy-mm-dd". An empty side is an open end and
  // cannot conflict; on a conflict nothing is stored, the range choice included.
  if (!before.empty() && !after.empty() && before < after) return history_messages::DATES_OVERLAP;
  filters->range_choice = choice;
  filters->before = before;
  filters->after = after;
  return 0;
}

std::string fh_path_state(const std::string& path) {
  platform::file_status status;
  if (platform::fs_status(fh_slashes(path).c_str(), &status)) return "(OK)";
  char text[40];
  // Shows the low 16 bits of the last error, so error 2 reads "(Not Available 2)". It has to be
  // read before another system call can replace it.
  std::snprintf(text, sizeof text, "(Not Available %d)", static_cast<int>(win_error::get_last() & 0xFFFF));
  return text;
}

std::vector<std::string> fh_type_choices(const std::vector<fh_item_s>& items, bool edgar) {
  std::vector<std::string> choices = {"*.htm;*.html;*.txt", edgar ? "*.pqp" : "*.kvf"};
  if (edgar) choices.push_back("*.xfr");
  for (const char* fixed : {"*.pdf;*.pcf", "*.xml", "*.xds", "*.cx;*.ms", "*.jpg;*.jpeg;*.gif;*.png;*.bmp", FH_SEPARATOR})
    choices.push_back(fixed);
  std::set<std::string> seen;
  for (const fh_item_s& item : items) {
    std::string folder, name;
    fh_split(item.path, &folder, &name);
    const std::string extension = fh_lower(fh_extension(name));
    // insert reports whether the extension is new, so "A.TXT" and "b.txt" add one "*.txt", in the
    // order first met. Only extensions are compared, so a type from the fixed list can appear
    // again below the separator.
    if (!extension.empty() && seen.insert(extension).second) choices.push_back("*." + extension);
  }
  return choices;
}

std::vector<std::string> fh_folder_choices(const std::vector<fh_item_s>& items) {
  std::vector<std::string> folders;
  std::set<std::string> seen;
  for (const fh_item_s& item : items) {
    if (fh_is_url(item.path)) continue;
    std::string folder, name;
    fh_split(item.path, &folder, &name);
    // Folders are compared exactly, so spellings that differ in case or delimiter stay separate
    // choices.
    if (!folder.empty() && seen.insert(folder).second) folders.push_back(folder);
  }
  return folders;
}

std::string fh_time_cell(const std::string& time_stamp, const SYSTEMTIME& now) {
  SYSTEMTIME st;
  if (!fh_parse_stamp(time_stamp, &st)) return "(n/a)";
  // subtract_dates takes a pointer to a non-const date, so it gets a copy of now.
  SYSTEMTIME today = now;
  int days = 0;
  date::subtract_dates(&today, &st, &days);
  days = days < 0 ? -days : days;
  // The further away the day, the more of the date is shown: the time alone for the same day, the
  // weekday up to 6 days, month and day within the same year, and the year otherwise. The sign was
  // dropped above, so a stamp later than now is treated alike.
  const char* picture = days == 0 ? "h:i a" : days <= 6 ? "D h:i a" : now.wYear == st.wYear ? "M d h:i a" : "M d y h:i a";
  return fh_picture(st, picture);
}

int fh_history_as_html(const std::vector<fh_item_s>& items, const char* parameters, const SYSTEMTIME& now,
                       xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  std::string columns = fh_parameter(parameters, "Columns", FH_COLUMNS_SIZE);
  if (columns.empty()) columns = "fl";
  int size = 0;
  const std::string size_text = fh_parameter(parameters, "Size", 16);
  // atoi gives 0 for text without a leading number and max lifts negative values to 0; a size of 0
  // lets no entry through.
  if (!size_text.empty()) size = std::max(0, std::atoi(size_text.c_str()));
  const std::string mask = fh_parameter(parameters, "Mask", FH_MASK_SIZE);
  const std::string class_name = fh_parameter(parameters, "Class", FH_CLASS_SIZE);
  const std::string cell = "<td style=\"border-bottom: 1px solid black\">";
  std::string html = "<table";
  if (!class_name.empty()) {
    html += " class=\"";
    fh_append_pcdata(&html, class_name);
    html += '"';
  }
  html += ">\n";
  int rows = 0;
  for (const fh_item_s& item : items) {
    // rows counts only entries that passed the mask, so Size limits the rows written and not the
    // entries looked at.
    if (rows >= size) break;
    std::string folder, name;
    fh_split(item.path, &folder, &name);
    if (!fh_mask_passes(mask, name)) continue;
    html += "<tr>";
    for (size_t i = 0; i < columns.size(); ++i) {
      switch (columns[i]) {
        case 'f':
          html += cell;
          // An "a" straight after "f" turns the name into a link and is consumed here. "fal" gives
          // a linked name and a time; an "a" anywhere else falls to the default case and adds no
          // cell.
          if (i + 1 < columns.size() && columns[i + 1] == 'a') {
            ++i;
            html += "<a href=\"";
            fh_append_pcdata(&html, "file://" + item.path);
            html += "\">";
            fh_append_pcdata(&html, name);
            html += "</a>";
          } else {
            fh_append_pcdata(&html, name);
          }
          html += "</td>";
          break;
        case 'g': html += cell + "&nbsp;&nbsp;</td>"; break;
        case 'l':
          html += cell;
          fh_append_pcdata(&html, fh_time_cell(item.time_stamp, now));
          html += "</td>";
          break;
        default: break;
      }
    }
    html += "</tr>\n";
    ++rows;
  }
  if (rows == 0) html += "<tr>" + cell + "(No Entries)</td></tr>\n";
  html += "</table>\n";
  return pool->append_string(html.c_str(), static_cast<int>(html.size())) < 0 ? ERROR_MEMORY : 0;
}

// Reports no errors: a missing settings file, an empty history and a failed read all give an empty
// list. get_file_history_as_html tells them apart from success by its result.
std::vector<fh_item_s> fh_history_items() {
  std::vector<fh_item_s> items;
  // Without a settings file there is no history to read.
  if (support::app()->ini_name[0] == 0) return items;
  int count = file::fhl_get_array_size();
  if (count <= 0) return items;
  std::vector<file::fhl_entry_s> entries(static_cast<size_t>(count));
  if (file::fhl_get_array(entries.data(), &count, file::FHL_ORDER_TABLE) < 0) return items;
  // count was handed to fhl_get_array by pointer, so the loop goes by its value after the call. A
  // null filename becomes an empty text, because a std::string must not be built from null.
  for (int i = 0; i < count; ++i)
    items.push_back({entries[static_cast<size_t>(i)].time_stamp,
                     entries[static_cast<size_t>(i)].filename ? entries[static_cast<size_t>(i)].filename : ""});
  return items;
}

int get_file_history_as_html(xStringPool* pool, const char* parameters) {
  if (support::app()->ini_name[0] == 0) return ERROR_EOD;
  int count = file::fhl_get_array_size();
  if (count <= 0) return ERROR_EOD;
  std::vector<file::fhl_entry_s> entries(static_cast<size_t>(count));
  if (const int copied = file::fhl_get_array(entries.data(), &count, file::FHL_ORDER_TABLE); copied < 0) return copied;
  std::vector<fh_item_s> items;
  for (int i = 0; i < count; ++i) {
    const file::fhl_entry_s& entry = entries[static_cast<size_t>(i)];
    items.push_back({entry.time_stamp, entry.filename ? entry.filename : ""});
  }
  // The time is taken once and passed in, so all rows are measured against the same moment.
  SYSTEMTIME now{};
  FILETIME ticks;
  date::unix_to_filetime(static_cast<int>(std::time(nullptr)), &ticks);
  date::filetime_to_systemtime(&ticks, &now);
  return fh_history_as_html(items, parameters, now, pool);
}

int open_file_from_history_list(int id) {
  frame_window_s* frame = fh_frame();
  // fh_frame_open calls through the frame unchecked, so the frame and the callback must be
  // verified here, before the entry is looked up.
  if (frame == nullptr || frame->menu_object == nullptr || frame->open_file_callback == nullptr ||
      fh_edit_manager() == nullptr) {
    mb::internal("file_tools::open_file_from_history_list", 1, -1);
    return ERROR_CONDITION;
  }
  char path[FH_PATH_SIZE] = "";
  if (const int found = frame->menu_object->get_file_history_menu_entry(id, path); found < 0) return found;
  if (const int shown = fh_show_open(path); shown != ERROR_EOD) return shown;
  const int opened = fh_frame_open(path, 0, 0);
  if (opened >= 0) {
    // Only a successful open records the path in the history again; bringing an open window to the
    // front returns earlier and does not.
    file::fhl_add_file(path);
    return 0;
  }
  // These two results return before the removal question, so the entry stays in the history. A
  // detail of 32 below does the same.
  if (opened == ERROR_CANCEL || opened == static_cast<int>(0x82100000u)) return opened;
  const int detail = opened & 0xFFFF;
  if (detail == 32) return ERROR_FILE | 32;
  fh_offer_removal(path);
  // The result does not depend on the answer about removal. A detail of 2 comes back as ERROR_FILE
  // | 2; without a detail the original code is passed on.
  return detail == 0 ? opened : (ERROR_FILE | detail);
}

int fh_open_chosen(const char* path, fh_open_file open) {
  if (path == nullptr || *path == 0 || open == nullptr) return ERROR_PARAMETER;
  if (const int shown = fh_show_open(path); shown != ERROR_EOD) return shown;
  const int opened = open(path, 0, 0);
  if (opened >= 0) return 0;
  // Compares the top byte only, so a code such as 0x82100000 goes back to the caller without a
  // removal question.
  if ((static_cast<uint32_t>(opened) & 0xFF000000u) == 0x82000000u) return opened;
  if ((opened & 0xFFFF) != 32) fh_offer_removal(path);
  // A failed open that gets this far still counts as handled and returns 0, unlike
  // open_file_from_history_list, which returns the error.
  return 0;
}

void fh_set_dialog_runner(fh_dialog_runner runner) { fh_runner = runner; }

int open_history(const char* template_name) {
  frame_window_s* frame = fh_frame();
  if (frame == nullptr || frame->open_file_callback == nullptr || fh_edit_manager() == nullptr) {
    mb::internal("file_tools::open_history", 1, -1);
    return ERROR_CONDITION;
  }
  const fh_dialog_runner runner = fh_runner != nullptr ? fh_runner : fh_default_dialog_runner();
  std::string chosen;
  // A negative result ends the command before anything is opened. Otherwise the runner must have
  // filled chosen, since fh_open_chosen refuses an empty path with ERROR_PARAMETER.
  if (const int asked = runner(template_name, &chosen); asked < 0) return asked;
  return fh_open_chosen(chosen.c_str(), fh_frame_open);
}
