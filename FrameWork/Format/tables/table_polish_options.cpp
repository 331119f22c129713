// The options of Polish Table: the HTML write options' defaults, their
// sections "Table Polish - <name>" in the settings file, the parameter keys
// that set them, and the analysis options' keys.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

// Polish Table's options are kept as one block of 32-bit words, and a single table ties each word
// to its settings key, its parameter key and its kind. Loading, saving and parameter parsing all
// walk that table, so they agree on what a word holds. A run starts in polish_options_prepare,
// which fills the process-wide options with defaults and then lays the saved section over them.
// Parameter text can then change single fields, and a null options pointer means the process-wide
// copy in each of these calls. Two checkers test what the user typed before it is used.
static_assert(sizeof(tec_html_wo_s) == 93 * 4, "the write options are 93 words");

namespace {

// The kind decides how a word travels. PK_INT and PK_FLAG go to the settings file as numbers and
// differ only in how a parameter is read: by keyword or as a boolean. PK_MEASURE is a packed value
// and unit, stored in the file as text. PK_TEXT is a character array inside the block and cannot
// be set by a parameter.
enum polish_kind { PK_INT, PK_FLAG, PK_MEASURE, PK_TEXT };

// These lists go to the parameter reader without a count, so each must end with nullptr.
const char* const polish_quality[] = {"Good", "Poor", nullptr};
const char* const polish_align[] = {"Left", "Center", nullptr};
const char* const polish_design[] = {"Loose", "Normal", "Tight", "Specify", nullptr};
const char* const polish_nil_dash[] = {"AsIs", "Remove", "Short", "Medium", "Long", nullptr};
const char* const polish_nil_align[] = {"Right", "Center", "1em", "2em", nullptr};
const char* const polish_column[] = {"Single", "Double", "Triple", nullptr};
const char* const polish_text_mode[] = {"Match", "Left", "Right", "Center", nullptr};
const char* const polish_rule[] = {"Table", "Body", "Columns", nullptr};

// One word (or text of 16 words) of the write options.
struct polish_field {
  // An offset in 4-byte units from the start of tec_html_wo_s. The size check above does not
  // notice two members of equal size changing places, so these numbers must be kept in step with
  // the struct by hand.
  int word;
  polish_kind kind;
  // Load and save pass this on without testing it, so a new row needs a settings name.
  const char* setting;     // null: not in the settings file
  const char* parameter;   // null: no parameter key
  const char* const* keywords;  // a keyword parameter's list
};

// A text row takes 16 words, which is why 33 is followed by 49, 57 by 73 and 74 by 90. Words 54,
// 55, 91 and 92 have no row, so loading, saving and parameters leave them as they are. A PK_INT
// row with a parameter key must also have a keyword list.
const polish_field polish_fields[] = {
    {0, PK_MEASURE, "Table Width", "TableWidth", nullptr},
    {1, PK_INT, "Table Quality", "TableQuality", polish_quality},
    {2, PK_INT, "Table Align", "TableAlign", polish_align},
    {3, PK_INT, "Design Mode", "DesignMode", polish_design},
    {4, PK_MEASURE, "Design Numeric Size", "DesignNumericSize", nullptr},
    {5, PK_MEASURE, "Design Space Size", "DesignSpaceSize", nullptr},
    {6, PK_MEASURE, "Design Gutter Size", "DesignGutterSize", nullptr},
    {7, PK_INT, "Nil/Dash Mode", "NilDashMode", polish_nil_dash},
    {8, PK_INT, "Nil/Align Mode", "NilAlignMode", polish_nil_align},
    {9, PK_INT, "Row Default Vertical Align", nullptr, nullptr},
    {10, PK_INT, "Row Remove Blanks", nullptr, nullptr},
    {11, PK_MEASURE, "Row Empty Size", nullptr, nullptr},
    {12, PK_INT, "Column Mode", "ColumnMode", polish_column},
    {13, PK_FLAG, "Column Equalize", "ColumnEqualize", nullptr},
    {14, PK_FLAG, "Column Percent in Gutter", "ColumnPercentInGutter", nullptr},
    {15, PK_FLAG, "Column No Wrap Gutter", "FinancialGutterNoWrap", nullptr},
    {16, PK_FLAG, "Column Add Gutter Flag", "ColumnAddGutterFlag", nullptr},
    {17, PK_INT, "Cell Head Text Mode", "CellHeadTextMode", polish_text_mode},
    {18, PK_INT, "Cell Body Text Mode", "CellBodyTextMode", polish_text_mode},
    {19, PK_FLAG, "Heading No Wrap Mode", "HeaderCellsNoWrap", nullptr},
    {20, PK_INT, "Rule Mode", "RuleMode", polish_rule},
    {21, PK_FLAG, "Rule Conform Flag", "RuleConformFlag", nullptr},
    {22, PK_FLAG, "Rule Underline Dollars Flag", "RuleUnderlineDollarsFlag", nullptr},
    {23, PK_FLAG, "Rule Underline Gutter Flag", "RuleUnderlineGutterFlag", nullptr},
    {24, PK_FLAG, "Rule Heading Right Gutter Flag", "RuleHeadingRightGutterFlag", nullptr},
    {25, PK_INT, "Rule Own Row Mode", nullptr, nullptr},
    {26, PK_MEASURE, "Rule Padding", nullptr, nullptr},
    {27, PK_MEASURE, "Rule Single Thickness", nullptr, nullptr},
    {28, PK_INT, "Rule Single Style", nullptr, nullptr},
    {29, PK_MEASURE, "Rule Double Thickness", nullptr, nullptr},
    {30, PK_INT, "Rule Double Style", nullptr, nullptr},
    {31, PK_MEASURE, "Rule Header Thickness", nullptr, nullptr},
    {32, PK_INT, "Rule Header Style", nullptr, nullptr},
    {33, PK_TEXT, "Rule Rule Color", nullptr, nullptr},
    {49, PK_INT, "Stub CSS Flag", nullptr, nullptr},
    {50, PK_INT, "Stub Hang Flag", nullptr, nullptr},
    {51, PK_MEASURE, "Stub Indent Value", nullptr, nullptr},
    {52, PK_INT, "Background Fill Mode", nullptr, nullptr},
    {53, PK_INT, "Skip Table Head", nullptr, nullptr},
    {56, PK_INT, "Font Mode", nullptr, nullptr},
    {57, PK_TEXT, "Body Font Name", nullptr, nullptr},
    {73, PK_MEASURE, "Body Font Size", nullptr, nullptr},
    {74, PK_TEXT, "Head Font Name", nullptr, nullptr},
    {90, PK_MEASURE, "Head Font Size", nullptr, nullptr},
};

// In bytes, with the ending null included: 16 words of 4 bytes, so a name holds at most 63
// characters.
constexpr int polish_text_size = 64;

uint32_t* polish_words(tec_html_wo_s* options) { return reinterpret_cast<uint32_t*>(options); }
const uint32_t* polish_words(const tec_html_wo_s* options) { return reinterpret_cast<const uint32_t*>(options); }

char* polish_text(tec_html_wo_s* options, int word) { return reinterpret_cast<char*>(polish_words(options) + word); }
const char* polish_text(const tec_html_wo_s* options, int word) {
  return reinterpret_cast<const char*>(polish_words(options) + word);
}

// Meant for the fixed texts of the defaults, since the parse result is dropped. Text from a user
// or the settings file goes to string_to_pvalue directly, where a failure can be acted on.
uint32_t polish_measure(const char* text) {
  uint32_t value = 0;
  xString::string_to_pvalue(text, &value);
  return value;
}

// A name or colour is one line of text: it ends at the first control
// character (a stray carriage return in the settings file would stop the
// options being saved again).
void polish_copy_text(char* target, const char* source) {
  // Longer text is cut to 63 characters, and a null source gives an empty text.
  std::snprintf(target, polish_text_size, "%s", source != nullptr ? source : "");
  // The unsigned cast keeps bytes above 0x7F, which a signed char would make negative and so below
  // 0x20. "Arial" followed by a carriage return is stored as "Arial".
  for (char* p = target; *p != 0; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) {
      *p = 0;
      break;
    }
}

// A null and an empty name both lead to "Table Polish - Default".
std::string polish_section(const char* name) {
  return std::string("Table Polish - ") + (name != nullptr && name[0] != 0 ? name : "Default");
}

}  // namespace

