// The module's print operations, which the print engine calls on the image
// module; they live with the printing code (../print).
#pragma once

class mapped_data;

namespace images_print {

void* options_page(void* query);
void* create_map(mapped_data* document, const char* file, int* result, void* options);
int render_page(void* map, void* page);
int destroy(void* map);

}  // namespace images_print
