// Include-Text fields: their parameters, the date and size stamp that tells
// whether the file changed, the rebuild of one field, and the loaders by
// file type (HTML with its images, text and source files, Word, RTF, Excel
// and CSV through the translation front end, scripts and application data).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/clock.h"
#include "Platform/file_handle.h"
#include "Platform/path_links.h"

namespace {

// Used both when include_text_set writes the date and when include_text_check_file builds the text
// to compare with it. The comparison is by exact text, so with another value here each stamp
// already stored in a document would read as a changed file.
constexpr int STAMP_FORMAT = 0x05010028;
// The HTML loader's answer when the named area asks to be ignored.
constexpr int INCLUDE_IGNORED = 0x000F0000;
constexpr uint32_t A_SRC = 0x30000145u, A_HREF = 0x300000ACu;
// Fields are written as comments, such as the closing one in update_field_include_text, so the
// HTML loader looks for named areas only in elements with this code.
constexpr uint32_t T_COMMENT_ELEMENT = 0x40000001u;

// File types of the loaders.
constexpr uint32_t FT_SCRIPT_SOURCE = 26640;
// include_text_loader searches this list only after its switch, so a type that also has a case
// there never reaches it. A type added here is converted by text_to_html.
constexpr uint32_t text_types[] = {6145, 26627, 26628, 26630, 26631, 26632, 26633, 26638};

// Ties an option word to its flag in the record. One table serves both include_text_load and
// include_text_set, so a word that is read is also written back. A word missing from the table is
// dropped when the field is rebuilt.
struct include_word_s {
  const char* word;
  int32_t fld_include_s::*flag;
};
// In the order the words are written.
constexpr include_word_s include_words[] = {{"NoResources", &fld_include_s::no_resources},
                                             {"AllowEdit", &fld_include_s::allow_edit},
                                             {"EmptyContent", &fld_include_s::empty_content},
                                             {"InhibitUpdate", &fld_include_s::inhibit_update},
                                             {"XMLPreprocess", &fld_include_s::xml_preprocess}};

// A name as messages quote it: at most `room` characters, the end replaced
// by "..." when it is cut.
std::string quoted_name(const char* text, size_t room) {
  // A null name counts as empty. With room 32, a name of 40 characters keeps its first 29 and gets
  // "...", again 32 in all. `room` must be at least 3, because the subtraction is unsigned.
  const std::string name = text ? text : "";
  if (name.size() <= room) return name;
  return name.substr(0, room - 3) + "...";
}

std::string system_text(int code) {
  // Zeroed first, so the result is an empty string if the call writes nothing.
  char text[support::RESULT_TEXT_SIZE] = {};
  support::translate_windows_error(code, text, 1);
  return text;
}

bool is_delimiter(char c) { return c == '/' || c == '\\'; }

// Brings a folder to one form, with forward slashes and a delimiter at the end, so that a name can
// be appended directly and folders can be compared as prefixes: "C:\docs" becomes "C:/docs/". An
// empty folder stays empty; a delimiter added to it would turn it into the root.
std::string with_delimiter(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A relative reference joined to a folder, "." and ".." taken lexically:
// false when it climbs out of the folder or is not a plain relative path.
bool join_inside(const std::string& folder, const std::string& reference, std::string* out) {
  std::vector<std::string> parts;
  std::string part;
  // Closes the part read so far. "img/../a.png" pushes "img", removes it again and ends as "a.png"
  // in the folder. "a/../../b" fails at the second "..", when no part is left to remove.
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : reference) {
    if (is_delimiter(c)) {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  // The last part has no delimiter after it and needs its own flush. A reference that leaves no
  // part, such as "." or "img/..", would name the folder itself and is refused.
  if (!flush() || parts.empty()) return false;
  std::string joined = with_delimiter(folder);
  // The result is built apart and handed over at the end, so `out` keeps its old value on each
  // false return.
  for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "/" : "") + parts[i];
  *out = joined;
  return true;
}

// Whether `path` lies on disk inside `folder` once links are followed.
bool stays_inside(const std::string& folder, const std::string& path) {
  // The delimiter at the end of the root matters: "/doc/img/" is not a prefix of
  // "/doc/img2/a.png", while "/doc/img" would be. The size test also refuses the folder itself.
  const std::string root = with_delimiter(platform::resolve_path_links(folder));
  const std::string where = platform::resolve_path_links(path);
  return where.size() > root.size() && where.compare(0, root.size(), root) == 0;
}

// Folds only the letters A to Z, where 'A' (65) becomes 'a' (97). Other bytes must match exactly.
bool same_without_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Goes by the extension alone, without opening the file. An unknown type or an error becomes 0,
// for which include_text_loader finds no loader.
uint32_t type_of(const char* name) {
  const int type = file_types::get_file_type_by_extension(name);
  return type > 0 ? static_cast<uint32_t>(type) & FT_TYPE_MASK : 0;
}

// 0 when the file is a regular file that opens for reading; else the code
// (a folder, device, FIFO or socket is refused as access denied).
int regular_file_status(const char* path) {
  int result = 0;
  HANDLE handle = file::open(path, file::FO_READ | file::FO_NO_ERROR_REPORT, &result);
  // An open that fails without leaving a negative result still gets an error code, so that a
  // failure can't pass as 0.
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_WINDOWS_API | 2;
  const bool regular = platform::file_is_regular(handle);
  // Closed before the answer is chosen, so the handle is released for a regular file and for a
  // refused one alike.
  file::close(handle);
  return regular ? 0 : ERROR_WINDOWS_API | 5;
}

// A name for an intermediate conversion file in the folder, made here
// empty and exclusively so that no existing file is ever overwritten or
// read: another name is tried on a clash.
int reserve_import_file(const std::string& folder, const char* extension, std::string* name) {
  // The tick count only gives a starting number, and each attempt adds one: 0x00001a2b gives
  // "~qvx_import_00001a2b.txt", then "...1a2c.txt". Any failed open counts as a clash, so after 64
  // failures the caller gets an error and `name` is unchanged.
  uint32_t tick = static_cast<uint32_t>(platform::tick_count_ms());
  for (int attempt = 0; attempt < 64; ++attempt, ++tick) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, "~qvx_import_%08x.%s", tick, extension);
    const std::string candidate = with_delimiter(folder) + leaf;
    platform::file_open_request request;
    request.read = false;
    request.write = true;
    request.create = true;
    request.exclusive = true;
    HANDLE handle = platform::file_open_shared(candidate.c_str(), request);
    if (handle == INVALID_HANDLE_VALUE) continue;
    // The empty file stays on disk and holds the name until the translator writes to it by path.
    // The caller has to delete it.
    platform::file_close(handle);
    *name = candidate;
    return 0;
  }
  return ERROR_WINDOWS_API | 80;
}

}  // namespace

