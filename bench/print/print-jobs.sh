#!/usr/bin/env bash
# Times the print jobs of PrintJobsBench.cpp as a user starts them:
#   rondisc --print DESIGN.rdk --pdf OUT.pdf (--sheets N | --copies N)
# and reports wall time, processor time (user + system: on a busy machine the
# wall time says more about the neighbours), peak memory, the PDF's size and
# how many pictures it stores (pdfimages -list: distinct objects of all
# drawings).
# Usage: bench/print/print-jobs.sh [build folder, default build/release]
# With KEEP=1 the designs and PDFs stay in the temporary folder it names.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# The benchmark program builds the designs; it runs its own in-process jobs too.
RONDISC_BENCH_DESIGNS=$work "$build/bench/print/rondisc_print_bench" --benchmark_filter='Cards|Cds'

if [[ -n "${KEEP:-}" ]]; then echo "designs and PDFs in $work"; fi
printf '\n%-16s %-12s %9s %9s %10s %9s %9s\n' design job "wall s" "CPU s" "peak MB" "PDF MB" pictures
run() {
    local design=$1; shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$build/src/app/rondisc" --print "$work/$design.rdk" \
        --pdf "$work/$design.pdf" "$@"
    local wall user system peak bytes pictures
    read -r wall user system peak <"$work/time"
    bytes=$(stat -c %s "$work/$design.pdf")
    pictures=$(pdfimages -list "$work/$design.pdf" | awk 'NR > 2 { print $11 }' | sort -u | wc -l)
    awk -v d="$design" -v j="$*" -v w="$wall" -v u="$user" -v s="$system" -v p="$peak" -v b="$bytes" -v n="$pictures" \
        'BEGIN { printf "%-16s %-12s %9.2f %9.2f %10.1f %9.2f %9d\n", d, j, w, u + s, p / 1024, b / 1e6, n }'
}
run card-gradient --sheets 100
run card-plain --sheets 100
run cd-photo --copies 50
