#!/usr/bin/env python3
"""The qmx bench: every scenario as a whole process, beside ledger, hledger and its floor.

Generates the household of 1,000, 10,000 and 32,767 entries, checks that each scenario
really did its work (the report's totals against the journal's, the sorted file's
order, the converted files' sizes, the screens the runs end on), times every command
with hyperfine, measures its peak memory once, and prints one table per size with each
ratio and the target it is held to. Targets are judged at 32,767 entries.

usage: run_bench.py BUILD_DIR [--sizes 1000,10000,32767] [--quick]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

FULL = 32767
# Every entry lies between these dates (the generator's range).
REPORT_KEYS = "{F4}010190{Enter}122226{Enter}%s{Enter}d{F10}"
NEW_ENTRY_PROMPT = "Check  Deposit  Service  Machine  Assign"
MAIN_PROMPT = "Function key or arrows"
FORMAT = "%-44s %9s %6s | %-25s %8s %6s %5s | %-38s %9s %5s | %s"
RECONCILE_PROMPT = "Return key if item is on your statement, SPACE bar if not"


class BenchError(Exception):
    pass


@dataclass
class Timed:
    median: float = float("nan")  # seconds
    peak_kib: int = 0
    error: str = ""


@dataclass
class Row:
    name: str
    qmx: Timed
    equivalents: list = field(default_factory=list)  # (label, Timed)
    floor: Timed | None = None
    floor_label: str = ""
    # (what the qmx figure is held to, "ledger" or "floor", and the factor)
    targets: list = field(default_factory=list)


def run(cmd, cwd=None, check=True):
    done = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          errors="replace")
    if check and done.returncode != 0:
        raise BenchError("%s: exit %d %s" % (" ".join(cmd), done.returncode, done.stderr.strip()))
    return done


def shell_words(cmd):
    return " ".join("'" + c.replace("'", "'\\''") + "'" if re.search(r"[^\w@%+=:,./-]", c) or not c
                    else c for c in cmd)


class Bench:
    def __init__(self, build, quick):
        self.build = os.path.abspath(build)
        self.tools = os.path.join(self.build, "bench")
        self.quick = quick
        self.work = os.path.join(self.build, "bench-data")

    def tool(self, name):
        return os.path.join(self.tools, name)

    # hyperfine times the command; peak_memory measures it once more, after the same
    # preparation.
    def measure(self, cmd, cwd=None, prepare=None, slow=False):
        t = Timed()
        runs = (3 if slow else 10) if self.quick else (5 if slow else 20)
        with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
            export = f.name
        try:
            args = ["hyperfine", "-N", "--style", "none", "--warmup", "1" if slow else "3",
                    "--runs", str(runs), "--export-json", export]
            if prepare:
                # Without a shell for the timed command, the preparation needs its own.
                args += ["--prepare", shell_words(["sh", "-c", prepare])]
            args.append(shell_words(cmd))
            done = run(args, cwd=cwd, check=False)
            if done.returncode != 0:
                t.error = done.stderr.strip().splitlines()[-1] if done.stderr.strip() else "failed"
                return t
            with open(export) as f:
                t.median = json.load(f)["results"][0]["median"]
        finally:
            os.unlink(export)
        if prepare:
            subprocess.run(prepare, shell=True, cwd=cwd, check=True)
        peak = run([self.tool("peak_memory")] + (["-C", cwd] if cwd else []) + cmd, check=False)
        t.peak_kib = int(peak.stdout.strip() or 0)
        return t

    def script(self, folder, keys, screen=False):
        return [self.tool("qmx_script")] + (["--screen"] if screen else []) + [folder, keys]

    def screen_after(self, folder, keys):
        done = run(self.script(folder, keys, screen=True))
        return done.stdout.splitlines()

    # -- the data ---------------------------------------------------------------------

    def make_data(self, n):
        out = os.path.join(self.work, str(n))
        shutil.rmtree(out, ignore_errors=True)
        run([self.tool("make_bench_data"), out, str(n)])
        help_file = os.path.join(self.build, "QMXHELP.DTA")
        for folder in ("register", "outstanding"):
            shutil.copy(help_file, os.path.join(out, folder))
        shutil.copytree(os.path.join(out, "register"), os.path.join(out, "sort"))
        shutil.copytree(os.path.join(out, "legacy"), os.path.join(out, "convert"))
        return out


def journal_totals(path):
    """Deposits, expenses (cents) and the number of entries under a known code."""
    deposits = expenses = known = 0
    for txn in open(path).read().split("\n\n"):
        postings = [l.split() for l in txn.splitlines() if l.startswith("    ")]
        if len(postings) != 2:
            continue
        account, amount = postings[0]
        cents = int(round(float(amount.lstrip("$")) * 100))
        if account == "Assets:Checking":
            deposits += cents
            category = postings[1][0]
        else:
            expenses += cents
            category = account
        if not category.endswith(":Unknown"):
            known += 1
    return deposits, expenses, known


def cents_of(text):
    """A report amount such as "1,234.56-" in cents."""
    text = text.strip()
    sign = -1 if text.endswith("-") else 1
    return sign * int(round(float(text.rstrip("-").replace(",", "")) * 100))


def full_year_key(record):
    date = record[22:30].decode("latin-1")
    year = int(date[6:8])
    return (2000 + year if year < 69 else 1900 + year, date[0:5])


def check_no_overflow(path):
    """The household's figures fit the report's columns: an overflowed one prints as asterisks."""
    if "**" in open(path, encoding="latin-1").read():
        raise BenchError("report %s has a figure printed as asterisks" % path)


def check_totals_report(path, journal):
    """The category lines, "Unknown definitions" included, and the totals line each add up to
    the journal's totals."""
    check_no_overflow(path)
    deposits, expenses, _ = journal_totals(journal)
    amount = r"\s*([\d,]+\.\d\d-?)"
    got = [0, 0]
    lines = 0
    totals = None
    for line in open(path, encoding="latin-1", newline="").read().split("\r\n"):
        # The default left margin of 7, then a definition's text (family subtotals and
        # the totals line are right-aligned, so they start with blanks).
        m = re.match(r"^ {7}(\S.{27})" + amount * 3 + "$", line)
        if m:
            got[0] += cents_of(m.group(2))
            got[1] += cents_of(m.group(3))
            lines += 1
        m = re.match(r"^ +Totals" + amount * 3 + "$", line)
        if m:
            totals = (cents_of(m.group(1)), cents_of(m.group(2)))
    if lines == 0:
        raise BenchError("the totals report has no category lines")
    if tuple(got) != (deposits, expenses):
        raise BenchError("totals report %s differs from the journal's %s" % (got, (deposits, expenses)))
    if totals != (deposits, expenses):
        raise BenchError("totals line %s differs from the journal's %s" % (totals, (deposits, expenses)))


