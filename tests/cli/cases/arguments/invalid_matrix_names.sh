# A section name must be a matrix name that MATLAB and Octave load: an
# ASCII letter, then letters, digits or underscores. Any other is refused
# before a file is opened, even with both paths given.
catalog_line 1 2 3 4 5 > in.txt
for name in "" "data/psc_aaa" "1psc" "_psc" "psc-aaa" "psc aaa" "psc.aaa" $'ps\xc3\xa9'; do
    echo "== name '$name'"
    starsift "$name" in.txt out.mat
    echo "status $?"
done
ls
