// The page of a web session as the SGML tokenizer reads it: a list of
// items (tags and the text between them) that concatenate to the page, the
// elements found among the tags, and the browser's rules for filling
// controls and submitting forms over them.
#include "FrameWork/Objects/AFXViewer/ie_page.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/random.h"

namespace {

// Attribute tokens of the HTML vocabulary.
constexpr uint32_t PAGE_HA_ACTION = 0x30000069u, PAGE_HA_CHECKED = 0x3000007Fu, PAGE_HA_DISABLED = 0x30000099u,
                   PAGE_HA_ENCTYPE = 0x3000009Du, PAGE_HA_FORM = 0x300000A0u, PAGE_HA_HREF = 0x300000ACu,
                   PAGE_HA_ID = 0x300000B1u, PAGE_HA_METHOD = 0x300000CCu, PAGE_HA_MULTIPLE = 0x300000CEu,
                   PAGE_HA_NAME = 0x300000D0u, PAGE_HA_SELECTED = 0x3000013Fu, PAGE_HA_TYPE = 0x30000153u,
                   PAGE_HA_VALUE = 0x30000157u;

struct page_attribute_name {
  const char* name;
  uint32_t token;
};
constexpr page_attribute_name PAGE_ATTRIBUTES[] = {
    {"action", PAGE_HA_ACTION},   {"checked", PAGE_HA_CHECKED},   {"disabled", PAGE_HA_DISABLED},
    {"enctype", PAGE_HA_ENCTYPE}, {"form", PAGE_HA_FORM},         {"href", PAGE_HA_HREF},
    {"id", PAGE_HA_ID},           {"method", PAGE_HA_METHOD},     {"multiple", PAGE_HA_MULTIPLE},
    {"name", PAGE_HA_NAME},       {"selected", PAGE_HA_SELECTED}, {"type", PAGE_HA_TYPE},
    {"value", PAGE_HA_VALUE},
};

uint32_t page_attribute_token(const char* name) {
  for (const auto& a : PAGE_ATTRIBUTES)
    if (std::strcmp(a.name, name) == 0) return a.token;
  return 0;
}

std::string page_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string page_trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  return text.substr(a, b - a);
}

// The element name of a tag's text, in upper case ("/FORM" for a closing tag).
std::string page_tag_name(const std::string& text) {
  std::string name;
  size_t at = 1;
  if (at < text.size() && text[at] == '/') name += text[at++];
  while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '>' &&
         !(text[at] == '/' && !name.empty()))
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])));
  return name;
}

