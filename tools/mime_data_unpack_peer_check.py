#!/usr/bin/env python3
"""Unpacks MIME messages with the MIME reader and with munpack (mpack) and
ripmime, and compares the parts: the decoded bytes of every leaf part and the
file names the part carries.  The messages are the test_email/data/msg_*.txt
of libpython3.11-testsuite and a set made here with email.mime: nested
multiparts, base64 and quoted-printable parts, odd file names, and web
archives (multipart/related with Content-Location, quoted-printable pages,
frames, Content-ID resources).  The made messages are
also checked against Python's email package.

Text parts are compared with line ends normalised and trailing line ends
dropped (the peers write text with line ends of their own).  A part matches a peer's file by those bytes;
then the names are compared.  Every divergence must be covered by a row of
DIVERGENCES (peer, kind, message pattern, reason); any other one fails the
check, as does a made message whose parts, types or bytes differ from
email's.  Exits 77
when the messages or the peers are missing."""
import base64, email, email.policy, fnmatch, glob, hashlib, os, re, shutil, subprocess, sys, tempfile
from email.mime.application import MIMEApplication
from email.mime.base import MIMEBase
from email.mime.image import MIMEImage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
import email.charset, email.encoders

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "test_email")

# Known divergences: (peer, kind, message glob, reason).  Kinds: "name" (same
# bytes, another name), "missing" (a part of ours no file of the peer has),
# "extra" (a peer file none of our parts has).
DIVERGENCES = [
    ("*", "unencoded", "msg_*",
     "a part without a Content-Transfer-Encoding (an attached message among them) is decoded by the "
     "reader as 7bit, its bytes as sent; the peers write no such file (ripmime and munpack write "
     "the body of a single-part message, or an attached message's own parts, into files of their own, "
     "which show as extra)"),
    ("munpack", "name", "msg_04.txt msg_44.txt",
     "munpack adds .1 to a name already written by an earlier part"),
    ("ripmime", "name", "msg_04.txt msg_44.txt",
     "ripmime renames a repeated name (msg_1.txt) or names the part textfileN"),
    ("ripmime", "name", "msg_26.txt",
     "ripmime keeps the text after the closing quote of the name (clock.bmp,69c)"),
    ("munpack", "name", "made_mht_*",
     "munpack names web-archive parts partN; the reader names them from Content-Location"),
    ("ripmime", "name", "made_mht_1.mht",
     "ripmime keeps %20 in a Content-Location name; the reader URL-decodes it"),
    ("ripmime", "name", "made_odd_names.eml",
     "ripmime decodes an RFC 2231 filename*; the reader reads filename only and has no name"),
    ("munpack", "missing", "made_odd_names.eml",
     "munpack writes a name holding a path into sub-folders; the reader keeps the last step"),
    ("ripmime", "bytes", "msg_15.txt",
     "broken base64 (plain words): the reader stops at the first character outside the alphabet, "
     "ripmime skips such characters"),
    ("munpack", "missing", "msg_15.txt",
     "a nested boundary equal to its parent's: munpack stops unpacking there"),
    ("munpack", "missing", "msg_38.txt msg_39.txt",
     "an enclosing part's boundary line inside a nested part's text (which the MIME standard forbids): "
     "munpack (like email) ends the nested part there, the reader takes only the current boundary's "
     "lines as boundaries; munpack then stops at the stray closing boundary"),
    ("munpack", "missing", "msg_01.txt msg_06.txt msg_14.txt msg_18.txt msg_20.txt msg_27.txt msg_29.txt",
     "munpack unpacks nothing from a message that is not multipart"),
    ("munpack", "missing", "msg_43.txt",
     "munpack writes no file for a message/delivery-status part"),
    ("ripmime", "missing", "msg_06.txt",
     "a message/rfc822 body: ripmime writes only the forwarded message's (empty) body, the reader's "
     "part is the whole forwarded message with its headers"),
    ("ripmime", "missing", "msg_38.txt",
     "an enclosing part's boundary line inside a nested part's text: ripmime (like email) cuts the "
     "text part there, the reader keeps the line as text"),
    ("munpack", "extra", "*",
     "munpack writes the parts the reader leaves undecoded, and splits at boundary-like lines"),
    ("ripmime", "extra", "*",
     "ripmime writes the message body or preamble as textfileN, the parts the reader leaves undecoded "
     "and the parts of attached messages"),
]


