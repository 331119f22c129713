// The template file format: reading groups and items of one or more files
// into an index, listing them in a combo box, and writing the file anew.
#include "FrameWork/Collaboration/templates/ct_manager.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/win/controls.h"

namespace {

// As an int this is negative, so it cannot be taken for the 0 of success.
constexpr int WRITE_FAILED = static_cast<int>(0xC8000000u);
// Holds one CSV field with its terminator; copy_name later cuts a longer subject to the size of an
// entry's name.
constexpr int FIELD_SIZE = 256;
constexpr int COMBO = 205;

// Trailing blanks and control characters go, as the system's trim does.
std::string trimmed(const std::string& line) {
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\b' ||
                     line[end - 1] == '\n' || line[end - 1] == '\f' || line[end - 1] == '\r'))
    --end;
  return line.substr(0, end);
}

bool starts_with(const std::string& text, const char* head) { return text.compare(0, std::strlen(head), head) == 0; }

// Small letters count as capitals. A letter without a type gives 0x80000000, which differs from
// the -1 that stands before any prefix was read, so the two cases can be told apart.
int type_of_letter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  switch (letter) {
    case 'A': return CM_TYPE_NOTIFICATION;
    case 'C': return CM_TYPE_EVENT;
    case 'N': return CM_TYPE_NOTE;
    case 'T': return CM_TYPE_TASK;
    default: return static_cast<int>(0x80000000u);
  }
}

// The location of a prefix letter: E 1, U 2, P 3, F 4, T or C 5, else 0.
int location_of_letter(char letter) {
  // The lookup takes a string, so the letter is made into one of a single character. Its answer
  // wins when it is positive; C is decided here only when the lookup finds nothing.
  const char id[2] = {letter, 0};
  const int location = collaboration::get_location_from_id(id);
  if (location > 0) return location;
  return letter == 'C' || letter == 'c' ? CM_LOCATION_TEMPLATE : 0;
}

// A longer name is cut to 63 characters, and the result is always terminated.
void copy_name(char* out, const std::string& text) {
  std::snprintf(out, sizeof(template_entry::name), "%s", text.c_str());
}

// The group's name: the line without its "]", from the first blank on, with
// leading blanks skipped.
std::string group_name(const std::string& line) {
  // Every "]" goes, not only the last. "[Group:  Spaced ]]" gives "Spaced " with its trailing
  // blank, since the caller trimmed the line while the brackets still stood after it.
  // "[Group:NoBlank]" has no blank to start from and gives an empty name.
  std::string text;
  for (char c : line)
    if (c != ']') text += c;
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return {};
  size_t start = blank;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// The text after the first ": " with its leading blanks skipped, or false.
bool text_after_colon(const std::string& line, std::string* text) {
  // The blank is part of the mark, so the colons inside a time are passed over: in
  // "UT99000@2026-01-01T00:00:00: text" the first match is the one before "text".
  const size_t colon = line.find(": ");
  if (colon == std::string::npos) return false;
  size_t start = colon + 2;
  while (start < line.size() && line[start] == ' ') ++start;
  *text = line.substr(start);
  return true;
}

}  // namespace

std::string& custom_template_file() {
  // Created at the first call and returned by reference, so callers change the path by assigning
  // to the result.
  static std::string path;
  return path;
}

int& last_template_choice() {
  static int choice = 0;
  return choice;
}

int cm_ct_manager::append_file(const char* path) {
  if (path == nullptr || path[0] == 0) return ERROR_PARAMETER;
  // Binary mode hands the line ends over unchanged; append_text alone decides what ends a line.
  std::ifstream in(path, std::ios::binary);
  if (!in) return ERROR_FILE | 2;
  std::ostringstream text;
  text << in.rdbuf();
  append_text(text.str());
  return 0;
}

void cm_ct_manager::append_text(const std::string& text) {
  // Set even for an empty text, so has_lines tells that something was appended, not that the pool
  // holds characters.
  has_lines = true;
  // Every line ends with one LF in the pool, whatever the file used.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.append(text, at, end - at);
    lines += '\n';
    if (end < text.size()) {
      const char first = text[end];
      ++end;
      // Two different end characters in a row are one line end, two equal ones are two. "\r\n" and
      // "\n\r" each end one line, while "\n\n" ends a line and adds an empty one.
      if (end < text.size() && (text[end] == '\r' || text[end] == '\n') && text[end] != first) ++end;
    }
    at = end;
  }
}

