# Standard input that is the output file itself is refused before the
# output is emptied.
catalog_line 1 2 3 4 5 > psc_aaa
echo "keep me" > out.mat
# shellcheck disable=SC2094 # the case: the output read as the input
starsift psc_aaa - out.mat < out.mat
echo "status $?, out.mat: $(cat out.mat)"
