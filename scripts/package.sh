#!/usr/bin/env bash
# package.sh: builds the Debian package build/package/vornflash_<version>_amd64.deb
# (Release, without the tests) and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package -j2
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/vornflash_*_amd64.deb)
echo "$deb"
lintian --no-tag-display-limit "$deb" || true
if lintian "$deb" | grep -q '^E:'; then
  echo "lintian reports errors" >&2
  exit 1
fi
