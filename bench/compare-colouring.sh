#!/bin/sh
# Times opening and colouring the 5 MB benchmark page in the editor against a command-line highlighter
# (kate-syntax-highlighter, package libkf5syntaxhighlighting-tools) on the same page, and prints both
# times and their ratio. Usage: bench/compare-colouring.sh [build folder, default build]
# Build the folder with optimisation (-DCMAKE_BUILD_TYPE=RelWithDebInfo or Release) for figures that mean
# something.
set -eu
BUILD=${1:-build}
BENCH="$BUILD/bench/bench_colouring"
if [ ! -x "$BENCH" ]; then
    echo "$BENCH is missing: build it first (cmake --build $BUILD --target bench_colouring)" >&2
    exit 1
fi
if ! command -v kate-syntax-highlighter >/dev/null 2>&1; then
    echo "kate-syntax-highlighter is missing: apt-get install libkf5syntaxhighlighting-tools" >&2
    exit 1
fi
if grep -q "CMAKE_BUILD_TYPE:STRING=Debug" "$BUILD/CMakeCache.txt" 2>/dev/null; then
    echo "note: $BUILD is a Debug build; its times are not representative" >&2
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PAGE="$WORK/page.asp"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BENCH" --write-page "$PAGE" 2>/dev/null

# The highlighter: best of three runs, in milliseconds.
best=""
for run in 1 2 3; do
    start=$(date +%s%N)
    kate-syntax-highlighter -s ASP -f html -o "$WORK/page.html" "$PAGE" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
tool=$best

# The editor: best of three loads and colourings, measured inside the program.
ours=$("$BENCH" --load-colour "$PAGE" 2>/dev/null | tail -n 1)

bytes=$(wc -c < "$PAGE")
echo "page:                         $bytes bytes"
echo "kate-syntax-highlighter:      $tool ms"
echo "editor load + colour:         $ours ms"
awk -v a="$ours" -v b="$tool" 'BEGIN { printf "ratio (editor / highlighter): %.2f (target: at most 0.50)\n", a / b }'
