// Dialog definitions in a script's resource section: the header line, the
// statements before "begin" and the control lines, built into a dialog
// template (header and items) in the script's resource data area.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {

// The Windows dialog style bit that says a point size and typeface follow the caption in the
// template.
constexpr uint32_t DS_SETFONT = 0x40;
// The 16-bit form of -1; check_id lets any number of controls share it.
constexpr uint16_t NO_ID = 0xFFFF;

// The statements before "begin", in the order of their "seen" bits.
const char* const statement_names[] = {"caption", "characteristics", "class", "exstyle",
                                       "font",    "language",        "menu",  "style"};
// Must match the length of statement_names. An index into that array is also the case number in
// parse_statement and the bit number in dialog_state::seen, so reordering the names means changing
// all three.
constexpr int STATEMENT_COUNT = 8;


// What one dialog definition collects before its template is written.
struct dialog_state {
  char name[64] = {};
  // Index of the dialog's resource entry, -1 until parse_header has added it.
  int entry = -1;
  // Where the template starts in the resource data area; the control count and the length are
  // worked out from it at the end.
  uint32_t offset = 0;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  int16_t point_size = 0;
  // The SL_DLG_ sizes count bytes, so the arrays of 16-bit characters have half as many elements,
  // terminator included.
  char16_t menu[SL_DLG_CLASS_SIZE / 2] = {};
  char16_t class_name[SL_DLG_CLASS_SIZE / 2] = {};
  char16_t caption[SL_DLG_TEXT_SIZE / 2] = {};
  char16_t face[SL_DLG_FACE_SIZE / 2] = {};
  uint32_t seen = 0;
  uint16_t controls = 0;
  std::vector<std::pair<uint16_t, int>> ids;  // id and statement of each control
};

// Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12. Bits above the lowest
// 16 are dropped.
void put16(std::vector<uint8_t>* bytes, uint32_t value) {
  bytes->push_back(static_cast<uint8_t>(value));
  bytes->push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>* bytes, uint32_t value) {
  put16(bytes, value & 0xFFFF);
  put16(bytes, value >> 16);
}

// The terminator is written even for an empty text, so a menu, class or caption that was not given
// still takes one zero word and the fields after it stay in their order.
void put_text(std::vector<uint8_t>* bytes, const char16_t* text) {
  for (; *text; text++) put16(bytes, *text);
  put16(bytes, 0);
}


// Counts from the start of the vector. That also aligns the data area, because the template starts
// on a multiple of 4 and each block appended to it is padded here.
void pad4(std::vector<uint8_t>* bytes) {
  while (bytes->size() % 4) bytes->push_back(0);
}

// A cut word takes at most 30 + 3 + 1 = 34 bytes, which fits the 40-byte buffers of the callers.
void cut30(const char* word, char* out, size_t size) {
  if (std::strlen(word) > 30)
    std::snprintf(out, size, "%.30s...", word);
  else
    std::snprintf(out, size, "%s", word);
}

// Lets the callers tell a word that no dialog uses (unknown) from a dialog keyword in the wrong
// place (context).
int keyword_index(const char* word) {
  for (int n = 0; n < sl_dlg_keyword_count; n++)
    if (xString::detail::equal_no_case(word, sl_dlg_keywords[n])) return n;
  return -1;
}

// True when the rest of the line starts with a ",".
bool comma_follows(const sl_resource_reader_s* reader) {
  // Looks ahead on a copy of the position, so the reader does not move and the comma is still
  // there for the next parameter to take.
  const std::string& line = reader->scan.line;
  size_t at = reader->scan.position;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) at++;
  return at < line.size() && line[at] == ',';
}

// The first word of the reader's line (empty when none).
int first_word(script* owner, sl_resource_reader_s* reader) {
  int result = owner->process_resources_next_term(&reader->scan);
  if (result == ERROR_EOD) {
    // Cleared because callers compare scan.word without looking at the length, and would otherwise
    // see the previous word again.
    reader->scan.word[0] = 0;
    return 0;
  }
  return result < 0 ? -SL_RES_M_TOO_LARGE : result;
}

// ---- Header line ----

