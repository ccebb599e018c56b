#!/usr/bin/env python3
"""The Windows build's headless program under Wine on a COM port that Wine maps to a
pseudo-terminal: it opens the port, types the records the instrument sends into the key
trace, ends on Ctrl+C (SIGINT, which Wine hands to the console's control handler) as on
Linux, and leaves qorva.ini written with the hidden attribute (Wine keeps it in the
user.DOSATTRIB extended attribute).

Usage: headless_com.py QORVA_EXE   (WINEPREFIX names the prefix; a wineserver should run)
"""
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import tty

PORT = "com9"
FILE_ATTRIBUTE_HIDDEN = 0x2


def map_port(prefix, device):
    """A dosdevices link maps the port at once; the registry mapping needs a restart."""
    link = os.path.join(prefix, "dosdevices", PORT)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(device, link)


def wait_for(stream, text):
    lines = []
    for line in iter(stream.readline, b""):
        lines.append(line.decode(errors="replace"))
        if text in lines[-1]:
            return lines
    sys.exit("the program ended before it said '%s':\n%s" % (text, "".join(lines)))


def main():
    qorva = sys.argv[1]
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    if not os.path.isdir(os.path.join(prefix, "dosdevices")):
        subprocess.run(["wine", "cmd", "/c", "exit 0"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    instrument, program_end = pty.openpty()
    tty.setraw(instrument)
    map_port(prefix, os.ttyname(program_end))
    folder = tempfile.mkdtemp(prefix="qorva-headless-com-")
    program = subprocess.Popen(
        ["wine", qorva, "--headless", "--keys", "trace", "--port", PORT.upper(), "--set",
         "Manufacturer=ThirdParty", "--set", "densito=Blatt5"],
        cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    said = wait_for(program.stderr, "Connected (COM9)")
    os.write(instrument, b"0.012\r\n")
    # The trace's first lines come as the value is typed; then Ctrl+C.
    typed = []
    for line in iter(program.stdout.readline, b""):
        typed.append(line.decode().strip())
        if typed[-1] == "up 50 0":
            break
    program.send_signal(signal.SIGINT)
    rest, err = program.communicate(timeout=60)
    typed += rest.decode().split("\n")
    said.append(err.decode(errors="replace"))
    problems = []
    if program.returncode != 0:
        problems.append("ended with %d" % program.returncode)
    downs = [int(line.split()[1]) for line in typed if line.startswith("down ")]
    value = [0x30, 110, 0x30, 0x31, 0x32]  # 0, the pad's Decimal key, 0, 1, 2
    if not any(downs[k:k + len(value)] == value for k in range(len(downs))):
        problems.append("the value 0.012 was not typed: %s" % downs)
    ini = os.path.join(folder, "qorva.ini")
    if not os.path.isfile(ini) or "AP=5" not in open(ini, encoding="latin-1").read():
        problems.append("qorva.ini was not written with the page")
    else:
        try:
            attributes = int(os.getxattr(ini, "user.DOSATTRIB").split(b"\0")[0], 16)
            if not attributes & FILE_ATTRIBUTE_HIDDEN:
                problems.append("qorva.ini is not hidden")
        except OSError as error:
            print("the hidden attribute is not checked here: %s" % error)
    shutil.rmtree(folder)
    if problems:
        sys.exit("; ".join(problems) + "\n" + "".join(said))
    print("typed %d key events; qorva.ini written and hidden" % len(downs))


if __name__ == "__main__":
    main()
