# What the install test and the package test check of an installed game, sourced by both:
#   check_layout PREFIX BUILD_DIR SOURCE_DIR   the files an install holds, nothing of the build compiled in
#   play PREFIX SCRATCH SAVE                   plays the installed game 5 s headless (sets $code)
#   check_played SCRATCH SAVE                  the run of `play` saved and drew with the game's own fonts

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

check_layout() {
    local prefix=$1 build=$2 source=$3 size png file path line desktop
    [ -x "$prefix/bin/beamfall" ] || fail "no bin/beamfall in $prefix"
    # Every file of data/ as it is; `find` feeds the loop from a file, so a fail ends the test.
    (cd "$source/data" && find . -type f) >"$prefix.data-files"
    while read -r file; do
        cmp -s "$source/data/$file" "$prefix/share/beamfall/$file" || fail "share/beamfall/$file is not data/$file"
    done <"$prefix.data-files"
    rm -f "$prefix.data-files"
    if grep -q '^BEAMFALL_FONT_REGULAR:FILEPATH=/' "$build/CMakeCache.txt"; then
        for file in DejaVuSans.ttf DejaVuSans-Bold.ttf LICENSE; do
            [ -s "$prefix/share/beamfall/fonts/$file" ] || fail "no share/beamfall/fonts/$file"
        done
    fi
    for size in 48 64 128 256; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/beamfall.png
        [ "$(head -c 4 "$png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "$png is not a PNG"
        [ "$(png_width "$png")" = "$size" ] || fail "$png is $(png_width "$png") pixels wide, not $size"
    done
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/beamfall.svg" || fail "no scalable icon"

    desktop=$prefix/share/applications/beamfall.desktop
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
    fi
    [ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] || fail "$desktop does not begin with [Desktop Entry]"
    for line in Type=Application Name=Beamfall Exec=beamfall Icon=beamfall Terminal=false; do
        grep -qx "$line" "$desktop" || fail "$desktop lacks $line"
    done
    grep -q '^Categories=.*Game;' "$desktop" || fail "$desktop is not in the Game category"

    # No path of the build's data is compiled in (debug information names the sources, never data/).
    for path in "$source/data" "$build/data"; do
        if grep -qaF "$path" "$prefix/bin/beamfall"; then fail "bin/beamfall holds the path $path"; fi
    done
}

# A clean environment: no BEAMFALL_DATA_DIR, a scratch HOME and XDG homes, the scratch folder as
# the working folder, and a fontconfig that offers no font at all.
play() {
    local prefix=$1 scratch=$2 save=$3
    mkdir -p "$scratch/home"
    cat >"$scratch/no-fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
EOF
    code=0
    (cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
        XDG_CONFIG_HOME="$scratch/home/.config" FONTCONFIG_FILE="$scratch/no-fonts.conf" \
        "$prefix/bin/beamfall" --headless --seconds 5 --save "$save" --screenshot "$scratch/shot.png" \
        >"$scratch/out.txt" 2>"$scratch/err.txt") || code=$?
}

check_played() {
    local scratch=$1 save=$2
    [ "$code" = 0 ] || { cat "$scratch/err.txt" >&2; fail "the installed game exited with $code"; }
    grep -q "saved to $save" "$scratch/out.txt" || fail "the summary does not say saved: $(cat "$scratch/out.txt")"
    grep -q "screenshot written to" "$scratch/out.txt" || fail "no screenshot: $(cat "$scratch/out.txt" "$scratch/err.txt")"
    [ "$(head -c 15 "$save")" = "SQLite format 3" ] || fail "no save at $save"
    if grep -q '\[fonts\]' "$scratch/err.txt"; then fail "the fonts were not the game's own: $(cat "$scratch/err.txt")"; fi
}
