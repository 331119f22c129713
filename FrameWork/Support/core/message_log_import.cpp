// Reading a message log back from its XML form, from a file or a text, and
// copying the entries of one log into another.
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Reads the XML form of a log with a small forward reader and adds what it finds to the log, or
// copies entries straight from another log. A file is loaded into a pool and handed on as text;
// the reader then delivers tags and element texts, and the import walks content, meta, shared
// strings and entries in that fixed order. Absent sections are passed over. Both routes store
// through add_string, so the receiving log's limits and indentation apply, and entries added
// before a failure stay in the log.
constexpr int MAX_ATTRIBUTES = 12;
// Element text is read up to the longest text an entry holds, so that
// every exported entry reads back whole.
constexpr size_t MAX_ELEMENT_TEXT = 4095;

// Both parts are copies, and references in the value are already decoded.
struct xml_attribute {
  std::string name;
  std::string value;
};

// One object is reused from tag to tag: reading a tag resets the count, and attributes beyond it
// are leftovers of an earlier tag.
struct xml_tag {
  std::string name;  // after any namespace prefix; an end tag keeps its "/"
  xml_attribute attributes[MAX_ATTRIBUTES];
  int count = 0;

  // The first of two attributes with the same name wins. The pointer is good until the next tag is
  // read into this object; null means the attribute is absent, which differs from an empty value.
  const char* get(const char* wanted) const {
    for (int at = 0; at < count; ++at)
      if (attributes[at].name == wanted) return attributes[at].value.c_str();
    return nullptr;
  }
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

void append_code(uint32_t code, std::string& out) {
  // Codes below 256 become the byte itself, which brings back the 0x1F that the export writes as a
  // numeric reference. Higher ones go through the ANSI conversion, and those above 0xFFFF become a
  // question mark.
  if (code < 256) {
    out += static_cast<char>(code);
    return;
  }
  char byte = '?';
  if (code <= 0xFFFF) unicode::unicode_char_to_ansi(static_cast<char16_t>(code), &byte);
  out += byte;
}

// A numeric reference "&#123;" or "&#x7B;": its length, 0 when malformed.
size_t numeric_reference(const char* text, uint32_t* code) {
  // Starts behind the ampersand and the number sign. For &#x7B; the value runs 7, then 7 * 16 + 11
  // = 123, and the length returned is 6.
  size_t at = 2;
  int base = 10;
  if (text[at] == 'x' || text[at] == 'X') {
    base = 16;
    ++at;
  }
  uint64_t value = 0;
  size_t digits = 0;
  for (;; ++at, ++digits) {
    char c = text[at];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) break;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, so a long run of digits is refused before the value can overflow.
    if (value > 0x10FFFF) return 0;
  }
  if (digits == 0 || text[at] != ';') return 0;
  *code = static_cast<uint32_t>(value);
  return at + 1;
}

// Appends the character that the reference at text stands for; the bytes
// used. Anything that is not a complete reference is a plain '&'.
size_t decode_entity(const char* text, std::string& out) {
  uint32_t code = 0;
  if (text[1] == '#') {
    size_t length = numeric_reference(text, &code);
    // Only the ampersand is used up; the characters after it are then read as ordinary text, so
    // nothing of a malformed reference is lost.
    if (!length) {
      out += '&';
      return 1;
    }
    append_code(code, out);
    return length;
  }
  size_t name = 1;
  while (std::isalnum(static_cast<unsigned char>(text[name])) && name < 32) ++name;
  if (name == 1 || text[name] != ';') {
    out += '&';
    return 1;
  }
  int length = 0;
  // The table must recognise the whole name up to the semicolon; a match on a shorter part is
  // treated as plain text.
  if (character_entities::entity_to_dchar(text, &code, 0, &length) < 0 || static_cast<size_t>(length) != name + 1) {
    out += '&';
    return 1;
  }
  append_code(code, out);
  return name + 1;
}

// A forward reader of the tags and element texts of an XML text.
class xml_reader {
 public:
  // The text is not copied: it must end in a null byte and outlive the reader.
  explicit xml_reader(const char* text) : text(text), at(0) {}

