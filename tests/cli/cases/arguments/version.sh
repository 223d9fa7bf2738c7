# --version: the program's name and version, exit 0.
starsift --version
