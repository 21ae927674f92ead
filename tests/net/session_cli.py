#!/usr/bin/env python3
"""Online sessions end to end: headless peers of the real program on 127.0.0.1.

usage: session_cli.py EXE WORK CASE [ARGS...]

cases:
  play N versus|coin [S]    N peers (2..4) play a scripted battle, the host as fighter S (1 by
                            default); every peer ends on the same state, and the peers' entries
                            started the match
  relay SECONDS             two guests reach the host through a relay that delays (20-150 ms
                            round trips), drops, duplicates and reorders datagrams; the scripted
                            play runs about SECONDS of game time (frames of 60 ms) without a
                            desync
  kill-guest                the guest the host seated as fighter 2 killed mid-match: the others
                            are told and go on to the end
  kill-host                 the host killed mid-match: the guests end with a message, exit 1
  refuse                    a wrong session code is refused, with a message on both sides
  noise                     random datagrams at the host's port while a session plays
  record                    each peer's --record replays alone with every checkpoint matching
  desync                    a peer without sounds differs at frame 30: every peer stops, names
                            the frame and keeps its recording
  settings                  the guest plays with the host's settings file and leaves its own
                            alone, also when it closes its window
"""
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import json

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relay import Relay  # noqa: E402

EXE, WORK, CASE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
ARGS = sys.argv[4:]
BIN = os.path.dirname(os.path.abspath(EXE))
# A peer that has not ended this long after it should have is hung.
HANG_SECONDS = 120

failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def copy_program(folder, sounds=True):
    """The program, its libraries and its data in a folder of its own (its settings too)."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(BIN):
        wave = name.endswith(".wav") and len(name) == 6
        if name in ("aerotussle", "libechowell.so", "liblumablit.so", "pal.bmp") or (
            wave and sounds
        ):
            shutil.copy2(os.path.join(BIN, name), folder)
    return os.path.join(folder, "aerotussle")


class Peer:
    """One headless peer: its process, and its stderr gathered line by line."""

    def __init__(self, name, args, program=None):
        self.name = name
        self.dir = os.path.join(WORK, name)
        os.makedirs(self.dir, exist_ok=True)
        env = dict(os.environ)
        env.update(
            XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
            HOME=os.path.join(self.dir, "home"),
            TMPDIR=self.dir,
        )
        self.proc = subprocess.Popen(
            [program or EXE, "--headless", "--name", name] + args,
            cwd=self.dir,
            env=env,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
            errors="replace",
        )
        self.lines = []
        self.out = ""
        self.cond = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.stdout_reader = threading.Thread(target=self._read_stdout, daemon=True)
        self.stdout_reader.start()

    def _read(self):
        for line in self.proc.stderr:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def _read_stdout(self):
        self.out = self.proc.stdout.read()

    def wait_line(self, pattern, seconds=30):
        """The first stderr line matching pattern (a regex match object), or None."""
        rx = re.compile(pattern)
        deadline = time.time() + seconds
        with self.cond:
            while True:
                for line in self.lines:
                    m = rx.search(line)
                    if m:
                        return m
                left = deadline - time.time()
                if left <= 0 or self.proc.poll() is not None and not self.reader.is_alive():
                    return None
                self.cond.wait(min(left, 0.2))

    def finish(self, seconds=HANG_SECONDS):
        try:
            code = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            fail(f"{self.name} hung")
            code = None
        self.reader.join(5)
        self.stdout_reader.join(5)
        return code

    def text(self):
        with self.cond:
            return "\n".join(self.lines)

    def has(self, pattern):
        return re.search(pattern, self.text()) is not None

    def path(self, name):
        return os.path.join(self.dir, name)


def host_port(host):
    m = host.wait_line(r"hosting on UDP port (\d+)")
    if not m:
        host.proc.kill()
        host.finish()
        print(host.text())
        raise SystemExit("FAIL: the host printed no port")
    return int(m.group(1))


# ---- Scripts ---------------------------------------------------------------------------------

UP, DOWN, LEFT, RIGHT, FLAP, SECOND, ENTER, CTRL = 38, 40, 37, 39, 191, 226, 13, 17


def tap(lines, frame, vk, hold=1):
    lines.append((frame, f"keydown {vk}"))
    lines.append((frame + hold, f"keyup {vk}"))


def write_script(path, lines):
    with open(path, "w") as f:
        for frame, command in sorted(lines, key=lambda l: l[0]):
            f.write(f"{frame} {command}\n")


def menu_script(players, mode):
    """The host's way from the opening to the fighter entry; the frame play may start."""
    lines = []
    tap(lines, 5, CTRL)
    tap(lines, 30, DOWN)  # two to four players
    tap(lines, 40, ENTER)
    frame = 50
    if mode == "coin":
        tap(lines, frame, DOWN)
        frame += 10
    tap(lines, frame, ENTER)  # the mode
    frame += 10
    for _ in range(players - 2):
        tap(lines, frame, DOWN)
        frame += 10
    tap(lines, frame, ENTER)  # the count, and the stage under the cursor
    return lines, frame + 10