  // The next start or end tag; false at the end of the text.
  bool next_tag(xml_tag& tag) {
    for (;;) {
      // Searching for the next bracket passes over character data, so a caller that wants an
      // element's text must call collect_text before asking for the next tag.
      const char* open = std::strchr(text + at, '<');
      if (!open) return false;
      at = static_cast<size_t>(open - text);
      if (skip_markup_declaration()) continue;
      read_tag(tag);
      return true;
    }
  }

  // Character data up to the next tag; true when that tag is "</entry>",
  // which is then passed.
  bool collect_text(std::string& out) {
    out.clear();
    while (text[at] && text[at] != '<') {
      if (text[at] == '&') {
        // Decoded into a separate string so that the length limit can be tested first. Text beyond
        // the limit is dropped, but reading goes on so that the end tag is still reached.
        std::string one;
        at += decode_entity(text + at, one);
        if (out.size() < MAX_ELEMENT_TEXT) out += one;
      } else {
        if (out.size() < MAX_ELEMENT_TEXT) out += text[at];
        ++at;
      }
    }
    // Remembers where the text stopped. If another tag than the entry's end follows, the reader
    // goes back there and the caller's next call to next_tag sees that tag.
    size_t kept = at;
    xml_tag tag;
    if (text[at] == '<' && next_tag(tag) && tag.name == "/entry") return true;
    at = kept;
    return false;
  }

 private:
  // Comments, processing instructions and declarations; true when passed.
  bool skip_markup_declaration() {
    const char* here = text + at;
    const char* end_mark = nullptr;
    // The comment mark is tested before the plain declaration, which it also begins with;
    // otherwise the first closing bracket inside a comment would end it.
    if (std::strncmp(here, "<!--", 4) == 0) end_mark = "-->";
    else if (std::strncmp(here, "<?", 2) == 0) end_mark = "?>";
    else if (std::strncmp(here, "<!", 2) == 0) end_mark = ">";
    else return false;
    const char* end = std::strstr(here + 2, end_mark);
    // One that is not closed takes the rest of the text, and next_tag then reports the end.
    at = end ? static_cast<size_t>(end - text) + std::strlen(end_mark) : std::strlen(text);
    return true;
  }

  std::string read_name() {
    size_t start = at;
    while (text[at] && !is_space(text[at]) && text[at] != '>' && text[at] != '/' && text[at] != '=') ++at;
    return std::string(text + start, at - start);
  }

  void skip_spaces() {
    while (is_space(text[at])) ++at;
  }

  std::string read_value() {
    std::string value;
    char quote = text[at];
    // A value without quotes is read like a name, up to white space, a slash, an equals sign or
    // the closing bracket.
    if (quote != '"' && quote != '\'') return read_name();
    ++at;
    while (text[at] && text[at] != quote) {
      if (text[at] == '&') {
        at += decode_entity(text + at, value);
      } else {
        value += text[at++];
      }
    }
    // At the end of the text there is no closing quote to pass, and moving on would leave the
    // text.
    if (text[at] == quote) ++at;
    return value;
  }

  void read_tag(xml_tag& tag) {
    tag.count = 0;
    ++at;  // '<'
    bool end_tag = text[at] == '/';
    if (end_tag) ++at;
    std::string full = read_name();
    // A namespace prefix is cut off, so log:entry and entry compare equal; for an end tag the
    // slash is put back in front.
    size_t colon = full.rfind(':');
    tag.name = (end_tag ? "/" : "") + (colon == std::string::npos ? full : full.substr(colon + 1));
    for (;;) {
      skip_spaces();
      if (!text[at]) return;
      if (text[at] == '>') {
        ++at;
        return;
      }
      // The slash of a self-closing tag is passed over, so such a tag looks like a start tag and
      // no end tag is reported for it.
      if (text[at] == '/') {
        ++at;
        continue;
      }
      std::string attribute = read_name();
      // An equals sign with no name before it gives an empty name; without this step the loop
      // would stay on it forever.
      if (attribute.empty()) {
        ++at;  // a stray character
        continue;
      }
      skip_spaces();
      std::string value;
      if (text[at] == '=') {
        ++at;
        skip_spaces();
        value = read_value();
      }
      // Further attributes are still parsed, to find the end of the tag, but not kept. An exported
      // entry has at most 11: type, indent, id, four numbers and four positions.
      if (tag.count < MAX_ATTRIBUTES) tag.attributes[tag.count++] = {attribute, value};
    }
  }

