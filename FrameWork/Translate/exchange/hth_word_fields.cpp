// Word fields: the conditional comments Word writes around a field's
// instruction and result. Most fields keep their visible result; index
// entries, table-of-contents entries and conditions lose what they hold,
// check boxes become a bracketed mark, linked items and drawings are
// reported, and note references lose their brackets.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_field_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

const char* const hth_field_codes[] = {
    "advance", "ask", "author", "autonum", "autonumlgl", "autonumout", "autotext", "autotextlist", "barcode",
    "comments", "compare", "createdate", "data", "database", "date", "docproperty", "docvariable", "edittime",
    "filename", "filesize", "fillin", "ftnref", "eq", "=", "formcheckbox", "glossary", "gotobutton", "hyperlink",
    "if", "import", "include", "includepicture", "includetext", "index", "info", "keywords", "lastsavedby", "link",
    "listnum", "macrobutton", "mergefield", "mergerec", "mergeseq", "next", "nextif", "noteref", "numchars",
    "numpages", "numwords", "page", "pageref", "print", "printdate", "private", "quote", "rd", "refnum", "ref",
    "revnum", "savedate", "section", "sectionpages", "seq", "set", "shape", "skipif", "styleref", "subject",
    "symbol", "ta", "tc", "template", "time", "title", "toa", "toc", "useraddress", "userinitials", "username", "xe"};
constexpr int hth_field_code_count = static_cast<int>(sizeof hth_field_codes / sizeof hth_field_codes[0]);

int hth_field_code_of(const char* word) {
  for (int i = 0; i < hth_field_code_count; ++i)
    if (hth_equal_nc(word, hth_field_codes[i])) return i;
  return -1;
}

// The words of an instruction text: tags and runs of other characters,
// white space between them dropped.
std::vector<std::string> hth_field_words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++at;
      continue;
    }
    size_t end = at;
    if (c == '<') {
      end = text.find('>', at);
      end = end == std::string::npos ? text.size() : end + 1;
    } else {
      // Entities stay inside the word they are written in.
      while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n' &&
             text[end] != '<')
        ++end;
    }
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// 1 when an "mso-element:" of the text is followed by the name.
int hth_field_mso_element(const char* text, const char* name) { return html_to_html::ms_field_is_mso_element(text, name); }

void hth_field_copy(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

void hth_field_append(char* out, size_t size, const std::string& text) {
  const size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, "%s%s", used ? " " : "", text.c_str());
}

}  // namespace

int html_to_html::ms_field_is_mso_element(const char* text, const char* name) {
  if (!text || !name) return 0;
  for (const char* at = text; *at; ++at) {
    if (!hth_starts_with_nc(at, "mso-element:")) continue;
    const char* value = at + 12;
    while (*value == ' ') ++value;
    if (hth_starts_with_nc(value, name)) return 1;
  }
  return 0;
}

int html_to_html::parse_ms_field_has_content(int code) {
  if (code < 0 || code >= hth_field_code_count) return 1;
  const char* name = hth_field_codes[code];
  return std::strcmp(name, "formcheckbox") == 0 || std::strcmp(name, "includetext") == 0 ||
                 std::strcmp(name, "link") == 0
             ? 0
             : 1;
}

int html_to_html::ms_field_get_field_switch(const hth_ms_field_s* field, const char* name, char* value) {
  if (!field || !name) return ERROR_EOD;
  for (int i = 0; i < HTH_FIELD_ENTRIES; ++i) {
    if (!field->entries[i].name[0] || !hth_equal_nc(field->entries[i].name, name)) continue;
    if (value) std::strcpy(value, field->entries[i].value);
    return i;
  }
  return ERROR_EOD;
}

