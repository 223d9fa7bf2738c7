# Each kind of bad line gets one warning; the good lines around them are kept
# in order, and the summary adds up.
{
    catalog_line 1 2 3 4 5
    printf '10.0|20.0|a|b|c|d|\\N|x|x|x|1|x|x|x|1|x\n'
    catalog_line 1 2 3 '\N' 5
    printf '1|2|3\n'
    printf '\n'
    printf '\r\n'
    catalog_line 12.5x 2 3 4 5
    catalog_line 1 2 3 4 '5 '
    printf '1|2|3|4|5|6|7|8|9|10|11|12|13|14|15\n'
    catalog_line 6 7 8 9 10
    printf '1|2|3|4|5|6|7|8|9|10|11|12|13|14|15'
} > psc_aaa
starsift psc_aaa
show psc_aaa.mat
