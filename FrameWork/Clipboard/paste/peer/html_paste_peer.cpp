// Pastes HTML that another program put on the clipboard into a small HTML
// document, for tools/clip_html_paste_peer_check.py.
//
// Usage: html_paste_peer HTML_FILE BEFORE_FILE AFTER_FILE
// HTML_FILE holds the bytes the program offered as text/html; they become a
// CF_HTML block the way the clipboard layer takes them from the display,
// with the family's control record for block HTML beside them. BEFORE_FILE
// gets the document as it was, AFTER_FILE the document after the paste
// (lines ended by LF). Exit code 0, or 1 with the paste's code on stderr.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

// The paste goes on the empty line between the two paragraphs.
constexpr char PAGE[] =
    "<!DOCTYPE html>\r<html>\r<head><title>Paste</title></head>\r<body>\r<p>before</p>\r\r<p>after</p>\r</body>\r</html>";
constexpr int CARET_LINE = 5;

std::string document_text(mapped_data* document) {
  std::string all;
  std::string line(document->longest_line + 16, '\0');
  for (int n = 0; n < document->line_count; ++n) {
    int length = 0;
    document->read_line(n, line.data(), &length);
    all.append(line.data(), length);
    all += '\n';
  }
  return all;
}

bool write_file(const char* path, const std::string& text) {
  return platform::save_whole_file(path, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: html_paste_peer HTML_FILE BEFORE_FILE AFTER_FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string offered((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return 2;
  platform::ui_set_quiet(true);
  clipboard::register_formats();

  mapped_data document;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/tmp/paste-peer/page.htm");
  request.handle = INVALID_HANDLE_VALUE;
  edit_data_exchange exchange;
  if (document.map_string(PAGE, &flags, &request) != 0 || exchange.setup_from_mapped_data(&document) != 0) return 1;
  exchange.flags |= EDX_SILENT;
  exchange.select_mode = 0;
  exchange.caret_column = 0;
  exchange.caret_line = CARET_LINE;
  if (!write_file(argv[2], document_text(&document))) return 2;

  const std::string block = win::clipboard_import(win::RegisterClipboardFormatA("HTML Format"), offered);
  clipboard writer;
  if (writer.create_new(nullptr) != 0) return 1;
  writer.post(reinterpret_cast<const unsigned char*>(block.c_str()), static_cast<int>(block.size() + 1),
              clipboard::registered_id(CBF_HTML));
  cb_control_s control{};
  control.type = CB_OP_HTML;
  control.flags = CB_FLAG_BLOCK_CONTENT;
  std::snprintf(control.source, sizeof control.source, "%s", "/tmp/paste-peer/source.htm");
  writer.post_control(&control);
  writer.close();

  html_paste object;
  const int result = object.paste_qvx_dispatch(&exchange);
  if (result < 0) {
    std::fprintf(stderr, "paste: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return write_file(argv[3], document_text(&document)) ? 0 : 2;
}
