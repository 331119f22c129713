// The CIK library's import of the older desktop product's entity XML
// files: one entry per "Entity" element, its texts checked as the CSV
// import checks them.
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/file_handle.h"

namespace {

constexpr size_t ENTITY_VALUE_LIMIT = 500;  // the longest text a check is shown
constexpr size_t ENTITY_TEXT_LIMIT = 65536;  // what an element collects at most

// Names are matched in exactly this spelling and case. Texts are collected for these elements
// alone, and entity_take_text must have a branch for each: its last branch treats whatever the
// earlier ones did not claim as a yes/no flag.
const char* const ENTITY_TEXT_ELEMENTS[] = {"CIK",    "CCC",          "Name",          "Email",
                                            "Exchange", "IRS",        "Ticker",        "ShellCompany",
                                            "SmallBusiness", "VoluntaryFiler", "WellKnownSeasonedIssuer"};
// Elements whose content is passed over whole, so the text inside Password or Passphrase is not
// collected. "Entities" is the exception: import_xml_text still reads the elements within it.
const char* const ENTITY_IGNORED_ELEMENTS[] = {"Entities", "HTMLConverterPreferences", "HTMLPreferences",
                                               "ImageLibraryPath", "Passphrase", "Password", "PMAC", "Series",
                                               "SeriesID", "UseAllClasses", "UseAllSeries"};

template <size_t N>
bool entity_name_in(const std::string& name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The one-byte value of a character entity's name ("amp", "#38", "#x26"),
// or -1 when unknown, or a value above 255.
long entity_value(const std::string& name) {
  // Values are single Latin-1 bytes, so "nbsp" becomes byte 160 and not a plain blank;
  // entity_append would drop or fold a plain one.
  static const struct {
    const char* name;
    int value;
  } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 160}};
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    // More than 8 digits are not added up: the result is simply a value above 255, for which the
    // caller writes "?". A name without digits, such as "#" followed by "x" alone, is unknown.
    if (digits.empty() || digits.size() > 8) return digits.empty() ? -1 : 0x7FFFFFFF;
    long value = 0;
    for (char c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      // One character that is not a digit of the base spoils the whole name, as with "#3g"; the
      // caller logs it and adds nothing to the text.
      if (d < 0) return -1;
      // "#x26" gives 2 * 16 + 6 = 38 and "#38" gives 3 * 10 + 8 = 38, both the ampersand.
      value = value * (hex ? 16 : 10) + d;
    }
    return value;
  }
  for (const auto& n : named)
    if (name == n.name) return n.value;
  return -1;
}

// The state of one XML import, handed through the helpers. Tags in import_xml_text open and close
// `element`, entity_append gathers its text, entity_take_text moves that text into `entry`, and
// entity_end stores the entry. Everything from `entry` to `emails` belongs to the current entity
// and is reset by entity_start; the counters run on to the end of the text.
struct entity_import_s {
  cik_library* lib;
  // Not owned: it points at the library's import_log, which outlives this state.
  info_view_log* log;
  std::unique_ptr<qvxedgar_validate_s> check;
  bool in_entity = false;
  // Counts skipped entities too, so the number in a message is the entity's place in the file.
  int number = 0;  // entities met so far
  // 0 while content is read; otherwise how many ignored elements are open around the current
  // position.
  int ignored_depth = 0;
  std::string element;  // the open text element, empty for none
  std::string text;
  // Blanks before the first word are dropped because of this; `pending_blank` remembers a gap
  // until another word follows, so blanks at the end never reach the text.
  bool word_seen = false;
  bool pending_blank = false;
  cik_entry_s entry;
  bool has_cik = false, has_ccc = false, has_name = false, has_irs = false, has_ticker = false;
  int sros_count = 0;
  std::string emails;
  int added = 0, replaced = 0;
};

// Trims the text and folds each run of blanks, tabs and line ends into one blank: "  A \n B "
// becomes "A B". The gap is kept in the state and not in a local, so a text that arrives in
// several pieces, split by a comment or a character entity, is joined as if it had come in one.
void entity_append(entity_import_s* s, const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (s->word_seen) s->pending_blank = true;
      continue;
    }
    if (s->text.size() >= ENTITY_TEXT_LIMIT) return;
    if (s->pending_blank) s->text.push_back(' ');
    s->pending_blank = false;
    s->word_seen = true;
    s->text.push_back(c);
  }
}

