"""The Transformer as a pyproj user calls it: systems and axis orders, every kind of input and
memory layout, in place, heights, failures and their statuses, pickling and threads."""

import array
import math
import pickle
import threading
from pathlib import Path

import numpy as np
import pandas as pd
import pyproj
import pytest
import quelbex

# Twelve points inside the Czech Republic (and the ČÚZK table), latitude and longitude.
LAT = np.array([[49.2, 49.6, 50.0, 50.4], [50.1, 49.8, 50.6, 49.4], [49.7, 50.2, 49.9, 49.5]])
LON = np.array([[13.5, 14.2, 15.2, 16.0], [17.2, 18.1, 15.0, 15.6], [13.1, 16.0, 14.4, 17.0]])


def one_by_one(transformer, xs, ys, zs=None):
    """Each point on its own: the reference every layout must equal bit for bit."""
    points = zip(xs.ravel(), ys.ravel(), zs.ravel()) if zs is not None else zip(xs.ravel(), ys.ravel())
    results = [transformer.transform(*(float(v) for v in point)) for point in points]
    return [np.array(r).reshape(xs.shape) for r in zip(*results)]


def same_bytes(a, b):
    a, b = np.ascontiguousarray(a, dtype=np.float64), np.ascontiguousarray(b, dtype=np.float64)
    return a.shape == b.shape and a.tobytes() == b.tobytes()


@pytest.fixture(scope="module")
def forward():
    return quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True)


# --- Systems, axis orders, methods ---------------------------------------------------------------

PYPROJ_PAIRS = [
    (source, target, always_xy)
    for geographic in ("EPSG:4326", "EPSG:4258")
    for planar in ("EPSG:5514", "EPSG:5513")
    for source, target in ((geographic, planar), (planar, geographic))
    for always_xy in (False, True)
]


@pytest.mark.parametrize("source, target, always_xy", PYPROJ_PAIRS)
def test_axis_order_and_signs_are_pyprojs(source, target, always_xy):
    # pyproj's own pipeline differs from the published key by decimetres; a swapped or negated
    # axis by hundreds of kilometres.
    theirs = pyproj.Transformer.from_crs(source, target, always_xy=always_xy)
    ours = quelbex.Transformer.from_crs(source, target, always_xy=always_xy)
    lat, lon = LAT.ravel(), LON.ravel()
    if source.startswith("EPSG:4"):
        given = (lon, lat) if always_xy else (lat, lon)
        tolerance = 1.5
    else:
        given = pyproj.Transformer.from_crs("EPSG:4326", source, always_xy=True).transform(lon, lat)
        tolerance = 2e-5
    for a, b in zip(ours.transform(*given), theirs.transform(*given)):
        assert np.max(np.abs(a - b)) < tolerance


CRS_SPELLINGS = [
    ("EPSG:4326", "EPSG:5514"),
    (4326, 5514),
    ("epsg:4326", " EPSG:5514 "),
    ("urn:ogc:def:crs:EPSG::4326", "urn:ogc:def:crs:EPSG::5514"),
    (pyproj.CRS("EPSG:4326"), pyproj.CRS("EPSG:5514")),
]


@pytest.mark.parametrize("source, target", CRS_SPELLINGS)
def test_every_spelling_of_a_system_is_the_same_transformer(source, target):
    t = quelbex.Transformer.from_crs(source, target)
    assert t == quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514")
    assert (t.source_crs, t.target_crs) == ("EPSG:4326", "EPSG:5514")


REFUSED = [
    ("EPSG:4326", "EPSG:32633", {}, quelbex.CRSError, "EPSG:32633"),
    ("EPSG:2065", "EPSG:4326", {}, quelbex.CRSError, "EPSG:2065"),
    ("EPSG:4326", "EPSG:4258", {}, quelbex.CRSError, "one side must be geographic"),
    ("EPSG:5514", "EPSG:5513+8357", {"method": "cuzk"}, quelbex.CRSError, "one side"),
    ("EPSG:4937", "EPSG:5514+8357", {}, quelbex.CRSError, "method='cuzk'"),
    ("EPSG:5513+8357", "EPSG:4979", {}, quelbex.CRSError, "method='cuzk'"),
    ("EPSG:4326", "EPSG:5514", {"method": "exact"}, ValueError, "method"),
    ("WGS84", "EPSG:5514", {}, quelbex.CRSError, "WGS84"),
    ("EPSG:4326", "EPSG:5514+5705", {}, quelbex.CRSError, "EPSG:5514+5705"),
    (True, "EPSG:5514", {}, quelbex.CRSError, "True"),
]


@pytest.mark.parametrize("source, target, options, error, named", REFUSED)
def test_refused_systems_are_named(source, target, options, error, named):
    with pytest.raises(error, match=named.replace("+", r"\+").replace("(", r"\(")):
        quelbex.Transformer.from_crs(source, target, **options)


