#!/usr/bin/env python3
"""Checks that includes point down the layers.

The base library FrameWork/Support is split into one folder per subsystem;
each folder may include only the folders built before it (LAYERS below).
The support core, strings and files form one foundation whose folders use
each other. Libraries outside Support follow LIBRARIES, the order in which
they link. Platform/ stands below everything and includes nothing of
ours but itself. A folder's tests/ may include anything of its own library.

Usage: tools/check_layers.py [repository root]
Exit code 0 when every include is allowed, 1 when some are not (each one
printed as file:line), 2 when the tree holds a folder the table does not know.
"""
import os
import re
import sys

SUPPORT = "FrameWork/Support"

# Base-library folders, lowest layer first. A folder may include the
# folders of its own group and of every group before it.
LAYERS = [
    ("core", "strings", "files"),   # support core, strings and text, files and network
    ("documents",),                 # document models
    ("filetypes",),                 # file types, compression and cryptography
    ("script",),                    # script interpreter
    ("ui",),                        # user-interface support
    ("fn_general",),                # general functions (group 1) and the format engine
    ("fn_strings",),                # string and internet functions (groups 4 and 15)
    ("fn_files",),                  # file functions (group 3)
    ("fn_data",),                   # data and data-sheet functions (group 7)
    ("fn_windows",),                # dialog and window functions (groups 8 and 2)
]

# Libraries in their link order: each may include those before it.
LIBRARIES = [
    "Support", "Dialog", "SGML", "Comm", "JPEG", "Graphics", "FrameAux", "Frame", "Font",
    "PrintPDF", "Print", "InfoView", "Collaboration", "Database", "Objects",
    "Translate", "PageControl", "Forms", "Format", "Editing", "Review",
    "Tools", "Project", "Images", "Clipboard", "TextEdit",
]

