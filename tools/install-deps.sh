#!/usr/bin/env bash
# Installs the Debian packages of one or more sets, only those that are
# missing, so that a second run installs nothing:
#   build  the compiler, CMake, Ninja and the libraries the product links
#          (./run.sh);
#   test   the build set and what the tests, their peers and the fuzz
#          build need (./test.sh);
#   bench  the build set and what the benchmarks need;
#   ide    the build set and the private display "./run.sh ide" may need.
# `tools/install-deps.sh --print SET` lists a set's packages, one a line,
# and installs nothing (tools/install_sets_check.py reads them).
set -euo pipefail

# The product: every library the configured tree links or opens, and the
# data its programs read at run time.
build=(
  g++ cmake ninja-build pkg-config ccache
  # CadrelBasic's code is laid out in the order of its symbol file by LLVM's
  # linker.
  lld-16
  zlib1g-dev libssl-dev libcurl4-openssl-dev libjpeg62-turbo-dev libhpdf-dev
  libcups2-dev unixodbc-dev libpolyclipping-dev
  # The window layer's back end with its display plugins (X11 and
  # offscreen), and the build's SVG pointer renderer.
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libxcb1-dev
  # Faces the window layer draws with; time zones.
  fonts-dejavu-core fonts-liberation2 tzdata
)

# What only the tests, their peers and the fuzz targets need.
test=(
  libgtest-dev libgmock-dev python3
  # The fuzz targets (clang with libFuzzer) and the libxml2 peers.
  clang libxml2-dev libxml2-utils
  openssl python3-pyftpdlib curl
  zip unzip file gzip qpdf python3-stdnum python3-pil python3-openpyxl
  # Word files for the Include-Text fields' office test.
  python3-docx
  xvfb xauth xclip
  # The windowed tests drive CadrelIDE's windows and read their geometry.
  xdotool x11-utils
  w3c-sgml-lib sgml-data opensp
  git-doc python3.11-doc postgresql-doc-15
  shared-mime-info
  python3-tinycss2 python3-lxml python3-html5lib
  # The list conversion's Roman numerals peer.
  python3-roman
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
  # The XBRL data types and transformation rules are checked against these.
  iso-codes python3-xmlschema python3-isodate python3-num2words
  # The table map's and outline's peer checks.
  python3-bs4 python3-dateutil
  # The EDGAR Next stand-in reads token headers as the JWT library does.
  python3-jwt
  # The PHP validator's tests run the interpreter itself.
  php-cli
  # The MIME and feed readers' peer checks.
  python3-feedparser libpython3.11-testsuite mpack ripmime
  # Printing through CUPS, with a private cupsd and IPP printers in the
  # tests; the PDF tools read the files back.
  cups cups-ipp-utils poppler-utils imagemagick
  # The text and code pages are counted against enscript's.
  enscript
  # One-time sign-in codes are checked against oathtool's.
  oathtool
  # The page metafiles a developer run keeps are read back by emf2svg and
  # libEMF's printemf.
  emf2svg printemf
  # The JPEG codec, checked against libjpeg's own tools and exiftool.
  libjpeg-turbo-progs libimage-exiftool-perl
  # The image library's PNG and GIF codecs, checked against these.
  pngcheck gifsicle giflib-tools
  # The metafile player's fixtures and peer renderings.
  libemf-dev inkscape libwmf-bin librsvg2-bin
  # The PDF reader, checked against qpdf (above) over Debian's PDF manuals,
  # with fax strips from libtiff's tools and netpbm.
  libtiff-tools netpbm texlive-latex-base-doc
  # The page interpreter's peers.
  mupdf-tools ghostscript
  # The RTF-to-HTML converter's peers and benchmark.
  unrtf pandoc
  # The PDF reader's built-in font tables: their generator reads these.
  fonts-urw-base35 python3-fonttools
  # The communications library's test servers and serial peers.
  python3-aiosmtpd socat python3-serial
  # The database library, tested against the SQLite ODBC driver.
  odbcinst libsqliteodbc
  # The workbook writer's and HTML Help writer's peers.
  fp-utils
  # The page layout's peer: its boxes and lines are recorded from it.
  weasyprint
)
# The Office servers on headless LibreOffice, for the tests only (programs
# run without it); the SDK's type library gives the UNO headers. Installed
# without the recommended packages: about 350 MB and a few minutes. Its
# Python bridge lets the paste test take a copy out of Writer.
test_office=(libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
             libreoffice-dev python3-uno)

# What only the benchmarks need.
bench=(
  libbenchmark-dev
  # The workbook writer's benchmark peers.
  python3-xlsxwriter libxlsxwriter-dev
  # Program peers, peak memory and instruction counts of the script benchmark.
  lua5.4 hyperfine time valgrind
  # CadrelIDE's start is timed against a small GTK editor's.
  mousepad xdotool xvfb
  # The image codecs' benchmark peers.
  libpng-dev libgif-dev
  # The HTML and XBRL peers.
  python3 python3-lxml python3-html5lib tidy
  # The table exchange's peer.
  python3-pandas
  # The reformatting engine's peers.
  par txt2html
)

# What "./run.sh ide" needs besides the build set to start CadrelIDE on a
# private display and take its picture when there is no display.
ide=(xvfb xauth xdotool x11-utils imagemagick)

usage() {
  echo "usage: tools/install-deps.sh [--print] build|test|bench|ide ..." >&2
  exit 2
}

print=0
if [ "${1:-}" = "--print" ]; then
  print=1
  shift
fi
[ $# -ge 1 ] || usage

# The build set is installed without the packages Debian merely
# recommends (a third fewer); the others as before, with them.
extra=()
office=0
for set in "$@"; do
  case "$set" in
    build) ;;
    test) extra+=("${test[@]}"); office=1 ;;
    bench) extra+=("${bench[@]}") ;;
    ide) extra+=("${ide[@]}") ;;
    *) usage ;;
  esac
done
core=("${build[@]}")
# Each package once, in the order first named.
mapfile -t extra < <(printf '%s\n' "${extra[@]}" | grep -v -x -F -f <(printf '%s\n' "${core[@]}") | awk 'NF && !seen[$0]++')

if [ $print -eq 1 ]; then
  printf '%s\n' "${core[@]}" "${extra[@]}"
  [ $office -eq 1 ] && printf '%s\n' "${test_office[@]}"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
updated=0
# Installs those of the given packages that are missing; extra apt-get
# options come first, up to "--".
install_missing() {
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ $updated -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

install_missing --no-install-recommends -- "${core[@]}"
[ ${#extra[@]} -ne 0 ] && install_missing -- "${extra[@]}"
[ $office -eq 1 ] && install_missing --no-install-recommends -- "${test_office[@]}"

# The Unicode mappings of the Webdings and Wingdings fonts, which the
# character-set generator and its peer check read (npm registry).
if [ $office -eq 1 ] && command -v npm >/dev/null && [ ! -d "$(npm root -g)/dingbat-to-unicode" ]; then
  "${sudo_cmd[@]}" npm install -g --no-fund --no-audit dingbat-to-unicode@1.0.2
fi
exit 0
