#!/usr/bin/env bash
# The Debian packages on a fresh Debian 12 (the program and its sound plugin):
# made with cpack from the build, checked for what they require and recommend,
# installed with apt-get into a new root (debootstrap from Debian's mirror),
# started there under a virtual display until its login window shows; the
# start at login without a signed-in account ends at once; the start-at-login
# entry is a conffile (a local change survives a reinstall and a removal);
# removing leaves no package but the program's (for that conffile) listed as
# removed with its configuration ("rc"); purging leaves nothing but the user's
# own data. Skipped (exit 77, with the reason) where a
# root cannot be made: not root, a tool missing, no network.
#   package-test.sh <build-dir> [cache-dir]
# The cache (default <build-dir>/package-test-cache) keeps the downloaded
# packages and the bare root between runs.
set -Eeuo pipefail
# A command that fails outside a check says where, instead of ending the test unexplained.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
# Under pipefail a reader that stops early (grep -q, head) can fail the writer
# with SIGPIPE, so outputs are read into variables first and searched there.
# The windows' titles are Chinese: xwininfo prints them only in a UTF-8 locale
# (a minimal system sets none).
export LC_ALL=C.UTF-8
build=$(cd "$1" && pwd)
cache=${2:-$build/package-test-cache}
mirror=${PRELVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $(date +%T) $*"; }

[ "$(id -u)" = 0 ] || skip "needs root (debootstrap, chroot and mounts)"
for tool in debootstrap unshare chroot Xvfb xwininfo xprop cpack dpkg-deb; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup-deps installs it)"
done

