// txc: the text container between the RTF reader and the HTML writer.
// Entries (text runs, pictures, the document information) are appended in
// order with their data; the data lives in a 64 KB memory store and, once
// that is full, in one temporary file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Data references: 0 none; bit 30 the memory store; bit 31 the file.
constexpr uint32_t TXC_REF_MEMORY = 0x40000000u;
constexpr uint32_t TXC_REF_FILE = 0x80000000u;
constexpr uint32_t TXC_REF_OFFSET = 0x3FFFFFFFu;
constexpr int TXC_MEMORY_STORE = 0x10000;

// Entry kinds (bits 0 to 7) and marks.
constexpr uint32_t TXC_KIND_TEXT = 0;
constexpr uint32_t TXC_KIND_IMAGE = 1;
constexpr uint32_t TXC_KIND_OBJECT = 2;
constexpr uint32_t TXC_KIND_DOC_INFO = 128;
constexpr uint32_t TXC_KIND_MASK = 0xFF;
constexpr uint32_t TXC_BLOCK_PARAGRAPH = 0x1000;  // bits 12 to 14 = 1
constexpr uint32_t TXC_BLOCK_MASK = 0x7000;
constexpr uint32_t TXC_END_PARAGRAPHS = 0x8000;

// Character-property flags.
constexpr uint32_t TXC_CP_BOLD = 0x1;
constexpr uint32_t TXC_CP_ITALIC = 0x2;
constexpr uint32_t TXC_CP_UNDERLINE_MASK = 0x1F0;
constexpr uint32_t TXC_CP_CAPS = 0x1000;
constexpr uint32_t TXC_CP_SMALL_CAPS = 0x2000;
constexpr uint32_t TXC_CP_HIDDEN = 0x10000;
constexpr uint32_t TXC_CP_SHADOW = 0x20000;
constexpr uint32_t TXC_CP_DELETED = 0x100000;
constexpr uint32_t TXC_CP_REVISED = 0x400000;

// Picture formats and slot flags.
constexpr uint32_t TXC_PF_BMP = 0x3001;
constexpr uint32_t TXC_PF_DIB = 0x3002;
constexpr uint32_t TXC_PF_WMF = 0x3003;
constexpr uint32_t TXC_PF_EMF = 0x3004;
constexpr uint32_t TXC_PF_GIF = 0x3005;
constexpr uint32_t TXC_PF_JPEG = 0x3006;
constexpr uint32_t TXC_PF_PNG = 0x3007;
constexpr uint32_t TXC_PF_TIFF = 0x3008;
constexpr uint32_t TXC_PF_PICT = 0x3009;
constexpr uint32_t TXC_PIC_PREFERRED = 0x1;
constexpr uint32_t TXC_PIC_BITMAP = 0x800000;

struct txc_entry_s {
  uint32_t kind;
  uint32_t data;
  int32_t length;
  int32_t source_position;
  uint32_t character_properties;
  uint32_t paragraph_properties;
  uint32_t block_value;
  int16_t nesting;
  int16_t table;
  int32_t row;
  int16_t cell;
};

struct txc_char_props_s {
  int32_t reserved;
  uint32_t flags;
};
static_assert(sizeof(txc_char_props_s) == 8);

struct txc_para_props_s {
  uint8_t alignment;           // 0 none, 1 left, 2 right, 3 centre, 4 justified
  uint8_t vertical_alignment;  // 0 none, 1 top, 2 middle, 3 bottom
  uint8_t reserved[2];
  int32_t first_indent;
  int32_t left_indent;
  int32_t right_indent;
  int32_t space_before;
  int32_t space_after;
};
static_assert(sizeof(txc_para_props_s) == 24);

struct txc_picture_s {
  uint32_t data;
  int32_t length;
  uint32_t format;
  uint32_t flags;
};

constexpr int TXC_PICTURE_SLOTS = 4;

struct txc_image_s {
  int32_t blip_tag;
  txc_picture_s slots[TXC_PICTURE_SLOTS];
  uint8_t reserved[4096];
  uint32_t scale_x;
  uint32_t scale_y;
  uint32_t crop_top;
  uint32_t crop_right;
  uint32_t crop_bottom;
  uint32_t crop_left;
};

class txc {
 public:
  txc();
  ~txc();
  txc(const txc&) = delete;
  txc& operator=(const txc&) = delete;

  // Stores length + 1 bytes (the data and a NUL) and gives their reference.
  int write_data(const void* data, int length, uint32_t* reference);
  // Reads `length` bytes of a reference back.
  int read_data(uint32_t reference, void* out, int length);
  // Rewrites stored bytes in place (an image record).
  int rewrite_data(uint32_t reference, const void* data, int length);
  int append_binary(const void* data, int length);
  void append_text(const char* text, int length) { pending_text.append(text, static_cast<size_t>(length)); }
  // Gives the entry the pending text (or else the pending binary) as its
  // data, appends it and hands back its index.
  int add_entry(txc_entry_s* entry, int* index = nullptr);
  int dump();

  bool text_pending() const { return !pending_text.empty(); }
  bool binary_pending() const { return !pending_binary.empty(); }
  void clear_pending() {
    pending_text.clear();
    pending_binary.clear();
  }
  const std::vector<uint8_t>& binary() const { return pending_binary; }
  int entry_count() const { return static_cast<int>(entries.size()); }
  txc_entry_s& entry(int index) { return entries[static_cast<size_t>(index)]; }
  int memory_used() const { return used; }
  // The temporary file's name, empty until the memory store overflows.
  const std::string& temporary_file() const { return temp_name; }

 private:
  std::string pending_text;
  std::vector<uint8_t> pending_binary;
  std::vector<txc_entry_s> entries;
  std::vector<uint8_t> store;
  int used = 0;
  std::FILE* temp = nullptr;
  std::string temp_name;
  long temp_end = 0;
};
