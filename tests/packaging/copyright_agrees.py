#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that a Debian copyright file says what the REUSE data says, file by file.

Usage: copyright_agrees.py COPYRIGHT CHECKOUT

For every file that `reuse spdx` describes in CHECKOUT, the paragraph of COPYRIGHT
that Debian's rules pick for it (the last one whose pattern matches) must name the
same licence, and its copyright lines must be among the file's. Prints each file that
disagrees and exits with 1; exits with 0 when all agree.
"""
import subprocess
import sys

from debian.copyright import Copyright


def reuse_files(checkout):
    """{path: (set of licences, set of copyright lines)} from reuse's SPDX report."""
    report = subprocess.run(["reuse", "--root", checkout, "spdx"], check=True, capture_output=True,
                            text=True).stdout
    files = {}
    path = None
    in_text = False
    for line in report.splitlines():
        if in_text:
            files[path][1].add(normalised(line.removesuffix("</text>")))
            in_text = not line.endswith("</text>")
        elif line.startswith("FileName: "):
            path = line[len("FileName: "):].removeprefix("./")
            files[path] = (set(), set())
        elif path and line.startswith("LicenseInfoInFile: "):
            files[path][0].add(line[len("LicenseInfoInFile: "):])
        elif path and line.startswith("FileCopyrightText: <text>"):
            text = line[len("FileCopyrightText: <text>"):]
            files[path][1].add(normalised(text.removesuffix("</text>")))
            in_text = not text.endswith("</text>")
    return files


def normalised(line):
    return line.strip().removeprefix("SPDX-FileCopyrightText:").strip()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as stream:
        copyright = Copyright(stream, strict=True)
    files = reuse_files(sys.argv[2])
    if not files:
        sys.exit("reuse described no files")
    faults = []
    for path, (licences, holders) in sorted(files.items()):
        paragraph = copyright.find_files_paragraph(path)
        if paragraph is None:
            faults.append(f"{path}: no paragraph of the copyright file covers it")
            continue
        licence = paragraph.license.synopsis
        if licences != {licence}:
            faults.append(f"{path}: the copyright file says {licence}, REUSE says {' AND '.join(sorted(licences))}")
        for holder in paragraph.copyright.splitlines():
            if normalised(holder) not in holders:
                faults.append(f"{path}: the copyright file names {holder.strip()!r}, REUSE does not")
    for fault in faults:
        print(fault)
    print(f"{len(files)} files checked, {len(faults)} disagreements")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
