# An output that is the input itself, under any name, is refused before it
# is emptied.
catalog_line 1 2 3 4 5 > psc_aaa.mat
ln psc_aaa.mat hard_link
ln -s psc_aaa.mat soft_link
starsift psc_aaa psc_aaa.mat; echo "status $?"
starsift psc_aaa psc_aaa.mat ./psc_aaa.mat; echo "status $?"
starsift psc_aaa psc_aaa.mat hard_link; echo "status $?"
starsift psc_aaa soft_link psc_aaa.mat; echo "status $?"
cat psc_aaa.mat
