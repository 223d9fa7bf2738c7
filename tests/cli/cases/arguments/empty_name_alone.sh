# An empty section name passes, but the empty input path cannot be opened:
# the error has no prefix.
starsift ""
