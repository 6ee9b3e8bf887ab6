#!/usr/bin/env python3
"""debian_changelog.py CHANGELOG.md PACKAGE MAINTAINER OUT.gz

Turns CHANGELOG.md (sections "## VERSION - YYYY-MM-DD" with "- " items) into a Debian changelog,
compressed as Debian wants it: gzip -9 without a name or time stamp, so equal input gives equal
bytes.
"""
import datetime
import email.utils
import gzip
import re
import sys
import textwrap


def entries(text):
    """(version, date, [item text]) per section, in the file's order."""
    found = []
    for match in re.finditer(r"^## (\S+) - (\d{4}-\d{2}-\d{2})\n(.*?)(?=^## |\Z)", text, re.M | re.S):
        items, current = [], None
        for line in match.group(3).splitlines():
            if line.startswith("- "):
                current = [line[2:].strip()]
                items.append(current)
            elif line.strip() and current is not None:
                current.append(line.strip())
        found.append((match.group(1), match.group(2), [" ".join(i) for i in items]))
    return found


def render(package, maintainer, sections):
    out = []
    for version, date, items in sections:
        out.append(f"{package} ({version}) unstable; urgency=medium\n\n")
        for item in items:
            wrapped = textwrap.wrap(item, 76, initial_indent="  * ", subsequent_indent="    ")
            out.append("\n".join(wrapped) + "\n")
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        out.append(f"\n -- {maintainer}  {email.utils.format_datetime(day)}\n\n")
    return "".join(out).rstrip("\n") + "\n"


def main():
    source, package, maintainer, target = sys.argv[1:5]
    with open(source, encoding="utf-8") as f:
        sections = entries(f.read())
    if not sections:
        sys.exit(f"{source}: no section '## VERSION - YYYY-MM-DD'")
    data = render(package, maintainer, sections).encode("utf-8")
    with open(target, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(data)


if __name__ == "__main__":
    main()