// Text with its character entities resolved, in the ANSI code page.
std::string page_decode(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  std::vector<char> out(text.size() + 1);
  const int written = character_entities::entities_to_string(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (written < 0 && (written & ERROR_OVERFLOW) != ERROR_OVERFLOW) return text;
  return std::string(out.data());
}

// The HTML form rule for field names in a multipart body.
std::string page_disposition_name(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

// A reference of the page resolved against its address, as a browser
// resolves links and form actions; empty when it cannot be.
std::string page_resolve(const std::string& base, const std::string& reference) {
  std::string plain = base.substr(0, base.find('#'));
  if (!reference.empty() && reference[0] == '#') return plain + reference;
  if (!reference.empty() && reference[0] == '?') return plain.substr(0, plain.find('?')) + reference;
  // The folder of the page: up to the last '/' of its path.
  std::string folder = plain.substr(0, plain.find('?'));
  const size_t authority = folder.find("://");
  const size_t path = folder.find('/', authority == std::string::npos ? 0 : authority + 3);
  if (path == std::string::npos) folder += '/';
  else folder.erase(folder.rfind('/') + 1);
  char target[4096] = {};
  int flags = 0;
  if (file::qualify_url(folder.c_str(), reference.c_str(), target, &flags, sizeof target) < 0 || (flags & QU_ERROR))
    return "";
  return target;
}

}  // namespace

ie_page::ie_page() = default;
ie_page::~ie_page() = default;

void ie_page::clear() {
  items.clear();
  elements.clear();
  forms.clear();
  page_url.clear();
  is_loaded = false;
}

int ie_page::load(const std::string& url, const std::string& text, bool utf_8) {
  clear();
  page_url = url;
  page_utf_8 = utf_8;
  if (!tags) {
    tags = std::make_unique<sgml_access>();
    if (const int result = tags->set_string(""); result < 0) return result;
  }
  sgml_access reader;
  if (const int result = reader.set_string(text.c_str()); result < 0) return result;
  reader.parse.set_keep_loaded_line(1);
  // One item is never longer than the page. Items are cut from the page
  // by their offsets, so that line ends stay where they were.
  std::vector<char> buffer(text.size() + 64);
  size_t consumed = 0;
  bool in_order = true;
  while (in_order && reader.parse.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) {
    int from = 0, to = 0;
    if (reader.parse.get_absolute_offset_start(&from) < 0 || reader.parse.get_absolute_offset_end(&to) < 0 ||
        from < static_cast<int>(consumed) || to < from || static_cast<size_t>(to) > text.size()) {
      in_order = false;
      break;
    }
    if (static_cast<size_t>(from) > consumed) items.push_back({text.substr(consumed, static_cast<size_t>(from) - consumed), false});
    items.push_back({text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                     reader.parse.item_type == SPI_TYPE_TAG});
    consumed = static_cast<size_t>(to);
  }
  if (in_order && consumed < text.size()) items.push_back({text.substr(consumed), false});
  // A page the tokenizer could not give back byte for byte keeps its text
  // as one item: it reads the same and has no elements.
  if (!in_order) items.assign(1, item_s{text, false});
  scan();
  is_loaded = true;
  return 0;
}

std::string ie_page::text() const {
  std::string out;
  for (const item_s& item : items) out += item.text;
  return out;
}

void ie_page::scan() {
  elements.clear();
  forms.clear();
  int open_form = -1, open_select = -1, open_textarea = -1, open_option = -1;
  auto end_option = [&](size_t at) {
    if (open_option >= 0) elements[static_cast<size_t>(open_option)].content_end = at;
    open_option = -1;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].tag) continue;
    const std::string name = page_tag_name(items[i].text);
    if (name.empty() || name[0] == '!' || name[0] == '?') continue;
    if (name[0] == '/') {
      const std::string closed = name.substr(1);
      if (closed == "FORM") open_form = -1;
      if (closed == "OPTION") end_option(i);
      if (closed == "SELECT") {
        end_option(i);
        open_select = -1;
      }
      if (closed == "TEXTAREA" && open_textarea >= 0) {
        elements[static_cast<size_t>(open_textarea)].content_end = i;
        open_textarea = -1;
      }
      continue;
    }
    const int index = static_cast<int>(elements.size());
    element_s element{i, name, open_form, -1, i + 1};
    if (name == "FORM") {
      forms.push_back(index);
      open_form = index;
      element.form = index;
    } else if (name == "OPTION") {
      end_option(i);
      element.select = open_select;
      open_option = index;
    } else if (name == "SELECT") {
      open_select = index;
    } else if (name == "TEXTAREA") {
      open_textarea = index;
    }
    elements.push_back(element);
  }
  end_option(items.size());
  if (open_textarea >= 0) elements[static_cast<size_t>(open_textarea)].content_end = items.size();
}

// ---- Attributes, through the SGML library's element ----

std::string ie_page::attribute(int element, const char* name, bool* present) const {
  if (present != nullptr) *present = false;
  const uint32_t token = page_attribute_token(name);
  if (token == 0 || element < 0 || element >= static_cast<int>(elements.size())) return "";
  sgml_element& tag = tags->element;
  if (tag.string_to_element(items[elements[static_cast<size_t>(element)].item].text.c_str()) < 0) return "";
  const std::string& source = items[elements[static_cast<size_t>(element)].item].text;
  std::vector<char> buffer(source.size() + 16);
  if (tag.get_parameter(token, buffer.data(), static_cast<int>(buffer.size())) < 0) return "";
  if (present != nullptr) *present = true;
  return page_decode(buffer.data());
}

