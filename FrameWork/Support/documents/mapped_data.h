// The line-based text document mapped_data: a file or a new text held as a
// table of line entries over a memory image and a working store, read and
// changed one line at a time under the document's own lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "Platform/win_types.h"

class text_buffer;
class progress;

// Map flags of an open request (some are outputs).
constexpr uint64_t MD_MAP_GIVEN_HANDLE = 0x1;
constexpr uint64_t MD_MAP_PROGRESS = 0x4;
constexpr uint64_t MD_MAP_READ_ONLY = 0x8;
constexpr uint64_t MD_MAP_JOURNAL = 0x1000;
constexpr uint64_t MD_MAP_UNDO = 0x2000;
constexpr uint64_t MD_MAP_KEEP_TABS = 0x4000;
constexpr uint64_t MD_MAP_MEMORY_IMAGE = 0x20000;
constexpr uint64_t MD_MAP_SILENT = 0x80000;
constexpr uint64_t MD_MAP_LINES_SPLIT = 1ull << 40;
constexpr uint64_t MD_MAP_HAS_TABS = 1ull << 41;

// Document state flags.
constexpr uint64_t MD_STATE_MODE_MASK = 0x0F;
constexpr uint64_t MD_STATE_READ_ONLY = 0x10;
constexpr uint64_t MD_STATE_SHARE_OPEN = 0x20;
constexpr uint64_t MD_STATE_SOURCE_RELEASED = 0x40;
constexpr uint64_t MD_STATE_GIVEN_HANDLE = 0x80;
constexpr uint64_t MD_STATE_LINES_SPLIT = 0x4000000000ull;
constexpr uint64_t MD_STATE_BINARY = 0x40000000000ull;
constexpr uint64_t MD_STATE_ERROR = 0x80000000000ull;
constexpr uint64_t MD_STATE_ENCODING_UTF_8 = 0x100000000000ull;
constexpr uint64_t MD_STATE_ENCODING_BIG_ENDIAN = 0x200000000000ull;
constexpr uint64_t MD_STATE_ENCODING_UNICODE = 0x400000000000ull;
constexpr uint64_t MD_STATE_WIDE_CHARACTERS = 0x800000000000ull;

// Line flags.
constexpr uint16_t MD_LINE_USER_MASK = 0x00FF;
constexpr uint16_t MD_LINE_OVERFLOW = 0x0200;
constexpr uint16_t MD_LINE_BIG_ENDIAN = 0x0400;
constexpr uint16_t MD_LINE_HAS_TABS = 0x2000;
constexpr uint16_t MD_LINE_CHANGED = 0x8000;

// Place codes in the top two bits of a line's length and attribute count.
constexpr uint32_t MD_PLACE_SOURCE = 0x00000000u;
constexpr uint32_t MD_PLACE_WORKING = 0x40000000u;
constexpr uint32_t MD_PLACE_MEMORY = 0x80000000u;
constexpr uint32_t MD_PLACE_HOLDER = 0xC0000000u;
constexpr uint32_t MD_PLACE_MASK = 0xC0000000u;
constexpr uint32_t MD_COUNT_MASK = 0x3FFFFFFFu;

// The plain attribute that pads a line's stored attributes.
constexpr uint32_t MD_DEFAULT_ATTRIBUTE = 0x40000000u;

#pragma pack(push, 1)
// One line of the line table.
struct md_data_entry_s {
  uint64_t text_location;       // byte offset in the place of the length's top bits
  uint32_t length;              // characters (bits 0-29) and place code
  uint64_t attribute_location;  // byte offset in the place of the count's top bits
  uint32_t attribute_count;     // 32-bit values stored (bits 0-29) and place code
  uint16_t data_word;
  uint16_t line_flags;
};
#pragma pack(pop)

// The open request; zero it before use.
struct md_map_control_s {
  char file_name[4096];
  HANDLE handle;
  uint64_t map_flags;
  char title[64];
  const char* owner_id;
  int32_t max_line_length;
  int32_t result;
  progress* progress_object;
  const char* progress_text;
  void (*status)(const char* text);
  uint32_t file_type;
  uint32_t owner_code;
};

