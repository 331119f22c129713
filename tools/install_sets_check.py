#!/usr/bin/env python3
"""Checks the package sets of tools/install-deps.sh.

./run.sh installs the build set alone, so that a new user's first build
installs only what the product needs. This reads the three sets
(install-deps.sh --print build|test|bench) and fails when:
- the test or bench set does not hold the whole build set;
- a build package is of a kind only tests and benchmarks use (test
  frameworks, peers, Python modules, documentation, servers, browsers,
  office programs, profilers);
- a development package of the build set is not used by the product: none
  of its files is named by a tree configured without tests and benchmarks
  (CMake's cache and the generated build file).
The last check needs dpkg and CMake; without them it is skipped (exit 77).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tools", "install-deps.sh")

# Kinds of package that only tests, peers and benchmarks need.
TEST_ONLY = [
    r"^python3($|-)", r"-doc$", r"^libpython", r"^lib(gtest|gmock|benchmark)", r"^xvfb$", r"^xauth$", r"^xclip$",
    r"valgrind", r"hyperfine", r"^lua", r"^time$", r"chromium", r"libreoffice", r"^cups$", r"^cups-", r"inkscape",
    r"texlive", r"imagemagick", r"poppler-utils", r"^qpdf$", r"^tidy$", r"^socat$", r"mupdf", r"ghostscript",
    r"^node-", r"^libjs-", r"mingw", r"icoutils", r"exiftool", r"-progs$", r"-tools$", r"-bin$", r"^clang",
    r"^libxml2", r"sqliteodbc", r"^odbcinst$", r"^emf2svg$", r"^printemf$", r"^libemf", r"^mpack$", r"^ripmime$",
    r"^opensp$", r"sgml", r"^unicode-data$", r"^iso-codes$", r"^curl$", r"^openssl$", r"^zip$", r"^unzip$",
]
# Build-set packages that are not libraries: the tool chain and what the
# programs read at run time.
NOT_LIBRARIES = {"g++", "cmake", "ninja-build", "pkg-config", "ccache", "lld-16", "qt6-qpa-plugins",
                 "fonts-dejavu-core", "fonts-liberation2", "tzdata"}


def package_set(name):
    out = subprocess.run(["bash", SCRIPT, "--print", name], check=True, capture_output=True, text=True).stdout
    return [line for line in out.split("\n") if line]


def structure_faults(build, test, bench):
    faults = []
    for other_name, other in (("test", test), ("bench", bench)):
        missing = sorted(set(build) - set(other))
        if missing:
            faults.append("the %s set lacks build packages: %s" % (other_name, " ".join(missing)))
    for package in build:
        if any(re.search(p, package) for p in TEST_ONLY):
            faults.append("the build set holds %s, which only tests or benchmarks use" % package)
        if not package.endswith("-dev") and package not in NOT_LIBRARIES:
            faults.append("the build set holds %s, neither a library nor a known tool or data package" % package)
    return faults


def named_paths(tree):
    """Every absolute path the configured tree names."""
    text = ""
    for name in ("CMakeCache.txt", "build.ninja"):
        with open(os.path.join(tree, name), errors="replace") as f:
            text += f.read()
    return set(re.findall(r"(/(?:usr|lib|etc)/[^\s;\"'=:]+)", text))


# Folders every package puts files in: naming one says nothing of a package.
GENERIC = {"/usr", "/usr/include", "/usr/lib", "/usr/lib/x86_64-linux-gnu", "/usr/bin", "/usr/share", "/lib",
           "/etc", "/usr/lib/x86_64-linux-gnu/cmake", "/usr/lib/x86_64-linux-gnu/pkgconfig"}


def uses(path, file):
    """Whether a path the tree names is the file, or a folder of its own that holds it."""
    path = path.rstrip("/")
    return file == path or (path not in GENERIC and file.startswith(path + "/"))


def unused_libraries(build):
    tree = tempfile.mkdtemp(prefix="cadrel-install-sets-")
    try:
        subprocess.run(["cmake", "-S", ROOT, "-B", tree, "-G", "Ninja", "-DCADREL_TESTS=OFF", "-DCADREL_BENCH=OFF"],
                       check=True, capture_output=True)
        paths = named_paths(tree)
    finally:
        shutil.rmtree(tree, ignore_errors=True)
    unused = []
    for package in build:
        if not package.endswith("-dev"):
            continue
        listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
        if listed.returncode != 0:
            unused.append(package + " (not installed)")
            continue
        files = [f for f in listed.stdout.split("\n") if f and not os.path.isdir(f)]
        if not any(uses(path, f) for path in paths for f in files):
            unused.append(package)
    return unused


def main():
    build, test, bench = package_set("build"), package_set("test"), package_set("bench")
    faults = structure_faults(build, test, bench)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    if not shutil.which("dpkg") or not shutil.which("cmake"):
        print("dpkg or cmake is missing: the build set's libraries were not checked against the tree")
        return 77
    unused = unused_libraries(build)
    if unused:
        print("build-set libraries the product's configured tree does not name: " + " ".join(unused))
        return 1
    print("build set: %d packages, test set: %d, bench set: %d" % (len(build), len(test), len(bench)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
