// The background page: the colour ("transparent" shown as not set), the
// image picked below the document's location with its preview, and the
// image's position, repeat and attachment, which need an image.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace css_controls;

namespace {

// The image controls, their labels and the information fields.
constexpr int IMAGE_FIRST = 202, IMAGE_LAST = 207, FOLDER_TEXT = 203, BROWSE_BUTTON = 204;
constexpr int IMAGE_LABEL_FIRST = 302, IMAGE_LABEL_LAST = 307;
constexpr int INFO_FIRST = 401, INFO_LAST = 407, PREVIEW = 501;
constexpr int INFO_SIZE = 401, INFO_TYPE = 402, INFO_DIMENSIONS = 403, INFO_COLORS = 404;
// The image list's patterns.
constexpr char IMAGE_PATTERN[] = "*.gif, *.jpg, *.jpeg, *.png";

// Case is ignored, so "Transparent" matches as well; blanks around the word are not skipped and
// make it an ordinary value.
bool is_transparent(const char* text) { return strcasecmp(text, "transparent") == 0; }

// Empty text and a text that is_default() accepts both count as no value, which lets load() and
// validate() treat an emptied field like an unset one.
bool has_value(const char* text) { return text[0] != 0 && !sgml_dialog::is_default(text); }

// A location with URI_SCHEME_VFC answers false here, so resolve_image() joins it like a file path
// instead of splitting off scheme and authority.
bool is_url(const std::string& text) {
  const int scheme = file::get_uri_scheme(text.c_str(), nullptr);
  return scheme != URI_SCHEME_NONE && scheme != URI_SCHEME_VFC;
}

// Works on its own copy of the text. "  a.gif" followed by a tab becomes "a.gif"; a text of blanks
// alone is emptied by the first loop and comes back empty. Line breaks are not trimmed.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  return text.substr(start);
}

}  // namespace

// Colour, position, repeat and attachment are bound to the base class, each with its control,
// label, property name, field and element member. The image is not bound, so
// element_data_to_page() and page_to_element_data() move it themselves after calling the base.
css_backgnd_page::css_backgnd_page() : css_page("CSSBackgroundProp01Dlg") {
  // An empty base is a valid state meaning there is no location to pick images below; load(),
  // action() and validate() all test for it.
  base[0] = 0;
  bind_color(BACK_COLOR, "Background Color", "background-color", background_color, sizeof background_color,
             &html_element::css_background_color);
  css_copy_text(background_image, sizeof background_image, "(default)");
  bind_text(BACK_POSITION, "Background Position", "background-position", background_position,
            sizeof background_position, &html_element::css_background_position);
  bind_value(BACK_REPEAT, "Background Repeat", "background-repeat", &background_repeat,
             &html_element::css_background_repeat);
  bind_value(BACK_ATTACHMENT, "Background Attachment", "background-attachment", &background_attachment,
             &html_element::css_background_attachment);
}

// The preview is a raw pointer made by load() on first need. Deleting it is harmless when load()
// never made one, provided it starts as null.
css_backgnd_page::~css_backgnd_page() { delete image_preview; }

