// The readers of the filer-management sign-in: values taken from the
// sign-in's addresses, a page's first link, the host check of every address
// the sign-in follows, and the sign-out form (see sec_filer_mgr.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "Modules/EDGAR/access/sec_filer_mgr.h"

namespace filer_mgr_pages {

namespace {

// Counts the terminating zero, so extract_value accepts at most 255 characters and refuses a
// longer value whole, whereas links and form values are cut to fit.
constexpr size_t FILER_MGR_VALUE_SIZE = 256;
constexpr size_t FILER_MGR_LINK_LIMIT = 511;
constexpr size_t FILER_MGR_FORM_VALUE_SIZE = 512;
// Longest address whose values are read: the sign-in's addresses are far
// shorter, and the expression's work stays small.
constexpr size_t FILER_MGR_ADDRESS_LIMIT = 4095;

// Tested against the extracted value as a whole, so one odd character refuses the value instead of
// shortening it to its good part.
const char VALUE_PATTERN[] = "^[a-z0-9-_\\.]+$";

// Changes only A to Z, whatever the locale is, and leaves bytes above 127 alone.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_text(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// A host as the address carries it: letters, digits, "-", "." and an
// optional ":port" of digits.
bool plain_authority(const std::string& host) {
  // Expects lowercase text, since a capital letter is refused here. A second colon falls into the
  // port and fails there, as does the "user:word@host" form. The port is checked for digits and
  // length, not for its range.
  if (host.empty()) return false;
  const size_t colon = host.find(':');
  const std::string name = host.substr(0, colon);
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  if (colon == std::string::npos) return true;
  const std::string port = host.substr(colon + 1);
  return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
}

std::string without_default_port(const std::string& host) {
  const size_t n = host.size();
  // "a.gov:443" becomes "a.gov", while "a.gov:8443" stays as it is because the colon is part of
  // the comparison.
  if (n > 4 && host.compare(n - 4, 4, ":443") == 0) return host.substr(0, n - 4);
  return host;
}

// One attribute of the current element; empty when it has none.
std::string form_attribute(sgml_access& access, uint32_t token) {
  // Token 0 means that the vocabulary gave no token for the attribute name. A value that does not
  // fit the buffer also reads as empty.
  if (!token) return "";
  char value[FILER_MGR_FORM_VALUE_SIZE * 2] = {};
  if (access.element.get_parameter(token, value, sizeof value) < 0) return "";
  return value;
}

// Tests presence only: the four-byte buffer is too small for most values, so an overflow still
// proves that the attribute is there.
bool has_attribute(sgml_access& access, uint32_t token) {
  if (!token) return false;
  char value[4] = {};
  const int result = access.element.get_parameter(token, value, sizeof value);
  return result >= 0 || result == ERROR_OVERFLOW;
}

// `name` must be given in lowercase, because only the element's own name is folded before the
// comparison.
bool element_named(dtd* vocabulary, uint32_t element, const char* name) {
  char text[64] = {};
  // A closing tag carries its element's token under another kind.
  const uint32_t start_tag = (element & ~TOKEN_KIND_MASK) | TOKEN_KIND_ELEMENT;
  if (vocabulary->token_to_element(start_tag, text) < 0) return false;
  return lower_text(text) == name;
}

void copy_form_value(char* out, const std::string& value) {
  std::snprintf(out, FILER_MGR_FORM_VALUE_SIZE, "%.*s", static_cast<int>(FILER_MGR_FORM_VALUE_SIZE - 1),
                value.c_str());
}

}  // namespace

bool extract_value(const char* address, const char* key, char* out) {
  out[0] = 0;
  if (!address || !key || std::strlen(address) > FILER_MGR_ADDRESS_LIMIT) return false;
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "^.+%s=([^&]+)(&.+)?$", key);
  const xString::trusted_regex* taking = xString::regex_trusted(pattern, 1);
  const xString::trusted_regex* checking = xString::regex_trusted(VALUE_PATTERN, 1);
  char value[FILER_MGR_ADDRESS_LIMIT + 1] = {};
  // Without a match the rewrite would leave the whole address, which a
  // plain word would pass as its own value.
  if (!taking || !checking || !xString::regex_match(taking, address)) return false;
  // The expression is anchored at both ends, so the rewrite replaces the entire address with the
  // captured value.
  if (!xString::regex_replace(taking, address, "$1", value, sizeof value)) return false;
  const size_t length = std::strlen(value);
  if (!length || length >= FILER_MGR_VALUE_SIZE || !xString::regex_match(checking, value)) return false;
  std::memcpy(out, value, length + 1);
  return true;
}