def made_messages(folder):
    """Writes the made messages into folder and returns their paths."""
    email.charset.add_charset("utf-8", email.charset.QP, email.charset.QP, "utf-8")
    qp_utf8 = email.charset.Charset("utf-8")
    out = []

    def save(name, msg):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(msg.as_bytes())
        out.append(path)

    blob = bytes(range(256)) * 7 + b"\x00\r\n\r\x1a end"
    m = MIMEMultipart("mixed")
    m["Subject"] = "nested"
    alt = MIMEMultipart("alternative")
    alt.attach(MIMEText("plain body\nsecond line\n", "plain"))
    alt.attach(MIMEText("<p>caf\u00e9 cr\u00e8me</p>\n", "html", "utf-8"))
    rel = MIMEMultipart("related")
    rel.attach(alt)
    img = MIMEImage(b"\x89PNG\r\n\x1a\n" + bytes(200), "png")
    img.add_header("Content-Disposition", "inline", filename="dot.png")
    rel.attach(img)
    m.attach(rel)
    a = MIMEApplication(blob, Name="blob.bin")
    a.add_header("Content-Disposition", "attachment", filename="blob.bin")
    m.attach(a)
    q = MIMEText(("accents \u00e9\u00e8\u00ea " * 12) + "\ntrailing space \n=equals=\n", "plain", "utf-8")
    q.add_header("Content-Disposition", "attachment", filename="notes.txt")
    m.attach(q)
    save("made_nested.eml", m)

    # Four levels of multipart, a part at each level.
    inner = MIMEMultipart("mixed")
    inner.attach(MIMEApplication(b"deepest\x00\xff", Name="deep.dat"))
    for level in range(3):
        outer = MIMEMultipart("mixed")
        part = MIMEApplication(("level %d " % level).encode() * 50, Name="level%d.dat" % level)
        part.add_header("Content-Disposition", "attachment", filename="level%d.dat" % level)
        outer.attach(part)
        outer.attach(inner)
        inner = outer
    inner["Subject"] = "deep"
    save("made_deep.eml", inner)

    # Odd names: spaces, brackets, a path, non-ASCII, a long name.
    m = MIMEMultipart("mixed")
    m["Subject"] = "odd names"
    names = ["report (final) v2.pdf", "a&b;c.txt", "../escape.txt", "sub/dir/file.txt",
             "\u00fcber caf\u00e9.txt", "x" * 120 + ".dat", "no_extension"]
    for k, name in enumerate(names):
        part = MIMEApplication(("content %d " % k).encode() * (k + 3))
        part.add_header("Content-Disposition", "attachment", filename=name)
        m.attach(part)
    save("made_odd_names.eml", m)

    # Base64 lines of odd lengths and a quoted-printable binary-ish part.
    m = MIMEMultipart("mixed")
    m["Subject"] = "encodings"
    for k, size in enumerate((1, 2, 3, 57, 58, 4096)):
        part = MIMEBase("application", "octet-stream")
        data = bytes((i * 7 + k) & 0xFF for i in range(size))
        part.set_payload(base64.encodebytes(data).decode().replace("\n", "\r\n" if k % 2 else "\n"))
        part["Content-Transfer-Encoding"] = "base64"
        part.add_header("Content-Disposition", "attachment", filename="b64_%d.bin" % size)
        m.attach(part)
    save("made_encodings.eml", m)

    # Web archives as a browser writes them: multipart/related, the page
    # first, its resources by Content-Location.
    for k, (page, resources) in enumerate([
            ("<html><body><img src='images/a.png'><p>page \u00e9</p></body></html>\n",
             [("image", "png", "http://example.com/images/a.png", b"\x89PNG\r\n\x1a\n" + bytes(range(64)))]),
            ("<html><head><link rel=stylesheet href='s.css'></head><body>x</body></html>\n",
             [("text", "css", "http://example.com/s.css", b"body { color: red }\n"),
              ("image", "gif", "http://example.com/i%20x.gif", b"GIF89a" + bytes(40))])]):
        m = MIMEMultipart("related", type="text/html")
        m["Subject"] = "archive %d" % k
        html = MIMEText(page, "html", "utf-8")
        html["Content-Location"] = "http://example.com/index%d.html" % k
        m.attach(html)
        for major, minor, location, data in resources:
            if major == "text":
                part = MIMEText(data.decode(), minor)
            else:
                part = MIMEBase(major, minor)
                part.set_payload(data)
                email.encoders.encode_base64(part)
            part["Content-Location"] = location
            m.attach(part)
        save("made_mht_%d.mht" % k, m)

    # A saved page with frames: quoted-printable pages, resources named by
    # Content-ID and by a location with a query and non-ASCII steps.
    m = MIMEMultipart("related", type="text/html")
    m["Subject"] = "frames"
    frames = MIMEText("<frameset><frame src='left.html'><frame src='cid:right@x'></frameset>\n",
                      "html", qp_utf8)
    frames["Content-Location"] = "http://example.com/frames.html"
    m.attach(frames)
    left = MIMEText("<p>" + "links \u00e0 gauche, " * 40 + "</p>\n", "html", qp_utf8)
    left["Content-Location"] = "http://example.com/left.html"
    m.attach(left)
    right = MIMEText("<p>right = droite</p>\n", "html", qp_utf8)
    right["Content-ID"] = "<right@x>"
    m.attach(right)
    for location, data in (("http://example.com/img.php?id=3&s=2", b"GIF89a" + bytes(range(90))),
                           ("http://example.com/caf%C3%A9/logo.png", b"\x89PNG\r\n\x1a\n" + bytes(30))):
        part = MIMEBase("image", "gif" if "php" in location else "png")
        part.set_payload(data)
        email.encoders.encode_base64(part)
        part["Content-Location"] = location
        m.attach(part)
    save("made_mht_frames.mht", m)
    return out


