// The print library's start-up and settings: the module object and the
// settings object "Print", and the sections "Print Options" and "Browser
// Locations" read into and written from `print::po` and the browser table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_resource.h"

// One static set of options shared by all print objects. set_defaults and set_parameters write it,
// get_parameters saves it, and print::send_pdf_result takes the destination and the action from
// it.
print_options_s print::po{};

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxprint.dll";
constexpr const char* MODULE_NAME = "Print";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
print_dll_options settings_object;
dll_control_s* kept_record = nullptr;
char browser_table[BROWSER_ENTRY_COUNT][BROWSER_ENTRY_SIZE];

// Key i belongs to row i of browser_table, both when reading and when writing.
const char* const browser_keys[BROWSER_ENTRY_COUNT] = {"Entry A", "Entry B", "Entry C", "Entry D", "Entry E"};

// The keys of "Print Options" in the order they are written.
enum option_kind { kind_property, kind_flag, kind_escaped, kind_text };
struct option_key {
  const char* key;
  option_kind kind;
};
// A key's position is also its number in property_field and text_field: "Header Data" is 7, and
// case 7 gives po.header_data. Inserting a key in the middle shifts those after it, so both
// switches must change with the table. Position 4, the flag, has no case there because header_flag
// is accessed directly.
const option_key option_keys[] = {
    {"Top Margin", kind_property},
    {"Bottom Margin", kind_property},
    {"Left Margin", kind_property},
    {"Right Margin", kind_property},
    {"Print Header Flag", kind_flag},
    {"Top/Bottom Margin Position", kind_property},
    {"Left/Right Margin Position", kind_property},
    {"Header Data", kind_escaped},
    {"Footer Data", kind_escaped},
    {"Proof Output Shell Path", kind_text},
    {"HTML Revision Style", kind_text},
    {"iXBRL Tag Style", kind_text},
};
constexpr int OPTION_KEY_COUNT = sizeof(option_keys) / sizeof(option_keys[0]);

// Returns null for a position that isn't a property. Callers dereference the result without a
// test, so each kind_property row of option_keys needs a case here.
uint32_t* property_field(int index) {
  print_options_s& po = print::po;
  switch (index) {
    case 0: return &po.setup.top_margin;
    case 1: return &po.setup.bottom_margin;
    case 2: return &po.setup.left_margin;
    case 3: return &po.setup.right_margin;
    case 5: return &po.header_vertical;
    case 6: return &po.header_horizontal;
    default: return nullptr;
  }
}

// The text field of a key and its buffer size.
char* text_field(int index, int* size) {
  print_options_s& po = print::po;
  switch (index) {
    case 7: *size = PO_HEAD_DATA_SIZE; return po.header_data;
    case 8: *size = PO_HEAD_DATA_SIZE; return po.footer_data;
    case 9: *size = PO_SHELL_PATH_SIZE; return po.proof_shell_path;
    case 10: *size = PO_STYLE_SIZE; return po.revision_style;
    case 11: *size = PO_STYLE_SIZE; return po.ixbrl_tag_style;
    default: *size = 0; return nullptr;
  }
}

int find_option_key(const char* key) {
  for (int i = 0; i < OPTION_KEY_COUNT; ++i)
    if (print_detail::same_text_no_case(key, option_keys[i].key)) return i;
  return -1;
}

// Un-escapes into a field, keeping at most size - 1 characters.
void set_escaped(const char* value, char* field, int size) {
  // The text is un-escaped in full before it is cut to the field size; cutting the escaped form
  // could split an escape sequence.
  std::string plain(std::strlen(value) + 1, '\0');
  xString::copy_from_escape_characters(value, plain.data());
  print_detail::copy_text(field, size, plain.c_str());
}

void apply_option(int index, const char* value) {
  // Properties are read as hexadecimal, so "50" gives 80, while the flag is decimal. A value that
  // doesn't start with a number gives 0 in both cases.
  switch (option_keys[index].kind) {
    case kind_property:
      *property_field(index) = static_cast<uint32_t>(std::strtoul(value, nullptr, 16));
      break;
    case kind_flag:
      print::po.header_flag = static_cast<int32_t>(std::strtol(value, nullptr, 10));
      break;
    case kind_escaped: {
      int size = 0;
      char* field = text_field(index, &size);
      set_escaped(value, field, size);
      break;
    }
    case kind_text: {
      int size = 0;
      char* field = text_field(index, &size);
      print_detail::copy_text(field, size, value);
      break;
    }
  }
}

// Reads every entry of the section the pool stands at; `take` gets each key
// and value. Values longer than the buffer arrive cut.
template <typename Take>
void read_section_entries(ini* reader, xStringPool* pool, Take take) {
  std::string key(256, '\0');
  std::string value(8192, '\0');
  for (;;) {
    const int result = reader->get_next_entry(pool, key.data(), static_cast<int>(key.size()), value.data(),
                                              static_cast<int>(value.size()));
    // An overflow still delivers an entry, only shortened, so it is used. Other negative results
    // end the loop, which is also how the end of the section is noticed.
    if (result < 0 && result != ERROR_OVERFLOW) break;
    // Both buffers are filled again for the next entry, so take must copy what it wants to keep.
    take(key.c_str(), value.c_str());
  }
}

}  // namespace