def check_detail_report(path, journal):
    check_no_overflow(path)
    _, _, known = journal_totals(journal)
    lines = open(path, encoding="latin-1", newline="").read().split("\r\n")
    listed = sum(1 for l in lines if re.match(r"^    [A-Z]{3}\d\d \S", l))
    if listed != known:
        raise BenchError("detail report lists %d entries, the journal has %d" % (listed, known))


def check_sorted(path, kept):
    data = open(path, "rb").read()
    records = [data[i:i + 79] for i in range(0, len(data), 79)]
    if len(records) != kept:
        raise BenchError("sorted file holds %d entries, not %d" % (len(records), kept))
    keys = [full_year_key(r) for r in records]
    if any(a > b for a, b in zip(keys, keys[1:])):
        raise BenchError("sorted file is out of date order")
    if any(r[13:14] == b"*" for r in records):
        raise BenchError("sorted file keeps deleted entries")


def check_backup(path, original):
    if not os.path.exists(path) or open(path, "rb").read() != open(original, "rb").read():
        raise BenchError("the sort kept no backup of the register as it was")


def kept_entries(path):
    data = open(path, "rb").read()
    return sum(1 for i in range(0, len(data), 79) if data[i + 13:i + 14] != b"*")


def row_text(lines, row):
    return lines[row - 1] if len(lines) >= row else ""


def expect(condition, message):
    if not condition:
        raise BenchError(message)


def difference(later, earlier, count=1):
    """What the keys between two runs cost, per time they were pressed."""
    if later.error or earlier.error:
        return Timed(error=later.error or earlier.error)
    return Timed((later.median - earlier.median) / count, later.peak_kib)


