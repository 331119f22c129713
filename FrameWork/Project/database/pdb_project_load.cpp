// The project file reader: lenient, it notes every structural problem in a
// flag word (and, given a log, as a log line with its position), reads what
// it can and succeeds while the data is recognisably a project.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_project_file.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/user_protection.h"

// Called once, from the initialiser in module(), so the strings are registered before the handle
// reaches a message call.
int register_project_file_strings(HINSTANCE module);

namespace {
// Only the address of this byte matters: it serves as a handle value that no other object shares.
// The content is not read.
const char project_file_module_mark = 0;
}  // namespace

HINSTANCE pdb_file::module() {
  // A local static is initialised on the first call only, even with several threads, so the
  // registration does not repeat.
  static const HINSTANCE instance = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&project_file_module_mark));
    register_project_file_strings(mark);
    return mark;
  }();
  return instance;
}

namespace {

using namespace pdb_file;

constexpr int ITEM_BUFFER_SIZE = 65536;
// The size of buffer that load_get_string expects from its callers, who pass no size of their own.
constexpr int TEXT_SIZE = 4096;
constexpr int TEXT_KEPT = 4094;  // a piece reaching this length is dropped
// Together with the terminator this fills the 256-byte buffers of file_entry_buffers exactly.
constexpr int FIELD_KEPT = 255;
// How far the text overload of load() looks for a '<' before it takes the input for base64.
constexpr size_t BASE64_PROBE = 500;

HINSTANCE messages() { return pdb_file::module(); }

// Tells text lengths from end and error codes: a length stays far below 0x01000000, while a
// negative result has its top bits set. Testing for < 0 alone would miss end codes that are
// positive.
bool is_end_code(int result) { return (static_cast<uint32_t>(result) & 0xFF000000u) != 0; }

// The code of the tag the parser read last. It changes with every next_item call, so whatever is
// needed from a tag has to be taken before reading on.
uint32_t current(const pdb_load_s* state) { return state->element->data.element; }
// Has to be asked before load_get_string, which moves past the tag. An empty element has no end
// tag, so callers must not wait for one.
bool is_empty_element(pdb_load_s* state) { return state->element->is_parameter_present(EMPTY_ELEMENT) == 1; }

char reference_byte(pdb_load_s* state, const char* item);

// An attribute's value, read from the tag as written (the tag the reader
// just read) and decoded as element text is: the SGML core decodes named
// references in values but leaves numeric ones, which would make a literal
// "&#" and a reference one. Falls back to the core's value.
std::string attribute(pdb_load_s* state, uint32_t token) {
  // For any other token the name is empty, the search below is skipped and the core's value is
  // used.
  const char* name = token == ATTRIBUTE_NAME ? "name" : token == ATTRIBUTE_TYPE ? "type" : token == ATTRIBUTE_POS ? "pos" : "";
  const size_t length = std::strlen(name);
  const char* tag = state->item;
  for (const char* p = tag ? std::strstr(tag, name) : nullptr; p && length; p = std::strstr(p + 1, name)) {
    const char before = p > tag ? p[-1] : 0;
    // White space must precede the name, so that the "name" at the end of a longer attribute name
    // such as "filename" is not taken.
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    const char* q = p + length;
    while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') ++q;
    if (*q != '=') continue;
    ++q;
    while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') ++q;
    if (*q != '"' && *q != '\'') continue;
    const char quote = *q++;
    const char* end = std::strchr(q, quote);
    // Without a closing quote the value has no certain end, and the core's value is used instead.
    if (end == nullptr) break;
    // The text between references is copied a run at a time.
    std::string out;
    for (const char* c = q; c < end;) {
      const char* amp = static_cast<const char*>(std::memchr(c, '&', static_cast<size_t>(end - c)));
      if (amp == nullptr) {
        out.append(c, end);
        break;
      }
      out.append(c, amp);
      const char* semicolon = static_cast<const char*>(std::memchr(amp, ';', static_cast<size_t>(end - amp)));
      // An '&' with no ';' within 12 characters is taken as plain text, and copying resumes right
      // after it. "A&amp;B" becomes "A&B", and "A & B" stays as it is.
      if (semicolon == nullptr || semicolon - amp > 12) {
        out += '&';
        c = amp + 1;
        continue;
      }
      const std::string reference(amp, semicolon + 1);
      out += reference_byte(state, reference.c_str());
      c = semicolon + 1;
    }
    return out;
  }
  char value[TEXT_SIZE];
  value[0] = 0;
  if (state->element->get_parameter(token, value, sizeof value) < 0) return "";
  return value;
}

// A problem of the data: its bit, and its line in the log when there is one.
void problem(pdb_load_s* state, uint32_t bit, const char* detail) {
  // The bit is set whether or not there is a log; load_append_error does nothing without one.
  state->flags |= bit;
  pdb_class::load_append_error(state->log_object, state->parser, detail);
}

// The whole text must be a number: "12a", a leading space or an empty text fails and leaves *out
// untouched. In base 16 a "0x" prefix is allowed, so "0x1F" gives 31; from_chars itself would stop
// at the 'x'.
template <typename Number>
bool parse_number(const char* text, int base, Number* out) {
  const char* first = text;
  const char* last = text + std::strlen(text);
  if (base == 16 && last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) first += 2;
  Number value{};
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (error != std::errc() || end != last || first == last) return false;
  *out = value;
  return true;
}

// A text field of a record: the text cut to the field's length.
void copy_field(char* field, size_t size, const char* text) {
  // A longer text is cut without notice; where the cut has to be noted, take_text checks the
  // length first.
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = 0;
}

// One entry of the file list while it is read: its texts in buffers of
// their own until it is inserted.
struct file_entry_buffers {
  // Its text pointers lead into the buffers of this same object, so the object must not be copied
  // or moved. load_files keeps one on the heap and clears it for each entry.
  pdb_entry_s entry{};
  char name[TEXT_SIZE] = "";
  char document_type[256] = "";
  char description[256] = "";
  char comment[256] = "";
  char edit_status[256] = "";
  char switches[256] = "";
  file_entry_buffers() { clear(); }
  // A fresh record: all fields zero, the texts empty, no dependencies.
  void clear() {
    // A value store still attached here belongs to an entry that was never inserted. load_files
    // detaches the store of an inserted entry, otherwise this would delete memory the database
    // uses.
    delete entry.extra_values;
    // This wipes the text pointers too, which is why they are set again below.
    entry = pdb_entry_s{};
    name[0] = document_type[0] = description[0] = comment[0] = edit_status[0] = switches[0] = 0;
    entry.name = name;
    entry.document_type = document_type;
    entry.description = description;
    entry.comment = comment;
    entry.edit_status = edit_status;
    entry.switches = switches;
    entry.dependency_link = -1;
  }
  // Frees the store when reading stops with an entry half read or its insertion fails.
  ~file_entry_buffers() { delete entry.extra_values; }
};

// A text value of at most 255 characters: longer ones are cut, noted and logged.
void take_text(pdb_load_s* state, char* field, const char* text, const char* overflow) {
  // Exactly 255 characters still fit and are not noted; from 256 on the text is cut.
  if (std::strlen(text) > FIELD_KEPT) problem(state, PDB_LOAD_CUT, overflow);
  copy_field(field, FIELD_KEPT + 1, text);
}

// The value names of a file-list entry, in the order of the file.
enum file_value {
  // The order must match FILE_VALUE_NAMES, since an index into that table is cast to this type.
  // V_OTHER stays last: it is also the number of names.
  V_MODIFIED, V_SIZE, V_TYPE, V_FLAGS, V_PARENT_INDEX, V_START_OFFSET, V_END_OFFSET, V_DOCUMENT_TYPE,
  V_DESCRIPTION, V_COMMENT, V_EDIT_STATUS, V_MEMBER_FLAGS, V_SWITCHES, V_UPLOAD_SIZE, V_UPLOAD_MODIFIED,
  V_SERVER_TIME, V_DEPENDENCY_LINK, V_OTHER
};
constexpr const char* FILE_VALUE_NAMES[] = {
    "Modified",      "Size",        "Type",        "Flags",       "Parent-Index", "Start-Offset",
    "End-Offset",    "Document-Type", "Description", "Comment",   "Edit-Status",  "Member-Flags",
    "Switches",      "Upload-Size", "Upload-Modified", "Server-Time", "Dependency-Link"};

// The name as the writer spells it first (the common case), else ignoring case.
// The writer writes the values in this order, so the search starts after
// the value found last (`next`) and finds each at its first try.
file_value file_value_of(const std::string& name, int* next) {
  for (int k = 0; k < V_OTHER; ++k) {
    // The remainder wraps the search round: after "Dependency-Link" *next is 17 and the search
    // goes on at 0. If "Type" is left out after "Size", "Flags" is found on the second try.
    const int i = (*next + k) % V_OTHER;
    if (name == FILE_VALUE_NAMES[i]) {
      *next = i + 1;
      return static_cast<file_value>(i);
    }
  }
  // A name found only by ignoring case leaves *next where it was.
  for (int i = 0; i < V_OTHER; ++i)
    if (pdb_text::equal_nc(name, FILE_VALUE_NAMES[i])) return static_cast<file_value>(i);
  return V_OTHER;
}

void take_file_value(pdb_load_s* state, file_entry_buffers& item, const std::string& name, const char* text,
                     int* next) {
  pdb_entry_s& e = item.entry;
  bool ok = true;
  switch (file_value_of(name, next)) {
    // The result is not looked at: an unreadable date leaves the time zero and is not noted as a
    // problem.
    case V_MODIFIED: parse_date(text, &e.modified_time); break;
    case V_SIZE: ok = parse_number(text, 10, &e.size); break;
    case V_TYPE:
    case V_DEPENDENCY_LINK: break;  // the type is determined again, the link found again
    // Both flag words are read as hexadecimal, the sizes, offsets and the parent index as decimal.
    case V_FLAGS: ok = parse_number(text, 16, &e.flags); break;
    case V_PARENT_INDEX: ok = parse_number(text, 10, &e.parent_index); break;
    case V_START_OFFSET: ok = parse_number(text, 10, &e.start_offset); break;
    case V_END_OFFSET: ok = parse_number(text, 10, &e.end_offset); break;
    case V_DOCUMENT_TYPE: take_text(state, item.document_type, text, "'Document/Type' Overflow"); break;
    case V_DESCRIPTION: take_text(state, item.description, text, "'Description' Overflow"); break;
    case V_COMMENT: take_text(state, item.comment, text, "'Comment' Overflow"); break;
    case V_EDIT_STATUS: take_text(state, item.edit_status, text, "'Edit-Status' Overflow"); break;
    case V_SWITCHES: take_text(state, item.switches, text, "'Switches' Overflow"); break;
    case V_MEMBER_FLAGS: ok = parse_number(text, 16, &e.member_flags); break;
    case V_UPLOAD_SIZE: ok = parse_number(text, 10, &e.upload_size); break;
    case V_UPLOAD_MODIFIED: ok = parse_date(text, &e.upload_time) && std::strcmp(text, "(n/a)") != 0; break;
    case V_SERVER_TIME: ok = parse_date(text, &e.server_time) && std::strcmp(text, "(n/a)") != 0; break;
    case V_OTHER:
      // The store is created with the first unknown value, so entries without one carry a null
      // pointer. The values are kept under the names they had in the file.
      if (e.extra_values == nullptr) {
        e.extra_values = new xStringPool("PDB");
        e.extra_values->item_initialize_pool(8);
      }
      e.extra_values->item_add_entry(name.c_str(), text);
      break;
  }
  // The entry is still kept: a number that does not convert leaves its field as it was, zero after
  // clear().
  if (!ok) problem(state, PDB_LOAD_STRUCTURE, "Error in Project Entry Data");
}

// False means an unknown name or a Type that is not a number. Texts too long for their field are
// cut and still count as taken.
bool take_server_value(pdb_server_s& server, const std::string& name, const char* text) {
  const auto is = [&](const char* wanted) { return pdb_text::equal_nc(name, wanted); };
  if (is("Name")) copy_field(server.name, sizeof server.name, text);
  else if (is("URL")) copy_field(server.url, sizeof server.url, text);
  else if (is("Path")) copy_field(server.path, sizeof server.path, text);
  else if (is("UID")) copy_field(server.uid, sizeof server.uid, text);
  else if (is("Port")) copy_field(server.port, sizeof server.port, text);
  else if (is("UPW")) {
    std::string secret;
    // A failure here still returns true, so the server keeps its other values and no structure
    // problem is noted.
    if (platform::unprotect_secret(text, &secret) < 0) secret.clear();  // another user's: no password
    copy_field(server.upw, sizeof server.upw, secret.c_str());
    std::fill(secret.begin(), secret.end(), '\0');
  } else if (is("Type")) {
    // Written in decimal; a "0x" prefix asks for hexadecimal.
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    return parse_number(text, hex ? 16 : 10, &server.type);
  } else {
    return false;
  }
  return true;
}

// The value elements of one entry: calls take(name, text) for each, and
// notes a value whose end tag is missing with `missing`.
template <typename Take>
int read_values(pdb_load_s* state, const char* missing, Take take) {
  char text[TEXT_SIZE];
  // Expects the tag after the entry's start or name to be current already. On a return of 0 the
  // first tag that is not a value is current, and the caller decides whether it is the right one.
  while (current(state) == ELEMENT_VALUE) {
    // Name and emptiness are taken first, because load_get_string overwrites the item buffer and
    // moves the element on.
    const std::string name = attribute(state, ATTRIBUTE_NAME);
    const bool empty = is_empty_element(state);
    int result = pdb_class::load_get_string(state, text);
    if (is_end_code(result)) return result;
    take(name, text);
    if (!empty) {
      // For an empty element load_get_string has already gone to the following tag, so this check
      // and the step after it apply to the others only.
      if (current(state) != end_of(ELEMENT_VALUE)) {
        problem(state, PDB_LOAD_STRUCTURE, missing);
        // The value has been handed to take() by now. The 0 leaves the unexpected tag to the
        // caller, which finds it is not </entry> and drops the entry.
        return 0;
      }
      result = pdb_class::load_get_next_tag(state);
      if (result) return result;
    }
  }
  return 0;
}

}  // namespace

