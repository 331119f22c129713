// The four packaging areas that a packaging step fills after the build: each
// starts with a NUL byte and a marker naming the area and its size, and
// counts as empty while its first byte is NUL.
#include "Applications/Console/console_host.h"

namespace console_host {

namespace {

char asd_a[PACKAGING_AREA_A_SIZE] = "\0---asd_a---- 0x00100000";
char asd_b[PACKAGING_AREA_SIZE] = "\0---asd_b---- 0x00000100";
char asd_c[PACKAGING_AREA_SIZE] = "\0---asd_c---- 0x00000100";
char asd_d[PACKAGING_AREA_SIZE] = "\0---asd_d---- 0x00000100";

}  // namespace

char* packaging_area(char which) {
  switch (which) {
    case 'a': return asd_a;
    case 'b': return asd_b;
    case 'c': return asd_c;
    case 'd': return asd_d;
    default: return nullptr;
  }
}

}  // namespace console_host
