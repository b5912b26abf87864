#!/usr/bin/env bash
# The program as a desktop installs it: cmake --install into a temporary DESTDIR gives every
# file; the desktop entry, the file types and the manual page pass their own tools; the file
# types name our types for sample files; the thumbnailer's command, run as a file manager
# runs it, writes a PNG of the right size for a file of each kind; the .deb builds with its
# dependencies and lintian finds no error (its warnings are printed). Needs QV_SOURCE_DIR and
# QV_BUILD_DIR, a configured build of the program (scripts/test gives its release build).
set -euo pipefail
src="${QV_SOURCE_DIR:?}"
build="${QV_BUILD_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dest="$work/dest"

cmake --build "$build" --target quorvane compressed_docs >/dev/null
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
share="$dest/usr/share"
for file in bin/quorvane share/applications/quorvane.desktop share/mime/packages/quorvane.xml \
  share/thumbnailers/quorvane.thumbnailer share/man/man1/quorvane.1.gz \
  share/icons/hicolor/scalable/apps/quorvane.svg share/icons/hicolor/16x16/apps/quorvane.png \
  share/icons/hicolor/48x48/apps/quorvane.png share/icons/hicolor/256x256/apps/quorvane.png \
  share/quorvane/quorvane-bin.xml share/quorvane/examples/night_tower.ans \
  share/doc/quorvane/copyright share/doc/quorvane/changelog.gz; do
  [ -f "$dest/usr/$file" ] || { echo "not installed: /usr/$file"; exit 1; }
done
for size in 16 24 32 48 64 128 256 512; do
  got=$(/usr/bin/python3 -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' \
    "$share/icons/hicolor/${size}x${size}/apps/quorvane.png")
  [ "$got" = "${size}x${size}" ] || { echo "the ${size}x${size} icon is $got"; exit 1; }
done
echo "cmake --install: program, desktop entry, file types, thumbnailer, manual page, icons"

desktop-file-validate "$share/applications/quorvane.desktop"
xmllint --noout "$share/mime/packages/quorvane.xml" "$share/quorvane/quorvane-bin.xml" \
  "$share/icons/hicolor/scalable/apps/quorvane.svg"
echo "desktop-file-validate and xmllint pass"

# The shared database with our types added, in a tree of its own.
mkdir -p "$work/data/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/quorvane.xml" \
  "$work/data/mime/packages/"
update-mime-database "$work/data/mime" 2>/dev/null  # it notes that the tree is not searched
printf 'XBIN\x1a\x50\x00\x19\x00\x10\x00' >"$work/sample.xb"
cp "$src/examples/night_tower.ans" "$work/sample.ans"
cp "$src/examples/night_harbour.rip" "$work/sample.rip"
filetype() {
  XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" \
    xdg-mime query filetype "$1" 2>/dev/null
}
for pair in sample.ans:text/x-ansi sample.xb:image/x-xbin sample.rip:application/x-ripscrip; do
  got=$(filetype "$work/${pair%%:*}")
  [ "$got" = "${pair#*:}" ] || { echo "${pair%%:*} is $got, not ${pair#*:}"; exit 1; }
done
# Files made by others, when the shared samples are there. ADF art has no signature and
# ranks below Amiga disk images, which share its name, so it is not among them.
samples="$src/../shared/samples/formats"
if [ -d "$samples" ]; then
  for pair in ansilove/bs-alove.xb:image/x-xbin icy_tools/AK-TORCH.XB:image/x-xbin \
    ansilove/bs-alove.tnd:image/x-tnd-art ansilove/bs-alove.pcb:text/x-pcb-art \
    icy_tools/Members01.avt:text/x-avatar-art; do
    got=$(filetype "$samples/${pair%%:*}")
    [ "$got" = "${pair#*:}" ] || { echo "${pair%%:*} is $got, not ${pair#*:}"; exit 1; }
  done
fi
echo "xdg-mime names our types for .ans, .xb, .rip and the samples' XBin, TND, PCB and AVT"

# The thumbnailer's Exec line with a file manager's substitutions, in a bare environment
# (no home to write settings to), for a file of each kind.
exec_line=$(sed -n 's/^Exec=//p' "$share/thumbnailers/quorvane.thumbnailer")
thumbnail() {  # file, size, output
  local words=() args=() word
  read -ra words <<<"$exec_line"
  for word in "${words[@]}"; do
    case "$word" in
      %s) args+=("$2") ;; %i) args+=("$1") ;; %o) args+=("$3") ;; %u) args+=("file://$1") ;;
      *) args+=("$word") ;;
    esac
  done
  env -i PATH="$dest/usr/bin:/usr/bin:/bin" HOME=/nonexistent ASAN_OPTIONS=detect_leaks=0 "${args[@]}"
}
for case in night_tower.ans:128x71 wide_hills.bin:128x40 night_harbour.rip:128x70 \
  pic-flame-256.pcx:128x80 pic-rings-colour.jpg:128x96; do
  file="${case%%:*}"
  thumbnail "$src/examples/$file" 128 "$work/$file.png"
  got=$(/usr/bin/python3 -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$work/$file.png")
  [ "$got" = "${case#*:}" ] || { echo "thumbnail of $file is $got, not ${case#*:}"; exit 1; }
done
[ ! -e /nonexistent ] || { echo "the thumbnailer made a home directory"; exit 1; }
echo "the thumbnailer writes PNGs of the right size for text, BIN, RIPscrip and pictures"

# The manual page renders without warnings and names every host option.
man_text=$(MANWIDTH=100 man -l "$share/man/man1/quorvane.1.gz" 2>/dev/null)
warnings=$(MANWIDTH=100 man --warnings -l "$share/man/man1/quorvane.1.gz" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || { echo "man warns: $warnings"; exit 1; }
for option in $("$dest/usr/bin/quorvane" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$man_text" || { echo "the manual page lacks $option"; exit 1; }
done
echo "man -l renders the page; it documents every host option"

# The package: dependencies from the libraries linked, SDL2 recommended; lintian clean.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null 2>&1)
deb=$(ls "$work"/pkg/quorvane_*.deb)
dpkg-deb -I "$deb" | grep -E '^ (Depends|Recommends):'
dpkg-deb -f "$deb" Depends | grep -q hershey-fonts-data || { echo "no font dependency"; exit 1; }
[ "$(dpkg-deb -f "$deb" Recommends)" = "libsdl2-2.0-0" ] || { echo "SDL2 not recommended"; exit 1; }
lintian_out=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then echo "lintian finds errors"; exit 1; fi
echo "the .deb builds and lintian finds no error"
echo "desktop test passed"
