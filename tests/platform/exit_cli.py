#!/usr/bin/env python3
"""The program ends cleanly every way out while its audio thread runs.

Runs a copy of the program in a window on SDL's dummy video and audio drivers (the dummy audio
driver mixes on a thread of its own, as a real device does) and ends it by SIGINT, by SIGTERM
and at the end of a replay. Each run must exit with its code, write the settings where a close
writes them, and leave no sanitizer report.

usage: exit_cli.py EXE WORK
"""
import os
import shutil
import signal
import subprocess
import sys
import time

EXE, WORK = sys.argv[1], sys.argv[2]
BIN = os.path.dirname(EXE)
PROG = os.path.join(WORK, "prog")
SETTINGS = os.path.join(PROG, "Config.UAC")
# A run that has not ended this long after it should have is hung, not slow.
HANG_SECONDS = 120

failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def copy_program():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(PROG)
    for name in os.listdir(BIN):
        if name in ("aerotussle", "libechowell.so", "liblumablit.so", "pal.bmp") or (
            name.endswith(".wav") and len(name) == 6
        ):
            shutil.copy2(os.path.join(BIN, name), PROG)


def environment():
    env = dict(os.environ)
    env.update(
        SDL_VIDEODRIVER="dummy",
        SDL_AUDIODRIVER="dummy",
        XDG_CONFIG_HOME=os.path.join(WORK, "config"),
        HOME=os.path.join(WORK, "home"),
    )
    # No window system: nothing may show a message box that waits for a click.
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def audio_thread_running(pid):
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                if comm.read().startswith("SDLAudio"):
                    return True
    except OSError:
        pass
    return False


def start(args):
    return subprocess.Popen(
        [os.path.join(PROG, "aerotussle")] + args,
        cwd=WORK,
        env=environment(),
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )


def wait_for_audio(proc):
    """True once the audio thread runs; False if the program ended first."""
    deadline = time.monotonic() + HANG_SECONDS
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return False
        if audio_thread_running(proc.pid):
            return True
        time.sleep(0.005)
    return False


def finish(proc, what):
    try:
        out, err = proc.communicate(timeout=HANG_SECONDS)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        fail(f"{what}: did not end")
    for mark in ("Sanitizer", "runtime error", "corrupted", "double free"):
        if mark in err:
            fail(f"{what}: the exit was not clean:\n{err}")
            break
    return proc.returncode, out, err


def check_settings_written(what):
    try:
        with open(SETTINGS, "rb") as f:
            lines = f.read().split(b"\r\n")
        if len(lines) != 6 or lines[-1] != b"":
            fail(f"{what}: Config.UAC is not five lines: {lines!r}")
    except OSError:
        fail(f"{what}: Config.UAC was not written")


def end_by_signal(sig, settle):
    what = f"{signal.Signals(sig).name} {settle}s after the audio thread started"
    if os.path.exists(SETTINGS):
        os.remove(SETTINGS)
    proc = start(["--windowed"])
    if not wait_for_audio(proc):
        finish(proc, what)
        fail(f"{what}: the program never ran its audio thread")
        return
    time.sleep(settle)
    proc.send_signal(sig)
    code, _, err = finish(proc, what)
    if code != 0:
        fail(f"{what}: exit code {code}, not 0\n{err}")
    check_settings_written(what)


def end_of_replay():
    what = "the end of a replay in a window"
    recording = os.path.join(WORK, "short.rec")
    code, _, err = finish(
        start(["--headless", "--frames", "40", "--record", recording]), "recording"
    )
    if code != 0:
        fail(f"recording the replay: exit code {code}\n{err}")
        return
    proc = start(["--windowed", "--replay", recording])
    heard = wait_for_audio(proc)
    code, out, err = finish(proc, what)
    if not heard:
        fail(f"{what}: the program never ran its audio thread")
    if code != 0 or "replay matched" not in out:
        fail(f"{what}: exit code {code}, output {out!r}\n{err}")


def main():
    copy_program()
    for sig in (signal.SIGINT, signal.SIGTERM):
        for settle in (0, 1.5):
            end_by_signal(sig, settle)
    end_of_replay()
    if failures:
        print(f"{len(failures)} way(s) out failed", flush=True)
        return 1
    print("every way out ended cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
