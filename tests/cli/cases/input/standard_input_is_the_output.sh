# Standard input that is the output file itself is refused before the
# output is emptied.
catalog_line 1 2 3 4 5 > psc_aaa
echo "keep me" > out.mat
starsift psc_aaa - out.mat < out.mat
echo "status $?, out.mat: $(cat out.mat)"