def test_methods_differ_and_the_way_back_returns():
    published = quelbex.Transformer.from_crs("EPSG:4258", "EPSG:5514", method="published")
    cuzk = quelbex.Transformer.from_crs("EPSG:4258", "EPSG:5514", method="cuzk")
    a, b = published.transform(LAT, LON), cuzk.transform(LAT, LON)
    assert 0.01 < np.max(np.hypot(a[0] - b[0], a[1] - b[1])) < 2
    for t in (published, cuzk):
        lat, lon = t.transform(*t.transform(LAT, LON), direction="INVERSE")
        assert np.max(np.abs(lat - LAT)) < 1e-8 and np.max(np.abs(lon - LON)) < 1e-8


DIRECTIONS = ["INVERSE", "inverse", "Inverse", pyproj.enums.TransformDirection.INVERSE]


@pytest.mark.parametrize("direction", DIRECTIONS)
def test_direction_names(forward, direction):
    east, north = forward.transform(LON, LAT)
    back = quelbex.Transformer.from_crs("EPSG:5514", "EPSG:4326", always_xy=True)
    expected = back.transform(east, north)
    got = forward.transform(east, north, direction=direction)
    assert all(same_bytes(g, e) for g, e in zip(got, expected))


def test_ident_and_wrong_direction(forward):
    given = ([1.5, 2], (3, 4), [7, 8])
    assert forward.transform(*given, direction="IDENT") == ([1.5, 2.0], (3.0, 4.0), [7.0, 8.0])
    with pytest.raises(ValueError, match="sideways"):
        forward.transform(15, 50, direction="sideways")


# --- Kinds of input and memory layouts -----------------------------------------------------------


def test_scalars_lists_tuples_and_array_array(forward):
    east, north = forward.transform(LON, LAT)
    lon, lat = LON.ravel().tolist(), LAT.ravel().tolist()
    x, y = forward.transform(lon[0], lat[0])
    assert type(x) is float and (x, y) == (east.flat[0], north.flat[0])
    assert forward.transform(np.float32(15), np.int64(50)) == forward.transform(
        float(np.float32(15)), 50.0
    )
    assert forward.transform(lon, lat) == (east.ravel().tolist(), north.ravel().tolist())
    assert forward.transform(tuple(lon), tuple(lat)) == (
        tuple(east.ravel().tolist()),
        tuple(north.ravel().tolist()),
    )
    a, b = forward.transform(array.array("d", lon), array.array("f", lat))
    assert isinstance(a, array.array) and isinstance(b, array.array) and b.typecode == "d"
    assert a.tolist() == forward.transform(lon, [float(v) for v in array.array("f", lat)])[0]
    assert forward.transform([], []) == ([], [])


def views():
    """The same twelve points in the layouts an array may come in: longitudes, latitudes."""
    big = np.full((6, 10), np.nan)
    big[::2, 1:9:2] = LON
    wide = np.full((3, 4, 2), np.nan)
    wide[..., 0], wide[..., 1] = LON, LAT
    return {
        "contiguous": (LON.copy(), LAT.copy()),
        "fortran": (np.asfortranarray(LON), np.asfortranarray(LAT)),
        "reversed": (LON[::-1, ::-1], LAT[::-1, ::-1]),
        "transposed": (LON.T, LAT.T),
        "strided slice": (big[::2, 1:9:2], LAT),
        "interleaved": (wide[..., 0], wide[..., 1]),
        "1-D reversed": (LON.ravel()[::-1], LAT.ravel()[::-1]),
        "column": (LON.reshape(12, 1), LAT.reshape(12, 1)),
        "float32": (LON.astype(np.float32), LAT.astype(np.float32)),
        "big-endian": (LON.astype(">f8"), LAT.astype(">f8")),
        "pandas": (pd.Series(LON.ravel()), pd.Series(LAT.ravel())),
    }


@pytest.mark.parametrize("name", list(views()))
def test_every_layout_gives_the_values_of_single_points(forward, name):
    lon, lat = views()[name]
    reference = one_by_one(forward, np.asarray(lon, np.float64), np.asarray(lat, np.float64))
    before = np.array(lon, copy=True)
    east, north = forward.transform(lon, lat)
    assert isinstance(east, np.ndarray) and east.dtype == np.float64
    assert east.shape == np.shape(lon)
    assert same_bytes(east, reference[0]) and same_bytes(north, reference[1])
    assert same_bytes(np.asarray(lon, np.float64), before)  # never written without inplace


