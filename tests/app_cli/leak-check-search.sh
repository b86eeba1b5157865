#!/usr/bin/env bash
# Runs `quenta search` under valgrind against one simulated printer on loopback and a local web
# server with a generated catalog, and fails when valgrind finds memory definitely lost (a handle
# of the I/O library that the program did not give back shows up so once the library is
# unloaded). Exits 77 (skipped) when valgrind is not installed.
#
# Usage: leak-check-search.sh BIN_FOLDER LIBRARY SOURCE_ROOT web|file
# (web: the catalog from the web server; file: a firmware file written for the run)
set -euo pipefail

bin=${1:?usage: leak-check-search.sh BIN_FOLDER LIBRARY SOURCE_ROOT web|file}
library=${2:?library path}
root=${3:?source root}
source=${4:?web or file}

if ! command -v valgrind >/dev/null; then
  echo "leak-check-search: valgrind is not installed; skipped"
  exit 77
fi

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to five seconds for a line matching pattern in file; prints its last word.
wait_for_word() {
  local file=$1 pattern=$2 i
  for ((i = 0; i < 100; i++)); do
    if grep -q "$pattern" "$file" 2>/dev/null; then
      grep -m1 "$pattern" "$file" | awk '{print $NF}'
      return 0
    fi
    sleep 0.05
  done
  return 1
}

mkdir -p "$work/site" "$work/home" "$work/data" "$work/config" "$work/jobs"
python3 "$root/tests/app_download/http_server.py" "$work/site" --port 0 --bind 127.0.0.1 \
  >"$work/http.out" 2>"$work/http.log" &
pids+=($!)
port=$(wait_for_word "$work/http.out" '^[0-9]') || { echo "the web server did not start" >&2; exit 1; }
python3 "$root/tools/demo/demo-site.py" "$work/site" "http://127.0.0.1:$port" \
  "$bin/firmware-writer" "$work/data/Velmora/HolmQuenta/Data" >/dev/null
"$bin/firmware-writer" --models QX-100 --version 1.10 -o "$work/qx100.jdl" >/dev/null

"$bin/printer-sim" --model QX-100 --version 1.00 --jobs-dir "$work/jobs" \
  >"$work/printer.out" 2>"$work/printer.log" &
pids+=($!)
printer_port=$(wait_for_word "$work/printer.out" '^listening on') ||
  { echo "the printer simulator did not start" >&2; exit 1; }

case $source in
  web) search_args=(--web) ;;
  file) search_args=(--file "$work/qx100.jdl") ;;
  *) echo "unknown firmware source $source" >&2; exit 64 ;;
esac

status=0
HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config LANGUAGE=en \
  QUENTA_CATALOG_BASE=http://127.0.0.1:$port QUENTA_COMMONLIB_PATH=$library \
  BRIVO_TUNNIX_PATH=$bin/Tunnix BRIVO_BROWSE_SECONDS=0 \
  BRIVO_PRINTER_URIS=ipp://127.0.0.1:$printer_port/ipp/print \
  valgrind --leak-check=full --keep-debuginfo=yes --log-file="$work/valgrind.log" \
  "$bin/quenta" search "${search_args[@]}" </dev/null >"$work/search.out" 2>"$work/search.err" || status=$?

cat "$work/search.out"
if [[ $status -ne 0 ]]; then
  echo "quenta search ended with exit code $status" >&2
  cat "$work/search.err" >&2
  exit 1
fi
if ! grep -q 'QX-100' "$work/search.out"; then
  echo "the search did not list the printer" >&2
  exit 1
fi
lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$work/valgrind.log" | tr -d ,)
if [[ -z $lost ]]; then
  # No leak summary: valgrind found no block left at all.
  grep -q 'All heap blocks were freed' "$work/valgrind.log" || {
    echo "valgrind wrote no leak summary" >&2
    cat "$work/valgrind.log" >&2
    exit 1
  }
  lost=0
fi
echo "definitely lost: $lost bytes"
if [[ $lost -ne 0 ]]; then
  cat "$work/valgrind.log" >&2
  exit 1
fi
