# A first argument that begins with "-" and is no option the program has is
# refused as an option, not taken for a section name; nothing is opened.
catalog_line 1 2 3 4 5 > in.txt
for option in -v --foo - -H; do
    echo "== $option"
    starsift "$option" in.txt out.mat
    echo "status $?"
done
ls
