# An empty input: a valid empty 5 x 0 matrix, exit status 0.
: > psc_aaa
starsift psc_aaa
show psc_aaa.mat