css_backgnd_page* css_backgnd_page::create_page(html_element* element, const char* base) {
  auto* page = new css_backgnd_page;
  // The base is copied, cut to the size of the array if need be, so the caller's string may go
  // once the page is made.
  if (base != nullptr) std::snprintf(page->base, sizeof page->base, "%s", base);
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

int css_backgnd_page::element_data_to_page(html_element* element) {
  // The base goes first because it fills background_color, which the transparent test at the end
  // reads.
  css_page::element_data_to_page(element);
  if (element == nullptr) return 0;
  css_text_from_element(element, element->css_background_image, background_image, sizeof background_image);
  // Without transparent_as_default the word stays in the field and is shown as a value of its own.
  if (transparent_as_default && is_transparent(background_color))
    std::snprintf(background_color, sizeof background_color, "(default)");
  return 0;
}

int css_backgnd_page::page_to_element_data(html_element* element) {
  css_page::page_to_element_data(element);
  if (element == nullptr) return 0;
  css_text_to_element(element, background_image, &element->css_background_image);
  return 0;
}

int css_backgnd_page::parameters_to_page(parameter* reader) {
  if (reader == nullptr) return 0;
  char text[4096];
  // A negative result leaves the field as it was, so the parameters replace only what they name.
  // The colour is read with a limit of 64 bytes although the buffer is larger, to match the 63
  // characters kept below.
  if (reader->get_parameter("BackgroundColor", text, 64, nullptr) >= 0)
    std::snprintf(background_color, sizeof background_color, "%.63s", is_transparent(text) ? "(default)" : text);
  if (reader->get_parameter("BackgroundImage", text, static_cast<int>(sizeof text), nullptr) >= 0)
    std::snprintf(background_image, sizeof background_image, "%s", text);
  return 0;
}

int css_backgnd_page::load() {
  css_page::load();
  // Both ends of the range are included: 202 to 207 acts on six controls.
  auto each = [&](int first, int last, auto&& act) {
    for (int id = first; id <= last; ++id) act(id);
  };
  if (color_only) {
    each(IMAGE_FIRST, IMAGE_LAST, [&](int id) { ctrl_hide(id); });
    each(IMAGE_LABEL_FIRST, IMAGE_LABEL_LAST, [&](int id) { ctrl_hide(id); });
    each(INFO_FIRST, INFO_LAST, [&](int id) { ctrl_hide(id); });
    ctrl_hide(PREVIEW);
  }
  // Position and repeat offer the module's lists, showing the value as the
  // helper wrote it.
  offer_list(BACK_POSITION, format::LIST_BACKGROUND_POSITIONS);
  offer_list(BACK_REPEAT, format::LIST_BACKGROUND_REPEATS);
  // An unset image gives the browse part an empty name, so "(default)" is not taken for a file.
  browse_file = has_value(background_image) ? background_image : "";
  // With no base or with color_only neither the browse part nor the preview is made here. action()
  // and preview() check for that, so the three conditions have to be kept in step.
  if (base[0] == 0 || color_only) {
    // Nothing to pick the image below: it is shown as it stands.
    cb::set_edit_text(hw_page, BACK_IMAGE, background_image);
    each(IMAGE_FIRST, IMAGE_LAST, [&](int id) { ctrl_disable(id); });
    each(INFO_FIRST, INFO_LAST, [&](int id) { ctrl_disable(id); });
    ctrl_disable(PREVIEW);
  } else {
    // Made once and kept for later loads; the window and the control ids are set again on every
    // load.
    if (image_preview == nullptr) image_preview = new html_image_preview;
    image_preview->dialog = hw_page;
    image_preview->preview_id = PREVIEW;
    image_preview->size_id = INFO_SIZE;
    image_preview->type_id = INFO_TYPE;
    image_preview->dimensions_id = INFO_DIMENSIONS;
    image_preview->colors_id = INFO_COLORS;
    // The owner stays the same for the life of the part and is set only when it is made.
    // Everything below is refreshed at each load().
    if (!browser) {
      browser = std::make_unique<browse_part>();
      browser->owner = this;
    }
    browser->hw_page = hw_page;
    browser->module = module;
    browser->file_combo_id = BACK_IMAGE;
    browser->button_id = BROWSE_BUTTON;
    browser->folder_text_id = FOLDER_TEXT;
    browser->filter_list_id = format::LIST_IMAGE_FILTERS;
    browser->options = mini_browse_dp::OFFER_DEFAULT;
    browser->base_path = base;
    // This points into browse_file, a member, so the characters outlive this call. Assigning
    // browse_file elsewhere could leave the pointer stale.
    browser->file_path = browse_file.c_str();
    std::snprintf(browser->pattern, sizeof browser->pattern, "%s", IMAGE_PATTERN);
    browser->load();
  }
  char shown[4096] = "";
  // The box is read back after it has been filled, because its text may differ from
  // background_image. validate() compares against what was really shown to tell whether the user
  // changed it.
  tc::get(hw_page, BACK_IMAGE, shown, sizeof shown);
  shown_image = shown;
  return 1;
}

int css_backgnd_page::action() {
  // The same conditions under which load() sets up no browsing; the events are then left
  // unhandled.
  if (!browser || base[0] == 0 || color_only) return 0;
  // The part sees the event only through its own copies of the control id and action code, so both
  // must be set before its action() runs.
  browser->c_id = c_id;
  browser->c_ac = c_ac;
  return browser->action();
}

// Turns the box's text into the image as it would be written: typed text as it stands where it is
// already complete, otherwise the browse part's relative folder followed by the file name.
// preview() and validate() share it, so what is previewed is what gets stored.
std::string css_backgnd_page::chosen_image() const {
  char text[4096] = "";
  tc::get(hw_page, BACK_IMAGE, text, sizeof text);
  std::string typed = trimmed(text);
  // Empty, default and mixed texts go back unchanged, so that the callers can recognise them
  // before any folder is put in front.
  if (typed.empty() || sgml_dialog::is_default(typed.c_str()) || sgml_dialog::is_mixed(typed.c_str())) return typed;
  // A name typed where nothing can be listed, a web-root path or a URL is
  // taken as it is.
  if (!browser || (browser->options & mini_browse_dp::CANNOT_BROWSE) || file::is_path_web_root(typed.c_str()) ||
      is_url(typed))
    return typed;
  // The box's text is the file, unless it names a folder or a pattern to
  // list; a name typed and not yet taken by the part counts as the file.
  std::string name = trimmed(browser->file_name);
  // With "a.gif" held by the part, a typed "b.gif" replaces it, while a text starting with "[" or
  // containing "*", such as "*.png", leaves "a.gif" as the file.
  if (typed != name && typed[0] != '[' && typed.find('*') == std::string::npos) name = typed;
  // No file is held and the box names a folder or pattern: its text is handed back as typed.
  if (name.empty()) return typed;
  if (file::is_path_web_root(name.c_str()) || is_url(name)) return name;
  // No separator is added here, so relative has to end in one: "img/" and "a.gif" give
  // "img/a.gif".
  return std::string(browser->relative) + name;
}

// Makes the full location for the preview only; the stored value stays relative.
std::string css_backgnd_page::resolve_image(const std::string& image) const {
  if (image.empty() || is_url(image)) return image;
  // The base's folder, as the file-location part worked it out on load.
  std::string folder = browser ? browser->base : "";
  if (folder.empty()) {
    const std::string location = base;
    // The separator is kept with the folder: "site/index.htm" gives "site/". A base without any
    // separator gives an empty folder, and the image is then returned alone.
    const size_t cut = location.find_last_of("/\\");
    folder = cut == std::string::npos ? "" : location.substr(0, cut + 1);
  }
  if (is_url(base)) {
    // A path relative to the document only needs the folder in front. One from the web root must
    // not get the folder, only the site, which is built below.
    if (!file::is_path_web_root(image.c_str())) return folder + image;
    // The site root: scheme and authority of the base.
    uri_components_s parts{};
    file::get_uri_components(base, &parts);
    return std::string(parts.scheme) + "//" + parts.authority + image;
  }
  if (file::is_path_web_root(image.c_str())) return image;
  return folder + image;
}

// Uses the box's current text, not background_image, which changes only in validate(). Nothing
// happens until load() has made the preview.
int css_backgnd_page::preview(int) {
  if (image_preview == nullptr) return 0;
  const std::string image = chosen_image();
  if (image.empty() || sgml_dialog::is_default(image.c_str()) || sgml_dialog::is_mixed(image.c_str())) {
    // With no definite image the preview is still called, with no path, instead of being skipped
    // and left on the earlier picture.
    image_preview->preview("");
    return 0;
  }
  image_preview->preview(resolve_image(image).c_str());
  return 0;
}

// A list item read as its value: "0% 0% (top left)" as "0% 0%",
// "No-Repeat (single)" as "No-Repeat"; typed texts are left as they are.
void css_backgnd_page::read_list_items() {
  for (const int list : {format::LIST_BACKGROUND_POSITIONS, format::LIST_BACKGROUND_REPEATS}) {
    const int control = list == format::LIST_BACKGROUND_POSITIONS ? BACK_POSITION : BACK_REPEAT;
    char text[256] = "";
    tc::get(hw_page, control, text, sizeof text);
    // Texts such as "(default)", and texts without a note in parentheses, need no look at the
    // list.
    if (text[0] == '(' || std::strstr(text, " (") == nullptr) continue;
    // Reads at most 16 entries and ends at the first missing or empty one.
    for (int id = list; id < list + 16; ++id) {
      const char* item = support::load_module_string(module, id);
      if (item == nullptr || item[0] == 0) break;
      // Only an exact match counts as a list item, so a typed text that happens to contain " ("
      // keeps its parentheses.
      if (std::strcmp(item, text) != 0) continue;
      sgml_dialog::strip_paren(text);
      cb::set_edit_text(hw_page, control, text);
      break;
    }
  }
}

int css_backgnd_page::validate() {
  // Has to run before the base validation, which would otherwise meet the list's notes in
  // parentheses as part of the values.
  read_list_items();
  if (const int result = css_page::validate(); result != 0) return result;
  // The image: as loaded when the box still shows it, else what the
  // file-location part holds.
  char text[4096] = "";
  tc::get(hw_page, BACK_IMAGE, text, sizeof text);
  // While the box still shows the loaded text, background_image keeps its loaded form, even where
  // the box displays it differently.
  if (base[0] != 0 && !color_only && shown_image != text) {
    std::string image = chosen_image();
    if (image.empty() || sgml_dialog::is_default(image.c_str())) image = "(default)";
    // In CSS a backslash starts an escape, so a path picked as "img\a.gif" is stored as
    // "img/a.gif".
    std::replace(image.begin(), image.end(), '\\', '/');
    css_copy_text(background_image, sizeof background_image, image.c_str());
  }
  // Positioning needs an image.
  if (!has_value(background_image)) {
    struct needs_image {
      bool set;
      const char* label;
      int control;
    } checks[] = {
        {has_value(background_position), "Background Position", BACK_POSITION},
        {background_repeat != HE_NOT_SET, "Background Repeat", BACK_REPEAT},
        {background_attachment != HE_NOT_SET, "Background Attachment", BACK_ATTACHMENT},
    };
    // The first property that is set gets the message and the focus; the others wait for the next
    // attempt.
    for (const needs_image& check : checks) {
      if (!check.set) continue;
      mb::ok(format::instance(), format::MESSAGE_IMAGE_REQUIRED, check.label);
      ctrl_focus(check.control);
      // The control's id is combined with the error code, so the caller gets both in one value.
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(check.control));
    }
  }
  return 0;
}
