#!/usr/bin/env python3
"""check_manpage.py HOST MANPAGE

Asks the host program for its commands (`--help`) and for each command's options (`COMMAND
--help`), and fails when the manual page does not describe each of them under its own .TP entry.
"""
import re
import subprocess
import sys


def usage(host, *args):
    return subprocess.run([host, *args, "--help"], capture_output=True, text=True,
                          check=True).stdout


def commands_of(text):
    block = text.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in block.splitlines() if line.startswith("  ")]


def entries_of(manpage):
    """The words the page's .TP entries describe: the first word of the line after each .TP."""
    plain = manpage.replace("\\-", "-")
    found = set()
    lines = plain.splitlines()
    for i, line in enumerate(lines[:-1]):
        if line.startswith(".TP"):
            heading = re.sub(r"\\f[BIRP]|^\.(B|I|BI|IR|RI)\s+", "", lines[i + 1]).strip('" ')
            if heading:
                found.add(heading.split()[0].strip('"'))
    return found


def main():
    host, page = sys.argv[1], sys.argv[2]
    with open(page, encoding="utf-8") as f:
        manpage = f.read()
    described = entries_of(manpage)
    main_help = usage(host)
    commands = commands_of(main_help)
    if len(commands) < 5:
        print(f"could not read the commands from --help: {commands}")
        return 1
    options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", main_help))
    for command in commands:
        options |= set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", usage(host, command)))
    missing = [f"command {c}" for c in commands if c not in described]
    missing += [f"option {o}" for o in sorted(options) if o not in described]
    for m in missing:
        print(f"{page} does not describe {m}")
    if missing:
        return 1
    print(f"{page} describes all {len(commands)} commands and {len(options)} options: "
          f"{' '.join(commands)} {' '.join(sorted(options))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
