#!/usr/bin/python3
"""The peer a user would otherwise pick: pandas reads the five columns,
scipy writes them as a Level 4 MAT-file.

    peer.py SECTION_NAME INPUT OUTPUT
"""
import sys

import pandas as pd
import scipy.io


def main() -> None:
    name, source, target = sys.argv[1:4]
    frame = pd.read_csv(source, sep="|", header=None, usecols=[0, 1, 6, 10, 14],
                        na_values=["\\N"], keep_default_na=False)
    matrix = frame.dropna().to_numpy(dtype="float64").T
    scipy.io.savemat(target, {name: matrix}, format="4")


if __name__ == "__main__":
    main()
