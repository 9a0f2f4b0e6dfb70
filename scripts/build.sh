#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=$1
shift
# Let ccache share results between checkouts in other folders (a fresh CI clone hits the same cache).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
mkdir -p "$dir"
# A fresh tree compiles its sources in batches of eight (a unity build): the Qt and GoogleTest headers, which
# take most of a file's compile time, are read once a batch instead of once a file.
cmake -S . -B "$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" --parallel "$(nproc)"
