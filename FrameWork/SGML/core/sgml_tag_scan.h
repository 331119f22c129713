// The tags of a range that may hold one of a few attributes, found without
// reading the others item by item: for walks that look only at such tags
// (the anchor map's IDs and NAMEs).
#pragma once
#include <functional>

class sgml_parse;

// Calls `visit` for every tag item that `parse`, bound to its document and
// element, reads from (x1, y1) to (x2, y2), in order, with the parser as a
// loop of next_item leaves it after that item (item text in the default
// buffer, positions, the bound element), except tags passed over as unable
// to hold any attribute of `names` (a list ended by a null, compared
// without case, also after a namespace prefix): a tag of one line whose
// element name, attribute names and values read as the tokenizer reads
// them, quotes closing on that line, and none of whose attribute names is
// one of `names` or begins "xmlns". Everything else (comments, declarations,
// tags over a line end or past the item buffer's room, "<" that starts no
// name, lines not held as 8-bit text) is read by the tokenizer itself. A
// visit may read on; the walk goes on from where the parser then stands. A
// visit answering other than 0 stops the walk with that answer. ERROR_EOD
// at the end of the range, else the tokenizer's answer that ended the walk
// (as a loop of next_item ends); ERROR_PARAMETER, before any reading, for a
// parser without a default item buffer.
int sgml_scan_tags(sgml_parse* parse, int x1, int y1, int x2, int y2, const char* const* names,
                   const std::function<int()>& visit);

// One item of markup found over a position.
struct sgml_item_span_s {
  int start_x, start_y, end_x, end_y;
  bool element_tag;  // an element's tag (else a comment, declaration or instruction)
  bool unclosed;     // an element's tag the parser could not close
};

// Reads from (x1, y1), which stands between items, as `parse` would, up to
// (x2, y2): 1 and the item when a markup item starts before the position
// and runs over it, or when an element's tag the parser could not close
// starts before it (the first such); 0 when the position stands between
// items or in text; else the tokenizer's severe answer. Tags of one line
// are passed over by the rules `sgml_scan_tags` uses; the parser's position
// is left wherever the walk ended.
int sgml_find_markup_over(sgml_parse* parse, int x1, int y1, int x2, int y2, sgml_item_span_s* over);
