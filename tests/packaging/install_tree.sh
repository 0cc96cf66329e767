#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks it as a desktop would see it: every file
# in place, the desktop entry and metainfo valid, and the installed game running on the
# installed content (not on the source tree it was built from).
#   install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.mintfall.Mintfall
for f in bin/mintfall bin/mintfall-sim \
         share/mintfall/Settings "share/mintfall/Settings/Settings Facade.json" share/mintfall/levels \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/$id.png \
         share/man/man6/mintfall.6.gz share/man/man6/mintfall-sim.6.gz \
         share/doc/mintfall/copyright share/doc/mintfall/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  echo "install_tree: desktop-file-validate is missing (scripts/install-deps installs it)" >&2; exit 1
fi
appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml"

"$prefix/bin/mintfall" --version | grep -qx "mintfall [0-9.]*" || fail "bin/mintfall --version"
"$prefix/bin/mintfall" --check-content >/dev/null || fail "bin/mintfall --check-content"
"$prefix/bin/mintfall" --headless --frames 30 --save-dir "$prefix/save" || fail "bin/mintfall --headless"
# Without its installed settings the installed game must stop, naming the missing file:
# proof that it reads share/mintfall and not the source tree.
rm "$prefix/share/mintfall/Settings/Settings Facade.json"
set +e
err=$("$prefix/bin/mintfall" --headless --frames 5 --save-dir "$prefix/save" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "without its settings the installed game exited $status, not 2: $err"
[[ "$err" == *"Settings Facade"* ]] || fail "the content error does not name the missing file: $err"
# --content still overrides the installed content.
"$prefix/bin/mintfall" --content "$source/assets" --headless --frames 5 --save-dir "$prefix/save" ||
  fail "bin/mintfall --content $source/assets"
echo "install_tree: ok"