namespace {

// One number of a date as "%Nd" reads it: white space skipped, a sign and
// then digits, `most` characters at the most (the sign among them), at
// least one digit.
bool date_number(const char*& text, int most, int* value) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  int taken = 0;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
    // The sign uses up one of the characters, so "-123" fills a field of four.
    ++taken;
  }
  int number = 0, digits = 0;
  for (; taken < most && *text >= '0' && *text <= '9'; ++taken, ++digits, ++text) number = number * 10 + (*text - '0');
  if (digits == 0) return false;
  *value = negative ? -number : number;
  return true;
}

}  // namespace

// "YYYY-MM-DDTHH:MM:SSZ", read as sscanf reads "%4d-%2d-%2dT%2d:%2d:%2d%c"
// with nothing after the zone letter (a date is read for every entry, and
// sscanf costs more than the rest of an entry's dates).
bool pdb_file::parse_date(const char* text, FILETIME* time) {
  *time = FILETIME{0, 0};
  // "Not available" is a valid answer and differs from a failure only in the result, as the time
  // is zero in both cases.
  if (std::strcmp(text, "(n/a)") == 0) return true;
  int year, month, day, hour, minute, second;
  const char* at = text;
  auto literal = [&at](char c) { return *at == c ? (++at, true) : false; };
  // The && chain stops at the first mismatch, so all six numbers are set once it has been passed.
  // Fewer digits are accepted: "2024-3-5T1:02:03Z" reads like "2024-03-05T01:02:03Z".
  if (!date_number(at, 4, &year) || !literal('-') || !date_number(at, 2, &month) || !literal('-') ||
      !date_number(at, 2, &day) || !literal('T') || !date_number(at, 2, &hour) || !literal(':') ||
      !date_number(at, 2, &minute) || !literal(':') || !date_number(at, 2, &second))
    return false;
  // Only UTC is accepted, and nothing may follow the 'Z'.
  if (at[0] != 'Z' || at[1] != 0) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  // FILETIME counts from 1601. A day its month does not have, such as 30 February, passes these
  // ranges and is left to the conversion below.
  if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return false;
  FILETIME converted{};
  if (date::systemtime_to_filetime(&st, &converted) < 0) return false;
  *time = converted;
  return true;
}

