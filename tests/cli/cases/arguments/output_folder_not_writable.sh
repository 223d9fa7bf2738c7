# An output folder without write permission: the open fails with the
# system's reason. As root the program runs as the unprivileged user nobody.
catalog_line 1 2 3 4 5 > psc_aaa
mkdir locked
chmod 555 locked
starsift_unprivileged psc_aaa psc_aaa locked/psc_aaa.mat
ls locked
