// The background colouring object of a document. So far it holds the context
// slot table: where comments, SCRIPT and STYLE content, PHP blocks, EDGAR
// TABLE and R regions and block comments start and end, kept current for each
// dirty item by rescanning only the edited lines.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mapped_data;
class sgml_access;
struct md_dirty_area_s;

// Slot flags: the state in bits 0 and 1, then the marks and the type.
constexpr uint16_t BCC_REGION = 0x0000;
constexpr uint16_t BCC_OPEN_ONLY = 0x0001;
constexpr uint16_t BCC_CLOSE_ONLY = 0x0002;
constexpr uint16_t BCC_STATE_MASK = 0x0003;
constexpr uint16_t BCC_INVALID = 0x0004;
constexpr uint16_t BCC_HIDES_MARKUP = 0x0008;
constexpr uint16_t BCC_COMMENT = 0x0010;
constexpr uint16_t BCC_SCRIPT = 0x0020;
constexpr uint16_t BCC_STYLE = 0x0040;
constexpr uint16_t BCC_PHP = 0x0080;
constexpr uint16_t BCC_R = 0x0100;
constexpr uint16_t BCC_TABLE = 0x0200;
constexpr uint16_t BCC_BLOCK_COMMENT = 0x1000;
constexpr uint16_t BCC_TYPE_MASK = 0xFFF0;

// An open-only context ends provisionally this many lines below its start.
constexpr int BCC_OPEN_ONLY_LINES = 100;

#pragma pack(push, 1)
struct bcc_slot_s {
  int32_t start_position;
  int32_t start_line;
  int32_t end_position;
  int32_t end_line;
  uint16_t flags;  // 0: an empty slot
};
#pragma pack(pop)
static_assert(sizeof(bcc_slot_s) == 18, "a slot is 18 bytes");

// A rescan of lines, with the slots the edit left waiting: list A started
// inside the range and end after it, list B started before it and end inside
// it, list C span it.
struct bcc_upcontext_s {
  int32_t first_line;
  int32_t last_line;
  int32_t first_position;
  int32_t last_position;  // -1: the end of the line
  int32_t list_a[5];
  uint8_t count_a;
  int32_t list_b[5];
  uint8_t count_b;
  int32_t list_c[5];
  uint8_t count_c;
};

class bg_color_code {
 public:
  explicit bg_color_code(mapped_data* document);
  ~bg_color_code();
  bg_color_code(const bg_color_code&) = delete;
  bg_color_code& operator=(const bg_color_code&) = delete;

  // ---- Context slot table ----
  int eda_get_context(int line, int position, int* first = nullptr) const;
  int eda_update_context(md_dirty_area_s* area);
  int eda_size_context(md_dirty_area_s* area) const;
  int eda_find_insert_point(int line, bcc_upcontext_s* request);
  int eda_insert_slot(int index);
  int eda_find_last_slot();
  int eda_find_open_context(int line, uint16_t types) const;
  int eda_find_close_context(int line, uint16_t types) const;
  int update_eda(bcc_upcontext_s* request);
  int update_eda_sgml(bcc_upcontext_s* request);
  int update_eda_edgar(bcc_upcontext_s* request);
  int update_eda_c_like(bcc_upcontext_s* request, int embedded);
  int eda_dump() const;
  // The dump's lines, as eda_dump writes them.
  std::vector<std::string> eda_dump_lines() const;
  // The whole table built afresh over every line of the document.
  int create_eda();

  // Which scanner the document's file type takes: 'E' EDGAR, 'M' markup,
  // 'C' block comment, 0 none.
  int scanner_kind() const;

  // 1 while the worker shall run; 0 asks every loop to stop.
  std::atomic<uint32_t> run_flag{1};
  mapped_data* document;
  // The EDGAR features flag of the application record, as the caller found it.
  uint32_t edgar_features = 0;
  std::vector<bcc_slot_s> slots;  // in order of start line; empty slots between
  int32_t context_serial = 0;
  // The markup scanner's tokenizer, kept between scans.
  std::unique_ptr<sgml_access> markup;
};
