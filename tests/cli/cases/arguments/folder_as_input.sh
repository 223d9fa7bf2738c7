# A folder as input is refused right after it is opened, before the output
# is: a good earlier output stays as it was. A folder named after the
# section is no file of that name, and the download's name was looked for
# too.
mkdir psc_aaa
echo "keep me" > psc_aaa.mat
starsift psc_aaa
cat psc_aaa.mat
