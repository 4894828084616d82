#!/usr/bin/env python3
"""Kills the velmora command at random moments while it buys coin packs, many times over
on one store, and tallies what became of every purchase.

    scripts/purchase_kill_tally.py [--trials 200] [--velmora build/bin/velmora] [--seed 1]

Each trial plays tests/app/scripts/buy-loop.txt and is killed (SIGKILL) after a random
time; a short play then lets the game pay out what was left owned. At the end every
purchase the game was told of (a purchaseSucceeded in a trace) must be granted exactly
once, no order id given twice, and the coins must be 100000 for each granted pack. The
tally is printed; the exit status is 1 when any of that does not hold."""

import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACK = 100000


def run(velmora, args, cwd, env):
    return subprocess.run([velmora] + args, cwd=cwd, env=env, capture_output=True, text=True)


def delivered_in(path):
    ids = []
    if not os.path.exists(path):
        return ids
    with open(path) as f:
        lines = f.read().split("\n")
    # A kill in the middle of a frame's write leaves that frame's last line cut short.
    if lines and not lines[-1].endswith("}"):
        lines.pop()
    for line in lines:
        if line:
            e = json.loads(line)
            if e.get("ev") == "billing" and e.get("event") == "purchaseSucceeded":
                ids.append(e["detail"])
    return ids


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--trials", type=int, default=200)
    p.add_argument("--velmora", default=os.path.join(ROOT, "build", "bin", "velmora"))
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-ms", type=int, default=600, help="kills come 20 ms to this long after the start")
    a = p.parse_args()
    velmora = os.path.abspath(a.velmora)
    script = os.path.join(ROOT, "tests", "app", "scripts", "buy-loop.txt")
    settle = os.path.join(ROOT, "tests", "app", "scripts", "settle.txt")
    rng = random.Random(a.seed)
    with tempfile.TemporaryDirectory(prefix="velmora-kills-") as d:
        env = {"HOME": d, "XDG_DATA_HOME": d, "PATH": os.environ.get("PATH", "")}
        store = os.path.join(d, "prefs.sqlite")
        if run(velmora, ["prefs", "--prefs", store, "set", "something", "text", "false"], d, env).returncode:
            sys.exit("could not make the store")
        delivered = []
        killed = 0
        left_owned = 0
        failures = 0
        for trial in range(a.trials):
            trace = os.path.join(d, "kill.jsonl")
            # A kill before the play opens its trace must not find the last trial's.
            if os.path.exists(trace):
                os.remove(trace)
            proc = subprocess.Popen([velmora, "--seconds", "400", "--script", script, "--prefs", store, "--trace",
                                     trace], cwd=d, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.02, a.max_ms / 1000))
            proc.send_signal(signal.SIGKILL)
            if proc.wait() == -signal.SIGKILL:
                killed += 1
            delivered += delivered_in(trace)
            s = run(velmora, ["--seconds", "10", "--script", settle, "--prefs", store, "--trace",
                              os.path.join(d, "settle.jsonl")], d, env)
            if s.returncode:
                failures += 1
                print(f"trial {trial}: the settling play failed: {s.stderr.strip()}", file=sys.stderr)
            delivered += delivered_in(os.path.join(d, "settle.jsonl"))
            with open(store + ".sandbox.json") as f:
                left_owned += len(json.load(f)["billing"]["owned"])
        listing = json.loads(run(velmora, ["prefs", "--prefs", store, "list", "--json"], d, env).stdout)
        entries = {e["key"]: e["value"] for e in listing}
        granted = Counter(g.split("|")[0] for g in entries.get("grantedPurchases", []))
        told = Counter(delivered)
        lost = [i for i in told if granted[i] == 0]
        twice = [i for i, n in granted.items() if n > 1]
        reused = [i for i, n in told.items() if n > 1]
        coins_ok = entries.get("totalMoney") == PACK * len(granted) and entries.get("totalcoins") == PACK * len(granted)
        print(f"trials: {a.trials}, killed while playing: {killed}")
        print(f"purchases reported completed: {len(told)}, granted: {len(granted)} "
              f"(granted without a report, the report lost with the frame in progress: {len(set(granted) - set(told))})")
        print(f"lost: {len(lost)}, granted twice: {len(twice)}, order ids given twice: {len(reused)}, "
              f"left owned after settling: {left_owned}, settling plays failed: {failures}")
        print(f"coins: totalMoney {entries.get('totalMoney')}, totalcoins {entries.get('totalcoins')}, "
              f"expected {PACK * len(granted)}: {'ok' if coins_ok else 'WRONG'}")
        bad = lost or twice or reused or left_owned or failures or not coins_ok
        sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
