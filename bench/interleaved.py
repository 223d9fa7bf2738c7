"""Times commands in interleaved rounds (each round runs every command once,
in order), so that a drift of the machine's speed falls on all of them
alike, and prints each command's median wall time, its median processor time (user
and system, all its processes and threads) and the ratios asked for.

    interleaved.py ROUNDS NAME=COMMAND ... [--ratio|--cpu-ratio LABEL NAME NAME [TARGET]] ...

A ratio is the first command's median over the second's, in wall time and
in processor time; with a TARGET it is marked met when at most the target
(`--ratio` on wall time, `--cpu-ratio` on processor time)."""
import resource
import statistics
import subprocess
import sys
import time


def main(argv):
    rounds = int(argv[0])
    commands, ratios = {}, []
    rest = argv[1:]
    while rest:
        if rest[0] in ("--ratio", "--cpu-ratio"):
            target = float(rest[4]) if len(rest) > 4 and not rest[4].startswith("--") and "=" not in rest[4] else None
            ratios.append((rest[1], rest[2], rest[3], target, rest[0] == "--cpu-ratio"))
            rest = rest[5 if target is not None else 4:]
        else:
            name, command = rest[0].split("=", 1)
            commands[name] = command
            rest = rest[1:]
    times = {name: [] for name in commands}
    cpu = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            subprocess.run(["bash", "-c", command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu[name].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    medians = {name: statistics.median(values) for name, values in times.items()}
    cpu_medians = {name: statistics.median(values) for name, values in cpu.items()}
    print(f"interleaved, {rounds} rounds, medians (wall, then processor time):")
    for name, median in medians.items():
        print(f"  {median:.3f} s  {cpu_medians[name]:7.3f} s cpu  {name}")
    for label, a, b, target, on_cpu in ratios:
        wall = medians[a] / medians[b]
        processor = cpu_medians[a] / cpu_medians[b] if cpu_medians[b] > 0 else float("nan")
        value = processor if on_cpu else wall
        verdict = "" if target is None else f"  (target <= {target}: {'met' if value <= target else 'NOT met'})"
        print(f"  {label}: wall {wall:.2f}, processor time {processor:.2f}{verdict}")


if __name__ == "__main__":
    main(sys.argv[1:])
