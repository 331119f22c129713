// The lines of FTP LIST replies, Unix and DOS style, read into search data,
// and the size texts of the upload progress.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace ftp_listing {

using namespace date;

namespace {

const char* const months[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};

int month_number(const std::string& word) {
  if (word.size() != 3) return 0;
  std::string lower;
  for (char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (int i = 0; i < 12; ++i)
    if (lower == months[i]) return i + 1;
  return 0;
}

bool all_digits(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

bool to_filetime(int year, int month, int day, int hour, int minute, FILETIME* out) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  return systemtime_to_filetime(&st, out) == 0;
}

// The words of a line and where each begins, so that the name can keep its spaces.
struct words_s {
  std::vector<std::string> words;
  std::vector<size_t> starts;
};

words_s split(const std::string& line) {
  words_s out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    out.words.push_back(line.substr(start, i - start));
    out.starts.push_back(start);
  }
  return out;
}

bool set_name(const std::string& name, WIN32_FIND_DATAA* data) {
  if (name.empty() || name.size() >= sizeof data->cFileName) return false;
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

void set_size(uint64_t size, WIN32_FIND_DATAA* data) {
  data->nFileSizeHigh = static_cast<uint32_t>(size >> 32);
  data->nFileSizeLow = static_cast<uint32_t>(size);
}

// "Mon DD HH:MM" lies within the last year: the latest such date not more
// than a day after now.
bool unix_time(int month, int day, const std::string& clock, int64_t now, FILETIME* out) {
  int hour = 0, minute = 0, year = 0;
  if (clock.find(':') != std::string::npos) {
    if (std::sscanf(clock.c_str(), "%d:%d", &hour, &minute) != 2) return false;
    FILETIME now_time;
    qword_to_file_time(static_cast<uint64_t>(now) * 10000000ull + unix_epoch_ticks, &now_time);
    SYSTEMTIME today{};
    filetime_to_systemtime(&now_time, &today);
    year = today.wYear;
    if (!to_filetime(year, month, day, hour, minute, out)) return false;
    if (file_time_to_qword(*out) > file_time_to_qword(now_time) + 864000000000ull)
      return to_filetime(year - 1, month, day, hour, minute, out);
    return true;
  }
  if (!all_digits(clock)) return false;
  return to_filetime(std::atoi(clock.c_str()), month, day, 0, 0, out);
}

bool parse_unix(const std::string& line, int64_t now, WIN32_FIND_DATAA* data) {
  if (std::strchr("-dlbcps", line[0]) == nullptr || line.size() < 10) return false;
  words_s w = split(line);
  // The date is the first month name with a size before it and a day and a time after it.
  for (size_t i = 2; i + 3 < w.words.size(); ++i) {
    int month = month_number(w.words[i]);
    if (!month || !all_digits(w.words[i - 1]) || !all_digits(w.words[i + 1])) continue;
    if (!unix_time(month, std::atoi(w.words[i + 1].c_str()), w.words[i + 2], now, &data->ftLastWriteTime))
      continue;
    std::string name = line.substr(w.starts[i + 3]);
    if (line[0] == 'l') {
      size_t arrow = name.find(" -> ");
      if (arrow != std::string::npos) name.resize(arrow);
    }
    if (!set_name(name, data)) return false;
    data->dwFileAttributes = line[0] == 'd' ? 0x10u : 0x80u;
    if (line[2] != 'w') data->dwFileAttributes |= 0x01u;
    set_size(std::strtoull(w.words[i - 1].c_str(), nullptr, 10), data);
    return true;
  }
  return false;
}

// "MM-DD-YY  HH:MMAM  <DIR>|size  name"; two-digit years below 70 are 20xx.
bool parse_dos(const std::string& line, WIN32_FIND_DATAA* data) {
  words_s w = split(line);
  if (w.words.size() < 4) return false;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  char half[3] = {};
  if (std::sscanf(w.words[0].c_str(), "%d-%d-%d", &month, &day, &year) != 3) return false;
  if (std::sscanf(w.words[1].c_str(), "%d:%d%2s", &hour, &minute, half) < 2) return false;
  if (year < 100) year += year < 70 ? 2000 : 1900;
  if ((half[0] == 'P' || half[0] == 'p') && hour < 12) hour += 12;
  if ((half[0] == 'A' || half[0] == 'a') && hour == 12) hour = 0;
  if (!to_filetime(year, month, day, hour, minute, &data->ftLastWriteTime)) return false;
  if (w.words[2] == "<DIR>") {
    data->dwFileAttributes = 0x10u;
  } else {
    if (!all_digits(w.words[2])) return false;
    data->dwFileAttributes = 0x80u;
    set_size(std::strtoull(w.words[2].c_str(), nullptr, 10), data);
  }
  return set_name(line.substr(w.starts[3]), data);
}

}  // namespace

bool parse_line(const char* text, int64_t now, WIN32_FIND_DATAA* data) {
  if (text == nullptr || data == nullptr) return false;
  std::memset(data, 0, sizeof *data);
  std::string line(text);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty()) return false;
  bool found = line[0] >= '0' && line[0] <= '9' ? parse_dos(line, data) : parse_unix(line, now, data);
  if (!found) std::memset(data, 0, sizeof *data);
  else {
    data->ftCreationTime = data->ftLastWriteTime;
    data->ftLastAccessTime = data->ftLastWriteTime;
  }
  return found;
}

void size_text(uint64_t size, char* out) {
  static const struct {
    int shift;
    const char* unit;
  } units[] = {{40, "tb"}, {30, "gb"}, {20, "mb"}, {10, "kb"}};
  char number[32];
  const char* unit = " bytes";
  uint64_t value = size;
  for (const auto& u : units) {
    if (size >= (1ull << u.shift)) {
      value = size >> u.shift;
      unit = u.unit;
      break;
    }
  }
  std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(value));
  char commas[48];
  if (xString::number_with_comma(number, commas) < 0) std::strcpy(commas, number);
  std::snprintf(out, 64, "%s%s", commas, unit);
}

}  // namespace ftp_listing