// ---- Parameters and the stamp ----

int html_field::include_text_load(fld_include_s* record) {
  // 1-2.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FILE), record->file, sizeof record->file) < 0 ||
      !record->file[0]) {
    append_field_error("\"Name\" Parameter Missing");
    return ERROR_SYNTAX;
  }
  // From here on `path` serves for reading from disk, while `file` keeps the name as written in
  // the field, for the type, the messages and the rebuilt field.
  if (const int rc = resolve_filename(record->file, record->path, sizeof record->path); rc < 0) return rc;
  // 3.
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), record->date, sizeof record->date);
  int size = 0;
  // Tells a missing size from a stored size of 0. include_text_check_file accepts a stamp only
  // when a size was really there.
  record->has_size = field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SIZE), &size) >= 0 ? 1 : 0;
  record->size = static_cast<uint32_t>(size);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), record->options, sizeof record->options);
  for (const include_word_s& w : include_words) record->*w.flag = sgml_field::is_option_on(record->options, w.word);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name, sizeof record->name);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_RANGE), record->range, sizeof record->range);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), record->data, sizeof record->data);
  return 0;
}

// Rebuilds the field from the record alone, so a parameter that the record does not hold
// disappears from the field. The four coordinates are saved and put back around the reset, so the
// field keeps its place in the document whatever the reset clears.
int html_field::include_text_set(fld_include_s* record, int stamp) {
  const int sx = field.start_x, sy = field.start_y, ex = field.end_x, ey = field.end_y;
  field.reset(SGML_FIELD_NAME_INCLUDE_TEXT);
  field.start_x = sx;
  field.start_y = sy;
  field.end_x = ex;
  field.end_y = ey;
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_FILE), record->file);
  FILETIME written{};
  // Without a stamp, or when the file's time can't be read, neither date nor size is written. A
  // record loaded from such a field has no date to match, so include_text_check_file can't report
  // it as unchanged.
  if (stamp && record->path[0] && file::get_modified_time(record->path, &written) >= 0) {
    char text[64] = {};
    date::file_time_to_string(written, text, STAMP_FORMAT);
    uint64_t size = 0;
    file::get_size(record->path, &size);
    field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), text);
    field.set_parameter(static_cast<int>(SGML_FIELD_PROP_SIZE), static_cast<int>(size));
  }
  std::string words;
  // Joined by single spaces in table order, for example "AllowEdit InhibitUpdate".
  for (const include_word_s& w : include_words)
    if (record->*w.flag) words += (words.empty() ? "" : " ") + std::string(w.word);
  // The record gets the rebuilt words too. update_field_include_text calls this method before
  // loading, so a script receives these words as its options argument, not the text first read
  // from the field.
  std::snprintf(record->options, sizeof record->options, "%s", words.c_str());
  if (!words.empty()) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), words.c_str());
  if (record->name[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name);
  if (record->range[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_RANGE), record->range);
  if (record->data[0]) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), record->data);
  return 0;
}

