// Helpers the forms library's tests share: the attributes of a tag as the
// tokenizer reads it back, and a modal dialog worked offscreen by steps
// posted into its loop under a watchdog.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace forms_test {

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

// One tag as read back: the element name and its attributes (upper-case
// names, values as text).
struct tag_s {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool operator==(const tag_s&) const = default;
};

// Every start tag of a text, read by the document tokenizer.
inline std::vector<tag_s> start_tags(const std::string& html) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  std::vector<tag_s> tags;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return tags;
  sgml_access access;
  access.setup(&document, -1, -1, -1, -1);
  std::vector<char> value(1 << 20);
  while (access.parse.next_element() >= 0) {
    sgml_element& e = access.element;
    if (access.parse.item_type != SPI_TYPE_TAG || (e.data.element & 0xF0000000u) != 0x10000000u) continue;
    char name[128] = "";
    e.token_to_element(e.data.element, name);
    tag_s tag{upper(name), {}};
    std::string style;
    for (int i = 0; i < e.data.parameter_count; ++i) {
      sgml_parameter_s& slot = e.data.parameters[i];
      // The "/>" of an empty element is a slot of the reading.
      if (!slot.token || (slot.flags & SGML_PARAM_DELETED) || slot.token == SGML_EMPTY_TAG_MARKER) continue;
      value[0] = 0;
      e.get_parameter(slot.token, value.data(), static_cast<int>(value.size()));
      if ((slot.token & 0xF0000000u) == 0x70000000u) {
        // A CSS property of the STYLE attribute.
        std::string property = "?";
        for (int p = 0; p < predef_css_properties_count; ++p)
          if (predef_css_properties[p].token == slot.token) property = predef_css_properties[p].name;
        for (char& c : property) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        style += (style.empty() ? "" : "; ") + property + ": " + value.data();
        continue;
      }
      char attribute[128] = "";
      e.token_to_attribute(slot.token, attribute);
      tag.attributes[upper(attribute)] = value.data();
    }
    if (!style.empty()) tag.attributes["STYLE"] = style;
    tags.push_back(tag);
  }
  return tags;
}

// A modal dialog run by steps: each timer tick finds the window with the
// caption (or the active dialog) and runs the next step; the watchdog
// cancels whatever is open after five seconds.
class dialog_script {
 public:
  using step = std::function<void(HWND)>;
  static dialog_script*& current() {
    static dialog_script* script = nullptr;
    return script;
  }
  dialog_script(std::string wanted, std::vector<step> list) : caption(std::move(wanted)), steps(std::move(list)) {
    current() = this;
    stepper = win::SetTimer(nullptr, 0, 40, tick);
    dog = win::SetTimer(nullptr, 0, 5000, watchdog);
  }
  ~dialog_script() {
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    current() = nullptr;
  }
  std::string caption;
  std::vector<step> steps;
  size_t next = 0;
  bool seen = false;
  bool fired = false;

 private:
  HWND find() const {
    HWND window = caption.empty() ? nullptr : win::FindWindowA(nullptr, caption.c_str());
    if (!window) window = support::app()->hw_active_dialog;
    return window;
  }
  static void tick(HWND, UINT, win::UINT_PTR, DWORD) {
    dialog_script* self = current();
    if (!self) return;
    HWND window = self->find();
    if (!window) return;
    self->seen = true;
    if (self->next < self->steps.size()) self->steps[self->next++](window);
  }
  static void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
    win::KillTimer(nullptr, timer);
    dialog_script* self = current();
    if (!self) return;
    self->fired = true;
    if (HWND window = self->find()) win::PostMessageA(window, win::WM_COMMAND, 2 /* IDCANCEL */, 0);
  }
  win::UINT_PTR stepper = 0, dog = 0;
};

}  // namespace forms_test
