// Writing a message log out as plain text, CSV, HTML or its own XML form,
// into a string pool or into a file chosen by its extension.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"

namespace {

// Turns a log's entries into text, CSV, HTML or XML by appending to a string pool piece by piece.
// The format exporters walk the entries in index order, and the pool-writing helpers hand back a
// negative result that stops the chain. The file-level exporters build the complete output in a
// local pool first and write it out only if that succeeded. Leading white space in a stored text
// is its indentation: plain text keeps it, while the other forms cut it off and state it as a
// number or as padding. The XML form must stay in step with the import, which expects the same
// sections in the same order.
constexpr int DATE_GENERATED_FLAGS = 0x05010028;

// The user named in the XML header.
std::string export_user_name() {
  char user[sysman::SYSMAN_NAME_SIZE] = {};
  // A failed look-up leaves an empty name, so the export goes on without one.
  if (sysman::get_user_name_basic(user) < 0) user[0] = 0;
  return user;
}

// The count of leading white-space characters of a stored text.
int leading_space(const char* text) {
  int count = 0;
  // The null byte is not in the set, so the scan stops at the end of an empty or all-blank text;
  // the caller's text + count is then an empty string.
  while (text[count] == 0x08 || text[count] == 0x09 || text[count] == 0x0A || text[count] == 0x0C ||
         text[count] == 0x0D || text[count] == 0x20)
    ++count;
  return count;
}

int add_text(xStringPool* pool, const char* text) { return pool->append_string(text); }

// Character data through the pool's escaping, except the byte 0x1F, which
// that escaping reads as "no character" and would turn into '?'.
int add_escaped(xStringPool* pool, const char* text, int options = 0) {
  // An empty text appends nothing and gives 0. A text such as a, 0x1F, b goes out in three steps:
  // a through the escaping, the reference for 31 as it is, then b.
  int result = 0;
  while (result >= 0 && *text) {
    const char* stop = std::strchr(text, 0x1F);
    int length = stop ? static_cast<int>(stop - text) : static_cast<int>(std::strlen(text));
    // The length is zero when 0x1F comes first or twice in a row; the escaping is then passed
    // over.
    if (length) result = pool->append_string_as_pcdata(text, length, nullptr, options);
    if (!stop) break;
    if (result >= 0) result = pool->append_string("&#31;");
    // Continues behind the 0x1F byte, so the loop moves forward even when nothing was escaped.
    text = stop + 1;
  }
  return result;
}

int add_line(xStringPool* pool, const char* text) {
  int result = pool->append_string(text);
  return result < 0 ? result : pool->append_string_line_ending();
}

// Character data between ">" and "</entry>", then the line end.
int add_element_text(xStringPool* pool, const char* text) {
  int result = add_text(pool, ">");
  if (result >= 0) result = add_escaped(pool, text);
  if (result >= 0) result = add_text(pool, "</entry>");
  return result < 0 ? result : pool->append_string_line_ending();
}

// Compares without regard to ASCII case, but folds the file name's side alone: the extension must
// be passed in lower case and with its dot.
bool extension_is(const char* file_name, const char* extension) {
  const char* dot = std::strrchr(file_name, '.');
  const char* slash = std::strrchr(file_name, '/');
  const char* back = std::strrchr(file_name, '\\');
  // A dot before the last slash or backslash belongs to a folder: logs.txt/run has no extension.
  if (!dot || (slash && slash > dot) || (back && back > dot)) return false;
  // The lengths must agree, so .html does not match .htm. This also keeps the loop below from
  // reading past the end of the extension.
  if (std::strlen(dot) != std::strlen(extension)) return false;
  for (size_t at = 0; dot[at]; ++at) {
    char c = dot[at];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[at]) return false;
  }
  return true;
}

}  // namespace

int log::add_attribute(xStringPool* target, const char* attribute, const char* text) {
  // Values are escaped (quotes included) so the import reads back what is written.
  int result = target->print(" %s=\"", attribute);
  if (result >= 0) result = add_escaped(target, text, xStringPool::PCDATA_ESCAPE_QUOTES);
  return result < 0 ? result : add_text(target, "\"");
}