// ---- Steps shared by every section ----

int pdb_class::load_append_error(log* log_object, sgml_parse* parser, const char* detail) {
  if (log_object == nullptr) return 0;
  // The position is the start of the item read last, so a problem has to be reported before
  // reading on.
  const int x = parser ? parser->item_start_x : 0;
  const int y = parser ? parser->item_start_y : 0;
  log_object->add_message(x, y, LOG_ERROR, "Error in project data: %s", detail ? detail : "");
  return 0;
}

int pdb_class::load_info_put_string(xStringPool* pool, const char* text, char** out) {
  if (pool == nullptr || text == nullptr) return ERROR_PARAMETER;
  return pool->put_string(text, -1, out);
}

// On 0 a tag other than a comment is current; any other result is the parser's end code. Text
// between tags is noted in the flags and skipped, without a line in the log.
int pdb_class::load_get_next_tag(pdb_load_s* state) {
  for (;;) {
    const int result = state->parser->next_item(state->item, ITEM_BUFFER_SIZE);
    if (is_end_code(result)) {
      state->flags |= PDB_LOAD_ENDED_INSIDE;
      return result;
    }
    const int type = state->parser->item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      state->flags |= PDB_LOAD_MISPLACED;
      continue;
    }
    if (current(state) == COMMENT) continue;
    return 0;
  }
}

