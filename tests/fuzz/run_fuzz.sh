#!/bin/sh
# run_fuzz.sh TARGET SEEDS WORKDIR SECONDS
# Runs one fuzz target for SECONDS from the committed seeds. New inputs go to WORKDIR/corpus, so
# the seeds in the repository stay as they are; a crash leaves its input in WORKDIR.
set -eu
target=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus"
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" corpus "$seeds"
