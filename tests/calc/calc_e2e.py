"""End-to-end test against LibreOffice Calc: an instrument (qorva-sim) on a pseudo-terminal,
the headless program typing through XTest into Calc under Xvfb, and the cells read back
over UNO compared with what qorva-replay's sheet preview shows for the same bytes and
settings.

    /usr/bin/python3 tests/calc/calc_e2e.py --bin build/default/src [--only NAME] [--bench] [--wayland]

--wayland runs the cases that apply under Wayland: headless sway, Calc as a native Wayland
client, qorva --keys wayland; with --bench it prints the same 100 records' time there.

--bench instead prints how long 100 PFI records sent at once take from the first byte on
the line to the last right cell in Calc, side by side in one Calc session: the program at
its default pace, the program with bursts on, and the loop a Linux user would write with
xdotool; and the X11 port's cost per key event.
"""

import argparse
import csv
import datetime
import glob
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from calc_session import (Calc, Deadline, Display, StartFailed, column_name,  # noqa: E402
                              read_png, stop)
    from sway_session import Sway  # noqa: E402
    UNO_MISSING = None
except ImportError as error:
    UNO_MISSING = f"Python cannot load the UNO bridge ({error}); install python3-uno"

# ctest reads this exit code as a skip.
SKIPPED = 77

# qorva runs with the C locale's formats; the replay is told the same.
DATE_FORMAT, TIME_FORMAT = "MM/dd/yy", "HH:mm:ss"
KEYMAPS = {"us": "en-US", "de": "de-DE", "fr": "fr-FR"}  # keymap -> Calc's locale
PAD_DECIMAL = {"us": ".", "de": ",", "fr": ","}  # what the numeric-pad Decimal types there

PFI = ["K   1.45\r\n", "C   1.38\r\n", "M   1.41\r\n", "Y   0.98\r\n", "K050%014%\r\n",
       "TCM 78%\r\n", "0.012\r\n", "M 50%\r\n"]
VARNIK = ["C   1234M    250Y    100K   2000E     25V    500\r\n",
          "C   1180M    262Y     95K   1985E     31V    510\r\n"]
LUMA = ["X 41.234Y 21.300Z  1.801\r\n", "X 40.002Y 20.950Z  1.555\r\n"]

DOT = ["%NM045.20R\r\n", "DA 01.452R\r\n", "G 45.2\r\n", "G912.3\r\n", "Ch1 R1.23 d0.456\r\n",
       "Ch2 R1.11 x0.000\r\n", "%  033.30 \r\n"]
FOUR = ["V1.45C1.32M1.28Y0.98\r\n", "C 45%00\r\n", "C 18%50\r\n", "M 35K00\r\n", "HC 12%\r\n",
        "T072 CM\r\n", "V1.60C0.90M1.00Y1.10A\r\n", "V0.00C0.00M0.00Y0.00\r\n", "V0.20C0.50M1.40Y0.60\r\n"]

# The seven-colour instrument: every record kind, with short cyan records that wait on the
# program's one-second timer until the next record comes (or the timer fires).
SEVEN = ["C1.234M1.111Y2.222O0.333G0.444B0.555K1.666\r\n", "M 50%\r\n", "C 45%\r\n",
         "O12%50\r\n", "K0.000\r\n", "c45%C\r\n", "g12%\r\n", "TCM 25% 45%\r\n",
         "DV C 50% M 48% Y 52% K 49%\r\n", "L 95.12a -1.23b  2.34\r\n",
         "dL  0.12da -0.05db  0.03dE  0.14R1\r\n", "Y 45.12x0.3127y0.3290\r\n",
         "dY  0.12dx0.0012dy-0.001R3\r\n", "C1.345\r\n"]
SEVEN_DEFERRED = ["C 45%\r\n", "M 50%\r\n", "C14%50\r\n", "C1.345\r\n"]
# The seven-colour order of the order dialog, from the settings file: black first.
BLACK_FIRST = "[snst]\r\nkonfig2=7123456\r\n"



