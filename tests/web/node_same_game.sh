#!/usr/bin/env bash
# The same game in the browser build: the page's program (build-web/page/beamfall.js, the files
# that are served) plays headless under node, and the native program plays the same seed for the
# same game time. For each case the two must leave
#   - the same summary line (without its wall time and the save's path),
#   - the same save (both saves written out as text by the native program's --export-save),
#   - the same analytics log, and the same autoplay report where there is one,
#   - and a screenshot of the same size where one is asked for.
# The wall-clock moment is fixed (--now), so the saved times and the log's agree too.
#
#   tests/web/node_same_game.sh [WEB_BUILD [NATIVE_BUILD]]     (make web-node-test)
#
# Each run has 5 minutes (a hang fails its case with 124). Prints one line per case and the wall seconds of each side (a figure, not a check: speed is a
# benchmark's business). Exit 0 when every case is the same, 1 when one differs (with the
# difference), 2 when a build is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web="${1:-build-web}"
native="${2:-build}"
page="$web/page"
program="$native/beamfall"
now="2026-03-29T03:00:05+02:00"

if [[ ! -f "$page/beamfall.js" || ! -f "$page/beamfall.wasm" || ! -f "$page/beamfall.data" ]]; then
  echo "node_same_game: no page program in $page (beamfall.js, .wasm, .data): run make web" >&2
  exit 2
fi
if [[ ! -x "$program" ]]; then
  echo "node_same_game: no native program $program: run make build" >&2
  exit 2
fi
command -v node >/dev/null || { echo "node_same_game: node is not installed (scripts/web/setup.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | game seconds | seed | more arguments (@FILE: a file of the run's folder)
cases=(
  "idle-30s|30|7|--screenshot @shot.png"
  "idle-300s|300|7|"
  "greedy-1h|3600|11|--autoplay greedy --report @report.csv"
)

# The summary line of a run's output, without what differs by nature: the wall time and the paths.
summary() { grep '^beamfall: played' "$1" | sed -E 's/ in [0-9.]+ s,/,/; s/; saved to [^;]*;/;/; s/; screenshot written to .*$/; screenshot written/'; }
seconds() { grep '^beamfall: played' "$1" | sed -E 's/.* in ([0-9.]+) s,.*/\1/'; }

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name length seed more <<<"$entry"
  mkdir -p "$work/$name/native" "$work/$name/web"
  for side in native web; do
    if [[ $side == native ]]; then at="$work/$name/native"; else at="/host"; fi
    args=(--headless --seconds "$length" --seed "$seed" --now "$now" --save "$at/save.db" --analytics "$at/analytics.jsonl")
    if [[ -n $more ]]; then
      read -ra extra <<<"$more"
      for word in "${extra[@]}"; do
        if [[ $word == @* ]]; then args+=("$at/${word#@}"); else args+=("$word"); fi
      done
    fi
    if [[ $side == native ]]; then
      # Nothing of the caller's (BEAMFALL_* variables, a user config file) reaches the native run;
      # the page's program sees none of it either.
      timeout 300 env -i PATH="$PATH" HOME="$work/$name/native" "$program" "${args[@]}" >"$work/$name/native.out" 2>&1 || {
        echo "FAIL $name: the native run ended with $? ($work/$name/native.out):" >&2; tail -5 "$work/$name/native.out" >&2; failed=1; continue 2; }
    else
      timeout 300 node --no-experimental-fetch "$here/node_run.js" "$page" "$work/$name/web" "${args[@]}" >"$work/$name/web.out" 2>&1 || {
        echo "FAIL $name: the web run ended with $?:" >&2; tail -5 "$work/$name/web.out" >&2; failed=1; continue 2; }
    fi
  done
  differences=()
  if [[ "$(summary "$work/$name/native.out")" != "$(summary "$work/$name/web.out")" ]]; then
    differences+=("summary line")
    diff <(summary "$work/$name/native.out") <(summary "$work/$name/web.out") | sed 's/^/    /' >&2 || true
  fi
  for side in native web; do
    env -i PATH="$PATH" HOME="$work/$name/native" "$program" --save "$work/$name/$side/save.db" \
      --export-save "$work/$name/$side/save.txt" >/dev/null 2>&1 || : >"$work/$name/$side/save.txt"
  done
  for file in save.txt analytics.jsonl report.csv; do
    [[ -f "$work/$name/native/$file" || -f "$work/$name/web/$file" ]] || continue
    if ! cmp -s "$work/$name/native/$file" "$work/$name/web/$file"; then
      differences+=("$file")
      cmp "$work/$name/native/$file" "$work/$name/web/$file" 2>&1 | sed 's/^/    /' >&2 || true
    fi
  done
  # A screenshot is drawn in both (the page paints its pictures without threads); its pixels are
  # not compared, since the PNG encoders differ (libpng natively, miniz in the page): its size is.
  if [[ -f "$work/$name/native/shot.png" ]]; then
    if [[ ! -f "$work/$name/web/shot.png" ]]; then
      differences+=("shot.png (none from the web run)")
    elif [[ "$(od -An -tx1 -j16 -N8 "$work/$name/native/shot.png")" != "$(od -An -tx1 -j16 -N8 "$work/$name/web/shot.png")" ]]; then
      differences+=("shot.png (its width and height)")
    fi
  fi
  if ((${#differences[@]})); then
    failed=1
    echo "FAIL $name: native and web differ in: ${differences[*]}" >&2
    echo "    native: $(summary "$work/$name/native.out")" >&2
    echo "    web:    $(summary "$work/$name/web.out")" >&2
  else
    echo "same $name (seed $seed, $length s): native $(seconds "$work/$name/native.out") s, web $(seconds "$work/$name/web.out") s of wall time; $(summary "$work/$name/web.out" | sed -E 's/^beamfall: played //')"
  fi
done
exit "$failed"
