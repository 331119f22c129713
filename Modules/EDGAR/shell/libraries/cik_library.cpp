/*
 * Loads the entries from the encoded data file, looks one up by CIK and writes them back as CSV.
 * An open runs library::open for the control file, then decodes the data with the header's key and
 * parses it in load_lines. The close hands export_csv's storage form to close_library, which saves
 * it only when modified is set. Entries hold offsets into the strings pool, so open resets
 * entries, last, groups and pool together. The storage form and load_lines must keep the same
 * field order, since nothing in the data names the fields.
 */
#include "Modules/EDGAR/shell/libraries/cik_library.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Modules/EDGAR/shell/libraries/block_container.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"

namespace {

constexpr int CIK_TEXT_LIMIT = 1023;  // the buffer of a text: more than 1022 characters fail the load

const char* const TYPE_NAMES[] = {"Unknown", "Company", "Individual", "Agent"};

void cik_append_field(std::string* out, std::string_view text, bool first) { library_csv::append_field(out, text, first); }

void cik_append_number(std::string* out, long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  cik_append_field(out, text, false);
}

// Reads the number at the start of the text: "7a" gives 7 and sets is_number, while "" or "x"
// gives 0 and clears it. A caller that wants to keep a default must look at is_number, as 0 is
// also a real value.
long cik_number_of(const char* text, bool* is_number) {
  char* end = nullptr;
  while (*text == ' ' || *text == '\t') ++text;
  const long value = std::strtol(text, &end, 10);
  if (is_number) *is_number = end != text;
  return value;
}

// An index outside the list, such as the -1 of an unset entry, gives the empty text rather than
// null, so callers can copy or append the result directly.
const char* cik_list_text(int first_id, int index) {
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  if (list == nullptr || index < 0 || index >= list->count) return "";
  return list->texts[index];
}

}  // namespace

// Zero bytes point the text offsets at the pool's empty text. The SROS slots and list indexes need
// -1 instead, because 0 is a valid index there.
cik_entry_s cik_entry_s::blank() {
  cik_entry_s entry;
  std::memset(&entry, 0, sizeof entry);
  for (int32_t& slot : entry.sros) slot = -1;
  entry.inv_type = entry.acc_status = -1;
  return entry;
}

// Returns the offset of the new copy; equal texts are not merged. In a fresh pool "ABC" lands at 1
// and the next text at 5, after the three characters and their NUL.
int32_t cik_text_pool::add(std::string_view text) {
  if (text.empty()) return 0;
  const int32_t at = static_cast<int32_t>(data.size());
  data.append(text);
  data.push_back('\0');
  return at;
}

cik_library::cik_library() = default;
// The base destructor can no longer reach this class's close, so the entries must be saved here
// while they still exist.
cik_library::~cik_library() { cik_library::close(); }

cik_library& cik_library::module_library() {
  static cik_library the_library;
  return the_library;
}

// Gives null for an empty text. The pointer leads into the pool itself, so it holds only until the
// pool grows or the next open resets it.
int cik_library::last_text(int32_t at, char** out) {
  *out = strings.empty_at(at) ? nullptr : const_cast<char*>(strings.get(at));
  return 0;
}

// The caller's buffer must have room for the longest status text and its NUL; an unset status
// gives an empty text.
int cik_library::get_last_acc_status(char* out) {
  std::strcpy(out, cik_list_text(edgar_strings::accelerated_status, last.acc_status));
  return 0;
}

// Returns the position in groups, comparing without regard to case; equal offsets save the text
// comparison.
int cik_library::find_group(int32_t text) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i] == text || strcasecmp(strings.get(groups[i]), strings.get(text)) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// Keeps the first spelling of a group: after "Funds", a later "FUNDS" has the same lower-case key
// and adds nothing.
void cik_library::add_group(int32_t text) {
  if (strings.empty_at(text)) return;
  std::string key = strings.get(text);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // try_emplace makes no node for a group already known.
  if (group_index.try_emplace(std::move(key), groups.size()).second) groups.push_back(text);
}