def plate_pattern(x, row):
    """A test pattern, black where true: a frame, a diagonal and a block of squares."""
    return (x < 2 or x > 381 or row < 2 or row > 277 or x * 280 // 384 == row
            or (x < 192 and row < 140 and (x // 32 + row // 32) % 2 == 0))


def plate_picture(caption):
    """A plate reader's picture: its header, 35 bands of a lead byte and 384 column bytes
    (bit n is row n of the band), and its trailer."""
    bands = ""
    for band in range(35):
        bands += "\x1b" + "".join(
            chr(sum(1 << n for n in range(8) if plate_pattern(x, band * 8 + n)))
            for x in range(384))
    return caption + " Image\r\n" + bands + "\r\nEnd Image\r\n"


PLATE = ["PLAXEN 1024-7\r\n", "%D  045.20\r\n", plate_picture("PLAXEN 1024-7"),
         "%R  012.5050.00\r\n"]
# Where the plate reader's lines and picture land from B2, layout 0.
PLATE_CELLS = {"B2": "PLAXEN 1024-7", "B3": "DOTD", "C3": "  045.20", "B5": "DOTR",
               "C5": "  012.50", "D5": "REF", "E5": "50.00"}

ON_PFI = {"Manufacturer": "ThirdParty", "densito": "Blatt5"}
ON_DOT = {"Manufacturer": "ThirdParty", "densito": "Blatt1"}
ON_FOUR = {"Manufacturer": "ThirdParty", "densito": "Blatt2"}
ON_SEVEN = {"Manufacturer": "ThirdParty", "densito": "Blatt3"}
ON_VARNIK = {"Manufacturer": "TALMO", "TALMOPages": "VARNIKPage"}
ON_LUMA = {"Manufacturer": "TALMO", "TALMOPages": "LUMAPage"}
ON_PLATE = {"Manufacturer": "ThirdParty", "densito": "Blatt4"}


@dataclass
class Case:
    name: str
    keymap: str
    records: list
    settings: dict
    layout: int = 0  # Ausgabeart
    notation: int = 2  # Notation: English, Deutsch, numeric-pad Decimal
    origin: str = "B2"
    text_cells: bool = True  # False: Calc reads numbers and dates as it would for a user
    extra: dict = field(default_factory=dict)
    interval_ms: int = 100  # between records on the line; 0 sends them all at once
    # The value texts that column C must hold from row 2 down, in sending order: a check of
    # its own that nothing was lost or swapped, whatever the preview shows.
    values_down_c: list = None
    ini: str = None  # a settings file the program and the preview start on
    # Cells that must hold these texts in Calc, named as "C2": each value read back where
    # it belongs, a check of its own beside the comparison with the preview.
    cells: dict = field(default_factory=dict)
    toolkit: str = "gtk3"  # Calc's: "gtk3" as desktops run it, or its plain X11 one, "gen"
    target: str = None  # the program's --target
    # Runs while the program types, once the first byte is on the line; returns problems.
    interlude: object = None


    def assignments(self):
        values = dict(self.settings, Ausgabeart=str(self.layout), Notation=str(self.notation))
        values.update(self.extra)
        return [f"{name}={value}" for name, value in values.items()]

    def decimal_separator(self):
        return {0: ".", 1: ","}.get(self.notation, PAD_DECIMAL[self.keymap])


def numbered_values(count):
    return [f"{1 + k / 100:4.2f}" for k in range(count)]


def numbered_densities(count):
    """Density records with distinct values in sending order, so a lost or swapped record
    shows in the cells."""
    colours = "CMYK"
    return [f"{colours[k % 4]}   {value}\r\n" for k, value in enumerate(numbered_values(count))]


def cases():
    table = []
    for layout in range(4):
        for family, records, settings in (("pfi", PFI, ON_PFI), ("varnik", VARNIK, ON_VARNIK),
                                          ("luma", LUMA, ON_LUMA), ("dot", DOT, ON_DOT),
                                          ("four", FOUR, ON_FOUR), ("seven", SEVEN, ON_SEVEN)):
            table.append(Case(f"{family} layout {layout}", "us", records, settings, layout))
    for keymap in KEYMAPS:
        for notation in range(3):
            table.append(Case(f"pfi notation {notation} {keymap} keymap", keymap, PFI, ON_PFI,
                              notation=notation))
        table.append(Case(f"varnik {keymap} keymap", keymap, VARNIK, ON_VARNIK, layout=1))
        table.append(Case(f"pfi date and time {keymap} keymap", keymap, PFI[:4], ON_PFI,
                          layout=1, extra={"Datumaus": "1", "Zeitaus": "1"}))
        table.append(Case(f"pfi as numbers {keymap} keymap", keymap, PFI, ON_PFI,
                          text_cells=False))
    table.append(Case("dot date and time de keymap", "de", DOT, ON_DOT, layout=1,
                      extra={"Datumaus": "1", "Zeitaus": "1"}))
    table.append(Case("four without marking de keymap", "de", FOUR, ON_FOUR, layout=2,
                      notation=1, extra={"CheckBox49": "0"}))
    table += mended_cases()
    table += [
        Case("varnik without marking", "us", VARNIK, ON_VARNIK, extra={"CheckBox76": "0"}),
        Case("four in the order 4321", "us", FOUR, ON_FOUR, layout=1,
             ini="[snst]\r\nkonfig=4321\r\n"),
        Case("four with AUTO", "us", FOUR, ON_FOUR, layout=2, extra={"AutoChkbx": "1"}),
        Case("pfi without marking", "us", PFI, ON_PFI, layout=3, extra={"CheckBox73": "0"}),
        Case("200 measurements", "us", numbered_densities(200), ON_PFI,
             values_down_c=numbered_values(200)),
        Case("30 measurements sent at once", "us", numbered_densities(30), ON_PFI,
             interval_ms=0, values_down_c=numbered_values(30)),
        burst_case(),
        Case("200 measurements in a burst", "us", numbered_densities(200), ON_PFI,
             interval_ms=0, extra={"Burst": "1"}, values_down_c=numbered_values(200)),
        target_lock_case(),
        Case("seven black first", "us", SEVEN, ON_SEVEN, layout=2, ini=BLACK_FIRST),
        Case("seven black first without marking", "de", SEVEN, ON_SEVEN, layout=1,
             ini=BLACK_FIRST, notation=1, extra={"CheckBox50": "0"}),
        Case("seven deferred cyan", "us", SEVEN_DEFERRED, ON_SEVEN, interval_ms=400),
        Case("seven date", "us", SEVEN, ON_SEVEN, layout=3, extra={"Datumaus": "1"}),
        Case("seven date and time in rows", "us", SEVEN, ON_SEVEN,
             extra={"Datumaus": "1", "Zeitaus": "1"}),
        Case("seven date and time in columns", "us", SEVEN, ON_SEVEN, layout=1,
             extra={"Datumaus": "1", "Zeitaus": "1"}),
        Case("plate picture with Shift+Insert", "us", PLATE, ON_PLATE, interval_ms=0,
             cells=PLATE_CELLS),
        Case("plate picture with Ctrl+V", "us", PLATE, ON_PLATE, interval_ms=0,
             extra={"CTRLV": "1"}, cells=PLATE_CELLS),
        Case("plate picture with date and time in columns", "us", PLATE, ON_PLATE, layout=1,
             interval_ms=0, extra={"Datumaus": "1", "Zeitaus": "1"}),
    ]
    return table


def mended_cases():
    """Sessions whose records used to type over one another: each value must stand in its
    own cell, several records in a row."""
    date_and_time = {"Datumaus": "1", "Zeitaus": "1"}
    densities = ["K   1.45\r\n", "C   1.38\r\n", "M   1.41\r\n", "Y   0.98\r\n"]
    percent = ["K 50%\r\n", "TCM 25%\r\n", "KD50% 12%\r\n", "C 40%\r\n", "K   1.45\r\n"]
    varnik = VARNIK + ["C   1210M    244Y    102K   2012E     18V    495\r\n"]
    luma = LUMA + ["X 39.500Y 20.100Z  1.400\r\n"]
    lab_cmykrgb = ["L  95.12 a  -1.23 b   2.34\r\n",
                   "C   1.10 M   1.20 Y   1.30 K   1.90 R   0.40 G   0.50 B   0.60\r\n",
                   "L  90.00 a   1.00 b   0.50\r\n"]
    mixed = ["K   1.45\r\n", "L  95.12 a  -1.23 b   2.34\r\n", "K050%012%\r\n", "TCM 25%\r\n",
             "C  1.10   M  1.20   Y  1.30\r\n", "L  90.00 a   1.00 b   0.50\r\n", "KD50% 12%\r\n",
             "0.012\r\n"]
    return [
        Case("mended: time beside the date, layout 0", "us", densities, ON_PFI, 0,
             extra=date_and_time,
             cells={"C2": "1.45", "C3": "1.38", "C4": "1.41", "C5": "0.98"}),
        Case("mended: time beside the date, layout 1", "us", densities, ON_PFI, 1,
             extra=date_and_time,
             cells={"B3": "1.45", "C3": "1.38", "D3": "1.41", "E3": "0.98"}),
        Case("mended: varnik side by side, layout 2", "us", varnik, ON_VARNIK, 2,
             extra={"Datumaus": "1"},
             cells={"C2": "1.234", "C7": "0.500", "E2": "1.180", "E7": "0.510", "G2": "1.210",
                    "G7": "0.495"}),
        Case("mended: luma side by side without marking, layout 2", "us", luma, ON_LUMA, 2,
             extra=dict(date_and_time, CheckBox74="0"),
             cells={"B2": "41.234", "B4": "1.801", "D2": "40.002", "D4": "1.555",
                    "F2": "39.500", "F4": "1.400"}),
        Case("mended: pfi Lab and CMYKRGB side by side, layout 2", "us", lab_cmykrgb, ON_PFI,
             2, extra={"Zeitaus": "1"},
             cells={"C2": "95.12", "C4": "2.34", "E2": "1.10", "E8": "0.60", "G2": "90.00",
                    "G4": "0.50"}),
        Case("mended: percent records across, layout 1", "us", percent, ON_PFI, 1,
             extra={"Zeitaus": "1"},
             cells={"B3": " 50", "C3": " 25", "D3": "50", "D4": "12", "E3": " 40", "F3": "1.45"}),
        Case("mended: percent records without marking, layout 2", "us", percent, ON_PFI, 2,
             extra={"CheckBox73": "0", "Datumaus": "1"},
             cells={"B2": " 50", "B3": " 25", "B4": "50", "C4": "12", "B5": " 40",
                    "B6": "1.45"}),
        Case("mended: pfi kinds mixed without marking, layout 2", "us", mixed, ON_PFI, 2,
             extra=dict(date_and_time, CheckBox73="0", CheckBox59="0"),
             cells={"B2": "1.45", "B3": "95.12", "B5": "2.34", "D3": "050", "E3": "012",
                    "D4": " 25", "D5": "1.10", "F5": "1.30", "D6": "90.00", "F6": "50",
                    "G6": "12", "F7": "0.012", "D8": "0.50"}),
    ]


def cell_index(name):
    """"C2" as (row, column) indexes from 0."""
    letters = name.rstrip("0123456789")
    column = 0
    for letter in letters:
        column = column * 26 + ord(letter) - ord("A") + 1
    return int(name[len(letters):]) - 1, column - 1


def misplaced_values(case, cells):
    found = []
    for name, text in case.cells.items():
        row, column = cell_index(name)
        actual = cells[row][column] if row < len(cells) and column < len(cells[row]) else ""
        if actual != text:
            found.append(f"  {name}: Calc {actual!r}, the value typed there {text!r}")
    return found


def burst_case():
    """100 density records sent at once and typed in a burst."""
    return Case("100 measurements in a burst", "us", numbered_densities(100), ON_PFI,
                interval_ms=0, extra={"Burst": "1"}, values_down_c=numbered_values(100))


def write_records(folder, records):
    path = os.path.join(folder, "records.txt")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write("".join(records))
    return path


def write_settings(folder, case):
    """The case's settings file, where the program looks for it; None without one."""
    if case.ini is None:
        return None
    path = os.path.join(folder, "qorva.ini")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(case.ini)
    return path


def preview(binaries, case, records_path, now, ini=None, images=None):
    """The sheet qorva-replay shows for the case, as rows of cell texts, and the cells its
    preview saw receive a second value. With images, its pictures go to that folder."""
    command = [os.path.join(binaries, "qorva-replay"), "--origin", case.origin,
               "--decimal-separator", case.decimal_separator(),
               "--date-format", DATE_FORMAT, "--time-format", TIME_FORMAT,
               "--now", now.strftime("%Y-%m-%d %H:%M:%S"), "--check-overwrites"]
    if ini:
        command += ["--ini", ini]
    if images:
        command += ["--images", images]
    for assignment in case.assignments():
        command += ["--set", assignment]
    run = subprocess.run(command + [records_path], capture_output=True, text=True,
                         encoding="latin-1")
    if run.returncode not in (0, 1):
        raise RuntimeError(f"qorva-replay failed: {run.stderr.strip()}")
    overwrites = [f"  preview: {line}" for line in run.stderr.splitlines()
                  if " overwritten: " in line]
    return [row for row in csv.reader(io.StringIO(run.stdout))], overwrites


def start_instrument(binaries, folder, records_path, interval_ms):
    """qorva-sim sending the records on a pseudo-terminal behind folder/instrument."""
    line = os.path.join(folder, "instrument")
    sim = subprocess.Popen(
        [os.path.join(binaries, "qorva-sim"), "--from", records_path, "--link", line,
         "--interval", str(interval_ms), "--start-delay", "300"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = time.monotonic() + 10
    while not os.path.lexists(line):
        if time.monotonic() > deadline:
            raise RuntimeError("qorva-sim made no pseudo-terminal")
        time.sleep(0.05)
    return sim, line


def sending_started(sim):
    """Blocks until the instrument sends its first byte; returns that moment."""
    for line in sim.stdout:
        if "sending" in line:
            return time.monotonic()
    raise RuntimeError("qorva-sim ended before sending")


class Typing:
    """qorva-sim sending a records file on a pseudo-terminal, and qorva --headless reading
    it in a folder of its own and typing through the desktop's port into the focused
    window."""

    def __init__(self, binaries, display, case, folder, records_path):
        self.sim, self.line = start_instrument(binaries, folder, records_path, case.interval_ms)
        command = [os.path.join(binaries, "qorva"), "--headless", "--keys", display.keys,
                   "--port", self.line]
        if case.target:
            command += ["--target", case.target]
        for assignment in case.assignments():
            command += ["--set", assignment]
        self.log = open(os.path.join(folder, "qorva.log"), "w")
        self.qorva = subprocess.Popen(command, cwd=folder, stdout=self.log, stderr=self.log,
                                      env=dict(display.env, LC_ALL="C.UTF-8"))

    def sending_started(self):
        return sending_started(self.sim)

    def close(self):
        """Ends qorva as Ctrl+C does; its exit code, 0 when it closed cleanly."""
        stop(self.sim)
        stop(self.qorva, grace=10)
        self.log.close()
        return self.qorva.returncode


TIME_CELL = re.compile(r"^\d\d:\d\d:\d\d$")
PICTURE_CELL = re.compile(r"^\[picture \d+x\d+\]$")


def same_cell(expected, actual, case, window):
    """Whether Calc's cell shows what the preview shows. Times differ by the seconds of the
    run: a time cell must lie within the run. In cells with the standard format Calc reads
    numbers itself, so those compare by value."""
    if isinstance(actual, float):
        try:
            return abs(float(expected.replace(case.decimal_separator(), ".")) - actual) < 1e-9
        except ValueError:
            return False
    if PICTURE_CELL.match(expected):
        return actual == ""  # the picture lies over its cell, which stays empty
    if TIME_CELL.match(expected) and TIME_CELL.match(actual):
        start, end = window
        return start.strftime("%H:%M:%S") <= actual <= end.strftime("%H:%M:%S")
    return expected == actual


def differences(expected, actual, case, window):
    found = []
    for r, row in enumerate(actual):
        for c, cell in enumerate(row):
            want = expected[r][c] if r < len(expected) and c < len(expected[r]) else ""
            if not same_cell(want, cell, case, window):
                found.append(f"  {column_name(c + 1)}{r + 1}: Calc {cell!r}, preview {want!r}")
    return found


# Cells may stay as they are this long while the program types: a row of cursor moves back
# to the first column, each with its wait, commits no cell.
STALL_SECONDS = 10


def settle(calc, expected, case, window_start, timeout):
    """Reads the cells until they match the preview, or until they stop changing; returns
    the last reading and the moment it was taken."""
    rows, columns = len(expected) + 2, max(map(len, expected), default=0) + 2
    last, since, deadline = None, time.monotonic(), time.monotonic() + timeout
    while time.monotonic() < deadline:
        cells = calc.cells(rows, columns)
        now = time.monotonic()
        window = (window_start, datetime.datetime.now())
        if not differences(expected, cells, case, window):
            return cells, now
        if cells != last:
            last, since = cells, now
        elif now - since > STALL_SECONDS:
            break
        time.sleep(0.2)
    return last, time.monotonic()


def picture_cells(expected):
    return [f"{column_name(c + 1)}{r + 1}" for r, row in enumerate(expected)
            for c, cell in enumerate(row) if PICTURE_CELL.match(cell)]


def picture_problems(calc, display, case, expected, images, first_byte):
    """What differs between the graphic objects on the sheet and the preview's pictures,
    and the seconds from the first byte until the last of them was on the sheet. A caption
    with the time holds the seconds of its own run: then the 16 caption rows are left out."""
    first_row = 16 if case.extra.get("Zeitaus") == "1" else 0
    wanted = picture_cells(expected)
    deadline, found = time.monotonic() + 20, []
    while time.monotonic() < deadline:
        dialog = display.dialog()
        if dialog:
            display.close_dialog()
            return [f"  Calc opened a dialog: {dialog!r}"], None
        if calc.sheet.DrawPage.Count >= len(wanted):
            break
        time.sleep(0.05)
    arrived = time.monotonic() - first_byte
    found = calc.pictures()
    if len(found) != len(wanted):
        return [f"  {len(found)} graphic objects on the sheet, the preview pasted "
                f"{len(wanted)}"], None
    problems = []
    for number, ((cell, size, pixels), want) in enumerate(zip(found, wanted), 1):
        with open(os.path.join(images, f"picture-{number:04d}.png"), "rb") as f:
            program = read_png(f.read())
        if cell != want:
            problems.append(f"  picture {number} anchored at {cell}, the preview pasted it "
                            f"at {want}")
        if size != (384, 296):
            problems.append(f"  picture {number} is {size[0]} x {size[1]} pixels")
        elif pixels[first_row:] != program[first_row:]:
            wrong = sum(a != b for r, p in zip(pixels[first_row:], program[first_row:])
                        for a, b in zip(r, p))
            problems.append(f"  picture {number}: {wrong} pixels differ from the program's")
    return problems, arrived


# The longest wait after a cursor move the program gives any application.
LONGEST_MOVE_WAIT_MS = 300


def typing_seconds(case):
    """About how long the program takes to type the case's records."""
    # Without bursts the program takes one queued record per 100 ms tick.
    seconds = len(case.records) * max(case.interval_ms, 100) / 1000
    # A record takes up to a dozen cursor moves (a seven-colour record's values and the way
    # back), each followed by the wait Calc needs.
    move_wait_ms = 0 if case.ini and NO_MOVE_WAIT in case.ini else LONGEST_MOVE_WAIT_MS
    return seconds + len(case.records) * 12 * move_wait_ms / 1000


def run_case(binaries, display, calc, case):
    """What differs between Calc and the preview, and the seconds from the first byte on
    the line until the cells were read in their final state."""
    folder = tempfile.mkdtemp(prefix="qorva-e2e-")
    try:
        records = write_records(folder, case.records)
        ini = write_settings(folder, case)
        calc.prepare(case.origin, case.text_cells)
        display.focus(calc)
        start = datetime.datetime.now().replace(microsecond=0)
        images = os.path.join(folder, "pictures")
        expected, overwrites = preview(binaries, case, records, start, ini, images)
        typing = Typing(binaries, display, case, folder, records)
        problems = []
        try:
            first_byte = typing.sending_started()
            if case.interlude:
                problems += case.interlude(display, calc)
            if picture_cells(expected):
                found, arrived = picture_problems(calc, display, case, expected, images,
                                                  first_byte)
                problems += found
                if arrived is not None:
                    print(f"     pictures on the sheet {arrived:.2f} s after the first byte",
                          flush=True)
            cells, done = settle(calc, expected, case, start, timeout=60 + typing_seconds(case))
        finally:
            code = typing.close()
        dialog = display.dialog()
        if dialog:
            display.close_dialog()
            problems.append(f"  Calc opened a dialog: {dialog!r}")
        problems += overwrites + differences(expected, cells, case,
                                             (start, datetime.datetime.now()))
        problems += misplaced_values(case, cells)
        if case.values_down_c:
            column = [row[2] for row in cells[1:]][:len(case.values_down_c) + 1]
            if column != case.values_down_c + [""]:
                problems.append(f"  column C from C2 is not the values in sending order: {column}")
        if code != 0:
            with open(os.path.join(folder, "qorva.log")) as log:
                problems.append(f"  qorva ended with {code}: {log.read().strip()}")
        return problems, done - first_byte
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# The cases that run on Calc's GTK 3 toolkit, as desktops run it, with the program's
# default settings: every layout, records in every family's order, at once and in a burst,
# and the target lock. The others run on Calc's plain X11 toolkit, which takes a cursor move
# at once, with no wait after the moves, so that the whole table stays within minutes.
GTK3_CASES = ["pfi layout 0", "pfi layout 1", "pfi layout 2", "pfi layout 3", "four layout 1",
              "seven layout 2", "varnik layout 0", "pfi notation 1 de keymap",
              "mended: pfi kinds mixed without marking, layout 2",
              "30 measurements sent at once", "200 measurements in a burst",
              "target lock: Writer takes the focus in a burst"]
NO_MOVE_WAIT = "[keys]\r\nMoveWait=0\r\n"


def toolkit_cases():
    """Every case, on the toolkit it runs on."""
    table = cases()
    for case in table:
        if case.name not in GTK3_CASES:
            case.toolkit = "gen"
            case.ini = (case.ini or "") + NO_MOVE_WAIT
    return table


def run_tests(binaries, only):
    chosen = [case for case in toolkit_cases() if only is None or only in case.name]
    failures = 0
    for toolkit in ("gtk3", "gen"):
        for keymap, locale in KEYMAPS.items():
            group = [case for case in chosen if case.keymap == keymap and case.toolkit == toolkit]
            if group:
                failures += run_session(
                    binaries, lambda keymap=keymap, toolkit=toolkit: Display(keymap, toolkit),
                    locale, group)
    print(f"Calc end-to-end: {len(chosen) - failures} of {len(chosen)} cases agree with the "
          "sheet preview")
    return 1 if failures else 0


# The cases that run under Wayland as well: every layout, the three notations, markings on
# and off, date and time, many records in order and at once. The compositor is set to a
# German layout throughout: the port's own keymap must decide what arrives. Calc runs with
# the US locale, so the numeric-pad Decimal types "." in every case.
WAYLAND_CASES = ["pfi layout 0", "pfi layout 1", "pfi layout 2", "pfi layout 3",
                 "pfi notation 0 us keymap", "pfi notation 1 us keymap",
                 "pfi notation 2 us keymap", "pfi date and time us keymap",
                 "four without marking de keymap", "pfi without marking",
                 "30 measurements sent at once", "200 measurements in a burst"]
WAYLAND_LAYOUT = "de"


def wayland_cases():
    chosen = [case for case in cases() if case.name in WAYLAND_CASES]
    for case in chosen:
        case.keymap = "us"  # the decimal key of Calc's locale
    return chosen


def start_session(make_display, locale, before_calc=lambda display: None):
    """A display and Calc on it with its new sheet focused; before_calc runs on the display
    first. A start that hangs or shows a dialog is stopped and tried once more; the second
    failure ends the test with the reason."""
    for attempt in (1, 2):
        display, calc = None, None
        try:
            display = make_display()
            before_calc(display)
            calc = Calc(display, locale)
            display.focus(calc)
            dialog = display.dialog()
            if dialog:
                raise StartFailed(f"Calc opened a dialog at start: {dialog!r}")
            return display, calc
        except Exception as error:
            if calc:
                calc.close()
            if display:
                display.close()
            if attempt == 2 or not isinstance(error, StartFailed):
                raise
            print(f"start {attempt} of 2 failed: {error}", flush=True)


# Beyond its typing time a case may take this long before Calc counts as hung.
CASE_MARGIN_SECONDS = 120


def run_session(binaries, make_display, locale, group):
    """Runs the cases in one Calc session on a display of its own; the number that failed.
    A Calc that stops answering fails the case it hung in and every case after it."""
    display, calc = start_session(make_display, locale)
    failures = 0
    try:
        for number, case in enumerate(group):
            began = time.monotonic()
            limit = CASE_MARGIN_SECONDS + 2 * typing_seconds(case)
            with Deadline(limit, calc.kill) as deadline:
                try:
                    problems, _ = run_case(binaries, display, calc, case)
                except Exception as error:
                    if not deadline.expired:
                        raise
                    problems = [f"  Calc stopped answering: no result within {limit:.0f} s "
                                f"({error})"]
            verdict = "FAIL" if problems else "ok  "
            print(f"{verdict} {case.name} ({time.monotonic() - began:.1f} s)", flush=True)
            for problem in problems[:20]:
                print(problem, flush=True)
            failures += bool(problems)
            if deadline.expired:
                return failures + len(group) - number - 1
    finally:
        calc.close()
        display.close()
    return failures


def run_wayland_tests(binaries, only):
    chosen = [case for case in wayland_cases() if only is None or only in case.name]
    failures = (run_session(binaries, lambda: Sway(WAYLAND_LAYOUT), "en-US", chosen)
                if chosen else 0)
    print(f"Calc end-to-end under Wayland: {len(chosen) - failures} of {len(chosen)} cases "
          "agree with the sheet preview")
    return 1 if failures else 0


def focus_taken_by_writer(display, calc):
    """Once Calc shows the first values, a Writer document takes the focus, as a second
    application would, for a few seconds; then Calc has it again. The problems: any text
    typed into Writer."""
    deadline = time.monotonic() + 60
    while not calc.cells(3, 3)[1][2] and time.monotonic() < deadline:
        time.sleep(0.05)
    writer = calc.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    try:
        time.sleep(4)
        typed = writer.Text.getString()
        display.focus(calc)
        typed += writer.Text.getString()
    finally:
        writer.setModified(False)
        writer.close(True)
    display.focus(calc)
    return [f"  typed into Writer while it had the focus: {typed!r}"] if typed else []


def target_lock_case():
    """With Calc as the target, records sent at once wait while another application has the
    focus and are typed into Calc once it has the focus again."""
    return Case("target lock: Writer takes the focus in a burst", "us", numbered_densities(60),
                ON_PFI, interval_ms=0, extra={"Burst": "1"}, values_down_c=numbered_values(60),
                target="libreoffice-calc", interlude=focus_taken_by_writer)


def xdotool_loop(binaries, display, calc, records):
    """The loop a Linux user would write instead: read a line from the instrument, then
    xdotool types the marking, Tab, the value and Return. The seconds from the first byte
    to the last right cell, or None with the differences when a cell is wrong."""
    folder = tempfile.mkdtemp(prefix="qorva-xdotool-")
    try:
        records_path = write_records(folder, records)
        calc.prepare("B2", True)
        display.focus(calc)
        expected = [[""] * 3] + [["", r[0].lower(), r[1:].strip()] for r in records]
        sim, line = start_instrument(binaries, folder, records_path, 0)
        fd = os.open(line, os.O_RDONLY | os.O_NOCTTY)
        try:
            tty.setraw(fd, termios.TCSANOW)
            first_byte = sending_started(sim)
            pending, typed = b"", 0
            while typed < len(records):
                pending += os.read(fd, 4096)
                while b"\n" in pending:
                    text, pending = pending.split(b"\n", 1)
                    text = text.decode("latin-1").rstrip("\r")
                    for command in (["type", text[0].lower()], ["key", "Tab"],
                                    ["type", text[1:].strip()], ["key", "Return"]):
                        subprocess.run(["xdotool"] + command, env=display.env, check=True)
                    typed += 1
        finally:
            os.close(fd)
            stop(sim)
        case = Case("xdotool", "us", records, {})
        cells, done = settle(calc, expected, case, datetime.datetime.now(), timeout=60)
        problems = differences(expected, cells, case, (datetime.datetime.now(),) * 2)
        return (None, problems) if problems else (done - first_byte, [])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def port_benchmark(binaries, display, figures):
    """The port's cost per key event on the display, before Calc is there to take the keys."""
    figures.append(subprocess.run([os.path.join(binaries, "qorva-bench"), "--" + display.keys],
                                  env=display.env, check=True, capture_output=True,
                                  text=True, timeout=120).stdout.strip())


def run_benchmark(binaries):
    figures = []
    display, calc = start_session(lambda: Display("us"), "en-US",
                                  lambda display: port_benchmark(binaries, display, figures))
    try:
        records = numbered_densities(100)
        times = {}
        for name, case in (("qorva at the default pace",
                            Case("paced", "us", records, ON_PFI, interval_ms=0)),
                           ("qorva with bursts on", burst_case())):
            problems, seconds = run_case(binaries, display, calc, case)
            if problems:
                print(f"{name}: Calc does not show the 100 records as the preview does:")
                print("\n".join(problems[:20]))
                return 1
            times[name] = seconds
        seconds, problems = xdotool_loop(binaries, display, calc, records)
        if problems:
            print("the xdotool loop left wrong cells:")
            print("\n".join(problems[:20]))
            return 1
        times["the xdotool loop"] = seconds
        print("100 PFI records sent at once, first byte on the line to the last right cell in "
              "Calc (cells read back every 0.2 s):")
        loop_time = times["the xdotool loop"]
        for name, seconds in times.items():
            print(f"  {name}: {seconds:.2f} s ({seconds / loop_time:.2f} of the xdotool loop)")
        print(figures[-1])
        return 0
    finally:
        calc.close()
        display.close()


def run_wayland_benchmark(binaries):
    """100 PFI records sent at once into Calc under headless sway, at the default pace and
    with bursts on, and the Wayland port's cost per key event."""
    figures = []
    sway, calc = start_session(lambda: Sway(WAYLAND_LAYOUT), "en-US",
                               lambda display: port_benchmark(binaries, display, figures))
    try:
        records = numbered_densities(100)
        print("100 PFI records sent at once into Calc under Wayland, first byte on the line to "
              "the last right cell, with the default settings:")
        for name, case in (("qorva at the default pace",
                            Case("paced", "us", records, ON_PFI, interval_ms=0)),
                           ("qorva with bursts on", burst_case())):
            problems, seconds = run_case(binaries, sway, calc, case)
            if problems:
                print(f"{name}: Calc does not show the 100 records as the preview does:")
                print("\n".join(problems[:20]))
                return 1
            print(f"  {name}: {seconds:.2f} s")
        print(figures[-1])
        return 0
    finally:
        calc.close()
        sway.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="folder with qorva, qorva-sim, qorva-replay")
    parser.add_argument("--only", help="run only the cases whose name contains this text")
    parser.add_argument("--bench", action="store_true", help="print the Calc typing benchmark")
    parser.add_argument("--wayland", action="store_true",
                        help="type through the Wayland port into Calc under headless sway")
    args = parser.parse_args()
    binaries = os.path.abspath(args.bin)
    missing = (missing_wayland_prerequisite(binaries) if args.wayland else
               missing_prerequisite())
    if missing:
        # In CI this test must run: a missing piece there is a broken set-up, not a skip.
        if os.environ.get("CI"):
            print(f"calc_e2e: cannot run in CI: {missing}", file=sys.stderr)
            return 1
        print(f"calc_e2e: skipped: {missing}")
        return SKIPPED
    if args.bench:
        return run_wayland_benchmark(binaries) if args.wayland else run_benchmark(binaries)
    return run_wayland_tests(binaries, args.only) if args.wayland else run_tests(binaries,
                                                                                  args.only)


def missing_prerequisite():
    """What this machine lacks to run the test, or None."""
    if UNO_MISSING:
        return UNO_MISSING
    programs = ["Xvfb", "soffice", "setxkbmap", "xdotool"]
    for program in programs:
        if shutil.which(program) is None:
            return f"{program} is not installed (scripts/setup.sh --with-calc installs it)"
    return None


def missing_wayland_prerequisite(binaries):
    """What this machine or build lacks to run the Wayland test, or None."""
    if UNO_MISSING:
        return UNO_MISSING
    programs = ["sway", "swaymsg", "soffice"] + (["setpriv"] if os.geteuid() == 0 else [])
    for program in programs:
        if shutil.which(program) is None:
            return f"{program} is not installed (scripts/setup.sh --with-calc installs it)"
    if not glob.glob("/usr/lib/libreoffice/program/libvclplug_gtk3lo.so"):
        return "LibreOffice has no GTK 3 toolkit (scripts/setup.sh --with-calc installs it)"
    run = subprocess.run([os.path.join(binaries, "qorva"), "--help"], capture_output=True,
                         text=True)
    if "wayland" not in run.stdout:
        return "this build has no Wayland port (QORVA_WAYLAND)"
    return None


if __name__ == "__main__":
    sys.exit(main())
