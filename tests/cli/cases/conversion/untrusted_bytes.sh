# Bytes that would act on the terminal showing the warnings (ESC, BEL,
# DEL, the 8-bit CSI 0x9b, 0xff) in a number's place are quoted as \x and
# two hex digits; a tab there is quoted as it is. The good line is kept.
{
    catalog_line "$(printf '\033')[2J" 2 3 4 5
    catalog_line 1 "$(printf '\a')" 3 4 5
    catalog_line 1 2 "3$(printf '\177')" 4 5
    catalog_line 1 2 3 "$(printf '\233')" 5
    catalog_line 1 2 3 4 "$(printf '\377')"
    catalog_line 1 2 "$(printf '\t')" 4 5
    catalog_line 6 7 8 9 10
} > psc_aaa
starsift psc_aaa
show_ncols psc_aaa.mat
