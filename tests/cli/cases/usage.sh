# No arguments: the usage text with the program's name as invoked; no file.
ln -s "$STARSIFT" starsift
./starsift
status=$?
ls
exit $status
