// The HTML commands' message texts and how they are shown.
#include "FrameWork/TextEdit/commands/html/tv_html_strings.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"

namespace {

// Looks up a message by its string id and puts it in a message box. The table packs icon and text
// into one string, and the lookup hands back that raw form. The display method splits it at the
// bars just before the box opens, so a caller that takes the raw text gets the bars too.
struct html_command_string_s {
  int id;
  const char* text;
};

constexpr html_command_string_s HTML_COMMAND_STRINGS[] = {
    {1041, "|X||Select text prior running this funcion."},
    {1061,
     "|X||The selected justification mode is not supported in this context.|Check the alignment mode and verify "
     "that it applies to the current context. For example, 'Align' only works in tables using block select. Or, the "
     "text line may be too wide to perform the requested operation."},
    {1062,
     "|X||There is insufficient space available to change the alignment of the selected text.|Either break up the "
     "selected lines of text or widen the margins."},
    {1073, "|X||There is no Validator available for the file type."},
    {5001, "|X||No SGML/HTML/XML element help avialable for this specific type of file."},
    {5002, "|X||Unable to locate an element at this position."},
    {5011, "|X||Deselect and place the caret on the item to retrieve help."},
    {5012, "|X||Place the caret on the item to retrieve help."},
    {5013, "|X||Help not available for this item."},
    {5014, "|X||Help not setup for this file type."},
    {5015, "|X||Non-application help not enabled."},
};

}  // namespace

const char* tv_html_strings::text(int id) {
  for (const html_command_string_s& entry : HTML_COMMAND_STRINGS)
    if (entry.id == id) return entry.text;
  return nullptr;
}

// An id without an entry shows no box and answers 0.
int tv_html_strings::show(int id) {
  const char* entry = text(id);
  if (!entry) return 0;
  // "|icon|code|text": the icon between the first two bars, the text after
  // the third.
  std::string icon, body = entry;
  // For 5013 the icon is "X" and the body "Help not available for this item."; in 1061 the fourth
  // bar stays in the body. With fewer than three bars the whole string is shown, without an icon.
  if (entry[0] == '|') {
    const char* icon_end = std::strchr(entry + 1, '|');
    const char* code_end = icon_end ? std::strchr(icon_end + 1, '|') : nullptr;
    if (code_end) {
      icon.assign(entry + 1, icon_end);
      body = code_end + 1;
    }
  }
  return mb::ok(body.c_str(), icon.empty() ? nullptr : icon.c_str());
}
