# Shared by scripts/run, scripts/test and scripts/bench: build folders, the project's own Wine
# prefix, a private Xvfb display and a resident wineserver.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
JOBS="${JOBS:-$(nproc)}"

export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Two prefixes: the tests' one maps no drive to / (a path bug in a test must not reach the
# machine), the one scripts/run uses keeps Wine's Z: so the user's folders can be analysed.
TEST_PREFIX="$BUILD/wineprefix"
RUN_PREFIX="$BUILD/wineprefix-run"
export WINEPREFIX="$TEST_PREFIX"
export WINEARCH=win64
WINE="$ROOT/scripts/lib/wine-run"

# True when this machine can run 32-bit programs (and so the 32-bit build's tests).
can_run_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

fail() {  # what failed, what to do
  echo "error: $1" >&2
  [ -n "${2:-}" ] && echo "       $2" >&2
  exit 1
}

# Runs one step and says how long it took, so a newcomer sees a long build is working:
# "Building win32 ..." then "Building win32: done in 3 min 12 s" (or "failed after ...").
timed() {  # what command...
  local what="$1" start=$SECONDS status=0
  shift
  echo "$what ..."
  "$@" || status=$?
  local took=$((SECONDS - start))
  local text="$((took % 60)) s"
  [ $took -ge 60 ] && text="$((took / 60)) min $text"
  if [ $status -eq 0 ]; then echo "$what: done in $text"; else echo "$what: failed after $text"; fi
  return $status
}

