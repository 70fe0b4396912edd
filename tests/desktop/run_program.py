#!/usr/bin/env python3
"""Runs the built program on a desktop of its own (Xvfb with a window manager) beside its
simulated board and drives it from outside, as a user does: keys through xdotool, the close
box through the window manager. Each run starts and stops only its own processes.

Usage: run_program.py PROGRAM RUN, where RUN is one of the names in RUNS below;
run_program.py --list prints those names.
"""

import fcntl
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

# Generous, for the sanitizer build on a busy machine; a missing window still fails in bounded time.
STEP_SECONDS = 40
WIZARD_TITLE = "QMT4471/72 Search Wizard"
MESSAGE_TITLE = "QMT4471/72 Evaluation Software"
TOOLS = ("Xvfb", "openbox", "xdotool", "wmctrl")


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=STEP_SECONDS, every=0.05):
    """Polls until probe() gives something true and returns it; fails naming what never came."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what} did not happen within {seconds} s")
        time.sleep(every)


class Desktop:
    """A virtual screen on a free display with a window manager, and the program on it."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []
        self.program = None
        self.env = None

    def start(self):
        # Xvfb picks a free display itself, but two picking at the same moment can take the same
        # number; runs in parallel take turns until their window manager is up.
        with open(os.path.join(tempfile.gettempdir(), "qmt_desktop_start.lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            self._start_display()

    def _start_display(self):
        read_end, write_end = os.pipe()
        xvfb = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp"], pass_fds=(write_end,), log="xvfb.log")
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + STEP_SECONDS
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise Failure("Xvfb did not report a display: " + self._log("xvfb.log"))
            ready, _, _ = select.select([read_end], [], [], 0.2)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure("Xvfb closed its display pipe: " + self._log("xvfb.log"))
                number += chunk
        os.close(read_end)
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("QMT_SIM_") and k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        self.env.update(DISPLAY=":" + number.decode().strip(), XDG_RUNTIME_DIR=runtime,
                        HOME=self.workdir)
        wm = self._spawn(["openbox", "--sm-disable"], env=self.env, log="openbox.log")

        def wm_up():
            if wm.poll() is not None:
                raise Failure(f"openbox ended with status {wm.returncode}")
            return self.tool(["wmctrl", "-m"], check=False).returncode == 0
        try:
            wait_for("the window manager starting", wm_up)
        except Failure as e:
            raise Failure(f"{e}; openbox: {self._log('openbox.log')}; Xvfb: {self._log('xvfb.log')}")

    def start_program(self, program, settings):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", **settings)
        self.program = self._spawn([program], env=env, log="program.log")

    def tool(self, args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=STEP_SECONDS)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {done.stderr.strip()}")
        return done

    def shown_windows(self, title=None):
        """Viewable windows of the program, all or those with exactly this title."""
        args = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.program.pid)]
        if title is not None:
            args += ["--name", "^" + title.replace(".", "\\.") + "$"]
        return self.tool(args, check=False).stdout.split()

    def window(self, title):
        self.check_running(f'"{title}"')
        found = wait_for(f'the window "{title}" appearing',
                         lambda: self.check_running(f'"{title}"') and self.shown_windows(title))
        return found[0]

    def press(self, window, key):
        self.tool(["xdotool", "windowactivate", "--sync", window])
        self.tool(["xdotool", "key", "--clearmodifiers", key])

    def click_wizard_button(self, window, button):
        """A mouse click on one of the wizard's buttons, which sit in one row at its bottom right:
        < Back, Next >, Finish, Cancel."""
        geometry = dict(line.split("=", 1) for line in
                        self.tool(["xdotool", "getwindowgeometry", "--shell", window]).stdout.split())
        from_right = {"back": 349, "next": 259, "finish": 159, "cancel": 59}[button]
        x = int(geometry["X"]) + int(geometry["WIDTH"]) - from_right
        y = int(geometry["Y"]) + int(geometry["HEIGHT"]) - 44
        self.tool(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def close_box(self, window):
        """The window manager's close request, as the title bar's close box sends it."""
        self.tool(["wmctrl", "-i", "-c", window], check=False)

    def check_running(self, waiting_for):
        if self.program.poll() is not None:
            raise Failure(f"the program ended with status {self.program.returncode} while waiting "
                          f"for {waiting_for}: {self._log('program.log')}")
        return True

    def program_exit(self):
        wait_for("the program ending by itself", lambda: self.program.poll() is not None)
        return self.program.returncode

    def program_log(self):
        return self._log("program.log")

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def _spawn(self, args, log, env=None, pass_fds=()):
        out = open(os.path.join(self.workdir, log), "w")
        p = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                             pass_fds=pass_fds, cwd=self.workdir)
        out.close()
        self.processes.append(p)
        return p

    def _log(self, name):
        try:
            with open(os.path.join(self.workdir, name)) as f:
                text = f.read().strip()
        except OSError:
            return "(no log)"
        return text[-2000:] if text else "(empty log)"


