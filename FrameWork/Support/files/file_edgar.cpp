// The EDGAR rules: a filed document's name, and a hyperlink that may only
// reach filed material in the SEC's public archive. Both checks only read
// their input and write the message.
#include "FrameWork/Support/files/file_edgar.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Support/files/file_edgar_detail.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace file {
namespace {

// Guards the host text, which one thread may replace while another reads it. public_host does not
// lock for itself, so its callers must hold this first.
std::mutex host_lock;

// Set to the default on first use (with host_lock held), not at the
// program's start.
std::string& public_host() {
  static std::string host = edgar::default_host;
  return host;
}

// These tests compare plain ASCII ranges, so the program's locale can't change which names are
// accepted.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_alnum(char c) { return is_digit(c) || is_upper(c) || is_lower(c); }

void put_message(char* message, const char* text) {
  // A null message is allowed, so a caller may ask for the verdict only. Any other buffer must
  // hold EDGAR_MESSAGE_SIZE bytes; longer texts are cut.
  if (message) snprintf(message, EDGAR_MESSAGE_SIZE, "%s", text);
}

// A text longer than `limit` shows its first limit - 3 characters and "...".
std::string cut(const std::string& text, size_t limit) {
  // With a limit of 60, a text of 61 characters keeps 57 and the dots, 60 in all. A limit below 3
  // would wrap around.
  return text.size() > limit ? text.substr(0, limit - 3) + "..." : text;
}

// The whole reference shortened to 64 characters.
std::string shortened(const char* url) {
  char text[4096];
  snprintf(text, sizeof text, "%s", url);
  xString::trail_off(text, 64);
  return text;
}

// The message, " ('", the text and "')".
void finish(char* message, const std::string& base, const std::string& text) {
  put_message(message, (base + " ('" + text + "')").c_str());
}

bool in_list(const char* const* list, const std::string& extension, bool fold) {
  // The list ends with a null pointer. With `fold` case is ignored; without it the extension must
  // match exactly as listed.
  for (; *list; ++list)
    if (fold ? xString::detail::equal_no_case(*list, extension.c_str()) : extension == *list) return true;
  return false;
}

std::string extension_of(const std::string& name) {
  size_t dot = name.rfind('.');
  // The dot stays part of the extension and only the last one counts: "a.b.htm" gives ".htm". A
  // name without a dot gives an empty text.
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Rules 2 to 4: the characters of the name; the broken rule's message, or
// empty.
std::string character_rules(const std::string& name, bool strict) {
  char text[EDGAR_MESSAGE_SIZE];
  // The first broken rule decides the message, so the order of the tests is also their priority.
  // The caller deals with an empty name before coming here.
  if (!is_alnum(name[0])) return edgar::msg_first;
  if (strict && !is_lower(name[0])) return edgar::msg_first_strict;
  int periods = 0, dashes = 0, underbars = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    periods += c == '.';
    dashes += c == '-';
    underbars += c == '_';
    if (i == 0) continue;
    if (!is_alnum(c) && c != '-' && c != '.' && c != '_') {
      // The cast keeps the printed code positive for bytes above 127: 0xE9 shows as 233, where a
      // signed char would give -23.
      snprintf(text, sizeof text, edgar::msg_character, c, int(static_cast<unsigned char>(c)));
      return text;
    }
    if (strict && is_upper(c)) return edgar::msg_upper;
  }
  // The counts are judged after the loop, so a forbidden character anywhere is reported before too
  // many periods. "a.b.htm" has two periods and breaks only the strict form.
  if (strict && periods > 1) return edgar::msg_periods;
  if (strict && dashes > 1) return edgar::msg_dashes;
  if (strict && underbars > 1) return edgar::msg_underbars;
  return std::string();
}

// The accession folder's 18 digits in display form (10-2-6).
std::string dashed(const std::string& digits) {
  // "000123456724000012" becomes "0001234567-24-000012". The caller makes sure of the 18
  // characters first.
  return digits.substr(0, 10) + "-" + digits.substr(10, 2) + "-" + digits.substr(12);
}

}  // namespace

void set_edgar_public_host(const char* host) {
  std::lock_guard<std::mutex> hold(host_lock);
  public_host() = host ? host : edgar::default_host;
}

const char* get_edgar_public_host() {
  std::lock_guard<std::mutex> hold(host_lock);
  // The pointer leads into the shared text and holds only until the next set_edgar_public_host, so
  // callers copy it at once, as check_edgar_url does.
  return public_host().c_str();
}

int check_edgar_file_name(const char* name, char* message, int strict) {
  if (message) *message = 0;
  if (!name) return ERROR_PARAMETER;
  std::string text(name);
  std::string broken;
  if (text.size() > 32) broken = edgar::msg_length;
  else if (text.empty()) broken = edgar::msg_first;
  else broken = character_rules(text, strict != 0);
  // The extension is judged only when the length and the characters have passed, and its case does
  // not matter.
  if (broken.empty() && !in_list(edgar::document_extensions, extension_of(text), true)) broken = edgar::msg_extension;
  if (broken.empty()) return 0;
  put_message(message, broken.c_str());
  return ERROR_SYNTAX;
}

