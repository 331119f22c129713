// Relationships of a taxonomy load, built from its XLink objects once every
// file is read.
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"

int xbrl_dts::process_xlinks(xsd_load_s*) { return 0; }
