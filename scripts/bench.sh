#!/usr/bin/env bash
# Measures the serial component against the peers a user might write instead
# (pyserial, node serialport) over pseudo-terminals fed by the simulated gauge
# at line speed, plus the roundness program's start-up time and peak memory,
# and prints one table; then the window's wait for a missing port and the
# process report on a records folder of 1,000,000 parts, each a table of its
# own. Installs what is missing, builds in build-bench (Release) and runs
# everything; about 10 minutes on 2 cores.
#
#   scripts/bench.sh            the full run
#   scripts/bench.sh --quick    our reader only, short counts, nothing judged:
#                               a few seconds that keep the machinery working
#                               (CI runs it); in the tests' tree build/ when
#                               that is built, so CI builds nothing twice
#
# Figures only: the benchmark never fails on a figure; it fails when it does
# not build or run. Setup output goes to bench-setup.log in the build folder.
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="$root/build-bench"
build_type=Release
quick=no
for arg in "$@"; do [ "$arg" = --quick ] && quick=yes; done
if [ "$quick" = yes ] && grep -qs '^ROUNDNESS_BUILD_BENCH:BOOL=ON' "$root/build/CMakeCache.txt" &&
    grep -qs '^ROUNDNESS_BUILD_UI:BOOL=ON' "$root/build/CMakeCache.txt"; then
    build="$root/build"
    build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
fi
mkdir -p "$build"
log="$build/bench-setup.log"
: >"$log"
say() { echo "bench: $*" >&2; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi; }
apt_updated=no
apt_install() {
    if [ "$apt_updated" = no ]; then
        as_root apt-get update >>"$log" 2>&1 && apt_updated=yes
    fi
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends "$@" >>"$log" 2>&1
}

# Debian's python3 (not a pyenv or venv one): python3-serial installs for it.
python=/usr/bin/python3
pyserial_na=""
node_na=""
if [ "$quick" = yes ]; then
    pyserial_na="not run with --quick"
    node_na="not run with --quick"
elif ! "$python" -c 'import serial' >/dev/null 2>&1; then
    say "installing python3-serial"
    apt_install python3-serial || true
    "$python" -c 'import serial' >/dev/null 2>&1 || pyserial_na="python3-serial could not be installed (see $log)"
fi

if [ "$quick" = no ]; then
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        say "installing nodejs and npm"
        apt_install nodejs npm || true
    fi
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        node_na="nodejs/npm could not be installed (see $log)"
    elif ! (cd bench/node && node -e "require('serialport')") >/dev/null 2>&1; then
        say "installing the npm serialport package into bench/node"
        # Exactly what package-lock.json names; the native part comes prebuilt in the package.
        (cd bench/node && npm ci --no-audit --no-fund) >>"$log" 2>&1 || true
        (cd bench/node && node -e "require('serialport')") >>"$log" 2>&1 ||
            node_na="the npm serialport package could not be installed or loaded (see $log)"
    fi
fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
configure() {
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DROUNDNESS_BUILD_TESTS=OFF \
        -DROUNDNESS_BUILD_BENCH=ON "$@" >>"$log" 2>&1
}
jobs=$(nproc 2>/dev/null || echo 2)
ui_na=""
program_targets=(roundness roundness_shown_probe bench_process_report bench_station_handover)
[ "$quick" = yes ] && program_targets=()
if [ "$build" = "$root/build" ]; then
    say "building in build ($build_type), the tests' tree"
    cmake --build "$build" -j "$jobs" --target roundness_bench bench_comthread_reader bench_weibull_limits \
        bench_reconnect_wait >>"$log" 2>&1 || {
        say "the benchmark does not build; see $log"
        tail -n 30 "$log" >&2
        exit 1
    }
elif say "configuring and building in build-bench (Release)" && configure -DROUNDNESS_BUILD_UI=ON &&
    cmake --build "$build" -j "$jobs" --target roundness_bench bench_comthread_reader bench_weibull_limits bench_reconnect_wait "${program_targets[@]}" >>"$log" 2>&1; then
    :
else
    ui_na="the Qt program did not configure or build in this tree (ROUNDNESS_BUILD_UI=OFF used; see $log)"
    say "the Qt parts do not build; building without them"
    configure -DROUNDNESS_BUILD_UI=OFF &&
        cmake --build "$build" -j "$jobs" --target roundness_bench bench_comthread_reader bench_weibull_limits >>"$log" 2>&1 || {
        say "the benchmark does not build; see $log"
        tail -n 30 "$log" >&2
        exit 1
    }
fi

args=(--ours "$build/bench/bench_comthread_reader")
if [ -z "$pyserial_na" ]; then
    args+=(--peer pyserial "$python" "$root/bench/python/serial_peer.py")
    args+=(--note "pyserial $("$python" -c 'import serial; print(serial.__version__)') (Debian python3-serial) on Python $("$python" -c 'import platform; print(platform.python_version())')")
else
    args+=(--peer-na pyserial "$pyserial_na")
fi
if [ -z "$node_na" ]; then
    args+=(--peer node node "$root/bench/node/serial_peer.js")
    args+=(--note "node $(node --version), npm serialport $(cd bench/node && node -p "require('serialport/package.json').version")")
else
    args+=(--peer-na node "$node_na")
fi
if [ "$quick" = yes ]; then
    args+=(--program-na "not run with --quick")
elif [ -z "$ui_na" ]; then
    args+=(--roundness "$build/main/roundness" --probe "$build/bench/libroundness_shown_probe.so")
else
    args+=(--program-na "$ui_na")
fi
args+=(--note "machine: $(nproc) cores, $(uname -r); build: $build_type, $(c++ --version | head -n 1)")

"$build/bench/roundness_bench" "${args[@]}" "$@"
status=$?
# The window waiting for a gauge that was unplugged (its own small table).
if [ -z "$ui_na" ]; then
    echo
    echo "Waiting for a missing port (the window's reconnector):"
    if [ "${1:-}" = --quick ]; then "$build/bench/bench_reconnect_wait" 3; else "$build/bench/bench_reconnect_wait" 10; fi
    # The reader's hand-over while the station writes records and reports.
    if [ "$quick" = no ] && [ -x "$build/bench/bench_station_handover" ]; then
        echo
        for run in 1 2 3; do "$build/bench/bench_station_handover" 10 150; done
    fi
    # The process report on a year of parts (a small folder with --quick).
    if [ -x "$build/bench/bench_process_report" ]; then
        echo
        if [ "$quick" = yes ]; then "$build/bench/bench_process_report" "$build/main/roundness" 20000
        else "$build/bench/bench_process_report" "$build/main/roundness" 1000000; fi
    fi
fi
# The process charts' false alarms on simulated stable stages (a few with --quick).
echo
if [ "$quick" = yes ]; then "$build/bench/bench_weibull_limits" 20; else "$build/bench/bench_weibull_limits" 1000; fi || status=1
exit $status
