// The character references of a range as the tokenizer reads them, found
// without reading the text between them item by item: for commands that
// look only at entities outside markup (tabs to spaces, entity counts).
#pragma once
#include <functional>

class sgml_parse;

// One character reference item: its text (as the tokenizer stores it, with
// the ";" when there is one; not terminated) and where it stands.
struct sgml_reference_s {
  const char* text;
  int length;
  int start_x, start_y;
  int end_x, end_y;
};

// Calls `visit` for every item of type SPI_TYPE_CHAR that `parse`, bound
// to its document and element, reads from (x1, y1) to (x2, y2), in order,
// and with the same text and positions. Text between markup is skipped by a
// search for "<" and "&"; tags on one line without quotes are passed over
// by their first ">"; everything else (comments, declarations, quoted
// values, items running over a line end, lines not held as 8-bit text) is
// read by the tokenizer itself. A visit answering other than 0 stops the
// walk with that answer. ERROR_EOD at the end of the range, else the
// tokenizer's answer that ended the walk (as a loop of next_item ends).
int sgml_scan_references(sgml_parse* parse, char* buffer, int size, int x1, int y1, int x2, int y2,
                         const std::function<int(const sgml_reference_s&)>& visit);
