// The seam to the XBRL model's vocabularies: the XBRL model registers its
// appender at start-up; until then appending them does nothing.
#pragma once

class dtd;

class xbrl_dtd {
 public:
  using append_hook = int (*)(dtd* target);
  // Appends the XBRL vocabularies (instance, dimensions, linkbase...); 0
  // while no XBRL model is registered.
  static int append_known_schemas(dtd* target);
  static void set_append_hook(append_hook fn);
};
