// Cookie and user-agent functions of group 15: one cookie's data, every
// cookie of a URL as a table, and the user-agent texts of the process.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/fn_strings/script_internet.h"
#include "FrameWork/Support/fn_strings/script_internet_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"

namespace {

constexpr int COOKIE_VALUE_SIZE = 1048575;
constexpr size_t COOKIE_LINE_LIMIT = 1048573;
constexpr size_t URL_UNITS = 511;
constexpr int AGENT_LIMIT = 255;  // 256 bytes with the terminator
constexpr const char* COLUMNS[sl_internet::COOKIE_COLUMNS] = {"Name",  "Value",   "Domain",      "Path",
                                                              "Flags", "Expires", "Expires Time"};

// An ANSI text widened unit by unit, cut to its first count characters.
std::u16string widen(const char* text, size_t count) {
  std::u16string out;
  for (size_t i = 0; text[i] && i < count; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
  return out;
}

}  // namespace

namespace sl_internet {

int cookie_rows(const char* text, size_t size, std::vector<cookie_row>* rows) {
  rows->clear();
  std::vector<std::string> lines;
  size_t start = 0;
  // The store's pool ends its lines with CR; LF and CR LF are taken too.
  while (start < size) {
    size_t end = start;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text + start, end - start);
    start = end + (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
  // The URL's line first, then seven lines a cookie; a cut last cookie
  // gives empty texts for the lines it lacks.
  for (size_t at = 1; at < lines.size(); at += COOKIE_COLUMNS) {
    cookie_row row;
    for (int column = 0; column < COOKIE_COLUMNS; ++column) {
      size_t line = at + static_cast<size_t>(column);
      if (line < lines.size() && lines[line].size() <= COOKIE_LINE_LIMIT) row[column] = lines[line];
    }
    rows->push_back(std::move(row));
  }
  return static_cast<int>(rows->size());
}

}  // namespace sl_internet

int script::http_get_cookie_value(sp_call_s* call) {
  int n = 0, error = 0;
  const char* url = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const char* name = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::unique_ptr<char[]> value(new char[COOKIE_VALUE_SIZE]);
  result = http::get_cookie(url, name, value.get(), COOKIE_VALUE_SIZE);
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, "");
  }
  return set_return_value(call, value.get());
}

int script::http_get_cookies(sp_call_s* call) {
  int n = 0;
  // 1. The URL and the name, each ANSI (widened) or wide.
  std::u16string url, name;
  bool named = false;
  if (is_base_type_wstring(call, n)) {
    int error = 0;
    url = get_parameter_as_wstring(call, &n, &error);
    if (error < 0) return error;
  } else {
    int error = 0;
    const char* text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    url = widen(text, URL_UNITS);
  }
  if (is_base_type_wstring(call, n) || is_base_type_astring(call, n)) {
    int error = 0;
    if (is_base_type_wstring(call, n)) {
      name = get_parameter_as_wstring(call, &n, &error);
    } else {
      const char* text = get_parameter_as_astring(call, &n, &error);
      if (error >= 0) name = widen(text, std::strlen(text));
    }
    if (error < 0) return error;
    named = true;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  // 2 and 3. The store's cookies as lines.
  xStringPool pool("HTTPGetCookies");
  result = http::save_cookies(&pool, url.c_str(), named ? name.c_str() : nullptr);
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_empty_cluster(call);
  }
  // 4 and 5. One row a cookie.
  std::vector<sl_internet::cookie_row> rows;
  int size = pool.get_pool_size();
  sl_internet::cookie_rows(size > 0 ? pool.get_string_pointer(0) : "", size > 0 ? static_cast<size_t>(size) : 0,
                           &rows);
  if (rows.empty()) {
    set_last_error(ERROR_EOD);
    set_last_error("No cookie information for URL");
    return set_empty_cluster(call);
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    if (row == 0 && (result = set_return_cluster_table_start(call, 0, sl_internet::COOKIE_COLUMNS)) < 0)
      return result;
    if ((result = set_return_cluster_table_row_start(call, static_cast<int>(row))) < 0) return result;
    for (int column = 0; column < sl_internet::COOKIE_COLUMNS; ++column) {
      const std::string& text = rows[row][column];
      if ((result = set_return_cluster_pair(call, COLUMNS[column], text.c_str(), 0)) < 0) return result;
    }
    if ((result = set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return set_return_cluster_table_end(call);
}

int script::http_set_user_agent(sp_call_s* call) {
  int n = 0;
  std::string agent;
  int result = string_copied(call, &n, AGENT_LIMIT, &agent);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // 1. The session opens on first use.
  result = internet::open_internet();
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, result);
  }
  // 2 and 3. The text in force for every later request.
  result = internet::set_agent_string(agent.c_str());
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, result);
  }
  return set_return_value(call, 0);
}

int script::http_get_user_agent(sp_call_s* call) {
  int n = 0, kind = 0;
  int result = get_optional_parameter(call, &n, &kind);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  switch (kind) {
    case 0: return set_return_value(call, internet::agent_string);
    case 1: return set_return_value(call, internet::masquerade_string);
    case 2: return set_return_value(call, internet::default_agent_string);
    default:
      set_last_error(ERROR_PARAMETER | 1);
      set_last_error("Invalid Type.");
      return set_return_value(call, "");
  }
}