def text_norm(b):
    return b.replace(b"\r\n", b"\n").replace(b"\r", b"\n").rstrip(b"\n")


def digests(b):
    """The exact digest and the text-normalised one."""
    return hashlib.sha256(b).hexdigest(), hashlib.sha256(text_norm(b)).hexdigest()


def ours(driver, files):
    out = subprocess.run([driver] + files, capture_output=True, check=True).stdout.decode("latin-1")
    parts, current = {}, None
    for line in out.split("\n"):
        f = line.split("\t")
        if f[0] == "FILE":
            current = f[1]
            parts[current] = []
        elif f[0] == "PART" and f[1] == "0":
            parts[current].append({"type": f[2].lower(), "enc": int(f[3]), "decoded": int(f[5]),
                                   "bytes": bytes.fromhex(f[6]),
                                   "name": f[7].encode("latin-1").decode("utf-8", "replace")})
    return parts


def peer_files(command, path, folder):
    os.makedirs(folder)
    subprocess.run(command(os.path.abspath(path), folder), cwd=folder, capture_output=True, timeout=60)
    files = {}
    for name in sorted(os.listdir(folder)):
        full = os.path.join(folder, name)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                files[name] = f.read()
    return files


PEERS = {
    "munpack": lambda path, folder: ["munpack", "-q", "-t", "-C", folder, path],
    "ripmime": lambda path, folder: ["ripmime", "-i", path, "-d", folder],
}

UNNAMED = re.compile(r"^(part\d+|textfile\d+)$")


def covered(peer, kind, message):
    for p, k, pattern, reason in DIVERGENCES:
        if p in (peer, "*") and k == kind and any(fnmatch.fnmatch(message, g) for g in pattern.split()):
            return reason
    return None


def peer_name(peer, name):
    """The name the peer gives a file it names after the part."""
    return re.sub(r"[^A-Za-z0-9._-]", "X", name) if peer == "munpack" else name


