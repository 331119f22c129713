// calendar_tools: the calendar block the tools module hands out as named
// data (type 2). The calendar keeps no entries here, so the block is always
// the one-cell "(No Entries)" table.
#pragma once

class xStringPool;

class calendar_tools {
 public:
  // The block's HTML into the pool. The parameter text ("Columns: fl;
  // Size: 3; Mask: ...; Class: name") may be null or empty; "Class" becomes
  // the table's class. 0, or the writer's first negative result.
  static int get_calendar_as_html(xStringPool* pool, const char* parameters);
};