tec_html_wo_s& polish_write_options() {
  static tec_html_wo_s options = [] {
    // The defaults must go to a local object by address. A null pointer here would make
    // polish_options_default call polish_write_options again while this static is still being
    // initialised. The settings file is not read at this point; polish_options_prepare does that.
    tec_html_wo_s fresh{};
    table::polish_options_default(&fresh);
    return fresh;
  }();
  return options;
}

polish_option_s& polish_options() {
  static polish_option_s options{0, 0, {}, 2};  // tab mode 2 on first use
  return options;
}

bool& polish_options_loaded() {
  static bool loaded = false;
  return loaded;
}

// The map is changed in place, also when the check fails part way. "stu" with 3 columns becomes
// "ST#" and returns 0; with 4 columns it gives POLISH_MAP_COUNT. "stx" stops with bad 'X', already
// upper-cased, at position 3. A bad letter is reported before a wrong count, and the map must not
// be null.
int polish_check_column_map(char* map, int columns, char* bad, int* position) {
  int count = 0;
  for (char* p = map; *p != 0; ++p, ++count) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    if (*p == 'U') *p = '#';
    if (*p != 'S' && *p != 'T' && *p != '#') {
      if (bad != nullptr) *bad = *p;
      if (position != nullptr) *position = count + 1;
      return table_messages::POLISH_MAP_LETTER;
    }
  }
  return count == columns ? 0 : table_messages::POLISH_MAP_COUNT;
}