// Answers 1 when the stamp still matches, 0 when the field needs an update and a negative code
// when the file can't be examined. Application data and scripts answer 0 without a look at the
// disk, because a file's date and size don't tell whether their result has changed.
int html_field::include_text_check_file(fld_include_s* record) {
  if (std::strcmp(record->file, "~application") == 0 || type_of(record->file) == FT_SCRIPT_SOURCE) return 0;
  FILETIME written{};
  if (const int rc = file::get_modified_time(record->path, &written); rc < 0) return rc;
  char text[64] = {};
  date::file_time_to_string(written, text, STAMP_FORMAT);
  uint64_t size = 0;
  if (const int rc = file::get_size(record->path, &size); rc < 0) return rc;
  // Date, presence of a size and size must all agree. An equal date with no stored size still
  // gives 0.
  return std::strcmp(text, record->date) == 0 && record->has_size && record->size == size ? 1 : 0;
}

// ---- One field ----

int html_field::update_field_include_text(edit_area_s* area) {
  // 1-2.
  fld_include_s record{};
  // The failures up to here return before anything is added to `content`.
  if (const int rc = include_text_load(&record); rc < 0) return rc;
  edit_area_s close{};
  if (const int rc = find_close(&close, "Include-Text"); rc < 0) return rc;
  // `content` will hold a new opening field, the body and a new closing field, so the area has to
  // reach to the end of the old closing field. Otherwise the old close would remain beside the new
  // one.
  area->end_x = close.end_x;
  area->end_y = close.end_y;
  // The present content is read before the field is rebuilt.
  std::string present;
  // With InhibitUpdate the file is not loaded, and the text now between the opening and the close
  // is put back as the body.
  if (record.inhibit_update) {
    xStringPool kept_text("html_field");
    if (const int rc = field.get_field_content(field.start_x, field.start_y, &kept_text); IsSevere(rc)) return rc;
    if (kept_text.get_pool_size() > 0)
      present.assign(kept_text.get_string_pointer(0), static_cast<size_t>(kept_text.get_pool_size()));
    // The opening field is followed by a fresh "\r" below. If the old line end stayed in the text,
    // each update would add one more empty line.
    size_t lead = 0;
    while (lead < present.size() && (present[lead] == '\r' || present[lead] == '\n')) ++lead;
    present.erase(0, lead);
  }
  // 3.
  include_text_set(&record, 1);
  // The stamp in this opening is taken before the file is loaded. If the file's date or size
  // changes during the load, the next check finds a mismatch and the field is loaded again.
  char opening[8192];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  content.append_string(opening);
  content.append_string("\r");
  // The lower limit for the trimming below, which keeps it from eating the line end after the
  // opening field.
  const int body_start = content.get_pool_size();
  // 4.
  image_list.clear();
  if (record.inhibit_update) {
    if (!present.empty()) content.append_string(present.c_str(), static_cast<int>(present.size()));
  } else if (const int rc = include_text_load_file(&record); rc < 0) {
    return rc;
  }
  // 5.
  int end = content.get_pool_size();
  // Fetched only after the last loader has appended, since the text may move as the pool grows. A
  // body "abc \r\n" is cut to "abc", then gets one "\r" and the close.
  const char* text = content.get_string_pointer(0);
  while (end > body_start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                              text[end - 1] == '\n'))
    --end;
  content.set_last_position_and_truncate(end);
  // An empty body gets no line end of its own, so the close stands directly on the line after the
  // opening.
  if (end > body_start) content.append_string("\r");
  content.append_string("<!-- Field: /Include-Text -->");
  // Only the HTML loader fills `image_list`, and the list was cleared before loading. For the
  // other loaders, and for text kept under InhibitUpdate, there is nothing to copy.
  if (!record.no_resources) include_text_copy_images();
  return 0;
}

