#!/usr/bin/env bash
# Installs what is missing, builds Tolvane Studio and runs it. Arguments are passed to the application.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/app/tolvane-studio "$@"