def test_in_place_writes_into_the_given_arrays():
    for source, target, always_xy in (("EPSG:4326", "EPSG:5514", True), ("EPSG:4326", "EPSG:5513", False)):
        t = quelbex.Transformer.from_crs(source, target, always_xy=always_xy)
        xs, ys = (LON, LAT) if always_xy else (LAT, LON)
        expected = t.transform(xs, ys)
        for name, (x, y) in {
            "arrays": (xs.copy(), ys.copy()),
            "interleaved": tuple(np.stack([xs, ys], axis=-1).transpose(2, 0, 1)),
            "reversed": (xs[::-1].copy()[::-1], ys.copy()),
        }.items():
            got = t.transform(x, y, inplace=True)
            assert got[0] is x and got[1] is y, name
            assert same_bytes(x, expected[0]) and same_bytes(y, expected[1]), name
    t = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True)
    lon, lat = array.array("d", LON.ravel()), array.array("d", LAT.ravel())
    east, north = t.transform(lon, lat, inplace=True)
    assert east is lon and list(east) == t.transform(LON.ravel().tolist(), LAT.ravel().tolist())[0]


def test_in_place_leaves_what_it_cannot_write_into():
    t = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True)
    lon32 = LON.astype(np.float32)
    frozen = LAT.copy()
    frozen.flags.writeable = False
    east, north = t.transform(lon32, frozen, inplace=True)
    assert east is not lon32 and north is not frozen
    assert same_bytes(frozen, LAT) and same_bytes(lon32, LON.astype(np.float32))
    assert same_bytes(north, t.transform(lon32.astype(np.float64), LAT)[1])
    assert t.transform([15.0], [50.0], inplace=True) == t.transform([15.0], [50.0])


def test_shapes_must_agree(forward):
    with pytest.raises(ValueError, match="same shape"):
        forward.transform(LON, LAT.T)
    with pytest.raises(ValueError, match="same shape"):
        forward.transform([15, 16], [50, 50], [1])
    with pytest.raises(TypeError):
        forward.transform("fifteen", 50)


# --- Heights ---------------------------------------------------------------------------------------


def test_heights_convert_only_between_3d_systems():
    h = np.linspace(150, 1600, 12).reshape(3, 4)
    three_d = quelbex.Transformer.from_crs("EPSG:4937", "EPSG:5514+8357", method="cuzk")
    x, y, height = three_d.transform(LAT, LON, h)
    assert np.all(np.abs(h - height - 44) < 4)  # the quasigeoid lies 40-48 m above the ellipsoid
    # The true h enters the geocentric step: the pair moves by about 1 mm per 100 m of height.
    plain = quelbex.Transformer.from_crs("EPSG:4937", "EPSG:5514", method="cuzk")
    assert all(np.max(np.abs(a - b)) < 0.03 for a, b in zip(plain.transform(LAT, LON), (x, y)))
    assert len(three_d.transform(LAT, LON)) == 2
    lat, lon, back = three_d.transform(x, y, height, direction="INVERSE")
    assert np.max(np.abs(back - h)) < 1e-6 and np.max(np.abs(lat - LAT)) < 1e-9
    ones = one_by_one(three_d, LAT, LON, h)
    assert all(same_bytes(a, b) for a, b in zip(ones, (x, y, height)))


@pytest.mark.parametrize(
    "source, target, method",
    [("EPSG:4326", "EPSG:5514", "published"), ("EPSG:4937", "EPSG:5513", "cuzk"),
     ("EPSG:5514+8357", "EPSG:4258", "published"), ("EPSG:4979", "EPSG:5514", "published")],
)
def test_heights_pass_through_otherwise(source, target, method):
    t = quelbex.Transformer.from_crs(source, target, method=method)
    z = np.arange(12.0).reshape(3, 4) * 100
    given = (LAT, LON) if source.startswith("EPSG:4") else t.transform(LAT, LON, direction="INVERSE")
    x, y, zz = t.transform(*given, z)
    assert zz is not z and same_bytes(zz, z)
    assert all(same_bytes(a, b) for a, b in zip((x, y), t.transform(*given)))
    first = given[0].flat[0], given[1].flat[0]
    assert t.transform(*first, (7,))[2] == (7.0,)
    assert t.transform(*first, 7, inplace=True)[2] == 7.0


# --- Points that are not converted -----------------------------------------------------------------

