#!/usr/bin/env python3
"""Drives the headless program with many generated key scripts.

Each script is a random mix of typed commands (keywords from the command
tables in src/control/, with plain, absurd and empty arguments), runs with
random run keys, pauses with the pause and cursor keys, and waits; each runs
in a fresh folder of its own with a time limit, on one of the generated
inputs or a small WAV file. A run counts as a fault when the program is
killed by the limit, exits non-zero (a bad --input is not generated), prints
a sanitizer report, or leaves an empty file behind. Faults are written as
JSON lines (the key script, the input, the end of stderr) and their folders
are kept; build the program with -DVELKA_SANITIZE=ON to see the reports.

Usage: scripts/key_sweep.py VELKA COUNT [--seed N] [--jobs N] [--out FILE]
"""
import argparse
import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
# Commands that hand the line to a host shell or an editor are left out.
HOST_COMMANDS = {"SHELL", "RUN", "EDIT", "TALK", "CDPLAY", "HELP"}
ARGUMENTS = ["", "0", "1", "2", "3", "-1", "16", "99999999", "-99999", "1,2", "3,10000,200", "ON", "OFF",
             "X.WAV", "A.DAT", "LAST", "11", "0.5", "abc", ",,,", "1e9", "1e20", "C:\\NOPE\\X", "65535", "4096", '"']
FOCUS = ["FFT 512", "FFT 64", "FFT 2048", "OVL 3", "DISPLAY 0", "DISPLAY 1", "DISPLAY 2", "STRIP 3", "VERTI 16",
         "S16", "W", "PACK 2", "DECIMATE 3", "TRACK 1", "ENVEMODE 3", "ENVEP 2", "REC ON", "RECMODE 0", "RECMODE 1",
         "RECSIZE 1", "TRIGGER 1", "TRIGMODE 2,10000,200", "TRIGACTION 1{ENTER}EV.DAT", "L 11", "SAVE A",
         "SAVEWAV B", "BLOCK 512", "BLOCK 4096", "M44", "M08", "GAINUP 256", "OFFSET ON", "LIN", "NYQ",
         "XSIZE 10", "SYNTH 1000", "TEXT hello", "DEF"]
RUN_KEYS = list("+-LOCZMTREP 0123456789QS") + ["{ENTER}", "{ESC}", "{SPACE}"]
PAUSE_KEYS = (list("CLHVTSG Q") + ["{UP}", "{DOWN}", "{LEFT}", "{RIGHT}", "{CTRL-RIGHT}", "{CTRL-LEFT}"] +
              ["{F%d}" % n for n in range(1, 11)] + ["{ENTER}", "{ESC}", "NAME{ENTER}", "A B C{ENTER}"])
INPUTS = ["tone:1000", "tone:3", "tone:22050", "noise", "sweep", "file:IN.WAV"]


def keywords():
    folder = os.path.join(HERE, "..", "src", "control")
    found = set()
    for name in os.listdir(folder):
        if "commands" in name or name == "program_keywords.cpp":
            with open(os.path.join(folder, name), encoding="latin1") as source:
                found |= set(re.findall(r'"([A-Z][A-Z0-9]*)"', source.read()))
    return sorted(found - HOST_COMMANDS)


def wait(r):
    return "{WAIT %s}" % r.choice(["0", "0.1", "0.5", "1", "2", "3.7"])


def run_keys(r):
    keys = ""
    for _ in range(r.randint(1, 25)):
        c = r.random()
        if c < 0.15:
            keys += wait(r)
        elif c < 0.3:
            keys += "P" + "".join(r.choice(PAUSE_KEYS) if r.random() > 0.1 else wait(r) for _ in range(r.randint(0, 12)))
        else:
            keys += r.choice(RUN_KEYS)
    return keys


def key_script(r, words):
    keys = "{ENTER}"
    for _ in range(r.randint(1, 14)):
        c = r.random()
        if c < 0.25:
            keys += r.choice(["GO", "OK"]) + "{ENTER}" + run_keys(r)
        elif c < 0.3:
            keys += "%s %s{ENTER}%s{ENTER}%s{ENTER}" % (r.choice(["PLAYFILE", "PLAYLAST", "SYNTH", "PLAY"]),
                                                     r.choice(ARGUMENTS), r.choice(["-1", "0", "1", "", "99"]),
                                                     r.choice(["0", "", "5", "-3", "1e20"])) + run_keys(r)
        elif r.random() < 0.5:
            keys += r.choice(FOCUS) + "{ENTER}"
        else:
            argument = " ".join(r.choice(ARGUMENTS) for _ in range(r.randint(0, 2)))
            keys += r.choice(words) + (" " + argument if argument else "") + "{ENTER}"
            if r.random() < 0.3:
                keys += r.choice(ARGUMENTS) + "{ENTER}"
    if r.random() < 0.7:
        keys += "QUIT{ENTER}"
    return keys


def sine_wav(path):
    data = b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.1))) for i in range(32000))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 1, 32000, 64000,
                         2, 16, b"data", len(data))
    with open(path, "wb") as out:
        out.write(header + data)


def main():
    options = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    options.add_argument("velka")
    options.add_argument("count", type=int)
    options.add_argument("--seed", type=int, default=1)
    options.add_argument("--jobs", type=int, default=4)
    options.add_argument("--seconds", type=int, default=60)
    options.add_argument("--out", default="key_sweep_faults.jsonl")
    args = options.parse_args()
    velka = os.path.abspath(args.velka)
    words = keywords()
    root = tempfile.mkdtemp(prefix="key_sweep_")
    wav = os.path.join(root, "IN.WAV")
    sine_wav(wav)
    env = {k: v for k, v in os.environ.items() if k != "BLASTER"}
    env.update(ASAN_OPTIONS="detect_leaks=1:abort_on_error=1", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1",
               EDITOR="/bin/true", VISUAL="/bin/true", PAGER="/bin/true")

    def one(i):
        r = random.Random(args.seed * 1000003 + i)
        keys, source = key_script(r, words), r.choice(INPUTS)
        folder = tempfile.mkdtemp(dir=root)
        shutil.copy(wav, folder)
        with open(os.path.join(folder, "keys.txt"), "w", encoding="utf-8") as out:
            out.write(keys)
        run = subprocess.run(["timeout", "-k", "5", str(args.seconds), velka, "--headless", "--input", source,
                              "--keys", "@keys.txt", "--transcript", "transcript.txt"], cwd=folder, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        errors = run.stderr.decode("latin1")
        empty = [name for name in os.listdir(folder) if name != "transcript.txt"
                 and os.path.isfile(os.path.join(folder, name)) and os.path.getsize(os.path.join(folder, name)) == 0]
        fault = run.returncode != 0 or "runtime error" in errors or "Sanitizer" in errors or empty
        if not fault:
            shutil.rmtree(folder)
            return None
        return {"script": i, "status": run.returncode, "input": source, "keys": keys, "empty_files": empty,
                "stderr": errors[-3000:], "folder": folder}

    faults = 0
    with ThreadPoolExecutor(args.jobs) as pool, open(args.out, "w", encoding="utf-8") as out:
        for fault in pool.map(one, range(args.count)):
            if fault is not None:
                faults += 1
                out.write(json.dumps(fault) + "\n")
                out.flush()
    print("%d scripts, %d faults (%s)" % (args.count, faults, args.out))
    if faults == 0:
        shutil.rmtree(root)
    return 1 if faults else 0


if __name__ == "__main__":
    raise SystemExit(main())
