// What other programs put on the clipboard, pasted into documents: CF_HTML
// blocks with any header and comment fields read for the code to paste and
// pasted as HTML fragments, clipboard text pasted as running text or as a
// column block at any tab width, and object reference lists that name any
// file. No paste may crash, hang or read past a block; the code to paste
// lies inside its block, and only the documents' own folder gets files.
//
// Input: byte 0 picks the kind, byte 1 the flags, bytes 2 and 3 the caret;
// the rest is the block, the text or the list.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/paste/html_clipboard.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr const char* PASTE_PAGES[] = {
    "<html><body>\r<p>one</p>\r</body></html>",
    "<html><body>\r<table><tr><td>c</td><td><p>&nbsp;</p></td></tr></table>\r<p></p>\r</body></html>",
    "<html><head><title>t</title></head><body>\r<div><p>a <b>b</b> &#160; c</p></div>\r<ul><li>x</li></ul>\r</body></html>",
};
constexpr const char* TEXT_PAGES[] = {"", "abc\tdefghij\rx\r\t\ty", "short\r\r\tlonger line with words\r"};

// The folder the paste's documents live in, made once per process,
// emptied after each object paste and removed when the process ends.
const std::string& paste_folder() {
  // Kept to the very end: the clean-up at exit reads it.
  static const std::string* folder = [] {
    auto* name = new std::string(std::filesystem::temp_directory_path().string() + "/fuzz-clip-paste-" +
                                 std::to_string(getpid()));
    std::filesystem::create_directories(*name + "/docs");
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(*folder, error);
    });
    return name;
  }();
  return *folder;
}

struct paste_page {
  mapped_data document;
  edit_data_exchange exchange;
  bool ready = false;
  paste_page(const char* text, const std::string& name, bool tabs, int column, int line) {
    uint64_t flags = tabs ? MD_MAP_KEEP_TABS : 0;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    request.handle = INVALID_HANDLE_VALUE;
    if (document.map_string(text, &flags, &request) != 0) return;
    if (tabs) document.state |= MD_MAP_KEEP_TABS;
    if (exchange.setup_from_mapped_data(&document) != 0) return;
    exchange.flags |= EDX_SILENT;
    exchange.select_mode = 0;
    exchange.caret_column = column;
    exchange.caret_line = line;
    ready = true;
  }
};

void put_clipboard(const std::string* html, const std::string* text, const cb_control_s* control) {
  clipboard writer;
  if (writer.create_new(nullptr) != 0) return;
  if (html) writer.post(reinterpret_cast<const unsigned char*>(html->c_str()), static_cast<int>(html->size() + 1),
                        clipboard::registered_id(CBF_HTML));
  if (text) writer.post_ansi(text->c_str());
  if (control) writer.post_control(control);
  writer.close();
}

// The reader alone: whatever it finds to paste lies inside the block.
void read_block(const std::string& payload) {
  clip_html::clipboard_html html;
  html.block = payload;
  const char* begin = html.block.data();
  const char* end = begin + html.block.size();
  if (clip_html::load_block(&html) < 0) return;
  for (const char* p : {html.paste_text, html.fragment_start, html.selection_start, html.open_elements,
                        html.close_elements})
    require(p == nullptr || (p >= begin && p <= end));
}

void paste_fragment(uint8_t flags, int column, int line, const std::string& payload) {
  paste_page page(PASTE_PAGES[flags % 3], "/docs/page.htm", false, column, line);
  if (!page.ready) return;
  cb_control_s control{};
  control.type = flags & 0x80 ? CB_OP_TEXT : CB_OP_HTML;
  control.flags = (flags & 4 ? CB_FLAG_BLOCK_CONTENT : 0) | (flags & 8 ? CB_FLAG_FLATTEN_IN_CELL : 0);
  std::snprintf(control.source, sizeof control.source, "%s", "/docs/source.htm");
  put_clipboard(&payload, &payload, &control);
  html_paste object;
  object.paste_qvx_dispatch(&page.exchange);
}

void paste_text(uint8_t flags, int column, int line, const std::string& payload) {
  paste_page page(TEXT_PAGES[flags % 3], "/docs/sample.txt", flags & 4, column, line);
  if (!page.ready) return;
  page.document.tab_size = 1 + (flags >> 4);
  cb_control_s control{};
  control.type = 1;
  control.flags = 1;
  put_clipboard(nullptr, &payload, flags & 8 ? &control : nullptr);
  copy_paste object;
  int x = 0, y = 0;
  object.paste_ansi(&page.exchange, &x, &y, 0);
}

void paste_objects(uint8_t flags, const std::string& payload) {
  const std::string folder = paste_folder();
  paste_page page(PASTE_PAGES[0], folder + "/docs/page.htm", false, 5, 1);
  if (!page.ready) return;
  std::string list = payload;
  cb_control_s control{};
  control.type = CB_OP_HTML;
  control.flags = flags & 4 ? CB_FLAG_BLOCK_CONTENT : 0;
  std::snprintf(control.source, sizeof control.source, "%s", "/fuzz-elsewhere/source.htm");
  control.strings[3] = list.data();
  const std::string block =
      "Version:0.9\r\nStartFragment:0000000063\r\nEndFragment:0000000113\r\n"
      "<img src=\"a.png\"><img src=\"sub/b.gif\"><img src=\"\">";
  put_clipboard(&block, nullptr, &control);
  {
    html_paste object;
    object.paste_qvx_dispatch(&page.exchange);
  }
  // Copies land in the document's folder only; it is emptied for the next run.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    require(entry.path().filename() == "docs");
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/docs", error))
    std::filesystem::remove_all(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    return true;
  }();
  (void)quiet;
  if (size < 4) return 0;
  const uint8_t flags = data[1];
  const int column = data[2] % 48, line = data[3] % 6;
  const std::string payload(reinterpret_cast<const char*>(data + 4), size - 4);
  switch (data[0] & 3) {
    case 0:
      read_block(payload);
      break;
    case 1:
      paste_fragment(flags, column, line, payload);
      break;
    case 2:
      paste_text(flags, column, line, payload);
      break;
    default:
      paste_objects(flags, payload);
      break;
  }
  return 0;
}