// Runs one submission check with a label such as "Entity 3: CIK". The result is a verdict only;
// callers go on with their own `value`. At most ENTITY_VALUE_LIMIT bytes are shown to the check.
// The block is reused for every text, so what an earlier check left in the message and the
// selection is reset here.
bool entity_checked(entity_import_s* s, uint32_t token, const char* label_format, const std::string& value) {
  qvxedgar_validate_s* check = s->check.get();
  check->token = token;
  std::snprintf(check->label, sizeof check->label, label_format, s->number);
  std::snprintf(check->value, sizeof check->value, "%.*s", static_cast<int>(ENTITY_VALUE_LIMIT), value.c_str());
  check->message[0] = 0;
  check->log = s->log;
  for (int& sel : check->selection) sel = -1;
  return qvxedgar::validate_by_token(check) >= 0;
}

// Moves the collected text into the entry field its element stands for. Empty texts and texts
// outside an entity are ignored. The caller clears `element` afterwards.
void entity_take_text(entity_import_s* s) {
  const std::string& name = s->element;
  const std::string value = s->text;
  if (value.empty() || !s->in_entity) return;
  cik_text_pool& strings = s->lib->strings;
  cik_entry_s& e = s->entry;
  if (name == "CIK") {
    if (s->has_cik) {
      s->log->add_printf("More than 1 CIK found");
      return;
    }
    // The flag is set only when the check accepts the value, so a refused CIK leaves room for a
    // later one in the same entity, while an accepted one is never overwritten. CCC works the same
    // way.
    if (entity_checked(s, 0x100000b5, "Entity %d: CIK", value)) {
      e.cik = strings.add(value);
      s->has_cik = true;
    }
  } else if (name == "CCC") {
    if (s->has_ccc) {
      s->log->add_printf("More than 1 CCC found");
      return;
    }
    if (entity_checked(s, 0x100000b3, "Entity %d: CCC", value)) {
      e.ccc = strings.add(value);
      s->has_ccc = true;
    }
  } else if (name == "Name") {
    if (s->has_name) s->log->add_printf("More than 1 Name found");
    // Unlike CIK, a repeated name is logged and still taken: the last one the check accepts stays
    // in the entry. IRS follows the same rule, and a ticker is taken without a check.
    s->has_name = true;
    if (entity_checked(s, 0x100000b7, "Entity %d: Entry Name", value)) e.name = strings.add(value);
  } else if (name == "IRS") {
    if (s->has_irs) s->log->add_printf("More than 1 IRS Number found");
    s->has_irs = true;
    if (entity_checked(s, 0x100000ca, "Entity %d: IRS Number", value)) e.irs = strings.add(value);
  } else if (name == "Ticker") {
    if (s->has_ticker) s->log->add_printf("More than 1 Ticker found");
    s->has_ticker = true;
    e.ticker = strings.add(value);
  } else if (name == "Email") {
    if (entity_checked(s, 0x100000c5, "Entity %d: E-mail", value)) {
      // E-mails may repeat, so they are gathered here and go into the string pool once, in
      // entity_end.
      if (!s->emails.empty()) s->emails += ", ";
      s->emails += value;
    }
  } else if (name == "Exchange") {
    const edgar_strings::code_list* list = edgar_strings::find_code_list(edgar_strings::sro);
    // A missing list and an unknown exchange both come out as -1, and both are logged as invalid
    // without using up a slot.
    const int index = list != nullptr ? edgar_strings::lookup(*list, value.c_str()) : -1;
    if (index < 0) {
      s->log->add_printf("Invalid SROS (%s)", value.c_str());
    } else if (s->sros_count >= CIK_SROS_SLOTS) {
      s->log->add_printf("Too many SROS for entry");
    } else {
      e.sros[s->sros_count++] = index;
    }
  } else {
    // What remains are the four yes/no elements, of which one comparison below holds.
    const uint8_t flag = xString::is_true(value.c_str()) ? 1 : 0;
    if (name == "ShellCompany") e.flag_shell = flag;
    if (name == "SmallBusiness") e.flag_smaller = flag;
    if (name == "VoluntaryFiler") e.flag_voluntary = flag;
    if (name == "WellKnownSeasonedIssuer") e.flag_well = flag;
  }
}

