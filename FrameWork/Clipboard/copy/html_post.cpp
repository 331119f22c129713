// The html_post object: its members and the clipboard it closes at the end.
#include "FrameWork/Clipboard/copy/html_post.h"

html_post::html_post() = default;

html_post::~html_post() {
  if (clip.is_clipboard_open()) clip.close();
}
