# A folder opens but cannot be read: the read of line 1 fails, an early stop.
mkdir psc_aaa
starsift psc_aaa
show psc_aaa.mat
