#!/usr/bin/env python3
"""check_documented.py HEADER

Fails (exit 1, one line per finding) when a declaration of a C header has no comment:
an exported function, a typedef, a macro or an enum block without a comment right before it
(a comment with a blank line after it, such as a section heading, does not count),
or an enumerator or structure field without a comment on its own line. A comment right before
an #if block covers the macros inside it; the include guard needs none.
"""
import re
import sys


def findings(lines):
    found = []
    previous = ""        # the last non-blank line outside a declaration
    in_comment = False
    guard = None
    covered_depth = []   # per open #if: whether a comment covers its macros
    in_braces = None     # "enum" / "struct" while inside a documented block
    pending = None       # a declaration still open over several lines

    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if in_comment:
            if "*/" in line:
                in_comment = False
                previous = "*/"
            continue
        if not line:
            previous = ""  # a comment a blank line away belongs to no declaration
            continue
        if line.startswith("/*"):
            if "*/" not in line:
                in_comment = True
            else:
                previous = "*/"
            continue
        if line.startswith("//"):
            previous = "*/"
            continue
        documented = previous.endswith("*/")

        if pending is not None:
            if ";" in line:
                pending = None
            previous = line
            continue

        if in_braces is not None:
            if line.startswith("}"):
                in_braces = None
            elif not re.search(r"/\*.*\*/", line):
                found.append(f"{number}: {in_braces} member without a comment: {line}")
            previous = line
            continue

        directive = re.match(r"#\s*(\w+)\s*(\S*)", line)
        if directive:
            word, name = directive.group(1), directive.group(2)
            if word == "ifndef" and guard is None:
                guard = name
                covered_depth.append(True)
            elif word in ("if", "ifdef", "ifndef"):
                covered_depth.append(documented or any(covered_depth[1:]))
            elif word == "endif":
                if covered_depth:
                    covered_depth.pop()
            elif word == "define":
                name = re.match(r"\w+", name).group(0) if name else ""
                inside_covered = len(covered_depth) > 1 and any(covered_depth[1:])
                if name != guard and not documented and not inside_covered:
                    found.append(f"{number}: macro {name} without a comment before it")
            previous = line if word == "define" else (previous if word in ("else", "elif") else line)
            if word in ("if", "ifdef", "ifndef", "endif"):
                previous = line
            continue

        if line.startswith(("TARGO_API", "typedef", "enum")) or re.match(r"(struct|union)\s+\w*\s*\{", line):
            if not documented:
                found.append(f"{number}: declaration without a comment before it: {line}")
            if line.endswith("{"):
                in_braces = "struct" if "struct" in line else "enum"
            elif ";" not in line:
                pending = line
            previous = line
            continue
        previous = line
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    with open(sys.argv[1], encoding="utf-8") as header:
        lines = header.read().splitlines()
    found = findings(lines)
    for f in found:
        print(f"{sys.argv[1]}:{f}")
    declarations = sum(1 for l in lines if l.startswith(("TARGO_API", "typedef")))
    if found:
        print(f"{len(found)} undocumented declaration(s)")
        return 1
    print(f"{sys.argv[1]}: every one of {declarations} exports and typedefs, and every macro, "
          f"enum and member, is documented")
    return 0


if __name__ == "__main__":
    sys.exit(main())