int log::add_attribute(xStringPool* target, const char* attribute, int value) {
  // A number has no characters to escape, so it is printed straight into the quotes.
  return target->print(" %s=\"%d\"", attribute, value);
}

int log::add_meta_entry(xStringPool* target, const char* key, const char* value) {
  // Leaves the start tag open: add_attribute puts the id into it and add_element_text closes it,
  // writes the value and ends the line.
  int result = add_text(target, "      <entry");
  if (result >= 0) result = add_attribute(target, "id", key);
  return result < 0 ? result : add_element_text(target, value);
}

int log::export_log_text(xStringPool* target) {
  if (!target) return ERROR_PARAMETER;
  for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
    // The stored text goes out with its indentation and without type, id or position. An empty log
    // adds nothing and still succeeds.
    int result = add_line(target, get_message_pointer(index));
    if (result < 0) return result;
  }
  return 0;
}

int log::export_csv_entry(xStringPool* target, int index) {
  // One buffer per thread serves all the entries, which saves an allocation for each line.
  static thread_local std::vector<char> record(CSV_DEFAULT_LIMIT + 1);
  const stored_entry_s& entry = entries[static_cast<size_t>(index)];
  const char* text = get_message_pointer(index);
  const int space = leading_space(text);
  const char* type = log_type_csv_name(entry.type & LOG_TYPE_MASK);
  const char* field = shared_string(entry.field);
  const char* value = shared_string(entry.value);
  std::string location;
  // A field name takes precedence over a position. The value is joined to it with a colon while
  // the two together stay below 4092 characters; otherwise the field stands alone.
  if (field && *field) {
    location = field;
    if (value && std::strlen(field) + std::strlen(value) < 4092) location += std::string(":") + value;
  } else if (entry.sy != -1) {
    // Positions are held from 0 and shown from 1: sy 11 and sx 4 give 12:5. A line of -1 means no
    // position and leaves the location empty.
    location = std::to_string(entry.sy + 1) + ":" + std::to_string(entry.sx + 1);
  }
  const char* target_name = shared_string(entry.target);
  char indent_text[16];
  std::snprintf(indent_text, sizeof indent_text, "%d", space);
  // The stored id may fill all its 32 bytes without a terminator, so it is copied into a zeroed
  // buffer one byte longer.
  char id[sizeof entry.id + 1] = {};
  std::memcpy(id, entry.id, sizeof entry.id);
  // The order must match the column names that export_log_csv writes first. The message goes
  // without its indentation, which has its own column.
  const char* fields[] = {type ? type : "", id, target_name ? target_name : "", location.c_str(), indent_text, text + space};
  // Starts the shared buffer afresh; otherwise the line would begin with the previous entry's
  // text.
  record[0] = 0;
  int position = 0;
  for (const char* one : fields) {
    // A field that is refused ends the line but not the export: what the buffer holds is still
    // written as this entry's line.
    if (csvString::append_field(one, record.data(), &position) < 0) break;  // the line is cut
  }
  return add_line(target, record.data());
}

int log::export_log_csv(xStringPool* target) {
  if (!target) return ERROR_PARAMETER;
  int result = add_line(target, "Type,ID,File,Location,Indent,Message");
  for (int index = 0; result >= 0 && index < static_cast<int>(entries.size()); ++index)
    result = export_csv_entry(target, index);
  return result < 0 ? result : 0;
}

int log::export_html_entry(xStringPool* target, int index) {
  const char* text = get_message_pointer(index);
  const int space = leading_space(text);
  const uint32_t type = entries[static_cast<size_t>(index)].type & LOG_TYPE_MASK;
  // Warnings, errors and fatal entries get a colour, fatal ones bold as well; the remaining types
  // keep the plain style.
  const char* style = type == LOG_WARNING ? "; color: rgb(128,0,128)"
                      : type == LOG_ERROR ? "; color: rgb(128,0,0)"
                      : type == LOG_FATAL ? "; font-weight: bold; color: rgb(128,0,0)"
                                          : "";
  // Indentation becomes padding of 2pt a character on a base of 10pt, so 4 leading characters give
  // 18pt. The negative text-indent pulls the first line back by 10pt, so wrapped lines hang below
  // it.
  int result = target->print("<p style='margin: 0%s; padding-left: %dpt; text-indent: -10pt'>", style, 10 + 2 * space);
  if (result >= 0) result = add_escaped(target, text + space);
  return result < 0 ? result : add_line(target, "</p>");
}

