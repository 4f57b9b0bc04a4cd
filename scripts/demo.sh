#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and runs it on a
# simulated gauge. Without a display it writes roundness-demo.png here.
#
#   scripts/demo.sh            one part, the five buttons (--demo)
#   scripts/demo.sh --gauge    the simulated gauge (tools/gauge_sim) sends ten
#                              parts into the window, one reading each 150 ms,
#                              the next part starting by itself; records in a
#                              fresh folder (named at start), so the limits,
#                              the process window and the reports have parts
# Further options go to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$(pwd)"
gauge=false
if [[ "${1:-}" == "--gauge" ]]; then
    gauge=true
    shift
fi
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target roundness gauge_sim_cli
cd "$here"
if ! $gauge; then
    exec "$root/build/main/roundness" --demo "$@"
fi

records="$(mktemp -d "${TMPDIR:-/tmp}/roundness-demo-XXXXXX")/records"
echo "records: $records"
# The gauge prints its device on its first line, then waits a second for the
# window to open the port before it sends.
coproc GAUGE { exec "$root/build/tools/gauge_sim/gauge-sim" --part 300 --period 150 --wait-ms 3000; }
trap 'kill "$GAUGE_PID" 2>/dev/null || true' EXIT
read -r device <&"${GAUGE[0]}"
"$root/build/main/roundness" --port "$device" --auto-next --records "$records" "$@"
