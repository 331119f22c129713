// The background page: the colour ("transparent" shown as not set), the
// image and its position, repeat and attachment, which need an image.
#include <strings.h>
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace css_controls;

namespace {

// The image controls, their labels and the information fields.
constexpr int IMAGE_FIRST = 202, IMAGE_LAST = 207;
constexpr int IMAGE_LABEL_FIRST = 302, IMAGE_LABEL_LAST = 307;
constexpr int INFO_FIRST = 401, INFO_LAST = 407, PREVIEW = 501;

bool is_transparent(const char* text) { return strcasecmp(text, "transparent") == 0; }

bool has_value(const char* text) { return text[0] != 0 && !sgml_dialog::is_default(text); }

}  // namespace

css_backgnd_page::css_backgnd_page() : css_page("CSSBackgroundProp01Dlg") {
  base[0] = 0;
  bind_text(BACK_COLOR, "Background Color", "background-color", background_color, sizeof background_color,
            &html_element::css_background_color);
  bind_text(BACK_IMAGE, "Background Image", "background-image", background_image, sizeof background_image,
            &html_element::css_background_image);
  bind_text(BACK_POSITION, "Background Position", "background-position", background_position,
            sizeof background_position, &html_element::css_background_position);
  bind_value(BACK_REPEAT, "Background Repeat", "background-repeat", &background_repeat,
             &html_element::css_background_repeat);
  bind_value(BACK_ATTACHMENT, "Background Attachment", "background-attachment", &background_attachment,
             &html_element::css_background_attachment);
}

css_backgnd_page* css_backgnd_page::create_page(html_element* element, const char* base) {
  auto* page = new css_backgnd_page;
  if (base != nullptr) std::snprintf(page->base, sizeof page->base, "%s", base);
  if (element != nullptr) page->element_data_to_page(element);
  return page;
}

int css_backgnd_page::element_data_to_page(html_element* element) {
  css_page::element_data_to_page(element);
  if (transparent_as_default && is_transparent(background_color))
    std::snprintf(background_color, sizeof background_color, "(default)");
  return 0;
}

int css_backgnd_page::page_to_element_data(html_element* element) { return css_page::page_to_element_data(element); }

int css_backgnd_page::parameters_to_page(parameter* reader) {
  if (reader == nullptr) return 0;
  char text[4096];
  if (reader->get_parameter("BackgroundColor", text, 64, nullptr) >= 0)
    std::snprintf(background_color, sizeof background_color, "%.63s", is_transparent(text) ? "(default)" : text);
  if (reader->get_parameter("BackgroundImage", text, static_cast<int>(sizeof text), nullptr) >= 0)
    std::snprintf(background_image, sizeof background_image, "%s", text);
  return 0;
}

int css_backgnd_page::load() {
  css_page::load();
  auto each = [&](int first, int last, auto&& act) {
    for (int id = first; id <= last; ++id) act(id);
  };
  if (color_only) {
    each(IMAGE_FIRST, IMAGE_LAST, [&](int id) { ctrl_hide(id); });
    each(IMAGE_LABEL_FIRST, IMAGE_LABEL_LAST, [&](int id) { ctrl_hide(id); });
    each(INFO_FIRST, INFO_LAST, [&](int id) { ctrl_hide(id); });
    ctrl_hide(PREVIEW);
  }
  return 1;
}

int css_backgnd_page::validate() {
  if (const int result = css_page::validate(); result != 0) return result;
  for (char* c = background_image; *c; ++c)
    if (*c == '\\') *c = '/';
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
    for (const needs_image& check : checks) {
      if (!check.set) continue;
      mb::ok(format::instance(), format::MESSAGE_IMAGE_REQUIRED, check.label);
      ctrl_focus(check.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(check.control));
    }
  }
  return 0;
}