  const char* text;
  size_t at;
};

bool read_decimal(const char* text, int32_t* value) {
  if (!text) return false;
  const char* end = text + std::strlen(text);
  int32_t parsed = 0;
  auto [stop, error] = std::from_chars(text, end, parsed);
  // The whole text must be a number within 32 bits. A missing attribute, 12px or an overflow
  // leaves the value alone, so the caller's default stands.
  if (error != std::errc() || stop != end) return false;
  *value = parsed;
  return true;
}

// LogFlags: hexadecimal with an optional 0x; anything else leaves flags be.
void read_log_flags(const std::string& text, uint32_t* flags) {
  const char* digits = text.c_str();
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits += 2;
  // An empty text or a bare 0x counts as zero.
  if (!*digits) {
    *flags = 0;
    return;
  }
  uint64_t value = 0;
  for (const char* c = digits; *c; ++c) {
    int digit = *c >= '0' && *c <= '9' ? *c - '0'
                : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10
                : *c >= 'A' && *c <= 'F' ? *c - 'A' + 10
                                         : -1;
    // Returning before the assignment at the end keeps the old flags when a digit is bad or the
    // value exceeds 32 bits.
    if (digit < 0) return;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return;
  }
  *flags = static_cast<uint32_t>(value);
}

uint32_t type_from_xml_name(const char* text) {
  // A null text skips the loop, so a missing type and an unknown one both give 0.
  for (uint32_t type = 0; text && type <= 6; ++type)
    if (std::strcmp(text, log_type_xml_name(type)) == 0) return type;
  return 0;
}

log_entry_s entry_from_tag(const xml_tag& tag) {
  log_entry_s entry{};
  // For positions -1 means unknown, since 0 is a real line or column; the zeroed remainder stands
  // for none.
  entry.sx = entry.sy = entry.ex = entry.ey = -1;
  entry.type = type_from_xml_name(tag.get("type"));
  if (const char* id = tag.get("id")) support::copy_to_field(entry.id, sizeof entry.id, id);
  read_decimal(tag.get("target"), &entry.target);
  read_decimal(tag.get("page"), &entry.page);
  read_decimal(tag.get("field"), &entry.field);
  read_decimal(tag.get("value"), &entry.value);
  read_decimal(tag.get("x"), &entry.sx);
  read_decimal(tag.get("y"), &entry.sy);
  // The point form is tried first and the range form fills in when a part is missing. With sy 3
  // and ey 5 and no columns, both lines are set and both columns stay -1.
  if (entry.sx == -1 || entry.sy == -1) {
    read_decimal(tag.get("sx"), &entry.sx);
    read_decimal(tag.get("sy"), &entry.sy);
  }
  // An end is read whenever a start line is known: a range may have no columns.
  if (entry.sy != -1) {
    read_decimal(tag.get("ex"), &entry.ex);
    read_decimal(tag.get("ey"), &entry.ey);
  }
  return entry;
}

}  // namespace