configure_and_build() {  # name [toolchain [target...]]: every target unless some are named
  local dir="$BUILD/$1" args=(-DCMAKE_BUILD_TYPE=Release) targets=()
  [ $# -gt 2 ] && targets=(--target "${@:3}")
  [ -n "${2:-}" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$2.cmake")
  [ "$1" = host ] && args=(-DCMAKE_BUILD_TYPE=Debug)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$dir" "${args[@]}" >/dev/null ||
      fail "configuring the $1 build failed (messages above)." "Remove $dir and run again."
  fi
  cmake --build "$dir" -j "$JOBS" "${targets[@]}" -- --no-print-directory >/dev/null ||
    fail "the $1 build failed (compiler messages above)."
}

# A 64-bit prefix serves both kinds of machine: it runs 64-bit programs everywhere and
# 32-bit ones where the kernel can. A 32-bit one left by an earlier run is made anew.
ensure_wine_prefix() {
  if [ -f "$WINEPREFIX/system.reg" ] && ! grep -q '^#arch=win64' "$WINEPREFIX/system.reg"; then
    echo "The Wine prefix $WINEPREFIX is not a 64-bit one; making it anew." >&2
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  echo "Creating the Wine prefix (once) ..." >&2
  mkdir -p "$WINEPREFIX"
  local log="$BUILD/wineprefix-create.log"
  "$WINE" wineboot -i >"$log" 2>&1 || true
  wineserver -w  # the registry files are written when the server ends
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    fail "Wine could not create its prefix (see $log)." \
         "Run scripts/install-deps; if Wine itself does not start, reinstall wine, wine64 and wine32:i386."
  fi
  # Unmanaged windows: without a window manager Wine otherwise waits two seconds for one
  # whenever a window is hidden or destroyed.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 ||
    fail "Wine's registry could not be written (see $log)."
  wineserver -w
}

map_drive() {  # letter folder
  mkdir -p "$2"
  ln -sfn "$2" "$WINEPREFIX/dosdevices/$1:"
}

# The tests' prefix: no drive on /, their own drives for the scratch folder (T:, also TEMP),
# the two builds (U: 32-bit, V: 64-bit); S:, a small drive to fill, is made by windows-tests.
ensure_test_prefix() {
  export WINEPREFIX="$TEST_PREFIX"
  ensure_wine_prefix
  rm -f "$WINEPREFIX/dosdevices/z:"
  map_drive t "$BUILD/scratch"
  mkdir -p "$BUILD/scratch/tmp"
  map_drive u "$BUILD/win32"
  map_drive v "$BUILD/win64"
  rm -f "$WINEPREFIX/dosdevices/n:"
  if ! grep -q '"TEMP"="T:\\\\tmp"' "$WINEPREFIX/user.reg"; then
    for name in TEMP TMP; do
      "$WINE" reg add 'HKCU\Environment' /v $name /d 'T:\tmp' /f >/dev/null 2>&1 ||
        fail "Wine's registry could not be written ($name)."
    done
    wineserver -w
  fi
  set_test_dpi
  make_link_fixtures
  local link
  for link in "$WINEPREFIX"/dosdevices/*; do
    [ "$(readlink -f "$link")" = / ] && fail "the tests' Wine prefix maps $(basename "$link") to /." \
      "Remove $link; the tests must reach nothing outside their own drives."
  done
  return 0
}

# The tests' display scale: SPANDLE_TEST_DPI (96 unless set) as the prefix's LogPixels, so
# that the window tests run at 144 or 192 DPI too. Written only when it changes.
set_test_dpi() {
  local dpi="${SPANDLE_TEST_DPI:-96}" key
  [[ "$dpi" =~ ^[0-9]+$ ]] && [ "$dpi" -ge 96 ] && [ "$dpi" -le 480 ] ||
    fail "SPANDLE_TEST_DPI must be a DPI from 96 to 480, not '$dpi'."
  grep -q "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$WINEPREFIX/user.reg" && return 0
  for key in 'HKCU\Control Panel\Desktop' \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
      fail "Wine's registry could not be written (LogPixels)."
  done
  # Programs read it when they start under a new wineserver.
  wineserver -k >/dev/null 2>&1
  wineserver -w
}

# Folder links for the delete tests, which Wine cannot make: per build a folder holding a
# relative and an absolute link to a folder outside the tree analysed. Made afresh for every
# run, since the tests delete them.
make_link_fixtures() {
  local build fixture
  for build in win32 win64; do
    fixture="$BUILD/scratch/links-$build"
    rm -rf "$fixture"
    mkdir -p "$fixture/outside" "$fixture/tree/holder"
    printf 'kept byte for byte\n' >"$fixture/outside/kept.txt"
    printf 'own' >"$fixture/tree/holder/own.bin"
    ln -s ../../outside "$fixture/tree/holder/folder-link"
    ln -s "$fixture/outside" "$fixture/tree/holder/absolute-link"
  done
}

# S: for the tests of full disks: a 1 MiB tmpfs of its own, which the tests fill. Mounted only
# where this session may mount (as root, or as root of the mount namespace scripts/test makes);
# elsewhere S: is absent and those tests skip. Never a folder of the machine's disks: a test
# that fills S: must not fill them.
SMALL_DRIVE="$BUILD/scratch/small-drive"
mount_small_drive() {
  rm -f "$WINEPREFIX/dosdevices/s:"
  mkdir -p "$SMALL_DRIVE"
  if mount -t tmpfs -o size=1M spandle-small-drive "$SMALL_DRIVE" 2>/dev/null; then
    ln -sfn "$SMALL_DRIVE" "$WINEPREFIX/dosdevices/s:"
  else
    echo "NOTE: no 1 MiB drive S: for the full-disk tests (mounting a tmpfs needs root): they skip."
  fi
}
unmount_small_drive() {
  rm -f "$WINEPREFIX/dosdevices/s:"
  if mountpoint -q "$SMALL_DRIVE" && ! umount "$SMALL_DRIVE"; then
    echo "error: the tests' small drive $SMALL_DRIVE could not be unmounted." >&2
    return 1
  fi
  return 0
}

ensure_run_prefix() {
  export WINEPREFIX="$RUN_PREFIX"
  ensure_wine_prefix
}

XVFB_PID=""
start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${SPANDLE_OWN_DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return
  fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
    kill "$XVFB_PID" 2>/dev/null; XVFB_PID=""
  done
  echo "could not start Xvfb" >&2
  return 1
}

# A resident wineserver, and Wine's own services started here with no output attached:
# started from inside a test they would inherit CTest's output pipe and hold it open.
start_wineserver() {
  wineserver -p >/dev/null 2>&1 || true
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_session() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# The NTFS image the Windows tests read through the MFT reader (T:\ntfs\volume.img): made once
# with mkntfs and filled through ntfs-3g. Without them or FUSE there is none, and the tests
# that need it say so and skip.
make_ntfs_fixture() {
  local dir="$BUILD/scratch/ntfs"
  local image="$dir/volume.img" mnt="$dir/mnt"
  [ -s "$image" ] && return 0
  if ! command -v mkntfs >/dev/null || ! command -v ntfs-3g >/dev/null || [ ! -w /dev/fuse ]; then
    echo "NOTE: no NTFS image for the Windows tests (needs ntfs-3g and FUSE): those tests skip."
    return 0
  fi
  mkdir -p "$mnt"
  rm -f "$image.new"
  truncate -s 16M "$image.new"
  if ! mkntfs -F -f -q -c 4096 "$image.new" >/dev/null 2>&1 || ! ntfs-3g "$image.new" "$mnt"; then
    rm -f "$image.new"
    echo "NOTE: the NTFS image for the Windows tests could not be made or mounted: those tests skip."
    return 0
  fi
  mkdir -p "$mnt/中文目录" "$mnt/空文件夹" "$mnt/sub/deeper"
  head -c 1234 /dev/zero >"$mnt/中文目录/文件名.txt"
  head -c 5000 /dev/zero >"$mnt/a.bin"
  head -c 70000 /dev/zero >"$mnt/sub/b.bin"
  : >"$mnt/sub/deeper/零.txt"
  umount "$mnt" || fail "the NTFS image for the Windows tests could not be unmounted ($mnt)."
  mv "$image.new" "$image"
}

# Whole disks made of that volume, as users have them (T:\ntfs\disk.img, disk.vhdx, disk.vhd): a
# GPT disk with the volume in partitions 1 and 2 and a Linux partition 3, raw, as a dynamic VHDX
# and as a dynamic VHD. Without sgdisk or qemu-img there are none, and their tests skip.
make_image_fixtures() {
  local dir="$BUILD/scratch/ntfs"
  [ -s "$dir/volume.img" ] && [ ! -s "$dir/disk.vhd" ] || return 0
  if ! command -v sgdisk >/dev/null || ! command -v qemu-img >/dev/null; then
    echo "NOTE: no disk images for the Windows tests (needs gdisk and qemu-utils): those tests skip."
    return 0
  fi
  rm -f "$dir/disk.img" "$dir/disk.vhdx" "$dir/disk.vhd"
  truncate -s 40M "$dir/disk.img"
  sgdisk -n 1:2048:+16M -t 1:0700 -n 2:0:+16M -t 2:0700 -n 3:0:+2M -t 3:8300 "$dir/disk.img" \
    >/dev/null || fail "sgdisk could not make the disk image for the Windows tests."
  dd if="$dir/volume.img" of="$dir/disk.img" bs=512 seek=2048 conv=notrunc status=none
  dd if="$dir/volume.img" of="$dir/disk.img" bs=512 seek=34816 conv=notrunc status=none
  qemu-img convert -f raw -O vhdx -o subformat=dynamic "$dir/disk.img" "$dir/disk.vhdx" &&
    qemu-img convert -f raw -O vpc -o subformat=dynamic "$dir/disk.img" "$dir/disk.vhd.new" &&
    mv "$dir/disk.vhd.new" "$dir/disk.vhd" || fail "qemu-img could not convert the disk image."
}