namespace {

// One reference as one byte: '?' (noted) for a value above 255 or a
// reference that does not convert; a lone "&" stays.
char reference_byte(pdb_load_s* state, const char* item) {
  if (std::strcmp(item, "&") == 0) return '&';
  uint32_t value = 0;
  bool ok = false;
  const size_t length = std::strlen(item);
  // The shortest numeric reference is "&#1;", four characters. "&#65;" and "&#x41;" both give 'A';
  // the digits must reach right up to the ';'.
  if (length >= 4 && item[1] == '#' && item[length - 1] == ';') {
    const bool hex = item[2] == 'x' || item[2] == 'X';
    const char* first = item + (hex ? 3 : 2);
    const auto [end, error] = std::from_chars(first, item + length - 1, value, hex ? 16 : 10);
    ok = error == std::errc() && end == item + length - 1 && first != end;
  } else if (length >= 3 && item[length - 1] == ';') {
    const std::string name(item + 1, length - 2);
    static const struct {
      const char* name;
      uint32_t value;
    } known[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& k : known)
      if (name == k.name) {
        value = k.value;
        ok = true;
      }
    // Names beyond the five above are looked up by the core.
    if (!ok) ok = state->element->char_entity_to_value(item, &value) >= 0 && value != 0;
  }
  // Zero is refused because the texts are C strings and would end there. "&#233;" gives the byte
  // 0xE9, while "&#8364;" exceeds a byte and becomes '?'.
  if (!ok || value > 255 || value == 0) {
    state->flags |= PDB_LOAD_REFERENCE;
    return '?';
  }
  return static_cast<char>(value);
}

}  // namespace