def play_lines(lines, rng, start, end):
    """Fighter keys pressed and released at random: steering, flapping, now and then up+flap."""
    frame = start
    keys = [UP, DOWN, LEFT, RIGHT, FLAP, FLAP, FLAP, SECOND]
    while frame < end - 20:
        vk = rng.choice(keys)
        tap(lines, frame, vk, rng.randint(1, 12))
        frame += rng.randint(2, 9)
    return lines


def session_scripts(players, mode, end, seed=1):
    """Scripts for the host and each guest; each writes its state at frame `end`."""
    rng = random.Random(seed)
    host, play_from = menu_script(players, mode)
    play_lines(host, rng, play_from, end)
    host.append((end // 2, "state mid.json"))
    host.append((end, "state end.json"))
    guests = []
    for g in range(players - 1):
        lines = play_lines([], random.Random(seed * 10 + g), 0, end)
        lines.append((end // 2, "state mid.json"))
        lines.append((end, "state end.json"))
        guests.append(lines)
    return host, guests


def start_session(players, mode, end, host_args=(), guest_args=(), seed=1, programs=None,
                  relay=None, guest_extra=()):
    host_lines, guest_lines = session_scripts(players, mode, end, seed)
    for lines in guest_lines:
        lines.extend(guest_extra)
    os.makedirs(os.path.join(WORK, "host"), exist_ok=True)
    write_script(os.path.join(WORK, "host", "script.txt"), host_lines)
    host = Peer(
        "host",
        ["--script", "script.txt", "--frames", str(end + 1), "--host", "0",
         "--players", str(players), "--code", "TEST42"] + list(host_args),
        program=(programs or {}).get("host"),
    )
    port = host_port(host)
    if relay:
        port = relay.start(port)
    guests = []
    for g, lines in enumerate(guest_lines):
        name = f"guest{g + 1}"
        os.makedirs(os.path.join(WORK, name), exist_ok=True)
        write_script(os.path.join(WORK, name, "script.txt"), lines)
        guests.append(
            Peer(
                name,
                ["--script", "script.txt", "--join", f"127.0.0.1:{port}", "--code", "test42"]
                + list(guest_args),
                program=(programs or {}).get(name),
            )
        )
    return host, guests


def state(peer, name):
    try:
        with open(peer.path(name)) as f:
            return f.read()
    except OSError:
        return None


def check_same_end(peers, end_name="end.json"):
    ref = state(peers[0], end_name)
    if ref is None:
        fail(f"{peers[0].name} wrote no {end_name}")
        return
    for p in peers[1:]:
        mine = state(p, end_name)
        if mine is None:
            fail(f"{p.name} wrote no {end_name}")
        elif mine != ref:
            fail(f"{p.name}'s {end_name} differs from {peers[0].name}'s")


def report(peers):
    for p in peers:
        print(f"---- {p.name} (exit {p.proc.returncode})")
        print(p.text())


# ---- Cases -----------------------------------------------------------------------------------


def case_play(players, mode, host_slot=None):
    end = 1500
    host_args = ["--slot", str(host_slot)] if host_slot else []
    host, guests = start_session(players, mode, end, host_args=host_args)
    peers = [host] + guests
    for p in peers:
        if p.finish() != 0:
            fail(f"{p.name} exited {p.proc.returncode}")
    check_same_end(peers)
    check_same_end(peers, "mid.json")
    mid = state(host, "mid.json")
    if mid:
        d = json.loads(mid)
        # Every guest entered through its own slot, so the match began (and may be over).
        played = d["InMatch"] == -1 or any(d["Wins"])
        if not played or d["PlayerCountIdx"] != players - 1:
            fail(f"no {players}-player match by frame {end // 2}: InMatch {d['InMatch']}, "
                 f"Wins {d['Wins']}, PlayerCountIdx {d['PlayerCountIdx']}")
        if (mode == "coin") != (d["CoinMode"] == -1):
            fail(f"not a {mode} battle")
    for p in peers:
        if p.has("desync"):
            fail(f"{p.name} saw a desync")
    return peers


def case_relay(seconds):
    frames = int(seconds * 1000 / 60)
    relay = Relay(20, 150)
    host, guests = start_session(3, "versus", frames, relay=relay)
    peers = [host] + guests
    for p in peers:
        if p.finish(HANG_SECONDS + seconds * 3) != 0:
            fail(f"{p.name} exited {p.proc.returncode}")
    relay.close()
    print("relay:", relay.counts)
    check_same_end(peers)
    if relay.counts["dropped"] == 0 or relay.counts["duplicated"] == 0:
        fail("the relay dropped or duplicated nothing")
    if not host.has(r"input delay [2-8] frames"):
        fail("the delay was not chosen from the relay's round trip")
    return peers


def case_kill(which):
    end = 1500
    host, guests = start_session(3, "versus", end, guest_args=())
    peers = [host] + guests
    # Mid-match: once the host has written its state at the middle.
    deadline = time.time() + 60
    while not os.path.exists(host.path("mid.json")) and time.time() < deadline:
        time.sleep(0.005)
    victim = host
    if which == "guest":
        # The guests join at once, so either may be fighter 2: the host says which.
        seated = host.wait_line(r"(guest\d) joined from \S+ as fighter 2", 1)
        victim = next((g for g in guests if seated and g.name == seated.group(1)), guests[0])
    if victim.proc.poll() is not None:
        fail(f"{victim.name} ended (exit {victim.proc.returncode}) before it could be killed")
    victim.proc.send_signal(signal.SIGKILL)
    victim.finish(10)
    others = [p for p in peers if p is not victim]
    if which == "guest":
        told = (re.escape(victim.name) +
                r" \(fighter 2\) timed out at frame \d+; the session goes on")
        for p in others:
            if p.finish() != 0:
                fail(f"{p.name} exited {p.proc.returncode}")
            if not p.has(told):
                fail(f"{p.name} was not told that {victim.name} (fighter 2) timed out")
        check_same_end(others)
    else:
        for p in others:
            code = p.finish(40)
            if code != 1:
                fail(f"{p.name} exited {code}, not 1")
            if not p.has(r"lost the host \(no answer for 10 s\)"):
                fail(f"{p.name} did not say it lost the host")
    return peers


def case_refuse():
    host = Peer("host", ["--host", "0", "--players", "3", "--code", "RIGHT1"])
    port = host_port(host)
    guest = Peer("guest", ["--join", f"127.0.0.1:{port}", "--code", "WRONG1"])
    code = guest.finish(30)
    if code != 1:
        fail(f"the refused guest exited {code}, not 1")
    if not guest.has(r"refused by the host: wrong session code"):
        fail("the guest did not say why it was refused")
    if not host.wait_line(r"refused 127\.0\.0\.1:\d+: wrong session code", 10):
        fail("the host did not say it refused a guest")
    host.proc.send_signal(signal.SIGTERM)
    if host.finish(30) != 0:
        fail(f"the host exited {host.proc.returncode} after SIGTERM in its lobby")
    return [host, guest]


def case_noise():
    """Random datagrams of every size at the host's port, from before the guest joins to the
    end; the session plays on, the same on both peers."""
    done = threading.Event()
    sent = [0]

    def noise(port):
        rng = random.Random(3)
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        while not done.is_set():
            data = os.urandom(rng.choice([1, 2, 4, 8, 12, 24, 48, 100, 600, 1400]))
            try:
                s.sendto(data, ("127.0.0.1", port))
                sent[0] += 1
            except OSError:
                pass
            if sent[0] % 20 == 0:
                time.sleep(0.001)

    end = 3000
    host_lines, guest_lines = session_scripts(2, "coin", end)
    os.makedirs(os.path.join(WORK, "host"), exist_ok=True)
    write_script(os.path.join(WORK, "host", "script.txt"), host_lines)
    host = Peer("host", ["--script", "script.txt", "--frames", str(end + 1), "--host", "0",
                         "--code", "TEST42"])
    port = host_port(host)
    t = threading.Thread(target=noise, args=(port,), daemon=True)
    t.start()
    time.sleep(0.5)
    os.makedirs(os.path.join(WORK, "guest1"), exist_ok=True)
    write_script(os.path.join(WORK, "guest1", "script.txt"), guest_lines[0])
    guest = Peer("guest1", ["--script", "script.txt", "--join", f"127.0.0.1:{port}", "--code",
                            "TEST42"])
    peers = [host, guest]
    for p in peers:
        if p.finish() != 0:
            fail(f"{p.name} exited {p.proc.returncode}")
    done.set()
    t.join(5)
    print("noise datagrams sent:", sent[0])
    if sent[0] < 1000:
        fail(f"too little noise was sent ({sent[0]} datagrams)")
    check_same_end(peers)
    return peers


def case_record():
    end = 700
    host, guests = start_session(2, "versus", end, host_args=["--record", "session.rec"],
                                 guest_args=["--record", "session.rec"])
    peers = [host] + guests
    for p in peers:
        if p.finish() != 0:
            fail(f"{p.name} exited {p.proc.returncode}")
    for p in peers:
        r = subprocess.run([EXE, "--headless", "--replay", "session.rec"], cwd=p.dir,
                           capture_output=True, text=True, timeout=HANG_SECONDS)
        m = re.search(r"replay matched (\d+) checkpoints", r.stdout)
        if r.returncode != 0 or not m or int(m.group(1)) < end // 100:
            fail(f"{p.name}'s recording did not replay: {r.returncode} {r.stdout} {r.stderr}")
    return peers


def case_settings():
    host_settings = "5\r\n0.9\r\n30\r\n#FALSE#\r\n#FALSE#\r\n"
    guest_settings = b"9\r\n3\r\n0\r\n#TRUE#\r\n#TRUE#\r\n"
    programs = {
        "host": copy_program(os.path.join(WORK, "prog-host")),
        "guest1": copy_program(os.path.join(WORK, "prog-guest")),
    }
    with open(os.path.join(WORK, "prog-host", "Config.UAC"), "w", newline="") as f:
        f.write(host_settings)
    guest_file = os.path.join(WORK, "prog-guest", "Config.UAC")
    with open(guest_file, "wb") as f:
        f.write(guest_settings)
    before = os.stat(guest_file).st_mtime_ns
    # The guest closes its window at the end: a close writes the settings, but not a guest's.
    host, guests = start_session(2, "versus", 400, programs=programs,
                                 guest_extra=[(400, "close")])
    peers = [host] + guests
    for p in peers:
        if p.finish() != 0:
            fail(f"{p.name} exited {p.proc.returncode}")
    check_same_end(peers, "mid.json")
    mid = state(guests[0], "mid.json")
    if mid:
        d = json.loads(mid)
        if (d["StockSetting"], d["FrameDelay"], d["AltKeyLayout"]) != (5, 30, 0):
            fail(f"the guest did not play with the host's settings: {d['StockSetting']}, "
                 f"{d['FrameDelay']}, {d['AltKeyLayout']}")
    with open(guest_file, "rb") as f:
        if f.read() != guest_settings or os.stat(guest_file).st_mtime_ns != before:
            fail("the guest's settings file was written")
    if not guests[0].has(r"session: 4\d\d frames in"):
        fail("the guest did not play to its close")
    return peers


def case_desync():
    programs = {
        "host": copy_program(os.path.join(WORK, "prog-host")),
        "guest1": copy_program(os.path.join(WORK, "prog-guest"), sounds=False),
    }
    host, guests = start_session(2, "versus", 600, programs=programs)
    peers = [host] + guests
    for p in peers:
        if p.finish() != 1:
            fail(f"{p.name} exited {p.proc.returncode}, not 1")
        m = re.search(r"this side's recording: (\S+)", p.text())
        if not p.has(r"^desync at frame 30$") and not re.search(r"(?m)^desync at frame 30$",
                                                               p.text()):
            fail(f"{p.name} did not say 'desync at frame 30'")
        if not m or not os.path.exists(m.group(1)):
            fail(f"{p.name} kept no recording")
    return peers


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    if CASE == "play":
        peers = case_play(int(ARGS[0]), ARGS[1], int(ARGS[2]) if len(ARGS) > 2 else None)
    elif CASE == "relay":
        peers = case_relay(float(ARGS[0]))
    elif CASE in ("kill-guest", "kill-host"):
        peers = case_kill(CASE.split("-")[1])
    elif CASE == "refuse":
        peers = case_refuse()
    elif CASE == "noise":
        peers = case_noise()
    elif CASE == "record":
        peers = case_record()
    elif CASE == "desync":
        peers = case_desync()
    elif CASE == "settings":
        peers = case_settings()
    else:
        raise SystemExit(f"unknown case {CASE}")
    if failures:
        report(peers)
        print(f"{len(failures)} failure(s)")
        return 1
    for p in peers:
        last = [l for l in p.text().splitlines() if "frames in" in l]
        if last:
            print(f"{p.name}: {last[-1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
