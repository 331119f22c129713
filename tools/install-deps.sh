#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing,
# so that a second run costs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev clang lld-16
  libssl-dev zlib1g-dev tzdata python3
  libcurl4-openssl-dev openssl python3-pyftpdlib lua5.4 curl
  zip unzip file gzip qpdf python3-stdnum python3-pil python3-openpyxl
  qt6-base-dev fonts-dejavu-core fonts-liberation2 xvfb xauth xclip
  # The build renders the dialog library's SVG pointers.
  qt6-svg-dev
  libxml2-utils
  w3c-sgml-lib sgml-data opensp
  git-doc python3.11-doc postgresql-doc-15
  shared-mime-info
  python3-tinycss2 python3-lxml python3-html5lib
  # The VTQ codecs' property tests.
  python3-hypothesis
  # The character-set tables' generator and its peers.
  unicode-data python3-unidecode
  # The colour table's X11 colours are checked against these.
  python3-webcolors
  node-css-tree libjs-bootstrap5
  binutils-mingw-w64-x86-64 icoutils
  # The HTML writer's documents are checked by tidy as a peer.
  tidy
  # A proof printed by a browser takes as many sheets as it counts pages.
  chromium
  # The clipboard back end serves large data on the toolkit's X connection.
  libxcb1-dev
  # The script benchmark's peak memory and instruction counts.
  time valgrind
  # The XBRL data types and transformation rules are checked against these.
  iso-codes python3-xmlschema python3-isodate python3-num2words
  # The table map's and outline's peer checks.
  python3-bs4 python3-dateutil
  # The MIME and feed readers' peer checks.
  python3-feedparser libpython3.11-testsuite mpack ripmime
  # PDF output on libHaru; printing through CUPS, with a private cupsd and
  # IPP printers in the tests; the PDF tools read the files back.
  libhpdf-dev libcups2-dev cups cups-ipp-utils poppler-utils imagemagick
  # The page metafiles a developer run keeps are read back by emf2svg and
  # libEMF's printemf.
  emf2svg printemf
  # Program peers in the benchmarks.
  hyperfine
  # The JPEG codec on libjpeg, checked against its own tools and exiftool.
  libjpeg62-turbo-dev libjpeg-turbo-progs libimage-exiftool-perl
  # The image library's PNG and GIF codecs, checked against these.
  imagemagick pngcheck gifsicle giflib-tools
  # Their benchmark peers.
  libpng-dev libgif-dev
  # The metafile player's fixtures and peer renderings.
  libemf-dev inkscape libwmf-bin librsvg2-bin
  # The PDF reader, checked against qpdf (above) over Debian's PDF manuals,
  # with fax strips from libtiff's tools and netpbm.
  libtiff-tools netpbm texlive-latex-base-doc
  # Polygon clip regions (Clipper); the page interpreter's peers.
  libpolyclipping-dev poppler-utils mupdf-tools ghostscript
  # The PDF reader's built-in font tables: their generator reads these.
  fonts-urw-base35 python3-fonttools
  # The communications library's test servers and serial peers.
  python3-aiosmtpd socat python3-serial
  # The database library on unixODBC, tested against the SQLite ODBC driver.
  unixodbc-dev odbcinst libsqliteodbc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The Office servers on headless LibreOffice, for the tests only (programs
# run without it); the SDK's type library gives the UNO headers. Without
# the recommended packages: about 350 MB and a few minutes.
office=(libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui libreoffice-dev)
missing=()
for p in "${office[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Unicode mappings of the Webdings and Wingdings fonts, which the
# character-set generator and its peer check read (npm registry).
if command -v npm >/dev/null && [ ! -d "$(npm root -g)/dingbat-to-unicode" ]; then
  "${sudo_cmd[@]}" npm install -g --no-fund --no-audit dingbat-to-unicode@1.0.2
fi
