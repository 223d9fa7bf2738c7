# A gzip input is told by its content, from a pipe named as src_file too.
requires_gzip_build
skip_on_windows "a Windows program cannot open the shell's /dev/fd pipes (standard input serves there)"
catalog_line 1 2 3 4 5 | gzip > psc_aaa.gz
starsift psc_aab <(cat psc_aaa.gz)
show_ncols psc_aab.mat