class Trace:
    """The simulated board's request trace, one line per request."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path) as f:
                return [line.rstrip("\n") for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def count(self, prefix):
        return sum(1 for line in self.lines() if line.startswith(prefix))


def register_read(address, status=0):
    return f"DE value=0x50 index=0x{address:X} dir=1 len=1", status


def requests_of(trace):
    """Each line's request part and status: (request, status) pairs."""
    got = []
    for line in trace.lines():
        if line.startswith("LoadFirmWare"):
            got.append(("LoadFirmWare", line.rsplit("result=", 1)[-1]))
            continue
        request = line.split(" ->")[0].split(" status=")[0]
        got.append((request, int(line.rsplit("status=", 1)[-1])))
    return got


def expect_trace(trace, expected, got=None):
    """Compares the requests (all, or those given) with the expected (request, status) pairs."""
    if got is None:
        got = requests_of(trace)
    if got != expected:
        raise Failure("the board saw other requests than expected.\nexpected:\n  " +
                      "\n  ".join(map(str, expected)) + "\ngot:\n  " + "\n  ".join(trace.lines()))


def start_up_requests():
    ready = ("DF value=0x0 index=0x0 dir=0 len=0", 0)
    return [("LoadFirmWare", "0"), ready,
            register_read(0x3D),
            # The hand-over: Configuration1, 2, 3 for the buttons and the table mode, then the
            # first catalogue entry.
            register_read(1), register_read(2), register_read(3), register_read(0)], ready


def expect_chip_found(trace, device_id):
    """The device-ID poll found the chip at its first read."""
    polls = [line for line in trace.lines() if line.startswith(register_read(0x3D)[0])]
    if polls != [register_read(0x3D)[0] + f" -> {device_id:02X} status=0"]:
        raise Failure(f"the device-ID polls were {polls}, not one that read {device_id:02X}")


def search_and_finish(desktop, trace, chip):
    """Wizard -> search -> Finish with Enter keys; returns the main window."""
    wizard = desktop.window(WIZARD_TITLE)
    desktop.press(wizard, "Return")    # Next on the welcome step
    desktop.press(wizard, "KP_Enter")  # Next on the medium step starts the search
    wait_for("the device-ID poll", lambda: trace.count("DE value=0x50 index=0x3D") > 0)
    title = f"{chip} Evaluation Software"
    # Enter made while the search still runs is dropped by design; press again until Finish
    # has taken it.
    for _ in range(10):
        desktop.check_running(f'"{title}"')
        if desktop.shown_windows(WIZARD_TITLE):
            try:
                desktop.press(wizard, "Return")
            except Failure:
                pass  # Finish closed the wizard meanwhile
        try:
            return wait_for(f'the window "{title}" appearing', lambda: desktop.shown_windows(title),
                            seconds=2)[0]
        except Failure:
            continue
    raise Failure(f'the window "{title}" did not appear after Finish')


def close_run(chip):
    def run(desktop, program, trace):
        desktop.start_program(program, {"QMT_SIM_CHIP": chip, "QMT_SIM_TRACE": trace.path})
        main = search_and_finish(desktop, trace, chip)
        # The close box: the window manager sends the window its close request.
        desktop.tool(["wmctrl", "-i", "-c", main])
        status = desktop.program_exit()
        if status != 0:
            raise Failure(f"a normal close ended with status {status}: {desktop.program_log()}")
        requests, ready = start_up_requests()
        expect_trace(trace, requests + [ready])
        expect_chip_found(trace, 0x71 if chip == "QMT4471" else 0x72)
    return run


def lost_board_run(when):
    """The chip goes at the first click on Visual Display, at the click on Easy Setup, or while
    Easy Setup's monitoring reads it; the board still answers its ready request."""
    def run(desktop, program, trace):
        lost_board(desktop, program, trace, when)
    return run


