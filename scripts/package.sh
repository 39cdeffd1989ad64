#!/usr/bin/env bash
# Builds the Debian package of both programs and checks it: lintian (no errors), the menu entries
# with desktop-file-validate and the AppStream metadata with appstreamcli.
#
#   scripts/package.sh              set up (as root), build, package, check
#   scripts/package.sh --no-setup   the same without installing the build tools first
#
# The package is left in build/; install it with `apt install ./build/pelorin-saltmere_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-setup" ] && [ "$(id -u)" = 0 ]; then
  scripts/install-deps.sh
fi
scripts/build.sh

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
rm -f build/pelorin-saltmere_*.deb
log=$(mktemp)
if ! (cd build && cpack -G DEB) >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
deb=$(echo build/pelorin-saltmere_"$version"_*.deb)
[ -f "$deb" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"

echo "== $deb: $(du -h "$deb" | cut -f1), $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "== lintian"
# lintian warns that it runs as root, which CI does; the report itself follows.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no errors"
echo "== desktop-file-validate"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
echo "desktop-file-validate: $(ls "$contents"/usr/share/applications | tr '\n' ' ')passed"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
