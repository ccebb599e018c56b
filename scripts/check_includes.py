#!/usr/bin/env python3
"""Checks the include rules of the house, for every file under src/:

- each floor includes only floors below it: the core (pipeline, output, parsers, serial,
  dialogs, shell) never reaches the programs' layer, a view or a backend, and the portable
  platform layer reaches nothing above it;
- system and toolkit headers are included only inside a system backend, a desktop
  backend or a view folder;
- the programs and tools include a view only through gui/view.h and no backend header;
- the Windows API's headers stay inside the Windows folders, where <windows.h> comes
  only through platform/win32/windows_api.h, which defines NOMINMAX first (else min and
  max, and names such as GetPrivateProfileString, become macros).

Prints each broken rule as file:line and exits 1 when there is one.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "src"

# Folders holding a system, a desktop or a view: the only code that includes the headers
# of the system or a toolkit.
BACKENDS = ("platform/posix/", "platform/win32/", "platform/x11/", "platform/wayland/",
            "platform/uinput/", "platform/qt/", "gui/qt/", "gui/win32/", "gui/none/")

# What each floor may include of the project, by folder prefix.
CORE = ("platform/", "pipeline/", "output/", "parsers/", "serial/", "dialogs/")
ALLOWED = {
    "platform/": ("platform/",),
    "pipeline/": CORE,
    "output/": CORE,
    "parsers/": CORE,
    "serial/": CORE,
    "dialogs/": CORE,
    "shell/": CORE + ("shell/",),
    "world/": CORE + ("shell/", "world/"),
    "gui/": CORE + ("shell/", "gui/"),
    "program/": CORE + ("shell/", "world/", "gui/view.h"),
    "tools/": CORE + ("shell/", "world/", "gui/view.h", "tools/"),
}

# Headers of the C++ and C standard libraries that every system has.
STANDARD = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
climits clocale cmath compare concepts condition_variable csetjmp csignal cstdarg cstddef
cstdint cstdio cstdlib cstring ctime cwchar cwctype deque exception filesystem format
forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
istream iterator limits list locale map memory memory_resource mutex new numbers numeric
optional ostream queue random ranges ratio regex set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version
""".split())
# Libraries that are portable C++ and no system's: allowed everywhere they are used.
PORTABLE_LIBRARIES = ("CLI/", "gtest/", "gmock/")

# The Windows folders, and the Windows API's headers they alone include.
WINDOWS_FOLDERS = ("platform/win32/", "gui/win32/")
WINDOWS_HEADERS = {"windows.h", "shellapi.h", "shlobj.h", "setupapi.h", "devguid.h",
                   "psapi.h", "timeapi.h", "commctrl.h", "commdlg.h", "winuser.h", "wingdi.h"}
WINDOWS_API_HEADER = "platform/win32/windows_api.h"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(relative):
    for floor in ALLOWED:
        if relative.startswith(floor):
            return floor
    return None


def problems_in(path):
    relative = path.relative_to(ROOT).as_posix()
    in_backend = relative.startswith(BACKENDS)
    floor = floor_of(relative)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, header = match.groups()
        where = f"src/{relative}:{number}"
        if kind == "<" and header.lower() in WINDOWS_HEADERS:
            if not relative.startswith(WINDOWS_FOLDERS):
                yield f"{where}: Windows header <{header}> outside the Windows folders"
            elif header.lower() == "windows.h" and relative != WINDOWS_API_HEADER:
                yield f"{where}: <windows.h> outside {WINDOWS_API_HEADER} (NOMINMAX first)"
            continue
        if kind == "<":
            if header in STANDARD or header.startswith(PORTABLE_LIBRARIES) or in_backend:
                continue
            yield f"{where}: system or toolkit header <{header}> outside a backend or view"
            continue
        if header.startswith(BACKENDS) and not in_backend:
            yield f"{where}: backend header \"{header}\" outside a backend"
        elif floor and not header.startswith(ALLOWED[floor]) and not in_backend:
            yield f"{where}: \"{header}\" lies above {floor}"


def main():
    problems = []
    for path in sorted(ROOT.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            problems.extend(problems_in(path))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include rule(s) broken", file=sys.stderr)
        return 1
    print("include rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
