// The mailbox's short HTML summary for a start page: the newest entries,
// coloured by mode and status, and whether mail is being checked.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"

namespace {

// The value of `key` in a "Key: value; Key: value;" text, or the default.
std::string summary_parameter(const char* text, const char* key, const char* fallback) {
  const std::string all = text ? text : "";
  const size_t key_size = std::strlen(key);
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find(';', at);
    if (end == std::string::npos) end = all.size();
    const std::string part = all.substr(at, end - at);
    const size_t colon = part.find(':');
    if (colon != std::string::npos) {
      std::string name = part.substr(0, colon);
      name.erase(0, name.find_first_not_of(" \t\r\n"));
      name.erase(name.find_last_not_of(" \t\r\n") + 1);
      if (name.size() == key_size && strncasecmp(name.c_str(), key, key_size) == 0) {
        std::string value = part.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t\r\n"));
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        return value;
      }
    }
    at = end + 1;
  }
  return fallback;
}

// Runs of blanks become one blank.
std::string summary_single_spaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

const char* summary_colour(const mail_entry_s& e) {
  const std::string key = summary_single_spaced(std::string(e.mode) + " - " + e.status);
  static const struct {
    const char* key;
    const char* colour;
  } colours[] = {{"LIVE - ACCEPTED", "#267F00"},   {"LIVE - DISSEMINATED", "#267F00"},
                 {"LIVE - SUSPENDED", "#9D0000"},  {"LIVE - XBRL Truncated", "#9D0000"},
                 {"TEST - ACCEPTED", "#0026FF"},   {"TEST - SUSPENDED", "#E98817"},
                 {"TEST - XBRL Truncated", "#E98817"}};
  for (const auto& c : colours) {
    if (strcasecmp(key.c_str(), c.key) == 0) return c.colour;
  }
  return "";
}

int64_t summary_date_key(const mail_entry_s& e) {
  SYSTEMTIME st;
  if (!mail_box_detail::read_entry_date(e.date, &st)) return -1;
  return ((((static_cast<int64_t>(st.wYear) * 13 + st.wMonth) * 32 + st.wDay) * 24 + st.wHour) * 60) + st.wMinute;
}

std::string summary_date_text(const mail_entry_s& e) {
  SYSTEMTIME st;
  if (!mail_box_detail::read_entry_date(e.date, &st)) return e.date;
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  const char* picture = "h:i a <\\BR>M d y";
  if (st.wYear == now.tm_year + 1900) {
    picture = (st.wMonth == now.tm_mon + 1 && st.wDay == now.tm_mday) ? "h:i a" : "h:i a <\\BR>M d";
  }
  char out[128] = {};
  date::date_to_string(st, picture, out);
  return out;
}

void summary_cell_colour(html_code& writer, const char* colour) {
  std::snprintf(writer.cell_style.color, sizeof writer.cell_style.color, "%s", colour);
}

}  // namespace

int mail_box::get_list_as_html(xStringPool* pool, const char* parameters) {
  if (!parameters || !parameters[0]) parameters = "Format: HTML; Size: 5;";
  if (strcasecmp(summary_parameter(parameters, "Format", "HTML").c_str(), "HTML") != 0) return ERROR_PARAMETER;
  int size = std::atoi(summary_parameter(parameters, "Size", "5").c_str());
  if (size <= 0) size = 5;
  const std::string table_class = summary_parameter(parameters, "Class", "").substr(0, 128);

  std::string note;
  if (list_time == 0) {
    {
      std::lock_guard<std::recursive_mutex> hold(lock);
      sec_man::get_filer_cik(cik);
    }
    note = "Unable to open mailbox.";
    if (open(0, 0, 1) == 0 && list_time != 0) {
      note.clear();
      save();
    }
  }
  std::vector<mail_entry_s> newest;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    const size_t take = std::min(entries.size(), static_cast<size_t>(size));
    newest.assign(entries.end() - static_cast<std::ptrdiff_t>(take), entries.end());
  }
  std::stable_sort(newest.begin(), newest.end(),
                   [](const mail_entry_s& a, const mail_entry_s& b) { return summary_date_key(a) > summary_date_key(b); });

  html_code writer;
  int rc = writer.default_html_setup(pool);
  if (rc < 0) return rc;
  std::snprintf(writer.table_class, sizeof writer.table_class, "%s", table_class.c_str());
  if ((rc = writer.table_open(100, 0, 0x38000003)) < 0) return rc;
  html_code::set_bottom_border(&writer.cell_style, 1, "black", 0);
  if ((rc = writer.table_row_open(0, nullptr, 0, 0, 0, 0)) < 0) return rc;
  static const char* const heads[] = {"Date", "", "Status", "", "File"};
  static const unsigned long widths[] = {32, 1, 34, 1, 32};
  for (int i = 0; i < 5; ++i) {
    if ((rc = writer.table_cell_write(heads[i], widths[i], 1, 0)) < 0) return rc;
  }
  if ((rc = writer.table_row_close()) < 0) return rc;

  html_code::set_bottom_border(&writer.cell_style, 1, "#808080", 0);
  for (const mail_entry_s& e : newest) {
    summary_cell_colour(writer, summary_colour(e));
    if ((rc = writer.table_row_open(0, nullptr, 0, 0, 0, 0)) < 0) return rc;
    const std::string status =
        summary_single_spaced(std::string(e.form_type) + " (" + e.mode + ") <BR>" + e.status);
    if ((rc = writer.table_cell_write(summary_date_text(e).c_str(), 0, 1, 0)) < 0) return rc;
    if ((rc = writer.table_cell_write("", 0, 1, 0)) < 0) return rc;
    if ((rc = writer.table_cell_write(status.c_str(), 0, 1, 0)) < 0) return rc;
    if ((rc = writer.table_cell_write("", 0, 1, 0)) < 0) return rc;
    if ((rc = writer.table_cell_open(0, 1, 0)) < 0) return rc;
    if (e.file[0]) {
      const char* slash = std::strrchr(e.file, '/');
      const char* back = std::strrchr(e.file, '\\');
      const char* name = std::max(slash ? slash + 1 : e.file, back ? back + 1 : e.file);
      rc = writer.link_write((std::string("file://") + e.file).c_str(), name);
    } else {
      rc = writer.write_string("Not Found");
    }
    if (rc < 0 || (rc = writer.table_cell_close()) < 0 || (rc = writer.table_row_close()) < 0) return rc;
  }
  summary_cell_colour(writer, "");
  if (newest.empty()) {
    writer.cell_style.borders[2] = hc_border_s{};
    if ((rc = writer.table_row_open(0, nullptr, 0, 0, 0, 0)) < 0) return rc;
    if ((rc = writer.table_cell_write("No messages", 0, 5, 0)) < 0) return rc;
    if ((rc = writer.table_row_close()) < 0) return rc;
  }
  html_code::set_bottom_border(&writer.cell_style, 1, "black", 0);
  const char* last = "Not Checking Mail";
  if (!note.empty()) {
    summary_cell_colour(writer, "#9D0000");
    last = note.c_str();
  } else if (running.load()) {
    summary_cell_colour(writer, "#267F00");
    last = "Mail Check Running";
  }
  if ((rc = writer.table_row_open(0, nullptr, 0, 0, 0, 0)) < 0) return rc;
  if ((rc = writer.table_cell_write(last, 0, 5, 0)) < 0) return rc;
  if ((rc = writer.table_row_close()) < 0) return rc;
  return writer.table_close() < 0 ? ERROR_FILE_EXTERNAL : 0;
}