bool ie_page::has_attribute(int element, const char* name) const {
  bool present = false;
  attribute(element, name, &present);
  return present;
}

int ie_page::rewrite(int element, const char* name, const char* value) {
  const uint32_t token = page_attribute_token(name);
  if (token == 0 || element < 0 || element >= static_cast<int>(elements.size())) return ERROR_PARAMETER;
  std::string& source = items[elements[static_cast<size_t>(element)].item].text;
  sgml_element& tag = tags->element;
  if (const int result = tag.string_to_element(source.c_str()); result < 0) return result;
  std::vector<char> buffer(source.size() * 2 + (value != nullptr ? std::strlen(value) * 8 : 0) + 256);
  if (value == nullptr) {
    if (tag.pull_parameter(token, buffer.data(), static_cast<int>(buffer.size())) < 0) return 0;  // not there
  } else if (*value == 0 && token != PAGE_HA_VALUE) {
    if (const int result = tag.set_parameter(token, PV_EMPTY); result < 0) return result;
  } else {
    if (const int result = tag.set_parameter(token, value); result < 0) return result;
  }
  if (const int result = tag.element_to_string(buffer.data(), static_cast<int>(buffer.size())); result < 0)
    return result;
  source = buffer.data();
  return 0;
}

std::string ie_page::content_text(int element) const {
  const element_s& e = elements[static_cast<size_t>(element)];
  std::string text;
  for (size_t i = e.item + 1; i < e.content_end && i < items.size(); ++i) text += items[i].text;
  return page_decode(text);
}

std::string ie_page::control_type(int element) const {
  const std::string type = page_lower(attribute(element, "type"));
  const std::string& tag = elements[static_cast<size_t>(element)].tag;
  if (tag == "BUTTON") return type.empty() ? "submit" : type;
  return type.empty() ? "text" : type;
}

// ---- Look-ups ----

namespace {

bool page_is_index(const char* name, size_t* index) {
  if (name == nullptr || *name == 0) return false;
  size_t value = 0;
  for (const char* p = name; *p; ++p) {
    if (*p < '0' || *p > '9' || value > 100000000) return false;
    value = value * 10 + static_cast<size_t>(*p - '0');
  }
  *index = value;
  return true;
}

}  // namespace

int ie_page::find_element(const char* name) const {
  if (name == nullptr || *name == 0) return -1;
  for (size_t i = 0; i < elements.size(); ++i) {
    const int e = static_cast<int>(i);
    if (attribute(e, "id") == name || attribute(e, "name") == name) return e;
  }
  size_t index = 0;
  if (page_is_index(name, &index) && index < elements.size()) return static_cast<int>(index);
  return -1;
}

int ie_page::find_form(const char* name) const {
  if (name == nullptr || *name == 0) return -1;
  for (size_t i = 0; i < forms.size(); ++i)
    if (attribute(forms[i], "id") == name || attribute(forms[i], "name") == name) return static_cast<int>(i);
  size_t index = 0;
  if (page_is_index(name, &index) && index < forms.size()) return static_cast<int>(index);
  return -1;
}

// ---- Filling controls ----

bool ie_page::is_input(int element) const {
  return element >= 0 && element < static_cast<int>(elements.size()) && elements[static_cast<size_t>(element)].tag == "INPUT";
}

int ie_page::set_value(int element, const char* text) {
  if (element < 0 || element >= static_cast<int>(elements.size())) return ERROR_PARAMETER;
  const std::string value = text != nullptr ? text : "";
  const element_s& e = elements[static_cast<size_t>(element)];
  if (e.tag == "TEXTAREA") {
    // The text becomes the area's content, escaped as element text.
    std::vector<char> escaped(value.size() * 10 + 16);
    if (character_entities::string_to_pcdata(value.c_str(), escaped.data(), static_cast<int>(escaped.size())) ==
        ERROR_OVERFLOW)
      return ERROR_OVERFLOW;
    const size_t first = e.item + 1, end = std::max(first, std::min(e.content_end, items.size()));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(first), items.begin() + static_cast<std::ptrdiff_t>(end));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(first), item_s{escaped.data(), false});
    scan();
    return 0;
  }
  if (e.tag == "SELECT") {
    // The option of that value (or text) is selected, the others not.
    int chosen = -1;
    for (size_t i = 0; i < elements.size() && chosen < 0; ++i) {
      if (elements[i].select != element) continue;
      bool has_value = false;
      const std::string own = attribute(static_cast<int>(i), "value", &has_value);
      if ((has_value ? own : page_trim(content_text(static_cast<int>(i)))) == value) chosen = static_cast<int>(i);
    }
    if (chosen < 0) return 0;
    for (size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].select != element) continue;
      const int result = rewrite(static_cast<int>(i), "selected", static_cast<int>(i) == chosen ? "" : nullptr);
      if (result < 0) return result;
    }
    return 0;
  }
  return rewrite(element, "value", value.c_str());
}

