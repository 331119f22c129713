#!/usr/bin/env python3
"""Checks the standard data types' accept/reject decisions against xmlschema.

For every active row of the data-type list, a table of values goes through
the model's check (the driver) and through python3-xmlschema: the XML Schema
built-ins by the meta-schema's types, the XBRL 2.1 instance types by a small
schema that declares them as XBRL 2.1 does (item types by their base simple
type). The decisions must agree, except for the known differences listed in
KNOWN, each with its reason.

Usage: xbrl_data_type_check.py DRIVER DATA_TYPE_LIST_CSV
Exit 0 when all agree, 1 otherwise, 77 when xmlschema is missing.
"""
import csv
import subprocess
import sys

try:
    import xmlschema
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XBRLI = """<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
  xmlns:xbrli="http://www.xbrl.org/2003/instance" targetNamespace="http://www.xbrl.org/2003/instance">
 <xs:simpleType name="monetary"><xs:restriction base="xs:decimal"/></xs:simpleType>
 <xs:simpleType name="shares"><xs:restriction base="xs:decimal"/></xs:simpleType>
 <xs:simpleType name="pure"><xs:restriction base="xs:decimal"/></xs:simpleType>
 <xs:simpleType name="nonZeroDecimal"><xs:union>
  <xs:simpleType><xs:restriction base="xs:decimal"><xs:minExclusive value="0"/></xs:restriction></xs:simpleType>
  <xs:simpleType><xs:restriction base="xs:decimal"><xs:maxExclusive value="0"/></xs:restriction></xs:simpleType>
 </xs:union></xs:simpleType>
 <xs:simpleType name="precisionType"><xs:union memberTypes="xs:nonNegativeInteger">
  <xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="INF"/></xs:restriction></xs:simpleType>
 </xs:union></xs:simpleType>
 <xs:simpleType name="decimalsType"><xs:union memberTypes="xs:integer">
  <xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="INF"/></xs:restriction></xs:simpleType>
 </xs:union></xs:simpleType>
 <xs:simpleType name="dateUnion"><xs:union memberTypes="xs:date xs:dateTime"/></xs:simpleType>
</xs:schema>"""

# Values tried against every type.
VALUES = [
    "", "0", "1", "-1", "+1", "00", "42", "-42", "127", "128", "-129", "255", "256", "32767", "32768",
    "65535", "65536", "2147483647", "2147483648", "-2147483648", "4294967295", "4294967296",
    "9223372036854775807", "1.5", "-1.5", ".5", "5.", "1e3", "1.5E-2", "INF", "-INF", "NaN", "abc",
    "true", "false", "yes", "2022-12-31", "2023-02-29", "2024-02-29", "2022-13-01", "2022-12-31Z",
    "2022-12-31T10:20:30", "2022-12-31T24:00:00", "10:20:30", "25:00:00", "2022-12", "2022", "--12-31",
    "--02-29", "--02-30", "---31", "--12", "P1Y2M3DT4H5M6S", "P", "PT1.5S", "-P1D", "0A1b", "0A1",
    "SGVsbG8=", "SGVsbG8", "http://example.com/a b", "a:b", "a:b:c", "1a", "_a", "en-US", "en_US",
    "a b", " a", "a  b", "a\tb",
]