int32_t cm_ct_manager::append_line(const std::string& line) {
  // Text is added only at the end, so the old size is where the new line will start, and the
  // position stays valid until the pool is released.
  const auto position = static_cast<int32_t>(lines.size());
  const bool unread = parsed_ < lines.size();
  append_text(line);
  // The read position moves past the new line only when nothing was waiting before it; otherwise
  // the move would also skip lines that read_templates has yet to see.
  if (!unread) parsed_ = lines.size();
  return position;
}

bool cm_ct_manager::line_at(int32_t position, std::string* text) const {
  // A position past the end fails here instead of reading outside the pool. A position inside a
  // line is accepted and gives the rest of that line.
  if (position < 0 || static_cast<size_t>(position) >= lines.size()) return false;
  const size_t end = lines.find('\n', static_cast<size_t>(position));
  *text = lines.substr(static_cast<size_t>(position), (end == std::string::npos ? lines.size() : end) - position);
  return true;
}

// Reading resumes at parsed_, and the location, type and section state carry over from the last
// call. Text appended later is therefore read as a continuation, and no line becomes an entry
// twice.
int cm_ct_manager::read_templates() {
  while (parsed_ < lines.size()) {
    const size_t position = parsed_;
    size_t end = lines.find('\n', parsed_);
    if (end == std::string::npos) end = lines.size();
    parsed_ = end + 1;
    const std::string line = trimmed(lines.substr(position, end - position));
    if (line.empty()) continue;
    // A new control section closes the group but leaves the location and type alone; they change
    // only when its Prefix line is read.
    if (line == "[Control]") {
      in_control_ = true;
      in_group_ = false;
      continue;
    }
    if (line[0] == '[') {
      // Any other section header ends both states first, so the lines below "[Other]" belong to no
      // group and are passed over.
      in_control_ = false;
      in_group_ = false;
      if (starts_with(line, "[Group:")) {
        template_entry entry;
        // The start of the untrimmed line in the pool, from which line_at can fetch it again.
        entry.line = static_cast<int32_t>(position);
        entry.location = location_;
        entry.kind = 0;
        entry.type = type_;
        copy_name(entry.name, group_name(line));
        entries.push_back(entry);
        in_group_ = true;
      }
      continue;
    }
    if (in_control_) {
      const size_t colon = line.find(": ");
      if (colon != std::string::npos && line.compare(0, colon, "Prefix") == 0) {
        size_t start = colon + 2;
        while (start < line.size() && line[start] == ' ') ++start;
        const std::string value = line.substr(start);
        // "UT" gives location 2 and the task type. A single letter sets the location and leaves
        // the type at 0x80000000. A Prefix line with nothing after it has lost its blank to
        // trimming, finds no ": " and keeps the earlier values.
        location_ = value.empty() ? 0 : location_of_letter(value[0]);
        type_ = value.size() < 2 ? static_cast<int>(0x80000000u) : type_of_letter(value[1]);
      }
      continue;
    }
    std::string text;
    if (!in_group_ || !text_after_colon(line, &text)) continue;
    csvString reader;
    reader.set_record(text.c_str());
    char field[FIELD_SIZE] = {};
    reader.get_field(field, FIELD_SIZE);
    // The first field is read only to get past it. Clearing the buffer keeps it from passing for
    // the second one when the record ends early; such an item has no subject and is skipped.
    field[0] = 0;
    reader.get_field(field, FIELD_SIZE);
    if (field[0] == 0) continue;
    template_entry entry;
    entry.line = static_cast<int32_t>(position);
    entry.location = location_;
    entry.kind = 1;
    entry.type = type_;
    copy_name(entry.name, field);
    entries.push_back(entry);
  }
  return 0;
}