int ie_page::set_checked(int element, int state) {
  if (element < 0 || element >= static_cast<int>(elements.size())) return ERROR_PARAMETER;
  const element_s& e = elements[static_cast<size_t>(element)];
  if (state != 0 && e.tag == "INPUT" && control_type(element) == "radio") {
    // Checking an option button clears the others of its group.
    const std::string group = attribute(element, "name");
    for (size_t i = 0; i < elements.size(); ++i) {
      const int other = static_cast<int>(i);
      if (other == element || elements[i].tag != "INPUT" || elements[i].form != e.form) continue;
      if (control_type(other) != "radio" || attribute(other, "name") != group) continue;
      if (const int result = rewrite(other, "checked", nullptr); result < 0) return result;
    }
  }
  return rewrite(element, "checked", state != 0 ? "" : nullptr);
}

int ie_page::click(int element, request* out) {
  if (element < 0 || element >= static_cast<int>(elements.size())) return ERROR_PARAMETER;
  const element_s& e = elements[static_cast<size_t>(element)];
  if (e.tag == "A") {
    bool has_href = false;
    const std::string href = attribute(element, "href", &has_href);
    if (!has_href || page_lower(href).rfind("javascript:", 0) == 0) return 0;
    const std::string target = page_resolve(page_url, page_trim(href));
    if (target.empty()) return 0;
    *out = request{"GET", target.substr(0, target.find('#')), "", ""};
    return 1;
  }
  if (e.tag != "INPUT" && e.tag != "BUTTON") return 0;
  if (has_attribute(element, "disabled")) return 0;
  const std::string type = control_type(element);
  if (e.tag == "INPUT" && type == "checkbox") return set_checked(element, has_attribute(element, "checked") ? 0 : 1);
  if (e.tag == "INPUT" && type == "radio") return set_checked(element, 1);
  if (type != "submit" && type != "image") return 0;
  int form = -1;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i] == e.form) form = static_cast<int>(i);
  const std::string owner = attribute(element, "form");
  if (!owner.empty()) form = find_form(owner.c_str());
  if (form < 0) return 0;
  const int result = submit(form, element, out);
  return result < 0 ? result : 1;
}

// ---- Form submission ----

