#!/usr/bin/env bash
# Tests the Windows build under Wine, as a Chinese user of Windows would meet it:
#  1. the whole ctest suite of the build (the programs and the test programs run under Wine;
#     the statements they write are read back by the host's python-docx), in a fresh prefix
#     whose user name is Chinese (so the profile, temporary and Documents folders are), with
#     the Chinese system code page, the AR PL faces installed and Documents moved elsewhere;
#  2. the installer: a silent install (/S) into another fresh prefix, its Apps entry, the
#     installed valdoria-calc.exe's air case and statement, a statement refused by a folder
#     that cannot be written, the installed valdoria.exe's windows under Xvfb (also at 150 %)
#     and on small screens at every scaling, a second install over the first keeping its
#     choices (the desktop shortcut), the pages of the installer and of a reinstall of the same
#     version (重新安装) in Wine's desktop (cancelling leaves the installed version as it was),
#     and uninstalls that leave nothing behind, the silent one keeping the remembered names and
#     the one through its pages asking about them; screenshots in
#     build/windows/screenshots.
# Builds first (scripts/windows/build.sh). Non-zero on any failure.
#   scripts/windows/test.sh [suite] [installer]   only the parts named (default: both)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
parts=" ${*:-suite installer} "
want() { [[ "$parts" == *" $1 "* ]]; }
"$here/build.sh"
source "$here/common.sh"
valdoria_cache_paths
source "$here/wine-prefix.sh"

out="$VALDORIA_SOURCE_DIR/build/windows"
tree="$out/build"
work="$out/wine"
shots="$out/screenshots"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$tree/CPackConfig.cmake")"
mkdir -p "$work" "$shots"

export VALDORIA_WINEPATH
VALDORIA_WINEPATH="$(valdoria_winepath)"
export USER=工程师 LOGNAME=工程师
# A Chinese locale: Wine gives the programs code page 936, as a Chinese Windows does, and
# keeps UTF-8 for the host's file names. It is built into the cache, the system's locales
# stay as they are.
locales="$VALDORIA_WIN_CACHE/locale"
if [ ! -d "$locales/zh_CN.UTF-8" ]; then
  mkdir -p "$locales"
  localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8.tmp" && mv "$locales/zh_CN.UTF-8.tmp" "$locales/zh_CN.UTF-8"
fi
export LOCPATH="$locales"
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
export LANG=zh_CN.UTF-8
export PYTHONUTF8=1 PYTHONIOENCODING=utf-8
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
log() { printf '[windows-test %s] %s\n' "$(date -u +%H:%M:%S)" "$*"; }
failures=0
fail() {
  log "FAILED: $*"
  failures=$((failures + 1))
}

stop_wine() { valdoria_wineserver -k >/dev/null 2>&1 || true; }

# A folder nothing can be written into, not even by root: immutable, or else a read-only bind
# mount. Prints nothing when the host allows neither (the checks that need it are skipped).
unwritable="$work/unwritable"
release_unwritable() {
  chattr -i "$unwritable" 2>/dev/null || true
  umount "$unwritable" 2>/dev/null || true
}
make_unwritable() {
  release_unwritable
  rm -rf "$unwritable"
  mkdir -p "$unwritable"
  if chattr +i "$unwritable" 2>/dev/null || mount --bind -o ro "$unwritable" "$unwritable" 2>/dev/null; then
    if ! mkdir "$unwritable/probe" 2>/dev/null; then
      printf '%s' "$unwritable"
      return
    fi
    rmdir "$unwritable/probe"
  fi
  release_unwritable
}
trap 'stop_wine; release_unwritable; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT

# 1. The test suite.
if want suite; then
start=$SECONDS
moved='C:\users\工程师\文档（已移动）'
valdoria_new_wine_prefix "$work/tests" "$moved"
export VALDORIA_WINEPREFIX="$work/tests" WINEPREFIX="$work/tests"
export WINEVALDORIA_MOVED_DOCUMENTS="$moved"
# Wine passes the host's variables on as they are (only QT_…, XDG_…, PATH and a few others
# need the WINE prefix), so the tests read this one without it.
export VALDORIA_MOVED_DOCUMENTS="$moved"
# Drive R: is a folder that cannot be written.
if [ -n "$(make_unwritable)" ]; then
  ln -sfn "$unwritable" "$work/tests/dosdevices/r:"
  export VALDORIA_UNWRITABLE_FOLDER='R:\'
