#!/usr/bin/env python3
"""gzip_n.py IN OUT: gzip -9n: the most compression, no file name, no time stamp."""
import gzip
import sys

with open(sys.argv[1], "rb") as source, open(sys.argv[2], "wb") as raw:
    with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
        z.write(source.read())
