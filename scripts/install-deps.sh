#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need (listed in
# scripts/packages/*.txt). Runs apt-get only when something is missing, so it is cheap to call every time.
set -euo pipefail

packages_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages"
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$packages_dir"/*.txt | grep -v '^$' | sort -u)

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
