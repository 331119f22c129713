#!/usr/bin/python3
"""python3-stdnum's verdicts on identifier values, for the comparison of the
EDGAR CUSIP, ISIN and EIN checks. Input lines "kind<TAB>value" (kind cusip,
isin or ein); output lines "1" or "0<TAB>the exception's class name"."""
import sys

from stdnum import cusip, isin
from stdnum.us import ein

modules = {"cusip": cusip, "isin": isin, "ein": ein}

with open(sys.argv[1], encoding="latin-1") as source, open(sys.argv[2], "w") as target:
    for line in source:
        kind, value = line.rstrip("\n").split("\t", 1)
        try:
            modules[kind].validate(value)
            target.write("1\n")
        except Exception as error:  # the stdnum ValidationError classes
            target.write("0\t%s\n" % type(error).__name__)