# Libraries split into one folder per subsystem, lowest layer first, in the
# same form as LAYERS: a folder may include the folders of its own group and
# of every group before it, and the libraries linked before its own.
LIBRARY_LAYERS = {
    "Comm": [
        ("net",),                   # TCP connections: the connection core and tcp_con
        ("mail",),                  # SMTP and POP3 clients, mail messages, the postmaster
        ("serial",),                # serial ports
        ("script",),                # start-up and the "Comm" script functions
    ],
    "Database": [
        ("odbc",),                  # ODBC connections and result sets
        ("tables",),                # data tables from CSV and HTML
        ("lines",),                 # text-line tools
        ("xref",),                  # the field cross-reference dialog
        ("script",),                # start-up and the "Database" script functions
    ],
    "Collaboration": [
        ("core",),                  # identifiers, task and notification records and their forms
        ("store",),                 # the data stores of the locations and the task list
        ("email",),                 # task and notification e-mail
        ("templates",),             # template files (".ctd") and their index
        ("editors",),               # the function picker, the task editor and its notice
        ("checks",),                # the menu-function store and checks
        ("module",),                # start-up and the "Collaboration" script group
    ],
    "Print": [
        ("print",),                 # start-up, settings, the print engine and jobs, digests
        ("proof",),                 # proofs: browser locations, the proof run, templates and writers
    ],
    "Objects": [
        ("AFXViewer",),             # automation objects, the web session, the "AFX" group
        ("ObjectView",),            # the embedded-object view over the ActiveX host
    ],
    "JPEG": [
        ("codec",),                 # JPEG codec: conversions, description, EXIF reader
    ],
    "Graphics": [
        ("options",),               # the export option pages and the export settings
        ("image",),                 # the image object, its codecs and conversions
        ("draw",),                  # the drawing object with its optional back end
        ("cache", "chart", "preview"),  # the image cache, charts, the preview control
        ("script",),                # start-up and the "Graphics" script functions
    ],
    "Translate": [
        ("pdf",),                   # PDF reading: object store, filters, security
        ("conversion",),            # document conversion to HTML: the converters and their option records
        ("exchange",),              # translation front end: option sets, conversion list, translate_file
    ],
    "PageControl": [
        ("layout",),                # the compose object and its display object store
        ("spell",),                 # spell_check: the word rules and the ignore-all list
        ("view",),                  # start-up, the page view window and its messages
        ("paint",),                 # the painters (page_control methods)
    ],
    "Font": [
        ("charset",),               # character-set tables and the translator
        ("substitution",),          # font substitution and the font-name tests
        ("script",),                # start-up and the "Font" script functions
        ("tables",),                # colour and font tables, the font file list, their dialogs
    ],
    "InfoView": [
        ("log",),                   # the log tab model and its exports
        ("pane",),                  # the pane, its tabs, the log view, going to targets
        ("script",),                # the "Info View" script group
    ],
    "FrameAux": [
        ("dragdrop",),              # the drag record and the table of view windows
    ],
    "Frame": [
        # The views and the frame use each other: the views read the frame's
        # record and the frame creates and drives the views. One layer.
        ("views", "frame"),         # views, edit manager, module verbs; the frame window
    ],
    "Dialog": [
        # The grid paints with the controls' border lines and the cloud
        # browser of the controls drives the grid: they form one layer.
        ("grid", "controls"),       # data grid and dialog module; dialog controls and common dialogs
    ],
    "Format": [
        ("tools",),                 # the library's record and handle, the string table, the element tool frame
        ("css",),                   # the CSS property pages and the declaration dialog
        ("tables",),                # the table tool
        ("block",),                 # the block tool, its reflow settings and dialogs
        ("division",),              # the division tool: wrapping, editing and removing DIV elements
        ("reformat",),              # the reformatting engine: AutoFormat and DaruZovu to HTML
        ("preformat",),             # the preformatted text tools: reflow, alignment, fill, rules
        ("inline",),                # the inline style tool: character formatting and font dialogs
        ("links",),                 # the hyperlink tool, its location page, anchors and bookmarks
        ("fields",),                # the field tool: field markup, the update engine, the field kinds
        ("images",),                # the picture and inline frame tools
        ("rules",),                 # the rule tool: HR and composite rules
        ("namespace",),             # the namespace declarations editor
        ("head",),                  # the head tool, the document property pages, the meta editors
        ("module",),                # start-up, the settings object and the "Format" script group
    ],
    "Editing": [
        ("editing",),               # start-up, the string table and the editing object
        ("pages",),                 # page-break fields and their defaults
        ("navigate",),              # go to page and item, next and previous item
        ("select",),                # structural selection: body, block, page, table, cells, rows, columns
        ("tables",),                # clearing and deleting table parts
        ("insert",),                # print-image page separators
        ("text",),                  # case change and trailing-space trim
    ],
    "Images": [
        ("view",),                  # the module, the image view window, painting and coordinates
        ("undo",),                  # the recorded history: transactions, replay, the Undo command
        ("documents",),             # new, opened and saved pictures, their pages
        ("filters",),               # the colour filters over a pixel block
        ("tools",),                 # the painting tools: brush dabs, flood fill, the filter command, text
        ("transforms",),            # resize, canvas, crop, flip and rotation with their dialogs
        ("drags",),                 # the mouse drags: selection, grips, canvas, zoom, pan, partition
        ("input",),                 # keys, the wheel, button presses and the grip hit tests
        ("commands",),              # the view's commands and its quick-key table
        ("edit",),                  # clipboard, selection commands, pasted pictures' clip files
        ("print",),                 # printing and PDF output of pictures, the Image options page
    ],
    "Review": [
        ("diff",),                  # html_diff: word-level comparison
        ("revision",),              # html_revision: R-tag normalisation and the revision tools
        ("module",),                # start-up and the "Review" script group
    ],
    "Tools": [
        ("html",),                  # html_tools: set-up, string table, link and tag tools
        ("validator",),             # the HTML validator: driver, options, nesting, name tables
        ("edgar",),                 # edgar_validate: the EDGAR file checks, whose tests the EDGAR colourer uses
        ("colour",),                # bg_color_code: background colouring and its context slots
        ("files",),                 # file_tools: split, assembly and split markers
        ("ftp",),                   # ftp_tools: browsing an FTP server while its settings are entered
        ("calendar",),              # calendar_tools: the calendar block of the named data
        ("comments",),              # html_comments: review comments and annotations
        ("help",),                  # help_tools: help, context help, the Help menu, updates and news
        ("report",),                # error_report: the error report archive and its upload
        ("php",),                   # php_tools: the PHP validator and its settings
        ("script_tools",),          # script_tools: commenting, serial numbers and the function picker
        ("templates",),             # file_template: new documents from template lists
        ("spell",),                 # spell_check: the word rules and the ignore-all list
        ("view",),                  # tool_view: the docked management view and its tab rack
        ("module",),                # start-up, to_options and the "Tools" script group
    ],
    "Project": [("database",), ("filelist",), ("validation",), ("interface",), ("publish",), ("view",), ("tools",), ("script",), ("module",)],
    "Forms": [
        ("core",),                  # start-up, html_core and the core attribute page
        ("events",),                # the event attributes page
        ("forms",),                 # html_forms, the form and control pages
        ("ids",),                   # the ID manager
    ],
    "SGML": [
        ("core",),                  # SGML core: tokens, DTDs, elements, tokenizer
        # The CSS model and the HTML model use each other: a palette finds its
        # sheets through the head map, the scanner and writer style through
        # the palette. They form one layer.
        ("css", "html"),            # CSS model and validation; HTML document model and writing
        ("structure",),             # HTML structure tools: table maps, outlines, links
        # The XBRL model and the Inline XBRL tools use each other: the
        # transformation rules clean fact texts through the VTQ data types,
        # the Inline XBRL tools fill and read the model. They form one layer.
        ("xbrl", "ixbrl"),          # XBRL model and taxonomies; Inline XBRL and VTQ
        ("script",),                # the "SGML" script functions
    ],
    "TextEdit": [
        ("options",),               # the option sets, the library's record, the option pages
        ("module",),                # start-up, the module, text_view_control, the "Text View" group
        ("spell",),                 # spell_check: the word rules and the ignore-all list
        ("view",),                  # the text_view object, its windows and fonts
        ("input",),                 # keys, typing, the pointer, drags and mouse selection
        ("hints",),                 # bracket matching and call tips: the hint thread
        ("script",),                # script runs, the debugger's window, preprocess and navigation
        ("print",),                 # tv_print: text and code pages, the module's print map
        ("commands",),              # the command frame of the view's overrides
        ("menus",),                 # availability, the ribbon tabs and the context menus
    ],
}

