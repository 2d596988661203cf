# SPDX-License-Identifier: GPL-3.0-or-later
"""The end-to-end comparison: tessaly-cli against Biopython on the same files.

usage: end_to_end.py BUILD RESULTS EXAMPLES

For each length, writes a random sequence and the conditions of every REBASE
sample entry that cuts it (windows -1..2147483647), times
`tessaly-cli map SEQUENCE CONDITIONS --distinct -o REPORT` and Biopython's
Analysis(AllEnzymes, seq, linear=False) on the same letters, each in a child
of its own so that its peak resident memory is its own, and prints the rows
of two Markdown tables. Also times the memory guard on 200 GATC entries.
"""

import os
import subprocess
import sys
import tempfile
import time

BIOPYTHON = r"""
import resource, sys, time
from Bio.Restriction import AllEnzymes, Analysis
from Bio.Seq import Seq
with open(sys.argv[1]) as f:
    letters = "".join(line.strip() for line in f)
start = time.perf_counter()
found = Analysis(AllEnzymes, Seq(letters), linear=False).full()
elapsed = time.perf_counter() - start
cutting = sum(1 for sites in found.values() if sites)
print(elapsed, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, cutting)
"""


def measured(*command):
    """Seconds, peak resident kB, exit status and message of one run.

    GNU time forks a process of its own size for the command, so the peak is
    the command's (a Python launcher would lend it its own resident pages).
    """
    with tempfile.NamedTemporaryFile("r") as figures:
        start = time.perf_counter()
        run = subprocess.run(["/usr/bin/time", "-o", figures.name, "-f", "%M", *command],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        peak = figures.read().split()[-1]
    message = run.stderr.strip() or "-"
    return seconds, int(peak), run.returncode, message


def median_seconds(command, runs):
    """The median wall time of `runs` runs of the command, output dropped."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return sorted(times)[len(times) // 2]


def small_genome_row(cli, results):
    """The whole catalogue's distinct map of a chloroplast-sized molecule as a
    whole process, against one entry's cut count on the same file, the two
    run in turns so that the machine's load falls on both alike."""
    sequence = os.path.join(results, "random-154478.seq")
    conditions = os.path.join(results, "random-154478.rfl")
    one = os.path.join(results, "one-entry.txt")
    with open(one, "w", newline="") as f:
        f.write("EcoRI\r\nGAATTC\r\n")
    whole, single = [], []
    for _ in range(5):
        whole.append(median_seconds(
            [cli, "map", sequence, conditions, "--distinct", "-o", "/dev/null"], 10))
        single.append(median_seconds([cli, "cuts", sequence, one], 10))
    ours, reference = sorted(whole)[2], sorted(single)[2]
    print("| small genome, as a whole process | time | reference (same run) | ratio |")
    print("|---|---|---|---|")
    print(f"| map --distinct, every cutting REBASE entry, 154,478 bases, report to /dev/null "
          f"| {ours * 1000:.1f} ms | one entry's cuts on the same file: {reference * 1000:.1f} ms "
          f"| {ours / reference:.2f}x |")


def main():
    build, results, examples = sys.argv[1:4]
    cli = os.path.join(build, "src", "tessaly-cli")
    inputs = os.path.join(build, "bench", "end_to_end_inputs")
    catalogue = os.path.join(examples, "PATTERNS", "REBASE.TXT")
    print("| map --distinct, every cutting REBASE entry | tessaly-cli, report saved | peak "
          "| report to /dev/null | Biopython 1.80 Analysis(AllEnzymes, linear=False) | peak "
          "| ratio (saved, /dev/null) |")
    print("|---|---|---|---|---|---|---|")
    for length in (154478, 5000000):
        sequence = os.path.join(results, f"random-{length}.seq")
        conditions = os.path.join(results, f"random-{length}.rfl")
        cutting = subprocess.run([inputs, str(length), catalogue, sequence, conditions],
                                 check=True, capture_output=True, text=True).stdout.split()[0]
        ours, ourPeak, status, message = measured(
            cli, "map", sequence, conditions, "--distinct", "-o",
            os.path.join(results, f"random-{length}.F"))
        if status != 0:
            sys.exit(f"tessaly-cli failed on {length} bases: {message}")
        # The same without the durable save (written in place, never synced),
        # to show what the report file's write costs.
        unsaved, _, _, _ = measured(cli, "map", sequence, conditions, "--distinct", "-o",
                                    "/dev/null")
        peer = subprocess.run(["/usr/bin/python3", "-c", BIOPYTHON, sequence], check=True,
                              capture_output=True, text=True).stdout.split()
        theirs, theirPeak = float(peer[0]), int(peer[1])
        sequenceMb = os.path.getsize(sequence) / 1e6
        print(f"| {length:,} bases, {cutting} entries | {ours:.3f} s | {ourPeak / 1024:.1f} MB "
              f"(sequence file {sequenceMb:.1f} MB) | {unsaved:.3f} s | {theirs:.2f} s "
              f"| {theirPeak / 1024:.0f} MB | {theirs / ours:.0f}x, {theirs / unsaved:.0f}x |")
    print()
    small_genome_row(cli, results)
    print()
    gatc = os.path.join(results, "gatc200.rfl")
    with open(gatc, "w", newline="") as f:
        f.write("Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n")
        f.write("Yes\tMboI\tGATC\t-1\t100000\r\n" * 200)
    report = os.path.join(results, "gatc200.F")
    seconds, peak, status, message = measured(
        cli, "map", os.path.join(examples, "SEQ", "PBAD30.SEQ"), gatc, "-o", report)
    print("| the memory guard | until the error | peak | exit status | message |")
    print("|---|---|---|---|---|")
    print(f"| 200 GATC entries on PBAD30.SEQ | {seconds:.3f} s | {peak / 1024:.1f} MB | {status} "
          f"| {message} |")


main()