int log::import_log_xml(const char* text) {
  if (!text) return ERROR_PARAMETER;
  int result = create_pool();
  if (result < 0) return result;
  // Entries change the log's indent for a moment, so the caller's value is kept to be put back at
  // the end.
  const int kept_indent = indent;
  xml_reader reader(text);
  xml_tag tag;
  std::string body;
  // Step 2: the content element.
  do {
    // A text with no content element is reported as ended; nothing has been taken from it by then.
    if (!reader.next_tag(tag)) return ERROR_EOD;
  } while (tag.name != "content");
  // The attributes fill in a target or name that is still empty, while the meta items below
  // replace whatever is there.
  if (const char* target = tag.get("target"); target && !*default_target) support::copy_to_field(default_target, PATH_SIZE, target);
  if (const char* log_name = tag.get("name"); log_name && !*name) support::copy_to_field(name, NAME_SIZE, log_name);
  bool more = reader.next_tag(tag);
  // Step 3: meta items.
  if (more && tag.name == "meta") {
    while ((more = reader.next_tag(tag)) && tag.name == "entry") {
      std::string key = tag.get("id") ? tag.get("id") : "";
      if (key.size() > 255) key.resize(255);
      reader.collect_text(body);
      if (key == "LogFlags") read_log_flags(body, &log_flags);
      else if (key == "LogName") support::copy_to_field(name, NAME_SIZE, body.c_str());
      else if (key == "DefaultTarget") support::copy_to_field(default_target, PATH_SIZE, body.c_str());
      else if (key == "BasePath") support::copy_to_field(base_path, PATH_SIZE, body.c_str());
    }
    // The offset added to the error tells which section was not closed properly: 1 for the meta
    // items, 2 for the shared strings.
    if (!more || tag.name != "/meta") return ERROR_SYNTAX + 1;
    more = reader.next_tag(tag);
  }
  // Step 4: shared strings in document order.
  if (more && tag.name == "sharedStrings") {
    while ((more = reader.next_tag(tag)) && tag.name == "entry") {
      reader.collect_text(body);
      int index = 0;
      // The id in the file is not read and the index is not used: strings get their numbers from
      // their order. The entries' field, value and target are later taken as they stand and rely
      // on this numbering.
      if ((result = set_shared_string(body.c_str(), &index)) < 0) return result;
    }
    if (!more || tag.name != "/sharedStrings") return ERROR_SYNTAX + 2;
    more = reader.next_tag(tag);
  }
  // Step 5: the entries.
  if (more && tag.name == "logEntries") {
    while (reader.next_tag(tag) && tag.name == "entry") {
      log_entry_s entry = entry_from_tag(tag);
      int32_t extra = 0;
      // Reset for each entry, so that one without an indent attribute does not inherit the
      // previous one's.
      indent = kept_indent;
      // The entry's indent comes on top of the log's own: with 2 in the log and 4 in the file it
      // is 6. A value outside 1 to 79 is ignored.
      if (read_decimal(tag.get("indent"), &extra) && extra >= 1 && extra <= 79) indent = kept_indent + extra;
      // An entry without its end tag stops the reading without an error; the entries before it
      // stay and the result is 0.
      if (!reader.collect_text(body)) break;
      result = add_string(&entry, body.c_str());
      // Leaves by break, not return, so that the indent is restored below. A result of 0, from an
      // entry dropped by a limit, does not stop the import.
      if (result < 0) break;
    }
  }
  indent = kept_indent;
  return result < 0 ? result : 0;
}

int log::import_log(const char* file_name) {
  if (!file_name || !*file_name) return ERROR_PARAMETER;
  xStringPool source("log");
  int result = source.append_from_file(file_name);
  if (result < 0) return result;
  if (source.get_pool_size() == 0) return ERROR_EOD;
  // The reader works directly on the pool's text, which lives until this call has returned.
  return import_log_xml(source.get_string_pointer(0));
}

int log::import_log(log* source) {
  if (!source) return ERROR_PARAMETER;
  // Copying a log into itself would lengthen the list that the loop below is walking, so it is
  // refused.
  if (source == this) {
    mb::internal("log::import_log", 1, -1);
    return ERROR_CONDITION;
  }
  if (source->entries.empty()) return ERROR_EOD;
  for (int index = 0; index < static_cast<int>(source->entries.size()); ++index) {
    log_entry_s entry;
    source->load_entry(static_cast<size_t>(index), &entry);
    // Field, value and target name the source's shared strings; here they
    // must name this log's own.
    int result = 0;
    for (int32_t* slot : {&entry.field, &entry.value, &entry.target}) {
      // The source's text must be fetched before the slot is cleared, because the slot holds the
      // index it is found by. A number that yields no text stays 0, and set_detail enters this
      // log's index for the others.
      const char* text = source->shared_string(*slot);
      *slot = 0;
      if (text != nullptr && (result = set_detail(slot, text)) < 0) return result;
    }
    result = add_string(&entry, source->get_message_pointer(index));
    if (result < 0) return result;
  }
  return 0;
}
