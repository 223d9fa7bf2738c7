# Empty section name with an input path: output ".mat", empty matrix name.
catalog_line 1 2 3 4 5 > in.txt
starsift "" in.txt
show .mat
