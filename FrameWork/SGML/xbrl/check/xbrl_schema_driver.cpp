// Feeds the schema reader's peer check: reads each schema file named on the
// command line into a fresh model and prints one line per file: the result
// and the counts of concepts, role types, linkbase references, imported
// schemas listed (besides the file itself), data types read and labels of embedded linkbases.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"

int main(int argc, char** argv) {
  std::vector<char> buffer(0x400000);
  for (int i = 1; i < argc; ++i) {
    xbrl_model model;
    model.initialize_instance_data();
    model.initialize_taxonomy_data();
    model.data_types.prepare("dtam", 0);
    // The file itself is the first schema, as the taxonomy loader lists it.
    std::vector<char> own(argv[i], argv[i] + std::strlen(argv[i]) + 1);
    model.schema_add(own.data(), nullptr);
    mapped_data document;
    int result = document.map_file(argv[i], MD_MAP_READ_ONLY);
    if (result >= 0) {
      xml_mini_parse parse;
      class log messages;
      parse.message_log = &messages;
      result = parse.initialize_parse(&document);
      if (result >= 0) {
        xm_dts_load_s load;
        load.parse = &parse;
        load.buffer = buffer.data();
        load.buffer_size = static_cast<int>(buffer.size());
        std::snprintf(load.uri, sizeof load.uri, "%s", argv[i]);
        load.s_dx = 0;
        result = model.load_taxonomy_schema(&load);
      }
    }
    std::printf("%s\t%08X\t%d %d %d %d %d %d\n", argv[i], static_cast<unsigned>(result), model.concepts.count(),
                model.role_types.count(), model.linkbases.count(), model.schemas.count() - 1, model.data_types.count(),
                model.labels.count());
  }
  return 0;
}