int cm_ct_manager::fill_template_combo(HWND dialog) const {
  if (!has_lines) return ERROR_EOD;
  char custom[4096] = {};
  file::get_filename(custom_template_file().c_str(), custom, sizeof custom);
  // Each entry adds one string, in index order, so the strings are added in the same order as the
  // entries.
  for (const template_entry& entry : entries) {
    std::string text;
    if (entry.kind == 0) {
      switch (entry.location) {
        case CM_LOCATION_GLOBAL: text = "Group (Enterprise): "; break;
        case CM_LOCATION_USER: text = "Group (User): "; break;
        case CM_LOCATION_TEMPLATE: text = std::string("Group (Custom '") + custom + "'): "; break;
        default: text = "Group: "; break;
      }
    } else {
      text = "    ";
    }
    text += entry.name;
    win::SendDlgItemMessageA(dialog, COMBO, win::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return 0;
}

int cm_ct_manager::insert_template_entry(int position, const template_entry& entry, const char* line) {
  has_lines = true;
  if (position < 0) position = 0;
  // The upper limit is the size itself, which appends: position 99 in a list of one becomes 1.
  if (position > static_cast<int>(entries.size())) position = static_cast<int>(entries.size());
  template_entry added = entry;
  if (line != nullptr) added.line = append_line(line);
  entries.insert(entries.begin() + position, added);
  return position;
}

int cm_ct_manager::swap_template_entries(int i, int j) {
  const int count = static_cast<int>(entries.size());
  if (i < 0 || j < 0 || i >= count || j >= count || i == j) return static_cast<int>(0x80000000u);
  // Only the index entries change places. Their lines stay where they are in the pool, so the
  // stored positions remain right.
  std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
  return 0;
}

// The text is built in a local string and handed over at the end, so a failure leaves the caller's
// string as it was.
int cm_ct_manager::write_templates(std::string* out) const {
  if (prefix[0] == 0) {
    mb::internal("cm_ct_manager::write_templates", 1, -1);
    return WRITE_FAILED;
  }
  // Taken once, so the "Updated On" line and every item key carry the same time.
  char now[64] = {};
  date::date_to_string(now, date::DS_ISO_8601);
  char user[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(user, domain, display);
  std::string text = "[Control]\r\nPrefix: " + std::string(prefix) + "\r\n";
  if (name[0] != 0) text += "Name: " + std::string(name) + "\r\n";
  text += "Updated By: " + std::string(user) + "\r\nUpdated On: " + now + "\r\n";
  if (comment[0] != 0) text += "Comment: " + std::string(comment) + "\r\n";
  // Counts written items only; groups and removed entries leave no gap in the numbers.
  int number = FIRST_ITEM_NUMBER;
  for (const template_entry& entry : entries) {
    if (entry.kind == 0) {
      text += "\r\n[Group: " + std::string(entry.name) + "]\r\n";
    } else if (entry.kind == 1) {
      std::string line;
      if (!line_at(entry.line, &line)) {
        mb::internal("cm_ct_manager::write_templates", 1, -1);
        return WRITE_FAILED;
      }
      const size_t colon = line.find(": ");
      if (colon == std::string::npos) {
        mb::internal("cm_ct_manager::write_templates", 2, -1);
        return WRITE_FAILED;
      }
      char key[64];
      std::snprintf(key, sizeof key, "%2s%05d@%s: ", prefix, number++, now);
      // The old key up to the first ": " is dropped and a new one put in its place: with prefix
      // UT, "TT0@x: data" becomes "UT99000@", the time, ": " and "data".
      text += key + trimmed(line.substr(colon + 2)) + "\r\n";
    }
  }
  *out = text;
  return 0;
}

int cm_ct_manager::get_template_task(int index, cm_c_task_s* task) const {
  // The checks run from the pool to the index to the line, and the task is filled only after all
  // have passed.
  if (!has_lines) return CT_ERROR_NO_LINES;
  if (index < 0 || index >= static_cast<int>(entries.size())) return CT_ERROR_RANGE;
  const template_entry& entry = entries[static_cast<size_t>(index)];
  if (entry.kind != 1) return CT_ERROR_NOT_ITEM;
  std::string line, text;
  if (!line_at(entry.line, &line)) return CT_ERROR_UNREADABLE;
  // Trimming comes first, so a key with only blanks after its colon no longer holds ": " and gives
  // CT_ERROR_NO_TEXT.
  if (!text_after_colon(trimmed(line), &text)) return CT_ERROR_NO_TEXT;
  collaboration::task_string_to_data(text.c_str(), task);
  return 0;
}

void cm_ct_manager::release_template_pool() {
  has_lines = false;
  lines.clear();
  entries.clear();
  // The read position and section state go with the pool; an old position would skip the start of
  // the next text. The prefix, name and comment are kept.
  parsed_ = 0;
  location_ = 0;
  type_ = -1;
  in_group_ = in_control_ = false;
}
