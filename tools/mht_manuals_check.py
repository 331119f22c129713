#!/usr/bin/env python3
"""Web archives of Debian's HTML manuals, built with Python's email, through
our MHT conversion (mht_meta_peer from the build folder):

- each manual page with the local pictures it shows goes into two archives,
  multipart/related with the page quoted-printable in one and base64 in the
  other, the pictures base64;
- the archive's conversion to HTML equals the clean-up of the page itself
  (from the BODY start tag on, less the empty paragraph that ends a part),
  and the pictures it writes equal the page's (pictures in sub-folders of the
  page's folder too); on pages that show pictures from above their folder
  ("../x.png") the lines of pictures are compared as marks, since no part is
  extracted out of the extraction folder and such pictures are omitted;
- a page that shows pictures from above its folder is also checked as a copy
  with those pictures moved into sub-folders below it;
- every part extracted equals Python's decoding of the same archive;
- an archive with hostile part names ("../x", an absolute path, drive
  letters, a NUL byte) writes nothing outside its extraction folder.

Usage: tools/mht_manuals_check.py [mht_meta_peer or build folder]. Pages that are not
installed are skipped; exit 77 when none is, 1 on a difference."""
import email
import email.encoders
import os
import re
import shutil
import subprocess
import sys
import tempfile
from email.mime.multipart import MIMEMultipart
from email.mime.nonmultipart import MIMENonMultipart
from email import policy

PAGES = [
    "/usr/share/doc/libxslt1-dev/html/APIchunk7.html",
    "/usr/share/doc/libxslt1-dev/html/html/libxslt-extra.html",
    "/usr/share/doc/valgrind/html/ms-manual.html",
    "/usr/share/doc/libimage-exiftool-perl/html/under.html",
    "/usr/share/doc/python3-xlsxwriter/docs/readme.html",
    "/usr/share/doc/libsane-common/umax/sane-umax-not-listed-doc.html",
    "/usr/share/doc/texlive-doc/texlive/texlive-en/texlive-en.html",
]
IMAGE_TYPES = {".png": "png", ".gif": "gif", ".jpg": "jpeg", ".jpeg": "jpeg"}
HOSTILE = ["../{leaf}", "file:///C:/../../{leaf}", "/tmp/{leaf}", "C:\\Windows\\{leaf}", "C:{leaf}", "..",
           "a\0b.htm"]


def pictures(page):
    """The local pictures the page shows, as written in its IMG tags."""
    text = open(page, "rb").read().decode("latin-1")
    folder = os.path.dirname(page)
    seen = []
    for src in re.findall(r'<img[^>]*?src="([^":#?]+)"', text, re.I):
        if src not in seen and os.path.splitext(src)[1].lower() in IMAGE_TYPES and \
                os.path.isfile(os.path.join(folder, src)):
            seen.append(src)
    return seen


def part(data, major, minor, location, encode):
    p = MIMENonMultipart(major, minor)
    p.set_payload(data)
    encode(p)
    p["Content-Location"] = location
    return p


def archive(page, encode_page, extra=()):
    message = MIMEMultipart("related", type="text/html")
    base = "file:///C:/manual/"
    message.attach(part(open(page, "rb").read(), "text", "html", base + os.path.basename(page), encode_page))
    for src in pictures(page):
        kind = IMAGE_TYPES[os.path.splitext(src)[1].lower()]
        data = open(os.path.join(os.path.dirname(page), src), "rb").read()
        message.attach(part(data, "image", kind, base + src, email.encoders.encode_base64))
    for location in extra:
        message.attach(part(b"<p>hostile</p>", "text", "html", location, email.encoders.encode_7or8bit))
    return message.as_bytes(policy=policy.SMTP)


def body(html):
    at = html.find(b"<BODY")
    if at < 0:
        at = html.find(b"<body")
    return html if at < 0 else html[at:]


def masked(html, nested):
    """The HTML with each line that places or omits a picture as one mark
    when the page has pictures in sub-folders; else the HTML as it is."""
    if not nested:
        return html
    return b"\n".join(b"<picture>" if b"<IMG SRC=" in line or b"IMAGE OMITTED [" in line else line
                       for line in html.split(b"\n"))


