// Inside the table map: the quick pass over a document's TABLE tags that
// finds the outermost table open at a position. It keeps points where it
// stood, with the document's change count, so that the next pass over the
// same document starts from the nearest one whose text before it is
// unchanged instead of the document's start.
#pragma once

class mapped_data;

namespace tmap {

// The outermost table open at (x, y) as the document's tags alone tell it.
// 1 with the start tag's "<" in (tx, ty); 0 when no table is open there;
// -1 when the text holds what this pass does not follow (marked sections,
// script and other raw text, a "<" inside a tag, a quoted value over lines, a TABLE end tag without
// its start, a table's row, cell or group outside every table), and only a
// full scan can tell.
int outermost_table_by_tags(mapped_data* document, int x, int y, int* tx, int* ty);

}  // namespace tmap