int log::export_log_html(xStringPool* target) {
  if (!target) return ERROR_PARAMETER;
  int result = add_line(target, "<html>");
  if (result >= 0) result = add_line(target, "<head>");
  if (result >= 0) result = target->print("    <title>Export Log (%s)</title>", support::app()->app_title);
  if (result >= 0) result = target->append_string_line_ending();
  if (result >= 0) result = add_line(target, "</head>");
  if (result >= 0) result = add_line(target, "<body style='font: 9pt Arial'>");
  for (int index = 0; result >= 0 && index < static_cast<int>(entries.size()); ++index)
    result = export_html_entry(target, index);
  if (result >= 0) result = add_line(target, "</body>");
  if (result >= 0) result = add_line(target, "</html>");
  return result < 0 ? result : 0;
}

int log::export_log_html(HANDLE file) {
  xStringPool built("log");
  built.set_new_lines_flag(1);
  int result = export_log_html(&built);
  // Nothing has reached the file yet at this point, so a failed build leaves it as it was.
  if (result < 0) return result;
  return built.write_to_file(file, 0, built.get_pool_size());
}

// Steps 1 to 7: declaration, root, content, meta items and shared strings.
int log::export_xml_header(xStringPool* target) {
  dll_control_s* record = support::app();
  int result = add_line(target, "<?xml version=\"1.0\" ?>");
  if (result >= 0) result = add_text(target, "<logFile");
  if (result >= 0) result = add_attribute(target, "xmlns", MESSAGE_LOG_NAMESPACE);
  if (result >= 0) result = add_line(target, ">");
  if (result >= 0) result = add_text(target, "  <content");
  // An empty name or target is left out; the import treats a missing attribute as nothing to set.
  if (result >= 0 && *name) result = add_attribute(target, "name", name);
  if (result >= 0 && *default_target) result = add_attribute(target, "target", default_target);
  if (result >= 0 && (log_flags & LOG_FLAG_HTML)) result = add_attribute(target, "format", "html");
  if (result >= 0) result = add_line(target, ">");
  if (result >= 0) result = add_line(target, "    <meta>");
  char date_text[128] = {};
  date::date_to_string(date_text, DATE_GENERATED_FLAGS);
  char flags_text[16];
  // Eight hexadecimal digits with a 0x prefix, which read_log_flags accepts: 0x10 is written as
  // 0x00000010.
  std::snprintf(flags_text, sizeof flags_text, "0x%08X", log_flags);
  // The version is taken up to its terminator or the end of its array, whichever comes first, so
  // an array filled to the last byte is not read past.
  std::string version(record->app_version, strnlen(record->app_version, sizeof record->app_version));
  const std::string user = export_user_name();
  struct meta_item {
    const char* key;
    const char* value;
    bool written;
  };
  // The last member says whether the item is written: flags of 0 and empty texts are left out. The
  // pointers refer to locals and members that outlive the loop.
  const meta_item items[] = {
      {"Application", record->app_name, true},
      {"Version", version.c_str(), true},
      {"User", user.c_str(), true},
      {"DateGenerated", date_text, true},
      {"LogFlags", flags_text, log_flags != 0},
      {"LogName", name, *name != 0},
      {"DefaultTarget", default_target, *default_target != 0},
      {"BasePath", base_path, *base_path != 0},
  };
  for (const meta_item& item : items) {
    if (result >= 0 && item.written) result = add_meta_entry(target, item.key, item.value);
  }
  if (result >= 0) result = add_line(target, "      </meta>");
  // Element 0 stands for none, so a size below 2 means there are no shared strings and the whole
  // section is omitted.
  if (result < 0 || shared.size() < 2) return result;
  result = add_line(target, "    <sharedStrings>");
  // The ids start at 1 and equal the numbers that the entries carry in field, value and target. No
  // index may be skipped, because the import numbers the strings by their order.
  for (size_t at = 1; result >= 0 && at < shared.size(); ++at) {
    result = add_text(target, "      <entry");
    if (result >= 0) result = add_attribute(target, "id", static_cast<int>(at));
    if (result >= 0) result = add_element_text(target, shared_string(static_cast<int>(at)));
  }
  return result < 0 ? result : add_line(target, "      </sharedStrings>");
}

