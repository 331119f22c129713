// The HTML on the clipboard as the pastes read it: a CF_HTML block with its
// header, and where in it the code to paste and the family's OpenElements
// and CloseElements fields lie.
#pragma once
#include <string>

#include "FrameWork/Support/ui/clipboard.h"

namespace clip_html {

struct clipboard_html {
  std::string block;  // the CF_HTML block; NULs are written into it as it is cut
  cb_html_header header;
  char* paste_text = nullptr;  // null: nothing to paste
  char* fragment_start = nullptr;
  char* selection_start = nullptr;
  char* open_elements = nullptr;
  char* close_elements = nullptr;
};

// Reads the header of the block in `html` and finds the code to paste: the
// selection when it is given and not empty, else the body between the
// OpenElements and CloseElements fields or the fragment. Header offsets
// outside the block, and an end before its start, count as absent (-1);
// nothing is read past the block. 0, or the header parser's error.
int load_block(clipboard_html* html);

}  // namespace clip_html