// Maps a file type to a loader number: 1 Word, 2 text, 3 HTML, 4 Excel, 5 script, 0 none. The
// switch in include_text_load_file must use the same numbers, and include_conversion takes 1, 2
// and 4 as its `kind`.
int html_field::include_text_loader(uint32_t file_type) {
  switch (file_type & FT_TYPE_MASK) {
    case 4609:
    case 6404: return 1;
    case 6401: return 3;
    case 8705:
    case 10241: return 4;
    case FT_SCRIPT_SOURCE: return 5;
    default: break;
  }
  for (uint32_t t : text_types)
    if ((file_type & FT_TYPE_MASK) == t) return 2;
  return 0;
}

int html_field::include_text_load_file(fld_include_s* record) {
  // Tested first, so EmptyContent wins over application data and scripts as well, and the field
  // ends with an empty body.
  if (record->empty_content) return 0;
  if (std::strcmp(record->file, "~application") == 0) return include_text_environment_varible(record);
  switch (include_text_loader(type_of(record->file))) {
    case 1: return include_text_load_word(record);
    case 2: return include_text_load_text(record);
    case 3: {
      // INCLUDE_IGNORED is a positive value that the usual tests for negative codes would let
      // through. It is turned into 0 here, so an ignored area is a success with an empty body.
      const int rc = include_text_load_html(record);
      return rc == INCLUDE_IGNORED ? 0 : rc;
    }
    case 4: return include_text_load_excel(record);
    case 5: return include_text_script(record);
    // A type without a loader adds nothing and reports no error.
    default: return 0;
  }
}

// Reports one message twice, in the field's error list and as an error block meant for `content`.
// The loaders return its result as their own, so that value decides whether
// update_field_include_text goes on to write the close or returns early.
int html_field::include_failure(const char* message) {
  append_field_error(message);
  return set_block_error(message, &content);
}

// ---- HTML ----

