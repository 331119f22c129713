// Reading a ribbon file: "Ribbons" lists the ribbons, each "Ribbon_" section
// its groups, each "Toolset_" section its tools. Every load appends.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_static.h"

namespace {

// Turns a ribbon file into tabs, groups and tools. ribbonmanager::load walks the three levels of
// sections, moving one shared reader from section to section, so the order of its set_section and
// read calls matters. For each tool entry it splits off the alternate function, lets take_custom
// and take_suffix strip the form from the code, and looks up what remains. Unusable toolsets and
// tools are logged and skipped while the rest goes on loading.
constexpr int VALUE_SIZE = 1024;
// One less than the 64-byte name buffers it is used with, leaving room for the terminator.
constexpr int NAME_LIMIT = 63;
constexpr int ENTRY_LIMIT = 127;
constexpr char LOAD_NAME[] = "ribbonmanager::load";

// The value without its blanks and tabs.
std::string without_blanks(const char* value) {
  std::string out;
  for (const char* p = value; *p; ++p)
    if (*p != ' ' && *p != '\t') out += *p;
  return out;
}

// Empty items are dropped: "A,,B," gives A and B.
std::vector<std::string> split_commas(const std::string& value) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (comma == std::string::npos) comma = value.size();
    if (comma > start) items.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

// Reads the leading number after blanks, so "12px" gives 12; text without a number, or with one
// too large for int, gives 0.
int decimal(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  int value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// Needs limit + 1 bytes in out, as the terminator follows the copied text.
void copy_cut(char* out, const char* text, int limit) {
  size_t n = strnlen(text, static_cast<size_t>(limit));
  std::memcpy(out, text, n);
  out[n] = 0;
}

bool ends_with(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The text must be longer than the suffix, so removing it never leaves an empty code.
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// The kind and flags of a suffixed code; the suffix is removed.
void take_suffix(std::string& code, ribbon_tool_s& tool) {
  struct form {
    const char* suffix;
    int kind;
    uint32_t flags;
  };
  static const form two[] = {{"_L", RT_LARGE, 0}, {"_T", RT_TEXT, 0}, {"_S", RT_SMALL, RT_TOGGLE},
                             {"_D", RT_SMALL, RT_ARROW_RIGHT}};
  static const form three[] = {{"_LS", RT_LARGE, RT_TOGGLE},
                               {"_LD", RT_LARGE, RT_ARROW_BOTTOM},
                               {"_TS", RT_TEXT, RT_TOGGLE},
                               {"_TD", RT_TEXT, RT_ARROW_RIGHT}};
  // The two tables cannot both match, because the underscore is part of the suffix: SAVE_LD does
  // not end in _D, and becomes SAVE as a large tool with a bottom arrow.
  for (const auto& f : two)
    if (ends_with(code, f.suffix)) {
      code.resize(code.size() - 2);
      tool.kind = f.kind, tool.flags = f.flags;
      return;
    }
  for (const auto& f : three)
    if (ends_with(code, f.suffix)) {
      code.resize(code.size() - 3);
      tool.kind = f.kind, tool.flags = f.flags;
      return;
    }
  tool.kind = RT_SMALL, tool.flags = 0;
}

// "CODE_C(CLASS#H#W#STYLE)": false when the form is broken.
bool take_custom(std::string& code, ribbon_tool_s& tool) {
  size_t open = code.find("_C(");
  // An entry without the custom form is not an error; code and tool stay untouched.
  if (open == std::string::npos) return true;
  if (code.back() != ')') return false;
  // Drops "_C(" and the closing bracket: in "ZOOM_C(COMBO#1#3#0x50)" open is 4 and the size 22, so
  // 14 characters remain.
  std::string inside = code.substr(open + 3, code.size() - open - 4);
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t hash = inside.find('#', start);
    // Empty parts are kept, so the count of four below still holds when a size is left blank; that
    // size then reads as 0.
    parts.push_back(inside.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  if (parts.size() != 4 || parts[0].empty() || parts[0].size() >= sizeof tool.class_name || parts[3].empty())
    return false;
  unsigned style = 0;
  const char* s = parts[3].c_str();
  // from_chars does not accept a 0x prefix, even in base 16.
  if ((s[0] == '0') && (s[1] == 'x' || s[1] == 'X')) s += 2;
  auto [end, error] = std::from_chars(s, parts[3].c_str() + parts[3].size(), style, 16);
  if (error != std::errc() || *end) return false;
  // The tool is changed only after all checks have passed.
  tool.kind = RT_CUSTOM;
  tool.flags = 0;
  copy_cut(tool.class_name, parts[0].c_str(), static_cast<int>(sizeof tool.class_name) - 1);
  tool.height_units = decimal(parts[1].c_str());
  tool.width_units = decimal(parts[2].c_str());
  tool.style = style;
  code.resize(open);
  return true;
}

}  // namespace

int ribbonmanager::load(const char* file) {
  int last = 0;
  if (menu_static::find_function("HELP_POPUP", nullptr, &help) < 0) {
    mb::internal(LOAD_NAME, 1, -1);
    // A missing help function is logged, and loading goes on with an empty record.
    help = menu_function_s{};
  }
  ini reader;
  // A file that cannot be opened is an error only while no ribbon has been loaded before.
  if (reader.set_filename(file, nullptr) < 0) return ribbon_count > 0 ? 0 : (mb::internal(LOAD_NAME, 10, -1), ERROR_CONDITION);
  char value[VALUE_SIZE];
  // Entries are numbered from Entry_000 for each file, and the first missing one ends the list.
  for (int n = 0; ribbon_count < RB_MAX_RIBBONS; ++n) {
    char key[24];
    std::snprintf(key, sizeof key, "Entry_%03d", n);
    // Set again for each entry, since the work below moves the reader to other sections.
    if (reader.set_section("Ribbons") < 0) break;
    int result = reader.read(key, value, VALUE_SIZE);
    if (result >= static_cast<int>(0xC0000000u) && result < 0) break;
    if (result < 0 || !value[0]) break;
    char word[64];
    copy_cut(word, value, NAME_LIMIT);
    std::string section = std::string("Ribbon_") + word;
    if (reader.set_section(section.c_str()) < 0) break;
    char id[VALUE_SIZE], tip[VALUE_SIZE], name[VALUE_SIZE], fallback[VALUE_SIZE];
    bool severe = false;
    for (auto [k, out] : {std::pair{"ID", id}, {"SC", tip}, {"Name", name}, {"Fallback", fallback}}) {
      int r = reader.read(k, out, VALUE_SIZE);
      if (r < 0 && static_cast<uint32_t>(r) >= 0xC0000000u) severe = true;
      if (r < 0) out[0] = 0;
    }
    // Checked before the tab is made, so a severe read error adds no half-filled ribbon.
    if (severe) break;
    auto* tab = new ribbon_tab(this);
    tab->id = decimal(id);
    tab->key_tip = tip[0];
    copy_cut(tab->text, name[0] ? name : word, NAME_LIMIT);
    tab->fallback = decimal(fallback);
    tab->enabled = 1;
    ribbons[ribbon_count++] = tab;
    drop_button();

    last = reader.read("Data", value, VALUE_SIZE);
    // Read while the reader still stands in the ribbon's section; the toolsets loop moves it on.
    std::vector<std::string> toolsets = last < 0 ? std::vector<std::string>{} : split_commas(without_blanks(value));
    for (const std::string& toolset : toolsets) {
      char set_word[64];
      copy_cut(set_word, toolset.c_str(), NAME_LIMIT);
      std::string set_section = std::string("Toolset_") + set_word;
      reader.set_section(set_section.c_str());
      char label[VALUE_SIZE];
      last = reader.read("Name", label, VALUE_SIZE);
      if (last < 0 || !label[0]) {
        mb::internal(LOAD_NAME, set_section.c_str(), 2, -1);
        continue;
      }
      int launcher = 0;
      bool has_launcher = false;
      char popup[VALUE_SIZE];
      last = reader.read("Popup", popup, VALUE_SIZE);
      if (last >= 0 && popup[0]) {
        std::string code = without_blanks(popup);
        last = menu_static::find_function(code.c_str(), &launcher, nullptr);
        if (last < 0) {
          mb::internal(LOAD_NAME, code.c_str(), 3, -1);
          // An unknown popup function drops the whole toolset, not just its launcher.
          continue;
        }
        has_launcher = true;
      }
      char number[VALUE_SIZE];
      last = reader.read("ID", number, VALUE_SIZE);
      int group_id = last < 0 ? 0 : decimal(number);
      last = reader.read("Width", number, VALUE_SIZE);
      int group_width = last < 0 ? 0 : decimal(number);
      if (tab->group_count >= RB_MAX_GROUPS) continue;
      auto* group = new ribbon_group(tab, this);
      // From here the tab owns the group, even if its tool list turns out to be missing.
      tab->groups[tab->group_count++] = group;
      copy_cut(group->label, label, NAME_LIMIT);
      group->id = group_id;
      group->no_launcher = has_launcher ? 0 : 1;
      group->launcher_id = launcher;
      // The launcher needs 15 pixels beside the label: a text of 40 gives 71 with one and 56
      // without.
      group->label_width = ts_tool::text_width(group->label, 9) + (has_launcher ? 15 : 0) + 16;
      group->width = group_width > group->label_width ? group_width : group->label_width;

      last = reader.read("Data", value, VALUE_SIZE);
      if (last < 0) continue;
      for (std::string entry : split_commas(without_blanks(value))) {
        if (entry.size() > ENTRY_LIMIT) entry.resize(ENTRY_LIMIT);
        // SG and EG are markers that open and close a sub group, not tools.
        if (entry == "SG") {
          group->open_sub_group();
          continue;
        }
        if (entry == "EG") {
          group->close_sub_group();
          continue;
        }
        if (group->tool_count >= RB_MAX_TOOLS) continue;
        auto tool = std::make_unique<ribbon_tool_s>();
        tool->alt_id = -1;
        std::string code = entry;
        // The alternate after the bar is cut off first, because take_custom expects the closing
        // bracket at the end of the code.
        size_t bar = code.find('|');
        if (bar != std::string::npos) {
          std::string alternate = code.substr(bar + 1);
          code.resize(bar);
          menu_function_s alt{};
          last = menu_static::find_function(alternate.c_str(), nullptr, &alt);
          if (last < 0) {
            mb::internal(LOAD_NAME, alternate.c_str(), 4, -1);
            continue;
          }
          tool->alt_id = alt.FunctionID;
          copy_cut(tool->alt_description, alt.LongDescription, static_cast<int>(sizeof tool->alt_description) - 1);
        }
        bool custom_ok = take_custom(code, *tool);
        if (tool->kind != RT_CUSTOM) take_suffix(code, *tool);
        // Must follow take_suffix, which overwrites the flags. A tool with an alternate gets its
        // arrow here even if the suffix did not ask for one.
        if (tool->alt_id != -1 && tool->kind != RT_CUSTOM)
          tool->flags |= tool->kind == RT_LARGE ? RT_ARROW_BOTTOM : RT_ARROW_RIGHT;
        // A broken custom form is not looked up; it is logged with the whole entry.
        last = custom_ok ? menu_static::find_function(code.c_str(), nullptr, &tool->function) : ERROR_EOD;
        if (last < 0) {
          mb::internal(LOAD_NAME, (custom_ok ? code : entry).c_str(), 5, -1);
          continue;
        }
        group->add_tool(*tool);
      }
    }
    if (last < 0 || last > 0x3FFFFFFF) break;
  }
  if (ribbon_count > 0) return 0;
  mb::internal(LOAD_NAME, 10, -1);
  return ERROR_CONDITION;
}
