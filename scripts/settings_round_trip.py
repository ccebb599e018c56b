#!/usr/bin/env python3
"""qorva.ini written by the Windows build (under Wine) is read by the Linux build, and the
other way round: each build's headless program stores a page and the German notation at
Ctrl+C, and the other build's replay types a record with them.

Usage: settings_round_trip.py LINUX_BIN_DIR WINDOWS_BIN_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

RECORDS = b"0.512\r\nK 12%\r\n"
EXPECTED = 'n,"0,512"\nk, 12\n'  # page Blatt5, the German notation


def store_settings(command, folder):
    """Runs the headless program until it says it runs, then ends it with Ctrl+C."""
    program = subprocess.Popen(
        command + ["--headless", "--keys", "trace", "--set", "densito=Blatt5", "--set",
                   "Notation=1"],
        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    said = []
    for line in iter(program.stderr.readline, b""):
        said.append(line.decode(errors="replace"))
        if "Ctrl+C ends" in said[-1]:
            program.send_signal(signal.SIGINT)
            break
    said.append(program.communicate(timeout=60)[1].decode(errors="replace"))
    if program.returncode != 0:
        sys.exit("%s ended with %d:\n%s" % (command, program.returncode, "".join(said)))
    return os.path.join(folder, "qorva.ini")


def replayed(command, ini):
    run = subprocess.run(command + ["--ini", ini, "--set", "Manufacturer=ThirdParty"],
                         input=RECORDS, capture_output=True, check=False)
    return run.stdout.decode(errors="replace").replace("\r\n", "\n")


def main():
    linux, windows = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    builds = {
        "Linux": ([os.path.join(linux, "qorva")], [os.path.join(linux, "qorva-replay")]),
        "Windows": (["wine", os.path.join(windows, "qorva.exe")],
                    ["wine", os.path.join(windows, "qorva-replay.exe")]),
    }
    failed = False
    for writer, reader in (("Windows", "Linux"), ("Linux", "Windows")):
        folder = tempfile.mkdtemp(prefix="qorva-round-trip-")
        ini = store_settings(builds[writer][0], folder)
        typed = replayed(builds[reader][1], ini)
        if typed != EXPECTED:
            print("the %s build's qorva.ini, replayed by the %s build: %r, not %r" %
                  (writer, reader, typed, EXPECTED))
            failed = True
        else:
            print("qorva.ini written by the %s build is read by the %s build" % (writer, reader))
        shutil.rmtree(folder)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