int is_edgar_archive(const char* name) {
  // The 24 characters are 20 of number and 4 of extension, as in "0001234567-24-000012.txt":
  // dashes at 10 and 13, digits elsewhere. Checking the length first keeps the indexing inside the
  // name.
  if (!name || strlen(name) != 24) return 0;
  for (int i = 0; i < 20; ++i) {
    bool dash = i == 10 || i == 13;
    if (dash ? name[i] != '-' : !is_digit(name[i])) return 0;
  }
  return xString::detail::equal_no_case(name + 20, ".txt") ? 1 : 0;
}

int check_edgar_url(const char* url, char* message, int* level) {
  if (message) *message = 0;
  if (level) *level = EDGAR_LEVEL_NONE;
  // A null or relative reference has no host to judge, so it passes with no message and the level
  // EDGAR_LEVEL_NONE.
  if (!url || !is_uri_scheme(url)) return 0;
  auto fail = [&](int at, const std::string& base, const std::string& text) {
    finish(message, base, text);
    if (level) *level = at;
    // Findings below EDGAR_LEVEL_INCOMPLETE still fill in the message and the level but return 0,
    // so a caller who wants to show them must look at the level and not just at the result.
    return at >= EDGAR_LEVEL_INCOMPLETE ? ERROR_SYNTAX : 0;
  };
  // 2, 3. Scheme and host.
  uri_components_s components{};
  get_uri_components(url, &components);
  std::string scheme = components.scheme;
  if (scheme != "http:" && scheme != "https:") return fail(EDGAR_LEVEL_ERROR, edgar::msg_scheme, cut(scheme, 60));
  std::string host = get_edgar_public_host();
  if (!xString::detail::equal_no_case(components.host, host.c_str())) {
    char base[EDGAR_MESSAGE_SIZE];
    snprintf(base, sizeof base, edgar::msg_host, host.c_str());
    return fail(EDGAR_LEVEL_ERROR, base, cut(components.host, 60));
  }
  // 4. The inline viewer's address names the document in its query.
  std::string path = components.path;
  // The viewer's query replaces the path, so the document it shows meets the same rules as a
  // direct link: "doc=/x/y.htm" is judged as "x/y.htm".
  if (path == "ix" && components.query[0]) {
    path = components.query;
    if (path.compare(0, 5, "doc=/") == 0) path.erase(0, 5);
  }
  // 5. Only the archive.
  if (path.compare(0, strlen(edgar::archive_prefix), edgar::archive_prefix) != 0) {
    char base[EDGAR_MESSAGE_SIZE];
    snprintf(base, sizeof base, edgar::msg_path, edgar::archive_prefix);
    return fail(EDGAR_LEVEL_ERROR, base, cut(path, 60));
  }
  size_t slash = path.rfind('/');
  std::string file_name = path.substr(slash + 1);
  std::string folders = path.substr(0, slash + 1);
  // The search starts before the folders' closing slash, which would otherwise be found itself.
  // "x/000123456724000012/a.htm" gives the last folder "000123456724000012/" and, without its
  // slash, the accession.
  size_t folder_start = folders.size() >= 2 ? folders.rfind('/', folders.size() - 2) : std::string::npos;
  std::string last_folder = folders.substr(folder_start == std::string::npos ? 0 : folder_start + 1);
  std::string accession = last_folder.empty() ? std::string() : last_folder.substr(0, last_folder.size() - 1);
  // 6. The file named.
  if (!file_name.empty()) {
    // The archive and index forms are tested before the general name rules so that each gets its
    // own warning.
    if (is_edgar_archive(file_name.c_str())) return fail(EDGAR_LEVEL_WARNING, edgar::msg_archive, cut(file_name, 63));
    if (accession.size() == 18 && xString::detail::equal_no_case(file_name.c_str(), (dashed(accession) + "-index.html").c_str()))
      return fail(EDGAR_LEVEL_WARNING, edgar::msg_index, shortened(url));
    // The name is held to the looser rules, so upper case and repeated periods pass. Its detailed
    // message is not asked for because the link has a message of its own.
    if (check_edgar_file_name(file_name.c_str(), nullptr, 0) != 0)
      return fail(EDGAR_LEVEL_ERROR, edgar::msg_noncompliant, cut(file_name, 63));
  }
  // 7 to 9. The accession folder and the kind of file.
  if (last_folder.size() != 19) return fail(EDGAR_LEVEL_INCOMPLETE, edgar::msg_incomplete, shortened(url));
  if (xString::detail::equal_no_case(file_name.c_str(), (accession + ".txt").c_str()))
    return fail(EDGAR_LEVEL_WARNING, edgar::msg_composite, shortened(url));
  // Case counts here, unlike in check_edgar_file_name, so an extension that passed there in
  // capitals can still end in the file-type warning.
  if (in_list(edgar::link_extensions, extension_of(file_name), false)) return 0;
  return fail(EDGAR_LEVEL_WARNING, edgar::msg_file_type, shortened(url));
}

}  // namespace file