def lost_board(desktop, program, trace, when):
    requests, ready = start_up_requests()
    lost = os.path.join(desktop.workdir, "chip_lost")
    desktop.start_program(program, {"QMT_SIM_TRACE": trace.path, "QMT_SIM_CHIP_LOST_FILE": lost})
    main = search_and_finish(desktop, trace, "QMT4472")
    reads = lambda: trace.count("DE value=0x50 index=0x")

    def press_and_wait_for_reads(key):
        before = reads()
        desktop.press(main, key)
        wait_for(f"the register reads after {key}", lambda: reads() > before)
        time.sleep(0.3)  # the rest of the click's reads

    # Tab to the tab strip, Right to Register Access (which reads the current register), Right
    # to Visual Display, Tab over the channel choice to Easy Setup, which switches monitoring on.
    desktop.press(main, "Tab")
    press_and_wait_for_reads("Right")
    if when == "visual-display":
        open(lost, "w").close()
        desktop.press(main, "Right")
    else:
        press_and_wait_for_reads("Right")
        desktop.press(main, "Tab")
        desktop.press(main, "Tab")
        if when == "easy-setup":
            open(lost, "w").close()
        desktop.press(main, "Return")
        if when == "monitoring":
            monitored = reads()
            wait_for("the channel reads of monitoring", lambda: reads() > monitored + 30)
            open(lost, "w").close()
    message = desktop.window(MESSAGE_TITLE)
    time.sleep(0.5)
    shown = desktop.shown_windows(MESSAGE_TITLE)
    if len(shown) != 1:
        raise Failure(f"{len(shown)} error messages are on screen, not one")
    desktop.press(message, "Return")
    # Once the closing board-ready request has gone out the program waits; nothing of it is on
    # screen by then (a program that has already ended shows nothing either).
    wait_for("the board-ready request at the end",
             lambda: trace.count("DF ") == 2 or desktop.program.poll() is not None)
    still_shown = desktop.shown_windows()
    if still_shown and desktop.program.poll() is None:
        raise Failure(f"windows {still_shown} stay on screen during the closing board-ready wait")
    status = desktop.program_exit()
    if status == 0:
        raise Failure("the program ended with status 0 after a communication failure")
    got = requests_of(trace)
    expect_trace(trace, requests, got[:len(requests)])
    expect_chip_found(trace, 0x72)
    # The chip answered until it went; then one unanswered transfer, and the ready request at
    # the end is the program's last word to the board.
    failed = [r for r, s in got if r != "LoadFirmWare" and s != 0]
    if len(failed) != 1 or got[-2][1] == 0 or got[-1] != ready:
        raise Failure(f"not one failed transfer and then the ready request ({len(failed)} failed):"
                      "\n  " + "\n  ".join(trace.lines()[-5:]))


READY = ("DF value=0x0 index=0x0 dir=0 len=0", 0)
# The search is over a moment after its last poll; what the user does next must not land on
# the disabled buttons of the searching step, where it would be dropped.
SETTLE_SECONDS = 1.0


def polls(trace):
    return sum(1 for line in trace.lines() if line.startswith("DE ") and " index=0x3D " in line)


def searched(settings, wait_for_end):
    """Next on the welcome step, Next on the medium step, and the wait for the search's end."""
    def steps(desktop, trace, wizard):
        desktop.press(wizard, "Return")
        desktop.press(wizard, "Return")
        wait_for_end(desktop, trace)
        time.sleep(SETTLE_SECONDS)
    return settings, steps


def chip_found(desktop, trace):
    wait_for("the device-ID poll", lambda: polls(trace) >= 1)


def nothing_found(desktop, trace):
    # 200 polls at 0x50 and 200 at 0x51, at least 6 s.
    wait_for("the 400 device-ID polls", lambda: polls(trace) >= 400, seconds=STEP_SECONDS + 20)


def firmware_failed(desktop, trace):
    wait_for("the firmware download", lambda: trace.count("LoadFirmWare") >= 1)


def poll_at(device_address):
    return f"DE value=0x{device_address:X} index=0x3D dir=1 len=1", 0


def search_start(result="0"):
    return [("LoadFirmWare", result), READY]