// Step 9: one entry with its attributes and text.
int log::export_xml_entry(xStringPool* target, int index) {
  const stored_entry_s& entry = entries[static_cast<size_t>(index)];
  const char* text = get_message_pointer(index);
  const int space = leading_space(text);
  int result = add_text(target, "      <entry");
  const char* type = log_type_xml_name(entry.type & LOG_TYPE_MASK);
  // A type without an XML name gets no attribute, and the import reads that as type 0.
  if (result >= 0 && type) result = add_attribute(target, "type", type);
  if (result >= 0 && space) result = add_attribute(target, "indent", space);
  char id[sizeof entry.id + 1] = {};
  std::memcpy(id, entry.id, sizeof entry.id);
  if (result >= 0 && *id) result = add_attribute(target, "id", id);
  const struct {
    const char* attribute;
    int value;
  } numbers[] = {{"target", entry.target}, {"page", entry.page}, {"field", entry.field}, {"value", entry.value}};
  // Zero means none for these numbers and is not written; the import starts from a zeroed entry
  // and so arrives at the same value.
  for (const auto& number : numbers) {
    if (result >= 0 && number.value) result = add_attribute(target, number.attribute, number.value);
  }
  if (result >= 0 && entry.sy != -1) {
    // Without an end line the position is a point, written as y and x; with one it is a range,
    // written as sy, sx, ey and ex. A column of -1 is left out. The values stay counted from 0,
    // unlike in the CSV form: sy 11 is written as 11.
    if (entry.ey == -1) {
      result = add_attribute(target, "y", entry.sy);
      if (result >= 0 && entry.sx != -1) result = add_attribute(target, "x", entry.sx);
    } else {
      result = add_attribute(target, "sy", entry.sy);
      if (result >= 0 && entry.sx != -1) result = add_attribute(target, "sx", entry.sx);
      if (result >= 0) result = add_attribute(target, "ey", entry.ey);
      if (result >= 0 && entry.ex != -1) result = add_attribute(target, "ex", entry.ex);
    }
  }
  // The text goes without its leading white space, since the indent attribute already carries the
  // count and the import would otherwise indent twice.
  return result < 0 ? result : add_element_text(target, text + space);
}

int log::export_log_xml(xStringPool* target) {
  if (!target) return ERROR_PARAMETER;
  // The header opens the root and content elements and leaves them open for the entries; the
  // closing lines below end them.
  int result = export_xml_header(target);
  if (result >= 0) result = add_line(target, "    <logEntries>");
  for (int index = 0; result >= 0 && index < static_cast<int>(entries.size()); ++index)
    result = export_xml_entry(target, index);
  if (result >= 0) result = add_line(target, "      </logEntries>");
  if (result >= 0) result = add_line(target, "    </content>");
  if (result >= 0) result = add_line(target, "  </logFile>");
  return result < 0 ? result : 0;
}

int log::export_log(const char* file_name) {
  if (!file_name || !*file_name) return ERROR_PARAMETER;
  xStringPool built("log");
  built.set_new_lines_flag(1);
  int result;
  // Whatever is not .txt, .htm or .csv is written as XML, including names with no extension.
  if (extension_is(file_name, ".txt")) result = export_log_text(&built);
  else if (extension_is(file_name, ".htm")) result = export_log_html(&built);
  else if (extension_is(file_name, ".csv")) result = export_log_csv(&built);
  else result = export_log_xml(&built);
  if (result < 0) return result;
  result = built.write_to_file(file_name);
  return result < 0 ? result : 0;
}