int parse_header(script* owner, sl_resource_reader_s* reader, dialog_state* dialog) {
  int line = reader->statement;
  int result = first_word(owner, reader);
  // The length must stay below the array size, at most 63, as the copy below takes the terminator
  // too.
  if (result < 0 || result >= static_cast<int>(sizeof dialog->name))
    return owner->resource_log_error(line, SL_RES_M_TOO_LARGE, "");
  std::memcpy(dialog->name, reader->scan.word, size_t(result) + 1);
  result = first_word(owner, reader);
  if (result <= 0 || !(xString::detail::equal_no_case(reader->scan.word, "dialog") || xString::detail::equal_no_case(reader->scan.word, "dialogex")))
    return owner->resource_log_error(line, SL_RES_M_MISSING, "");
  // Read in this order from the line. The first field has no comma before it, and only the two
  // positions, not the sizes, carry SL_DLG_MINUS.
  struct field_s {
    int16_t* value;
    uint32_t flags;
    const char* name;
  } fields[] = {{&dialog->x, SL_DLG_MINUS, "Dialog X Position"},
                {&dialog->y, SL_DLG_COMMA | SL_DLG_MINUS, "Dialog Y Position"},
                {&dialog->cx, SL_DLG_COMMA, "Dialog CX Position (width)"},
                {&dialog->cy, SL_DLG_COMMA, "Dialog CY Position (height)"}};
  for (const field_s& field : fields) {
    result = owner->load_dialog_get_param(reader, field.value, field.flags);
    // The parameter readers return a message number negated, so -result is the message to log. The
    // same convention holds for the other load_dialog_get_ calls here.
    if (result < 0) return owner->resource_log_error(line, -result, field.name);
  }
  if (comma_follows(reader)) {
    uint32_t help = 0;  // checked, not kept
    result = owner->load_dialog_get_param(reader, &help, SL_DLG_COMMA, SL_DLG_CONTEXT_ANY, 0);
    if (result < 0) return owner->resource_log_error(line, -result, "Help ID");
  }
  if (owner->load_dialog_check_eol(reader) < 0) return owner->resource_log_error(line, SL_RES_M_EXTRA, "");
  sl_resource_s entry = {};
  // Copies the full width of the entry's name, so dialog->name must not be the shorter array.
  std::memcpy(entry.name, dialog->name, sizeof entry.name);
  entry.type = SL_RESOURCE_DIALOG;
  entry.line = line;
  // The template starts on a multiple of 4. The area is padded before the
  // entry is made, so an entry never names a place past the data, even when
  // the rest of the definition fails.
  const uint8_t zeros[4] = {};
  // Bytes up to the next multiple of 4: a write position of 13 gives 16 - 13 = 3, and 16 gives 0.
  const uint32_t padding = ((owner->preprocess.resource_write + 3) & ~3u) - owner->preprocess.resource_write;
  result = owner->process_resources_put_data(zeros, padding, nullptr);
  if (result < 0) return result;
  // Read after the padding went in, so that it is the aligned place.
  entry.offset = owner->preprocess.resource_write;
  dialog->offset = entry.offset;
  dialog->entry = owner->process_resources_add_entry(&entry);
  return dialog->entry < 0 ? dialog->entry : 0;
}

// ---- Statements before "begin" ----

int parse_font(script* owner, sl_resource_reader_s* reader, dialog_state* dialog) {
  int line = reader->statement;
  int result = owner->load_dialog_get_param(reader, &dialog->point_size, 0);
  if (result < 0) return owner->resource_log_error(line, -result, "Point Size");
  dialog->face[0] = 0;
  // Set once a point size has been read; write_header tests this bit to decide whether the size
  // and typeface go into the template.
  dialog->style |= DS_SETFONT;
  // Everything after the point size is optional from left to right. The line may stop after any
  // field, and parse_statement then checks that nothing else follows.
  if (!comma_follows(reader)) return 0;
  result = owner->load_dialog_get_param(reader, dialog->face, SL_DLG_FACE_SIZE, SL_DLG_COMMA);
  if (result < 0) return owner->resource_log_error(line, -result, "Typeface");
  static const char* const names[] = {"Font Weight", "Font Italic", "Font Character Set"};
  for (const char* name : names) {
    if (!comma_follows(reader)) return 0;
    uint16_t value = 0;  // checked, not kept
    result = owner->load_dialog_get_param(reader, &value, SL_DLG_COMMA);
    if (result < 0) return owner->resource_log_error(line, -result, name);
  }
  return 0;
}