void entity_start(entity_import_s* s) {
  s->in_entity = true;
  ++s->number;
  s->entry = cik_entry_s::blank();
  s->has_cik = s->has_ccc = s->has_name = s->has_irs = s->has_ticker = false;
  s->sros_count = 0;
  s->emails.clear();
}

// Stores the entity if one is open. Clearing `in_entity` first makes a repeated call harmless,
// which the caller relies on: it calls this at a new "Entity" tag, at the closing tag and again at
// the end of the text. `store` is a member pointer named by the calling member function, so this
// works whether or not store_entry is public.
void entity_end(entity_import_s* s, int (cik_library::*store)(const cik_entry_s&, int, bool, info_view_log*, int*, int*)) {
  if (!s->in_entity) return;
  s->in_entity = false;
  cik_text_pool& strings = s->lib->strings;
  s->entry.emails = strings.add(s->emails);
  // CIK and name are the minimum for an entry. A value refused by its check was not stored, so it
  // counts as missing here.
  if (strings.empty_at(s->entry.cik) || strings.empty_at(s->entry.name)) {
    s->log->add_printf("Warning: Entry %d does not contain enough information to add an entry.  Entry skipped.",
                       s->number);
    return;
  }
  (s->lib->*store)(s->entry, s->number, true, s->log, &s->added, &s->replaced);
}

}  // namespace

