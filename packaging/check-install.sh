#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop expects to find there:
# the programs, the desktop entry, the icons, the AppStream metainfo and the man page.
# usage: check-install.sh BUILD_DIR CONFIG APP_ID [PROGRAM...]
set -euo pipefail

build=$1 config=$2 id=$3
shift 3
programs=("$@")

prefix=$(mktemp -d "${TMPDIR:-/tmp}/valdoria-install.XXXXXX")
aside=$(mktemp -d "${TMPDIR:-/tmp}/valdoria-install-aside.XXXXXX")
trap 'rm -rf "$prefix" "$aside"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --config "$config" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
man=$prefix/share/man/man1/valdoria-calc.1
for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
for file in "$desktop" "$metainfo" "$man" \
  "$prefix/share/icons/hicolor/64x64/apps/$id.png" \
  "$prefix/share/icons/hicolor/scalable/apps/$id.svg" \
  "$prefix/share/fontconfig/conf.avail/65-valdoria-cjk-aliases.conf"; do
  [ -s "$file" ] || fail "${file#"$prefix"/} is not installed"
done

aliases=$prefix/share/fontconfig/conf.avail/65-valdoria-cjk-aliases.conf
# An install into the user's home turns the aliases on in the user's fontconfig folder, as the
# package's postinst does for the system; a staged install (DESTDIR) leaves them to the package.
home=$aside/home
mkdir -p "$home"
env -u XDG_CONFIG_HOME HOME="$home" cmake --install "$build" --config "$config" --prefix "$home/.local" >/dev/null
link=$home/.config/fontconfig/conf.d/65-valdoria-cjk-aliases.conf
[ -L "$link" ] && [ "$(readlink "$link")" = "$home/.local/share/fontconfig/conf.avail/65-valdoria-cjk-aliases.conf" ] ||
  fail "an install into the home does not turn the font aliases on ($link)"
staged=$aside/staged
env -u XDG_CONFIG_HOME HOME="$staged/home" DESTDIR="$staged/root" cmake --install "$build" --config "$config" --prefix /usr >/dev/null
[ ! -e "$staged/home/.config/fontconfig" ] && [ -s "$staged/root/usr/share/fontconfig/conf.avail/65-valdoria-cjk-aliases.conf" ] ||
  fail "a staged install links the font aliases itself"
if command -v fc-match >/dev/null && fc-list | grep "AR PL UMing" >/dev/null && fc-list | grep "AR PL UKai" >/dev/null; then
  conf=$(mktemp)
  printf '<?xml version="1.0"?>\n<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include><include>%s</include></fontconfig>\n' "$aliases" >"$conf"
  # The names the statements use, and the ones Word or WPS on Windows (or macOS) may write
  # when they re-save a statement.
  for name in 宋体 SimSun NSimSun; do
    family=$(FONTCONFIG_FILE=$conf fc-match -f '%{family}' "$name")
    case $family in *UMing*) ;; *) fail "$name does not resolve to a Song face (it resolves to $family)" ;; esac
  done
  for name in 楷体_GB2312 楷体 KaiTi STKaiti; do
    family=$(FONTCONFIG_FILE=$conf fc-match -f '%{family}' "$name")
    case $family in *UKai*) ;; *) fail "$name does not resolve to a Kai face (it resolves to $family)" ;; esac
  done
  # End to end: LibreOffice draws the installed program's statements, and copies that name the
  # faces as Windows does, with the Song title and the Kai body.
  if command -v libreoffice >/dev/null && [ -x "$prefix/bin/valdoria-calc" ] && [ -x /usr/bin/python3 ]; then
    docs=$prefix/statements
    mkdir -p "$docs"
    "$prefix/bin/valdoria-calc" gas --medium other --pressure 1.0 --temperature 20 --pipe-diameter 50 \
      --velocity 15 --compressibility 1 --molar-mass 29 --adiabatic-exponent 1.4 --standard-density 1.2 \
      --report "$docs/gas.docx" >/dev/null || fail "valdoria-calc cannot write a gas statement"
    "$prefix/bin/valdoria-calc" liquefied --vessel vertical --insulation none --pressure 1.6 --temperature 50 \
      --length 10 --outer-diameter 2 --molar-mass 44 --adiabatic-exponent 1.13 --compressibility 0.9 \
      --latent-heat 350 --environment-factor 1 --liquid-level 1.5 \
      --report "$docs/liquefied.docx" >/dev/null || fail "valdoria-calc cannot write a liquefied-gas statement"
    /usr/bin/python3 - "$docs" <<'PY' || fail "cannot make the Windows-named copies"
