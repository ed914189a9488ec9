#!/usr/bin/env bash
# What a browser downloads for the page: each file and the total.
set -eu
dir=${1:-build-web}
total=0
for f in index.html index.js index.wasm index.data; do
  [ -f "$dir/$f" ] || continue
  size=$(stat -c %s "$dir/$f")
  total=$((total + size))
  printf 'web: %-11s %8.2f MiB\n' "$f" "$(echo "$size / 1048576" | bc -l)"
done
printf 'web: download    %8.2f MiB in %s\n' "$(echo "$total / 1048576" | bc -l)" "$dir"
