#!/usr/bin/env python3
"""The Windows build types into a Win32 window under Wine on Xvfb as its key trace says:
the headless program reads a record from a COM port Wine maps to a pseudo-terminal and
types it through SendInput into a small window that keeps every character it gets, on a
US and on a German layout (the pad's Decimal key types the layout's decimal sign).

Usage: typed_into_window.py QORVA_EXE KEY_WINDOW_EXE
(WINEPREFIX names the prefix; exits 77 without Xvfb or setxkbmap)
"""
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import time
import tty

from headless_com import PORT, map_port, wait_for

DISPLAY = ":73"
# The record, and what each layout's window must receive from it: the page's letter, then
# the value with the layout's decimal sign from the pad's Decimal key.
RECORD = b"0.012\r\n"
EXPECTED = {"us": "n0.012", "de": "n0,012"}


def received_within(path, text, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(path, encoding="utf-8", errors="replace") as kept:
            got = kept.read()
        if len(got) >= len(text):
            return got
        time.sleep(0.1)
    return got


def type_on_layout(qorva, key_window, prefix, layout, folder):
    subprocess.run(["setxkbmap", "-display", DISPLAY, layout], check=True)
    kept = os.path.join(folder, "received-%s.txt" % layout)
    window = subprocess.Popen(["wine", key_window, kept], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    wait_for(window.stdout, "ready")
    instrument, program_end = pty.openpty()
    tty.setraw(instrument)
    map_port(prefix, os.ttyname(program_end))
    program = subprocess.Popen(
        ["wine", qorva, "--headless", "--keys", "win32", "--port", PORT.upper(), "--set",
         "Manufacturer=ThirdParty", "--set", "densito=Blatt5"],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        wait_for(program.stderr, "Connected (COM9)")
        os.write(instrument, RECORD)
        return received_within(kept, EXPECTED[layout], 20)
    finally:
        program.kill()
        window.kill()
        program.wait()
        window.wait()
        os.close(instrument)
        os.close(program_end)


def main():
    qorva, key_window = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("setxkbmap"):
        print("Xvfb and setxkbmap are needed")
        sys.exit(77)
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    server = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = DISPLAY
    folder = tempfile.mkdtemp(prefix="qorva-typed-")
    failed = []
    try:
        time.sleep(1)
        for layout, expected in EXPECTED.items():
            got = type_on_layout(qorva, key_window, prefix, layout, folder)
            if got != expected:
                failed.append("%s layout: the window got %r, not %r" % (layout, got, expected))
            else:
                print("%s layout: the window got %r" % (layout, got))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder)
    if failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
