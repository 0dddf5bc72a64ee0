"""Every row of the project's reference tables through the package, both methods, both ways and
with heights: the same doubles as the command line prints, and within each table's tolerance of
its values."""

import math

import numpy as np
import pytest
import quelbex
from conftest import read_table, run_lines

METHODS = ["published", "cuzk"]


def table_points():
    """Latitude and longitude of every row of the three tables."""
    points = []
    for name in ("point_conversion.tsv", "cuzk_vectors.tsv", "heights_vectors.tsv"):
        points += [(float(row["lat"]), float(row["lon"])) for row in read_table(name)]
    return points


def table_pairs():
    """Every S-JTSK pair (X southing, Y westing) the tables hold."""
    pairs = [(float(r["KrovakX"]), float(r["KrovakY"])) for r in read_table("point_conversion.tsv")]
    for name in ("cuzk_vectors.tsv", "heights_vectors.tsv"):
        pairs += [(float(r["X"]), float(r["Y"])) for r in read_table(name) if r["X"] != "outside"]
    return pairs


def line(*values):
    """A line the command line reads as these very doubles."""
    return " ".join(repr(float(v)) for v in values)


def refused_by_cuzk():
    return sum(
        row["X"] == "outside" for name in ("cuzk_vectors.tsv", "heights_vectors.tsv")
        for row in read_table(name)
    )


def same_doubles(got, expected):
    """Bit for bit: the command line's value, or +infinity where it refused the point."""
    expected = math.inf if expected is None else expected
    return got == expected and math.copysign(1, got) == math.copysign(1, expected)


@pytest.mark.parametrize("method", METHODS)
def test_forward_is_the_command_lines_point(method):
    points = table_points()
    lat = np.array([p[0] for p in points])
    lon = np.array([p[1] for p in points])
    x, y = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5513", method=method).transform(lat, lon)
    east, north = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", method=method).transform(
        lat, lon
    )
    printed = run_lines("point", [line(*p) for p in points], "--method", method)
    refused = 0
    for i, values in enumerate(printed):
        cli_x, cli_y = (None, None) if values is None else values[8:10]
        assert same_doubles(x[i], cli_x) and same_doubles(y[i], cli_y), points[i]
        if values is None:
            refused += 1
            assert east[i] == north[i] == math.inf
        else:
            assert (east[i], north[i]) == (-cli_y, -cli_x)
    # The tables' points outside the ČÚZK table are refused by that method only.
    assert refused == (refused_by_cuzk() if method == "cuzk" else 0)


@pytest.mark.parametrize("method", METHODS)
def test_inverse_is_the_command_lines_inverse(method):
    pairs = table_pairs()
    x = np.array([p[0] for p in pairs])
    y = np.array([p[1] for p in pairs])
    lat, lon = quelbex.Transformer.from_crs("EPSG:5513", "EPSG:4326", method=method).transform(x, y)
    lon_xy, lat_xy = quelbex.Transformer.from_crs(
        "EPSG:5514", "EPSG:4326", always_xy=True, method=method
    ).transform(-y, -x)
    printed = run_lines("inverse", [line(*p) for p in pairs], "--method", method)
    for i, values in enumerate(printed):
        assert values is not None, pairs[i]
        assert (lat[i], lon[i]) == (values[10], values[11]), pairs[i]
        assert (lat_xy[i], lon_xy[i]) == (values[10], values[11]), pairs[i]


def test_heights_both_ways_are_the_command_lines():
    rows = read_table("heights_vectors.tsv")
    lat, lon, h = (np.array([float(r[k]) for r in rows]) for k in ("lat", "lon", "h"))
    forward = quelbex.Transformer.from_crs("EPSG:4937", "EPSG:5513+8357", method="cuzk")
    x, y, height = forward.transform(lat, lon, h)
    printed = run_lines(
        "point", [line(*p) for p in zip(lat, lon, h)], "--method", "cuzk",
        "--heights"
    )
    for i, values in enumerate(printed):
        cli = [None] * 3 if values is None else values[8:11]
        assert all(same_doubles(*pair) for pair in zip((x[i], y[i], height[i]), cli)), rows[i]
        assert (values is None) == (rows[i]["X"] == "outside")

    inside = [r for r in rows if r["X"] != "outside"]
    x, y, height = (np.array([float(r[k]) for r in inside]) for k in ("X", "Y", "H"))
    back = quelbex.Transformer.from_crs("EPSG:5513+8357", "EPSG:4937", method="cuzk")
    lat, lon, h = back.transform(x, y, height)
    printed = run_lines(
        "inverse", [line(*p) for p in zip(x, y, height)], "--method", "cuzk",
        "--heights"
    )
    for i, values in enumerate(printed):
        assert (lat[i], lon[i], h[i]) == tuple(values[10:13]), inside[i]


@pytest.mark.parametrize(
    "table, method, tolerance",
    [
        ("point_conversion.tsv", "published", 1e-3),
        ("cuzk_vectors.tsv", "cuzk", 1e-4),
        ("heights_vectors.tsv", "cuzk", 1e-4),
    ],
)
def test_within_the_tables_tolerance(table, method, tolerance):
    rows = [r for r in read_table(table) if r.get("X") != "outside"]
    names = ("KrovakX", "KrovakY") if table == "point_conversion.tsv" else ("X", "Y")
    heights = table == "heights_vectors.tsv"
    source, target = ("EPSG:4937", "EPSG:5513+8357") if heights else ("EPSG:4326", "EPSG:5513")
    t = quelbex.Transformer.from_crs(source, target, method=method)
    for row in rows:
        args = [float(row["lat"]), float(row["lon"])] + ([float(row["h"])] if heights else [])
        got = t.transform(*args)
        expected = [float(row[n]) for n in names] + ([float(row["H"])] if heights else [])
        assert max(abs(a - b) for a, b in zip(got, expected)) < tolerance, row