class mapped_data {
 public:
  mapped_data();
  ~mapped_data();
  mapped_data(const mapped_data&) = delete;
  mapped_data& operator=(const mapped_data&) = delete;

  // An empty document without lines; mode (flags & 0xF) 0 to 2.
  int map_new(uint64_t flags, int file_type, int owner_code);
  // Loads a file (by name, or from the request's handle with
  // MD_MAP_GIVEN_HANDLE): 0, or a negative code also kept in the request.
  int map_file(md_map_control_s* request);
  // The name of the file the document was loaded from; empty when none.
  const char* get_filename() const { return source_name.c_str(); }
  // The document's own path (where it stands for a web or cloud address
  // rather than the file it came from): null until set.
  const char* get_path() const { return document_path.empty() ? nullptr : document_path.c_str(); }
  void set_path(const char* path) { document_path = path ? path : ""; }

  int mutex_lock(int try_only = 0);
  int mutex_unlock();

  // Line reads: the line count itself reads as an empty line; a line
  // outside gives an empty text and 0xC6000001.
  int read_line(int line, char* text, uint32_t* attributes, int* length);
  int read_line(int line, char16_t* text, uint32_t* attributes, int* length);
  int read_text_ansi(const md_data_entry_s* line, char* text);
  int read_text_unicode(const md_data_entry_s* line, char16_t* text);
  // The stored length: 0 when an output was given, else the length.
  int get_native_data_size(int line, int* size, int* attribute_count);
  int get_line_flags(int line, uint16_t* flags);
  // The character at a column (0 to 255), 13 at or past the line's end.
  int get_char(int position, int line, text_buffer* buffer);

  // Inserts before `line` (0 to the line count); attributes end with 0.
  int insert_line(int line, const char* text, const uint32_t* attributes = nullptr);
  int insert_line(int line, const char16_t* text, const uint32_t* attributes = nullptr);
  // Replaces a line; length 0xFFFFFFFF means the text's length.
  int write_line(int line, const char* text, const uint32_t* attributes, uint32_t length = 0xFFFFFFFFu);
  int write_line(int line, const char16_t* text, const uint32_t* attributes, uint32_t length = 0xFFFFFFFFu);

  // Read directly by the document's readers; changed under the lock.
  int32_t line_count = 0;    // lines 0 to line_count - 1
  int32_t longest_line = 0;  // the widest line in characters
  uint64_t state = 0;        // MD_STATE_ and copied MD_MAP_ bits
  uint32_t file_type = 0;
  uint32_t owner_code = 0;
  int32_t max_line_length = MD_MAX_LINE_LENGTH;

 private:
  int close();
  bool quiet() const { return (state & MD_MAP_SILENT) != 0; }
  int refuse_line(const char* name, int step);
  int broken_place(int step);
  int check_line(int line, const char* name);
  bool is_mode_0() const { return (state & MD_STATE_MODE_MASK) == 0; }

  int read_source(md_map_control_s* request, std::string* bytes);
  int index_text(const std::string& bytes, md_map_control_s* request);
  int index_wide_text(const std::string& bytes, bool big_endian);
  int read_stored_attributes(const md_data_entry_s& entry, uint32_t* attributes, int length);
  int store_bytes(const void* data, size_t size, uint64_t* location);
  int place_line(md_data_entry_s* entry, const void* text, uint32_t count, uint32_t unit,
                 const uint32_t* attributes, uint32_t attribute_count);
  void raise_longest(uint32_t length);
  template <typename Unit>
  int insert_units(int line, const Unit* text, const uint32_t* attributes);
  template <typename Unit>
  int write_units(int line, const Unit* text, const uint32_t* attributes, uint32_t length);

  mutex lock;
  bool has_table = false;
  std::vector<md_data_entry_s> lines;  // the line table
  std::string memory_image;            // the text a file was read into
  std::string source_name;             // the file it came from, when named
  std::string document_path;           // the document's own path, when set
  std::string working;                 // written lines and attributes
};
