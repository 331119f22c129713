// Print image to HTML: fixed-pitch text (a print image written as text, or
// any such file) as flowing HTML text. Lines join into paragraphs, blank
// lines and page ends part them, runs of blanks collapse, and the output is
// wrapped at the editor's code width; the inline form writes the text
// alone, the block form each paragraph in a P element.
#pragma once
#include <cstdint>
#include <string>

class iStream;
class oStream;
class progress;

class print_image_to_html {
 public:
  int stream_to_html_inline();
  int stream_to_html_block();

  iStream* input = nullptr;
  oStream* output = nullptr;
  progress* progress_window = nullptr;
  // A separator past this many characters on the output line is a line end.
  int32_t wrap_width = 80;

 private:
  int convert(bool block);
  int put_character(uint32_t value);
  int put_separator();
  int flush();
  std::string pending;
  int column = 0;
  bool lower_case = false;
};
