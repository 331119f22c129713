// text_to_html: a plain-text file (ANSI, UTF-8 or UTF-16) as an HTML
// document, either one preformatted block that keeps the lines, or simple
// paragraphs made from the blocks of lines between blank lines, their
// indentation kept as margins.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "FrameWork/Translate/conversion/conversion_options.h"

class iStream;
class oStream;
class progress;
class dtd;

// Converter flags.
constexpr uint32_t TTH_SILENT = 0x10000;
constexpr uint32_t TTH_BODY_ONLY = 0x100000;
constexpr uint32_t TTH_FROM_CLIPBOARD = 0x400000;

// Input encodings found from the byte-order mark.
constexpr uint8_t TTH_UTF16_LE = 0x1;
constexpr uint8_t TTH_UTF16_BE = 0x2;
constexpr uint8_t TTH_UTF8_MARK = 0x4;

// The longest line kept whole in simple mode; the rest of a longer line
// becomes the next line.
constexpr size_t TTH_SIMPLE_LINE_LIMIT = 1u << 20;

struct tth_block_s {
  int32_t first_indent;
  int32_t indent;
  int32_t line_count;
  int32_t reserved;
  uint32_t flags;  // 0x1 the lines after the second do not all share its indent
};

class text_to_html {
 public:
  text_to_html();
  ~text_to_html();
  text_to_html(const text_to_html&) = delete;
  text_to_html& operator=(const text_to_html&) = delete;

  int stream_to_html(const char* description, uint32_t flags);

  iStream* input_stream = nullptr;
  oStream* output_stream = nullptr;
  progress* progress_window = nullptr;
  tth_options_s options{};
  uint32_t converter_flags = 0;
  uint8_t encoding = 0;

 private:
  int read_line(std::string* line, bool* ended);
  int read_block(std::string* pool, tth_block_s* block);
  int convert_to_preformat();
  int convert_to_simple_html();
  int write_para(const std::string& pool, const tth_block_s& block);
  int write_tag(const char* name, bool end_tag, bool line_end);
  int write_buffer(const std::string& text, bool line_ends);
  int put(const std::string& text);
  int flush();
  void add_character_data(char32_t value, std::string* out);
  void add_entity(char32_t value, std::string* out);
  int next_char(char32_t* value);

  dtd* vocabulary = nullptr;
  bool lower_case = false;
  bool xml_entities = false;
  std::string out;
  // Character data of the characters met so far beyond ASCII.
  std::unordered_map<char32_t, std::string> entities;
  std::string latin_entities[128];  // characters 0x80 to 0xFF, made on first use
  // Bytes taken from the stream's window and not yet decoded.
  const char* span = nullptr;
  int span_left = 0;
  bool have_pushed = false;
  char32_t pushed = 0;
};
