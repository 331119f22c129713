// The New Meta Item dialog's refresh: one keyword given, or a prompt for one,
// and the suggestions the known keywords bring.
#include "FrameWork/Format/head/meta_item_choice.h"

#include "FrameWork/Format/head/meta_keywords.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

constexpr char NO_SELECTION[] = "(make a selection)";

bool is_given(const std::string& keyword) { return !keyword.empty() && keyword != NO_SELECTION; }

void add_module_strings(std::vector<std::string>& list, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (const char* text = support::load_module_string(format::instance(), id)) list.emplace_back(text);
}

}  // namespace

meta_item_choice_s choose_meta_item(const std::string& name, const std::string& http_equiv, const SYSTEMTIME& today,
                                    const char* application) {
  meta_item_choice_s choice;
  const bool has_name = is_given(name), has_equiv = is_given(http_equiv);
  if (has_name && has_equiv) {
    choice.purpose = "(make only one keyword selection)";
    return choice;
  }
  if (!has_name && !has_equiv) {
    choice.purpose = "(make keyword selection)";
    return choice;
  }
  choice.enabled = true;
  const std::string& keyword = has_name ? name : http_equiv;
  choice.keyword = meta_keyword_index(keyword.c_str());
  if (choice.keyword < 0) {
    choice.purpose = "(unknown custom keyword)";
    return choice;
  }
  choice.help_id = meta_keyword(choice.keyword).help_id;
  const std::string known = meta_keyword(choice.keyword).keyword;
  if (known == "Date") {
    char stamp[64] = {};
    if (date::date_to_string(today, stamp, date::DS_ISO_8601) >= 0) {
      choice.content = stamp;
      choice.contents.push_back(stamp);
    }
    choice.scheme = "ISO8601";
    choice.schemes.push_back("ISO8601");
  } else if (known == "Generator") {
    if (application && *application) {
      choice.content = application;
      choice.contents.push_back(application);
    }
  } else if (known == "Robots") {
    add_module_strings(choice.contents, 3820, 3828);
  } else if (known == "Content-Type") {
    add_module_strings(choice.contents, 3800, 3800);
  } else if (known == "Pragma") {
    add_module_strings(choice.contents, 3810, 3810);
  }
  return choice;
}