WIZARD_STEPS = {
    # name: (simulator settings, what brings the wizard there, board traffic before the end,
    #        the ending's own traffic)
    "welcome": ({}, lambda desktop, trace, wizard: None, [], []),
    "medium": ({}, lambda desktop, trace, wizard: desktop.press(wizard, "Return"), [], []),
    "results": (*searched({}, chip_found), search_start() + [register_read(0x3D)], [READY]),
    "no-chip": (*searched({"QMT_SIM_DEVICE_ID": "0"}, nothing_found),
                search_start() + [poll_at(0x50)] * 200 + [poll_at(0x51)] * 200, [READY]),
    # No board-ready request and no poll after a failed download, at the end neither.
    "no-firmware": (*searched({"QMT_SIM_FIRMWARE_FAIL": "1"}, firmware_failed),
                    search_start('-5 error="the board refused the firmware"')[:1], []),
}


def back_from_results(times):
    settings, search = searched({}, chip_found)

    def steps(desktop, trace, wizard):
        search(desktop, trace, wizard)
        for _ in range(times):
            desktop.click_wizard_button(wizard, "back")
            time.sleep(0.3)
    return settings, steps, search_start() + [register_read(0x3D)], [READY]


WIZARD_STEPS["medium-after-back"] = back_from_results(1)
WIZARD_STEPS["welcome-after-back"] = back_from_results(2)


def end_in_wizard(step, way):
    settings, bring, before, ending = WIZARD_STEPS[step]

    def run(desktop, program, trace):
        desktop.start_program(program, dict(settings, QMT_SIM_TRACE=trace.path))
        wizard = desktop.window(WIZARD_TITLE)
        bring(desktop, trace, wizard)
        # A gesture that lands while the window is still blocked is dropped: repeat it until
        # the program ends (a second Cancel or close request after the first does nothing).
        for _ in range(5):
            if desktop.program.poll() is not None:
                break
            if way == "cancel":
                desktop.click_wizard_button(wizard, "cancel")
            else:
                desktop.close_box(wizard)
            try:
                wait_for("the program ending", lambda: desktop.program.poll() is not None, seconds=4)
            except Failure:
                continue
        expect_normal_end(desktop, trace, before + ending)
    return run


def close_during_search(desktop, program, trace):
    desktop.start_program(program, {"QMT_SIM_DEVICE_ID": "0", "QMT_SIM_TRACE": trace.path})
    wizard = desktop.window(WIZARD_TITLE)
    desktop.press(wizard, "Return")
    desktop.press(wizard, "Return")
    wait_for("the device-ID polls running", lambda: polls(trace) >= 20)
    desktop.close_box(wizard)
    status = desktop.program_exit()
    n = polls(trace)
    if n >= 400:
        raise Failure("the search ran to its end after the close box")
    expect_normal_end(desktop, trace, search_start() + [register_read(0x3D)] * n + [READY],
                      status)


def expect_normal_end(desktop, trace, expected, status=None):
    if status is None:
        status = desktop.program_exit()
    if status != 0:
        raise Failure(f"the program ended with status {status}, not 0: {desktop.program_log()}")
    expect_trace(trace, expected)


RUNS = {
    "close-QMT4472": close_run("QMT4472"),
    "close-QMT4471": close_run("QMT4471"),
    "lost-board": lost_board_run("monitoring"),
    "lost-board-at-visual-display": lost_board_run("visual-display"),
    "lost-board-at-easy-setup": lost_board_run("easy-setup"),
    "close-box-during-search": close_during_search,
}
for _step in WIZARD_STEPS:
    for _way in ("cancel", "close-box"):
        RUNS[f"{_way}-on-{_step}"] = end_in_wizard(_step, _way)


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print(";".join(RUNS))
        return 0
    if len(argv) != 3 or argv[2] not in RUNS:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, name = os.path.abspath(argv[1]), argv[2]
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print(f"FAIL {name}: missing {', '.join(missing)} (scripts/setup installs them)", file=sys.stderr)
        return 1
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="qmt_desktop_") as workdir:
        desktop = Desktop(workdir)
        try:
            desktop.start()
            RUNS[name](desktop, program, Trace(os.path.join(workdir, "trace.txt")))
        except (Failure, subprocess.TimeoutExpired) as e:
            print(f"FAIL {name}: {e}", file=sys.stderr)
            return 1
        finally:
            desktop.stop()
    print(f"PASS {name} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
