// The text view's file commands: what they share with their tests (the
// save dialog's set-up by document type, the type a document takes after
// Save As and the texts of the properties page).
#pragma once
#include <cstdint>
#include <string>

// The save dialog of a document type: string ids of the title and the
// filters, or a typed title with its default extension (filter index -1:
// none preselected).
struct tv_save_dialog_s {
  int title_id = 0;
  int filter_id = 0;
  int filter_index = 0;
  const char* title = nullptr;
  const char* default_extension = nullptr;
};
int tv_save_dialog_setup(uint32_t file_type, bool edgar, tv_save_dialog_s* out);

// The document's type after Save As to a name whose extension gives
// `by_extension`: HTML (except tidied HTML, which stays), CSS, SASS and
// SCSS are taken; any other type makes the document plain text.
uint32_t tv_type_after_save_as(uint32_t current, uint32_t by_extension);

// The view's Print and Print to PDF, handed to the print folder.
class text_view;
int tv_print_command(text_view* view, int destination);

// The texts of the properties page of a document: its status, format,
// encoding note (empty for 8-bit text) and the sheet's title.
class mapped_data;
struct tv_properties_text_s {
  std::string status, format, encoding, title;
};
tv_properties_text_s tv_properties_text(const mapped_data& document, bool modified);