// The parameter which is an index into statement_names. Cases that break with a negative result
// share the logging after the switch, with field naming the value that failed.
int parse_statement(script* owner, sl_resource_reader_s* reader, dialog_state* dialog, int which) {
  int line = reader->statement;
  int result = 0;
  const char* field = "";
  switch (which) {
    case 0:
      result = owner->load_dialog_get_param(reader, dialog->caption, SL_DLG_TEXT_SIZE, 0);
      field = "Caption";
      break;
    case 1:
    case 5:
      // Returns before the end-of-line check, so whatever follows these two words is accepted.
      return 0;  // characteristics and language: the rest of the line is not used
    case 2:
      result = owner->load_dialog_get_param(reader, dialog->class_name, SL_DLG_CLASS_SIZE, 0);
      field = "Class";
      break;
    case 3:
      // A repeated statement only gives a warning, so the second exstyle starts again from zero
      // instead of from the bits of the first.
      dialog->ex_style = 0;
      result = owner->load_dialog_get_param(reader, &dialog->ex_style, 0, SL_DLG_CONTEXT_EXTENDED, 0);
      field = "Extended Style";
      break;
    case 4:
      result = parse_font(owner, reader, dialog);
      // parse_font has already logged the error; going on to the shared check would log it twice.
      if (result < 0) return result;
      break;
    case 6:
      result = owner->load_dialog_get_param(reader, dialog->menu, SL_DLG_CLASS_SIZE, 0);
      field = "Menu";
      break;
    // Index 7, style, as parse_statements passes only indexes below STATEMENT_COUNT.
    default:
      result = owner->load_dialog_get_param(reader, &dialog->style, 0,
                                            SL_DLG_CONTEXT_WINDOW | SL_DLG_CONTEXT_DIALOG, 0);
      field = "Style";
      break;
  }
  if (result < 0) return owner->resource_log_error(line, -result, field);
  if (owner->load_dialog_check_eol(reader) < 0) return owner->resource_log_error(line, SL_RES_M_EXTRA, "");
  return 0;
}

// Reads statement lines up to the "begin" line.
int parse_statements(script* owner, sl_resource_reader_s* reader, dialog_state* dialog) {
  for (;;) {
    int result = owner->resource_next_line(reader);
    if (result < 0) return result;
    int line = reader->statement;
    result = first_word(owner, reader);
    if (result < 0) return owner->resource_log_error(line, SL_RES_M_TOO_LARGE, "");
    const char* word = reader->scan.word;
    if (xString::detail::equal_no_case(word, "begin") || std::strcmp(word, "{") == 0) return 0;
    char shown[40];
    // Copied now for the messages, since reading on replaces the word in the reader.
    cut30(word, shown, sizeof shown);
    if (keyword_index(word) < 0) return owner->resource_log_error(line, SL_RES_M_UNKNOWN, shown);
    int which = 0;
    while (which < STATEMENT_COUNT && !xString::detail::equal_no_case(word, statement_names[which])) which++;
    if (which == STATEMENT_COUNT) return owner->resource_log_error(line, SL_RES_M_CONTEXT, shown);
    // For instance, a second caption finds bit 0 set, is reported as CAPTION, and is then parsed
    // into the same field as the first.
    if (dialog->seen & (1u << which)) {
      char capitals[32];
      std::snprintf(capitals, sizeof capitals, "%s", statement_names[which]);
      // Works without a test on each character because the names in statement_names hold nothing
      // but the letters a to z.
      for (char* c = capitals; *c; c++) *c = static_cast<char>(*c - 'a' + 'A');
      owner->resource_log_error(line, SL_RES_M_DUPLICATE, capitals);  // a warning: the parse goes on
    }
    dialog->seen |= 1u << which;
    result = parse_statement(owner, reader, dialog, which);
    if (result < 0) return result;
  }
}

// ---- The template ----

