// meta_to_html: one Windows metafile, or a numbered series of them (the
// slides of a presentation saved as "Slide1.emf", "Slide2.emf" ...), as one
// HTML page: for each metafile a picture and, optionally, its text as a
// paragraph, with page breaks between them. The text comes from playing
// the records into a memory device context and collecting the strings of
// the text-output records, spaces and line breaks guessed from their
// positions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Translate/conversion/conversion_options.h"

class progress;
class log;

// Converter flags: bits 24 and 25 the series mode (0 single file, 1 and 3
// every matching file, 2 ask when there are several).
constexpr uint32_t MTH_SERIES_SHIFT = 24;
constexpr uint32_t MTH_SILENT = 0x10000;
constexpr uint32_t MTH_NO_FRAME = 0x100000;
// The text of one metafile is held to this many bytes.
constexpr size_t MTH_TEXT_LIMIT = 2u << 20;

class meta_to_html {
 public:
  meta_to_html();
  ~meta_to_html();
  meta_to_html(const meta_to_html&) = delete;
  meta_to_html& operator=(const meta_to_html&) = delete;

  // 0, an error of a step, or ERROR_CONTEXT without a base path.
  int stream_to_html(const char* source, const char* destination);

  int write_document_start();
  int write_image(const char* metafile, const char* picture);
  int write_text(const char* metafile);
  int write_page_break();
  int meta_to_text_segment(const char* metafile);
  // The record callback of the enumeration (the layer's ENHMFENUMPROC).
  static int record_enum_proc(void* dc, void* table, const void* record, int objects, intptr_t data);
  void add_text_a(const char* text, int count);
  void add_text_w(const char16_t* text, int count);

  uint32_t self_size;
  std::string base_path;
  std::string option_string;
  progress* progress_window = nullptr;
  class log* message_log = nullptr;  // may be null
  mth_options_s options{};
  uint32_t flags = 0;
  int page_counter = 0;
  // What the run writes, and the text of the metafile being read.
  std::string output;
  std::string text;
  bool text_cut = false;
  // The text position state.
  int last_line = -1;
  int last_end = -1;
  bool space_pending = false;
  void* memory_dc = nullptr;
  // The files the last run converted, in order.
  std::vector<std::string> files;
};

namespace meta_to_html_strings {
constexpr int MSG_CONVERT_ALL = 1021;
constexpr int MSG_BASE_PATH = 1022;
const char* text(int id);
}  // namespace meta_to_html_strings
