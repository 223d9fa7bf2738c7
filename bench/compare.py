#!/usr/bin/python3
"""Checks that two MAT-files hold the same matrix under the same name.

    compare.py STARSIFT_OUTPUT PEER_OUTPUT

Prints the shape and the number of values whose bits differ; exits 1 on any
difference.
"""
import sys

import numpy as np
import scipy.io


def load(path):
    variables = {k: v for k, v in scipy.io.loadmat(path).items() if not k.startswith("__")}
    if len(variables) != 1:
        sys.exit(f"{path}: {len(variables)} variables, expected 1")
    return next(iter(variables.items()))


def main() -> None:
    ours_name, ours = load(sys.argv[1])
    peer_name, peer = load(sys.argv[2])
    if ours_name != peer_name or ours.shape != peer.shape:
        print(f"differ: {ours_name} {ours.shape} vs {peer_name} {peer.shape}")
        sys.exit(1)
    differing = int(np.count_nonzero(ours.view(np.uint64) != peer.view(np.uint64)))
    print(f"{ours_name} {ours.shape[0]} x {ours.shape[1]}: {differing} values differ")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