def compare(peer, message, mine, theirs, table, agreed):
    left = dict(theirs)
    unmatched = []
    for k, part in enumerate(mine):
        if part["decoded"] < 0:
            table.append((message, peer, "undecoded", "part %d %s" % (k, part["type"]), ""))
            continue
        exact, loose = digests(part["bytes"])
        text = part["enc"] not in (1, 4)
        match = None
        for name, data in left.items():
            e, l = digests(data)
            if e == exact or (text and l == loose):
                match = name
                break
        if match is None:
            unmatched.append((k, part))
            continue
        del left[match]
        name = part["name"]
        if name and peer_name(peer, name) != match:
            table.append((message, peer, "name", "part %d %r" % (k, name), match))
        elif not name and not UNNAMED.match(match):
            table.append((message, peer, "name", "part %d (unnamed)" % k, match))
        else:
            agreed[peer] += 1
    for k, part in unmatched:
        name = peer_name(peer, part["name"]) if part["name"] else None
        if name in left:
            row = (message, peer, "bytes", "part %d %r %d bytes" % (k, part["name"], len(part["bytes"])),
                   "%d bytes" % len(left.pop(name)))
        else:
            kind = "unencoded" if part["enc"] == -1 else "missing"
            row = (message, peer, kind, "part %d %s %r" % (k, part["type"], part["name"]), "")
        table.append(row)
    for name in left:
        table.append((message, peer, "extra", "", name))


def python_check(path, mine, failures):
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.compat32)
    leaves = [p for p in msg.walk() if not p.is_multipart()]
    name = os.path.basename(path)
    if len(leaves) != len(mine):
        failures.append((name, "email", "count", "%d parts" % len(mine), "%d" % len(leaves)))
        return
    for k, (p, part) in enumerate(zip(leaves, mine)):
        data = p.get_payload(decode=True) or b""
        exact = 0 if part["enc"] in (1, 4) else 1
        if digests(data)[exact] != digests(part["bytes"])[exact]:
            failures.append((name, "email", "bytes", "part %d %s" % (k, part["type"]), p.get_content_type()))
        if p.get_content_type() != part["type"]:
            failures.append((name, "email", "type", "part %d %s" % (k, part["type"]), p.get_content_type()))


def main():
    suite = sorted(glob.glob(DATA + "/msg_*.txt"))
    if len(sys.argv) < 2 or not suite or not all(shutil.which(p) for p in PEERS):
        print("no test_email messages, munpack or ripmime; skipped")
        return 77
    work = tempfile.mkdtemp(prefix="mime_unpack_")
    try:
        made = made_messages(work)
        files = suite + made
        parts = ours(sys.argv[1], files)
        table, failures, agreed = [], [], {peer: 0 for peer in PEERS}
        for path in made:
            python_check(path, parts[path], failures)
        for k, path in enumerate(files):
            message = os.path.basename(path)
            for peer, command in PEERS.items():
                theirs = peer_files(command, path, os.path.join(work, "%s_%d" % (peer, k)))
                compare(peer, message, parts[path], theirs, table, agreed)
        compared = sum(len(parts[p]) for p in files)
        print("%d messages (%d made), %d leaf parts; same bytes and name: munpack %d, ripmime %d; "
              "%d divergences" % (len(files), len(made), compared, agreed["munpack"], agreed["ripmime"],
                                  len(table)))
        print("%-22s %-8s %-8s %-40s %s" % ("message", "peer", "kind", "ours", "peer's"))
        unexplained = []
        for row in table:
            reason = covered(row[1], row[2], row[0])
            print("%-22s %-8s %-8s %-40s %s  [%s]" % (row[0], row[1], row[2], row[3][:40], row[4][:40],
                                                    reason or "UNEXPLAINED"))
            if reason is None:
                unexplained.append(row)
        for row in failures:
            print("FAILURE: %s %s %s %s %s" % row)
        for row in unexplained:
            print("UNEXPLAINED: %s %s %s %s %s" % row)
        return 1 if failures or unexplained else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