int write_header(script* owner, dialog_state* dialog, int header) {
  int found = owner->find_resource(dialog->name, nullptr);
  // parse_header has already added this dialog's own entry, so the lookup may find that one. Only
  // a lower index is an earlier resource of the same name: for entry 4, finding 4 is no duplicate
  // but finding 1 is.
  if (found >= 0 && found < dialog->entry) {
    // An error text that is already set is kept.
    if (owner->extended_error_text[0] == 0) owner->set_extended_error_data("['%s']", dialog->name);
    return owner->resource_log_error(header, SL_RES_M_DUPLICATE_NAME, "");
  }
  // The template starts on a multiple of 4.
  const uint8_t zeros[4] = {};
  // The header must begin exactly at dialog->offset. parse_header took that offset from the write
  // position after padding, so the length is 0 as long as nothing was written in between.
  int result = owner->process_resources_put_data(zeros, dialog->offset - owner->preprocess.resource_write, nullptr);
  if (result < 0) return result;
  std::vector<uint8_t> bytes;
  put32(&bytes, dialog->style);
  put32(&bytes, dialog->ex_style);
  // Holds the place of the control count, at byte 8 after the two 32-bit styles.
  // load_dialog_resource fills it in once the controls are known.
  put16(&bytes, 0);
  put16(&bytes, static_cast<uint16_t>(dialog->x));
  put16(&bytes, static_cast<uint16_t>(dialog->y));
  put16(&bytes, static_cast<uint16_t>(dialog->cx));
  put16(&bytes, static_cast<uint16_t>(dialog->cy));
  // Menu, class, caption and then font is the order of a Windows dialog template; the texts have
  // no tags, so only their order tells them apart.
  put_text(&bytes, dialog->menu);
  put_text(&bytes, dialog->class_name);
  put_text(&bytes, dialog->caption);
  if (dialog->style & DS_SETFONT) {
    put16(&bytes, static_cast<uint16_t>(dialog->point_size));
    put_text(&bytes, dialog->face);
  }
  // Without texts or font the header is 18 + 3 * 2 = 24 bytes and needs nothing; a caption of one
  // letter makes it 26, and two zeros are added.
  pad4(&bytes);
  return owner->process_resources_put_data(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
}

// ---- Control lines ----

// The class of a "control" line: a quoted name (an alias gives way to its
// class) or a class-name constant.
int parse_class(script* owner, sl_resource_reader_s* reader, char16_t* class_name) {
  int line = reader->statement;
  int result = owner->process_resources_next_term(&reader->scan);
  if (result <= 0 || std::strcmp(reader->scan.word, ",") != 0)
    return owner->resource_log_error(line, result == ERROR_EOD ? SL_RES_M_MISSING : 5006, "Class");
  result = owner->process_resources_next_term(&reader->scan);
  if (result <= 0) return owner->resource_log_error(line, SL_RES_M_MISSING, "Class");
  std::string word = reader->scan.word;
  // Without a quote the word must be one of the constants, compared with case; the aliases of
  // quoted names are compared without it.
  if (word[0] != '"' && word[0] != '\'') {
    for (int n = 0; n < sl_dlg_class_constant_count; n++) {
      if (word != sl_dlg_class_constants[n].name) continue;
      const char* text = sl_dlg_class_constants[n].class_name;
      size_t at = 0;
      // Goes through unsigned char so that a byte from 0x80 up is widened as it is, not
      // sign-extended.
      for (; text[at]; at++) class_name[at] = static_cast<unsigned char>(text[at]);
      class_name[at] = 0;
      return 0;
    }
    return owner->resource_log_error(line, SL_RES_M_NOT_STRING, "Class");
  }
  // The size test catches a lone quote, which would otherwise count as its own closing quote. A
  // name opened with one kind of quote must end with the same kind.
  if (word.size() < 2 || word.back() != word[0]) return owner->resource_log_error(line, SL_RES_M_NOT_STRING, "Class");
  std::string inner = word.substr(1, word.size() - 2);
  // Strictly below the element count, leaving room for the terminator in the caller's class_name
  // array.
  if (static_cast<int>(inner.size()) >= SL_DLG_CLASS_SIZE / 2)
    return owner->resource_log_error(line, SL_RES_M_STRING_OVERFLOW, "Class");
  // The search does not stop at a match, so a replaced name is still compared with the aliases
  // after it.
  for (int n = 0; n < sl_dlg_class_alias_count; n++)
    if (xString::detail::equal_no_case(inner.c_str(), sl_dlg_class_aliases[n].name)) inner = sl_dlg_class_aliases[n].class_name;
  result = owner->load_dialog_translate_string(inner.c_str(), static_cast<int>(inner.size()), class_name);
  return result < 0 ? owner->resource_log_error(line, -result, "Class") : 0;
}

// The rest of a "control" line after its id.
int parse_control_rest(script* owner, sl_resource_reader_s* reader, sl_dlg_control_s* control, char16_t* class_name) {
  int line = reader->statement;
  int result = parse_class(owner, reader, class_name);
  // parse_class logs its own errors, so the result is passed on without another message.
  if (result < 0) return result;
  result = owner->load_dialog_get_param(reader, &control->style, SL_DLG_COMMA, SL_DLG_CONTEXT_ANY, 0);
  if (result < 0) return owner->resource_log_error(line, -result, "Style");
  static const char* const fields[] = {"Control X Position", "Control Y Position", "Control CX Position (width)",
                                       "Control CY Position (height)"};
  // Matched by index with the names in fields, so both arrays must keep the same order.
  uint16_t* values[] = {&control->x, &control->y, &control->cx, &control->cy};
  for (int n = 0; n < 4; n++) {
    result = owner->load_dialog_get_param(reader, values[n], SL_DLG_COMMA);
    if (result < 0) return owner->resource_log_error(line, -result, fields[n]);
  }
  // The extended style is the one optional field; without it the control keeps the value it came
  // with.
  if (!script::load_dialog_is_eol(reader)) {
    result = owner->load_dialog_get_param(reader, &control->ex_style, SL_DLG_COMMA, SL_DLG_CONTEXT_ANY, 0);
    if (result < 0) return owner->resource_log_error(line, -result, "Extended Style");
  }
  if (owner->load_dialog_check_eol(reader) < 0) return owner->resource_log_error(line, SL_RES_M_EXTRA, "");
  return 0;
}

// Keeps one entry per id, with the statement of the control that first used it, so a later
// duplicate is reported against that first control.
int check_id(script* owner, dialog_state* dialog, uint16_t id, int line) {
  if (id == NO_ID) return 0;
  for (const auto& known : dialog->ids) {
    if (known.first != id) continue;
    char text[64];
    std::snprintf(text, sizeof text, "ID %d defined at %d", id, owner->program.epm.at(known.second)->line + 1);
    return owner->resource_log_error(line, SL_RES_M_DUPLICATE_ID, text);
  }
  dialog->ids.emplace_back(id, line);
  return 0;
}

// Appends one item right after the previous one. The order is that of a Windows dialog item: 18
// bytes of fixed fields, class, text, then a zero word for no creation data. A button with the
// text OK takes 18 + 14 + 6 + 2 = 40 bytes, so no padding; Yes makes it 42, padded to 44.
int write_control(script* owner, dialog_state* dialog, const sl_dlg_control_s& control, const char16_t* class_name,
                  const char16_t* text) {
  std::vector<uint8_t> bytes;
  put32(&bytes, control.style);
  put32(&bytes, control.ex_style);
  put16(&bytes, control.x);
  put16(&bytes, control.y);
  put16(&bytes, control.cx);
  put16(&bytes, control.cy);
  put16(&bytes, control.id);
  put_text(&bytes, class_name);
  put_text(&bytes, text);
  put16(&bytes, 0);
  pad4(&bytes);
  int result = owner->process_resources_put_data(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
  if (result < 0) return result;
  // Counted only after the bytes are in, so the count in the header matches the items written.
  dialog->controls++;
  return 0;
}

int parse_control(script* owner, sl_resource_reader_s* reader, dialog_state* dialog, const sl_dlg_kind_s& kind) {
  int line = reader->statement;
  sl_dlg_control_s control;
  // The keyword's default style goes in first, before the line's own parameters are read.
  control.style = kind.style;
  char16_t text[SL_DLG_TEXT_SIZE / 2] = {};
  char16_t class_name[SL_DLG_CLASS_SIZE / 2] = {};
  int result = 0;
  if (kind.has_text) {
    result = owner->load_dialog_get_param(reader, text, SL_DLG_TEXT_SIZE, 0);
    if (result < 0) return owner->resource_log_error(line, -result, "Text/Title");
  }
  // The id follows a comma only when a text came before it; otherwise it is the first parameter.
  result = owner->load_dialog_get_c_id(reader, &control.id, kind.has_text ? SL_DLG_COMMA : 0);
  if (result < 0) return owner->resource_log_error(line, -result, "Control ID");
  // A kind with no class name takes its class from the line itself, through parse_control_rest;
  // the others have a fixed class and read only position and styles.
  if (kind.class_name[0] == 0) {
    result = parse_control_rest(owner, reader, &control, class_name);
  } else {
    // Writes no terminator: class_name starts out all zero.
    for (size_t n = 0; kind.class_name[n]; n++) class_name[n] = static_cast<unsigned char>(kind.class_name[n]);
    // A button's type is fixed by its keyword.
    uint32_t conflict = std::strcmp(kind.class_name, "button") == 0 ? 0xF : 0;
    // The mask 0xF covers the low four style bits, where Windows keeps the button type; other
    // classes pass 0 and have no such limit.
    result = owner->load_dialog_get_position(reader, &control, conflict);
  }
  if (result < 0) return result;
  // Comes before the class test below, so the id of a control that is not built still counts as
  // used.
  result = check_id(owner, dialog, control.id, line);
  if (result < 0) return result;
  if (class_name[0] == 0) return 0;  // a control without a class is checked, not built
  // The template counts its controls in 16 bits.
  if (dialog->controls == 0xFFFF) return owner->resource_log_error(line, 5016, "Control Count");
  return write_control(owner, dialog, control, class_name, text);
}

// Reads control lines until "end" or "}". Each built control is appended to the data area at once,
// so write_header must have run before.
int parse_controls(script* owner, sl_resource_reader_s* reader, dialog_state* dialog) {
  for (;;) {
    int result = owner->resource_next_line(reader);
    if (result < 0) return result;
    int line = reader->statement;
    result = first_word(owner, reader);
    if (result < 0) return owner->resource_log_error(line, SL_RES_M_TOO_LARGE, "");
    const char* word = reader->scan.word;
    if (xString::detail::equal_no_case(word, "end") || std::strcmp(word, "}") == 0) return 0;
    char shown[40];
    cut30(word, shown, sizeof shown);
    int kind = 0;
    while (kind < sl_dlg_kind_count && !xString::detail::equal_no_case(word, sl_dlg_kinds[kind].keyword)) kind++;
    // A statement word such as caption is known but out of place after "begin", so it gives the
    // context message, not the unknown one.
    if (kind == sl_dlg_kind_count)
      return owner->resource_log_error(line, keyword_index(word) < 0 ? SL_RES_M_UNKNOWN : SL_RES_M_CONTEXT, shown);
    result = parse_control(owner, reader, dialog, sl_dlg_kinds[kind]);
    if (result < 0) return result;
  }
}

}  // namespace

// Returns the index of the statement after the closing "end", where the caller can go on, or a
// negative result.
int script::load_dialog_resource(int line) {
  sl_statement_s* header = program.epm.at(line);
  if (header == nullptr) return ERROR_PARAMETER;
  int result = process_resources_init();
  if (result < 0) return result;
  sl_resource_reader_s reader;
  reader.header = line;
  reader.file = header->file;
  result = resource_read_line(&reader, line);
  if (result < 0) return result;
  dialog_state dialog;
  result = parse_header(this, &reader, &dialog);
  // Each step runs only if the one before succeeded. The statements come before the header is
  // written because it holds their texts and styles, and the controls come after it because their
  // items must follow it in the data area.
  if (result >= 0) result = parse_statements(this, &reader, &dialog);
  if (result >= 0) result = write_header(this, &dialog, line);
  if (result >= 0) result = parse_controls(this, &reader, &dialog);
  if (result < 0) return result;
  // The control count, and the template's length.
  auto* data = static_cast<uint8_t*>(preprocess.resource_data.get_pointer());
  // Low byte first, like put16: 300 controls, 0x012C, are stored as 2C 01.
  data[dialog.offset + 8] = static_cast<uint8_t>(dialog.controls);
  data[dialog.offset + 9] = static_cast<uint8_t>(dialog.controls >> 8);
  auto* entries = static_cast<sl_resource_s*>(preprocess.resources.get_pointer());
  // Everything written since the aligned start, including the padding after the last control.
  entries[dialog.entry].length = preprocess.resource_write - dialog.offset;
  return reader.statement + 1;
}
