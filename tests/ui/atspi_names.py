#!/usr/bin/python3
"""What a screen reader is told of the window, read through AT-SPI as any
screen reader reads it: the program started with --fast-demo in a language,
walked with keys typed through the X server, and at three moments a table of
controls (role, name, description, what labels them) compared with the one
they must have. Run by atspi.sh (a session bus on a virtual display under
openbox). Usage: atspi_names.py VORNFLASH LANGUAGE"""
import subprocess
import sys
import time

import pyatspi

PROGRAM, LANGUAGE = sys.argv[1], sys.argv[2]

WORDS = {
    "pl": {
        "panels": ["Uruchom tryb serwisowy w centrali alarmowej", "Odłącz przewód KRT od modułu VORN",
                   "Wybierz numer portu COM", "Identyfikacja urządzenia", "Czyszczenie pamięci", "Zapis programu",
                   "Podłącz przewód KRT do modułu", "Wyjdź z trybu serwisowego w centrali alarmowej"],
        "ident": "Identyfikacja urządzenia 1.04 17.05.2024",
        "erased": "Czyszczenie pamięci wykonano",
        "written": "Zapis programu wykonano 100%",
        "turn": "bieżący krok: Twoja kolej",
        "done": "wykonano",
        "buttons": ["Dalej", "Przerwij", "--> Log", "Info"],
        "outcome": ["Wynik: zaprogramowano (rekordów: ", "Moduł ma teraz program w wersji 1.05.",
                    "Co dalej: Podłącz przewód KRT do modułu, naciśnij Dalej i wyjdź z trybu serwisowego"],
    },
    "en": {
        "panels": ["Switch the alarm control panel to service mode", "Unplug the KRT cable from the VORN module",
                   "Choose the COM port", "Identifying the device", "Erasing the memory", "Writing the program",
                   "Plug the KRT cable back into the module", "Leave service mode on the alarm control panel"],
        "ident": "Identifying the device 1.04 17.05.2024",
        "erased": "Memory erased",
        "written": "Program written 100%",
        "turn": "current step: your turn",
        "done": "done",
        "buttons": ["Next", "Break", "--> Log", "Info"],
        "outcome": ["Result: programmed (", "The module now has program version 1.05.",
                    "What next: Plug the KRT cable back into the module, press Next and leave service mode"],
    },
}[LANGUAGE]


def relations(acc, kind):
    names = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() == kind:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def controls(app):
    """Every accessible of the window: (role, name, description, labelled by)."""
    found = []

    def walk(acc):
        found.append((acc.getRoleName(), acc.name, acc.description,
                      relations(acc, pyatspi.RELATION_LABELLED_BY), acc))
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i))

    walk(app)
    return found


def find_app(pid, limit=20):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.time() + limit
    while time.time() < end:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit(f"atspi_names: {PROGRAM} never appeared on the accessibility bus")


def keys(window, *typed):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
    for key in typed:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.3)


failures = 0


def check(title, app, wanted):
    """`wanted`: rows (role, name or name's start, description, labelled by);
    None matches anything. Prints the table of what is there."""
    global failures
    rows = controls(app)
    print(f"--- {LANGUAGE}: {title}")
    for role, name, description, labelled, _ in rows:
        if role in ("filler", "application"):
            continue
        print(f"  {role:13} | {name[:70]!r:72} | {description!r:30} | {labelled}")
    for role, name, description, labelled in wanted:
        match = [r for r in rows if r[0] == role and r[1].startswith(name)
                 and (description is None or r[2] == description) and (labelled is None or r[3] == labelled)]
        if not match:
            failures += 1
            print(f"  MISSING: {role} | {name!r} | {description!r} | {labelled}")


def wait_for(app, done, limit=30):
    end = time.time() + limit
    while time.time() < end:
        if done(controls(app)):
            return True
        time.sleep(0.2)
    return False


program = subprocess.Popen([PROGRAM, "--fast-demo", "--lang", LANGUAGE], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
try:
    app = find_app(program.pid)
    window = ""
    for _ in range(100):
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                                capture_output=True, text=True).stdout.split("\n")[0]
        if window:
            break
        time.sleep(0.1)
    panels = WORDS["panels"]
    # The first page: no step current yet; the port field named by its
    # panel's caption, the gauges by theirs.
    check("the first page", app,
          [("frame", p, "", None) for p in panels] +
          [("combo box", "---", None, [panels[2]]), ("text", panels[2], None, None),
           ("progress bar", panels[4], None, None), ("progress bar", panels[5], None, None)] +
          [("push button", b, None, None) for b in WORDS["buttons"]])
    keys(window, "Return", "Return", "Return")
    check("the port step", app,
          [("frame", panels[0], WORDS["done"], None), ("frame", panels[1], WORDS["done"], None),
           ("frame", panels[2], WORDS["turn"], None), ("frame", panels[3], "", None),
           ("combo box", "sim:demo", None, [panels[2]])])
    # Next starts the run; the version question's default is Yes.
    keys(window, "Return")
    time.sleep(1.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    outcome = WORDS["outcome"]
    if not wait_for(app, lambda rows: any(r[0] == "label" and r[1].startswith(outcome[0]) for r in rows)):
        failures += 1
        print("  the outcome never came")
    # The outcome is read as one text: its three parts in one name.
    check("the end of a programmed run", app,
          [("frame", WORDS["ident"], WORDS["done"], None), ("frame", WORDS["erased"], WORDS["done"], None),
           ("frame", WORDS["written"], WORDS["done"], None), ("frame", panels[6], WORDS["turn"], None),
           ("label", outcome[0], None, None)])
    whole = [r[1] for r in controls(app) if r[0] == "label" and r[1].startswith(outcome[0])]
    if not whole or any(part not in whole[0] for part in outcome):
        failures += 1
        print(f"  the outcome is not read whole: {whole}")
finally:
    program.kill()
    program.wait()
print(f"atspi_names {LANGUAGE}: {'all names as they must be' if failures == 0 else f'{failures} wrong'}")
sys.exit(1 if failures else 0)
