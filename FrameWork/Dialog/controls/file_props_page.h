// The "General" page of a document's or a file's property sheet: name,
// location, short name, status, size, times, attributes and an optional
// type line and note, all read-only. The caller adds it to its own sheet.
#pragma once

#include "FrameWork/Support/ui/dialog_page.h"

class mapped_data;

class file_props_page : public dialog_page {
 public:
  file_props_page();
  ~file_props_page() override = default;

  // The page of an open document, or of a file (null taken as empty); the
  // caller owns the page and hands it to its sheet.
  static file_props_page* create_page(mapped_data* document);
  static file_props_page* create_page(const char* file);

  int load() override;
  int validate() override { return 0; }

  // Texts the page shows and does not own; null or empty for the defaults.
  const char* name = nullptr;       // else the file part of the file name
  const char* file_name = nullptr;  // empty for an untitled document
  const char* location = nullptr;   // else the folder of the file name
  const char* status = nullptr;     // null shows "(unknown)"
  const char* type = nullptr;       // null hides the type line
  const char* note = nullptr;
};
