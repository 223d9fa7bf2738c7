# A text saved with a UTF-8 byte-order mark (Notepad): line 1 converts,
# and its columns are counted from after the mark.
{ printf '\357\273\277'; catalog_line 1 2 3 4 5; catalog_line 2 2 x 4 5; } > marked
starsift psc_aaa marked psc_aaa.mat
check_columns psc_aaa.mat
{ printf '\357\273\277'; catalog_line 1 2 x 4 5; } > marked_bad
starsift psc_aaa marked_bad bad.mat
