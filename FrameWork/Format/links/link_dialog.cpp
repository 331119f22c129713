// The link dialog of the link commands: the location page's parts taken
// from the link, from the module's last choice or from parameter text
// ("NoQuery" with LinkType, Path, File, Anchor, Script and Text keys skips
// the dialog), the HREF built and checked, and the link's attributes set.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

namespace lt = links_tokens;

namespace {

bool read_key(parameter& reader, const char* key, std::string* out) {
  char value[4096] = "";
  if (reader.get_parameter(key, value, sizeof value, nullptr) < 0) return false;
  *out = value;
  return true;
}

}  // namespace

int linking::location_from_parameters(const char*) {
  int type = location.type;
  if (parameters.get_parameter("LinkType", &type) >= 0) location.type = type;
  read_key(parameters, "Path", &location.path);
  read_key(parameters, "File", &location.file);
  read_key(parameters, "Anchor", &location.anchor);
  read_key(parameters, "Script", &location.script);
  read_key(parameters, "Text", &location.text);
  int exhibit = 0;
  if (parameters.get_parameter("Exhibit", &exhibit) >= 0) location.exhibit = exhibit != 0;
  return 0;
}

int linking::link_dialog(const char* caption, const char* folder) {
  const bool edgar = format::is_edgar_mode();
  links_state::last_link_s& last = links_state::last_link();
  const std::string text = location.text;
  if (!location.new_link && link->attr_href != nullptr && !sgml_dialog::is_default(link->attr_href)) {
    link_location::split_href(link->attr_href, edgar, &location);
  } else if (location.new_link) {
    location.type = last.type;
    if (location.type == 1) location.path = last.path;
  }
  location.text = text;
  // The page, or its values from parameter text.
  std::string href;
  if (parameters.has_parameters() && !parameters.is_query()) {
    location_from_parameters(folder);
    const int built = link_location::build_href(&location, edgar, exchange->file_name, &href);
    if (built != 0) return ERROR_CANCEL;
  } else {
    const int chosen = open_link_dialog(caption, &href);
    if (chosen < 0) return chosen;
  }
  // What the page leaves behind: the HREF, the attributes it checks when
  // its attributes page was not shown, the exhibit mark.
  if (!location.attributes_loaded && edgar && link->attr_target != nullptr && link->attr_target[0] != 0 &&
      !sgml_dialog::is_default(link->attr_target)) {
    mb::ok(format::instance(), lt::MESSAGE_EDGAR_TARGET);
    return ERROR_CANCEL;
  }
  link->set_string(href.c_str(), &link->attr_href, 0);
  if (edgar) link->css_sec_extract = location.exhibit ? 0x38000001u : 0xFFFFFFFFu;
  if (location.new_link) {
    last.type = location.type;
    if (!location.filter.empty()) std::snprintf(last.filter, sizeof last.filter, "%s", location.filter.c_str());
  }
  return 0;
}

int linking::link_insert_list(edit_data_exchange* given) {
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  return open_unfinished_dialog("LinkList01aDlg", "Insert Link List");
}

int linking::toc_insert(edit_data_exchange* given) {
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  return open_unfinished_dialog("TOCInsert01Dlg", "Insert Table of Contents");
}