// Works on the raw text and not on parsed markup: the tag and attribute must be in lowercase, and
// character references in the link stay undecoded. An empty href gives false.
bool first_link(const std::string& page, std::string* link) {
  link->clear();
  size_t at = page.find("<a ");
  if (at == std::string::npos) return false;
  at = page.find("href=\"", at + 3);
  if (at == std::string::npos) return false;
  at += 6;
  const size_t end = page.find('"', at);
  if (end == std::string::npos || end == at) return false;
  *link = page.substr(at, std::min(end - at, FILER_MGR_LINK_LIMIT));
  return true;
}

bool split_allowed_address(const std::string& address, const char* const* hosts, int count, std::string* host,
                           std::string* rest) {
  if (lower_text(address.substr(0, 8)) != "https://") return false;
  // A backslash ends the host as well, because some URL readers treat it like a slash; an address
  // with one in that place is refused below.
  const size_t end = address.find_first_of("/?#\\", 8);
  const std::string authority = lower_text(address.substr(8, end == std::string::npos ? std::string::npos : end - 8));
  if (!plain_authority(authority)) return false;
  bool allowed = false;
  // Whole hosts are compared, so a listed "a.gov" does not admit "x.a.gov". Null and empty list
  // entries are skipped.
  for (int i = 0; i < count && !allowed; ++i)
    if (hosts[i] && hosts[i][0]) allowed = without_default_port(lower_text(hosts[i])) == without_default_port(authority);
  if (!allowed) return false;
  *host = authority;
  if (end == std::string::npos) *rest = "/";
  else if (address[end] == '\\') return false;
  else if (address[end] == '/') *rest = address.substr(end);
  else *rest = "/" + address.substr(end);
  // A fragment is for the client alone and is not part of an HTTP request, so it is cut off.
  const size_t hash = rest->find('#');
  if (hash != std::string::npos) rest->resize(hash);
  return true;
}

// Walks the page's tags in two states: looking for the sign-out form, then collecting its inputs.
// When ERROR_SYNTAX is returned some outputs may already be filled.
int logout_get_params(const char* page, char* authenticity_token, char* client_id, char* redirect_uri,
                      char* state) {
  char* outputs[4] = {authenticity_token, client_id, redirect_uri, state};
  for (char* out : outputs) out[0] = 0;
  static const char* const names[4] = {"authenticity_token", "client_id", "post_logout_redirect_uri", "state"};
  sgml_access access;
  if (access.set_string(page ? page : "") < 0) return ERROR_SYNTAX;
  dtd* vocabulary = access.get_dtd();
  if (!vocabulary) return ERROR_SYNTAX;
  // Starting from zero matters: a name that yields no token stays 0, which the attribute helpers
  // treat as absent.
  uint32_t action = 0, name = 0, value = 0;
  vocabulary->attribute_to_token("action", &action);
  vocabulary->attribute_to_token("name", &name);
  vocabulary->attribute_to_token("value", &value);
  access.parse.set_data_range(0, 0, -1, -1);
  bool in_form = false;
  for (;;) {
    if (access.parse.next_element() < 0) break;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t element = access.element.data.element;
    const uint32_t kind = element & TOKEN_KIND_MASK;
    if (!in_form) {
      if (kind == TOKEN_KIND_ELEMENT && element_named(vocabulary, element, "form") &&
          form_attribute(access, action) == "/openid_connect/logout")
        in_form = true;
      continue;
    }
    // Stopping at the form's end keeps inputs of later forms from overwriting the values.
    if (kind == TOKEN_KIND_CLOSING && element_named(vocabulary, element, "form")) break;
    if (kind != TOKEN_KIND_ELEMENT || !element_named(vocabulary, element, "input")) continue;
    // An input without a value attribute must not clear a value read earlier. When a name occurs
    // twice with values, the later one wins.
    if (!has_attribute(access, name) || !has_attribute(access, value)) continue;
    const std::string input = form_attribute(access, name);
    for (int i = 0; i < 4; ++i)
      if (input == names[i]) copy_form_value(outputs[i], form_attribute(access, value));
  }
  // An empty value counts as missing, so the sign-out is not attempted with a partial form.
  for (char* out : outputs)
    if (!out[0]) return ERROR_SYNTAX;
  return 0;
}

}  // namespace filer_mgr_pages