std::vector<ie_page::field> ie_page::form_data(int form, int submitter) const {
  std::vector<field> data;
  if (form < 0 || form >= static_cast<int>(forms.size())) return data;
  const int form_element = forms[static_cast<size_t>(form)];
  const std::string form_id = attribute(form_element, "id");
  for (size_t i = static_cast<size_t>(form_element) + 1; i < elements.size(); ++i) {
    const int e = static_cast<int>(i);
    const element_s& element = elements[i];
    if (element.tag != "INPUT" && element.tag != "TEXTAREA" && element.tag != "SELECT" && element.tag != "BUTTON")
      continue;
    bool has_owner = false;
    const std::string owner = attribute(e, "form", &has_owner);
    if (has_owner ? (form_id.empty() || owner != form_id) : element.form != form_element) continue;
    if (has_attribute(e, "disabled")) continue;
    const std::string name = attribute(e, "name");
    const std::string type = control_type(e);
    if (element.tag == "INPUT" && type == "image") {
      if (e != submitter) continue;
      const std::string prefix = name.empty() ? "" : name + ".";
      data.push_back({prefix + "x", "0"});
      data.push_back({prefix + "y", "0"});
      continue;
    }
    if (name.empty()) continue;
    if (element.tag == "TEXTAREA") {
      data.push_back({name, content_text(e)});
    } else if (element.tag == "SELECT") {
      const bool multiple = has_attribute(e, "multiple");
      int first = -1;
      bool any = false;
      for (size_t k = 0; k < elements.size(); ++k) {
        if (elements[k].select != e) continue;
        const int option = static_cast<int>(k);
        if (first < 0) first = option;
        if (!has_attribute(option, "selected") || (any && !multiple)) continue;
        any = true;
        bool has_value = false;
        const std::string value = attribute(option, "value", &has_value);
        data.push_back({name, has_value ? value : page_trim(content_text(option))});
      }
      if (!any && !multiple && first >= 0) {
        bool has_value = false;
        const std::string value = attribute(first, "value", &has_value);
        data.push_back({name, has_value ? value : page_trim(content_text(first))});
      }
    } else if (type == "submit") {
      if (e == submitter) data.push_back({name, attribute(e, "value")});
    } else if (type == "checkbox" || type == "radio") {
      if (!has_attribute(e, "checked")) continue;
      bool has_value = false;
      const std::string value = attribute(e, "value", &has_value);
      data.push_back({name, has_value ? value : "on"});
    } else if (type == "file") {
      data.push_back({name, "", true});
    } else if (type != "reset" && type != "button") {
      data.push_back({name, attribute(e, "value")});
    }
  }
  return data;
}

std::string ie_page::url_encode(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}

// Form text goes out in the page's own encoding.
std::string ie_page::encode_for_form(const std::string& text) const {
  if (!page_utf_8 || text.empty()) return text;
  std::vector<char> out(text.size() * 3 + 4);
  if (unicode::ansi_to_utf_8(text.c_str(), out.data(), static_cast<int>(out.size())) < 0) return text;
  return std::string(out.data());
}

int ie_page::submit(int form, int submitter, request* out) const {
  if (form < 0 || form >= static_cast<int>(forms.size())) return ERROR_PARAMETER;
  const int form_element = forms[static_cast<size_t>(form)];
  const std::string action = page_trim(attribute(form_element, "action"));
  const std::string target = action.empty() ? page_url : page_resolve(page_url, action);
  if (target.empty()) return ERROR_PARAMETER;
  const std::vector<field> data = form_data(form, submitter);
  const bool post = page_lower(attribute(form_element, "method")) == "post";
  const bool multipart = post && page_lower(page_trim(attribute(form_element, "enctype"))) == "multipart/form-data";
  std::string url = target;
  if (const size_t hash = url.find('#'); hash != std::string::npos) url.erase(hash);
  if (multipart) {
    std::string boundary = boundary_override;
    if (boundary.empty()) {
      uint8_t bytes[8] = {};
      platform::random_bytes(bytes, sizeof bytes);
      char text[64];
      std::snprintf(text, sizeof text, "----CadrelFormBoundary%02x%02x%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
                    bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
      boundary = text;
    }
    std::string body;
    for (const field& f : data) {
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
              page_disposition_name(encode_for_form(f.name)) + "\"";
      if (f.file) body += "; filename=\"\"\r\nContent-Type: application/octet-stream";
      body += "\r\n\r\n" + (f.file ? std::string() : encode_for_form(f.value)) + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    *out = request{"POST", url, "Content-Type: multipart/form-data; boundary=" + boundary, body};
    return 0;
  }
  std::string encoded;
  for (const field& f : data) {
    if (!encoded.empty()) encoded += '&';
    encoded += url_encode(encode_for_form(f.name)) + "=" + (f.file ? "" : url_encode(encode_for_form(f.value)));
  }
  if (post) {
    *out = request{"POST", url, "Content-Type: application/x-www-form-urlencoded", encoded};
  } else {
    if (const size_t query = url.find('?'); query != std::string::npos) url.erase(query);
    *out = request{"GET", url + "?" + encoded, "", ""};
  }
  return 0;
}
