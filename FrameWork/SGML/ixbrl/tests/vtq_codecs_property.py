#!/usr/bin/env python3
"""Property tests of the VTQ code format and parameter codecs.

A model of the id text and of each value form, written from their
definitions, generates values with hypothesis; the driver program
(vtq_codec_driver) encodes and decodes them. Checked: decode(encode(x)) = x
for whole ids and every codec, the encoder's text against the model's, and
Base32/Base64 against Python's base64.

Usage: vtq_codecs_property.py <driver>
Exit 77 when hypothesis is missing.
"""
import base64
import subprocess
import sys
import unittest

try:
    from hypothesis import HealthCheck, assume, given, settings
    from hypothesis import strategies as st
except ImportError as missing:
    print(f"skipped: {missing} (python3-hypothesis)")
    sys.exit(77)

DRIVER = None
# The same examples every run, so a CTest failure can be reproduced; widen by hand
# with more examples and derandomize=False when changing a codec.
PROPERTY_SETTINGS = settings(max_examples=300, deadline=None, derandomize=True, database=None, suppress_health_check=list(HealthCheck))


class Driver:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def call(self, op, *args):
        fields = [op]
        for a in args:
            if isinstance(a, int):
                fields.append(str(a))
            else:
                fields.append((a.encode("latin-1") if isinstance(a, str) else a).hex())
        self.process.stdin.write(("\t".join(fields) + "\n").encode())
        self.process.stdin.flush()
        line = self.process.stdout.readline().decode().rstrip("\n")
        parts = line.split("\t")
        return int(parts[0]), parts[1:]


def text(field):
    return bytes.fromhex(field).decode("latin-1")


def signed(code):
    return code - (1 << 32) if code >= (1 << 31) else code


# ---- The model of the id text ----

MARKERS = " pcdeizmufhg"  # by kind


def check_character(id_text):
    total = sum(id_text.encode("latin-1")) & 0xFFFF
    nibble = ((total >> 12) ^ (total >> 8) ^ (total >> 4) ^ total) & 0xF
    return "0123456789ABCDEF"[nibble]


def model_encode(code_type, slot_texts):
    out = "vtq_%02X~" % code_type + "".join("_" + t for t in slot_texts)
    out = out.replace(":", "--")
    return out[:6] + check_character(out) + out[7:]


PLAIN_PARAMETER_KINDS = {2, 3, 6, 7, 8, 35}


def expected_decode(code_type, params):
    """params: (kind, value) as written; the decoded (kind, text) pairs."""
    out = []
    for index, (kind, value) in enumerate(params):
        if code_type in PLAIN_PARAMETER_KINDS or (code_type == 5 and index > 0):
            written = (MARKERS[kind] if kind else "") + value
            out.append((0, written))
        else:
            out.append((kind, value))
    return out


# Values: no "--" may arise from the text and its ":" escapes.
value_text = st.text(alphabet="abcXYZ019 _:.-/%", min_size=1, max_size=30).filter(
    lambda v: "--" not in v.replace(":", "--").replace("---", "") and "-:" not in v and ":-" not in v
    and "--" not in v)


@st.composite
def parameter(draw):
    kind = draw(st.sampled_from([0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11]))
    value = draw(value_text)
    if kind == 0:
        # A plain field that begins with "_" would follow its delimiter as
        # "___", which the format reads as "_" and a delimiter: such values
        # are not written by the system.
        assume(value[0] not in MARKERS[1:] and value[0] != "_")
    written = (MARKERS[kind] if kind else "") + value
    # The exceptions that keep marked-looking values plain.
    id_form = written.replace(":", "--")
    assume(not any(id_form.startswith(p) for p in ("currency:", "country:", "ifrs-full:", "us-gaap:", "us-gaap--")))
    assume(id_form not in ("currency--", "country--", "ifrs-full--"))
    return kind, value


class IdTexts(unittest.TestCase):
    @PROPERTY_SETTINGS
    @given(st.integers(0, 255), st.lists(parameter(), min_size=0, max_size=20))
    def test_decode_of_encode(self, code_type, params):
        slots = [(MARKERS[k] if k else "") + v.replace("_", "__") for k, v in params]
        rc, out = DRIVER.call("id_encode", code_type, 0, *[x for s in slots for x in (s, 0)])
        self.assertEqual(rc, 0)
        id_text = text(out[0])
        self.assertEqual(id_text, model_encode(code_type, slots))
        rc, out = DRIVER.call("id_decode", id_text, 0)
        self.assertEqual(rc, 0)
        self.assertEqual(int(out[0]), code_type)
        count = int(out[2])
        got = [(int(out[3 + 2 * i]), text(out[4 + 2 * i]).replace("--", ":")) for i in range(count)]
        expected = [(k, v) for k, v in expected_decode(code_type, params)]
        self.assertEqual(got, expected)

    @PROPERTY_SETTINGS
    @given(st.sampled_from(range(12)), value_text)
    def test_added_parameters_decode_to_their_kind(self, kind, value):
        if kind in (0, 6):
            assume(value[0] not in MARKERS[1:])
        rc, out = DRIVER.call("add_parameter", kind, value)
        self.assertEqual(rc, 0)
        self.assertEqual(text(out[0]), (MARKERS[kind] if 1 <= kind <= 11 else "") + value.replace("_", "__"))

    @PROPERTY_SETTINGS
    @given(st.text(alphabet=st.characters(min_codepoint=1, max_codepoint=255), max_size=50))
    def test_check_character(self, value):
        rc, out = DRIVER.call("check_character", value)
        self.assertEqual(text(out[0]), check_character(value))