int cik_library::open(int access, int silent_arg) {
  const int quiet = effective_silent(silent_arg);
  // Must be taken before library::open, which sets is_open for an editor.
  const bool was_open = is_open != 0;
  if (const int code = library::open(access, silent_arg); code < 0) return code;
  // A second open by an editor keeps the entries in memory, with any changes not yet saved. A
  // reader is left with is_open 0, so each of its opens loads the file again.
  if (was_open && data_file != INVALID_HANDLE_VALUE) return 0;
  entries.clear();
  groups.clear();
  group_index.clear();
  strings.reset();
  last = cik_entry_s::blank();
  const std::string path = data_path(DATA_NAME);
  uint32_t error = 0;
  // When library::open had to make the library, the virtual create has already opened the data
  // file and set created.
  if (!created) {
    if (open_data_file(path, access != 0, true, &error) < 0) {
      if (quiet == 0) mb::ok(edgar_strings::instance(), 6095, library_messages::error_text(error).c_str());
      close();
      return ERROR_FILE_EXTERNAL;
    }
  }
  std::string bytes;
  if (read_data_file(&bytes, &error) < 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6098, DATA_NAME, library_messages::error_text(error).c_str());
    // With modified set, close would write the emptied entry list over the data that could not be
    // read.
    modified = 0;
    close();
    return ERROR_FILE_EXTERNAL;
  }
  // An empty data file, as create leaves it, has nothing to decode, and data version 1 is not
  // parsed either; both give a library without entries.
  if (!bytes.empty() && cik_version() != 1) {
    std::string text;
    const _hash_key key = header.key();
    if (block_container::decode(bytes.data(), bytes.size(), &key, &text) < 0) {
      if (quiet == 0) mb::ok(edgar_strings::instance(), 6098, DATA_NAME, library_messages::error_text(13).c_str());
      modified = 0;
      close();
      return ERROR_FILE_EXTERNAL;
    }
    if (const int code = load_lines(text, cik_version()); code < 0) {
      modified = 0;
      // read_header may have marked the header for conversion; clearing the mark keeps close from
      // rewriting it after a failed load.
      header_dirty = 0;
      close();
      return code;
    }
  }
  return finish_open(path, access);
}