def run(peer, *args):
    done = subprocess.run([peer] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return done.returncode, done.stderr.decode("latin-1", "replace").strip()


def all_files(root):
    found = set()
    for folder, _, files in os.walk(root):
        for f in files:
            found.add(os.path.relpath(os.path.join(folder, f), root))
    return found


def moved_below(page, work):
    """A copy of a page that shows pictures from above its folder, with
    those pictures moved into sub-folders of its own ("../common/a.png"
    becomes "common/a.png"): its archive's pictures lie in sub-folders of
    the page's folder. None when the page shows no such picture."""
    above = [src for src in pictures(page) if ".." in src.split("/")]
    if not above:
        return None
    folder = os.path.join(work, "below")
    os.makedirs(folder, exist_ok=True)
    text = open(page, "rb").read().decode("latin-1")
    for src in above:
        steps = [step for step in src.split("/") if step not in ("..", ".")]
        target = os.path.join(folder, *steps)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(os.path.dirname(page), src), target)
        text = text.replace('"%s"' % src, '"%s"' % "/".join(steps))
    moved = os.path.join(folder, "below_" + os.path.basename(page))
    open(moved, "wb").write(text.encode("latin-1"))
    return moved


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    peer = build if os.path.isfile(build) else os.path.join(build, "FrameWork/Translate/exchange/mht_meta_peer")
    if not os.access(peer, os.X_OK):
        print("build %s first (cmake --build %s --target mht_meta_peer)" % (peer, build), file=sys.stderr)
        return 1
    pages = [p for p in PAGES if os.path.isfile(p) and pictures(p)]
    if not pages:
        print("none of the manual pages is installed", file=sys.stderr)
        return 77
    failures = 0
    work = tempfile.mkdtemp(prefix="mht_manuals_")
    leaf = "mht_escape_%d" % os.getpid()
    try:
        pages += [moved for moved in (moved_below(p, work) for p in list(pages)) if moved]
        for page in pages:
            name = os.path.basename(page)
            shutil.rmtree(os.path.join(work, "graphics"), ignore_errors=True)
            code, error = run(peer, "page", page, os.path.join(work, "page.htm"))
            if code != 0:
                print("FAIL %s: the clean-up of the page failed %s" % (name, error))
                failures += 1
                continue
            expected = body(open(os.path.join(work, "page.htm"), "rb").read())
            for encoding, encode in (("quoted-printable", email.encoders.encode_quopri),
                                     ("base64", email.encoders.encode_base64)):
                where = "%s (%s, %d pictures)" % (name, encoding, len(pictures(page)))
                mht = os.path.join(work, "page.mht")
                open(mht, "wb").write(archive(page, encode))
                # A folder of its own, so that its pictures take the page's names.
                out_folder = os.path.join(work, "archive")
                shutil.rmtree(out_folder, ignore_errors=True)
                os.makedirs(out_folder)
                out = os.path.join(out_folder, "archive.htm")
                code, error = run(peer, "archive", mht, out)
                got = body(open(out, "rb").read()) if code == 0 else b""
                for ending in (b'<P STYLE="margin: 0pt">&#160;</P>\r\n', b'<P STYLE="margin: 0pt">&nbsp;</P>\r\n'):
                    cut = got.rfind(ending)
                    if cut >= 0:
                        got = got[:cut] + got[cut + len(ending):]
                        break
                failed_before = failures
                nested = [src for src in pictures(page) if ".." in src.split("/")]
                if nested:
                    # Parts above the page's folder are extracted under their
                    # last names only, never out of the extraction folder:
                    # such pictures are omitted from the archive's page. The
                    # lines of pictures, placed or omitted, are compared as
                    # one mark; the rest exactly.
                    print("note %s: pictures above the page's folder (%s) are compared as marks" %
                          (where, ", ".join(nested)))
                if code != 0 or masked(got, nested) != masked(expected, nested):
                    print("FAIL %s: the archive's HTML differs from the page's clean-up %s" % (where, error))
                    failures += 1
                for picture in [] if nested else sorted(all_files(os.path.join(work, "graphics"))):
                    if open(os.path.join(work, "graphics", picture), "rb").read() != \
                            open(os.path.join(out_folder, "graphics", picture), "rb").read():
                        print("FAIL %s: picture %s differs from the page's" % (where, picture))
                        failures += 1
                into = os.path.join(work, "parts") + "/"
                os.makedirs(into)
                code, error = run(peer, "extract", mht, into)
                decoded = {}
                for p in email.message_from_bytes(open(mht, "rb").read()).walk():
                    if not p.is_multipart():
                        location = p["Content-Location"]
                        decoded[location[location.rfind("/") + 1:]] = p.get_payload(decode=True)
                extracted = all_files(into)
                if code != 0 or extracted != set(decoded):
                    print("FAIL %s: extracted %s, the archive holds %s %s" %
                          (where, sorted(extracted), sorted(decoded), error))
                    failures += 1
                for f in sorted(extracted & set(decoded)):
                    if open(os.path.join(into, f), "rb").read() != decoded[f]:
                        print("FAIL %s: %s differs from Python's decoding" % (where, f))
                        failures += 1
                shutil.rmtree(into)
                if failures == failed_before:
                    print("ok   %s" % where)
            # Hostile names: nothing may appear outside the extraction folder.
            hostile = os.path.join(work, "hostile", "deep")
            os.makedirs(hostile)
            mht = os.path.join(work, "hostile", "hostile.mht")
            open(mht, "wb").write(archive(page, email.encoders.encode_base64,
                                          [h.format(leaf=leaf) for h in HOSTILE]))
            before = all_files(work)
            into = os.path.join(hostile, "parts") + "/"
            os.makedirs(into)
            run(peer, "extract", mht, into)
            run(peer, "archive", mht, os.path.join(hostile, "out.htm"))
            outside = {f for f in all_files(work) - before
                       if not f.startswith(os.path.join("hostile", "deep", "parts") + "/")
                       and f != os.path.join("hostile", "deep", "out.htm")}
            outside |= {p for p in ("/tmp/" + leaf, os.path.join(tempfile.gettempdir(), leaf)) if os.path.exists(p)}
            bad = [f for f in all_files(into) if "/" in f or "\\" in f or ":" in f or "\0" in f or f == ".."]
            if outside or bad:
                print("FAIL %s: hostile names wrote %s outside and %s inside" % (name, sorted(outside), bad))
                failures += 1
            else:
                print("ok   %s (hostile part names stay in the folder)" % name)
            shutil.rmtree(os.path.join(work, "hostile"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d pages, %d failures" % (len(pages), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