int html_field::include_text_load_html(fld_include_s* record) {
  const std::string shown = quoted_name(record->file, 32);
  char message[1024];
  // 1. The open window's document, else the file mapped on its own.
  mapped_data* source = nullptr;
  // `lender` and `own` are declared for the whole method because `source` points to a document
  // that one of them provides, and the reader uses it until the return.
  std::unique_ptr<edit_access> lender;
  mapped_data own;
  int status = regular_file_status(record->path);
  if (status >= 0) {
    if (edit_manager::is_valid_class(static_cast<edit_manager*>(support::app()->edit_manager))) {
      lender = std::make_unique<edit_access>();
      source = lender->access_file(record->path, &status, MD_MAP_RETRY_READ_ONLY);
      // A null document without an error code gets one here, so the message below has something to
      // explain.
      if (!source && status >= 0) status = ERROR_WINDOWS_API | 2;
    } else if (own.map_file(record->path, MD_MAP_RETRY_READ_ONLY | MD_MAP_SILENT | MD_MAP_KEEP_TABS) >= 0) {
      source = &own;
    } else {
      status = ERROR_WINDOWS_API | 5;
    }
  }
  if (!source) {
    std::snprintf(message, sizeof message, "Could not open \"%s\": %s", shown.c_str(), system_text(status).c_str());
    return include_failure(message);
  }
  // 2. The XHTML form, read as a document of its own.
  mapped_data converted;
  if (record->xml_preprocess) {
    // The document type is set before make_xhtml reads the source. The same call is made again
    // after this block, because `source` may by then be the converted text, a separate document.
    dtd::set_edit_file_dtd(source, 0, 0);
    xStringPool text("html_field");
    sgml_tools tools;
    if (const int rc = tools.make_xhtml(source, &text, nullptr, 0); rc < 0) {
      std::snprintf(message, sizeof message, "Could not preprocess \"%s\": %s", shown.c_str(), system_text(rc).c_str());
      return include_failure(message);
    }
    // An empty conversion is mapped as a single space rather than as no text at all.
    std::string body = text.get_pool_size() > 0
                           ? std::string(text.get_string_pointer(0), static_cast<size_t>(text.get_pool_size()))
                           : std::string(" ");
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (const int rc = converted.map_string(body.c_str(), &flags, nullptr); rc < 0) return rc;
    // From here the reader sees only the converted text. The image folder is still taken from
    // record->path, so relative references keep their meaning.
    source = &converted;
  }
  // 3. The head, then the body from its start with comments as items.
  dtd::set_edit_file_dtd(source, 0, 0);
  sgml_access reader;
  if (const int rc = reader.setup(source, -1, -1, -1, -1); rc < 0) return rc;
  reader.parse.set_comment_mode(2);
  html_header header;
  header.set_sgml_access(&reader);
  if (const int rc = header.map_header(source); rc < 0) return rc;
  int x = 0, y = 0;
  if (header.body_next.line >= 0) {
    x = header.body_next.column;
    y = header.body_next.line;
  } else if (header.body_start.line >= 0) {
    x = header.body_start.column;
    y = header.body_start.line;
  }
  sgml_parse& parse = reader.parse;
  // Set a second time because map_header has worked on the same reader in between, and the loops
  // below depend on comments arriving as items.
  reader.parse.set_comment_mode(2);
  sgml_field area;
  area.set_sgml_access(&reader);
  // 4. The named area.
  if (record->name[0]) {
    if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
    bool found = false;
    while (!found) {
      const int rc = parse.next_item();
      // A severe error other than the end of the data stops the load. Any other negative result
      // just ends the search and leads to the "not found" message.
      if (rc < 0) {
        if (IsSevere(rc) && rc != ERROR_EOD) return rc;
        break;
      }
      if (parse.item_type != SPI_TYPE_TAG || reader.element.data.element != T_COMMENT_ELEMENT) continue;
      // Ordinary comments don't convert to a field, and fields of other kinds have another token;
      // both are passed over.
      if (area.sgml_element_to_field(&reader.element) < 0 || area.name_token != SGML_FIELD_NAME_NAMED_AREA) continue;
      char name[256] = {};
      area.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name, sizeof name);
      // Names must match exactly, including case, and the first area with the name is used.
      if (std::strcmp(name, record->name) != 0) continue;
      found = true;
      char options[256] = {};
      area.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options);
      if (sgml_field::is_option_on(options, "Ignore")) return INCLUDE_IGNORED;
      // Moves the start past the area's opening comment, so the comment itself is not copied into
      // the document.
      x = parse.item_end_x;
      y = parse.item_end_y;
    }
    if (!found) {
      std::snprintf(message, sizeof message, "Name %s not found: %s", quoted_name(record->name, 32).c_str(),
                    shown.c_str());
      return include_failure(message);
    }
  }
  // 5.
  char folder[file::PATH_BUFFER_SIZE] = {};
  // Relative images are looked for beside the included file and copied to the same relative place
  // beside the document. An empty document folder turns the collection off in the loop below.
  file::get_path(record->path, folder, sizeof folder);
  image_source_folder = with_delimiter(folder);
  image_document_folder = document_folder.empty() ? std::string() : with_delimiter(document_folder);
  image_list.clear();
  // 6-8.
  if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
  bool first = true;
  std::vector<char> value(4097, 0);
  // The items go to the pool in large pieces, not one by one.
  std::string pending;
  constexpr size_t PIECE = 256 * 1024;
  // Empties `pending` even when the append fails, and returns 0 or the negative code.
  auto flush = [&]() -> int {
    if (pending.empty()) return 0;
    const int w = content.append_string(pending.data(), static_cast<int>(pending.size()));
    pending.clear();
    return w < 0 ? w : 0;
  };
  while (true) {
    const int rc = parse.next_item();
    if (rc < 0) {
      if (IsSevere(rc) && rc != ERROR_EOD) {
        // What was read before the error still goes to the pool, but the parser's error is the one
        // returned.
        flush();
        return rc;
      }
      break;
    }
    const bool at_start = first;
    // Cleared by the first item of any kind, so only a space at the very start can be dropped
    // below.
    first = false;
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t token = reader.element.data.element;
      if (token == T_COMMENT_ELEMENT) {
        // Only a load by name stops here, at the first closing named area it meets. Without a name
        // the comment is copied like any other item. Each `break` in this block leaves the item
        // loop before the append, so the item that ends the copy is not copied.
        if (record->name[0] && area.sgml_element_to_field(&reader.element) >= 0 &&
            area.name_token == (SGML_FIELD_NAME_NAMED_AREA | SGML_FIELD_CLOSE))
          break;
      } else if (sgml_code::is_head_element(token & 0x0FFFFFFFu) || sgml_code::is_head_element(token)) {
        break;
      } else {
        // The source attribute is tried first, and the reference attribute only when that gives no
        // text. The buffer is emptied before each try so that no value from an earlier element is
        // left in it.
        value[0] = 0;
        if (reader.element.get_parameter(A_SRC, value.data(), static_cast<int>(value.size())) < 0 || !value[0]) {
          value[0] = 0;
          reader.element.get_parameter(A_HREF, value.data(), static_cast<int>(value.size()));
        }
        const std::string reference = value.data();
        const uint32_t type = reference.empty() ? 0 : type_of(reference.c_str());
        // Only references that depend on the folder are collected. One that starts with a
        // delimiter, has a Windows path prefix or has a URI scheme means the same from the new
        // document. With folders "/src/" and "/doc/", "img/a.png" of an accepted type gives the
        // pair "/src/img/a.png" and "/doc/img/a.png". The text of the reference is copied
        // unchanged and finds the copy there.
        if (type >= 12293 && type <= 12295 && !image_document_folder.empty() && !is_delimiter(reference[0]) &&
            !file::is_path_windows_qualified(reference.c_str()) && !file::is_uri_scheme(reference.c_str())) {
          fld_image_pair_s pair;
          const bool inside = join_inside(image_source_folder, reference, &pair.source) &&
                              join_inside(image_document_folder, reference, &pair.destination);
          // A reference that climbs out, such as "../a.png", keeps its pair with an empty
          // destination. include_text_copy_images takes that as the sign to log the file and skip
          // it.
          if (!inside) {
            pair.source = image_source_folder + reference;
            pair.destination.clear();
          }
          image_list.push_back(pair);
        }
      }
    }
    // The opening field already ends with a line end, so leading space that holds another would
    // leave an empty line. Leading space without a line end is kept.
    if (at_start && parse.item_type == SPI_TYPE_SPACE) {
      const std::string item(parse.item_buffer ? parse.item_buffer : "", static_cast<size_t>(parse.item_length));
      if (item.find_first_of("\r\n") != std::string::npos) continue;
    }
    if (parse.item_buffer && parse.item_length > 0)
      pending.append(parse.item_buffer, static_cast<size_t>(parse.item_length));
    if (pending.size() >= PIECE)
      if (const int w = flush(); w < 0) return w;
  }
  return flush();
}