int table::polish_options_default(tec_html_wo_s* given) {
  tec_html_wo_s& o = given != nullptr ? *given : polish_write_options();
  // Everything is cleared first, so a member not set below ends up zero, whatever it held before.
  o = tec_html_wo_s{};
  o.table_width = polish_measure("100%");
  o.table_quality = 0;
  o.table_align = 0;
  o.design_mode = 1;
  o.design_numeric_size = polish_measure("10%");
  o.design_space_size = polish_measure("5%");
  o.design_gutter_size = polish_measure("1%");
  o.nil_dash_mode = 4;
  o.nil_align_mode = 3;
  o.row_vertical_align = 3;
  o.column_mode = 2;
  o.column_equalize = 1;
  o.percent_in_gutter = 1;
  o.add_gutter_flag = 1;
  o.rule_mode = 2;
  o.rule_conform = 1;
  o.rule_underline_dollars = 1;
  o.rule_heading_right_gutter = 1;
  o.single_thickness = polish_measure("1pt");
  o.double_thickness = polish_measure("2.5pt");
  o.double_style = 1;
  o.header_thickness = polish_measure("1pt");
  o.stub_css_flag = 1;
  o.stub_indent_value = polish_measure("10pt");
  o.background_fill_mode = 1;
  o.skip_table_head = 1;
  // The stripe colours are copied from the striping state as it is now. Later changes there do not
  // reach these options, and striping defaults have to be set before this call if they are to be
  // picked up.
  const striping_style_s& current = striping_state().current;
  o.stripe_color_1 = current.odd_color;
  o.stripe_color_2 = current.even_color;
  polish_copy_text(o.body_font_name, "Times New Roman, Times, Serif");
  o.body_font_size = polish_measure("11pt");
  polish_copy_text(o.head_font_name, "Times New Roman, Times, Serif");
  o.head_font_size = polish_measure("9pt");
  return 0;
}

