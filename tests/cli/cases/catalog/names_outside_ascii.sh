# Folders and files named outside ASCII (é, 日本), as inputs, as a wildcard
# the program expands, as the outputs' folder: each path names the file it
# says, in the program's messages too.
in='Données 日本'
out='sortie é 日本'
mkdir "$in" "$out"
for s in aaa aab aac; do catalog_line 1 2 3 4 5 > "$in/psc_$s"; done
touch -d '1 hour ago' "$in"/psc_*
printf 'notes\n' > "$in/é 日本.txt"
printf 'my notes\n' > "$out/psc_aac.mat"
starsift --all --jobs=1 --into "$out" "$in" 5>progress
echo "folder: status $?"
starsift --all --jobs=1 --into "$out" "$in/psc_a*" 5>>progress
echo "wildcard: status $?"
ls "$out"
# Windows joins a folder and a name with a backslash.
tr -d '\r' < progress | tr '\\' /