// Works through the pairs that the HTML loader has collected. A failure is logged, if there is a
// log, and the loop goes on, so a missing image never fails the field; the result is always 0.
int html_field::include_text_copy_images() {
  for (const fld_image_pair_s& pair : image_list) {
    // A pair that leaves its folders is refused like a failed copy.
    if (pair.destination.empty() || !stays_inside(image_source_folder, pair.source) ||
        !stays_inside(image_document_folder, pair.destination)) {
      if (error_log)
        error_log->add_message(LOG_ERROR, "Unable to copy file (code %08X) %s",
                               static_cast<uint32_t>(ERROR_WINDOWS_API | 5), pair.source.c_str());
      continue;
    }
    // When the included file lies in the document's own folder, both paths are the same and the
    // copy would be from a file onto itself. Paths that differ only in case count as the same
    // file.
    if (same_without_case(pair.source, pair.destination)) continue;
    char folder[file::PATH_BUFFER_SIZE] = {};
    file::get_path(pair.destination.c_str(), folder, sizeof folder);
    // A reference such as "img/sub/a.png" may need folders that the document's side does not have
    // yet.
    if (folder[0] && !file::is_folder(folder)) {
      if (const int rc = file::create_directory_path(folder); rc < 0) {
        if (error_log)
          error_log->add_message(LOG_ERROR, "Unable to create folder (code %08X) %s", static_cast<uint32_t>(rc),
                                 folder);
        continue;
      }
      // The folder made must itself stay under the document's folder.
      if (!stays_inside(image_document_folder, pair.destination)) continue;
    }
    if (const int rc = file::copy_file(pair.source.c_str(), pair.destination.c_str()); rc < 0 && error_log)
      error_log->add_message(LOG_ERROR, "Unable to copy file (code %08X) %s", static_cast<uint32_t>(rc),
                             pair.source.c_str());
  }
  return 0;
}

// ---- Scripts and application data ----

