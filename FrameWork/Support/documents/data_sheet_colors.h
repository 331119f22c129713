// The colour readers and writers that sheet styles use. The colour palette
// of the user-interface support registers them at start-up; until then
// colour texts read as errors and colours are written in rgb() form.
#pragma once

struct ds_color_functions_s {
  int (*name_to_rgb)(const char* name, unsigned long* colour, int* index);
  int (*hex_to_rgb)(const char* text, unsigned long* colour);
  int (*decimal_to_rgb)(const char* text, unsigned long* colour);
  // Type 3: the name of the first table entry with the colour, or rgb().
  int (*rgb_to_name)(unsigned long colour, char* text, int type);
};

void ds_set_color_functions(const ds_color_functions_s* functions);
const ds_color_functions_s* ds_color_functions();
