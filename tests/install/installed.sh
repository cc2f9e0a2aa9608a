# Checks of an installed game that every way of installing it shares: the
# layout, the menu entry, the software centres' metadata and the folder the
# launcher gives a player. Source it after session.sh.

# check_layout <prefix> <bindir> <libexecdir> <datadir> <repo root>
check_layout() {
  local prefix=$1 bindir=$2 libexecdir=$3 datadir=$4 repo=$5 size icon
  local data="$prefix/$datadir/nemoris/data"
  check "no launcher in $bindir" [ -x "$prefix/$bindir/nemoris" ]
  check "no program in $libexecdir/nemoris" [ -x "$prefix/$libexecdir/nemoris/nemoris" ]
  check "the installed images differ from data/image" diff -r "$repo/data/image" "$data/image" >/dev/null
  check "the installed sounds differ from data/sound" diff -r "$repo/data/sound" "$data/sound" >/dev/null
  check "a save file was installed" [ ! -e "$data/save.dat" ]
  for size in 16 32 128 256; do
    icon="$prefix/$datadir/icons/hicolor/${size}x$size/apps/nemoris.png"
    check "no ${size}x$size icon" [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ]
  done
  check "no manual page" compgen -G "$prefix/$datadir/man/man6/nemoris.6*" >/dev/null
}

check_desktop_entry() {
  local entry=$1 line
  check "no desktop entry" [ -f "$entry" ]
  for line in 'Name=ネモリス' 'Name[en]=Nemoris' 'Exec=nemoris' 'Icon=nemoris' \
              'Categories=Game;ArcadeGame;' 'Terminal=false'; do
    check "the desktop entry lacks $line" grep -qxF "$line" "$entry"
  done
  check "the desktop entry has no comment" grep -q '^Comment=.' "$entry"
  check "desktop-file-validate" desktop-file-validate "$entry"
}

# The metadata under <root>/usr/share/metainfo, checked with the desktop entry
# it names as software centres read them: a warning fails as an error does.
check_metainfo() {
  local report
  report=$(appstreamcli validate-tree --no-net "$1" 2>&1) || fail "appstreamcli validate-tree: $report"
  passed
}

# The player's folder after a game has run: links to the installed pictures
# and sounds, and a fresh save file.
check_player_folder() {
  local folder=$1 data kind
  data=$(cd "$2" && pwd -P)
  for kind in image sound; do
    check "$folder/data/$kind is not a link" [ -L "$folder/data/$kind" ]
    check "$folder/data/$kind points to $(readlink "$folder/data/$kind"), not $data/$kind" \
      [ "$(readlink "$folder/data/$kind")" = "$data/$kind" ]
  done
  expect_save 0000000000000000 "$folder/data/save.dat"
}