int html_field::include_text_script(fld_include_s* record) {
  // 1. The file, else the three extension folders in turn.
  xStringPool source("html_field");
  std::string found = record->path;
  int read = regular_file_status(found.c_str());
  if (read >= 0) read = source.append_from_file(found.c_str());
  // The extension folders are tried only for a name that is not fully qualified. An error whose
  // low 16 bits are 32 also ends the search and is reported as it is.
  if (read < 0 && !file::is_qualified_filename(record->file) && (read & 0xFFFF) != 32) {
    std::string file = record->file;
    for (char& c : file)
      if (c == '\\') c = '/';
    char data_folder[file::PATH_BUFFER_SIZE] = {};
    file::get_application_data_path(data_folder, 0);
    const std::string program = support::program_folder();
    // Searched in this order, and the first one that loads wins. The program folder is joined
    // without a delimiter, so it has to end with one.
    const std::string candidates[] = {with_delimiter(data_folder) + "Extensions/" + file,
                                      program + "Scripts/Extensions/" + file, program + "Scripts/" + file};
    for (const std::string& candidate : candidates) {
      // Skips a candidate that is not absolute. With an empty data folder the first one would be
      // "Extensions/..." and would be looked for in the current directory.
      if (candidate.compare(0, 1, "/") != 0) continue;
      // Clears what a failed read may have left, so the script never consists of parts of two
      // files.
      source.reset();
      int rc = regular_file_status(candidate.c_str());
      if (rc >= 0) rc = source.append_from_file(candidate.c_str());
      if (rc >= 0) {
        // `read` and `found` change together, so the engine gets the name of the file that was
        // loaded. If no candidate loads, `read` still holds the first error, the one for the path
        // in the field.
        read = rc;
        found = candidate;
        break;
      }
    }
  }
  char message[1024];
  if (read < 0) {
    std::snprintf(message, sizeof message, "Could not process '%s': 0x%08X<BR>%s", quoted_name(record->file, 32).c_str(),
                  static_cast<uint32_t>(read), system_text(read).c_str());
    return include_failure(message);
  }
  // 2.
  sl_run_param_s arguments{};
  // The order is what the script's entry function sees: document file, options, range, data. The
  // entries hold only pointers, so the record and the document name must stay unchanged until the
  // run is over.
  const char* texts[] = {document_file.c_str(), record->options, record->range, record->data};
  for (int i = 0; i < 4; ++i) {
    arguments.entry[i].kind = SL_RUN_PARAM_STRING;
    arguments.entry[i].string = texts[i];
  }
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "FieldInclude");
  request.file_name = found.c_str();
  request.source = &source;
  // The field's name chooses the function to call. Without a name no arguments are passed, and the
  // values set up above go unused.
  if (record->name[0]) {
    request.entry = record->name;
    request.parameters = &arguments;
  }
  script engine;
  const int ran = engine.run(&request);
  if (ran < 0) {
    std::snprintf(message, sizeof message, "Error running script '%s': 0x%08X", quoted_name(record->file, 32).c_str(),
                  static_cast<uint32_t>(ran));
    return include_failure(message);
  }
  // 3.
  const sl_run_return_s& value = request.return_block;
  char text[64] = {};
  // The value becomes body text: integer 42 gives "42", float 2.5 gives "2.500000". A null string
  // or a type not listed adds nothing and still counts as success.
  switch (value.type) {
    case SL_TYPE_INTEGER:
      std::snprintf(text, sizeof text, "%" PRId64, value.integer);
      return content.append_string(text) < 0 ? ERROR_CONDITION : 0;
    case SL_TYPE_FLOAT:
      std::snprintf(text, sizeof text, "%f", value.floating_point);
      return content.append_string(text) < 0 ? ERROR_CONDITION : 0;
    case SL_TYPE_STRING:
      if (value.string && content.append_string(value.string) < 0) return ERROR_CONDITION;
      return 0;
    case SL_TYPE_HANDLE:
      xString::handle_to_hex(value.handle, text);
      return content.append_string(text) < 0 ? ERROR_CONDITION : 0;
    default: return 0;
  }
}

int html_field::include_text_environment_varible(fld_include_s* record) {
  // The call gets a copy in a buffer of its own, so record->data stays as it was whatever is
  // written there.
  std::vector<char> request(sizeof record->data + 1, 0);
  std::snprintf(request.data(), request.size(), "%s", record->data);
  const int rc = app_control::get_named_data(record->name, request.data(), &content);
  if (rc < 0) {
    char message[1024];
    std::snprintf(message, sizeof message, "Application data \"%s\" is not available: %s",
                  quoted_name(record->name, 32).c_str(), system_text(rc).c_str());
    return include_failure(message);
  }
  return 0;
}

// ---- Conversions through the translation front end ----

int html_field::include_text_load_text(fld_include_s* record) { return include_conversion(record, 2); }
int html_field::include_text_load_word(fld_include_s* record) { return include_conversion(record, 1); }
int html_field::include_text_load_excel(fld_include_s* record) { return include_conversion(record, 4); }