int table::polish_options_load(tec_html_wo_s* given, const char* name) {
  tec_html_wo_s& target = given != nullptr ? *given : polish_write_options();
  ini settings;
  const std::string section = polish_section(name);
  if (const int r = settings.set_section(section.c_str()); r < 0) return r;
  char text[ini::MAX_BYTE_VALUE / 64] = "";
  // This read serves as a probe. Save writes "Table Quality" with the other fields, so a section
  // without it counts as absent, and the error returns before the target is touched.
  if (const int r = settings.read("Table Quality", text, sizeof text); r < 0) return r;
  // Starting from the present values means that a setting which is missing or cannot be read keeps
  // what the target had, as do the words without a row.
  tec_html_wo_s o = target;
  uint32_t* words = polish_words(&o);
  for (const polish_field& f : polish_fields) {
    switch (f.kind) {
      case PK_INT:
      case PK_FLAG: {
        int value = 0;
        if (settings.read(f.setting, &value) >= 0) words[f.word] = static_cast<uint32_t>(value);
        break;
      }
      case PK_MEASURE: {
        uint32_t value = 0;
        // Both the read and the parse must succeed, otherwise the earlier measure stays.
        if (settings.read(f.setting, text, sizeof text) >= 0 && xString::string_to_pvalue(text, &value) >= 0)
          words[f.word] = value;
        break;
      }
      case PK_TEXT:
        if (settings.read(f.setting, text, sizeof text) >= 0) polish_copy_text(polish_text(&o, f.word), text);
        break;
    }
  }
  target = o;
  return 0;
}

// Writes the fields in table order and returns the first error at once, so the fields after it are
// not written.
int table::polish_options_save(const tec_html_wo_s* given, const char* name) {
  const tec_html_wo_s& o = given != nullptr ? *given : polish_write_options();
  ini settings;
  const std::string section = polish_section(name);
  if (const int r = settings.set_section(section.c_str()); r < 0) return r;
  const uint32_t* words = polish_words(&o);
  for (const polish_field& f : polish_fields) {
    int r = 0;
    char text[polish_text_size + 1] = "";
    switch (f.kind) {
      case PK_INT:
      case PK_FLAG:
        r = settings.write(f.setting, static_cast<int>(words[f.word]));
        break;
      case PK_MEASURE:
        // A measure that has no text form is written as an empty value.
        if (xString::pvalue_to_string(words[f.word], text) < 0) text[0] = 0;
        r = settings.write(f.setting, text);
        break;
      case PK_TEXT: {
        // All 64 bytes are copied and a null is put in the 65th, so the text ends even if the
        // field is completely full.
        std::memcpy(text, polish_text(&o, f.word), polish_text_size);
        text[polish_text_size] = 0;
        // The settings file trims a value and takes one pair of quotes off
        // it: a text that starts or ends with either is written quoted, so
        // that it reads back as it was.
        std::string value = text;
        const auto kept_as_is = [](char c) { return c != ' ' && c != '\t' && c != '"' && c != '\''; };
        // Only the first and last characters matter. A font list that starts with a quoted name
        // gets a second pair around the whole, and reading takes off just that outer pair.
        if (!value.empty() && (!kept_as_is(value.front()) || !kept_as_is(value.back()))) value = '"' + value + '"';
        r = settings.write(f.setting, value.c_str());
        break;
      }
    }
    if (r < 0) return r;
  }
  return 0;
}

int table::polish_params_to_options(const char* text, tec_html_wo_s* given) {
  tec_html_wo_s& o = given != nullptr ? *given : polish_write_options();
  parameter params;
  params.set_parameter_string(text != nullptr ? text : "");
  // The defaults come before the loop, so other keys in the same text override them wherever they
  // stand in it.
  if (params.is_parameter_true("Defaults")) polish_options_default(&o);
  uint32_t* words = polish_words(&o);
  for (const polish_field& f : polish_fields) {
    if (f.parameter == nullptr) continue;
    switch (f.kind) {
      case PK_INT: {
        int value = 0;
        // A key that is absent or not understood leaves its word alone, here and in the cases
        // below; the function still returns 0.
        if (params.get_parameter_as_keyword(f.parameter, f.keywords, &value) >= 0)
          words[f.word] = static_cast<uint32_t>(value);
        break;
      }
      case PK_FLAG: {
        int value = 0;
        // A flag set by parameter is stored as exactly 0 or 1, while loading keeps whatever number
        // the file holds.
        if (params.get_parameter_as_boolean(f.parameter, &value) >= 0) words[f.word] = value ? 1u : 0u;
        break;
      }
      case PK_MEASURE: {
        uint32_t value = 0;
        if (params.get_parameter_as_pvalue(f.parameter, &value) >= 0) words[f.word] = value;
        break;
      }
      case PK_TEXT:
        break;
    }
  }
  return 0;
}

