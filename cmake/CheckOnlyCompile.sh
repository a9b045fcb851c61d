#!/bin/sh
# Compiler launcher for sources that are only checked: the compiler reads the source with all its
# warnings but writes no code, and an empty object takes the place of the one it would have made.
set -eu
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only
[ -z "$out" ] || : > "$out"