# (type, value): why the model decides otherwise than XML Schema.
WHITE_SPACE = "values are checked as written: the whitespace facet (collapse, replace) is not applied first"
KNOWN = {
    ("float", "+1"): "the float types read numbers without a leading +",
    ("double", "+1"): "the float types read numbers without a leading +",
    ("nonPositiveInteger", "00"): "the validation base compares the text with \"0\", not the value",
    ("duration", "-P1D"): "the duration class reads durations without a sign",
    ("date", "2022-12-31Z"): "the date class reads a date without a time zone",
    ("date", "2022-12-31T10:20:30"): "the date class reads a date with a time of day too",
    ("gYear", "-129"): "the year class takes four characters the year reader takes",
    ("gYear", "32767"): "the year class takes four characters the year reader takes",
    ("gYear", "32768"): "the year class takes four characters the year reader takes",
    ("gYear", "65535"): "the year class takes four characters the year reader takes",
    ("gYear", "65536"): "the year class takes four characters the year reader takes",
    ("gYear", "2147483647"): "the year class takes four characters the year reader takes",
    ("gYear", "2147483648"): "the year class takes four characters the year reader takes",
    ("gYear", "-2147483648"): "the year class takes four characters the year reader takes",
    ("dateTime", "2023-02-29"): "the date-or-date-and-time pattern does not check the day against its month",
    ("dateUnion", "2023-02-29"): "the date-or-date-and-time pattern does not check the day against its month",
    ("QName", " a"): WHITE_SPACE,
    ("Name", " a"): WHITE_SPACE,
    ("NCName", " a"): WHITE_SPACE,
    ("normalizedString", "a\tb"): WHITE_SPACE,
    ("token", " a"): WHITE_SPACE,
    ("token", "a  b"): WHITE_SPACE,
    ("token", "a\tb"): WHITE_SPACE,
    ("language", " a"): WHITE_SPACE,
    ("float", "INF"): "the float types read numbers only, not the special values",
    ("float", "-INF"): "the float types read numbers only, not the special values",
    ("float", "NaN"): "the float types read numbers only, not the special values",
    ("double", "INF"): "the float types read numbers only, not the special values",
    ("double", "-INF"): "the float types read numbers only, not the special values",
    ("double", "NaN"): "the float types read numbers only, not the special values",
    ("positiveInteger", "00"): "the validation base compares the text with \"0\", not the value",
    ("integer", "+1"): "whole numbers take a leading - only",
    ("long", "+1"): "whole numbers take a leading - only",
    ("int", "+1"): "whole numbers take a leading - only",
    ("short", "+1"): "whole numbers take a leading - only",
    ("byte", "+1"): "whole numbers take a leading - only",
    ("nonNegativeInteger", "+1"): "whole numbers take a leading - only",
    ("positiveInteger", "+1"): "whole numbers take a leading - only",
    ("unsignedLong", "+1"): "whole numbers take a leading - only",
    ("unsignedInt", "+1"): "whole numbers take a leading - only",
    ("unsignedShort", "+1"): "whole numbers take a leading - only",
    ("unsignedByte", "+1"): "whole numbers take a leading - only",
    ("negativeInteger", "+1"): "whole numbers take a leading - only",
    ("decimalsType", "+1"): "whole numbers take a leading - only",
    ("precisionType", "+1"): "the precision pattern takes digits only",
    ("pure", "1e3"): "pure and percent values are digits and points, no exponent",
    ("pure", "1.5E-2"): "pure and percent values are digits and points, no exponent",
}


def peer_types():
    meta = xmlschema.XMLSchema.meta_schema.types
    xbrli = xmlschema.XMLSchema(XBRLI)
    return meta, xbrli.types


def main(argv):
    driver, listing = argv[1], argv[2]
    meta, xbrli = peer_types()
    rows = []
    with open(listing, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = None
        for fields in reader:
            if header is None:
                if len(fields) > 1 and fields[1] == "Name":
                    header = fields
                continue
            if not fields or fields[0] or not fields[1]:
                continue
            rows.append(dict(zip(header, fields)))
    cases = []
    for row in rows:
        name, source, base = row["Name"], row["Source"], row["Base XML Type"]
        if source == "XML":
            peer = meta[name]
        elif name in xbrli:
            peer = xbrli[name]
        elif name in ("NameItemType", "NCNameItemType"):
            peer = meta[name[:-len("ItemType")]]
        elif base.startswith("xs:"):
            peer = meta[base[3:]]
        elif base.startswith("xbrli:"):
            peer = xbrli[base[6:]]
        else:
            continue  # element content (contexts, fractions): no simple value to compare
        for value in VALUES:
            cases.append((name, value, peer))
    feed = "".join(f"{name}\t{value}\n" for name, value, _ in cases)
    out = subprocess.run([driver], input=feed.encode(), capture_output=True, check=True).stdout.decode().split()
    differences, known = [], 0
    for (name, value, peer), result in zip(cases, out):
        ours = int(result, 16) < 0x80000000
        try:
            theirs = peer.is_valid(value)
        except (OverflowError, ValueError):  # a value past the peer's own range
            theirs = False
        if ours == theirs:
            continue
        plain = name[:-len("ItemType")] if name.endswith("ItemType") else name
        if (plain, value) in KNOWN or (name, value) in KNOWN:
            known += 1
            continue
        differences.append(f"{name} {value!r}: ours {'accepts' if ours else 'rejects'}, xmlschema "
                           f"{'accepts' if theirs else 'rejects'}")
    print(f"{len(rows)} rows, {len(cases)} decisions, {known} known differences")
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