import pathlib, sys, zipfile
folder = pathlib.Path(sys.argv[1])
for name in ("gas", "liquefied"):
    with zipfile.ZipFile(folder / f"{name}.docx") as src, \
            zipfile.ZipFile(folder / f"{name}-windows.docx", "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename.startswith("word/"):
                data = data.decode().replace("楷体_GB2312", "楷体").replace('"宋体"', '"SimSun"').encode()
            out.writestr(info, data)
PY
    FONTCONFIG_FILE=$conf libreoffice "-env:UserInstallation=file://$prefix/lo-profile" --headless \
      --convert-to pdf --outdir "$docs" "$docs"/*.docx >/dev/null 2>&1 || fail "LibreOffice cannot convert the statements"
    for pdf in gas liquefied gas-windows liquefied-windows; do
      if [ -s "$docs/$pdf.pdf" ]; then
        faces=$(grep -ao "/BaseFont */[A-Za-z0-9+-]*" "$docs/$pdf.pdf" | sed 's|.*+||' | sort -u | tr '\n' ' ')
        case $faces in *UMing*) ;; *) fail "$pdf: LibreOffice draws no Song face (it draws $faces)" ;; esac
        case $faces in *UKai*) ;; *) fail "$pdf: LibreOffice draws no Kai face (it draws $faces)" ;; esac
        for face in $faces; do
          case $face in *UMing* | *UKai*) ;; *) fail "$pdf: LibreOffice draws some text in $face" ;; esac
        done
      else
        fail "LibreOffice made no PDF of $pdf.docx"
      fi
    done
  else
    echo "skipped: statements drawn by LibreOffice (no libreoffice)"
  fi
  rm -f "$conf"
else
  echo "skipped: font alias check (fc-match or the AR PL fonts missing)"
fi

png=$prefix/share/icons/hicolor/64x64/apps/$id.png
if command -v file >/dev/null; then
  file -b "$png" | grep -q 'PNG image data, 64 x 64' || fail "the 64x64 icon is not a 64 x 64 PNG: $(file -b "$png")"
else
  echo "skipped: icon size check (no 'file')"
fi

if [ -f "$desktop" ]; then
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
  # A statement file may be passed to reopen its case: the entry is an "open with" choice for
  # the two statement types, and nothing installed makes it their default.
  grep -qx "Exec=valdoria %f" "$desktop" || fail "the desktop entry does not start valdoria with a file"
  grep -qx "MimeType=application/vnd.openxmlformats-officedocument.wordprocessingml.document;application/pdf;" "$desktop" ||
    fail "the desktop entry does not offer itself for .docx and .pdf statements"
  if find "$prefix" -name mimeapps.list | grep -q .; then fail "the install makes itself a default application"; fi
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
  else
    echo "skipped: desktop entry validation (no desktop-file-validate)"
  fi
fi

if [ -f "$metainfo" ]; then
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
  else
    echo "skipped: metainfo validation (no appstreamcli)"
  fi
fi

if [ -f "$man" ]; then
  if command -v groff >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$man" 2>&1) || fail "groff cannot format the man page"
    [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
    LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou "$man" 2>/dev/null | grep -q 'EXIT STATUS' ||
      fail "the man page has no EXIT STATUS section"
  else
    echo "skipped: man page formatting (no groff)"
  fi
fi

if [ -x "$prefix/bin/valdoria-calc" ]; then
  version=$("$prefix/bin/valdoria-calc" --version) || fail "the installed valdoria-calc --version fails"
  case $version in
    *" $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)") ;;
    *) fail "valdoria-calc --version ($version) differs from the metainfo's latest release" ;;
  esac
fi

# valdoria-calc links Qt Core only; its PDF writer is the module valdoria-pdf, installed under
# the library folder, which it loads from there for a .pdf statement.
if [ -x "$prefix/bin/valdoria-calc" ]; then
  if command -v readelf >/dev/null; then
    needed=$(readelf -d "$prefix/bin/valdoria-calc" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    case $needed in *libQt6Gui*) fail "valdoria-calc links Qt GUI ($needed)" ;; esac
  else
    echo "skipped: valdoria-calc's libraries (no readelf)"
  fi
  module=$(find "$prefix" -name valdoria-pdf.so | head -n1)
  case $module in
    "$prefix"/lib*/valdoria/valdoria-pdf.so) ;;
    *) fail "the PDF module is not installed in a valdoria folder under the library folder (${module:-none})" ;;
  esac
  (cd "$prefix" && "$prefix/bin/valdoria-calc" gas --medium air --pressure 1.0 --temperature 20 \
    --pipe-diameter 50 --velocity 15 --report "$prefix/air.pdf" >/dev/null) ||
    fail "the installed valdoria-calc cannot write a PDF statement"
  [ "$(head -c 5 "$prefix/air.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the installed valdoria-calc's PDF is no PDF"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed and validated: $prefix"