namespace print_dll {

// Until set_app_data has succeeded, the support library's record stands in.
dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

print_dll_options* settings() { return &settings_object; }

// kept_record is set only after start() succeeded, so a failed call leaves app() as it was. A
// repeated successful call replaces the record but doesn't register settings_object a second time.
int set_app_data(dll_control_s* record) {
  const int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                         reinterpret_cast<const void*>(&print_dll::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  print_strings::register_tables();
  module_object.instance = print_strings::module();
  static bool registered = false;
  if (!registered) {
    std::snprintf(settings_object.name, sizeof settings_object.name, "%s", MODULE_NAME);
    app_settings::register_dll(&settings_object);
    registered = true;
  }
  return 0;
}

}  // namespace print_dll

// Gives the table row itself, not a copy, so writing through the pointer changes the setting; at
// most BROWSER_ENTRY_SIZE characters fit, null included. An index outside the table gives null.
char* print_dll_options::browser_entry(int index) {
  return index >= 0 && index < BROWSER_ENTRY_COUNT ? browser_table[index] : nullptr;
}

// Both header texts are cleared first, so one that isn't found among the module's strings stays
// empty. browser_table and the fields of po not named here keep their values.
int print_dll_options::set_defaults() {
  print_strings::register_tables();
  print_options_s& po = print::po;
  po.setup.top_margin = PV_INCH_075;
  po.setup.bottom_margin = PV_INCH_075;
  po.setup.left_margin = PV_INCH_050;
  po.setup.right_margin = PV_INCH_050;
  po.header_flag = 0;
  po.header_vertical = PV_INCH_025;
  po.header_horizontal = PV_INCH_025;
  xStringPool text("Print Defaults");
  po.header_data[0] = po.footer_data[0] = 0;
  if (xString::get_html_string(print_strings::module(), "PRINT_HEADER_01", &text, 1) >= 0)
    print_detail::copy_text(po.header_data, PO_HEAD_DATA_SIZE, text.get_string_pointer(0));
  if (xString::get_html_string(print_strings::module(), "PRINT_FOOTER_01", &text, 1) >= 0)
    print_detail::copy_text(po.footer_data, PO_HEAD_DATA_SIZE, text.get_string_pointer(0));
  po.proof_shell_path[0] = 0;
  po.revision_style[0] = 0;
  po.ixbrl_tag_style[0] = 0;
  return 0;
}

// Keys missing from the text keep their current values and unknown keys are passed over, so a
// caller that wants a known starting point runs set_defaults first. Without "Browser Locations"
// the result is negative, although the print options have been applied by then.
int print_dll_options::set_parameters(const char* text) {
  xStringPool pool("Print Settings");
  if (text) pool.append_string(text);
  ini reader;
  // 1. and 2. "Print Options": a missing section ends the reading at once.
  int result = reader.find_section(&pool, "Print Options");
  if (result < 0) return result;
  read_section_entries(&reader, &pool, [](const char* key, const char* value) {
    const int index = find_option_key(key);
    if (index >= 0) apply_option(index, value);
  });
  // 3. "Browser Locations", wherever it stands in the text.
  pool.read_line_set_position(0);
  // The search starts from the top again because the first reading has moved the pool's position.
  result = reader.find_section(&pool, "Browser Locations");
  if (result < 0) return result;
  read_section_entries(&reader, &pool, [](const char* key, const char* value) {
    for (int i = 0; i < BROWSER_ENTRY_COUNT; ++i)
      if (print_detail::same_text_no_case(key, browser_keys[i]))
        print_detail::copy_text(browser_table[i], BROWSER_ENTRY_SIZE, value);
  });
  return 0;
}

// Writes only into a pool that isn't initialized yet; otherwise the pool is left as it is and the
// result is still 0. The entries come out in the order of option_keys, and the first failing write
// stops the rest.
int print_dll_options::get_parameters(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  if (pool->item_is_initialized()) return 0;
  ini writer;
  int result = writer.put_section(pool, "Print Options");
  for (int i = 0; i < OPTION_KEY_COUNT && result >= 0; ++i) {
    const char* key = option_keys[i].key;
    switch (option_keys[i].kind) {
      case kind_property: result = writer.put_entry(pool, key, *property_field(i)); break;
      case kind_flag: result = writer.put_entry(pool, key, static_cast<int>(print::po.header_flag)); break;
      case kind_escaped: {
        int size = 0;
        const char* field = text_field(i, &size);
        // Room for two characters for each one in the field plus the null: 100 characters get 201.
        // This relies on no character needing more than two when escaped.
        std::string escaped(2 * std::strlen(field) + 1, '\0');
        xString::copy_to_escape_characters(field, escaped.data());
        result = writer.put_entry(pool, key, escaped.c_str());
        break;
      }
      case kind_text: {
        int size = 0;
        result = writer.put_entry(pool, key, static_cast<const char*>(text_field(i, &size)));
        break;
      }
    }
  }
  if (result < 0) return result;
  result = writer.put_section(pool, "Browser Locations");
  // Empty rows are left out, so the section can consist of its heading alone. The heading is still
  // needed, because set_parameters returns an error when the section is missing.
  for (int i = 0; i < BROWSER_ENTRY_COUNT && result >= 0; ++i)
    if (browser_table[i][0]) result = writer.put_entry(pool, browser_keys[i], static_cast<const char*>(browser_table[i]));
  return result < 0 ? result : 0;
}