LIBRARY_LAYERS["Clipboard"] = [("module",), ("resources",), ("offers",), ("paste",), ("copy",)]  # start-up; temporary files; paste types and Paste Special; pastes; copies

# The EDGAR module's folders, lowest first: each may include those before it.
EDGAR_LAYERS = ("submission", "access", "shell")


def edgar_folder(path):
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) > 3 and parts[:2] == ["Modules", "EDGAR"] and parts[2] in EDGAR_LAYERS:
        return parts[2]
    return None


# Top-level trees that may include everything of ours.
TOP_USERS = ("Applications", "Modules", "bench", "fuzz", "tests", "tools")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class UnknownFolder(Exception):
    pass


def layer_of(folder):
    for rank, group in enumerate(LAYERS):
        if folder in group:
            return rank
    raise UnknownFolder(
        f"{SUPPORT}/{folder} is not in the layer table; add it to LAYERS in "
        f"tools/check_layers.py at its place among the layers")


def library_rank(name):
    if name not in LIBRARIES:
        raise UnknownFolder(
            f"FrameWork/{name} is not in the library table; add it to LIBRARIES "
            f"in tools/check_layers.py at its place in the link order")
    return LIBRARIES.index(name)


def library_layer(library, folder):
    for rank, group in enumerate(LIBRARY_LAYERS[library]):
        if folder in group:
            return rank
    raise UnknownFolder(
        f"FrameWork/{library}/{folder} is not in the layer table; add it to "
        f"LIBRARY_LAYERS[\"{library}\"] in tools/check_layers.py at its place")