else
  log "no folder can be made unwritable here: the permission check is skipped"
fi
# Qt's offscreen platform on Windows draws with FreeType from the faces in one folder.
export WINEQT_QPA_FONTDIR='C:\windows\Fonts'
valdoria_wineserver -p   # one server for all test processes: each start costs less
# The first program in a new prefix takes seconds longer than the next ones; test discovery
# allows each test program 5 s to list its tests.
scripts_calc="$tree/cli/valdoria-calc.exe"
"$here/wine-run.sh" "$scripts_calc" --version >/dev/null
log "test prefix ready in $((SECONDS - start)) s"
if ! ctest --test-dir "$tree" --output-on-failure --parallel "$VALDORIA_JOBS" --timeout 600; then
  fail "ctest under Wine"
fi
log "test suite done in $((SECONDS - start)) s"
stop_wine
release_unwritable
unset WINEVALDORIA_MOVED_DOCUMENTS VALDORIA_MOVED_DOCUMENTS WINEQT_QPA_FONTDIR VALDORIA_UNWRITABLE_FOLDER
fi

# 2. The installer.
if want installer; then
start=$SECONDS
inst="$work/install"
valdoria_new_wine_prefix "$inst"
export WINEPREFIX="$inst"
unset VALDORIA_WINEPREFIX
cp "$out/Valdoria-$version-win64-setup.exe" "$inst/drive_c/setup.exe"
valdoria_wine 'C:\setup.exe' /S || fail "setup.exe /S exited with $?"
valdoria_wineserver -w
installed="$inst/drive_c/Program Files/Valdoria"
product='Valdoria软件V2.0'
apps_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Valdoria'
# One value of the registry (reg.exe writes the system code page, 936, into a pipe).
reg_value() {
  valdoria_wine reg query "$1" /v "$2" </dev/null 2>/dev/null | iconv -f GBK -t UTF-8 |
    tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
reg_key_exists() {
  valdoria_wine reg query "$1" </dev/null >/dev/null 2>&1
}
# What an installation consists of: the files, the Start-menu folder with the program and its
# uninstaller, the desktop shortcut, and an Apps entry with everything Settings → Apps shows.
check_installed() {
  local what="$1" file value
  for file in valdoria.exe valdoria-calc.exe valdoria-pdf.dll Uninstall.exe platforms/qwindows.dll \
    platforms/qoffscreen.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    translations/qtbase_zh_CN.qm LICENSE.txt licenses/LGPL-3.txt; do
    [ -f "$installed/$file" ] || fail "$what: not installed: $file"
  done
  local menu="$inst/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product"
  for file in "$menu/$product.lnk" "$menu/卸载 $product.lnk" "$inst/drive_c/users/Public/Desktop/$product.lnk"; do
    [ -f "$file" ] || fail "$what: no ${file#"$inst/drive_c/"}"
  done
  [ "$(reg_value "$apps_key" DisplayName)" = "$product" ] || fail "$what: Apps entry's name: $(reg_value "$apps_key" DisplayName)"
  [ "$(reg_value "$apps_key" DisplayVersion)" = "$version" ] || fail "$what: Apps entry's version"
  [ -n "$(reg_value "$apps_key" Publisher)" ] || fail "$what: Apps entry without publisher"
  [ "$(reg_value "$apps_key" InstallLocation)" = 'C:\Program Files\Valdoria' ] || fail "$what: Apps entry's location"
  [ "$(reg_value "$apps_key" DisplayIcon)" = 'C:\Program Files\Valdoria\valdoria.exe,0' ] || fail "$what: Apps entry's icon"
  value="$(reg_value "$apps_key" EstimatedSize)"
  if [ -z "$value" ] || [ $((value)) -lt 10000 ]; then fail "$what: Apps entry's size: ${value:-none} KB"; fi
  log "$what: installed, Apps entry $(reg_value "$apps_key" DisplayName) $(reg_value "$apps_key" DisplayVersion), $((value)) KB, by $(reg_value "$apps_key" Publisher)"
}
# Nothing of the program left: no file outside the user's own statements, no Start-menu or
# desktop entry, no registry key.
check_removed() {
  local what="$1" left
  left="$(find "$inst/drive_c" -ipath '*valdoria*' ! -path '*/Documents/*' ! -name 'setup.exe' 2>/dev/null)"
  [ -z "$left" ] || fail "$what: left behind: $left"
  [ -z "$(find "$inst/drive_c" -name "*$product*")" ] || fail "$what: left a shortcut"
  reg_key_exists "$apps_key" && fail "$what: left the Apps entry"
  reg_key_exists 'HKLM\Software\Valdoria' && fail "$what: left HKLM\Software\Valdoria"
  log "$what: nothing left in Program Files, the Start menu, the desktop or the registry"
}
check_installed "silent install"

calc='C:\Program Files\Valdoria\valdoria-calc.exe'
air=(gas --medium air --pressure 1.0 --temperature 20 --pipe-diameter 50 --velocity 15)
json="$(valdoria_wine "$calc" "${air[@]}" --json)" || fail "installed valdoria-calc.exe exited with $?"
log "installed valdoria-calc.exe: $json"
/usr/bin/python3 -c '
import json, sys
r = json.loads(sys.argv[1])
want = {"Ws": "1534.249", "A": "231.206", "dt": "17.162"}
got = {k: r.get(k) for k in want}
sys.exit(0 if got == want else "air case: %s, expected %s" % (got, want))' "$json" || fail "air case"

# In a console (a pseudo-terminal here: Wine's console turns the program's output into the
# terminal's UTF-8 with the console's code page, 936) the Chinese message reads as written.
wine_binary=/usr/lib/wine/wine64
[ -x "$wine_binary" ] || wine_binary="$(command -v wine64 || command -v wine)"
console="$(script -qec "$(printf '%q ' "$wine_binary" "$calc" gas --medium other --pressure 1 \
  --temperature 20 --pipe-diameter 50 --velocity 15 --molar-mass 28 --adiabatic-exponent 1 \
  --compressibility 1)" /dev/null 2>&1 || true)"
if printf '%s' "$console" | grep -q '气体绝热系数k不能为1'; then
  log "console shows: $(printf '%s' "$console" | grep -o '计算失败[^。]*。' | head -n1)"
else
  fail "the console does not show the Chinese message: $(printf '%s' "$console" | od -c | head -n3)"
fi

docs="$inst/drive_c/users/$USER/Documents/计算书"
mkdir -p "$docs"
valdoria_wine "$calc" "${air[@]}" --report 'C:\users\工程师\Documents\计算书\气体计算书-安装检查.docx' \
  >/dev/null || fail "installed valdoria-calc.exe --report exited with $?"
if /usr/bin/python3 "$VALDORIA_SOURCE_DIR/tests/support/read_docx.py" "$docs/气体计算书-安装检查.docx" \
  >"$work/installed-statement.json"; then
  grep -q '1534.249' "$work/installed-statement.json" || fail "statement lacks Ws"
  log "statement read by python-docx: $docs/气体计算书-安装检查.docx"
else
  fail "python-docx could not read the installed program's statement"
fi

# The PDF statement: drawn on the offscreen platform the installer put in, with the faces of
# the system's Fonts folder embedded.
valdoria_wine "$calc" "${air[@]}" --report 'C:\users\工程师\Documents\计算书\气体计算书-安装检查.pdf' \
  >/dev/null || fail "installed valdoria-calc.exe --report .pdf exited with $?"
pdf="$docs/气体计算书-安装检查.pdf"
if [ -f "$pdf" ] && pdftotext -enc UTF-8 "$pdf" - | tr -d ' \n' | grep -q '1534.249'; then
  log "PDF statement: $(pdffonts "$pdf" | awk 'NR > 2 {print $1}' | sort -u | tr '\n' ' ')"
  pdffonts "$pdf" | grep -q -E 'UKai|UMing' || fail "the PDF statement embeds no Kai or Ming face"
else
  fail "the installed program wrote no readable PDF statement"
fi

# The desktop program on an X display, with the windows platform plugin as a user has it.
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1440x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
sleep 1
program='C:\Program Files\Valdoria\valdoria.exe'

# Waits for a window titled $1, prints its id.
wait_window() {
  local id="" tries
  for tries in $(seq 60); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$id" ] && break
    sleep 1
  done
  printf '%s' "$id"
}

show_windows() {
  local suffix="$1" id
  valdoria_wine "$program" &
  local pid=$!
  id="$(wait_window 'Valdoria软件V2.0')"
  if [ -z "$id" ]; then
    fail "valdoria.exe mapped no window titled Valdoria软件V2.0 ($suffix)"
  else
    log "window \"$(xdotool getwindowname "$id")\" mapped ($suffix)"
    window_width="$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')"
    widths["${suffix:-base}"]="$window_width"
    sleep 3
    import -window root "$shots/installed-form2$suffix.png"
    # Picking 液化气体 (the fifth medium) brings up the liquefied-gas window.
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    xdotool key --window "$id" --delay 200 Down Down Down Down Down
    id="$(wait_window 'MorvaneV2.0')"
    if [ -z "$id" ]; then
      fail "no liquefied-gas window ($suffix)"
    else
      sleep 3
      import -window root "$shots/installed-form1$suffix.png"
    fi
  fi
  valdoria_wineserver -k >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
}
declare -A widths
show_windows ""
WINEQT_SCALE_FACTOR=1.5 show_windows "-150"
# 150 % as a Windows user sets it: 144 dots per inch.
valdoria_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
valdoria_wineserver -w
show_windows "-144dpi"
valdoria_wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
valdoria_wineserver -w
# Scaled, the window keeps its layout at one and a half times the size.
for suffix in -150 -144dpi; do
  if ! /usr/bin/python3 -c 'import sys; a, b = map(int, sys.argv[1:]); sys.exit(not 1.4 < b / a < 1.6)' \
    "${widths[base]:-0}" "${widths[$suffix]:-0}" 2>/dev/null; then
    fail "window width at $suffix: ${widths[$suffix]:-none}, at 100 %: ${widths[base]:-none}"
  else
    log "window width ${widths[base]} px at 100 %, ${widths[$suffix]} px at $suffix"
  fi
done

# Without a window manager the title bar is not drawn; in a Wine desktop Wine draws it, with
# the FontLink entry for its Chinese glyphs.
valdoria_wine explorer /desktop=valdoria,1300x900 "$program" &
desktop_pid=$!
if [ -n "$(wait_window 'valdoria - Wine desktop')" ]; then
  sleep 6
  import -window root -crop 1300x900+0+0 "$shots/installed-form2-titlebar.png"
else
  fail "no Wine desktop window"
fi
valdoria_wineserver -k >/dev/null 2>&1 || true
wait "$desktop_pid" 2>/dev/null || true
# Qt's context menu of a text box (the translation shipped in translations\) and the open
# dialog (Ctrl+O; Windows' own) in Chinese. On 1920×1080 at 100 % the gas window's client area
# is at 157, 163, its box P at 192, 96 in it.
valdoria_wine explorer /desktop=zh,1920x1080 "$program" &
desktop_pid=$!
if [ -n "$(wait_window 'zh - Wine desktop')" ]; then
  sleep 6
  xdotool mousemove 413 272 click 1
  sleep 1
  xdotool mousemove 413 272 click 3
  sleep 2
  import -window root -crop 1100x700+0+0 "$shots/wine-context-menu-zh.png"
  xdotool key Escape
  sleep 1
  xdotool key ctrl+o
  sleep 5
  import -window root -crop 1920x1080+0+0 "$shots/wine-open-dialog-zh.png"
else
  fail "no Wine desktop window for the context menu"
fi
valdoria_wineserver -k >/dev/null 2>&1 || true
wait "$desktop_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# A statement into a folder that cannot be written: the reason is the permission.
if [ -n "$(make_unwritable)" ]; then
  ln -sfn "$unwritable" "$inst/dosdevices/r:"
  message="$(valdoria_wine "$calc" "${air[@]}" --report 'R:\气体计算书.docx' 2>&1 >/dev/null || true)"
  if printf '%s' "$message" | grep -q -E '没有写入权限|只读文件系统'; then
    log "unwritable folder: $message"
  else
    fail "unwritable folder: $message"
  fi
  release_unwritable
  rm -f "$inst/dosdevices/r:"
fi

# Both windows on the screens of common laptops at every scaling Windows offers, on the bare
# X display and in Wine's desktop (which draws the title bars: screenshots), each placed by
# Windows entirely within the work area.
start_display() {
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  sleep 1
}
stop_display() {
  valdoria_wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
probe="Z:${tree//\//\\}\\tests\\windows\\window_geometry.exe"
# Is the window titled $1 (the window of the layout in app/forms/$2.ui; on Wine's desktop $3, else
# on the program's own) all visible? Its whole frame, borders and title bar, lies inside the
# work area of its monitor, and its client area has the layout's proportions: a client area
# shorter than the layout it shows would cut off the footer line at the layout's bottom.
# Prints the window and client area (device pixels).
all_visible() {
  local ui="$VALDORIA_SOURCE_DIR/app/forms/$2.ui" line width height
  line="$(valdoria_wine "$probe" "$1" ${3:+"$3"} </dev/null 2>/dev/null | tr -d '\r')"
  local _w wl wt wr wb _c cl ct cr cb _a al at ar ab
  read -r _w wl wt wr wb _c cl ct cr cb _a al at ar ab <<<"$line"
  if [ -z "$ab" ]; then
    printf 'not found'
    return 1
  fi
  width="$(grep -m1 -o '<width>[0-9]*' "$ui" | tr -dc 0-9)"
  height="$(grep -m1 -o '<height>[0-9]*' "$ui" | tr -dc 0-9)"
  local cw=$((cr - cl)) ch=$((cb - ct))
  printf '%sx%s+%s+%s (client %sx%s) in %sx%s+%s+%s' $((wr - wl)) $((wb - wt)) "$wl" "$wt" \
    "$cw" "$ch" $((ar - al)) $((ab - at)) "$al" "$at"
  local off=$((ch * width - cw * height))
  [ "$wl" -ge "$al" ] && [ "$wt" -ge "$at" ] && [ "$wr" -le "$ar" ] && [ "$wb" -le "$ab" ] &&
    [ "${off#-}" -le $((2 * width)) ]
}
for screen in 1366x768 1920x1080; do
  case "$screen" in 1366x768) percents="100 125" ;; *) percents="100 125 150 175" ;; esac
  for percent in $percents; do
    what="$screen at $percent %"
    valdoria_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d $((96 * percent / 100)) /f >/dev/null 2>&1
    valdoria_wineserver -w
    start_display "$screen"
    valdoria_wine "$program" &
    id="$(wait_window "$product")"
    if [ -z "$id" ]; then
      fail "$what: no gas window"
    else
      sleep 2
      if where="$(all_visible "$product" form2)"; then log "$what: gas window $where"; else fail "$what: gas window $where"; fi
      xdotool key --window "$id" --delay 200 Down Down Down Down Down
      id="$(wait_window 'MorvaneV2.0')"
      if [ -z "$id" ]; then
        fail "$what: no liquefied-gas window"
      else
        sleep 2
        if where="$(all_visible MorvaneV2.0 form1)"; then log "$what: liquefied-gas window $where"; else fail "$what: liquefied-gas window $where"; fi
      fi
    fi
    valdoria_wineserver -k >/dev/null 2>&1 || true
    # The same in Wine's desktop, with the title bars.
    valdoria_wine explorer "/desktop=fit,$screen" "$program" &
    if desktop="$(wait_window 'fit - Wine desktop')" && [ -n "$desktop" ]; then
      sleep 5
      import -window root -crop "$screen+0+0" "$shots/fit-$screen-$percent-form2.png"
      if where="$(all_visible "$product" form2 fit)"; then log "$what, Wine's desktop: gas window $where"; else fail "$what, Wine's desktop: gas window $where"; fi
      xdotool windowfocus "$desktop" 2>/dev/null || true
      xdotool key --delay 200 Down Down Down Down Down
      sleep 4
      import -window root -crop "$screen+0+0" "$shots/fit-$screen-$percent-form1.png"
      if where="$(all_visible MorvaneV2.0 form1 fit)"; then log "$what, Wine's desktop: liquefied-gas window $where"; else fail "$what, Wine's desktop: liquefied-gas window $where"; fi
    else
      fail "$what: no Wine desktop"
    fi
    stop_display
  done