# ---- The parameter codecs ----

precision_value = st.one_of(st.just(""), st.just("i"), st.integers(-15, 15).map(str))
power_value = st.one_of(st.just(""), st.integers(-15, 15).map(str))


def display_values():
    kinds = st.sampled_from([0, 0x10000000, 0x20000000, 0x40000000, 0x30000000, 0x31000000, 0x32000000]
                            + [0x80000000 | (n << 24) for n in range(6)])
    flags = st.sets(st.sampled_from([0x1, 0x2, 0x4, 0x10, 0x10000, 0x100000, 0x200000, 0x400000]))
    hidden = st.sampled_from([0, 0x100, 0x200])
    return st.builds(lambda k, f, h: k | sum(f) | h, kinds, flags, hidden)


class Codecs(unittest.TestCase):
    @PROPERTY_SETTINGS
    @given(precision_value, power_value)
    def test_precision(self, precision, power):
        rc, out = DRIVER.call("precision_write", precision, power)
        written = text(out[0])
        for slot_text, kind in ((written, 0), (written[1:], 1)):
            rc, got = DRIVER.call("precision_read", slot_text, kind)
            self.assertEqual(rc, 0)
            self.assertEqual((text(got[0]), text(got[1])), (str(int(precision)) if precision not in ("", "i")
                                                             else precision, str(int(power)) if power else ""))

    @PROPERTY_SETTINGS
    @given(display_values())
    def test_display(self, value):
        rc, out = DRIVER.call("display_write", value)
        rc, got = DRIVER.call("display_read", text(out[0]), 0)
        self.assertEqual(rc, 0)
        self.assertEqual(int(got[0]), value)

    @PROPERTY_SETTINGS
    @given(st.integers(0, 99), st.integers(0, 1), st.integers(0, 1), st.integers(0, 1), st.integers(0, 1),
           st.integers(0, 3), st.integers(0, 1), st.integers(0, 1), st.integers(0, 3),
           st.text(alphabet="abcXYZ:-.0", max_size=40))
    def test_row_display(self, indent, negated, abstract, date, total, period, main, calculation, relation, parent):
        fields = [indent, negated, abstract, date, total, period, main, calculation, relation]
        rc, out = DRIVER.call("rowdata_write", *fields, parent)
        rc, got = DRIVER.call("rowdata_read", text(out[0]))
        self.assertEqual(rc, 0)
        expected_relation = relation if parent else 0
        self.assertEqual([int(x) for x in got[:9]], fields[:8] + [expected_relation])
        self.assertEqual(text(got[9]), parent)

    @PROPERTY_SETTINGS
    @given(st.integers(0, 2), st.text(alphabet="ABCxyz019-", min_size=4, max_size=4))
    def test_calculation(self, mode, calc_id):
        rc, out = DRIVER.call("calc_write", mode, calc_id)
        self.assertEqual(rc, 0)
        self.assertEqual(text(out[0]), "m" + "ast"[mode] + calc_id)
        rc, got = DRIVER.call("calc_read", text(out[0]))
        self.assertEqual((rc, int(got[0]), text(got[1])), (0, mode, calc_id))

    @PROPERTY_SETTINGS
    @given(st.sampled_from(["", "L1", "L2", "L3", "l2"]), st.text(alphabet="ABCxyz-", min_size=1, max_size=20),
           st.integers(-1, 99))
    def test_grouping(self, level, letters, order):
        group_id = level + letters
        rc, out = DRIVER.call("grouping_write", group_id, order)
        self.assertEqual(rc, 0)
        rc, got = DRIVER.call("grouping_read", text(out[0]))
        self.assertEqual((text(got[0]), int(got[1])), (group_id, order))

    @PROPERTY_SETTINGS
    @given(st.text(alphabet="abcXYZ0129", min_size=1, max_size=70))
    def test_unit(self, name):
        rc, out = DRIVER.call("unit_write", name)
        if len(name) > 62:
            self.assertEqual(signed(rc), signed(0x83000000))
        elif not name[0].isalpha():
            self.assertEqual(signed(rc), signed(0x84000000))
        else:
            self.assertEqual(text(out[0]), "u" + name)
            rc, got = DRIVER.call("unit_read", text(out[0]))
            self.assertEqual(text(got[0]), name)

    @PROPERTY_SETTINGS
    @given(st.binary(min_size=1, max_size=64).filter(lambda b: b"\0" not in b and b.strip() == b))
    def test_footnote_references(self, references):
        rc, out = DRIVER.call("footref_write", references)
        code = base64.b64encode(references).decode()
        if "//" in code:
            self.assertEqual(signed(rc), signed(0x84000000))
            return
        written = text(out[0])
        self.assertEqual(written, "f" + code.replace("+", ".").replace("/", "-").replace("=", "__"))
        # Inside an id the doubled delimiters come back as one.
        rc, got = DRIVER.call("footref_read", written[1:].replace("__", "_"))
        self.assertEqual(rc, 0)
        self.assertEqual(bytes.fromhex(got[0]), references)

    @PROPERTY_SETTINGS
    @given(st.text(alphabet=st.characters(min_codepoint=1, max_codepoint=255), max_size=400))
    def test_value_escape(self, value):
        rc, out = DRIVER.call("special_encode", value)
        encoded = text(out[0])
        if "--" not in value and not value.startswith(":"):
            self.assertEqual(encoded, value)
        else:
            pieces = "".join(base64.b64encode(value.encode("latin-1")[i:i + 80]).decode()
                             for i in range(0, len(value), 80))
            self.assertEqual(encoded, ":" + pieces)
        rc, got = DRIVER.call("special_decode", encoded)
        self.assertEqual(text(got[0]), value)


