#!/usr/bin/env python3
"""Seed corpora for the fuzz targets that had none, made from real data:
Debian's HTML manuals and style sheets, the tree's outside test data in
tests/data (XBRL, feeds), an icon Debian ships, and small files made here in
the forms the targets read. Each target gets a handful of small seeds (a few
KB at most) in fuzz/corpus/<target>/; running again writes the same files.

Usage: tools/make_fuzz_seeds.py [REPO]"""
import glob
import os
import re
import sys

REPO = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.join(REPO, "tests", "data")
LIMIT = 4096


def read(path, limit=1 << 20):
    try:
        with open(path, "rb") as f:
            return f.read(limit)
    except OSError:
        return b""


def manuals():
    found = sorted(glob.glob("/usr/share/doc/**/*.html", recursive=True))
    return [p for p in found if os.path.getsize(p) > 2048][:40]


def style_sheets():
    return sorted(glob.glob("/usr/share/doc/**/*.css", recursive=True))[:12]


def xml_files():
    found = sorted(glob.glob(os.path.join(DATA, "**", "*.xml"), recursive=True))
    found += sorted(glob.glob(os.path.join(DATA, "**", "*.xsd"), recursive=True))
    return found[:20]


def write(target, name, data):
    folder = os.path.join(REPO, "fuzz", "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data[:LIMIT])


def pieces(pattern, texts, count, flags=re.S | re.I):
    out = []
    for text in texts:
        for m in re.finditer(pattern, text, flags):
            piece = m.group(1) if m.groups() else m.group(0)
            if piece and piece not in out:
                out.append(piece)
            if len(out) >= count:
                return out
    return out


def main():
    html = [read(p) for p in manuals()]
    css = [read(p) for p in style_sheets()]
    xml = [read(p) for p in xml_files()]

    # Markup: DOCTYPE lines and heads, attribute values, declarations, colours.
    for i, d in enumerate(pieces(rb"(<!DOCTYPE[^>]*>.{0,600})", html, 6)):
        write("fuzz_sgml_doctype", f"manual_{i}", bytes([i]) + d)
    for i, text in enumerate(pieces(rb">([^<>]{40,400})<", html, 8)):
        write("fuzz_sgml_character_data", f"manual_{i}", bytes([17 + i * 9]) + text)
    write("fuzz_sgml_character_data", "markup", b"\x20a &amp; b &lt;c&gt; caf\xc3\xa9 \xe2\x82\xac &#8212; <b>x</b>")
    declarations = pieces(rb"\{([^{}]{10,600})\}", css, 10)
    declarations += pieces(rb'style="([^"]{5,300})"', html, 4)
    for i, d in enumerate(declarations):
        write("fuzz_sgml_css_declarations", f"sheet_{i}", bytes([i % 4]) + d)
    colours = pieces(rb"(#[0-9a-fA-F]{3,8}\b|rgba?\([^)]{3,40}\)|\b(?:navy|teal|silver|maroon|white|black)\b)", css, 12)
    for i, c in enumerate(colours):
        write("fuzz_sgml_string_to_rgb", f"colour_{i}", bytes([i % 4]) + c)
    values = pieces(rb'=\s*"([^"]{1,200})"', html, 16)
    for i, v in enumerate(values):
        write("fuzz_sgml_translate_value", f"value_{i}", bytes([i * 7 % 256, i * 13 % 256, i % 2]) + v)
        write("fuzz_sgml_value_checks", f"value_{i}", bytes([i * 11 % 256, i * 5 % 256, i * 3 % 256, 0]) + v)

    # A compiled DTD: the target writes its own real file and lays the input
    # over it; these seeds are offsets and short runs of plausible bytes.
    for i, (offset, run) in enumerate([(0, b"DTD\x00\x01"), (64, b"\xff\xff\xff\xff"), (512, b"\x00" * 16),
                                       (4000, b"TITLE\x00"), (0x1234, b"\x10\x00\x00\x01")]):
        write("fuzz_sgml_compiled_dtd", f"overlay_{i}",
              bytes([(offset >> 16) & 255, (offset >> 8) & 255, offset & 255, i]) + run)

    # Walks over text: manuals, XML and plain text with every line end.
    for i, text in enumerate(html[:4] + xml[:3]):
        write("fuzz_parse_walks", f"text_{i}", bytes([i * 37 % 256]) + text[:3000])
        write("fuzz_text_positions", f"text_{i}", bytes([i * 29 % 256, 3, 5]) + text[:3000])
    mixed = b"first line\r\nsecond\nthird\rfourth\n\rfifth\x0cpage two\r\n\tindented\r\n" + b"x" * 300 + b"\n"
    write("fuzz_file_line_reader", "line_ends", b"\x10\x20\x01\x00" + mixed)
    for i, text in enumerate(html[4:8] + xml[3:5]):
        write("fuzz_file_line_reader", f"text_{i}", bytes([i * 19 % 256, 64, 3, 1]) + text[:3000])
    write("fuzz_text_positions", "line_ends", b"\x02\x01\x04" + mixed)

    # Data sheets: the XML form as the export writes it, CSV and delimited
    # text from the shared data, and style texts.
    sheet = (b'<?xml version="1.0"?>\r<xds>\r  <s cols="3" rows="2" size="40" name="Costs">\r    <i><e n="_name">Costs</e></i>\r'
             b'    <sd>\r      <e sx="1" n="Heading" s="font-weight: bold; color: red"/>\r    </sd>\r'
             b'    <l>\r      <e n="Item" f="40" cw="80"/>\r      <e n="Amount" f="40" sw="40000960"/>\r    </l>\r'
             b'    <r p="0" f="8007"><c p="0">line one&#13;&#10;two</c><c p="1" sx="1">12.50</c><c p="2" f="1000">x</c></r>\r'
             b'    <r p="1" sh="400012C"><c p="0" r="2" f="8"></c></r>\r  </s>\r</xds>\r')
    write("fuzz_data_sheet", "sheet_xml", b"\x00" + sheet)
    write("fuzz_data_sheet", "sheet_index", b"\x01" + sheet)
    write("fuzz_data_sheet", "csv", b"\x02name,amount,\"note, quoted\"\r\nalpha,1.5,\"say \"\"hi\"\"\"\r\nbeta,,x\r\n")
    write("fuzz_data_sheet", "delimited", b"\x03a;b;c\nd;;f\n;;\n")
    write("fuzz_data_sheet", "style", b"\x04font-family: Arial; font-size: 10pt; text-align: right; border-top: black thin solid")
    write("fuzz_data_sheet", "attributes", b"\x05\"a\",\"b, \"\"c\"\"\",\"Name\"")

    # Icons: a real one Debian ships, and a made two-image file.
    for path in ["/usr/share/clang/scan-view-14/share/bugcatcher.ico"] + glob.glob("/usr/share/icons/**/*.ico",
                                                                                    recursive=True)[:2]:
        data = read(path)
        if data:
            write("fuzz_icon_file", os.path.basename(path), bytes([16]) + data)
    import struct
    images = [b"\x28\x00\x00\x00" + b"a" * 36, b"\x28\x00\x00\x00" + b"b" * 40]
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for i, image in enumerate(images):
        entries += struct.pack("<BBBBHHII", 16 + i, 16 + i, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    write("fuzz_icon_file", "two_images", bytes([8]) + head + entries + b"".join(images))

    # Rich text as a rich edit control writes it.
    write("fuzz_rich_text", "plain", b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\b bold\\b0 world\\par\r\n"
          b"caf\\'e9 \\u8364?\\tab tab\\line next\\par}")
    write("fuzz_rich_text", "groups", b"{\\rtf1{\\*\\generator x;}{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red {\\i it}\\par}")

    # Internet texts: dotted addresses and cookie-store lines.
    for i, text in enumerate([b"127.0.0.1", b"192.168.001.010", b"10.0.0.256", b"1.2.3", b" 8.8.8.8 ", b"0x7f.1.2.3",
                              b"255.255.255.255"]):
        write("fuzz_ipv4_text", f"address_{i}", text)
    store = (b"https://example.com/\r" + b"session\rabc123\rexample.com\r/\r0\r1767225600\r0\r"
             b"theme\rdark\r.example.com\r/docs\r1\r0\r0\r")
    write("fuzz_cookie_rows", "store", store)
    write("fuzz_cookie_rows", "cut", b"https://x.org/\r\nid\r\n42\r\nx.org\r\n")

    # Formats and string functions: format texts with values, and texts from
    # the manuals behind the function-choosing bytes.
    formats = [b"%d items at %s\x00\x01\x05\x00\x00\x00\x02abc", b"%08X|%-10s|%5.2f\x00\x01\xff\x00\x00\x00\x03\x07",
               b"%I64d %I64X %%\x00\x04\x01\x02\x03\x04\x05\x06\x07\x08", b"%*d %.*s\x00\x01\x04\x00\x00\x00"]
    for i, f in enumerate(formats):
        write("fuzz_format_engine", f"format_{i}", bytes([3 + i * 40]) + f)
    for i, text in enumerate(pieces(rb">([^<>]{20,200})<", html[8:], 8)):
        write("fuzz_string_functions", f"text_{i}", bytes([i * 31 % 256, i * 17 % 256, 2, 1]) + text)


def cff_and_page_seeds():
    """The CFF converter and the web session's page: the tree's test CFF
    program, and small pages with forms of each kind."""
    write("fuzz_pdf_cff_to_otf", "cadrel_test", read(os.path.join(DATA, "cff", "cadrel_test.cff")))
    pages = [
        b'<form id="f" action="/go" method="post"><input name="a" value="1"><input type="checkbox" name="c" checked>'
        b'<input type="radio" name="r" value="x"><select name="s"><option>one<option selected>two</select>'
        b'<textarea name="t">a &lt; b</textarea><input type="submit" name="go"></form><a href="../n?p=1">n</a>',
        b'<form action="up" method="post" enctype="multipart/form-data"><input type="file" name="f">'
        b'<button name="b" value="1">x</button></form><input form="f" name="o"><form name="g" action="?q">',
    ]
    for i, page in enumerate(pages):
        write("fuzz_afx_page", f"page_{i}", page)


def ixbrl_seeds():
    """The Inline XBRL map and edit targets: pieces of the tree's filings
    around their facts, continuations and header, and small fixtures with
    the structures the map checks."""
    filings = [read(p, 8 << 20) for p in sorted(glob.glob(os.path.join(DATA, "ixbrl", "*", "*.htm")))]
    texts = pieces(rb"(<ix:(?:header|continuation|nonNumeric|footnote)\b.{0,3800})", filings, 6)
    texts += pieces(rb"(<ix:nonFraction\b.{0,1200})", filings, 2)
    for i, text in enumerate(texts):
        write("fuzz_sgml_ixbrl_map", f"filing_{i}", bytes([1 | (i & 1) * 2]) + text)
    fixtures = [
        b'<div style="display:none"><ix:header><ix:hidden><ix:hidden></ix:hidden></ix:hidden><ix:references>'
        b'<link:schemaRef xlink:type="simple" xlink:href="a.xsd"/></ix:references><ix:resources>'
        b'<xbrli:unit id="u"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>a</xbrli:measure></xbrli:unitNumerator>'
        b'<xbrli:unitNumerator></xbrli:divide></xbrli:unit></ix:resources></ix:header></div>',
        b'<ix:nonNumeric name="a:T" contextRef="c" continuedAt="k1">x</ix:nonNumeric>'
        b'<ix:continuation id="k1" continuedAt="k2">y</ix:continuation><ix:continuation id="k2" continuedAt="k1">z'
        b'</ix:continuation>',
        b'<ix:header><ix:header></ix:header></ix:header><ix:nonFraction name="a:B" contextRef="c" unitRef="u">'
        b'(1,234)</ix:nonFraction><ix:nonFraction name="a:E"/><ix:exclude>q',
        b'<xbrli:context id="c"><xbrli:entity><xbrli:identifier scheme="s">1</xbrli:identifier><xbrli:segment>'
        b'<xbrldi:typedMember dimension="d:A"><d:T>v</d:X></xbrldi:typedMember></xbrli:segment></xbrli:entity>'
        b'<xbrli:period><xbrli:forever/></xbrli:period></xbrli:context>',
    ]
    for i, text in enumerate(fixtures):
        write("fuzz_sgml_ixbrl_map", f"fixture_{i}", bytes([3]) + text)
    head = (b'<html xmlns="http://www.w3.org/1999/xhtml" xmlns:ix="http://www.xbrl.org/2013/inlineXBRL">\n'
            b'<head><title>T</title></head><body>\n')
    bodies = [b"<p>Revenue $ 1,234.5 and (1,234) and &#8212; and Clorox</p>\n</body></html>\n",
              b'<div style="display:none"><ix:header><ix:hidden><ix:nonNumeric name="a:H" contextRef="c">h'
              b'</ix:nonNumeric></ix:hidden></ix:header></div>\n<p><span style="-sec-ix-hidden: h">x</span> 42<br/>'
              b'</p>\n</body></html>\n']
    edits = [bytes([0x40, 1, 2, 3, 8, 0x12, 1, 2, 5, 9, 0x30, 9, 0x10, 6, 3, 1, 1, 4, 2])]
    edits.append(bytes([1, 1, 2, 0, 4, 0x41, 1, 2, 30, 2, 2, 1, 2, 1, 7, 7, 1, 2, 0, 5, 9, 0x20]))
    for i, body in enumerate(bodies):
        text = head + body
        text += b" " * ((-len(text)) % 24)
        for j, ops in enumerate(edits):
            write("fuzz_sgml_ixbrl_edit", f"fixture_{i}_{j}", bytes([len(text) // 24]) + text + ops)


def page_layout_seeds():
    """The page layout's targets: pieces of the HTML manuals (Python,
    PostgreSQL, git) and of the tree's 10-K, with their tables, and small
    documents at the layout's edges (deep nesting, 17 nested tables, 600
    columns, 40-row spans); for the table grammar, short programs that
    spell those edges (fuzz_page_layout_tables.cpp reads one instruction a
    byte: 0 TABLE, 1 TR, 2 TD, 3-5 their end tags, 6 text, 7 DIV, 8 its
    end, 9 TH or CAPTION, 10 TBODY, 11 repeat)."""
    sets = [("python", "/usr/share/doc/python3.11/html/library/*.html"),
            ("postgresql", "/usr/share/doc/postgresql-doc-15/html/*.html"),
            ("git", "/usr/share/doc/git-doc/*.html")]
    for name, pattern in sets:
        texts = [read(p) for p in sorted(glob.glob(pattern))[:60]]
        found = pieces(rb"(<table\b.{0,3000}?</table>)", texts, 2)
        found += pieces(rb"(<(?:p|div|ul|pre)\b.{200,3000}?</(?:p|div|ul|pre)>)", texts, 2)
        for i, text in enumerate(found):
            write("fuzz_page_layout_document", f"{name}_{i}", b"<html><body>" + text)
    filing = [read(os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm"), 8 << 20)]
    found = pieces(rb"(<table\b.{0,3800}?</table>)", filing, 3)
    found += pieces(rb'(<div style="[^"]*page-break-after[^"]*".{0,1500})', filing, 1)
    for i, text in enumerate(found):
        write("fuzz_page_layout_document", f"10k_{i}", b"<html><body>" + text)
    edges = {
        "deep_divs": b"<html><body>" + b"<div>x\n" * 500,
        "deep_inline": b"<html><body><p>" + b"<b>" * 1300,
        "nested_tables_17": b"<html><body>" + b"<table><tr><td>" * 17 + b"x",
        "columns_600": b"<html><body><table><tr>" + b"<td>" * 600 + b"</table>after",
        "row_spans_40": b"<html><body><table><tr><td rowspan=40>a<td>b" + b"<tr><td>c" * 40 + b"</table>",
        "broken": b"<html><body><div><p>a</div>b</p><table><td>c</div><tr></table>&#xD800;&bogus;\xff\xfe</b>",
        # Inputs that once broke the compose or its check.
        "open_tables_18": b"<html><body>" + b"<table><tr><td>" * 18 + b"x",
        "table_in_row_group": b"<body><table><tbody><table></tbody></table><tr>",
        "unterminated_tag": b"<html><body>a<b",
        "processing_item": b"<html><body><%s%n",
        "no_character": b"\n\n",
        "long_line": b"<html><body>" + b"<b>x</b> " * 1500,
    }
    for name, text in edges.items():
        write("fuzz_page_layout_document", name, text)
    programs = {
        "nested_tables_17": bytes([11, 0, 0, 0]) + bytes([1, 2, 0, 6, 1]),
        "nested_tables_17_rows": bytes([11, 0, 0, 8, 1, 2, 0, 6, 2]),
        "columns_600": bytes([0, 0, 1, 11, 2, 2, 0, 6, 0, 5]),
        "row_spans_40": bytes([0, 9, 1, 2, 4, 6, 1, 11, 1, 1, 2, 0, 6, 0, 5]),
        "spanning_columns": bytes([0, 1, 1, 2, 1, 2, 3, 2, 5, 11, 6, 2, 7, 6, 2, 4, 1, 2, 0, 2, 0, 2, 0]),
        "deep_divs": bytes([11, 2, 7, 0, 6, 2, 11, 2, 8]),
        "tables_in_divs": bytes([7, 1, 0, 16, 1, 2, 24, 7, 2, 6, 3, 8, 3, 5, 8]),
    }
    for name, program in programs.items():
        write("fuzz_page_layout_tables", name, program)


def table_command_seeds():
    """The finishing commands' and the row commands' targets: tables of the
    tree's 10-K, a line a row and a cell as the table map reads them best,
    cut at a row to stay small, with carets on their cells. The finishing
    target's header (fuzz_htmlfmt_table_finishing.cpp): the command, the
    parameter set, the selection's mode and sub-mode, the caret's column and
    line, three ranges and their count; the rows target's
    (fuzz_htmlfmt_table_rows.cpp): the command, the mode, the caret, the
    options and a range."""
    filing = read(os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm"), 8 << 20)
    tables = []
    for m in re.finditer(rb"<table\b.*?</table>", filing, re.S | re.I):
        text = re.sub(rb"(<(?:tr|td|th)\b)", rb"\n\1", m.group(0), flags=re.I)
        if len(text) > 3900:
            cut = text.rfind(b"</tr>", 0, 3900)
            if cut < 0:
                continue
            text = text[:cut + 5] + b"</table>"
        if text.count(b"<span") >= 2:
            tables.append(text + b"\n")
    # A spread over the filing: statements, notes and the cover's small tables.
    chosen = [tables[i * (len(tables) - 1) // 5] for i in range(6)] if len(tables) >= 6 else tables

    def caret(text, nth):
        lines = text.split(b"\n")
        found = [i for i, line in enumerate(lines) if b"</span>" in line]
        line = found[min(nth, len(found) - 1)] if found else 1
        column = max(lines[line].find(b"</span>") - 1, 0) if found else 1
        return min(column, 255), line % 64

    for t, text in enumerate(chosen):
        for command in range(15):
            x, y = caret(text, command % 4 + 1)
            # The rules and Row Striping refuse a selection: most seeds have none;
            # the fills and Clear Borders get one over the caret's row on odd seeds.
            mode = 1 if command in (1, 2, 5, 6, 7, 12) and (command + t) % 2 else 0
            ranges = bytes([y, 0, y + 1, 0]) + bytes([y + 2, 0, y + 4, 8]) + bytes([y, 2, y, 40])
            header = bytes([command, (command + t) % 8, mode, t % 7, x, y]) + ranges + bytes([t % 3])
            write("fuzz_htmlfmt_table_finishing", f"t{t:02d}_{command:02d}", header + text)
        for command in range(4):
            x, y = caret(text, command + 1)
            header = bytes([command, 0, x, y, (t + command) % 8, y, 0, y + 2, 40, 0, 0, 0])
            write("fuzz_htmlfmt_table_rows", f"10k_{t:02d}_{command}", header + text)
    # Merge Tables: two of the filing's tables one after the other.
    pair = sorted(tables, key=len)[:2]
    if len(pair) == 2 and len(pair[0]) + len(pair[1]) < 4000:
        x, y = caret(pair[0], 1)
        write("fuzz_htmlfmt_table_rows", "10k_pair", bytes([1, 0, x, y, 0, y, 0, y, 0, 0, 0, 0]) + pair[0] + pair[1])


if __name__ == "__main__":
    main()
    ixbrl_seeds()
    cff_and_page_seeds()
    page_layout_seeds()
    table_command_seeds()
