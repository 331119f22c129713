// The profile-file engine: a settings file is parsed into lines, looked up
// without case, and written back whole (CR LF) through an atomic replace.
#include "Platform/profile_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

enum class line_kind { other, heading, entry };

struct profile_line {
  std::string text;  // as read, without its line break
  line_kind kind = line_kind::other;
  std::string name;  // section name or key, trimmed
  std::string value;  // entry value, trimmed
};

typedef std::vector<profile_line> profile_lines;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && is_blank(text[first])) first++;
  while (last > first && is_blank(text[last - 1])) last--;
  return text.substr(first, last - first);
}

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

profile_line classify(std::string text) {
  profile_line line;
  line.text = std::move(text);
  std::string trimmed = trim(line.text);
  if (!trimmed.empty() && trimmed[0] == '[') {
    size_t close = trimmed.find(']');
    line.kind = line_kind::heading;
    line.name = trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  size_t equals = trimmed.find('=');
  if (equals != std::string::npos) {
    line.kind = line_kind::entry;
    line.name = trim(trimmed.substr(0, equals));
    line.value = trim(trimmed.substr(equals + 1));
  }
  return line;
}

// Reads and parses a file; a missing file is an empty one (false, last
// error 2), an unreadable one is an error (false, last error set).
bool load(const char* file, profile_lines* lines, bool* missing) {
  lines->clear();
  *missing = false;
  std::string text;
  if (!read_whole_file(file, &text, PROFILE_MAX_FILE_SIZE)) {
    *missing = win_error::get_last() == win_error::file_not_found;
    return false;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') stop--;
    lines->push_back(classify(text.substr(start, stop - start)));
    start = end + 1;
  }
  return true;
}

bool save(const char* file, const profile_lines& lines) {
  std::string text;
  for (const profile_line& line : lines) {
    text += line.text;
    text += "\r\n";
  }
  return write_file_atomic(file, text.data(), text.size());
}

// The heading's index, or -1.
long find_section(const profile_lines& lines, const std::string& section) {
  for (size_t i = 0; i < lines.size(); i++)
    if (lines[i].kind == line_kind::heading && same_name(lines[i].name, section)) return static_cast<long>(i);
  return -1;
}

// One past the section's last line (the next heading or the end).
size_t section_end(const profile_lines& lines, long heading) {
  size_t i = static_cast<size_t>(heading) + 1;
  while (i < lines.size() && lines[i].kind != line_kind::heading) i++;
  return i;
}

long find_key(const profile_lines& lines, long heading, const std::string& key) {
  size_t end = section_end(lines, heading);
  for (size_t i = static_cast<size_t>(heading) + 1; i < end; i++)
    if (lines[i].kind == line_kind::entry && same_name(lines[i].name, key)) return static_cast<long>(i);
  return -1;
}

// Where a new entry goes: after the section's last non-empty line, so the
// blank lines before the next heading stay before it.
size_t insertion_point(const profile_lines& lines, long heading) {
  size_t end = section_end(lines, heading);
  while (end > static_cast<size_t>(heading) + 1 && trim(lines[end - 1].text).empty()) end--;
  return end;
}

uint32_t copy_value(const std::string& value, char* buffer, uint32_t size) {
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return static_cast<uint32_t>(n);
}

// A NUL-separated list ended by an empty entry; cut lists end in two NULs
// and count size - 2, as the profile functions do.
uint32_t copy_list(const std::vector<std::string>& items, char* buffer, uint32_t size) {
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  size_t at = 0;
  for (const std::string& item : items) {
    if (at + item.size() + 2 > size) {
      size_t room = at <= size - 2 ? size - 2 - at : 0;
      memcpy(buffer + at, item.data(), room);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    memcpy(buffer + at, item.data(), item.size());
    at += item.size();
    buffer[at++] = 0;
  }
  buffer[at] = 0;
  if (at == 0 && size > 1) buffer[1] = 0;
  return static_cast<uint32_t>(at);
}

std::string unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

bool has_line_break(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool refuse(uint32_t code) {
  win_error::set_last(code);
  return false;
}

std::vector<std::string> section_names(const profile_lines& lines) {
  std::vector<std::string> names;
  for (const profile_line& line : lines)
    // An empty name would end the list early.
    if (line.kind == line_kind::heading && !line.name.empty()) names.push_back(line.name);
  return names;
}

std::vector<std::string> key_names(const profile_lines& lines, long heading) {
  std::vector<std::string> names;
  size_t end = section_end(lines, heading);
  for (size_t i = static_cast<size_t>(heading) + 1; i < end; i++)
    if (lines[i].kind == line_kind::entry && !lines[i].name.empty()) names.push_back(lines[i].name);
  return names;
}

// Section lines as GetPrivateProfileSection gives them: trimmed, blank and
// ';' comment lines left out.
std::vector<std::string> section_lines(const profile_lines& lines, long heading) {
  std::vector<std::string> result;
  size_t end = section_end(lines, heading);
  for (size_t i = static_cast<size_t>(heading) + 1; i < end; i++) {
    const profile_line& line = lines[i];
    if (line.kind == line_kind::entry) {
      result.push_back(line.name + "=" + line.value);
    } else {
      std::string text = trim(line.text);
      if (!text.empty() && text[0] != ';') result.push_back(text);
    }
  }
  return result;
}

}  // namespace

uint32_t profile_get_string(const char* section, const char* key, const char* default_value,
                            char* buffer, uint32_t size, const char* file) {
  if (!buffer || size == 0 || !file) {
    win_error::set_last(win_error::invalid_parameter);
    return 0;
  }
  profile_lines lines;
  bool missing = false;
  load(file, &lines, &missing);
  if (!section) {
    win_error::set_last(lines.empty() ? win_error::file_not_found : win_error::success);
    return copy_list(section_names(lines), buffer, size);
  }
  long heading = find_section(lines, trim(section));
  if (heading >= 0 && !key) {
    win_error::set_last(win_error::success);
    return copy_list(key_names(lines, heading), buffer, size);
  }
  long at = (heading >= 0 && key) ? find_key(lines, heading, trim(key)) : -1;
  if (at >= 0) {
    win_error::set_last(win_error::success);
    return copy_value(unquote(lines[static_cast<size_t>(at)].value), buffer, size);
  }
  std::string fallback = default_value ? default_value : "";
  while (!fallback.empty() && is_blank(fallback.back())) fallback.pop_back();
  uint32_t count = copy_value(fallback, buffer, size);
  win_error::set_last(win_error::file_not_found);
  return count;
}

bool profile_write_string(const char* section, const char* key, const char* value, const char* file) {
  if (!file || !file[0]) return refuse(win_error::invalid_parameter);
  if (!section) return key || value ? refuse(win_error::invalid_parameter) : true;
  std::string section_name = trim(section);
  std::string key_name = key ? trim(key) : std::string();
  std::string text = value ? trim(value) : std::string();
  if (has_line_break(section_name) || section_name.find(']') != std::string::npos ||
      has_line_break(key_name) || key_name.find('=') != std::string::npos ||
      (!key_name.empty() && key_name[0] == '[') || (key && key_name.empty()) || has_line_break(text))
    return refuse(win_error::invalid_parameter);

  settings_write_lock hold(file);
  profile_lines lines;
  bool missing = false;
  if (!load(file, &lines, &missing) && !missing) return false;
  long heading = find_section(lines, section_name);
  if (!key || !value) {
    // Deleting what is not there changes nothing and creates no file.
    if (heading < 0) return true;
    if (!key) {
      lines.erase(lines.begin() + heading, lines.begin() + static_cast<long>(section_end(lines, heading)));
    } else {
      long at = find_key(lines, heading, key_name);
      if (at < 0) return true;
      lines.erase(lines.begin() + at);
    }
    return save(file, lines);
  }
  if (heading < 0) {
    lines.push_back(classify("[" + section_name + "]"));
    heading = static_cast<long>(lines.size()) - 1;
  }
  long at = find_key(lines, heading, key_name);
  if (at >= 0) {
    // The key keeps the spelling it has in the file.
    lines[static_cast<size_t>(at)] = classify(lines[static_cast<size_t>(at)].name + "=" + text);
  } else {
    lines.insert(lines.begin() + static_cast<long>(insertion_point(lines, heading)),
                 classify(key_name + "=" + text));
  }
  return save(file, lines);
}

uint32_t profile_get_section(const char* section, char* buffer, uint32_t size, const char* file) {
  if (!buffer || size == 0 || !file || !section) {
    if (buffer && size) buffer[0] = 0;
    win_error::set_last(win_error::invalid_parameter);
    return 0;
  }
  profile_lines lines;
  bool missing = false;
  load(file, &lines, &missing);
  long heading = find_section(lines, trim(section));
  if (heading < 0) {
    win_error::set_last(win_error::file_not_found);
    return copy_list({}, buffer, size);
  }
  win_error::set_last(win_error::success);
  return copy_list(section_lines(lines, heading), buffer, size);
}

bool profile_write_section(const char* section, const char* data, size_t data_size, const char* file) {
  if (!data) return profile_write_string(section, nullptr, nullptr, file);
  if (!file || !file[0] || !section) return refuse(win_error::invalid_parameter);
  std::string section_name = trim(section);
  if (has_line_break(section_name) || section_name.find(']') != std::string::npos)
    return refuse(win_error::invalid_parameter);
  // Split the list; it must end in an empty entry within data_size.
  std::vector<profile_line> body;
  size_t at = 0;
  for (;;) {
    const void* end = memchr(data + at, 0, data_size - at);
    if (!end) return refuse(win_error::invalid_parameter);
    size_t length = static_cast<size_t>(static_cast<const char*>(end) - (data + at));
    if (length == 0) break;
    std::string line(data + at, length);
    profile_line parsed = classify(line);
    if (has_line_break(line) || parsed.kind == line_kind::heading) return refuse(win_error::invalid_parameter);
    body.push_back(std::move(parsed));
    at += length + 1;
    if (at >= data_size) return refuse(win_error::invalid_parameter);
  }

  settings_write_lock hold(file);
  profile_lines lines;
  bool missing = false;
  if (!load(file, &lines, &missing) && !missing) return false;
  long heading = find_section(lines, section_name);
  if (heading < 0) {
    lines.push_back(classify("[" + section_name + "]"));
    heading = static_cast<long>(lines.size()) - 1;
  }
  size_t first = static_cast<size_t>(heading) + 1;
  size_t last = insertion_point(lines, heading);
  lines.erase(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last));
  lines.insert(lines.begin() + static_cast<long>(first), body.begin(), body.end());
  return save(file, lines);
}

uint32_t profile_get_section_names(char* buffer, uint32_t size, const char* file) {
  return profile_get_string(nullptr, nullptr, nullptr, buffer, size, file);
}

}  // namespace platform