done
valdoria_wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
valdoria_wineserver -w

# Installing again over the installed version replaces it in place: the same files, one
# Apps entry, nothing of the old one left over.
before="$(cd "$installed" && find . | sort)"
valdoria_wine 'C:\setup.exe' /S || fail "setup.exe /S over the installed version exited with $?"
valdoria_wineserver -w
check_installed "install over the installed version"
[ "$(cd "$installed" && find . | sort)" = "$before" ] || fail "the second install changed the files: $(diff <(printf '%s\n' "$before") <(cd "$installed" && find . | sort) | head -n5)"

# The choices made before stay: an installation whose desktop shortcut was not chosen gets
# none from an install over it.
valdoria_wine reg add "$apps_key" /v DesktopShortcut /d 0 /f >/dev/null 2>&1
rm -f "$inst/drive_c/users/Public/Desktop/$product.lnk"
valdoria_wine 'C:\setup.exe' /S || fail "setup.exe /S over an installation without a shortcut exited with $?"
valdoria_wineserver -w
[ ! -e "$inst/drive_c/users/Public/Desktop/$product.lnk" ] || fail "an install over the installed version chose the desktop shortcut again"
[ "$(reg_value "$apps_key" DesktopShortcut)" = 0 ] || fail "the install over it did not keep the choice: $(reg_value "$apps_key" DesktopShortcut)"
# ... and one whose shortcut was chosen keeps it.
valdoria_wine reg add "$apps_key" /v DesktopShortcut /d 1 /f >/dev/null 2>&1
valdoria_wine 'C:\setup.exe' /S || fail "setup.exe /S over an installation with a shortcut exited with $?"
valdoria_wineserver -w
check_installed "install over the installed version, its choices kept"
[ "$(reg_value "$apps_key" DesktopShortcut)" = 1 ] || fail "the install over it lost the desktop shortcut's choice"

