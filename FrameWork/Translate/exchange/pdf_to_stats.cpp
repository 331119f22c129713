// The statistics of one PDF file: the header's version, the encryption, the
// trailers, the objects in use, the pages and the fonts of the pages.
#include "FrameWork/Translate/exchange/pdf_to_stats.h"

#include <cstdio>
#include <set>
#include <utility>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

int pdf_to_stats::stream_to_image(const char*) { return run_pdf_to_pdf_image(1); }

int pdf_to_stats::pdf_page_image_to_image(int) { return 0; }

int pdf_to_stats::log_error(int, ...) { return 0; }

int pdf_to_stats::get_stats(const char* file, std::string* text) {
  if (!file || !text) return ERROR_PARAMETER;
  text->clear();
  iStream input;
  input.set_silent();
  const int opened = input.give_file(file, 1);
  if (opened < 0) return opened;
  return get_stats(&input, text);
}

int pdf_to_stats::get_stats(iStream* input, std::string* text) {
  if (!input || !text) return ERROR_PARAMETER;
  text->clear();
  pdf_to_stats reader;
  reader.input = input;
  int result = reader.stream_to_image(nullptr);
  if (result < 0) return result;
  pdf_to_objects& store = *reader.store;
  // The fonts of every page, their dictionaries' and their forms'.
  mem_object fonts;
  reader.fonts_table = &fonts;
  for (int page = 0; page < reader.page_count(); ++page) reader.load_fonts_on_page(page);
  const int font_count = reader.font_record_count();
  reader.fonts_table = nullptr;
  if (fonts.is_allocated()) fonts.release();
  // The objects in use: the current entries of the cross-reference data.
  std::set<std::pair<uint32_t, uint32_t>> objects;
  for (int n = 0; n < store.xref_count(); ++n) {
    const pdf_iobj_s* entry = store.iobj(n);
    if (!entry->superseded && !entry->free)
      objects.emplace(static_cast<uint32_t>(entry->number), static_cast<uint32_t>(entry->generation));
  }
  const char* encrypted = !store.was_encrypted()          ? "No"
                          : (store.flags & PDF_DECRYPTABLE) ? "Yes - Password is empty"
                                                            : "Yes - Need password";
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "Version: %d.%d\r\nEncrypted: %s\r\nTrailers: %d\r\nObjects: %d\r\nPages: %d\r\nFonts: %d\r\n",
                store.version_major, store.version_minor, encrypted, store.trailer_table.acd.used,
                static_cast<int>(objects.size()), reader.page_count(), font_count);
  *text = buffer;
  return 0;
}