mkdir -p "$cache/debs" "$cache/archives/partial"
work=$(mktemp -d "$build/package-test.XXXXXX")
xvfb_pid=
app_pid=
# Ends a command and everything it started (the program runs below unshare, chroot and setpriv).
kill_tree() {
  local child
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
cleanup() {
  [ -n "${app_pid:-}" ] && kill_tree "$app_pid"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # The mounts lived in the namespaces of the commands below and went with them.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

step "the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" -D CPACK_OUTPUT_FILE_PREFIX="$work/deb" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/prelvane_*.deb)
sound_deb=$(ls "$work"/deb/prelvane-sound_*.deb)
web_deb=$(ls "$work"/deb/prelvane-web_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
sound_depends=$(dpkg-deb -f "$sound_deb" Depends)
web_depends=$(dpkg-deb -f "$web_deb" Depends)
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "prelvane-sound Depends: $sound_depends"
echo "prelvane-web Depends: $web_depends"
for p in libqt6core6 libqt6widgets6 libqt6svg6 libqt6sql6-sqlite; do
  grep -q "\b$p\b" <<<"$depends" || fail "Depends lacks $p"
done
# The optional pieces are recommended, never required; sounds come in their own package.
for p in prelvane-web prelvane-sound qt6-translations-l10n; do
  grep -q "\b$p\b" <<<"$recommends" || fail "Recommends lacks $p"
  ! grep -q "\b$p\b" <<<"$depends" || fail "$p is required, not recommended"
done
for p in libqt6multimedia6 gstreamer1.0-plugins-good; do
  ! grep -q "\b$p\b" <<<"$depends" || fail "the program requires $p, which only the sound package needs"
  grep -q "\b$p\b" <<<"$sound_depends" || fail "prelvane-sound's Depends lacks $p"
done
grep -q "\bprelvane (= " <<<"$sound_depends" || fail "prelvane-sound does not require the program of its version"
# The plugin where the program looks for it (<bin>/../lib/prelvane), and nothing else.
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
docs_of() { printf './usr/share/doc/%s/%s\n' "$1" changelog.Debian.gz "$1" copyright; }
[ "$(files_of "$sound_deb")" = "$({ docs_of prelvane-sound; echo ./usr/lib/prelvane/libprelvane_sound_multimedia.so; } | sort)" ] \
  || { dpkg-deb -c "$sound_deb"; fail "prelvane-sound's files"; }
deb_list=$(dpkg-deb -c "$deb")
! grep -q 'lib/prelvane/' <<<"$deb_list" || fail "the program's package holds a plugin"
# The web view: Qt WebEngine is its package's dependency alone.
! grep -q "\blibqt6webengine" <<<"$depends" || fail "the program requires Qt WebEngine"
grep -q "\blibqt6webenginewidgets6\b" <<<"$web_depends" || fail "prelvane-web's Depends lacks libqt6webenginewidgets6"
grep -q "\bprelvane (= " <<<"$web_depends" || fail "prelvane-web does not require the program of its version"
[ "$(files_of "$web_deb")" = "$({ docs_of prelvane-web; echo ./usr/lib/prelvane/prelvane-authview; } | sort)" ] \
  || { dpkg-deb -c "$web_deb"; fail "prelvane-web's files"; }
# As Debian wants them: each package with its copyright and changelog and a
# summary of its own; the start at login a conffile of the program; the plugins
# with no maintainer scripts (no ldconfig for a private plugin).
summaries=()
for d in "$deb" "$sound_deb" "$web_deb"; do
  p=$(dpkg-deb -f "$d" Package)
  files=$(files_of "$d")
  for f in $(docs_of "$p"); do
    grep -qx "$f" <<<"$files" || fail "$p lacks $f"
  done
  description=$(dpkg-deb -f "$d" Description)
  summaries+=("${description%%$'\n'*}")
done
[ "$(printf '%s\n' "${summaries[@]}" | sort -u | wc -l)" = 3 ] || fail "the packages share a summary: ${summaries[*]}"
grep -qx ./usr/share/man/man1/prelvane.1.gz <<<"$(files_of "$deb")" || fail "the program's package lacks its manual page"
[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/xdg/autostart/prelvane-autostart.desktop ] \
  || fail "the start at login is not the program's conffile"
for d in "$sound_deb" "$web_deb"; do
  for script in preinst postinst prerm postrm; do
    ! dpkg-deb -I "$d" "$script" >/dev/null 2>&1 || fail "$(dpkg-deb -f "$d" Package) has a $script"
  done
done

step "a fresh Debian 12 root"
base=$cache/bookworm-minbase.tar
if [ ! -f "$base" ]; then
  timeout 600 debootstrap --variant=minbase --cache-dir="$cache/debs" bookworm "$work/base" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || { tail -5 "$work/debootstrap.log"; skip "cannot make a Debian 12 root from $mirror (no network?)"; }
  tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$work/base"
fi
root=$work/root
mkdir -p "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/prelvane.deb"
cp "$sound_deb" "$root/tmp/prelvane-sound.deb"
mkdir -p "$root/tmp/.X11-unix"
# Where X servers put their sockets; Xvfb makes it too, but the mounts need it first.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix

# Runs a command in the root, with /proc, /dev, the package cache and the
# virtual display's socket mounted for it alone.
in_root() {
  unshare --mount --fork -- bash -c '
    set -e
    r=$1; shift
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mount --bind "'"$cache"'/archives" "$r/var/cache/apt/archives"
    mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
    exec chroot "$r" "$@"' in_root "$root" "$@"
}

step "apt-get install"
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q update >"$work/apt.log" 2>&1 \
  || { tail -5 "$work/apt.log"; skip "apt-get update failed in the root (no network?)"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends /tmp/prelvane.deb \
  >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get install of the package"; }
in_root dpkg -L prelvane >"$work/files"
step "apt-get install of the sound package"
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends /tmp/prelvane-sound.deb \
  >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get install of the sound package"; }
in_root dpkg -L prelvane-sound >>"$work/files"
# Its dependencies are enough for the plugin to load: no library missing.
plugin=/usr/lib/prelvane/libprelvane_sound_multimedia.so
in_root test -f "$plugin" || fail "no $plugin"
! in_root ldd "$plugin" | grep 'not found' || fail "libraries of the sound plugin are missing"
in_root sh -c 'ls /usr/lib/*/gstreamer-1.0/libgstwavparse.so' >/dev/null \
  || fail "the GStreamer plugin that decodes WAV is missing"
in_root useradd -m user
in_root test -x /usr/bin/prelvane || fail "no /usr/bin/prelvane"
in_root test -f /etc/xdg/autostart/prelvane-autostart.desktop || fail "no autostart entry"

step "the login window under a virtual display"
# Xvfb picks a free display itself: in a chroot the lock files of the servers
# outside are not seen, while their sockets are.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
display=:$(tr -dc 0-9 <"$work/display")
run_as_user() {
  in_root env -i HOME=/home/user USER=user LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR=/tmp/runtime-user \
    QT_QPA_PLATFORM=xcb PATH=/usr/bin:/bin setpriv --reuid=user --regid=user --init-groups "$@"
}
in_root install -d -m 700 -o user -g user /tmp/runtime-user
run_as_user prelvane >"$work/prelvane.log" 2>&1 &
app_pid=$!
# The shown window titled as the login window.
login_window() {
  local id
  for id in $(xwininfo -display "$display" -root -tree 2>/dev/null | grep '"Prelvane 登录' | awk '{print $1}'); do
    if grep -q 'Map State: IsViewable' <<<"$(xwininfo -display "$display" -id "$id")"; then echo "$id"; return; fi
  done
}
# Whether any window of the program is there.
program_windows() { grep -q '"Prelvane' <<<"$(xwininfo -display "$display" -root -tree)"; }
window=
for _ in $(seq 120); do
  window=$(login_window)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/prelvane.log"; fail "the program ended before showing its window"; }
  sleep 0.5
done
[ -n "$window" ] || { cat "$work/prelvane.log"; fail "no login window appeared"; }
# The menu entry's StartupWMClass is the class of the program's windows.
wm_class=$(xprop -display "$display" -id "$window" WM_CLASS)
echo "$wm_class"
grep -q '"Prelvane"$' <<<"$wm_class" || fail "WM_CLASS is not the menu entry's StartupWMClass: $wm_class"
kill_tree "$app_pid"
wait "$app_pid" || true
app_pid=
for _ in $(seq 40); do
  program_windows || break
  sleep 0.25
done
! program_windows || fail "the program did not end"

step "the start at login without a signed-in account"
start=$(date +%s)
rc=0
run_as_user timeout 60 prelvane --autostart >"$work/autostart.log" 2>&1 || rc=$?
[ "$rc" = 0 ] || { cat "$work/autostart.log"; fail "prelvane --autostart ended with $rc"; }
echo "ended by itself after $(( $(date +%s) - start )) s"
! program_windows || fail "a window was left"

step "the start at login is a conffile"
autostart=/etc/xdg/autostart/prelvane-autostart.desktop
grep -q "^ $autostart " <<<"$(in_root dpkg-query -W -f='${Conffiles}\n' prelvane)" || fail "dpkg lists no conffile $autostart"
# The administrator turns it off; a reinstall keeps that.
in_root sh -c "echo Hidden=true >>$autostart"
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --reinstall --no-install-recommends /tmp/prelvane.deb \
  >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get install --reinstall"; }
in_root grep -qx Hidden=true "$autostart" || fail "a reinstall overwrote the changed $autostart"

step "apt-get remove"
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q remove -y prelvane prelvane-sound >>"$work/apt.log" 2>&1 \
  || { tail -10 "$work/apt.log"; fail "apt-get remove"; }
# Only the program keeps configuration (its conffile); nothing else stays listed.
left_listed=$(in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 2>/dev/null | awk '$1 == "rc" {print $2}')
[ "$left_listed" = prelvane ] || fail "listed as removed with configuration: ${left_listed:-none}"
in_root grep -qx Hidden=true "$autostart" || fail "the removal took the changed $autostart"
while read -r f; do
  [ "$f" = "$autostart" ] && continue
  [ -d "$root$f" ] && continue
  [ ! -e "$root$f" ] || fail "$f is left after the removal"
done <"$work/files"

step "apt-get purge"
in_root env DEBIAN_FRONTEND=noninteractive apt-get -q purge -y prelvane >>"$work/apt.log" 2>&1 \
  || { tail -10 "$work/apt.log"; fail "apt-get purge"; }
! in_root dpkg-query -W prelvane >/dev/null 2>&1 || fail "prelvane is still listed after the purge"
while read -r f; do
  [ -d "$root$f" ] && continue # a folder others share (/usr/bin, ...)
  [ ! -e "$root$f" ] || fail "$f is left after the purge"
done <"$work/files"
left=$(cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./home -o -path ./var/cache/apt \) -prune \
  -o -iname '*prelvane*' -print)
[ -z "$left" ] || fail "left after the purge: $left"
# What is left is the user's own data.
in_root test -f /home/user/.local/share/Prelvane/LoginAccount.sqlite || fail "the user's store is gone"
echo "the package installs, starts and goes cleanly"