# The installer's pages in Wine's desktop. Over the same version it first asks whether to install
# it again (重新安装): No leaves the installation as it was; so does Yes and then cancelling the
# wizard.
start_display 1280x900
shot=0
page() {
  sleep "${2:-3}"
  shot=$((shot + 1))
  import -window root -crop 1024x768+0+0 "$shots/installer-$(printf '%02d' "$shot")-$1.png"
}
keys() {
  xdotool windowfocus "$desktop" 2>/dev/null || true
  xdotool key --delay 300 "$@"
}
# Waits for the installer to end (at most 30 s), then ends Wine's desktop, which stays.
settle() {
  local waited
  for waited in $(seq 30); do
    pgrep -f 'C:\\setup.exe' >/dev/null 2>&1 || break
    sleep 1
  done
  valdoria_wineserver -k >/dev/null 2>&1 || true
  valdoria_wineserver -w
}
run_setup() {
  valdoria_wine explorer /desktop=setup,1024x768 'C:\setup.exe' &
  desktop="$(wait_window 'setup - Wine desktop')"
  [ -n "$desktop" ] || fail "no Wine desktop for the installer"
}
run_setup
page reinstall-question 6
question="$(valdoria_wine "$probe" --text Valdoria setup </dev/null 2>/dev/null | tr -d '\r')"
log "the question over the same version: ${question//$'\n'/ }"
case "$question" in
  *"是否重新安装？"*) ;;
  *) fail "the same version again does not ask to reinstall: $question" ;;