// Sets the analysis options the same way: a key that cannot be read leaves its field alone. The
// column map is taken as given; its letters and length are the business of
// polish_check_column_map.
int table::polish_params_to_options(const char* text, polish_option_s* given) {
  polish_option_s& o = given != nullptr ? *given : polish_options();
  parameter params;
  params.set_parameter_string(text != nullptr ? text : "");
  int value = 0;
  if (params.get_parameter("BodyIndex", &value) >= 0) o.body_index = value;
  if (params.get_parameter("StubIndex", &value) >= 0) o.stub_index = value;
  // Reading into a local buffer keeps the remembered map intact when the key is missing or the
  // read fails.
  char map[POLISH_COLUMN_MAP_SIZE + 1] = "";
  if (params.get_parameter("ColumnMap", map, sizeof map, nullptr) >= 0) {
    std::memcpy(o.column_map, map, sizeof o.column_map);
    o.column_map[POLISH_COLUMN_MAP_SIZE] = 0;
  }
  return 0;
}

// Runs its steps once per process unless reset is true. Changes made to the write options or the
// tab mode before the first call are overwritten by it. The body index, stub index and column map
// are kept, even on a reset.
int polish_options_prepare(bool reset) {
  if (polish_options_loaded() && !reset) return 0;
  polish_options().tab_mode = 2;
  // Must come before the write options' defaults, which copy the current stripe colours.
  table::set_striping_defaults();
  table::polish_options_default(nullptr);
  table::polish_options_load(nullptr, nullptr);  // a missing section leaves the defaults
  polish_options_loaded() = true;
  return 0;
}

// The output array is written only when all three texts pass, so the caller's sizes survive an
// error. "10", "5%" and "1" become 10%, 5% and 1% and pass. "10", "5pt" and "1" fail with
// POLISH_SAME_UNITS, because the bare numbers turn into percentages while the middle one stays in
// points.
int polish_check_design_sizes(const char* const texts[3], uint32_t sizes[3]) {
  uint32_t read[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::string text = texts[i] != nullptr ? texts[i] : "";
    uint32_t value = 0;
    if (xString::string_to_pvalue(text.c_str(), &value) < 0) return table_messages::POLISH_UNIT_TYPE;
    const uint32_t kind = value & xString::PT_MASK;
    if (kind == xString::PT_INT || kind == xString::PT_SIGNED_INT) {  // a bare number is a percentage
      // The text is parsed again with the sign added, so the packed value gets its percent unit
      // from the parser and not from bits set by hand.
      text += "%";
      if (xString::string_to_pvalue(text.c_str(), &value) < 0) return table_messages::POLISH_UNIT_TYPE;
    }
    read[i] = value;
  }
  // The first size sets the unit for the others. This test precedes the list of allowed units, so
  // mixed units give POLISH_SAME_UNITS even if one of them is not allowed, and three alike but
  // unlisted units give POLISH_UNIT_TYPE.
  const uint32_t unit = read[0] & xString::PT_MASK;
  for (const uint32_t value : read)
    if ((value & xString::PT_MASK) != unit) return table_messages::POLISH_SAME_UNITS;
  static const uint32_t allowed[] = {xString::PT_PERCENT, xString::PT_PT, xString::PT_PC, xString::PT_IN,
                                     xString::PT_PX,      xString::PT_MM, xString::PT_CM};
  bool known = false;
  for (const uint32_t kind : allowed) known = known || kind == unit;
  if (!known) return table_messages::POLISH_UNIT_TYPE;
  for (int i = 0; i < 3; ++i) sizes[i] = read[i];
  return 0;
}