int cik_library::load_lines(const std::string& text, int version) {
  char field[CIK_TEXT_LIMIT];
  csvString reader;
  size_t at = 0;
  std::string line;
  while (at < text.size()) {
    // Lines are cut before the CSV reader sees them, so a stored text must not contain CR or LF: a
    // quoted field does not carry over to the next line.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    line.assign(text, at, end - at);
    at = end;
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
    if (line.empty()) continue;
    reader.set_record(line.c_str());
    cik_entry_s entry = cik_entry_s::blank();
    // The step names the place of the failure: it is the field number up to 18, then 19 stands for
    // fye and 20 for group.
    auto fail = [&](int step) {
      mb::internal("cik_library::open", step, -1);
      return ERROR_CONDITION;
    };
    auto text_field = [&](int32_t* into) {
      const int got = reader.get_field(field, sizeof field);
      if (got < 0) return false;
      *into = strings.add(std::string_view(field, static_cast<size_t>(got)));
      return true;
    };
    // The texts CIK to Zip, Type, Contact, Phone, Emails, IRS, File
    // Number, Ticker, Comments (fields 1 to 16).
    int32_t* const texts_before_type[] = {&entry.cik, &entry.ccc, &entry.name, &entry.street1,
                                          &entry.street2, &entry.city, &entry.state, &entry.zip};
    int step = 1;
    for (int32_t* slot : texts_before_type) {
      if (!text_field(slot)) return fail(step);
      ++step;
    }
    {
      const int got = reader.get_field(field, sizeof field);
      if (got < 0) return fail(step);
      entry.type = static_cast<uint8_t>(cik_number_of(field, nullptr));
      ++step;
    }
    int32_t* const texts_after_type[] = {&entry.contact, &entry.phone, &entry.emails, &entry.irs,
                                         &entry.file_num, &entry.ticker, &entry.comments};
    for (int32_t* slot : texts_after_type) {
      if (!text_field(slot)) return fail(step);
      ++step;
    }
    {
      const int got = reader.get_field(field, sizeof field);
      if (got < 0) return fail(17);
      csvString list;
      list.set_record(field);
      char number[64];
      int n = 0;
      // The field is itself a CSV list, ended by an empty item or its end. An item that is no
      // number uses no slot, so "3,x,7" fills two slots with 3 and 7 and the rest stay -1.
      while (n < CIK_SROS_SLOTS && list.get_field(number, sizeof number) > 0) {
        bool ok = false;
        const long value = cik_number_of(number, &ok);
        if (ok) entry.sros[n++] = static_cast<int32_t>(value);
      }
    }
    // A missing field or one without a number leaves the default from blank() and does not fail
    // the load.
    auto optional_number = [&](auto* into) {
      const int got = reader.get_field(field, sizeof field);
      if (got < 0) return;
      bool ok = false;
      const long value = cik_number_of(field, &ok);
      if (ok) *into = static_cast<std::remove_pointer_t<decltype(into)>>(value);
    };
    if (version >= 3) {
      const int got = reader.get_field(field, sizeof field);
      if (got < 0) return fail(18);
      bool ok = false;
      const long value = cik_number_of(field, &ok);
      if (ok) entry.inv_type = static_cast<int32_t>(value);
    }
    // Fields carry no names, so the version decides which are read. A version 4 line has 24
    // fields; 6 adds fye, 8 and 9 one flag each, which makes 27. The group stays last throughout,
    // so a new field must be read before it, under its own version test.
    if (version >= 4) {
      optional_number(&entry.acc_status);
      optional_number(&entry.flag_well);
      optional_number(&entry.flag_voluntary);
      optional_number(&entry.flag_shell);
      optional_number(&entry.flag_smaller);
      if (version >= 6 && !text_field(&entry.fye)) return fail(19);
      if (version >= 8) optional_number(&entry.flag_emerging);
      if (version >= 9) optional_number(&entry.flag_extended);
      if (!text_field(&entry.group)) return fail(20);
      add_group(entry.group);
    }
    entry.deleted = 0;
    entries.push_back(entry);
  }
  return 0;
}

int cik_library::create(char* control_path_arg) {
  if (const int code = library::create(control_path_arg); code < 0) return code;
  return create_data_file(DATA_NAME, false);
}

int cik_library::close() {
  return close_library(DATA_NAME, library_control::AT_CIK_VERSION, "cik_library::close", false,
                       [this](std::string* bytes, bool* unsaved) {
                         std::string text;
                         // Setting unsaved tells close_library that there are no bytes to store,
                         // which it reports as an internal error and not as a failed save.
                         if (const int code = export_csv(&text, 0); code < 0) return *unsaved = true, code;
                         const _hash_key key = header.key();
                         return block_container::encode(text, &key, bytes);
                       });
}

