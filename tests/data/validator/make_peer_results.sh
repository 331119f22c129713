#!/bin/bash
# Writes each peer document's findings from OpenSP (onsgmls -s against the
# w3c-sgml-lib HTML 4.01 DTDs) and HTML Tidy (tidy -e) beside it, as the
# validator's peer test reads them. Run from this folder after changing a
# document: ./make_peer_results.sh
set -u
cd "$(dirname "$0")"
for page in peer_*.htm; do
  base=${page%.htm}
  SGML_CATALOG_FILES=/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc onsgmls -s "$page" > "$base.onsgmls" 2>&1
  tidy -e -q "$page" > "$base.tidy" 2>&1
done
{ onsgmls --version 2>&1 | head -1; tidy -v; } > peer_versions.txt
