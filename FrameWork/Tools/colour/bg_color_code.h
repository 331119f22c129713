// The background colouring object of a document: one worker thread per
// document takes the colour dirty list's items, widens each into a segment,
// colours it with the colourer of the document's language and writes the
// colour bits back when the document has not changed meanwhile. The context
// slot table records where comments, SCRIPT and STYLE content, PHP blocks,
// EDGAR TABLE and R regions and block comments start and end, kept current
// for each dirty item by rescanning only the edited lines.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"

class edit_data_exchange;
class sgml_access;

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

// Colour roles: indexes of the colour table.
enum bcc_role : int {
  BCC_ROLE_ERROR,
  BCC_ROLE_TAG,
  BCC_ROLE_ENTITY,
  BCC_ROLE_COMMENT,
  BCC_ROLE_ATTRIBUTE_NAME,
  BCC_ROLE_ATTRIBUTE_VALUE,
  BCC_ROLE_EDGAR_TAG,
  BCC_ROLE_REVISED,
  BCC_ROLE_STRING,
  BCC_ROLE_KEYWORD,
  BCC_ROLE_CODE_COMMENT,
  BCC_ROLE_VARIABLE,
  BCC_ROLE_PREPROCESSOR,
  BCC_ROLE_ERB,
  BCC_ROLE_COUNT
};

// Attribute-word fields the colouring owns.
constexpr uint32_t BCC_ATTR_NO_COLOUR = 0x40000000u;
constexpr uint32_t BCC_ATTR_COLOUR_BITS = 0x0F800000u;  // class (24-27) and error mark (23)
constexpr uint32_t BCC_ATTR_ERROR = 0x00800000u;

// The colour dirty list and the colouring's background-task slot.
constexpr int BCC_DIRTY_LIST = 1;
constexpr int BCC_TASK_SLOT = 1;

// The worker's reads of the document's shape, under the lock the
// document's writers take: a line count or line length is never read
// half-way through an edit. Each call holds the lock for one read only, so
// the editor never waits long; the colouring's own table lock is taken
// before the document's, never after.
int bcc_total_lines(mapped_data* document);
int bcc_line_length(mapped_data* document, int line, int* length);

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

  // ---- Worker (bcc_worker.cpp) ----
  static int run(edit_data_exchange* exchange);
  static int refresh(edit_data_exchange* exchange);
  static int close(mapped_data* document);
  static uint32_t check(void* object);
  static int debug_dump(mapped_data* document);
  int reset(edit_data_exchange* exchange);
  int size_segment(md_dirty_area_s* area);
  int process_segment();
  int write_segment();
  // Whether every line of the segment still has the length it was read
  // with (the caller holds the document's lock).
  bool segment_still_fits() const;
  // The object colouring the document, or null.
  static bg_color_code* of(const mapped_data* document);

  // ---- Colourers (bcc_colourers.cpp) ----
  static int check_set_attr(uint32_t* word, uint32_t value);
  static int function_search_compare(const char* pool, const char* word, int32_t entry);
  int process_segment_sgml(int start, int line_offset, int index);
  int process_segment_edgar();
  int process_segment_php(int index);
  int process_segment_script(int index);
  int process_segment_cadrel(int index);
  int process_segment_c_cpp(int index);
  // Sets the segment to the lines (through the end of the last) and reads
  // it, as process_segment does; for callers that colour without a worker.
  int read_lines(int first_line, int last_line);

  // 1 while the worker shall run; 0 asks every loop to stop.
  std::atomic<uint32_t> run_flag{1};
  // Set by the worker as it returns.
  std::atomic<uint32_t> ended{0};
  std::thread thread;
  uint32_t exit_code = 0;
  int32_t seen_change_count = 0;
  uint32_t seen_edits = 0;  // the document's edit count read with it
  mapped_data* document;
  // The EDGAR features flag of the application record, as the caller found it.
  uint32_t edgar_features = 0;
  std::vector<bcc_slot_s> slots;  // in order of start line; empty slots between
  int32_t context_serial = 0;
  // The markup scanner's tokenizer, kept between scans.
  std::unique_ptr<sgml_access> markup;

  md_dirty_area_s pending{-1, 0, 0, 0, -1, -1};  // kind -1: none
  // The segment: from (first_line, start_position) to (last_line,
  // end_position), its text with "\r" line ends and one attribute word a
  // character.
  int32_t segment_first_line = 0, segment_start = 0, segment_last_line = 0, segment_end = 0;
  std::string segment_text;
  std::vector<uint32_t> segment_attributes;
  std::vector<int32_t> segment_line_starts;  // index of each line's first character
  uint32_t start_context = 0;
  uint32_t mixed_mode = 0;
  uint32_t colour_table[BCC_ROLE_COUNT];
  // The markup colourer's tokenizer.
  std::unique_ptr<sgml_access> colour_markup;
  // The document's sorted function names: a pool of texts ended by NUL and
  // the offsets of the texts in order (attached by the text edit window).
  const char* function_pool = nullptr;
  const int32_t* function_index = nullptr;
  int32_t function_count = 0;
  // Posts "WM_INVALIDATE_LINES" to the document's views; the edit manager's
  // by default. Atomic: set on the interface thread while the worker runs.
  using invalidate_fn = void (*)(mapped_data* document, int first_line, int last_line);
  std::atomic<invalidate_fn> invalidate_lines{nullptr};
  // Called on the worker between colouring a segment and the check whether
  // it may be written; null (none) but in tests that edit at that moment.
  using coloured_fn = void (*)(bg_color_code* colour);
  std::atomic<coloured_fn> segment_coloured{nullptr};
  HWND views[2] = {};

  static std::mutex mCreate;
  // Held while the worker updates the table, and by debug_dump.
  std::mutex table_lock;

 private:
  int code_walk(int language, int index, int end, bool in_comment);
  int segment_index(int line, int position) const;
  void colour_range(int from, int to, uint32_t value);
};
