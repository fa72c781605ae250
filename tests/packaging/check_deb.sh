#!/usr/bin/env bash
# Checks the unpacked Debian package: everything a user needs is in it at the paths where the
# system looks for it, the control fields say what they should, and the Debian documents match.
# Usage: check_deb.sh OUT_DIR SOURCE_DIR       (OUT_DIR as build_deb.sh left it)
set -uo pipefail
out=$1
source=$2
root=$out/root
deb=$(echo "$out"/*.deb)
app_id=org.cardsetup.CardSetup
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for f in \
  usr/bin/card-setup \
  usr/bin/card-setup-cli \
  usr/lib/udev/rules.d/70-card-setup-reader.rules \
  usr/lib/udev/card-setup-reader-probe \
  usr/share/applications/$app_id.desktop \
  usr/share/metainfo/$app_id.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/$app_id.png \
  usr/share/icons/hicolor/32x32/apps/$app_id.png \
  usr/share/icons/hicolor/scalable/apps/$app_id.svg \
  usr/share/man/man1/card-setup.1.gz \
  usr/share/man/man1/card-setup-cli.1.gz \
  usr/share/bash-completion/completions/card-setup-cli \
  usr/share/card-setup/card-setup-profile.schema.json \
  usr/share/doc/card-setup/copyright \
  usr/share/doc/card-setup/changelog.Debian.gz \
  usr/share/doc/card-setup/examples/card-setup.conf; do
  if [ -f "$root/$f" ]; then echo "ok: /$f"; else fail "missing /$f"; fi
done
for f in usr/bin/card-setup usr/bin/card-setup-cli usr/lib/udev/card-setup-reader-probe; do
  [ -x "$root/$f" ] || fail "/$f is not executable"
  file -b "$root/$f" | grep -q 'not stripped' && fail "/$f is not stripped"
done

# Profiles name their schema by the address it is installed at; the schema says the same of itself.
schema_uri=$(sed -nE 's/.*PROFILE_SCHEMA_URI\[\] = "([^"]+)";.*/\1/p' "$source/src/settings/profile.h")
[ "$schema_uri" = "file:///usr/share/card-setup/card-setup-profile.schema.json" ] ||
  fail "profiles name their schema as '$schema_uri', not where the package installs it"
grep -qF "\"\$id\": \"$schema_uri\"" "$root/usr/share/card-setup/card-setup-profile.schema.json" ||
  fail "the installed schema does not give its own address as \$id"

# The rule runs the probe the package installs (udev_rule.sh checks the rule's lines), and that
# probe runs on its own: for a name that is no node's it answers no (1), not a loader failure.
rule="$root/usr/lib/udev/rules.d/70-card-setup-reader.rules"
probe=$(sed -nE 's/.*PROGRAM=="([^ "]+) %k".*/\1/p' "$rule")
[ "$probe" = /usr/lib/udev/card-setup-reader-probe ] || fail "the rule runs '$probe' as its probe"
"$root/usr/lib/udev/card-setup-reader-probe" ../hidraw0
status=$?
[ $status -eq 1 ] || fail "the installed probe ends with status $status for '../hidraw0', not 1"

# The desktop entry starts the program and groups its windows: on X11 the window's class is the
# program's name, on Wayland its app id is the desktop id the program sets.
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=card-setup" "$desktop" || fail "the desktop entry does not start card-setup"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] && [ -x "$root/usr/bin/$wm_class" ] ||
  fail "StartupWMClass '$wm_class' is not the name of the program the entry starts"
grep -qF "kDesktopFileName[] = \"$app_id\"" "$source/src/app/command_line.h" ||
  fail "the program does not set the desktop file name $app_id"

# The control fields. The description must reach the package as written: one synopsis line, then
# the extended description, each line within 80 columns, quotes intact.
field() { dpkg-deb -f "$deb" "$1"; }
echo "Description: $(field Description)"
synopsis=$(field Description | head -n 1)
[ "$synopsis" = "setup tool for a USB magnetic-stripe and RFID card reader" ] ||
  fail "the synopsis is '$synopsis'"
extended=$(field Description | tail -n +2)
grep -qF 'saves it as "Card setup.txt".' <<<"$extended" || fail "the file name is garbled in the description"
grep -E '[^ ];[^ ]' <<<"$extended" && fail "a list separator took the place of a space in the description"
grep -qx ' \.' <<<"$extended" || fail "the description's two paragraphs are not kept apart"
long=$(awk 'length($0) > 80' <<<"$extended")
[ -z "$long" ] || fail "description lines longer than 80 columns: $long"
maintainer=$(field Maintainer)
[ "$maintainer" = "Card Setup developers <maintainers@cardsetup.org>" ] || fail "the maintainer is '$maintainer'"
depends=$(field Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libhidapi-hidraw0 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done

# The changelog's newest entry is this package's version; the copyright file is machine-readable.
version=$(field Version)
changelog_version=$(zcat "$root/usr/share/doc/card-setup/changelog.Debian.gz" | head -n 1 |
                    sed -nE 's/^card-setup \(([^)]+)\).*/\1/p')
[ "$version" = "$changelog_version" ] || fail "the package is $version, its changelog says $changelog_version"
project_version=$(sed -nE 's/^project\(CardSetup VERSION ([0-9.]+).*/\1/p' "$source/CMakeLists.txt")
[ "${version%-*}" = "$project_version" ] || fail "the package is $version, the project $project_version"
copyright="$root/usr/share/doc/card-setup/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# The licence text shipped is the one at the root of the source.
diff <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") \
     <(sed -n '/^ Permission is hereby granted/,$p' "$copyright" | sed -e 's/^ \.$//' -e 's/^ //') ||
  fail "the copyright file's licence text differs from LICENSE"

# The example configuration file changes nothing as shipped, and once its two values are filled in
# the installed companion takes them from it.
example="$root/usr/share/doc/card-setup/examples/card-setup.conf"
config=$(mktemp -d)
mkdir -p "$config/home/card-setup"
key_sources() {
  env -u CARD_SETUP_DEVICE_KEY -u CARD_SETUP_SEAL_FILLER XDG_CONFIG_HOME="$config/home" \
    XDG_CONFIG_DIRS="$config/system" LC_ALL=C "$root/usr/bin/card-setup-cli" --version | grep '^sealing key'
}
cp "$example" "$config/home/card-setup/card-setup.conf"
shipped=$(key_sources)
[[ $shipped != *"configuration file"* ]] || fail "the example as shipped sets a value: $shipped"
sed -e 's/^#DeviceKey=.*/DeviceKey=0123456789ABCDEF/' -e 's/^#SealFiller=.*/SealFiller=F00D/' "$example" \
  >"$config/home/card-setup/card-setup.conf"
file="$config/home/card-setup/card-setup.conf"
filled=$(key_sources)
[ "$filled" = "sealing key: user configuration file $file; seal filler: user configuration file $file" ] ||
  fail "the filled-in example is not taken: $filled"
rm -rf "$config"

[ $failures -eq 0 ] || exit 1
echo "the package's contents, control fields and documents are right"