def jump_rows(b, reg, n, startup, top):
    """Home, End, a find over the whole register, PgUp and PgDn; each checked against the
    steps it stands for (the same balances), each timed as what its keys add to a run."""
    floor = b.tool("bench_floor")
    rows = []
    home = b.screen_after(reg, "{Home}")
    expect(home[:24] == top[:24], "Home did not leave the screen of %d Up" % n)
    end = b.screen_after(reg, "{Home}{End}")
    expect(NEW_ENTRY_PROMPT in row_text(end, 25) and
           row_text(end, 22)[41:51] == row_text(end, 22)[69:79],
           "End did not reach the new-entry line with the book balance")
    expect("Not found: zzzz" in row_text(b.screen_after(reg, "/zzzz{Enter}"), 25),
           "the find did not read the register through")
    pages = min(1000, n // 14 - 1)
    up = b.screen_after(reg, "{PgUp*%d}" % pages)
    expect(up[:24] == b.screen_after(reg, "{Up*%d}" % (14 * pages))[:24],
           "PgUp did not leave the screen of its steps")
    down = b.screen_after(reg, "{Home}{PgDn*%d}" % pages)
    expect(down[:24] == b.screen_after(reg, "{Up*%d}{Down*%d}" % (n, 14 * pages))[:24],
           "PgDn did not leave the screen of its steps")

    t_home = b.measure(b.script(reg, "{Home}"))
    t_end = b.measure(b.script(reg, "{Home}{End}"))
    t_find = b.measure(b.script(reg, "/zzzz{Enter}"))
    no_jump = b.measure([floor, "jump", reg, "0"])
    one_jump = b.measure([floor, "jump", reg, "1"])
    floor_jump = difference(one_jump, no_jump)
    label = "read the entry file + 1 presentation"
    for name, t in (("Home from the new-entry line (over %d)" % n, difference(t_home, startup)),
                    ("End from the first entry (over %d)" % n, difference(t_end, t_home)),
                    ("a find that matches nothing", difference(t_find, startup))):
        rows.append(Row(name, t, floor=floor_jump, floor_label=label, targets=[("floor", 2)]))

    # The same again and again in one run: the file is in the cache, its buffer warm.
    pairs = b.measure(b.script(reg, "{Home}{End}" * 10))
    finds = b.measure(b.script(reg, "/zzzz{Enter}" + "n" * 9))
    warm = difference(b.measure([floor, "jump", reg, "21"]), one_jump, 20)
    rows.append(Row("  10 Home and End pairs, per jump", difference(pairs, startup, 20),
                    floor=warm, floor_label="read it again + 1 presentation"))
    rows.append(Row("  10 finds of nothing, per find", difference(finds, startup, 10),
                    floor=warm, floor_label="read it again + 1 presentation"))

    t_up = b.measure(b.script(reg, "{PgUp*%d}" % pages))
    t_down = b.measure(b.script(reg, "{Home}{PgDn*%d}" % pages))
    floor_page = difference(b.measure([floor, "page", reg, str(pages)]),
                            b.measure([floor, "page", reg, "0"]), pages)
    label = "14 record reads + 1 presentation"
    rows.append(Row("PgUp from the new-entry line, per page (%d)" % pages,
                    difference(t_up, startup, pages), floor=floor_page, floor_label=label,
                    targets=[("floor", 2)]))
    rows.append(Row("PgDn from the first entry, per page (%d)" % pages,
                    difference(t_down, t_home, pages), floor=floor_page, floor_label=label,
                    targets=[("floor", 2)]))
    return rows


def bench_size(b, n):
    d = b.make_data(n)
    reg, out, srt, cnv = (os.path.join(d, x) for x in ("register", "outstanding", "sort", "convert"))
    journal = os.path.join(d, "journal.ledger")
    report = os.path.join(reg, "REPORT.TXT")
    rows = []
    floor = b.tool("bench_floor")

    # Start-up to the new-entry prompt.
    screen = b.screen_after(reg, "")
    expect(NEW_ENTRY_PROMPT in row_text(screen, 25), "start-up did not reach the new-entry prompt")
    startup = b.measure(b.script(reg, ""))
    rows.append(Row("start-up to the new-entry prompt", startup,
                    floor=b.measure([floor, "startup", reg]),
                    floor_label="read 3 small files + last entry", targets=[("floor", 3)]))

    # Up from the last entry to the first, Down back.
    walk_keys = "{Up*%d}{Down*%d}" % (n, n - 1)
    steps = 2 * (n - 1)
    top = b.screen_after(reg, "{Up*%d}" % n)
    first_date = open(os.path.join(reg, "qmxENTRY.DTA"), "rb").read(79)[22:30].decode()
    expect(first_date in row_text(top, 2) and MAIN_PROMPT in row_text(top, 25),
           "Up did not reach the first entry")
    back = b.screen_after(reg, walk_keys)
    balances = row_text(back, 22)
    expect(MAIN_PROMPT in row_text(back, 25) and balances[41:51] == balances[69:79],
           "the walk back did not end on the last entry with the book balance")
    walk = b.measure(b.script(reg, walk_keys))
    floor_walk = b.measure([floor, "step", reg, str(steps)])
    floor_none = b.measure([floor, "step", reg, "0"])
    step = Timed((walk.median - startup.median) / steps, walk.peak_kib)
    floor_step = Timed((floor_walk.median - floor_none.median) / steps, floor_walk.peak_kib)
    rows.append(Row("register walk: %d Up, %d Down (whole run)" % (n, n - 1), walk))
    rows.append(Row("  one register step (walk - start-up) / %d" % steps, step, floor=floor_step,
                    floor_label="1 record read + 1 presentation", targets=[("floor", 3)]))
    rows += jump_rows(b, reg, n, startup, top)

    # The totals report to disk.
    lines = os.path.join(d, "report-lines.txt")
    for kind, name, ledger_args, hledger_args, check in (
            ("t", "totals report to disk", ["balance"], ["balance"], check_totals_report),
            ("d", "detail report to disk", ["register", "expenses"], ["register", "expenses"],
             check_detail_report)):
        keys = REPORT_KEYS % kind
        row = Row(name, Timed(error="not built yet"))
        ledger_out = os.path.join(d, "ledger-out.txt")
        # ledger's runs are timed also while the qmx report is not built: they give the
        # memory every scenario is held to.
        row.equivalents.append(("ledger " + " ".join(ledger_args),
                                b.measure(["ledger", "-f", journal, "-o", ledger_out] + ledger_args,
                                          slow=True)))
        row.equivalents.append(("hledger " + " ".join(hledger_args),
                                b.measure(["hledger", "-f", journal] + hledger_args +
                                          ["-o", ledger_out], slow=True)))
        row.targets = [("ledger", 20), ("floor", 3)] if kind == "t" else [("ledger", 40)]
        rows.append(row)
        if os.path.exists(report):
            os.unlink(report)
        b.screen_after(reg, keys)
        if not os.path.exists(report):
            continue
        check(report, journal)
        shutil.copy(report, lines)
        prepare = "rm -f %s" % shell_words([report])
        row.qmx = b.measure(b.script(reg, keys), prepare=prepare)
        if kind == "t":
            row.floor = b.measure([floor, "report", reg, lines, os.path.join(reg, "FLOOR.TXT")])
            row.floor_label = "read entries + write the lines"
    if os.path.exists(report):
        os.unlink(report)

    # The reconciliation listing every entry as outstanding.
    screen = b.screen_after(out, "{Up}{F2}")
    if RECONCILE_PROMPT not in row_text(screen, 25):
        rows.append(Row("reconciliation listing", Timed(error="not built yet")))
    else:
        # The generated account starts from nothing, so with every entry outstanding the
        # statement balance is 0.
        expect(row_text(screen, 22)[41:51].strip() == "0.00",
               "the reconciliation's statement balance is not 0.00")
        rows.append(Row("reconciliation listing all %d outstanding" % kept_entries(
            os.path.join(out, "qmxENTRY.DTA")), b.measure(b.script(out, "{Up}{F2}")),
            floor=b.measure([floor, "read", out, "qmxENTRY.DTA"]),
            floor_label="read the entry file", targets=[("floor", 3)]))

    # The entry sort.
    original = os.path.join(reg, "qmxENTRY.DTA")
    target = os.path.join(srt, "qmxENTRY.DTA")
    prepare = "cp %s %s" % (shell_words([original]), shell_words([target]))
    kept = kept_entries(original)
    subprocess.run(prepare, shell=True, check=True)
    b.screen_after(srt, "{Up}{F9}y")
    if os.path.getsize(target) == os.path.getsize(original):
        rows.append(Row("entry sort", Timed(error="not built yet")))
    else:
        check_sorted(target, kept)
        check_backup(target + "~", original)
        sort = b.measure(b.script(srt, "{Up}{F9}y"), prepare=prepare)
        subprocess.run(prepare, shell=True, check=True)
        run([floor, "sort", srt])
        check_sorted(target, kept)
        check_backup(target + "~", original)
        rows.append(Row("entry sort (%d kept of %d)" % (kept, n), sort,
                        floor=b.measure([floor, "sort", srt], prepare=prepare),
                        floor_label="backup + std::stable_sort + 1 write",
                        targets=[("floor", 5)]))

    # qmxconv on the legacy files.
    legacy = os.path.join(d, "legacy")
    prepare = "rm -f %s/qmx*.dta && cp %s/* %s" % (shell_words([cnv]), shell_words([legacy]),
                                                   shell_words([cnv]))
    subprocess.run(prepare, shell=True, check=True)
    run([os.path.join(b.build, "qmxconv")], cwd=cnv)
    expect(os.path.getsize(os.path.join(cnv, "qmxentry.dta")) == 79 * n and
           os.path.getsize(os.path.join(cnv, "qmxaccts.dta")) == 58 and
           os.path.exists(os.path.join(cnv, "qmxusers.dta")), "qmxconv did not convert")
    rows.append(Row("qmxconv on %d legacy entries" % n,
                    b.measure([os.path.join(b.build, "qmxconv")], cwd=cnv, prepare=prepare),
                    floor=b.measure([floor, "convert", cnv], prepare=prepare),
                    floor_label="read legacy + write new, same syncs",
                    targets=[("floor", 3)]))
    return rows


IMPORT_ENTRIES = 20000


def bench_import(b):
    """5,000 bank statement lines into a register of 20,000 entries, beside hledger reading the
    same CSV with a rules file."""
    d = b.make_data(IMPORT_ENTRIES)
    imp = os.path.join(d, "import")
    statement = os.path.join(d, "statement.csv")
    rules = os.path.join(d, "import.toml")
    prepare = "rm -rf %s && cp -r %s %s" % (shell_words([imp]), shell_words([os.path.join(
        d, "register")]), shell_words([imp]))
    importer = os.path.join(b.build, "qmximport")
    cmd = [importer, "--rules", rules, statement, imp]
    subprocess.run(prepare, shell=True, check=True)
    run(cmd)
    grown = os.path.getsize(os.path.join(imp, "qmxENTRY.DTA")) // 79 - IMPORT_ENTRIES
    expect(grown > 4000, "qmximport added %d entries of 5,000 lines" % grown)
    again = run(cmd)
    expect(os.path.getsize(os.path.join(imp, "qmxENTRY.DTA")) // 79 - IMPORT_ENTRIES == grown,
           "a second import changed the register: " + again.stdout[-200:])
    return [Row("qmximport: 5,000 CSV lines, %d added" % grown,
                b.measure(cmd, prepare=prepare),
                equivalents=[("hledger print (CSV rules)",
                              b.measure(["hledger", "-f", statement, "--rules-file",
                                         os.path.join(d, "statement.rules"), "print"]))],
                floor=b.measure([b.tool("bench_floor"), "import", imp, statement], prepare=prepare),
                floor_label="libcsv parse + 1 read + 1 write",
                targets=[("hledger", 10), ("floor", 3)])]


def ms(t):
    if t is None:
        return "-"
    if t.error:
        return t.error
    if t.median < 1e-4:
        return "%.2f us" % (t.median * 1e6)
    return "%.2f" % (t.median * 1e3) if t.median < 0.01 else "%.1f" % (t.median * 1e3)


def mib(t):
    return "-" if t is None or not t.peak_kib else "%.1f" % (t.peak_kib / 1024)


def verdict(r, against, factor):
    """True or False when the row's figures decide the target, None when one is missing."""
    if r.qmx.error or not r.qmx.median > 0:
        return None
    if against != "floor":
        lt = next((t for label, t in r.equivalents if label.startswith(against + " ")), None)
        return None if lt is None or lt.error else lt.median / r.qmx.median >= factor
    if r.floor is None or r.floor.error or not r.floor.median > 0:
        return None
    return r.qmx.median / r.floor.median <= factor


def print_table(n, rows, judge, out):
    out.append("")
    out.append("N = %d entries%s" % (n, "" if judge else " (targets are judged at %d)" % FULL))
    head = FORMAT % ("scenario", "qmx ms", "MiB", "equivalent", "ms", "MiB", "x", "floor", "ms",
                     "x", "target")
    out.append(head)
    out.append("-" * len(head))
    verdicts = []
    for r in rows:
        for i, (label, t) in enumerate(r.equivalents or [("", None)]):
            first = i == 0
            speedup = floor_ratio = target_text = ""
            if t is not None and not t.error and not r.qmx.error:
                speedup = "%.1f" % (t.median / r.qmx.median)
            if first and r.floor and not r.floor.error and not r.qmx.error:
                floor_ratio = "%.2f" % (r.qmx.median / r.floor.median)
            if first:
                parts = []
                for against, factor in r.targets:
                    desc = ("<= %dx floor" % factor if against == "floor" else
                            ">= %dx faster than %s" % (factor, against))
                    ok = verdict(r, against, factor)
                    if judge and ok is not None:
                        desc += ": " + ("holds" if ok else "FAILS")
                        verdicts.append(ok)
                    parts.append(desc)
                target_text = "; ".join(parts)
            out.append(FORMAT % (
                r.name if first else "", ms(r.qmx) if first else "", mib(r.qmx) if first else "",
                label, ms(t) if t else "", mib(t) if t else "", speedup,
                r.floor_label if first else "", ms(r.floor) if first and r.floor else "",
                floor_ratio, target_text))
    ledger_peaks = [t.peak_kib for r in rows for label, t in r.equivalents
                    if label.startswith("ledger ") and t.peak_kib]
    qmx_peaks = [r.qmx.peak_kib for r in rows if not r.qmx.error and r.qmx.peak_kib]
    if ledger_peaks and qmx_peaks:
        worst, least = max(qmx_peaks), min(ledger_peaks)
        ok = worst * 5 <= least
        line = "peak memory: largest qmx scenario %.1f MiB, smallest ledger run %.1f MiB: %.1fx less" % (
            worst / 1024, least / 1024, least / worst)
        line += " (target >= 5x less%s)" % ((": holds" if ok else ": FAILS") if judge else "")
        if judge:
            verdicts.append(ok)
        out.append(line)
    return verdicts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--sizes", default="1000,10000,%d" % FULL)
    parser.add_argument("--quick", action="store_true", help="fewer runs per command")
    args = parser.parse_args()
    b = Bench(args.build, args.quick)
    for tool in ("hyperfine", "ledger", "hledger"):
        if not shutil.which(tool):
            sys.exit("run_bench: %s is missing (./dev bench installs it)" % tool)
    cores = os.cpu_count()
    load = os.getloadavg()
    out = ["qmx bench: %d cores, load average %.2f %.2f %.2f at the start%s" % (
        cores, load[0], load[1], load[2],
        " (busy machine: figures are noisy, ratios within one run still compare)"
        if load[0] > cores / 2 else ""),
        "Times are hyperfine medians of whole processes (ms); MiB is peak resident memory.",
        "x beside an equivalent: how many times faster qmx is; x beside a floor: qmx time / floor time."]
    verdicts = []
    # The last table stays beside the build for the README and the record.
    with open(os.path.join(b.build, "bench-results.txt"), "w") as record:
        for n in [int(size) for size in args.sizes.split(",")]:
            rows = bench_size(b, n)
            verdicts += print_table(n, rows, n == FULL, out)
            print("\n".join(out), flush=True)
            record.write("\n".join(out) + "\n")
            out.clear()
        rows = bench_import(b)
        verdicts += print_table(IMPORT_ENTRIES, rows, True, out)
        print("\n".join(out), flush=True)
        record.write("\n".join(out) + "\n")
        out.clear()
        if verdicts:
            summary = "\ntargets at N = %d and of the import: %d of %d hold" % (
                FULL, sum(verdicts), len(verdicts))
            print(summary)
            record.write(summary + "\n")


if __name__ == "__main__":
    try:
        main()
    except BenchError as e:
        sys.exit("run_bench: " + str(e))
