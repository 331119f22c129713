#!/usr/bin/env bash
# Builds the Calc-sheet and Inkscape metafiles of tests/data/metafiles/ from
# their sources there: libreoffice_sheet.csv through Calc to PDF and Draw's
# PDF import to EMF and WMF (Calc has no metafile export of its own), the
# same for libreoffice_prices.fods (its currency cells) to EMF, and
# inkscape_text.svg through Inkscape with its text kept as text records (by
# default Inkscape writes the glyphs as paths, leaving no text to compare).
# Run it in tests/data/metafiles.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"
soffice "$profile" --headless --convert-to pdf --outdir "$work" libreoffice_sheet.csv
for kind in emf wmf; do
  soffice "$profile" --headless --infilter=draw_pdf_import --convert-to "$kind" --outdir . "$work/libreoffice_sheet.pdf"
done
soffice "$profile" --headless --convert-to pdf --outdir "$work" libreoffice_prices.fods
soffice "$profile" --headless --infilter=draw_pdf_import --convert-to emf --outdir . "$work/libreoffice_prices.pdf"
mkdir -p "$work/config/inkscape"
cat > "$work/config/inkscape/preferences.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<inkscape version="1" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <group id="extensions" org.inkscape.output.emf.textToPath="false" org.inkscape.output.wmf.textToPath="false" />
</inkscape>
XML
for kind in emf wmf; do
  XDG_CONFIG_HOME="$work/config" inkscape inkscape_text.svg --export-type="$kind" -o "inkscape_text.$kind"
done
