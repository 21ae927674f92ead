#!/usr/bin/env python3
"""Online sessions: the bytes each peer sends a second, the CPU of the session code a frame
beside the frame's own, and the input delay a session adds at 20, 80 and 150 ms round trips.

A host and a guest of the program run in windows on SDL's dummy video and audio drivers, so
their frames keep the game's own pace (the frame wait and the refresh wait); the guest reaches
the host through a relay that delays each datagram by half of a round trip (within 10%). Each
round trip plays SECONDS (default 20) from the start of the game; the table comes from the
summary each peer prints at its end.

usage: bench_net [SECONDS]
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, "@AEROTUSSLE_NET_TESTS@")
from relay import Relay  # noqa: E402

SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
SUMMARY = re.compile(
    r"(\d+) frames in ([\d.]+) s; sent (\d+) bytes \((\d+) bytes/s\); input delay (\d+) "
    r"frames?, ([\d.]+) ms from sampling to use on average; stalled ([\d.]+) s; session code "
    r"([\d.]+) us of CPU a frame beside the frame's own ([\d.]+) us")


def copy_program(folder):
    os.makedirs(folder)
    for name in os.listdir(HERE):
        if name in ("aerotussle", "libechowell.so", "liblumablit.so", "pal.bmp") or (
                name.endswith(".wav") and len(name) == 6):
            shutil.copy2(os.path.join(HERE, name), folder)
    return os.path.join(folder, "aerotussle")


def start(exe, folder, args):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=os.path.join(folder, "home"),
               TMPDIR=folder)
    env.pop("DISPLAY", None)
    return subprocess.Popen([exe, "--windowed"] + args, cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def run(work, rtt):
    folder = os.path.join(work, f"rtt{rtt}")
    host_exe = copy_program(os.path.join(folder, "host"))
    guest_exe = copy_program(os.path.join(folder, "guest"))
    host = start(host_exe, os.path.join(folder, "host"),
                 ["--host", "0", "--players", "2", "--code", "BENCH1"])
    port = None
    lines = []
    for line in host.stderr:
        lines.append(line)
        m = re.search(r"hosting on UDP port (\d+)", line)
        if m:
            port = int(m.group(1))
            break
    relay = Relay(rtt * 0.9, rtt * 1.1, drop=0, dup=0)
    guest = start(guest_exe, os.path.join(folder, "guest"),
                  ["--join", f"127.0.0.1:{relay.start(port)}", "--code", "BENCH1"])
    time.sleep(SECONDS)
    # The host closes its window: the session ends for both.
    host.send_signal(signal.SIGTERM)
    host_err = "".join(lines) + host.communicate(timeout=60)[1]
    guest_err = guest.communicate(timeout=60)[1]
    relay.close()
    figures = []
    for who, err in (("host", host_err), ("guest", guest_err)):
        m = SUMMARY.search(err)
        if not m:
            sys.exit(f"bench_net: the {who} printed no summary at {rtt} ms:\n{err}")
        figures.append(m)
    return figures


def main():
    work = tempfile.mkdtemp(prefix="bench_net-")
    try:
        rows = [(rtt, run(work, rtt)) for rtt in (20, 80, 150)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("\nround trip | delay | frame   | sampling to use | host sends | guest sends | "
          "session CPU a frame, host / guest | the frame's own CPU")
    for rtt, (h, g) in rows:
        frame_ms = float(h.group(2)) * 1000 / max(1, int(h.group(1)))
        print(f"{rtt:7d} ms | {int(h.group(5))} fr  | {frame_ms:5.1f} ms | "
              f"{float(h.group(6)):6.1f} / {float(g.group(6)):6.1f} ms | "
              f"{int(h.group(4)):6d} B/s | {int(g.group(4)):7d} B/s | "
              f"{float(h.group(8)):6.1f} / {float(g.group(8)):6.1f} us | "
              f"{float(h.group(9)):6.1f} / {float(g.group(9)):6.1f} us")


if __name__ == "__main__":
    main()
