# A missing input is reported with its path; the output is not touched.
echo "keep me" > psc_aaa.mat
starsift psc_aaa
cat psc_aaa.mat