qname = st.builds(lambda p, l: p + ":" + l, st.text(alphabet="abc-", min_size=1, max_size=8).filter(
    lambda s: "--" not in s and not s.endswith("-")), st.text(alphabet="ABCxyz019", min_size=1, max_size=12))
member = st.one_of(qname, st.text(alphabet=st.characters(min_codepoint=1, max_codepoint=255), min_size=1,
                                  max_size=20))
PLAIN_MEMBER = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.:")
iso_date = st.dates().filter(lambda d: d.year >= 1000).map(lambda d: d.isoformat())


class Contexts(unittest.TestCase):
    @PROPERTY_SETTINGS
    @given(iso_date, st.one_of(st.just(""), iso_date), st.lists(st.tuples(qname, member), max_size=10))
    def test_context(self, start, end, pairs):
        args = [start, end] + [x for p in pairs for x in p]
        rc, out = DRIVER.call("context_encode", *args)
        def plain(m):
            return (all(c in PLAIN_MEMBER for c in m) and "--" not in m and "-:" not in m and ":-" not in m
                    and not m.startswith("pqenc:"))
        if any(m.count(":") > 1 and plain(m) for _, m in pairs):
            self.assertEqual(signed(rc), signed(0xC6000003))
            return
        self.assertEqual(rc, 0, text(out[1]))
        written = text(out[0])
        self.assertTrue(written.startswith("c" + start.replace("-", "")))
        rc, got = DRIVER.call("context_decode", written[1:])
        self.assertEqual(rc, 0)
        self.assertEqual(text(got[0]), start)
        self.assertEqual(text(got[1]), end)
        self.assertEqual([(text(got[2 + 2 * i]), text(got[3 + 2 * i])) for i in range(len(pairs))], pairs)


class Attributes(unittest.TestCase):
    @PROPERTY_SETTINGS
    @given(st.text(alphabet="abc XYZ019-", max_size=40).map(str.strip),
           st.text(alphabet="abc XYZ019-", max_size=40).map(str.strip))
    def test_summary(self, name, label):
        rc, out = DRIVER.call("summary_write", name, label)
        rc, got = DRIVER.call("summary_read", text(out[0]))
        self.assertEqual(rc, 0)
        self.assertEqual((text(got[0]), text(got[1])), (name, label) if (name or label) else ("", ""))

    @PROPERTY_SETTINGS
    @given(st.text(alphabet=st.characters(min_codepoint=1, max_codepoint=255), max_size=300),
           st.lists(st.text(alphabet="abcXYZ-_0", min_size=1, max_size=12), max_size=8))
    def test_class(self, phnt, words):
        words = [w for w in words if not w.startswith("vtq_phnt_")]
        rc, out = DRIVER.call("class_write", phnt, " ".join(words))
        rc, got = DRIVER.call("class_read", text(out[0]))
        self.assertEqual(rc, 0)
        self.assertEqual((text(got[0]), text(got[1])), (phnt, " ".join(words)))


class Encodings(unittest.TestCase):
    @PROPERTY_SETTINGS
    @given(st.binary(max_size=200))
    def test_base32(self, data):
        rc, out = DRIVER.call("base32_encode", data)
        self.assertEqual(text(out[0]), base64.b32encode(data).decode().rstrip("="))
        rc, got = DRIVER.call("base32_decode", text(out[0]))
        self.assertEqual(bytes.fromhex(got[0]), data)

    @PROPERTY_SETTINGS
    @given(st.binary(max_size=200))
    def test_base64(self, data):
        rc, out = DRIVER.call("base64_encode", data)
        self.assertEqual(text(out[0]), base64.b64encode(data).decode())
        rc, got = DRIVER.call("base64_decode", text(out[0]))
        self.assertEqual(bytes.fromhex(got[0]), data)


if __name__ == "__main__":
    DRIVER = Driver(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=1)