esac
case "$question" in *升级*) fail "the same version again speaks of an upgrade: $question" ;; esac
keys n
settle
check_installed "after answering No to the upgrade"
run_setup
page reinstall-question-again 6
keys y
page welcome-over-installed
keys Escape
page cancel-question
keys y
settle
check_installed "after cancelling the reinstall"

# A silent uninstall (as an upgrade runs the old version's) keeps the names the program
# remembers for its user.
valdoria_wine reg add 'HKCU\Software\Valdoria\Valdoria' /v designer /d 张工 /f >/dev/null 2>&1
valdoria_wine 'C:\Program Files\Valdoria\Uninstall.exe' /S || fail "Uninstall.exe /S exited with $?"
valdoria_wineserver -w
sleep 2
check_removed "uninstall"
reg_key_exists 'HKCU\Software\Valdoria' || fail "a silent uninstall removed the names the program remembers"

# A first install through every page, the desktop shortcut left chosen.
run_setup
page welcome 6
keys Return
page licence
keys Return
page components
keys Return
page folder
keys Return
page installing 1
# The finish page follows by itself; 完成 starts the program ("运行" is ticked).
page finish 8
keys Return
page program-started 8
settle
check_installed "install through the pages"
# The uninstaller through its pages: it asks whether to remove the remembered names, and yes
# removes them.
valdoria_wine reg add 'HKCU\Software\Valdoria\Valdoria' /v designer /d 张工 /f >/dev/null 2>&1
valdoria_wine explorer /desktop=setup,1024x768 'C:\Program Files\Valdoria\Uninstall.exe' &
desktop="$(wait_window 'setup - Wine desktop')"
[ -n "$desktop" ] || fail "no Wine desktop for the uninstaller"
page uninstall-confirm 6
keys Return
page uninstall-names-question 6
question="$(valdoria_wine "$probe" --text Valdoria setup </dev/null 2>/dev/null | tr -d '\r')"
log "the uninstaller's question: ${question//$'\n'/ }"
case "$question" in *"记住的项目信息"*) ;; *) fail "the uninstaller does not ask about the remembered names: $question" ;; esac
keys y
page uninstall-finished 4
keys Return
sleep 2
valdoria_wineserver -k >/dev/null 2>&1 || true
valdoria_wineserver -w
stop_display
sleep 2
check_removed "uninstall through its pages after the install through the pages"
reg_key_exists 'HKCU\Software\Valdoria' && fail "yes to the uninstaller's question left HKCU\Software\Valdoria"

# /D= with a folder in quotes, as cmd passes it.
printf 'C:\\setup.exe /S /D="C:\\其他 位置\\Valdoria"\r\n' | iconv -f UTF-8 -t GBK >"$inst/drive_c/quoted.bat"
valdoria_wine cmd /c 'C:\quoted.bat' </dev/null >/dev/null 2>&1 || true
valdoria_wineserver -w
if [ -f "$inst/drive_c/其他 位置/Valdoria/valdoria.exe" ]; then
  log "/D=\"C:\\其他 位置\\Valdoria\" installed there"
  valdoria_wine 'C:\其他 位置\Valdoria\Uninstall.exe' /S || fail "Uninstall.exe /S exited with $?"
  valdoria_wineserver -w
  sleep 2
  [ ! -e "$inst/drive_c/其他 位置/Valdoria" ] || fail "the uninstaller left C:\其他 位置\Valdoria"
else
  fail "a quoted /D= was not followed: $(find "$inst/drive_c" -name valdoria.exe)"
fi
log "installer smoke test done in $((SECONDS - start)) s; screenshots in $shots"
fi

if [ "$failures" -ne 0 ]; then
  log "$failures check(s) failed"
  exit 1
fi
log "all Windows checks passed"