// Collects text up to the next tag that is not a comment and leaves that tag current; whether it
// is the expected end tag is for the caller to check. Returns the length or an end code. out must
// hold TEXT_SIZE bytes.
int pdb_class::load_get_string(pdb_load_s* state, char* out) {
  out[0] = 0;
  if (is_empty_element(state)) {
    // There is no text to collect, so the tag after the empty element becomes current.
    const int result = load_get_next_tag(state);
    return result ? result : 0;
  }
  std::string text;
  for (;;) {
    const int result = state->parser->next_item(state->item, ITEM_BUFFER_SIZE);
    if (is_end_code(result)) {
      state->flags |= PDB_LOAD_ENDED_INSIDE;
      // The text gathered before the data ended is still handed out.
      std::snprintf(out, TEXT_SIZE, "%s", text.c_str());
      return result;
    }
    const int type = state->parser->item_type;
    if (type == SPI_TYPE_TAG) {
      // A comment does not end the text; the parts before and after it are joined.
      if (current(state) == COMMENT) continue;
      break;
    }
    std::string piece;
    if (type == SPI_TYPE_CHAR) piece.assign(1, reference_byte(state, state->item));
    else piece.assign(state->item, std::min<size_t>(state->parser->item_length, std::strlen(state->item)));
    // A piece is dropped whole, and a later, shorter one may still fit: with 4000 characters
    // gathered, a piece of 94 is dropped and one of 93 is kept. The longest result is 4093
    // characters.
    if (text.size() + piece.size() >= static_cast<size_t>(TEXT_KEPT)) {
      state->flags |= PDB_LOAD_CUT;
      continue;
    }
    text += piece;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

// Reads past a group whose content is not stored, leaving its </group> current.
int pdb_class::load_skip_group(pdb_load_s* state) {
  for (;;) {
    const int result = load_get_next_tag(state);
    if (result) {
      state->flags |= PDB_LOAD_STRUCTURE;
      return ERROR_EOD;
    }
    if (current(state) == end_of(ELEMENT_GROUP)) return 0;
    // Groups do not nest, so another start tag means that the end tag of this one is missing.
    if (current(state) == ELEMENT_GROUP) {
      state->flags |= PDB_LOAD_STRUCTURE;
      return ERROR_EOD;
    }
  }
}

// ---- Sections ----

int pdb_class::load_info(pdb_load_s* state) {
  base_path[0] = 0;
  for (char*& property : properties) property = nullptr;
  std::memset(properties_text, 0, sizeof properties_text);
  // The three bytes at the start are taken, so property texts begin at offset 3. The pointers in
  // properties are null or lead into this buffer.
  std::memcpy(properties_text, "--", 3);
  size_t used = 3;
  other_properties.item_initialize_pool(16);
  char text[TEXT_SIZE];
  int result = load_get_next_tag(state);
  while (result == 0 && current(state) == ELEMENT_ENTRY) {
    const std::string name = attribute(state, ATTRIBUTE_NAME);
    result = load_get_string(state, text);
    // Running out of data inside the info section makes the whole load fail, as read_document
    // treats any negative result from here as a failure.
    if (is_end_code(result)) return ERROR_EOD;
    int property = -1;
    for (int i = 0; i < PDB_PROPERTY_COUNT; ++i)
      if (pdb_text::equal_nc(name, PROPERTY_NAMES[i])) property = i;
    if (pdb_text::equal_nc(name, "Base-Path")) {
      std::snprintf(base_path, sizeof base_path, "%s", text);
      // Trailing blanks and tabs are cut off, as they would otherwise become part of every
      // qualified name.
      for (size_t n = std::strlen(base_path); n > 0 && (base_path[n - 1] == ' ' || base_path[n - 1] == '\t'); --n)
        base_path[n - 1] = 0;
    } else if (property >= 0) {
      const size_t length = std::strlen(text) + 1;
      // A property that does not fit is left out and its pointer stays as it was; a shorter one
      // after it may still fit.
      if (used + length > sizeof properties_text) {
        problem(state, PDB_LOAD_PROPERTIES_FULL, "Project Properties Overflow");
      } else {
        std::memcpy(properties_text + used, text, length);
        properties[property] = properties_text + used;
        used += length;
      }
    } else if (pdb_text::equal_nc(name, "ProjectViewSettings")) {
      // Settings that cannot be taken over are replaced by a reset, and the load goes on.
      if (set_view_settings(text) < 0) reset_view_settings(0);
    } else {
      const int stored = other_properties.item_add_entry(name.c_str(), text);
      if (stored < 0) return stored;
    }
    // result held the text's length, but the loop runs on only with 0. The tag is stepped over
    // only if it is </entry>: after an empty <entry/> the next tag is already current.
    result = 0;
    if (current(state) == end_of(ELEMENT_ENTRY)) result = load_get_next_tag(state);
  }
  if (result == 0 && current(state) == end_of(ELEMENT_INFO)) return 0;
  problem(state, PDB_LOAD_STRUCTURE, "Expected </info> close");
  return ERROR_EOD;
}

int pdb_class::load_files(pdb_load_s* state, int first_index) {
  // File data comes from one listing of the project file's folder.
  ::folder listing;
  char folder_path[PDB_PATH_SIZE] = "";
  if (get_base_path(folder_path) > 0) {
    listing.append_to_list((std::string(folder_path) + "*.*").c_str(), -1, 0, 0);
    listing.sort_list(FOLDER_SORT_NAME);
  }
  // Null when there is no base folder or nothing was listed in it.
  folder* files = listing.count() > 0 ? &listing : nullptr;
  // An index out of range means appending. Otherwise the entries go in from there in file order:
  // with first_index 2 the first gets index 2, the next 3.
  int index = first_index < 0 || first_index > entries.used ? entries.used : first_index;
  char text[TEXT_SIZE];
  int result = load_get_next_tag(state);
  // The object holds more than 5 KB of text buffers, so it lives on the heap and is reused for
  // each entry.
  const auto item = std::make_unique<file_entry_buffers>();
  while (result == 0 && current(state) == ELEMENT_ENTRY) {
    item->clear();
    if ((result = load_get_next_tag(state)) != 0) return result;
    if (current(state) == ELEMENT_NAME) {
      const bool empty = is_empty_element(state);
      result = load_get_string(state, text);
      if (is_end_code(result)) return result;
      std::snprintf(item->name, sizeof item->name, "%s", text);
      if (!empty) {
        if (current(state) != end_of(ELEMENT_NAME)) {
          problem(state, PDB_LOAD_STRUCTURE, "Expected </name> close");
          return ERROR_EOD;
        }
        if ((result = load_get_next_tag(state)) != 0) return result;
      }
    }
    // Starts at 0 for each entry, as each lists its values from the beginning of the order.
    int next_value = 0;
    result = read_values(state, "Expected </value> tag", [&](const std::string& name, const char* value) {
      take_file_value(state, *item, name, value, &next_value);
    });
    if (result) return result;
    // The loop condition judges the tag again: an <entry> starts the next entry, anything else
    // ends the loop and is reported as a missing </group>.
    if (current(state) != end_of(ELEMENT_ENTRY)) continue;  // the entry is dropped
    pdb_entry_s& e = item->entry;
    e.file_type = 0;
    update_file_data(&e, files, 1, 0);
    // Until this succeeds the item owns the value store, so on the failure return below its
    // destructor frees it.
    const int inserted = insert_entry(&e, index);
    if (inserted < 0) return inserted;
    // The value store now belongs to the database.
    e.extra_values = nullptr;
    ++index;
    result = load_get_next_tag(state);
  }
  if (result == 0 && current(state) == end_of(ELEMENT_GROUP)) return 0;
  // An end of the data goes back as the parser gave it; load_get_next_tag has already set its
  // flag.
  if (result && is_end_code(result)) return result;
  problem(state, PDB_LOAD_STRUCTURE, "Expected </group> for Project Entries");
  return ERROR_EOD;
}

int pdb_class::load_servers(pdb_load_s* state) {
  // The list in the file replaces the servers as a whole; slots it does not fill stay zero.
  std::memset(servers, 0, sizeof servers);
  int filled = 0;
  int result = load_get_next_tag(state);
  while (result == 0 && current(state) == ELEMENT_ENTRY) {
    pdb_server_s server{};
    if ((result = load_get_next_tag(state)) != 0) return result;
    result = read_values(state, "Expected </value> for Server Entry", [&](const std::string& name, const char* value) {
      if (!take_server_value(server, name, value)) problem(state, PDB_LOAD_STRUCTURE, "Syntax Error in Server Value");
    });
    if (result) return result;
    if (current(state) != end_of(ELEMENT_ENTRY)) continue;
    // A server without a name is dropped. Once all PDB_SERVER_COUNT slots are taken, further ones
    // are only flagged, and reading goes on to the end of the group.
    if (server.name[0]) {
      if (filled == PDB_SERVER_COUNT) state->flags |= PDB_LOAD_SERVERS_FULL;
      else servers[filled++] = server;
    }
    // The local record may hold the password in plain text, so it is cleared after being copied.
    std::memset(&server, 0, sizeof server);
    result = load_get_next_tag(state);
  }
  if (result == 0 && current(state) == end_of(ELEMENT_GROUP)) return 0;
  if (result && is_end_code(result)) return result;
  problem(state, PDB_LOAD_STRUCTURE, "Expected </group> for Server Entries");
  return ERROR_EOD;
}

int pdb_class::load_preferences(pdb_load_s* state) {
  preferences.item_initialize_pool(16);
  int result = load_get_next_tag(state);
  while (result == 0 && current(state) == ELEMENT_ENTRY) {
    // The entry's name is the section its values go into. It has to be read before
    // load_get_next_tag replaces the tag in the item buffer.
    const std::string section = attribute(state, ATTRIBUTE_NAME);
    preferences.item_set_section(section.c_str());
    if ((result = load_get_next_tag(state)) != 0) return result;
    result = read_values(state, "Expected </value> tag", [&](const std::string& name, const char* value) {
      preferences.item_add_entry(name.c_str(), value);
    });
    if (result) return result;
    if (current(state) != end_of(ELEMENT_ENTRY)) continue;
    result = load_get_next_tag(state);
  }
  // Later additions to the pool should not land in the section read last.
  preferences.item_set_section(nullptr);
  if (result == 0 && current(state) == end_of(ELEMENT_GROUP)) return 0;
  if (result && is_end_code(result)) return result;
  problem(state, PDB_LOAD_STRUCTURE, "Expected </group> for Project Preferences");
  return ERROR_EOD;
}

// ---- The whole document ----

namespace {

// Steps 3 and 4 of a read: the top level, item by item.
struct top_level {
  // Both this and project must be set for the data to pass as a project at the end of
  // read_document.
  bool declaration = false;
  bool project = false;
  bool preferences_read = false;
};

bool is_doctype_text(const char* item) {
  // The length is checked first, so that the view of nine characters stays inside the item.
  return std::strlen(item) >= 9 && pdb_text::equal_nc(std::string_view(item, 9), "<!doctype");
}

}  // namespace

// The common part of both load() overloads. The parser must already have its data and the element
// attached. Gives 0 for a project even if problems were noted, the code of a failed section, or
// ERROR_CANCEL when the data is no project.
static int read_document(pdb_class& pdb, sgml_parse& parser, sgml_element& element, int first_index,
                         edit_area_s* region, log* log_object) {
  pdb.load_project_options_from_ini();
  // Done for every load, so the pool is ready even if the file has no Preferences group.
  pdb.preferences.item_initialize_pool(16);
  std::unique_ptr<char[]> item(new char[ITEM_BUFFER_SIZE]);
  xStringPool step_pool("PDB");
  pdb_load_s state{&parser, &element, item.get(), &step_pool, 0, 0, 0, log_object};
  top_level marks;
  int failure = 0;
  for (;;) {
    const int result = parser.next_item(item.get(), ITEM_BUFFER_SIZE);
    if (is_end_code(result)) break;
    const int type = parser.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      problem(&state, PDB_LOAD_MISPLACED, "Extraneous Data");
      continue;
    }
    const uint32_t code = element.data.element;
    if (code == COMMENT || code == DOCTYPE || (code == DECLARATION && is_doctype_text(item.get()))) continue;
    if (code == XML_DECLARATION) {
      marks.declaration = true;
      continue;
    }
    if (code == ELEMENT_PROJECT) {
      // A second <project> is noted, and its content is read as if it belonged to the first.
      if (marks.project) problem(&state, PDB_LOAD_STRUCTURE, "Duplicate Declaration");
      marks.project = true;
      continue;
    }
    if (code == end_of(ELEMENT_PROJECT)) {
      if (!marks.project) problem(&state, PDB_LOAD_STRUCTURE, "Failure to Open Project");
      break;
    }
    int step = 0;
    if (code == ELEMENT_INFO) {
      if (is_empty_element(&state)) break;
      step = pdb.load_info(&state);
      if (step < 0) {
        failure = step;
        break;
      }
    } else if (code == ELEMENT_GROUP) {
      // Nothing to read and no </group> to come; a section reader would run on into the next
      // group.
      if (is_empty_element(&state)) continue;
      const std::string kind = attribute(&state, ATTRIBUTE_TYPE);
      const auto is = [&](const char* wanted) { return pdb_text::equal_nc(kind, wanted); };
      if (is("File-List")) step = pdb.load_files(&state, first_index);
      else if (is("Dependency-List") || is("Distribution-List")) step = pdb.load_skip_group(&state);
      else if (is("Server-List")) step = pdb.load_servers(&state);
      else if (is("Preferences")) {
        step = pdb.load_preferences(&state);
        marks.preferences_read = true;
      } else {
        // Skipping an unknown group, instead of stopping, lets the groups after it still be read.
        problem(&state, PDB_LOAD_STRUCTURE, "Unknown Group Type");
        step = pdb.load_skip_group(&state);
      }
      // Any result but 0 ends the reading, but only a severe one makes the load fail. Otherwise
      // what was read so far is kept and the marks below decide.
      if (step != 0) {
        if (pdb_text::is_severe(step)) failure = step;
        break;
      }
    } else {
      problem(&state, PDB_LOAD_MISPLACED, "Expected <group> tag");
    }
  }
  // Tells the caller where the project's data ended, also when a section failed.
  if (region) {
    region->end_x = parser.item_end_x;
    region->end_y = parser.item_end_y;
  }
  // Filling the database is not a change by the user, so a fresh load counts as unmodified.
  pdb.change_counter = 0;
  // The application gets the preferences only when the file really had some; project_settings is
  // set only if the manager answers 1.
  if (marks.preferences_read && pdb.preferences.item_get_count() > 0) {
    auto* manager = static_cast<app_manager*>(support::app()->amc);
    if (app_manager::is_valid_class(manager) && manager->project_settings_load(&pdb.preferences) == 1)
      manager->project_settings = 1;
    pdb.preferences_loaded = 1;
  }
  if (failure < 0) return failure;
  if (marks.project && marks.declaration) {
    // Only problems in the upper 16 bits of the flags are worth a message, and none appears when a
    // log was given or in EDGAR filing mode. The load succeeds either way.
    if ((state.flags & 0xFFFF0000u) && log_object == nullptr && !(support::app()->flags & pdb_text::EDGAR_FILING_MODE))
      mb::ok(messages(), MESSAGE_CODING_ERRORS, state.flags);
    return 0;
  }
  // Reached when the XML declaration or the <project> tag was missing. Sections read before this
  // point stay in the database.
  mb::ok(messages(), MESSAGE_NOT_A_PROJECT);
  return ERROR_CANCEL;
}

int pdb_class::load(mapped_data* document, int first_index, edit_area_s* region, progress* progress_object,
                    log* log_object) {
  if (document == nullptr) return ERROR_PARAMETER;
  // Has to come first, as the element below is built on project_dtd.
  int result = use_project_vocabulary();
  if (result < 0) return result;
  sgml_parse parser;
  sgml_element element(&project_dtd);
  parser.set_sgml_element_class(&element);
  if ((result = parser.set_mapped_data(document)) < 0) return result;
  // Only the start is taken from the region and the range is left open; read_document writes the
  // end back into the same region.
  if (region) parser.set_data_range(region->start_x, region->start_y, -1, -1);
  if (progress_object) parser.set_progress_mode(progress_object, nullptr, nullptr);
  return read_document(*this, parser, element, first_index, region, log_object);
}

int pdb_class::load(const char* text, int first_index, edit_area_s* region, log* log_object) {
  if (text == nullptr) return ERROR_PARAMETER;
  int result = use_project_vocabulary();
  if (result < 0) return result;
  size_t at = 0;
  while (at < BASE64_PROBE && text[at] && text[at] != '<') ++at;
  std::string decoded;
  // Base64 has no '<' in its alphabet, so a text without one in its first part is taken as
  // encoded.
  if (text[at] != '<') {
    mem_acd_s block{};
    result = encoding::base64_decode_buffer(text, &block, static_cast<int>(std::strlen(text)));
    if (result < 0) {
      // A failed decode may have allocated the block already.
      if (mem::is_allocated(&block)) mem::release(&block);
      return result;
    }
    decoded.assign(static_cast<const char*>(block.pointer), static_cast<size_t>(block.used));
    mem::release(&block);
    // decoded is declared outside this block so that the pointer stays valid while the parser
    // works on it.
    text = decoded.c_str();
  }
  sgml_parse parser;
  sgml_element element(&project_dtd);
  parser.set_sgml_element_class(&element);
  if ((result = parser.set_string(text)) < 0) return result;
  if (region) parser.set_data_range(region->start_x, region->start_y, -1, -1);
  return read_document(*this, parser, element, first_index, region, log_object);
}

// Finds the end of a project inside a larger document without storing any of it. The index and the
// progress object are not used.
int pdb_class::load_skip_all_data(mapped_data* document, int, edit_area_s* region, progress*) {
  if (document == nullptr) return ERROR_PARAMETER;
  int result = use_project_vocabulary();
  if (result < 0) return result;
  sgml_parse parser;
  sgml_element element(&project_dtd);
  parser.set_sgml_element_class(&element);
  if ((result = parser.set_mapped_data(document)) < 0) return result;
  if (region) parser.set_data_range(region->start_x, region->start_y, -1, -1);
  std::unique_ptr<char[]> item(new char[ITEM_BUFFER_SIZE]);
  for (;;) {
    result = parser.next_item(item.get(), ITEM_BUFFER_SIZE);
    if (is_end_code(result)) break;
    // Data that ends without </project> also gives 0, with the region's end at the last item read.
    if (parser.item_type == SPI_TYPE_TAG && element.data.element == end_of(ELEMENT_PROJECT)) break;
  }
  if (region) {
    region->end_x = parser.item_end_x;
    region->end_y = parser.item_end_y;
  }
  return 0;
}