int html_to_html::parse_ms_field_begin(const char* comment, hth_ms_field_s* field) {
  // 1. A fresh record.
  *field = hth_ms_field_s{};
  field->code = -1;
  field_buffer.clear();
  field->result = &field_buffer;
  // 2. The comment's instruction text.
  std::string text = comment ? comment : "";
  if (text.compare(0, 23, "<!--[if supportFields]>") == 0) text.erase(0, 23);
  const size_t end = text.find("<![endif]-->");
  if (end != std::string::npos) text.resize(end);
  for (char& c : text)
    if (c == '\r') c = ' ';
  std::vector<std::string> words = hth_field_words(text);
  // 3. Bookmark spans and space runs.
  std::vector<std::string> kept;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (hth_starts_with_nc(word.c_str(), "<span ")) {
      if (hth_contains_nc(word.c_str(), "mso-bookmark:")) field->flags |= 0x10u;
      if (hth_contains_nc(word.c_str(), "mso-spacerun:") && hth_contains_nc(word.c_str(), "yes")) {
        i += 2;  // its content and its end tag
        continue;
      }
    }
    kept.push_back(word);
  }
  // 4. Tags and spaces before the instruction.
  size_t at = 0;
  for (; at < kept.size(); ++at) {
    const std::string& word = kept[at];
    if (word[0] == '<') {
      if (hth_field_mso_element(word.c_str(), "field-begin")) field->flags |= 0x1u;
      else if (hth_field_mso_element(word.c_str(), "field-end")) field->flags |= 0x2u;
      continue;
    }
    if (word == "&nbsp;" || word == "&#160;") continue;
    break;
  }
  if (at >= kept.size()) return 0;
  // 5. The code.
  field->code = hth_field_code_of(kept[at].c_str());
  hth_field_copy(field->code_word, sizeof field->code_word, kept[at]);
  hth_field_copy(field->entries[0].name, sizeof field->entries[0].name, kept[at]);
  ++at;
  // 6. Its arguments and switches, up to the next tag.
  int entry = 0;
  for (; at < kept.size() && kept[at][0] != '<'; ++at) {
    const std::string& word = kept[at];
    if (word[0] == '\\' && word.size() > 1) {
      if (++entry >= HTH_FIELD_ENTRIES) {
        at = kept.size();
        break;
      }
      hth_field_copy(field->entries[entry].name, sizeof field->entries[entry].name, word.substr(1));
      continue;
    }
    hth_field_append(field->entries[entry].value, sizeof field->entries[entry].value, word);
  }
  // 7. The rest: a separator, then the result.
  int spans = 0;
  for (; at < kept.size(); ++at) {
    const std::string& word = kept[at];
    if (word[0] == '<' && hth_field_mso_element(word.c_str(), "field-separator")) {
      field->flags |= 0x4u;
      field_buffer.clear();
      ++at;  // the separator span's end tag
      continue;
    }
    if (word[0] == '<' && hth_field_mso_element(word.c_str(), "field-end")) {
      field->flags |= 0x2u;
      continue;
    }
    if (hth_starts_with_nc(word.c_str(), "<span")) ++spans;
    if (hth_equal_nc(word.c_str(), "</span>")) {
      if (spans == 0) continue;
      --spans;
    }
    if (field_buffer.size() + word.size() + 1 >= HTH_FIELD_RESULT) {
      field->flags |= 0x10000u;
      break;
    }
    if (!field_buffer.empty()) field_buffer += ' ';
    field_buffer += word;
  }
  return 0;
}

int html_to_html::parse_ms_field_content(sgml_access* source, hth_ms_field_s* field) {
  char* item = source->get_item_buffer();
  if (std::strncmp(item, "<!--[if supportFields]>", 23) == 0 && std::strstr(item, "<![endif]-->")) return 0;
  sgml_parse_state_s start{};
  source->parse.save_position(&start);
  const int size = source->get_item_buffer_size();
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (hth_field_severe(read)) return read;
    if (read != 0) break;
    if (source->parse.item_type == SPI_TYPE_TAG && std::strncmp(item, "<!--[if", 7) == 0 &&
        std::strstr(item, "supportFields]>")) {
      if (ms_field_is_mso_element(item, "field-end")) {
        field->flags |= 0x2u;
        return 0;
      }
      break;
    }
    const char* text = source->parse.item_type == SPI_TYPE_SPACE ? " " : item;
    if (field_buffer.size() + std::strlen(text) >= HTH_FIELD_RESULT) {
      field->flags |= 0x10000u;
      continue;
    }
    field_buffer += text;
  }
  source->parse.restore_position(&start);
  field->flags |= 0x20000u;
  return 0;
}

int html_to_html::ms_field_load_code_set(sgml_access* source, std::string* buffer, size_t limit) {
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    if (buffer->size() + std::strlen(item) >= limit) return ERROR_SYNTAX;
    *buffer += item;
    if (std::strstr(item, "mso-element:") && ms_field_is_mso_element(item, "field-end")) return 0;
  }
}

