# Checks of an installed game that every way of installing it shares: the
# layout, the menu entry, the software centres' metadata and the folder the
# launcher gives a player. Source it after session.sh.

# check_layout <prefix> <bindir> <libexecdir> <datadir> <repo root>
check_layout() {
  local prefix=$1 bindir=$2 libexecdir=$3 datadir=$4 repo=$5 size icon
  local data="$prefix/$datadir/nemoris/data"
  [ -x "$prefix/$bindir/nemoris" ] || fail "no launcher in $bindir"
  [ -x "$prefix/$libexecdir/nemoris/nemoris" ] || fail "no program in $libexecdir/nemoris"
  diff -r "$repo/data/image" "$data/image" >/dev/null || fail "the installed images differ from data/image"
  diff -r "$repo/data/sound" "$data/sound" >/dev/null || fail "the installed sounds differ from data/sound"
  [ ! -e "$data/save.dat" ] || fail "a save file was installed"
  for size in 16 32 128 256; do
    icon="$prefix/$datadir/icons/hicolor/${size}x$size/apps/nemoris.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
  done
  compgen -G "$prefix/$datadir/man/man6/nemoris.6*" >/dev/null || fail "no manual page"
}

check_desktop_entry() {
  local entry=$1 line
  [ -f "$entry" ] || fail "no desktop entry"
  for line in 'Name=ネモリス' 'Name[en]=Nemoris' 'Exec=nemoris' 'Icon=nemoris' \
              'Categories=Game;ArcadeGame;' 'Terminal=false'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
  done
  grep -q '^Comment=.' "$entry" || fail "the desktop entry has no comment"
  desktop-file-validate "$entry" || fail "desktop-file-validate"
}

# The metadata under <root>/usr/share/metainfo, checked with the desktop entry
# it names as software centres read them: a warning fails as an error does.
check_metainfo() {
  local report
  report=$(appstreamcli validate-tree --no-net "$1" 2>&1) || fail "appstreamcli validate-tree: $report"
}

# The player's folder after a game has run: links to the installed pictures
# and sounds, and a fresh save file.
check_player_folder() {
  local folder=$1 data kind
  data=$(cd "$2" && pwd -P)
  for kind in image sound; do
    [ -L "$folder/data/$kind" ] || fail "$folder/data/$kind is not a link"
    [ "$(readlink "$folder/data/$kind")" = "$data/$kind" ] ||
      fail "$folder/data/$kind points to $(readlink "$folder/data/$kind"), not $data/$kind"
  done
  [ "$(od -An -tx1 "$folder/data/save.dat" | tr -d ' \n')" = 0000000000000000 ] ||
    fail "the player's save.dat is missing or holds something else"
}
