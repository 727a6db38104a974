#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills a program in the middle of saving its layout, over and over, at
# random moments, and checks after every kill that the settings file holds one
# complete layout (the one before the save or the one after), or nothing at
# all if the very first save never finished.
#   kill_during_save_test.sh <quorvane_save_loop>
# KILL_SEED=<n> replays a run; KILLS=<n> changes how many kills (default 200).
set -euo pipefail

helper=${1:?usage: $0 <quorvane_save_loop>}
kills=${KILLS:-200}
seed=${KILL_SEED:-$(( $(date +%s) % 32768 ))}
time_limit=60
RANDOM=$seed
echo "seed $seed (replay with KILL_SEED=$seed)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/config/Quorvane.ini

declare -A seen=([none]=0 [first]=0 [second]=0)
start=$SECONDS
for ((i = 1; i <= kills; i++)); do
  # Up to 40 ms: from before the first write to deep inside the loop.
  delay=$(printf '0.%03d' $((RANDOM % 40)))
  "$helper" write "$file" &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  if [ "$status" -ne 137 ]; then
    echo "kill $i: the saving program ended on its own with status $status"
    exit 1
  fi
  if ! state=$("$helper" check "$file"); then
    echo "kill $i, ${delay}s after start: $state"
    cp "$file" "${TMPDIR:-/tmp}/kill_during_save_failure.ini" 2>/dev/null && \
      echo "file kept as ${TMPDIR:-/tmp}/kill_during_save_failure.ini"
    exit 1
  fi
  seen[$state]=$((seen[$state] + 1))
  if ((SECONDS - start > time_limit)); then
    echo "too slow: $i kills took more than ${time_limit}s"
    exit 1
  fi
done

litter=$(find "$work/config" -type f ! -name Quorvane.ini 2>/dev/null | wc -l)
echo "$kills kills in $((SECONDS - start))s: file held nothing ${seen[none]}x," \
     "the first layout ${seen[first]}x, the second ${seen[second]}x; $litter stray file(s) beside it"
# Kills that all landed before the first save, or never between two, would prove nothing.
if ((seen[first] == 0 || seen[second] == 0)); then
  echo "the kills never caught both layouts on disk: the test did not exercise saving"
  exit 1
fi
