# A full device: not even the header reaches it (the output is written
# unbuffered), and the run says so.
skip_on_windows "Windows has no /dev/full"
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa /dev/full
