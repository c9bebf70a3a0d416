#!/usr/bin/env python3
"""Prints the processor this process may run on that was idlest over the last half second.

The benchmarks pin themselves to one processor, so that a case and its floor share it; on
a machine shared with other work (other checkouts' builds and benchmarks among it) a fixed
choice would put two benchmarks on one core. Among the processors of this process's
affinity, the one with the most idle time in /proc/stat over the interval wins; ties go
to the higher number.
"""
import os
import sys
import time


def idle_times():
    """{cpu: (idle, total)} jiffies since boot."""
    times = {}
    with open("/proc/stat", encoding="ascii") as f:
        for line in f:
            name, *fields = line.split()
            if not name.startswith("cpu") or name == "cpu":
                continue
            values = [int(v) for v in fields]
            idle = values[3] + (values[4] if len(values) > 4 else 0)  # idle + iowait
            times[int(name[3:])] = (idle, sum(values))
    return times


def main():
    allowed = os.sched_getaffinity(0)
    before = idle_times()
    time.sleep(float(sys.argv[1]) if len(sys.argv) > 1 else 0.5)
    after = idle_times()

    def idleness(cpu):
        idle = after[cpu][0] - before[cpu][0]
        total = after[cpu][1] - before[cpu][1]
        return (idle / total if total > 0 else 1.0, cpu)

    print(max((cpu for cpu in allowed if cpu in before and cpu in after), key=idleness))


if __name__ == "__main__":
    main()