FAILURES = [
    # method, direction, first, second, status (lat/lon forward, X/Y southing/westing back)
    ("published", "FORWARD", math.nan, 15.0, quelbex._quelbex.NOT_A_NUMBER),
    ("published", "FORWARD", 50.0, math.inf, quelbex._quelbex.OUT_OF_RANGE),
    ("published", "FORWARD", 91.0, 15.0, quelbex._quelbex.OUT_OF_RANGE),
    ("published", "FORWARD", 50.0, -180.5, quelbex._quelbex.OUT_OF_RANGE),
    ("cuzk", "FORWARD", 48.2082, 16.3738, quelbex._quelbex.OUTSIDE_TABLE),
    ("cuzk", "FORWARD", 51.0504, 13.7373, quelbex._quelbex.OUTSIDE_TABLE),
    ("published", "INVERSE", 0.0, 0.0, quelbex._quelbex.OUT_OF_RANGE),
    ("published", "INVERSE", 1.0e6, math.nan, quelbex._quelbex.NOT_A_NUMBER),
    ("published", "INVERSE", -1.0e6, -7.0e5, quelbex._quelbex.OUT_OF_RANGE),
    ("cuzk", "INVERSE", 1.3e6, 9.0e5, quelbex._quelbex.OUTSIDE_TABLE),
]


@pytest.mark.parametrize("method, direction, first, second, status", FAILURES)
def test_a_failed_point_is_infinity_and_errcheck_says_why(method, direction, first, second, status):
    t = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5513", method=method)
    good = (50.0, 15.0) if direction == "FORWARD" else (1058147.0, 703011.0)
    xs, ys = [good[0], first, good[0]], [good[1], second, good[1]]
    a, b = t.transform(xs, ys, direction=direction)
    assert a[1] == b[1] == math.inf
    assert math.isfinite(a[0]) and (a[0], b[0]) == (a[2], b[2])
    with pytest.raises(quelbex.TransformError) as raised:
        t.transform(xs, ys, direction=direction, errcheck=True)
    text = quelbex.status_text(status)
    assert str(raised.value) == f"1 of 3 point was not converted: index 1: {text}"
    assert raised.value.failed == 1 and raised.value.first == [(1, status, text)]


def test_errcheck_names_the_first_few_and_counts_the_rest(forward):
    lat = LAT.copy()
    lat[1, 1:] = 91
    lat[2, :] = np.nan
    with pytest.raises(quelbex.TransformError) as raised:
        forward.transform(LON, lat, errcheck=True)
    message = str(raised.value)
    assert message.startswith("7 of 12 points were not converted: index (1, 1): ")
    assert "index (2, 1): Souřadnice není číslo" in message and "(2, 2)" not in message
    assert message.endswith("; and 2 more")
    assert [i for i, _, _ in raised.value.first] == [(1, 1), (1, 2), (1, 3), (2, 0), (2, 1)]
    assert issubclass(quelbex.TransformError, Exception)


def test_status_texts_are_czech():
    texts = {quelbex.status_text(code) for code in range(6)}
    assert len(texts) == 6
    assert "ČÚZK" in quelbex.status_text(quelbex._quelbex.OUTSIDE_TABLE)


# --- Pickling, repr, threads, the package itself --------------------------------------------------


@pytest.mark.parametrize(
    "args",
    [("EPSG:4326", "EPSG:5514", True, "published"), ("EPSG:5513+8357", "EPSG:4937", False, "cuzk")],
)
def test_pickled_transformer_is_the_same(args):
    t = quelbex.Transformer.from_crs(args[0], args[1], always_xy=args[2], method=args[3])
    copy = pickle.loads(pickle.dumps(t))
    assert copy == t and hash(copy) == hash(t) and repr(copy) == repr(t)
    given = (LAT, LON) if args[0] == "EPSG:4326" else t.transform(LAT, LON, direction="INVERSE")
    assert all(same_bytes(a, b) for a, b in zip(copy.transform(*given), t.transform(*given)))


def test_repr_says_what_it_converts():
    text = repr(quelbex.Transformer.from_crs(4937, "EPSG:5513+8357", method="cuzk"))
    for part in ("EPSG:4937 -> EPSG:5513+8357", "'cuzk'", "latitude, longitude, h",
                 "X southing, Y westing, H", "heights converted"):
        assert part in text


def test_two_threads_at_once_give_the_same_bytes():
    # Each call lets go of the GIL; two at once must not disturb each other.
    rng = np.random.default_rng(7)
    lat = rng.uniform(48.5, 51.1, 400_000)
    lon = rng.uniform(12.0, 18.9, 400_000)
    t = quelbex.Transformer.from_crs("EPSG:4258", "EPSG:5514", method="cuzk")
    alone = t.transform(lat, lon)
    results = [None, None]

    def run(slot):
        results[slot] = t.transform(lat, lon)

    threads = [threading.Thread(target=run, args=(slot,)) for slot in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        assert all(same_bytes(a, b) for a, b in zip(result, alone))


def test_the_installed_wheel_is_what_runs():
    package = Path(quelbex.__file__).resolve()
    assert Path(__file__).resolve().parents[2] / "python" not in package.parents
    assert package.parent.name == "quelbex" and "site-packages" in package.parts
    assert Path(quelbex._quelbex.__file__).name == "_quelbex.abi3.so"
    assert quelbex.__version__.count(".") == 2