int html_to_html::ms_field_parse_checkbox(const char* text, hth_ms_checkbox_s* box) {
  *box = hth_ms_checkbox_s{};
  box->state = -1;
  const char* begin = text ? std::strstr(text, "<w:data>") : nullptr;
  const char* end = begin ? std::strstr(begin, "</w:data>") : nullptr;
  if (!begin || !end) return ERROR_SYNTAX;
  begin += 8;
  std::vector<unsigned char> bytes;
  auto nibble = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  int digits = 0;
  for (const char* at = begin; at + 1 < end && digits < 500; at += 2, digits += 2) {
    const int high = nibble(at[0]), low = nibble(at[1]);
    if (high < 0 || low < 0) return ERROR_SYNTAX;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  auto word = [&](size_t at) { return at + 1 < bytes.size() ? bytes[at] | (bytes[at + 1] << 8) : -1; };
  if (bytes.size() < 14 || !(word(0) == 0xFFFF || word(2) == 0xFFFF) || bytes[4] != 0x65) return ERROR_SYNTAX;
  const size_t length = bytes[10];
  if (length > 32 || 14 + 2 * length + 1 >= bytes.size()) return ERROR_SYNTAX;
  for (size_t i = 0; i < length && i < sizeof box->name - 1; ++i) {
    const int unit = word(12 + 2 * i);
    box->name[i] = unit >= 255 || unit <= 0 ? '?' : static_cast<char>(unit);
  }
  box->state = word(14 + 2 * length);
  return 0;
}

int html_to_html::ms_field_process_checkbox(sgml_access* source, std::string* mark) {
  std::string text;
  const int loaded = ms_field_load_code_set(source, &text, 4096);
  if (loaded == ERROR_SYNTAX) {
    *mark = "[&#164;]";
    return ERROR_SYNTAX | 7013;
  }
  if (loaded < 0) {
    *mark = "&#171;&#171; Premature End of File &#187;&#187;";
    return ERROR_SYNTAX | 7011;
  }
  hth_ms_checkbox_s box{};
  if (ms_field_parse_checkbox(text.c_str(), &box) == 0 && (box.state == 0 || box.state == 1)) {
    *mark = box.state == 1 ? "[X]" : "[_]";
    return 0;
  }
  *mark = "[&#164;]";
  return ERROR_SYNTAX | 7012;
}

int html_to_html::get_ms_note_reference(sgml_access* source, char* output) {
  output[0] = 0;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  const uint32_t anchor_end = (hth_token(source, "A") & 0x0FFFFFFFu) | 0x20000000u;
  bool special = false;
  int result = 0;
  std::string text;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (hth_field_severe(read)) return read;
    if (read != 0) break;
    if (source->parse.item_type == SPI_TYPE_TAG) {
      if (source->element.data.element == anchor_end) break;
      if (hth_contains_nc(item, "mso-special-character")) special = true;
      continue;
    }
    if (source->parse.item_type == SPI_TYPE_SPACE) continue;
    if (text.size() + std::strlen(item) >= 255) {
      result = ERROR_OVERFLOW;
      continue;
    }
    text += item;
  }
  if (special && text.size() >= 2 && text[0] == '[') {
    text.erase(0, 1);
    const size_t close = text.rfind(']');
    if (close != std::string::npos) text.erase(close, 1);
  }
  std::snprintf(output, 256, "%s", text.c_str());
  return result;
}

int html_to_html::capture_ms_field(sgml_access* source, hth_block_profile_s* profile) {
  hth_ms_field_s field{};
  const std::string comment = source->get_item_buffer();
  parse_ms_field_begin(comment.c_str(), &field);
  if (parse_ms_field_has_content(field.code) && (field.flags & 0x1u)) {
    const int read = parse_ms_field_content(source, &field);
    if (hth_field_severe(read)) return read;
  }
  // 3. Hidden parts of the result go.
  for (size_t at = field_buffer.find("display:none"); at != std::string::npos; at = field_buffer.find("display:none"))
    field_buffer.erase(at, 12);
  const char* code = field.code >= 0 ? hth_field_codes[field.code] : "";
  int result = 0;
  if (std::strcmp(code, "formcheckbox") == 0) {
    std::string mark;
    const int checked = ms_field_process_checkbox(source, &mark);
    if (hth_field_severe(checked) && (checked & 0xFFFFF) == 0) return checked;
    if (checked < 0) log_error(checked & 0xFFFFF);
    result = pass_text(source, mark.c_str());
  } else if (std::strcmp(code, "toc") == 0 && !(field.flags & 0x10u)) {
    // The whole field becomes a table; the capture has nothing left.
    const int written = parse_ms_toc_field(source, &field, profile);
    if (hth_field_severe(written) || (written < 0 && (written & HTH_DESTINATION_ERROR) == HTH_DESTINATION_ERROR))
      return written;
    return 2;
  } else if (std::strcmp(code, "index") == 0) {
    const int written = parse_ms_index_field(source, &field, profile ? profile->class_name : "");
    if (hth_field_severe(written) || (written < 0 && (written & HTH_DESTINATION_ERROR) == HTH_DESTINATION_ERROR))
      return written;
    return 2;
  } else if (std::strcmp(code, "link") == 0) {
    log_error(7014, field.entries[0].value);
  } else if (std::strcmp(code, "shape") == 0) {
    log_error(7023, field.code_word);
  } else if (std::strcmp(code, "advance") == 0 || std::strcmp(code, "if") == 0 || std::strcmp(code, "tc") == 0 ||
             std::strcmp(code, "xe") == 0) {
    field_buffer.clear();
  } else {
    // A result held inside the comment is read before what follows it.
    if (field.flags & 0x10000u) log_error(7021, field.code_word);
    if ((field.flags & 0x4u) && !field_buffer.empty() && source->parse.item_type == SPI_TYPE_TAG) {
      injection_text = field_buffer;
      source->parse.set_injection_buffer(injection_text.data());
    }
  }
  if (field.flags & 0x20000u) log_error(7022, field.code_word);
  return result;
}