// The common path of the text, Word and Excel loaders. The source is converted into an
// intermediate file in the document's folder, that file is appended to `content`, and then it is
// deleted. `kind` is the number from include_text_loader: 1 Word, 2 text, 4 Excel.
int html_field::include_conversion(fld_include_s* record, int kind) {
  const std::string shown = quoted_name(record->file, 32);
  char message[1024];
  // 1.
  if (const int rc = regular_file_status(record->path); rc < 0) {
    std::snprintf(message, sizeof message, "Could not open \"%s\": %s", shown.c_str(), system_text(rc).c_str());
    return include_failure(message);
  }
  // 2. The option set: from "Data:" (an options file or the text itself),
  // else the application's stored set.
  auto text_set = std::make_unique<tth_options_s>();
  // Both sets get defaults, but only one is used: text takes the first and Word the second. The
  // Excel call accepts no option set, which is why kind 4 skips the block below.
  auto clean_set = std::make_unique<hth_options_s>();
  translate_options::set_tth_defaults(text_set.get());
  translate_options::set_hth_defaults(clean_set.get());
  if (kind != 4) {
    if (record->data[0]) {
      std::string option_text = record->data;
      std::string lowered = option_text;
      // The lower-case copy serves only to find ".dat"; the option text itself keeps its case.
      for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      const size_t dat = lowered.find(".dat");
      // The extension may stand anywhere after the first character. "a.dat" is found at position 1
      // and names a file, while ".dat" alone, at position 0, is treated as option text.
      if (dat != std::string::npos && dat >= 1) {
        char options_file[file::PATH_BUFFER_SIZE] = {};
        if (file::is_qualified_filename(record->data))
          std::snprintf(options_file, sizeof options_file, "%s", record->data);
        else
          file::add_paths(document_folder.c_str(), record->data, options_file, sizeof options_file);
        xStringPool options_text("html_field");
        int rc = regular_file_status(options_file);
        if (rc >= 0) rc = options_text.append_from_file(options_file);
        if (rc < 0) {
          std::snprintf(message, sizeof message, "Could not open options \"%s\": %s",
                        quoted_name(options_file, 32).c_str(), system_text(rc).c_str());
          return include_failure(message);
        }
        // The file's content takes the place of the "Data:" text, and an empty file gives an empty
        // option string.
        option_text = options_text.get_pool_size() > 0
                          ? std::string(options_text.get_string_pointer(0),
                                        static_cast<size_t>(options_text.get_pool_size()))
                          : std::string();
      }
      if (kind == 2)
        translate_options::set_tth_options(option_text.c_str(), text_set.get());
      else
        translate_options::set_hth_options(option_text.c_str(), clean_set.get());
    } else if (kind == 2) {
      translate_options::get_tth_options(text_set.get());
    } else {
      translate_options::get_hth_options(clean_set.get());
    }
  }
  // 3. The intermediate file, made here so that nothing else is overwritten.
  std::string output;
  // The intermediate file is placed in the document's folder, so without one the conversion can't
  // begin.
  if (document_folder.empty()) {
    std::snprintf(message, sizeof message, "Could not translate\"%s\": 0x%08X", shown.c_str(),
                  static_cast<uint32_t>(ERROR_SYNTAX));
    return include_failure(message);
  }
  if (const int rc = reserve_import_file(document_folder, kind == 2 ? "txt" : "htm", &output); rc < 0) {
    std::snprintf(message, sizeof message, "Could not translate\"%s\": 0x%08X", shown.c_str(),
                  static_cast<uint32_t>(rc));
    return include_failure(message);
  }
  // 4-5.
  translate translator;
  translator.flags = 0x40000 | XLF_NO_MESSAGE_BOXES;
  doc_type_s kind_record{};
  const int kind_code = access.get_dtd_type(&kind_record);
  // A code of 0 or below is passed on as 0 in both option sets.
  const uint32_t dtd_type = kind_code > 0 ? static_cast<uint32_t>(kind_code) : 0;
  text_set->flags |= 0x100000 | XLF_NO_MESSAGE_BOXES;
  text_set->dtd_type_code = static_cast<int32_t>(dtd_type);
  clean_set->flags |= 0x100000 | XLF_NO_MESSAGE_BOXES;
  clean_set->default_dtd = dtd_type;
  // The flag is on only while the conversion runs. A return placed between here and the line that
  // clears it would leave it set in the window.
  if (progress_window) progress_window->set_flags(progress_window->get_flags() | 0x2000000);
  int rc = 0;
  if (kind == 2)
    rc = translator.text_to_html(record->path, output.c_str(), progress_window, text_set.get());
  else if (kind == 1)
    rc = translator.doc_to_html(record->path, output.c_str(), progress_window, clean_set.get());
  else
    rc = translator.xls_to_html(record->path, output.c_str(), progress_window);
  if (progress_window) progress_window->set_flags(progress_window->get_flags() & ~0x2000000u);
  if (rc >= 0) {
    // A failed append replaces the conversion's result, so both kinds of failure lead to the same
    // message below.
    const int appended = content.append_from_file(output.c_str());
    if (appended < 0) rc = appended;
  }
  // Runs after success and failure alike, because the file has existed since it was reserved. It
  // has to come after the append, which reads it, and before the failure return.
  platform::file_delete(output.c_str());
  if (rc < 0) {
    std::snprintf(message, sizeof message, "Could not translate\"%s\": 0x%08X", shown.c_str(), static_cast<uint32_t>(rc));
    return include_failure(message);
  }
  return 0;
}