def library_folder(path):
    """The subsystem folder of a path in a layered library, else None."""
    parts = path.split("/")
    if len(parts) > 3 and parts[0] == "FrameWork" and parts[1] in LIBRARY_LAYERS:
        return parts[2]
    return None


def component(path):
    """Where a repository path lies: (kind, name, is_test)."""
    parts = path.split("/")
    is_test = "tests" in parts[:-1]
    if parts[0] == "Platform":
        return ("platform", "Platform", is_test)
    if parts[0] == "FrameWork" and len(parts) > 2:
        if parts[1] == "Support" and len(parts) > 3:
            return ("support", parts[2], is_test)
        return ("library", parts[1], is_test)
    if parts[0] in TOP_USERS:
        return ("top", parts[0], is_test)
    return ("other", parts[0], is_test)


def why_not(source, target):
    """None when source may include target, else the reason in words."""
    skind, sname, stest = component(source)
    tkind, tname, _ = component(target)
    sfolder, tfolder = edgar_folder(source), edgar_folder(target)
    if sfolder and tfolder and EDGAR_LAYERS.index(tfolder) > EDGAR_LAYERS.index(sfolder):
        return f"Modules/EDGAR/{sfolder}/ is built before Modules/EDGAR/{tfolder}/ and may not include it"
    if tkind in ("other", "top") and tname not in ("FrameWork", "Platform"):
        return None  # generated files and test helpers of top-level trees
    if skind == "top":
        return None
    if skind == "platform":
        return None if tkind == "platform" else "Platform/ stands below every library"
    if tkind == "platform":
        return None
    if skind == "support":
        if tkind != "support":
            return f"the base library may not include FrameWork/{tname}"
        if stest:
            return None
        if layer_of(tname) <= layer_of(sname):
            return None
        return f"{sname}/ is built before {tname}/ and may not include it"
    if skind == "library":
        trank = 0 if tkind == "support" else library_rank(tname)
        if tkind == "support":
            layer_of(tname)
        if trank > library_rank(sname):
            return f"FrameWork/{sname} links before FrameWork/{tname} and may not include it"
        if tname == sname and sname in LIBRARY_LAYERS and not stest:
            sfolder, tfolder = library_folder(source), library_folder(target)
            if sfolder and tfolder and library_layer(sname, tfolder) > library_layer(sname, sfolder):
                return f"{sname}/{sfolder}/ is built before {sname}/{tfolder}/ and may not include it"
        return None
    return None


def check_support_top(root):
    """Only the library's CMakeLists.txt and README.md lie directly in Support."""
    problems = []
    base = os.path.join(root, SUPPORT)
    for entry in sorted(os.listdir(base)):
        full = os.path.join(base, entry)
        if os.path.isdir(full):
            layer_of(entry)
        elif entry not in ("CMakeLists.txt", "README.md"):
            problems.append(f"{SUPPORT}/{entry}: a file outside the subsystem folders; "
                            f"move it into the folder of its subsystem")
    return problems


def check_library_tops(root):
    """A layered library holds only its subsystem folders, CMakeLists.txt and README.md."""
    problems = []
    for library in LIBRARY_LAYERS:
        base = os.path.join(root, "FrameWork", library)
        if not os.path.isdir(base):
            continue
        for entry in sorted(os.listdir(base)):
            full = os.path.join(base, entry)
            if os.path.isdir(full):
                library_layer(library, entry)
            elif entry not in ("CMakeLists.txt", "README.md"):
                problems.append(f"FrameWork/{library}/{entry}: a file outside the subsystem "
                                f"folders; move it into the folder of its subsystem")
    return problems


def source_files(root):
    for top in ("FrameWork", "Platform", "Applications", "Modules"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root)


def check_includes(root):
    problems = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                reason = why_not(path, match.group(1))
                if reason:
                    problems.append(f'{path}:{number}: includes "{match.group(1)}": {reason}')
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    try:
        problems = check_support_top(root) + check_library_tops(root) + check_includes(root)
    except UnknownFolder as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) pointing up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
