// The maps behind the go-to commands: the page breaks of a text or HTML
// document and the items (bookmarks, IDs, links, images, objects, scripts)
// of an HTML document. Both live for the process and are rebuilt only when
// their document, its change count or the item kind changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class editing;
class mapped_data;

// Messages the go-to commands send to the edit window of the exchange.
namespace go_to_messages {
constexpr unsigned GET_VIEW_RECORD = 2330;
constexpr unsigned SET_CARET = 2436;
constexpr unsigned SCROLL_TO = 2440;
constexpr unsigned APPLY_EXCHANGE = 2450;
constexpr int VIEW_RECORD_SIZE = 24;
}  // namespace go_to_messages

// Messages of the library's string table.
namespace editing_messages {
constexpr int NO_ITEMS_FOUND = 1071;
}

// No item after (or before) the caret.
constexpr int GO_TO_NO_MORE_ITEMS = static_cast<int>(0x81000001u);

// File types mapped as HTML.
constexpr uint32_t GO_TO_FILE_TYPE_HTML = 6401;
constexpr uint32_t GO_TO_FILE_TYPE_IXBRL = 11041;

// One page break: its line (-1 in the terminating entry) and the non-empty
// lines around it.
struct gtp_entry_s {
  int32_t line;
  char text_before[80];
  char text_after[80];
};

// One item: the position of its start tag (-1, -1 in the terminating entry)
// and the text shown for it.
struct gti_entry_s {
  int32_t column;
  int32_t line;
  char text[128];
};

// The kinds of items (1 to 6).
constexpr int GO_TO_BOOKMARK = 1, GO_TO_ID = 2, GO_TO_HYPERLINK = 3, GO_TO_IMAGE = 4, GO_TO_OBJECT = 5,
              GO_TO_SCRIPT = 6;

// The four separator bytes between an item's value and its trailing words.
constexpr char GO_TO_SEPARATOR[] = " \xBB\xBB ";

namespace go_to_maps {

// ---- Pages ----
// The break kind of an HTML document (-1 none; 0 page fields, 1 <PAGE>,
// 2 CSS breaks, 3 PAGEBREAK/SEQ comments) and of one line (-1: no break).
int html_break_kind(mapped_data* document);
int line_break_class(const char* text, int length);
// Maps the breaks unless the cached map is this document's at its change
// count: 0, the progress window's cancel code or a read error.
int map_pages(mapped_data* document);
// The entries, the terminating one last (empty before the first mapping).
const std::vector<gtp_entry_s>& page_map();
// The combo-box lines: "(top of file)", one per break, "(bottom of file)".
std::vector<std::string> page_list_lines();
// The line preselected for a caret on `line` (an index of page_list_lines).
int page_preselect(int caret_line);
// Releases the map and forgets its key.
void delete_page_map();

// ---- Items ----
// Maps the items of `kind` over the tool's parser (set up by
// setup_sgml_stuff) unless the cached map fits; makes `kind` the last kind.
int map_items(editing& tool, int kind);
// Collects the trailing words after the parser's position into `out` (at
// most 127 bytes) and puts the parser back. 0 or a severe parser error.
int trailing_words(editing& tool, std::string* out);
const std::vector<gti_entry_s>& item_map();
int item_count();
int& last_kind();
int& last_index();
// Whether the cached item map is this document's at its change count.
bool item_map_is_current(mapped_data* document);
// Forgets the cached document of the item map.
void forget_item_document();
// "[%d]  " and the item's text.
std::string item_list_line(int index);
// The first item below the caret's line or on it left of its column; else 0.
int item_preselect(int column, int line);

}  // namespace go_to_maps
