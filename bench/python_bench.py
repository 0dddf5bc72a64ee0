"""Processor time of the Python package on ten million points (or the count given), against
pyproj on the same points in the same run: EPSG:4326 -> EPSG:5514, always_xy.

    bench/python_bench.sh [POINTS]     (after ./dev.sh python, with its venv)
"""

import sys
import time

import numpy as np
import pyproj
import quelbex


def timed(name, convert, rounds=3):
    """The fastest of a few rounds, in processor seconds (every thread of the process)."""
    best = float("inf")
    for _ in range(rounds):
        start = time.process_time()
        result = convert()
        best = min(best, time.process_time() - start)
    return best, result


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
    rng = np.random.default_rng(20260101)
    # Over the Czech Republic's bounding box; the ČÚZK method refuses the points beyond its border.
    lon = rng.uniform(12.0, 18.9, count)
    lat = rng.uniform(48.5, 51.1, count)
    print(f"quelbex {quelbex.__version__}, pyproj {pyproj.__version__} (PROJ "
          f"{pyproj.proj_version_str}), numpy {np.__version__}; {count} points, processor time, "
          "best of 3")

    theirs = pyproj.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True)
    rows = []
    pyproj_seconds, (east_p, north_p) = timed("pyproj", lambda: theirs.transform(lon, lat))
    rows.append(("pyproj forward", pyproj_seconds, None))
    for method in ("published", "cuzk"):
        ours = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True,
                                            method=method)
        seconds, (east, north) = timed(method, lambda: ours.transform(lon, lat))
        rows.append((f"quelbex {method} forward", seconds, pyproj_seconds / seconds))
        if method == "published":
            # The same conversion: PROJ's key for EPSG:4326 -> 5514 is not quite the published
            # one (decimetres), and beyond the Czech border, where PROJ takes another, metres.
            apart = np.hypot(east - east_p, north - north_p)
            print(f"published vs pyproj: median distance {np.median(apart):.3f} m, "
                  f"{np.mean(apart > 1) * 100:.1f} % of points over 1 m apart")
        inside = np.isfinite(east)
        back_lon, back_lat = east[inside], north[inside]
        seconds, _ = timed(method, lambda: ours.transform(back_lon, back_lat, direction="INVERSE"))
        rows.append((f"quelbex {method} inverse ({inside.sum()} points)", seconds, None))
    theirs_back = pyproj.Transformer.from_crs("EPSG:5514", "EPSG:4326", always_xy=True)
    seconds, _ = timed("pyproj back", lambda: theirs_back.transform(east_p, north_p))
    rows.append(("pyproj inverse", seconds, None))

    for name, seconds, ratio in rows:
        per_point = seconds / count * 1e9
        times = f"  {ratio:.1f} times pyproj" if ratio else ""
        print(f"{name:44} {seconds:7.3f} s  {per_point:6.0f} ns/point{times}")


if __name__ == "__main__":
    main()