// Any change to the order or number of fields for user 0 needs the same change in load_lines and a
// new data version. Deleted entries are left out, so a save drops them for good.
int cik_library::export_csv(std::string* out, int user) {
  out->clear();
  if (user == 1)
    out->append("CIK,CCC,Entry Name,Street 1,Street 2,City,State,Zip,Type,Contact Name,Contact Phone,Emails,IRS Number,"
                "File Number,Ticker,Comments,SROS,Investment Company Type,Accelerated Filer Status,Well-Known Seasoned "
                "Issuer,Voluntary Filer,Shell Company,Smaller Reporting Company,FYE,Emerging Growth Company,Not using "
                "Extended Transition Period, Grouping\r\n");
  std::string list;
  auto flag = [&](uint8_t value) {
    if (user == 1)
      cik_append_field(out, value ? "Y" : "N", false);
    else
      cik_append_number(out, value ? 1 : 0);
  };
  for (const cik_entry_s& e : entries) {
    if (e.deleted) continue;
    cik_append_field(out, strings.get(e.cik), true);
    for (int32_t text : {e.ccc, e.name, e.street1, e.street2, e.city, e.state, e.zip})
      cik_append_field(out, strings.get(text), false);
    if (user == 1)
      cik_append_field(out, TYPE_NAMES[e.type <= 3 ? e.type : 0], false);
    else
      cik_append_number(out, e.type);
    for (int32_t text : {e.contact, e.phone, e.emails, e.irs, e.file_num, e.ticker, e.comments})
      cik_append_field(out, strings.get(text), false);
    list.clear();
    // A -1 ends the list, so a value placed after a gap would not be written.
    for (int n = 0; n < CIK_SROS_SLOTS && e.sros[n] != -1; ++n) {
      if (user == 1) {
        // A number without a text in the list is left out; testing list.empty() for the first item
        // then avoids a leading comma.
        const char* name = cik_list_text(edgar_strings::sro, e.sros[n]);
        if (name[0] == 0) continue;
        cik_append_field(&list, name, list.empty());
      } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d", e.sros[n]);
        cik_append_field(&list, number, list.empty());
      }
    }
    cik_append_field(out, list, false);
    if (user == 1) {
      // "Not an Investment Company" (index 9) goes out empty.
      cik_append_field(out, e.inv_type == 9 ? "" : cik_list_text(edgar_strings::investment_type, e.inv_type), false);
      cik_append_field(out, cik_list_text(edgar_strings::accelerated_status, e.acc_status), false);
    } else {
      cik_append_number(out, e.inv_type);
      cik_append_number(out, e.acc_status);
    }
    flag(e.flag_well);
    flag(e.flag_voluntary);
    flag(e.flag_shell);
    flag(e.flag_smaller);
    cik_append_field(out, strings.get(e.fye), false);
    flag(e.flag_emerging);
    flag(e.flag_extended);
    cik_append_field(out, strings.get(e.group), false);
    out->append("\r\n");
  }
  return 0;
}

int cik_library::export_csv(xStringPool* pool, int user) {
  std::string text;
  if (const int code = export_csv(&text, user); code < 0) return code;
  // The length passed on includes the closing NUL.
  return pool->reset_with(text.c_str(), static_cast<int>(text.size()) + 1) < 0 ? ERROR_MEMORY : 0;
}

// Compares the text exactly, so the caller must pad the CIK as it is stored. A failed open and an
// unknown CIK both return ERROR_CANCEL.
int cik_library::get_cik(const char* cik, int silent_arg) {
  if (open(0, silent_arg) < 0) return ERROR_CANCEL;
  for (const cik_entry_s& e : entries) {
    if (e.deleted || std::strcmp(strings.get(e.cik), cik) != 0) continue;
    // The copy holds pool offsets, and close leaves the pool alone, so the get_last_ methods still
    // work afterwards.
    last = e;
    close();
    return 0;
  }
  close();
  return ERROR_CANCEL;
}

int cik_library::get_cik_from_lib(const char* cik) {
  static std::mutex lookup_lock;
  std::lock_guard<std::mutex> hold(lookup_lock);
  std::string wanted = cik != nullptr ? cik : "";
  bool digits = !wanted.empty();
  for (char c : wanted) digits = digits && c >= '0' && c <= '9';
  // Only plain digits are padded: "12345" becomes "0000012345", while "12-345" is looked up as
  // given.
  if (digits && wanted.size() < 10) wanted.insert(0, 10 - wanted.size(), '0');
  return module_library().get_cik(wanted.c_str(), 1);
}
