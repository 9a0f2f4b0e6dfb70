#!/usr/bin/env bash
# Runs the given program with the loopback interface as its only network. Meant to be started under `unshare -n`,
# whose new namespace has the loopback interface down: pages served on 127.0.0.1 load, nothing else is reachable.
# Usage: loopback_only.sh PROGRAM ARGS...
set -euo pipefail
ip link set lo up
exec "$@"
