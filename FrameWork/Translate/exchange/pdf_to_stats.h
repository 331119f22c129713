// The PDF statistics of "_GetPDFStats": a PDF interpreter that reads the
// objects, the page tree and the page sizes without interpreting a page,
// keeps quiet about what it finds, and collects the pages' fonts.
#pragma once
#include <string>

#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

class pdf_to_stats : public pdf_to_pdf_image {
 public:
  int stream_to_image(const char* title) override;
  int pdf_page_image_to_image(int page) override;
  int log_error(int id, ...) override;

  // Reads the file and gives the parameter text of its statistics
  // ("Version", "Encrypted", "Trailers", "Objects", "Pages", "Fonts"): 0,
  // or the first failure with the text left empty.
  static int get_stats(const char* file, std::string* text);
  // The same over an open input stream (bytes in memory, for instance).
  static int get_stats(iStream* input, std::string* text);
};
