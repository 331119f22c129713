// Checks that the captions of the project's dialog templates fit their
// controls as the window layer draws them: static texts, buttons, check
// boxes and radio buttons hold their caption in the template's font, and
// edit and combo boxes are at least one line of that font plus their border.
//
//   dialog_templates_fit DUMP...
//
// Each DUMP is a file written by `cadrel_rc --dialogs`. Every control that
// does not fit is listed; the exit code is 1 when any is, 2 on bad input.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/dialog_detail.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

using namespace win;

namespace {

// The figures the layer paints its controls with.
constexpr int check_box_size = 13;      // the mark of a check box or radio button
constexpr int check_box_gap = 4;        // between the mark and the caption
constexpr int push_button_frame = 2;    // the raised frame on each side
constexpr int group_caption_indent = 8; // the caption of a group box, from each side
constexpr DWORD static_no_prefix = 0x80;  // SS_NOPREFIX: "&" drawn as itself
constexpr DWORD button_picture = 0xC0;     // BS_ICON | BS_BITMAP: a picture is drawn, not the caption
constexpr DWORD button_push_like = 0x1000; // BS_PUSHLIKE: a check or radio button drawn as a push button

struct named_template {
  std::string name;
  std::vector<uint8_t> bytes;
};

bool read_dump(const std::string& path, std::vector<named_template>* out) {
  std::ifstream input(path, std::ios::binary);
  if (!input) return false;
  std::string data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  size_t at = 0;
  auto length = [&](size_t* n) {
    if (data.size() - at < 4) return false;
    *n = 0;
    for (int i = 0; i < 4; ++i) *n |= static_cast<size_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
    at += 4;
    return data.size() - at >= *n;
  };
  while (at < data.size()) {
    named_template entry;
    size_t n = 0;
    if (!length(&n)) return false;
    entry.name = data.substr(at, n);
    at += n;
    if (!length(&n)) return false;
    entry.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    out->push_back(std::move(entry));
  }
  return true;
}

// A caption as drawn: "&&" is one ampersand, a single one marks a mnemonic.
std::u16string drawn_caption(const std::u16string& text, bool prefix) {
  if (!prefix) return text;
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    out += text[i];
  }
  return out;
}

int text_width(HDC hdc, const std::u16string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The lines a word-wrapped caption takes in `width`; 0 when one word alone
// is wider.
int wrapped_lines(HDC hdc, const std::u16string& text, int width) {
  int lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    std::u16string paragraph = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.pop_back();
    std::u16string line;
    ++lines;
    size_t at = 0;
    while (at < paragraph.size()) {
      size_t space = paragraph.find(u' ', at);
      std::u16string word = paragraph.substr(at, space == std::u16string::npos ? std::u16string::npos : space - at);
      at = space == std::u16string::npos ? paragraph.size() : space + 1;
      if (text_width(hdc, word) > width) return 0;
      std::u16string longer = line.empty() ? word : line + u' ' + word;
      if (text_width(hdc, longer) <= width) {
        line = longer;
      } else {
        ++lines;
        line = word;
      }
    }
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

struct fit_check {
  HDC hdc;
  TEXTMETRICA metrics;
  std::string where;
  int misfits = 0;

  void report(const dialog_item_info& item, const char* what, int need_w, int need_h, int w, int h) {
    ++misfits;
    std::printf("%s: control %u (%s) \"%s\": %s needs %dx%d, has %dx%d\n", where.c_str(), item.id,
                item.class_name.c_str(), detail::wide_to_ansi(item.text).c_str(), what, need_w, need_h, w, h);
  }

  // A caption in a box `w` wide: one line, or wrapped when `wrap`.
  void caption(const dialog_item_info& item, const char* what, const std::u16string& text, bool wrap, int w, int h,
               int full_w, int full_h) {
    if (text.empty()) return;
    int line = metrics.tmHeight;
    if (wrap) {
      int lines = wrapped_lines(hdc, text, w);
      if (lines == 0 || lines * line > h)
        report(item, what, full_w - w + text_width(hdc, text), full_h - h + std::max(lines, 1) * line, full_w, full_h);
      return;
    }
    int need = text_width(hdc, text);
    if (need > w || line > h) report(item, what, full_w - w + need, full_h - h + line, full_w, full_h);
  }

  void check(const dialog_item_info& item, int w, int h) {
    std::string kind = item.class_name;
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (kind == "static") {
      DWORD type = item.style & 0x1F;
      std::u16string text = drawn_caption(item.text, !(item.style & static_no_prefix));
      // The layer word-wraps the text statics, as their styles ask.
      if (type <= SS_RIGHT) caption(item, "static text", text, true, w, h, w, h);
    } else if (kind == "button") {
      DWORD type = item.style & 0xF;
      std::u16string text = drawn_caption(item.text, true);
      bool wrap = false;  // the layer draws button captions on one line
      if (item.style & button_picture) return;
      const bool push_like = (item.style & button_push_like) && type != BS_GROUPBOX;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || push_like) {
        int frame = push_button_frame + (type == BS_DEFPUSHBUTTON ? 1 : 0);
        caption(item, "push button", text, wrap, w - 2 * frame, h, w, h);
      } else if (type == BS_GROUPBOX) {
        caption(item, "group box", text, false, w - 2 * group_caption_indent, h, w, h);
      } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                 type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        caption(item, "check or radio button", text, wrap, w - check_box_size - check_box_gap, h, w, h);
      }
    } else if (kind == "edit" || kind == "combobox") {
      int border = (item.ex_style & WS_EX_CLIENTEDGE) ? 2 : (item.style & WS_BORDER) ? 1 : 0;
      if (kind == "combobox") border = 2;
      int need = metrics.tmHeight + 2 * border;
      if (h < need) report(item, kind == "edit" ? "edit box" : "combo box", w, need, w, h);
    }
  }
};

INT_PTR quiet_dialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Lays the template's controls out in its own font and checks each one.
int check_template(const std::string& file, const named_template& entry) {
  dialog_template_info info;
  if (!read_dialog_template(entry.bytes.data(), entry.bytes.size(), &info)) {
    std::printf("%s: %s: the template cannot be read\n", file.c_str(), entry.name.c_str());
    return 1;
  }
  // An empty pop-up of the same font gives the units and the font.
  dialog_template_info frame = info;
  frame.items.clear();
  frame.menu.clear();
  frame.class_name.clear();
  frame.style = (frame.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
  HWND dialog = detail::create_dialog_from_info(nullptr, frame, nullptr, quiet_dialog, 0, false);
  if (!dialog) {
    std::printf("%s: %s: no dialog could be made of the template\n", file.c_str(), entry.name.c_str());
    return 1;
  }
  auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  fit_check fit{hdc, {}, file + ": " + entry.name};
  GetTextMetricsA(hdc, &fit.metrics);
  for (const dialog_item_info& item : info.items) {
    RECT place{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(dialog, &place);
    fit.check(item, place.right - place.left, place.bottom - place.top);
  }
  SelectObject(hdc, old);
  DeleteDC(hdc);
  DestroyWindow(dialog);
  return fit.misfits;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DUMP...\n", argv[0]);
    return 2;
  }
  int misfits = 0, templates = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<named_template> entries;
    if (!read_dump(argv[i], &entries)) {
      std::fprintf(stderr, "%s: error: not a dialog dump\n", argv[i]);
      return 2;
    }
    for (const named_template& entry : entries) {
      misfits += check_template(argv[i], entry);
      ++templates;
    }
  }
  std::printf("%d templates, %d controls that do not fit\n", templates, misfits);
  return misfits ? 1 : 0;
}