// Asks for a file, reads it whole and hands the text to import_xml_text. The library is not
// touched until the read has succeeded, so a failed open or read leaves the entries as they were.
int cik_library::import_xml(int replace) {
  file_browse_s request{};
  // Pairs of description and pattern, each ended by a NUL; the literal's own final NUL closes the
  // list after the last pair.
  char filters[] = "XML Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0";
  char title[] = "Import From Formavex XML...";
  request.filters = filters;
  request.title = title;
  if (const int code = browse::open_file(&request); code < 0) return code;
  HANDLE file = platform::file_open(request.file_name, false);
  if (file == INVALID_HANDLE_VALUE) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_FILE_EXTERNAL;
  }
  std::string text;
  char buffer[65536];
  int64_t got = 0;
  while ((got = platform::file_read(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  platform::file_close(file);
  // The loop ends on 0 at the end of the file and on a negative count for a failed read; only the
  // latter is an error.
  if (got < 0) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_FILE_EXTERNAL;
  }
  return import_xml_text(text.data(), text.size(), replace);
}

// A small scanner, not a full XML parser: it walks the text once, taking a tag, a character entity
// or a run of plain text at each step. Attributes are ignored and nesting is not checked beyond
// the open text element and the ignored ones.
int cik_library::import_xml_text(const char* text, size_t size, int replace) {
  if (replace == 1)
    for (cik_entry_s& e : entries) e.deleted = 1;
  // Must follow the marking above, as deleted entries are left out of the index and so cannot be
  // matched. True means that entries match by CIK alone: none of the elements read here carries a
  // file number.
  index_entries(true);
  import_log = std::make_unique<info_view_log>();
  entity_import_s s;
  s.lib = this;
  s.log = import_log.get();
  s.check = std::make_unique<qvxedgar_validate_s>();
  std::memset(s.check.get(), 0, sizeof *s.check);
  s.entry = cik_entry_s::blank();

  size_t at = 0;
  while (at < size) {
    const char c = text[at];
    if (c == '<') {
      size_t end = at + 1;
      // Comments, declarations and processing instructions are passed over.
      if (size - at >= 4 && std::memcmp(text + at, "<!--", 4) == 0) {
        // A comment that is never closed swallows the rest of the text.
        const char* close = static_cast<const char*>(memmem(text + at + 4, size - at - 4, "-->", 3));
        at = close != nullptr ? static_cast<size_t>(close - text) + 3 : size;
        continue;
      }
      while (end < size && text[end] != '>') ++end;
      std::string tag(text + at + 1, (end < size ? end : size) - at - 1);
      at = end < size ? end + 1 : size;
      if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
      const bool closing = tag[0] == '/';
      const bool empty = !closing && tag.back() == '/';
      size_t name_from = closing ? 1 : 0;
      size_t name_to = name_from;
      // The name ends at a blank or a slash, so attributes and the slash of an empty element are
      // cut off: "CIK/" gives "CIK".
      while (name_to < tag.size() && tag[name_to] != ' ' && tag[name_to] != '\t' && tag[name_to] != '\r' &&
             tag[name_to] != '\n' && tag[name_to] != '/')
        ++name_to;
      const std::string name = tag.substr(name_from, name_to - name_from);
      if (s.ignored_depth > 0) {
        // Only the listed names are counted, up at an opening and down at a closing tag. For a
        // Series holding a SeriesID the depth goes 1, 2, 1, 0, and reading resumes after the
        // closing Series tag.
        if (entity_name_in(name, ENTITY_IGNORED_ELEMENTS) && !empty) s.ignored_depth += closing ? -1 : 1;
        continue;
      }
      if (!closing) {
        if (empty) continue;
        if (entity_name_in(name, ENTITY_IGNORED_ELEMENTS)) {
          // "Entities" holds the entities themselves: only its own text is passed over.
          if (name != "Entities") s.ignored_depth = 1;
          continue;
        }
        if (name == "Entity") {
          // An entity still open here had no closing tag; it is stored before entity_start clears
          // its fields.
          entity_end(&s, &cik_library::store_entry);
          entity_start(&s);
          continue;
        }
        if (entity_name_in(name, ENTITY_TEXT_ELEMENTS)) {
          s.element = name;
          s.text.clear();
          s.word_seen = s.pending_blank = false;
        }
        continue;
      }
      if (name == "Entity") {
        // The entity closes while a text element is still open: its text is saved first, since
        // entity_take_text does nothing once entity_end has cleared `in_entity`.
        if (!s.element.empty()) {
          s.log->add_printf("Unmatched tag found (%s)", name.c_str());
          entity_take_text(&s);
          s.element.clear();
        }
        entity_end(&s, &cik_library::store_entry);
        continue;
      }
      if (!s.element.empty()) {
        // Any closing tag ends the open text element, even one of another name, which is logged
        // but does not lose the text.
        if (name != s.element) s.log->add_printf("Unmatched tag found (%s)", name.c_str());
        entity_take_text(&s);
        s.element.clear();
      }
      continue;
    }
    if (c == '&') {
      size_t end = at + 1;
      while (end < size && end - at < 16 && text[end] != ';' && text[end] != '<' && text[end] != '&') ++end;
      // Without a semicolon within reach the ampersand is ordinary text: for "R&D" the code falls
      // through to the plain text step, which takes "&D" as it stands.
      if (end < size && text[end] == ';') {
        const std::string name(text + at + 1, end - at - 1);
        at = end + 1;
        if (s.ignored_depth > 0 || s.element.empty()) continue;
        const long value = entity_value(name);
        if (value < 0) {
          s.log->add_printf("Bad character entity (%s)", name.c_str());
        } else if (value > 255) {
          s.log->add_printf("Could not translate character entity (%s)", name.c_str());
          entity_append(&s, "?", 1);
        } else {
          const char byte = static_cast<char>(value);
          // An entity is a word of its own, blanks included.
          if (s.pending_blank) s.text.push_back(' ');
          s.pending_blank = false;
          s.word_seen = true;
          if (s.text.size() < ENTITY_TEXT_LIMIT) s.text.push_back(byte);
        }
        continue;
      }
    }
    // Plain text up to the next markup.
    size_t end = at + 1;
    while (end < size && text[end] != '<' && text[end] != '&') ++end;
    if (s.ignored_depth == 0 && !s.element.empty()) entity_append(&s, text + at, end - at);
    at = end;
  }
  // A text that breaks off without closing tags still yields its last element and its last entity.
  if (!s.element.empty()) entity_take_text(&s);
  entity_end(&s, &cik_library::store_entry);
  return finish_import(s.log, s.added, s.replaced, true, replace);
}
