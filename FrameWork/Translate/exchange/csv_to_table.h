// csv_to_table: a CSV stream converted into an aligned plain-text table or
// an HTML table page through the database library's data table.
#pragma once

class iStream;
class oStream;
class progress;

class csv_to_table {
 public:
  csv_to_table() = default;

  // Each converts input_stream into output_stream: 0 or an error code. The
  // text form tells the user when a row is too wide for the editor.
  int csv_to_text(const char* title);
  int csv_to_html(const char* title);

  iStream* input_stream = nullptr;
  oStream* output_stream = nullptr;
  progress* progress_window = nullptr;

 private:
  int convert(bool text);
};
