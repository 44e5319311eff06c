#!/usr/bin/env python3
"""Checks that Windows programs load on Windows XP SP3.

usage: check_imports.py [--xp] OBJDUMP PROGRAM [OBJDUMP PROGRAM ...]

For each program, reads its PE header and import table with the objdump of
its architecture (objdump -p) and fails when it imports a DLL that is not
part of Windows itself (such as a MinGW run-time DLL: the programs are
linked statically and need only themselves). With --xp (the 32-bit programs)
it also fails when
  - the program imports a function that Windows XP SP3's DLLs lack: every
    imported function must be in xp_functions.py, or
  - its subsystem or operating system version is above 5.01, which XP's
    loader refuses.
Prints every offence, then "N passed, N failed" over the programs.
"""
import os
import re
import subprocess
import sys

from xp_functions import XP_FUNCTIONS


def read_pe(objdump, program):
    text = subprocess.run([objdump, "-p", program], check=True, capture_output=True,
                          text=True).stdout
    header = {}
    for key in ("MajorSubsystemVersion", "MinorSubsystemVersion", "MajorOSystemVersion",
                "MinorOSystemVersion"):
        match = re.search(r"^%s\s+(\d+)" % key, text, re.MULTILINE)
        header[key] = int(match.group(1)) if match else None
    imports = {}
    dll = None
    in_table = False
    for line in text.splitlines():
        match = re.match(r"^\s*DLL Name: (\S+)", line)
        if match:
            dll = match.group(1).lower()
            imports.setdefault(dll, set())
            in_table = False
            continue
        if dll and re.match(r"^\s*vma:\s+Hint", line):
            in_table = True
            continue
        if in_table:
            entry = re.match(r"^\s*[0-9a-fA-F]+\s+(\d+)\s+(\S+)\s*$", line)
            if entry:
                imports[dll].add(entry.group(2))
            elif not line.strip():
                in_table = False
                dll = None
    return header, imports


def offences(header, imports, xp):
    found = []
    if xp:
        for major, minor in (("MajorSubsystemVersion", "MinorSubsystemVersion"),
                             ("MajorOSystemVersion", "MinorOSystemVersion")):
            version = (header[major], header[minor])
            if None in version or version > (5, 1):
                found.append("%s.%s is %s.%s, above XP's 5.01" % (major, minor, *version))
    for dll, functions in sorted(imports.items()):
        if dll not in XP_FUNCTIONS:
            found.append("imports %s, which is not one of XP's system DLLs" % dll)
            continue
        if not xp:
            continue
        for function in sorted(functions - XP_FUNCTIONS[dll]):
            found.append("imports %s!%s, which XP lacks (or the list does not know)" %
                         (dll, function))
    return found


def main(argv):
    xp = False
    if argv and argv[0] == "--xp":
        xp = True
        argv = argv[1:]
    if not argv or len(argv) % 2:
        sys.exit(__doc__)
    passed = failed = 0
    for objdump, program in zip(argv[::2], argv[1::2]):
        if not os.path.isfile(program):
            failed += 1
            print("%s: no such program (build it first)" % program)
            continue
        header, imports = read_pe(objdump, program)
        found = offences(header, imports, xp)
        if not imports:
            found.append("no import table read (objdump output not understood)")
        if found:
            failed += 1
            print("%s:" % program)
            for offence in found:
                print("  " + offence)
        else:
            passed += 1
            count = sum(len(f) for f in imports.values())
            print("%s: %d functions from %s%s" % (program, count, ", ".join(sorted(imports)),
                                                  ", all on Windows XP SP3" if xp else ""))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
